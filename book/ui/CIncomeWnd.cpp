/*
 * Builds one day pane, a toolbar over a list, and turns its buttons, double clicks and right
 * clicks into dialogs and store operations. The constructor's flag decides the buttons, the
 * columns and which global list pointer (g_pIncomeDayList or g_pSpendingDayList) refers to this
 * pane's list. Handlers working on an existing entry take the transaction key from the selected
 * row's item data. The pane does not refill its list: after a successful change it emits
 * reloadCalendar.
 */
#include "book/ui/CIncomeWnd.h"

#include "book/ui/CCalendarCtrl.h"
#include "book/ui/CDlgOutgoings.h"
#include "book/ui/CDlgTransfer.h"
#include "book/CalDataSource.h"
#include "book/TransferForm.h"
#include "controls/CDbListCtrl.h"
#include "controls/CDlgHelp.h"
#include "controls/ListHelpers.h"
#include "platform/MessageBox.h"
#include "res/Resources.h"
#include "store/TransferStore.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int kToolBarHeight = 25;
constexpr int kRowHeight = 20;
// Picture, the gap after it and the button's edges.
constexpr int kButtonExtra = 16 + 12;
constexpr int kHelpTopic = 1;

// A function-local static, so one delete hook is shared by both kinds of pane and exists from its
// first use.
CIncomeWnd::DeleteFunction& DeleteHook()
{
    static CIncomeWnd::DeleteFunction hook;
    return hook;
}

QIcon StripImage(int index)
{
    QIcon icon;
    // The icon gets the picture in 16 and 32 pixels, so Qt can choose the sharper one on a
    // high-density screen. Index 3 is cut at x = 48 from the small strip and at x = 96 from the
    // double one.
    for (const bool twice : {false, true}) {
        const int side = twice ? 32 : 16;
        icon.addPixmap(QPixmap(Res::DayPaneStrip(twice)).copy(index * side, 0, side, side));
    }
    return icon;
}
}

