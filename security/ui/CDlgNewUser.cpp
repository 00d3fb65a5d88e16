/*
 * Collects an id and a password for a new user, creates that user's book and leaves the user
 * logged in. OnOK trims the id, checks the entries against the rules and the ids already listed,
 * creates the book, sets the card key and shows a warning about handling the file. The login
 * dialog opens this one modally and takes its acceptance as a completed login, so accept may only
 * follow a successful creation.
 */
#include "security/ui/CDlgNewUser.h"

#include "controls/ComboBoxControl.h"
#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "security/ui/DialogParts.h"
#include "security/RememberedLogin.h"
#include "security/UserRules.h"
#include "store/UserDB.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Fills a combo box that is never shown through the same FillUserCombo the login dialog uses, so
// the ids compared are the ones a user can pick there. With no users the list is empty and no id
// can clash.
QStringList ExistingUserIds()
{
    QComboBox list;
    ComboBoxControl combo(&list);
    FillUserCombo(&combo);
    QStringList ids;
    for (int i = 0; i < list.count(); ++i)
        ids << list.itemText(i);
    return ids;
}
}

CDlgNewUser::CDlgNewUser(QWidget* parent) : QDialog(parent, DialogParts::kFixedDialogFlags)
{
    setObjectName(QStringLiteral("newUserDialog"));
    setWindowTitle(QStringLiteral("페니웰 새 사용자 생성.."));

    auto* note1 = NewLabel(this, QStringLiteral("noteLabel1"), QStringLiteral("입력하신 아이디로 mdb 파일을 생성하며"),
                           Qt::AlignCenter);
    auto* note2 = NewLabel(this, QStringLiteral("noteLabel2"), QStringLiteral("비밀번호는 mdb파일의 메인 비밀번호로 설정됩니다."),
                           Qt::AlignCenter);

    m_idEdit = NewEdit(this, QStringLiteral("userIdEdit"));
    m_passwordEdit = NewPasswordEdit(this, QStringLiteral("passwordEdit"));
    m_confirmEdit = NewPasswordEdit(this, QStringLiteral("confirmEdit"));
    SetControlId(m_idEdit, 1000);
    SetControlId(m_passwordEdit, 1003);
    SetControlId(m_confirmEdit, 1002);

    const Qt::Alignment right = DialogParts::kFieldLabelAlignment;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(18);
    fields->setColumnMinimumWidth(0, 120);
    fields->setColumnMinimumWidth(1, 180);
    fields->addWidget(NewLabel(this, QStringLiteral("userIdLabel"), QStringLiteral("아이디"), right), 0, 0);
    fields->addWidget(m_idEdit, 0, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("passwordLabel"), QStringLiteral("비밀번호"), right), 1, 0);
    fields->addWidget(m_passwordEdit, 1, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("minimumLengthLabel"), QStringLiteral("(최소 4글자)")), 1, 2);
    fields->addWidget(NewLabel(this, QStringLiteral("confirmLabel"), QStringLiteral("비밀번호 확인"), right), 2, 0);
    fields->addWidget(m_confirmEdit, 2, 1);
    // Column 2 holds just the minimum length hint; stretching it keeps the edits from growing with
    // the dialog.
    fields->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addSpacing(10);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(DialogParts::OkCancelRow(this, QStringLiteral("생성"), QStringLiteral("createButton"),
                                               [this] { OnOK(); }));

    // 272 x 127 dialog units.
    DialogParts::FixSize(this, QSize(476, 222));
    m_idEdit->setFocus();
}

QString CDlgNewUser::CreatedWarning()
{
    return QStringLiteral("MS-Access MDB파일의 보안문제로 MDB파일자체를 외부에 노출하지 마세요 !!\n\n"
                          "FTP서버나 웹디스크에 업로드할 경우에는 비밀번호를 지정하여 압축파일로 만든후에 업로드하세요 !!");
}

void CDlgNewUser::OnOK()
{
    // The trimmed id is used for both the check and the creation, so what was approved is what
    // gets created. The passwords are taken as typed, and a blank at either end counts.
    const QString id = EnteredUserId(m_idEdit->text());
    const QString password = m_passwordEdit->text();
    const QString confirmation = m_confirmEdit->text();
    if (id.isEmpty() || password.isEmpty() || confirmation.isEmpty())
        return;
    // The ids are read again on each press, so the check does not rest on a list from when the
    // dialog opened.
    const QString refusal = NewUserRefusal(id, password, confirmation, ExistingUserIds());
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    // On failure the dialog stays open with its entries and the card key is left untouched.
    if (!CreateUserDB(id, password)) {
        ShowMessage(QStringLiteral("새 사용자 생성에 실패하였습니다."));
        return;
    }
    // The new user is logged in: the vault compares card passwords with this password.
    SetLoginSecuKey(password);
    ShowMessage(CreatedWarning(), Mb::Ok | Mb::IconWarning);
    QDialog::accept();
}
