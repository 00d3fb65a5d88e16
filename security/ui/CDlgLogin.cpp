#include "security/ui/CDlgLogin.h"

#include "controls/ComboBoxControl.h"
#include "controls/Widgets.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/MessageBox.h"
#include "res/Resources.h"
#include "security/ui/CDlgNewUser.h"
#include "security/ui/DialogParts.h"
#include "security/Keyring.h"
#include "security/RememberedLogin.h"
#include "store/UserDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

CDlgLogin::CDlgLogin(bool bAllowAutoLogin, QWidget* parent)
    : QDialog(parent, DialogParts::kFixedDialogFlags), m_bAllowAutoLogin(bAllowAutoLogin), m_boxIsChoice(!bAllowAutoLogin)
{
    setObjectName(QStringLiteral("loginDialog"));

    m_passwordEdit = NewPasswordEdit(this, QStringLiteral("passwordEdit"));
    SetControlId(m_passwordEdit, 1001);

    auto* newUser = NewButton(this, QStringLiteral("newUserButton"), QStringLiteral("새 사용자"));
    SetControlId(newUser, 3);
    m_loginButton = NewDefaultButton(this, QStringLiteral("loginButton"), QStringLiteral("로그인"));
    SetControlId(m_loginButton, 1);
    auto* quit = NewButton(this, QStringLiteral("quitButton"), QStringLiteral("종료"));
    SetControlId(quit, 2);

    m_userCombo = NewCombo(this, QStringLiteral("userCombo"));
    SetControlId(m_userCombo, 1006);
    m_userCombo->setEditable(false);

    m_rememberBox = NewCheck(this, QStringLiteral("rememberBox"), QStringLiteral("비밀번호 기억하기"));
    SetControlId(m_rememberBox, 1102);
    m_rememberNote = NewLabel(this, QStringLiteral("rememberNote"), NoKeyringText());
    m_rememberNote->setEnabled(false);
    m_rememberNote->hide();

    const Qt::Alignment right = DialogParts::kFieldLabelAlignment;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(18);
    fields->setColumnMinimumWidth(0, 96);
    fields->setColumnMinimumWidth(1, 200);
    fields->addWidget(NewLabel(this, QStringLiteral("userIdLabel"), QStringLiteral("아이디"), right), 0, 0);
    fields->addWidget(m_userCombo, 0, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("passwordLabel"), QStringLiteral("비밀번호"), right), 1, 0);
    fields->addWidget(m_passwordEdit, 1, 1);
    fields->addWidget(m_rememberBox, 2, 1);
    fields->addWidget(m_rememberNote, 3, 1, 1, 2);
    fields->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newUser);
    buttons->addWidget(m_loginButton);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 24, 12, 12);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // As the controls stand: the focus starts in the password edit.
    setTabOrder(m_passwordEdit, newUser);
    setTabOrder(newUser, m_loginButton);
    setTabOrder(m_loginButton, quit);
    setTabOrder(quit, m_userCombo);
    setTabOrder(m_userCombo, m_rememberBox);
    m_passwordEdit->setFocus();

    m_autoLoginTimer = new QTimer(this);
    m_autoLoginTimer->setObjectName(QStringLiteral("autoLoginTimer"));
    m_autoLoginTimer->setSingleShot(true);
    connect(m_autoLoginTimer, &QTimer::timeout, this, &CDlgLogin::OnOK);
    m_keyringTimer = new QTimer(this);
    m_keyringTimer->setObjectName(QStringLiteral("keyringTimer"));
    m_keyringTimer->setSingleShot(true);
    connect(m_keyringTimer, &QTimer::timeout, this, &CDlgLogin::OnKeyringSilent);
    connect(m_loginButton, &QPushButton::clicked, this, &CDlgLogin::OnOK);
    // Only the person's own click: clicked is not sent when the dialog fills the box.
    connect(m_rememberBox, &QCheckBox::clicked, this, [this] { m_boxIsChoice = true; });
    connect(newUser, &QPushButton::clicked, this, &CDlgLogin::OnNewUser);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    OnInitDialog();

    // 237 x 105 dialog units.
    DialogParts::FixSize(this, QSize(415, 184));
}

QString CDlgLogin::Caption()
{
    return QStringLiteral("페니웰 로그인 - ") + QStringLiteral(PW_VERSION_TEXT);
}

void CDlgLogin::OnInitDialog()
{
    setWindowTitle(Caption());
    ComboBoxControl combo(m_userCombo);
    FillUserCombo(&combo);
    // Only a choice of the user clears the password; the list is filled by now.
    connect(m_userCombo, &QComboBox::currentIndexChanged, this, &CDlgLogin::OnSelChangeUser);

    if (m_userCombo->count() == 0) {
        // Nobody to log in yet: the new-user dialog opens as soon as this one shows.
        QMetaObject::invokeMethod(this, &CDlgLogin::OnNewUser, Qt::QueuedConnection);
        if (!CurrentKeyring())
            NoKeyring(NoKeyringText());
    } else if (!CurrentKeyring()) {
        NoKeyring(NoKeyringText());
    } else {
        // The dialog never waits for the secret store: its answer is taken when it comes.
        m_keyringAsked = true;
        m_keyringTimer->start(KeyringWait());
        const QString id = m_userCombo->currentText();
        QPointer<CDlgLogin> self(this);
        AskRememberedPassword(id, [self, id](IKeyring::Status status, const QString& value) {
            if (self)
                self->TakeRemembered(id, static_cast<int>(status), value);
        });
    }

    QIcon icon;
    for (const int size : {16, 32})
        icon.addFile(Res::ProgramIcon(size), QSize(size, size));
    setWindowIcon(icon);
}