CIncomeWnd::CIncomeWnd(bool bIncome, QWidget* parent)
    : QFrame(parent), m_bIncome(bIncome), m_toolBar(new QToolBar(this)), m_list(new CDbListCtrl(this))
{
    setObjectName(bIncome ? QStringLiteral("incomePane") : QStringLiteral("spendingPane"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    m_toolBar->setObjectName(QStringLiteral("dayPaneToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setFixedHeight(kToolBarHeight);
    // Tight buttons: the spending pane's five fit into the default 300 pixels.
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; }"));
    if (bIncome) {
        AddButton(CmdAddIncome, QStringLiteral("수입추가"), 1, QStringLiteral("addIncomeAction"));
        AddButton(CmdAddTransfer, QStringLiteral("이체 추가"), 2, QStringLiteral("addTransferAction"));
        AddButton(CmdModify, QStringLiteral("수정"), 4, QStringLiteral("modifyAction"));
        AddButton(CmdDelete, QStringLiteral("삭제"), 3, QStringLiteral("deleteAction"));
    } else {
        AddButton(CmdAddExpense, QStringLiteral("지출"), 0, QStringLiteral("addExpenseAction"));
        AddButton(CmdMultiSpend, QStringLiteral("멀티지출"), 0, QStringLiteral("multiSpendAction"));
        AddButton(CmdModify, QStringLiteral("수정"), 4, QStringLiteral("modifyAction"));
        AddButton(CmdDelete, QStringLiteral("삭제"), 3, QStringLiteral("deleteAction"));
        AddButton(CmdHelp, QStringLiteral("도움말"), 5, QStringLiteral("helpAction"));
    }

    m_list->setObjectName(bIncome ? QStringLiteral("incomeDayList") : QStringLiteral("spendingDayList"));
    m_list->SetGridLines(true);
    m_list->SetRowHeight(kRowHeight);
    // The income pane has an extra first column, which shifts category and amount by one; the memo
    // is column 3 in both. OnModify and OnDelete read cells by these positions, so a change of
    // columns must be carried over to them.
    if (bIncome) {
        m_list->InsertColumn(0, QStringLiteral("*"), IListControl::AlignLeft, 20);
        m_list->InsertColumn(1, QStringLiteral("분류"), IListControl::AlignLeft, 100);
        m_list->InsertColumn(2, QStringLiteral("금액"), IListControl::AlignRight, 80);
        m_list->InsertColumn(3, QStringLiteral("메모"), IListControl::AlignLeft, 150);
        m_list->SetMoneyColumn(2);
    } else {
        m_list->InsertColumn(0, QStringLiteral("분류"), IListControl::AlignLeft, 110);
        m_list->InsertColumn(1, QStringLiteral("금액"), IListControl::AlignRight, 80);
        m_list->InsertColumn(2, QStringLiteral("참고"), IListControl::AlignLeft, 60);
        m_list->InsertColumn(3, QStringLiteral("메모"), IListControl::AlignLeft, 150);
        m_list->SetMoneyColumn(1);
    }
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { OnModify(); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the position in viewport coordinates, so the viewport, not the
    // list, maps it to the screen for the menu.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnCopyToToday(m_list->viewport()->mapToGlobal(pos)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list, 1);

    (bIncome ? g_pIncomeDayList : g_pSpendingDayList) = m_list;
}

CIncomeWnd::~CIncomeWnd()
{
    // The pointer is cleared only while it still refers to this list; if another pane of the same
    // kind has registered since, its registration stays.
    IListControl*& registered = m_bIncome ? g_pIncomeDayList : g_pSpendingDayList;
    if (registered == m_list)
        registered = nullptr;
}

void CIncomeWnd::SetDeleteFunction(DeleteFunction function)
{
    DeleteHook() = std::move(function);
}

void CIncomeWnd::AddButton(int command, const QString& caption, int image, const QString& name)
{
    QAction* action = m_toolBar->addAction(StripImage(image), caption);
    action->setObjectName(name);
    // The number stored here is what Action() searches by.
    action->setData(command);
    action->setToolTip(caption);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    // Each button as wide as its picture and caption, so that a narrow pane still shows them all.
    if (QWidget* button = m_toolBar->widgetForAction(action))
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + kButtonExtra);
}

QAction* CIncomeWnd::Action(int command) const
{
    for (QAction* action : m_toolBar->actions()) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

// Unknown numbers are ignored. The command is not checked against the pane's kind, so a caller can
// run one that has no button here.
void CIncomeWnd::OnCommand(int command)
{
    switch (command) {
    case CmdAddIncome:
        OnAdd(TransType::Income);
        break;
    case CmdAddExpense:
        OnAdd(TransType::Expense);
        break;
    case CmdAddTransfer:
        OnAdd(TransType::Transfer);
        break;
    case CmdMultiSpend:
        OnMultiSpend();
        break;
    case CmdModify:
        OnModify();
        break;
    case CmdDelete:
        OnDelete();
        break;
    case CmdHelp:
        CDlgHelp::ShowHelp(kHelpTopic);
        break;
    default:
        break;
    }
}

void CIncomeWnd::SetCalendar(CCalendarCtrl* calendar)
{
    m_pCalendar = calendar;
}

// The date is read when the command runs, so the entry follows the calendar's current day. The
// callback handed to the series asks for a reload with no particular row (-1, -1).
void CIncomeWnd::OnAdd(int type)
{
    // Entries go on the calendar's day; without a calendar there is nothing to add to.
    if (!m_pCalendar)
        return;
    const CKoreanDate date = m_pCalendar->GetDate();
    CDlgTransfer::EnterSeries(type, date.GetYear(), date.GetMonth(), date.GetDay(), nullptr,
                              [this](const CDlgTransfer&) { emit reloadCalendar(-1, -1); });
}

void CIncomeWnd::OnMultiSpend()
{
    if (!m_pCalendar)
        return;
    const CKoreanDate date = m_pCalendar->GetDate();
    CDlgOutgoings dialog(nullptr);
    // The day must be set before exec(), which returns only when the dialog is closed.
    dialog.m_nYear = date.GetYear();
    dialog.m_nMonth = date.GetMonth();
    dialog.m_nDay = date.GetDay();
    if (dialog.exec() == QDialog::Accepted)
        emit reloadCalendar(-1, -1);
}

void CIncomeWnd::OnModify()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0)
        return;
    // The spending pane holds expenses only. In the income pane the first column tells the two
    // kinds apart: "수" is income, anything else is opened as a transfer, so this text must match
    // what fills the list.
    int type = TransType::Expense;
    if (m_bIncome)
        type = m_list->GetItemText(row, 0) == QStringLiteral("수") ? TransType::Income : TransType::Transfer;
    CDlgTransfer dialog(type, static_cast<int>(m_list->GetItemData(row)), nullptr);
    // Only this pane's position carries the row: row 3 gives (3, -1) from the income pane and (-1,
    // 3) from the spending pane.
    if (dialog.exec() == QDialog::Accepted)
        emit reloadCalendar(m_bIncome ? row : -1, m_bIncome ? -1 : row);
}

// The order matters: confirm, delete from the store, then remove the row. A declined question or a
// failed delete leaves the list as it was.
void CIncomeWnd::OnDelete()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0)
        return;
    const DeleteFunction& hook = DeleteHook();
    // Without a hook the stored transaction is deleted directly; its key is narrowed from 64 bits
    // to int for the store.
    const DeleteFunction erase = hook ? hook : [](qint64 key) { return DeleteStoredTransfer(static_cast<int>(key)); };
    const int category = m_bIncome ? 1 : 0;
    const int amount = m_bIncome ? 2 : 1;
    // One arg() call with all three texts fills the places in a single pass, so a memo containing
    // "%1" is shown as typed. Chained calls would replace it.
    const QString question = QStringLiteral("%1\n%2\n%3")
                                 .arg(m_list->GetItemText(row, category), m_list->GetItemText(row, amount), m_list->GetItemText(row, 3));
    if (!ConfirmDelete(question))
        return;
    if (!erase(m_list->GetItemData(row)))
        return;
    m_list->DeleteItem(row);
    // The row that took the deleted one's place is selected after the reload.
    emit reloadCalendar(m_bIncome ? row : -1, m_bIncome ? -1 : row);
}

