/*
 * Wraps a category page in picker mode with OK and Cancel. The OK button and the page's
 * double-click signal both lead to accept(), which asks the page for its selection, fills the
 * result members and closes. Esc on the page comes back as this dialog's reject().
 */
#include "manage/CDlgItemModal.h"

#include "controls/Widgets.h"
#include "manage/CDlgItemEmb.h"
#include "store/CategoryStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDlgItemModal::CDlgItemModal(int kind, QWidget* parent) : QDialog(parent), m_dlgEmb(new CDlgItemEmb(kind, true, this)), m_nKind(kind)
{
    setObjectName(QStringLiteral("itemPicker"));
    switch (kind) {
    case ItemKind::Income: setWindowTitle(QStringLiteral("수입 소분류를 더블클릭하거나, 선택후 확인을 누르세요.")); break;
    case ItemKind::Transfer: setWindowTitle(QStringLiteral("이체 소분류를 더블클릭하거나, 선택후 확인을 누르세요.")); break;
    default: setWindowTitle(QStringLiteral("지출 소분류를 더블클릭하거나, 선택후 확인을 누르세요.")); break;
    }

    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    auto* cancel = NewDialogButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    connect(ok, &QPushButton::clicked, this, &CDlgItemModal::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Queued: the double-click is handled to its end before the picker closes.
    connect(m_dlgEmb, &CDlgItemEmb::pickerTakeOk, this, &CDlgItemModal::accept, Qt::QueuedConnection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_dlgEmb, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The page's frame and the button row.
    resize(m_dlgEmb->width() + 16, m_dlgEmb->height() + ok->sizeHint().height() + 24);
    // Filling the lists is left to this call, since the page's constructor does not do it; it also
    // selects the remembered major.
    m_dlgEmb->OnInitDialog();
}

void CDlgItemModal::accept()
{
    // A refused selection leaves the four results untouched, and the page has already told the
    // user which list lacks one.
    if (!m_dlgEmb->GetSelection(m_strHighName, m_nHighKey, m_strLowName, m_nLowKey))
        return;
    // Only an accepted choice is remembered; cancelling keeps the earlier one.
    CDlgItemEmb::RememberMajor(m_nKind, m_nHighKey);
    QDialog::accept();
}
