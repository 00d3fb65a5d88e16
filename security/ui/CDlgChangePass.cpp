/*
 * Builds the password change dialog and carries a confirmed change through everything that depends
 * on the password. OnOK checks the entries with ChangePassRefusal, changes the book's password,
 * then updates the remembered login and the card key. That order matters: the later steps may only
 * run once the book has accepted the new password.
 */
#include "security/ui/CDlgChangePass.h"

#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "security/ui/DialogParts.h"
#include "security/RememberedLogin.h"
#include "security/UserRules.h"
#include "store/UserDB.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDlgChangePass::CDlgChangePass(QWidget* parent) : QDialog(parent, DialogParts::kFixedDialogFlags)
{
    setObjectName(QStringLiteral("changePassDialog"));
    setWindowTitle(QStringLiteral("비밀번호 변경.."));

    // The edits are created from top to bottom because Qt's default tab order follows creation
    // order.
    m_currentEdit = NewPasswordEdit(this, QStringLiteral("currentPasswordEdit"));
    m_newEdit = NewPasswordEdit(this, QStringLiteral("newPasswordEdit"));
    m_confirmEdit = NewPasswordEdit(this, QStringLiteral("confirmEdit"));
    SetControlId(m_currentEdit, 1004);
    SetControlId(m_newEdit, 1003);
    SetControlId(m_confirmEdit, 1002);

    const Qt::Alignment right = DialogParts::kFieldLabelAlignment;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(18);
    fields->setColumnMinimumWidth(0, 150);
    fields->setColumnMinimumWidth(1, 180);
    fields->addWidget(NewLabel(this, QStringLiteral("currentPasswordLabel"), QStringLiteral("현 비밀번호 :"), right), 0, 0);
    fields->addWidget(m_currentEdit, 0, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("newPasswordLabel"), QStringLiteral("새 비밀번호 :"), right), 1, 0);
    fields->addWidget(m_newEdit, 1, 1);
    fields->addWidget(NewLabel(this, QStringLiteral("confirmLabel"), QStringLiteral("새 비밀번호 확인 :"), right), 2, 0);
    fields->addWidget(m_confirmEdit, 2, 1);
    // Column 2 holds no widget; it takes the spare width so that the labels and edits stay
    // together at the left.
    fields->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 18, 12, 12);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(DialogParts::OkCancelRow(this, QStringLiteral("변경하기"), QStringLiteral("changeButton"),
                                               [this] { OnOK(); }));

    // 250 x 105 dialog units.
    DialogParts::FixSize(this, QSize(438, 184));
    m_currentEdit->setFocus();
}

// Each early return leaves the dialog open with the typed texts in place, so the user can correct
// them and press the button again.
void CDlgChangePass::OnOK()
{
    const QString current = m_currentEdit->text();
    const QString newPassword = m_newEdit->text();
    const QString confirmation = m_confirmEdit->text();
    if (current.isEmpty() || newPassword.isEmpty() || confirmation.isEmpty())
        return;
    const QString refusal = ChangePassRefusal(current, newPassword, confirmation);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    // The book itself refuses a wrong current password.
    if (!ChangeDBPassword(g_sUser, current, newPassword))
        return;
    // Neither a remembered value nor the card key may go on naming the old password; the store is
    // waited for a few seconds at most, and an old value that stays is told.
    switch (ReplaceRememberedPassword(g_sUser, newPassword)) {
    case IKeyring::Change::Done:
        break;
    // The book already has its new password at this point, so a failure of the store is only
    // reported and the change still completes.
    case IKeyring::Change::Refused:
        ShowMessage(NotForgottenText());
        break;
    case IKeyring::Change::NoAnswer:
        ShowMessage(NotReplacedNoAnswerText());
        break;
    }
    // Reached only after the book's change, so a failed attempt keeps the card key that belongs to
    // the old password. IsLoginCardKey compares against the login password's key, which has to
    // follow the change.
    SetLoginSecuKey(newPassword);
    QDialog::accept();
}