// Reads the transaction afresh by its key instead of trusting the cells, then offers a single menu
// entry. Booking happens only if that entry is chosen.
void CIncomeWnd::OnCopyToToday(const QPoint& screenPos)
{
    const int row = GetSelectedRow(*m_list, false);
    if (row < 0)
        return;
    _tagTransfer transfer;
    bool found = false;
    // A failed read ends here, while a read that worked but found no transaction is told apart by
    // found below.
    if (!GetTransfer(static_cast<int>(m_list->GetItemData(row)), transfer, &found))
        return;
    // A row whose transaction was deleted elsewhere would be copied as an empty one.
    if (!found) {
        ShowMessage(MissingTransferText());
        return;
    }
    // A category that is gone leaves its names empty; one that cannot be read offers nothing.
    ItemInfo info;
    // The read flag separates a failed lookup from a category that no longer exists, since the
    // names can be empty in both cases.
    bool read = false;
    GetItemInfo(transfer.low, info, &read);
    if (!read) {
        ShowMessage(ItemReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    QString caption = CopyToTodayCaption(transfer, info.highName, info.lowName);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("copyToTodayMenu"));
    // A menu takes a single "&" as the mark of a shortcut letter, so it is doubled: "A&B" becomes
    // "A&&B" and is shown as "A&B".
    const QAction* copy = menu.addAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
    // exec() returns nullptr when the menu is dismissed, which differs from copy and so books
    // nothing.
    if (menu.exec(screenPos) != copy)
        return;
    if (BookCopyToday(transfer))
        emit reloadCalendar(-1, -1);
}