void CDlgLogin::TakeRemembered(const QString& id, int status, const QString& value)
{
    // For a user no longer chosen, or the dialog has ended.
    if (!m_keyringAsked || id != m_userCombo->currentText())
        return;
    m_keyringAsked = false;
    m_keyringTimer->stop();
    const auto answer = static_cast<IKeyring::Status>(status);
    if (answer == IKeyring::Status::Unavailable) {
        NoKeyring(NoKeyringText());
        return;
    }
    // A login under way keeps the box as the user saw it.
    if (m_busy || result() != 0)
        return;
    // The store answers, if late: remembering works.
    m_rememberBox->setEnabled(true);
    m_rememberBox->setToolTip(QString());
    m_rememberNote->hide();
    // Only into an untouched dialog: what the user typed meanwhile stays.
    if (answer != IKeyring::Status::Found || value.isEmpty() || !m_bAllowAutoLogin || !m_passwordEdit->text().isEmpty())
        return;
    m_passwordEdit->setText(DecodeRememberedPassword(id, value));
    m_rememberBox->setChecked(true);
    m_boxIsChoice = true;
    const bool ctrlHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (!g_optLoginFillin.IsOn() && !ctrlHeld)
        m_autoLoginTimer->start(kAutoLoginDelayMs);
}

void CDlgLogin::OnKeyringSilent()
{
    // Until it answers the box stays off; a later answer is still taken.
    if (m_keyringAsked)
        NoKeyring(KeyringSilentText());
}

void CDlgLogin::NoKeyring(const QString& reason)
{
    m_rememberBox->setChecked(false);
    m_rememberBox->setEnabled(false);
    m_rememberBox->setToolTip(reason);
    m_rememberNote->setText(reason);
    m_rememberNote->show();
}

void CDlgLogin::done(int result)
{
    // However the dialog ends, no automatic login follows.
    m_autoLoginTimer->stop();
    m_keyringTimer->stop();
    m_keyringAsked = false;
    QDialog::done(result);
}

void CDlgLogin::OnSelChangeUser()
{
    // An answer still to come was for the user listed before.
    m_keyringAsked = false;
    m_keyringTimer->stop();
    // One user's remembered password never serves, nor is stored for, another.
    m_autoLoginTimer->stop();
    m_passwordEdit->clear();
    m_rememberBox->setChecked(false);
    m_boxIsChoice = true;
    m_passwordEdit->setFocus();
}

void CDlgLogin::OnNewUser()
{
    if (m_busy)
        return;
    // A pending automatic login must not end this dialog behind the new-user dialog.
    m_autoLoginTimer->stop();
    CDlgNewUser dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        QDialog::accept();
}

void CDlgLogin::OnOK()
{
    m_autoLoginTimer->stop();
    if (m_busy)
        return;
    const QString id = m_userCombo->currentText();
    const QString password = m_passwordEdit->text();
    if (id.isEmpty() || password.isEmpty())
        return;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });

    if (!OpenUserDB(id, password)) {
        m_passwordEdit->clear();
        m_passwordEdit->setFocus();
        return;
    }
    CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("sLastUser"), id);
    KeepRemembered(id, password);
    SetLoginSecuKey(password);
    QDialog::accept();
}

void CDlgLogin::KeepRemembered(const QString& id, const QString& password)
{
    if (!m_rememberBox->isEnabled())
        return;
    // Each call waits for the store a few seconds at most, and asks nothing the store already
    // said it holds (a password it keeps, or that it keeps none).
    if (m_rememberBox->isChecked()) {
        switch (RememberPassword(id, password)) {
        case IKeyring::Change::Done:
            break;
        case IKeyring::Change::Refused:
            ShowMessage(NotRememberedText());
            break;
        case IKeyring::Change::NoAnswer:
            ShowMessage(NotRememberedNoAnswerText());
            break;
        }
        return;
    }
    // A box still waiting for the store says nothing yet: it keeps what the store holds.
    if (!m_boxIsChoice)
        return;
    switch (ForgetPassword(id)) {
    case IKeyring::Change::Done:
        break;
    case IKeyring::Change::Refused:
        ShowMessage(NotForgottenText());
        break;
    case IKeyring::Change::NoAnswer:
        // A store that has not said whether it keeps a password may keep none: only one it said
        // it keeps is told as not forgotten.
        if (IsPasswordKnownRemembered(id))
            ShowMessage(NotForgottenNoAnswerText());
        break;
    }
}
