/*
 * Asks for one password and hands it out through Password() after exec() has returned Accepted.
 * The OK button runs OnOK, which tests only that something was typed; whether the password fits an
 * entry is for the caller to find out.
 */
#include "security/ui/CDlgPassword2.h"

#include "controls/Widgets.h"
#include "security/ui/CellLimits.h"
#include "security/ui/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

CDlgPassword2::CDlgPassword2(QWidget* parent) : QDialog(parent, DialogParts::kFixedDialogFlags)
{
    setObjectName(QStringLiteral("cardPassword2Dialog"));
    setWindowTitle(QStringLiteral("패스워드를 확인합니다."));

    m_passwordEdit = NewPasswordEdit(this, QStringLiteral("passwordEdit"));
    SetControlId(m_passwordEdit, 1026);
    LimitLineText(m_passwordEdit, [] { return std::numeric_limits<int>::max(); });

    auto* field = new QHBoxLayout;
    field->setSpacing(12);
    field->addWidget(NewLabel(this, QStringLiteral("passwordLabel"), QStringLiteral("패스워드 :"), DialogParts::kFieldLabelAlignment));
    field->addWidget(m_passwordEdit, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(field);
    layout->addStretch(1);
    layout->addLayout(DialogParts::OkCancelRow(this, QStringLiteral("확인"), QStringLiteral("okButton"), [this] { OnOK(); }));

    // 186 x 43 dialog units.
    DialogParts::FixSize(this, QSize(326, 75));
    m_passwordEdit->setFocus();
}

void CDlgPassword2::OnOK()
{
    // Nothing happens on an empty entry, so an accepted dialog has at least one character in
    // Password(), and a cancelled one has none.
    if (m_passwordEdit->text().isEmpty())
        return;
    m_password = m_passwordEdit->text();
    QDialog::accept();
}
