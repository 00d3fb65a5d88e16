/*
 * Lists the transactions of one category in a period and lets the user delete or edit them. The
 * constructor fills the list once; after that each stored delete or edit is carried over to its
 * row alone, and m_bChanged records that something was altered. A double click and the modify
 * button both end in OnModify, the first by way of a posted command that event() receives.
 */
#include "book/ui/CDlgTransDetail.h"

#include "book/TransList.h"
#include "book/TransferForm.h"
#include "book/ui/CDlgTransfer.h"
#include "controls/CDbListCtrl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/Messages.h"
#include "store/TransSearch.h"
#include "store/TransferStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 18;
// The command of "수 정", which a double click posts.
constexpr int kIdModify = 1071;

constexpr int kWidths[] = {40, 80, 100, 100, 90, 60, 100, 100, 100};
// "참고": a transaction's attribute with its card mark, often wider than the column.
constexpr int kRemarkColumn = 5;
}

CDlgTransDetail::CDlgTransDetail(int y1, int m1, int d1, int y2, int m2, int d2, bool bMajor, int key, QWidget* parent)
    : QDialog(parent), m_period{y1, m1, d1, y2, m2, d2}, m_bMajor(bMajor), m_nKey(key), m_list(new CDbListCtrl(this))
{
    setObjectName(QStringLiteral("transDetailDialog"));
    setWindowTitle(QStringLiteral("상세 보기"));
    m_list->setObjectName(QStringLiteral("detailList"));
    SetControlId(m_list, 1027);
    auto* remove = NewButton(this, QStringLiteral("deleteButton"), QStringLiteral("삭 제"));
    SetControlId(remove, 1067);
    auto* modify = NewButton(this, QStringLiteral("modifyButton"), QStringLiteral("수 정"));
    SetControlId(modify, kIdModify);
    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(modify);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    setFixedSize(820, 460);

    InsertTransListColumns(*m_list, kWidths);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetGridLines(true);
    m_list->SetMoneyColumn(4);
    m_list->LoadSaveColumnWidths(true, QStringLiteral("ReportDetail"));
    // The filter tells which level of category the key belongs to. The widening comes last: it
    // needs the texts of the rows, and saved widths loaded after it would undo it.
    FillTransList(y1, m1, d1, y2, m2, d2, bMajor ? TransFilterHigh : TransFilterLow, QString(), m_list, nullptr, key);
    m_list->WidenToContents(kRemarkColumn);

    connect(remove, &QPushButton::clicked, this, &CDlgTransDetail::OnDelete);
    connect(modify, &QPushButton::clicked, this, &CDlgTransDetail::OnModify);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Posted, not called, so the modal edit dialog opens after the view has finished with the
    // mouse event.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { PostPwMessage(this, Msg::Command, kIdModify); });
}

bool CDlgTransDetail::event(QEvent* event)
{
    // Messages of this type end here, even with another command; other events go on to QDialog.
    if (event->type() == PwMessageEvent::EventType()) {
        int id = 0;
        if (CommandOfEvent(event, &id) && id == kIdModify)
            OnModify();
        return true;
    }
    return QDialog::event(event);
}

void CDlgTransDetail::OnDelete()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0)
        return;
    const qint64 key = m_list->GetItemData(row);
    if (!ConfirmDelete(TransRowDeleteText(*m_list, row)))
        return;
    if (DeleteStoredTransfer(static_cast<int>(key))) {
        m_list->DeleteItem(row);
        m_bChanged = true;
    }
}

void CDlgTransDetail::OnModify()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0)
        return;
    // The type is worked back from the name in the first cell; a negative result opens nothing.
    const int type = TransTypeOfName(m_list->GetItemText(row, 0));
    if (type < 0)
        return;
    CDlgTransfer dialog(type, static_cast<int>(m_list->GetItemData(row)), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The row is rewritten from the record of the edit dialog without applying the period and
    // category again, so a transaction moved out of them stays listed until this dialog is opened
    // anew.
    FillTransRow(false, row, dialog.m_rec, dialog.m_strHighName, dialog.m_strLowName, *m_list);
    m_list->WidenToContents(kRemarkColumn);
    m_bChanged = true;
}
