/*
 * Hosts the account kind page as a child above a single confirm button; the page does its own
 * storing, so the button is wired straight to accept and carries no data.
 */
#include "manage/CDlgAcctypeModal.h"

#include "controls/Widgets.h"
#include "manage/CDlgAccountKind.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDlgAcctypeModal::CDlgAcctypeModal(QWidget* parent) : QDialog(parent), m_page(new CDlgAccountKind(this))
{
    setObjectName(QStringLiteral("accountKindDialog"));
    setWindowTitle(QStringLiteral("자산 종류 등록"));

    QPushButton* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(m_page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Qt does not show child windows along with their parent, and a QDialog starts as a window,
    // hence the explicit show.
    m_page->show();
}
