/*
 * Asks for a card's title and a password typed twice, and hands both out only once they pass the
 * check. The constructor lays out three edits and a button row whose OK runs OnOK, which either
 * returns with the dialog still open or stores the texts and accepts. Callers read Password() and
 * Title() after exec() has returned Accepted.
 */
#include "security/ui/CDlgPassword.h"

#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "security/SecuVault.h"
#include "security/ui/CellLimits.h"
#include "security/ui/DialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace {
// The title column holds 255 characters.
constexpr int kTitleLength = 255;
}

CDlgPassword::CDlgPassword(const QString& title, QWidget* parent) : QDialog(parent, DialogParts::kFixedDialogFlags)
{
    setObjectName(QStringLiteral("cardPasswordDialog"));
    setWindowTitle(QStringLiteral("패스워드를 입력하세요."));

    m_titleEdit = NewEdit(this, QStringLiteral("titleEdit"), kTitleLength);
    m_passwordEdit = NewPasswordEdit(this, QStringLiteral("passwordEdit"));
    m_confirmEdit = NewPasswordEdit(this, QStringLiteral("confirmEdit"));
    SetControlId(m_titleEdit, 1101);
    SetControlId(m_passwordEdit, 1026);
    SetControlId(m_confirmEdit, 1045);
    // The card key is made from the password's code page 949 bytes.
    for (QLineEdit* edit : {m_passwordEdit, m_confirmEdit})
        LimitLineText(edit, [] { return std::numeric_limits<int>::max(); });

    const Qt::Alignment right = DialogParts::kFieldLabelAlignment;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setColumnMinimumWidth(1, 180);
    fields->addWidget(NewLabel(this, QStringLiteral("titleLabel"), QStringLiteral("은행명 :"), right), 0, 0);
    fields->addWidget(m_titleEdit, 0, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("passwordLabel"), QStringLiteral("패스워드 :"), right), 1, 0);
    fields->addWidget(m_passwordEdit, 1, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("confirmLabel"), QStringLiteral("확 인 :"), right), 2, 0);
    fields->addWidget(m_confirmEdit, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(DialogParts::OkCancelRow(this, QStringLiteral("확인"), QStringLiteral("okButton"), [this] { OnOK(); }));

    // 186 x 82 dialog units.
    DialogParts::FixSize(this, QSize(326, 144));
    if (title.isEmpty()) {
        m_titleEdit->setFocus();
    } else {
        m_titleEdit->setText(title);
        m_passwordEdit->setFocus();
    }
}

void CDlgPassword::OnOK()
{
    // An empty password is passed over without a message: the dialog stays open and both members
    // stay as they are.
    const QString password = m_passwordEdit->text();
    if (password.isEmpty())
        return;
    // The check answers with the text to show, and an empty text means that the entries are
    // accepted. After a refusal the edits keep what was typed, so it can be corrected.
    const QString refusal = SecuPasswordRefusal(password, m_confirmEdit->text(), m_titleEdit->text());
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    // Set only on this path: a cancelled dialog gives an empty title, even when one was passed in.
    m_password = password;
    m_title = m_titleEdit->text();
    QDialog::accept();
}
