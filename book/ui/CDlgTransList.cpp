/*
 * Runs the list-mode page of the account book, where a left pane of commands, period, searches and
 * view choices drives a transaction grid and a totals grid on the right. BuildControls creates and
 * connects the controls, then OnInitDialog fills the fixed lists and sets the period, which leads
 * to the first fill. A choice of view, period or category goes to FillList, which loads both grids
 * in one call. Adding, changing, deleting and re-entering a transaction instead patch the one row
 * concerned, after ListChanged has taken out the total rows and blanked the totals. Clicks and
 * posted messages meet in OnCommand, so a command acts the same from a button, the context menu or
 * the memo edit.
 */
#include "book/ui/CDlgTransList.h"

#include "book/TransferForm.h"
#include "book/ui/CDlgOutgoings.h"
#include "book/ui/CDlgTransfer.h"
#include "controls/CDbListCtrl.h"
#include "controls/ListHelpers.h"
#include "controls/PeriodEdits.h"
#include "controls/Widgets.h"
#include "manage/ListBoxControl.h"
#include "output/CListCtrlPrint.h"
#include "output/CViewPrintPreview.h"
#include "output/ListExport.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/TransSearch.h"
#include "store/TransferStore.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned kTemplate = 146;
constexpr int kRowHeight = 18;
constexpr int kLeftWidth = 236;
// Column positions used to read a row's text back, so they must agree with the order in which
// InsertTransListColumns creates the columns. Column 0 holds the type's name, which OnModify
// reads, and column 4 the amount.
constexpr int kDateColumn = 1;
constexpr int kMajorColumn = 2;
constexpr int kMinorColumn = 3;

// One width for each column, in column order: 40 for the type, 80 for the date, 120 each for major
// and minor, 100 for the amount, then the rest. A column added to the grid needs a width here too.
constexpr int kTransWidths[] = {40, 80, 120, 120, 100, 80, 100, 100, 100};

struct TotalsColumn {
    const char* heading;
    int width;
};
// Two pairs of label and amount stand side by side, so each row of the totals grid has room for
// two totals. The headings are UTF-8 and are decoded when the columns are inserted.
const TotalsColumn kTotalsColumns[] = {{"항목", 150}, {"금액", 125}, {"항목", 150}, {"금액", 125}};

// The id set here is read back from the button's controlId property when BuildControls connects
// the command group, so a button in that group without an id would send a command that OnCommand
// ignores.
QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption, int id)
{
    QPushButton* button = NewButton(parent, QString::fromLatin1(name), caption);
    SetControlId(button, id);
    return button;
}

// Starts hidden, and OnViewChange shows the lists that belong to the chosen view. RefillAccounts
// and RefillCategories take the hidden state as the sign that there is nothing to read again.
QListWidget* SecondaryList(QWidget* parent, const char* name, int id)
{
    QListWidget* list = NewList(parent, QString::fromLatin1(name));
    SetControlId(list, id);
    list->hide();
    return list;
}

// The item data of the chosen entry, -1 when none is chosen.
qint64 ChosenKey(const ListBoxControl& list)
{
    const int index = list.GetCurSel();
    return index >= 0 ? list.GetItemData(index) : -1;
}

// The row of the transaction with the key, or -1.
int RowOfKey(const IListControl& list, qint64 key)
{
    // Rows are found by key because a row number taken earlier goes stale as soon as total rows
    // are removed or the grid is sorted.
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemData(row) == key)
            return row;
    }
    return -1;
}
}

CDlgTransList::CDlgTransList(QWidget* parent) : CResizingDialog(kTemplate, parent)
{
    setObjectName(QStringLiteral("transListPage"));
    // The page follows the view; it keeps no size of its own.
    m_bRememberSize = false;
    BuildControls();
    resize(900, 560);
    // Both initialisers need the controls that BuildControls made. The base version is named
    // explicitly because the plain call below reaches this class's own OnInitDialog.
    CResizingDialog::OnInitDialog();
    OnInitDialog();
}

void CDlgTransList::BuildControls()
{
    auto* commands = new QGroupBox(this);
    commands->setObjectName(QStringLiteral("commandGroup"));
    auto* commandLayout = new QGridLayout(commands);
    commandLayout->addWidget(CommandButton(commands, "addIncomeButton", QStringLiteral("수입추가"), IdAddIncome), 0, 0);
    commandLayout->addWidget(CommandButton(commands, "addExpenseButton", QStringLiteral("지출추가"), IdAddExpense), 0, 1);
    commandLayout->addWidget(CommandButton(commands, "addTransferButton", QStringLiteral("이체추가"), IdAddTransfer), 0, 2);
    commandLayout->addWidget(CommandButton(commands, "multiExpenseButton", QStringLiteral("멀티지출"), IdMultiExpense), 1, 0);
    commandLayout->addWidget(CommandButton(commands, "modifyButton", QStringLiteral("수정"), IdModify), 1, 1);
    commandLayout->addWidget(CommandButton(commands, "deleteButton", QStringLiteral("삭제"), IdDelete), 1, 2);

    // The callback refills the list when the group reports a change. GetPeriod later reads the
    // same two edits, so the period is kept nowhere else on the page.
    const PeriodGroup period = NewPeriodGroup(this, QString(), this, [this] { Refresh(); });
    m_editStart = period.start;
    m_editEnd = period.end;
    SetPeriodControlIds(period);

    m_editMemo = NewEdit(this, QStringLiteral("memoSearchEdit"));
    SetControlId(m_editMemo, 1088);
    auto* memoSearch = CommandButton(this, "memoSearchButton", QStringLiteral("메모 검색"), IdMemoSearch);
    auto* print = CommandButton(this, "printButton", QStringLiteral("인 쇄"), 1090);
    auto* exportButton = CommandButton(this, "exportButton", QStringLiteral("내보내기"), 1091);
    m_checkAppendSum = NewCheck(this, QStringLiteral("appendSumCheck"), QStringLiteral("합계 넣기"));
    SetControlId(m_checkAppendSum, 1092);

    m_listView = NewList(this, QStringLiteral("viewList"));
    SetControlId(m_listView, 1081);
    m_listAccount = SecondaryList(this, "accountList", 1083);
    m_listMajor = SecondaryList(this, "majorList", 1084);
    m_listMinor = SecondaryList(this, "minorList", 1093);
    m_listAttribute = SecondaryList(this, "attributeList", 1085);

    m_listTotals = new CDbListCtrl(this);
    m_listTotals->setObjectName(QStringLiteral("totalsList"));
    SetControlId(m_listTotals, 1029);
    m_listTrans = new CDbListCtrl(this);
    m_listTrans->setObjectName(QStringLiteral("transList"));
    SetControlId(m_listTrans, 1027);

    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(m_editMemo, 1);
    memoRow->addWidget(memoSearch);
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(print);
    outputRow->addWidget(exportButton);
    outputRow->addWidget(m_checkAppendSum);
    // The secondary lists share one place under the view list; only one set is shown.
    auto* categories = new QHBoxLayout;
    categories->addWidget(m_listMajor);
    categories->addWidget(m_listMinor);
    auto* left = new QVBoxLayout;
    left->addWidget(commands);
    left->addWidget(period.box);
    left->addLayout(memoRow);
    left->addLayout(outputRow);
    left->addWidget(m_listView);
    left->addWidget(m_listAccount, 1);
    left->addLayout(categories, 1);
    left->addWidget(m_listAttribute, 1);
    // With the secondary lists hidden, this spacer takes the spare height and keeps the controls
    // together at the top. A shown list has a stretch of 1, which wins over the 0 here, so the
    // list gets the room instead.
    left->addStretch(0);
    auto* leftPane = new QWidget(this);
    leftPane->setObjectName(QStringLiteral("leftPane"));
    leftPane->setLayout(left);
    leftPane->setFixedWidth(kLeftWidth);
    left->setContentsMargins(0, 0, 0, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(m_listTotals);
    right->addWidget(m_listTrans, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftPane);
    layout->addLayout(right, 1);

    // The total rows have to leave before the sort starts, or they would be ordered in among the
    // transactions.
    connect(m_listTrans, &CDbListCtrl::aboutToSort, this, [this] { RemoveTotalRows(); });
    connect(m_listTrans, &QAbstractItemView::doubleClicked, this, [this] { OnModify(); });
    // Qt emits customContextMenuRequested only under this policy, so OnRClick depends on it.
    m_listTrans->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listTrans, &QWidget::customContextMenuRequested, this, [this] { OnRClick(); });
    // itemSelectionChanged also fires when a selection goes away, which is why OnViewChange,
    // OnMajorChange and OnMinorChange test for a negative index.
    connect(m_listView, &QListWidget::itemSelectionChanged, this, &CDlgTransList::OnViewChange);
    connect(m_listAccount, &QListWidget::itemSelectionChanged, this, &CDlgTransList::Refresh);
    connect(m_listAttribute, &QListWidget::itemSelectionChanged, this, &CDlgTransList::Refresh);
    connect(m_listMajor, &QListWidget::itemSelectionChanged, this, &CDlgTransList::OnMajorChange);
    connect(m_listMinor, &QListWidget::itemSelectionChanged, this, &CDlgTransList::OnMinorChange);
    // Enter in the memo edit searches, as the button does, once the key is done with.
    connect(m_editMemo, &QLineEdit::returnPressed, this, [this] { PostPwMessage(this, Msg::Command, IdMemoSearch); });
    connect(print, &QPushButton::clicked, this, &CDlgTransList::OnPrint);
    connect(exportButton, &QPushButton::clicked, this, &CDlgTransList::OnExport);
    // clicked is used rather than toggled because setChecked does not emit it. The calls in
    // OnInitDialog and OnAppendSum that only show the stored option therefore do not write it
    // again.
    connect(m_checkAppendSum, &QCheckBox::clicked, this, &CDlgTransList::OnAppendSum);
    // One loop serves the six buttons of the command group, each handler holding its own copy of
    // the id. The memo search button stands outside the group and is connected separately below.
    for (QPushButton* button : commands->findChildren<QPushButton*>()) {
        const int id = button->property("controlId").toInt();
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    connect(memoSearch, &QPushButton::clicked, this, [this] { OnCommand(IdMemoSearch); });
}

void CDlgTransList::OnInitDialog()
{
    m_checkAppendSum->setChecked(g_optAppendSum.IsOn());
    m_bTotalsCleared = false;

    InsertTransListColumns(*m_listTrans, kTransWidths);
    m_listTrans->SetRowHeight(kRowHeight);
    m_listTrans->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listTrans->SetGridLines(true);
    m_listTrans->SetMoneyColumn(4);

    // The code attached to each entry is what OnViewChange switches on and what Selection hands
    // out as the view, so the entries can be reordered or renamed without touching either. Index 0
    // is the exception, as IsFirstViewSelected goes by position.
    ListBoxControl views(m_listView);
    for (const TransListChoice& view : TransListViews())
        views.SetItemData(views.AddString(view.text), view.code);
    ListBoxControl attributes(m_listAttribute);
    for (const TransListChoice& attribute : TransListAttributes())
        attributes.SetItemData(attributes.AddString(attribute.text), attribute.code);
    // Every view shows at once where there is room (the frame's width is only known once the
    // style is applied); in a low panel the list gets shorter and scrolls rather than running
    // under the secondary list or off the page. Scrolling by item kept a one-step scroll bar
    // even when every row fitted.
    m_listView->ensurePolished();
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The allowance covers both frame edges plus 4 pixels. With a frame of 1 it is 6, so ten
    // entries of 18 pixels would give a maximum height of 186 and a minimum, for two rows, of 42.
    const int frame = 2 * m_listView->frameWidth() + 4;
    m_listView->setMaximumHeight(m_listView->sizeHintForRow(0) * m_listView->count() + frame);
    m_listView->setMinimumHeight(m_listView->sizeHintForRow(0) * 2 + frame);
    // A view must be chosen before OnThisMonth runs, since Refresh derives its filter from the
    // selection.
    views.SetCurSel(0);

    for (const TotalsColumn& column : kTotalsColumns)
        m_listTotals->InsertColumn(m_listTotals->GetColumnCount(), QString::fromUtf8(column.heading), IListControl::AlignRight, column.width);
    m_listTotals->SetRowHeight(kRowHeight);
    m_listTotals->SetGridLines(true);
    m_listTotals->setSelectionMode(QAbstractItemView::SingleSelection);
    // Its five rows stay in their places: the fills write them by position.
    m_listTotals->SetSortEnabled(false);
    m_listTotals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FillTotalsLabels(*m_listTotals);
    // The height is the header, kTotalsRows rows of 18 pixels and the frame at top and bottom. It
    // has to hold every row, because the vertical scroll bar is switched off above.
    m_listTotals->setFixedHeight(m_listTotals->header()->sizeHint().height() + kTotalsRows * kRowHeight + 2 * m_listTotals->frameWidth());
    m_listTrans->LoadSaveColumnWidths(true, QStringLiteral("grid"));

    // Comes last because it sets the period and does the first fill, which needs the columns, the
    // chosen view and the totals labels in place.
    OnThisMonth();
}

// Posted page messages are consumed here even when CommandOfEvent finds no command in them, so the
// base class sees only events of other types.
bool CDlgTransList::event(QEvent* event)
{
    if (event->type() == PwMessageEvent::EventType()) {
        int id = 0;
        if (CommandOfEvent(event, &id))
            OnCommand(id);
        return true;
    }
    return CResizingDialog::event(event);
}

// The ids come from button clicks and from messages the page posts to itself. Cmd::FilePrint
// belongs to no button here and can arrive only as a message. An id without a case does nothing.
void CDlgTransList::OnCommand(int id)
{
    switch (id) {
    case IdAddIncome: AddTransactions(TransType::Income); break;
    case IdAddExpense: AddTransactions(TransType::Expense); break;
    case IdAddTransfer: AddTransactions(TransType::Transfer); break;
    case IdModify: OnModify(); break;
    case IdDelete: OnDelete(); break;
    case IdMemoSearch: OnMemoSearch(); break;
    case IdMultiExpense: OnMultiExpense(); break;
    case Cmd::FilePrint: OnFilePrint(); break;
    default: break;
    }
}

// The dialog hands back no single record to patch into the grid, so an accepted entry reads the
// accounts again and refills the whole list.
void CDlgTransList::OnMultiExpense()
{
    CDlgOutgoings dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        RefillAccounts();
        Refresh();
    }
}

bool CDlgTransList::GetPeriod(int period[6]) const
{
    return CheckDateRange(m_editStart, m_editEnd, period);
}

// Collects key and text of the chosen entry in each of the five lists. A list without a choice
// leaves the defaults of its fields alone. Hidden lists are read as well and may still hold a
// choice from an earlier view, so the view code has to decide which of the other keys count.
TransListSelection CDlgTransList::Selection() const
{
    TransListSelection selection;
    const auto take = [](QListWidget* list, int& key, QString& text) {
        const ListBoxControl control(list);
        const int index = control.GetCurSel();
        if (index < 0)
            return;
        key = static_cast<int>(control.GetItemData(index));
        text = control.GetText(index);
    };
    take(m_listView, selection.view, selection.viewText);
    take(m_listAccount, selection.account, selection.accountText);
    take(m_listMajor, selection.major, selection.majorText);
    take(m_listMinor, selection.minor, selection.minorText);
    take(m_listAttribute, selection.attribute, selection.attributeText);
    return selection;
}

// Total rows are appended in the first view alone, so FillList and OnAppendSum both ask here. The
// test goes by position, which ties it to the order of TransListViews.
bool CDlgTransList::IsFirstViewSelected() const
{
    return ListBoxControl(m_listView).GetCurSel() == 0;
}

// Turns the selection into a filter code and key and fills the grids with no memo text, so after a
// memo search it returns to the chosen view. When there is no valid period or TransListFilter
// gives no filter, the grids keep what they show.
void CDlgTransList::Refresh()
{
    int period[6] = {};
    int code = TransFilterAll;
    int key = 0;
    if (GetPeriod(period) && TransListFilter(Selection(), &code, &key))
        FillList(period, code, QString(), key);
}

void CDlgTransList::FillList(const int period[6], int code, const QString& memo, int key)
{
    // The new rows are no longer in the order that the sort mark stands for.
    m_listTrans->ClearSortMark();
    const bool append = IsFirstViewSelected() && m_checkAppendSum->isChecked();
    // Must stay a named local: it lives until the function returns and so spans the whole fill.
    const CDbListCtrl::DeferredAppend oneStep(*m_listTrans);
    // The flag is reset only when the fill succeeded and was asked for total rows. That makes the
    // next RemoveTotalRows act on the rows just added.
    if (FillTransListWithTotals(period, code, memo, key, *m_listTrans, *m_listTotals, append) && append)
        m_bTotalsCleared = false;
}

// Called before a sort and by ListChanged, so it can run several times between two fills; the flag
// passed along tells the runs apart. The leading colons select the free function of the same name.
void CDlgTransList::RemoveTotalRows()
{
    ::RemoveTotalRows(*m_listTrans, *m_listTotals, m_bTotalsCleared);
}

// Call this before touching a row. Removing total rows can shift the others, so callers look up
// their row by key or date afterwards. The totals go blank because a patched list no longer
// matches the sums last calculated.
void CDlgTransList::ListChanged()
{
    RemoveTotalRows();
    BlankTotals(*m_listTotals);
}

// A null pointer tells the title builder that there is no valid period.
QString CDlgTransList::MakePrintTitle() const
{
    int period[6] = {};
    const bool havePeriod = GetPeriod(period);
    return ::MakePrintTitle(havePeriod ? period : nullptr, Selection());
}

void CDlgTransList::OnViewChange()
{
    ListBoxControl views(m_listView);
    const int index = views.GetCurSel();
    if (index < 0)
        return;
    // All secondary lists go first, so only those of the new view are visible however the previous
    // view was set up.
    for (QListWidget* list : {m_listAccount, m_listMajor, m_listMinor, m_listAttribute})
        list->hide();
    switch (views.GetItemData(index)) {
    case TransFilterAccount: {
        m_listAccount->show();
        ListBoxControl accounts(m_listAccount);
        // Only the last argument is given: the call fills the list box and leaves combos and
        // account types out.
        FillAccountCombos(nullptr, nullptr, nullptr, &accounts);
        accounts.SetCurSel(0);
        break;
    }
    case TransFilterCategoryView: {
        m_listMajor->show();
        m_listMinor->show();
        ListBoxControl majors(m_listMajor);
        FillItemListAll(&majors, -1);
        // Minors of an earlier major are cleared so that none stays chosen while the major
        // changes.
        ListBoxControl(m_listMinor).ResetContent();
        majors.SetCurSel(0);
        // Lists the first major's transactions, as the page's reload would.
        OnMajorChange();
        // Returns instead of breaking, since OnMajorChange has already filled the grid and the
        // Refresh below would load it a second time.
        return;
    }
    case TransFilterAttributeView:
        m_listAttribute->show();
        ListBoxControl(m_listAttribute).SetCurSel(0);
        break;
    default:
        break;
    }
    Refresh();
}

// The lists are read before Refresh because the filter is built from their chosen keys.
void CDlgTransList::Reload()
{
    RefillAccounts();
    RefillCategories();
    Refresh();
}

void CDlgTransList::OnMajorChange()
{
    int period[6] = {};
    // Without a valid period the minors stay as they are too, so the lists and the grid do not
    // drift apart.
    if (!GetPeriod(period))
        return;
    const ListBoxControl majors(m_listMajor);
    const int index = majors.GetCurSel();
    ListBoxControl minors(m_listMinor);
    if (index < 0) {
        minors.ResetContent();
        return;
    }
    const int major = static_cast<int>(majors.GetItemData(index));
    // When no minors could be filled in, the list is emptied so that nothing from another major
    // can be chosen.
    if (!FillItemListAll(&minors, major))
        minors.ResetContent();
    // A newly chosen major lists all its transactions; OnMinorChange narrows them once a minor is
    // picked.
    FillList(period, TransFilterHigh, QString(), major);
}

void CDlgTransList::OnMinorChange()
{
    int period[6] = {};
    const ListBoxControl minors(m_listMinor);
    const int index = minors.GetCurSel();
    // The index is tested first, so emptying the minor list neither checks the period nor raises
    // its message.
    if (index >= 0 && GetPeriod(period))
        FillList(period, TransFilterLow, QString(), static_cast<int>(minors.GetItemData(index)));
}

void CDlgTransList::OnThisMonth()
{
    SetAccountingPeriod(m_editStart, m_editEnd);
    Refresh();
}

// Searches the period by memo text alone, with key 0 and without the chosen view's filter. An
// empty text leaves the list as it is.
void CDlgTransList::OnMemoSearch()
{
    const QString memo = m_editMemo->text();
    int period[6] = {};
    if (!memo.isEmpty() && GetPeriod(period))
        FillList(period, TransFilterMemo, memo, 0);
}

void CDlgTransList::OnAppendSum()
{
    // Refused, the box shows what the settings file holds.
    if (QString failure; !g_optAppendSum.SetInt(m_checkAppendSum->isChecked() ? 1 : 0, &failure)) {
        ShowMessage(failure, Mb::Ok | Mb::IconError);
        m_checkAppendSum->setChecked(g_optAppendSum.IsOn());
        return;
    }
    // In another view total rows are not shown, so the stored option simply takes effect at the
    // next fill of the first view.
    if (IsFirstViewSelected())
        Refresh();
}

void CDlgTransList::OnPrint()
{
    PrintListWithSetup(this, m_listTrans, MakePrintTitle());
}

// Unlike OnPrint, this goes straight to printing, with neither the setup step nor a title.
void CDlgTransList::OnFilePrint()
{
    PrintList(this, m_listTrans);
}

void CDlgTransList::OnExport()
{
    const QMap<int, int> amounts = {{4, 0}};
    ExportListCtrl(m_listTrans, QStringLiteral("가계부 내역"), &amounts);
}

// Offers the date of the selected row as the starting date of the series. Three times -1 stands
// for no date, which makes the entry dialog start on today.
void CDlgTransList::AddTransactions(int type)
{
    int year = -1, month = -1, day = -1;
    const int selected = m_listTrans->GetSelectedItem();
    // All three parts are reset together, so a date that was only partly converted is never passed
    // on.
    if (selected >= 0 && !StringToDate(m_listTrans->GetItemText(selected, kDateColumn), &year, &month, &day))
        year = month = day = -1;
    // The callback runs after each saved transaction while the series is still going, so the grid
    // grows behind the dialog.
    CDlgTransfer::EnterSeries(type, year, month, day, this, [this](const CDlgTransfer& dialog) {
        ListChanged();
        const _tagTransfer& saved = dialog.m_rec;
        // The insert position is asked for after ListChanged, when no total row can get in the way
        // of the date order.
        FillTransRow(true, FindInsertRow(*m_listTrans, saved.year, saved.month, saved.day), saved, dialog.m_strHighName,
                     dialog.m_strLowName, *m_listTrans);
    });
    // Once after the whole series is enough, because the dialogs do not read this list.
    RefillAccounts();
}

void CDlgTransList::OnModify()
{
    const int row = GetSelectedRow(*m_listTrans, true);
    if (row < 0)
        return;
    const qint64 key = m_listTrans->GetItemData(row);
    // The type is worked out from the text in column 0. A row with a negative key or an unknown
    // type name has no transaction to open.
    const int type = TransTypeOfName(m_listTrans->GetItemText(row, 0));
    if (key < 0 || type < 0)
        return;
    CDlgTransfer dialog(type, static_cast<int>(key), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ListChanged();
    // ListChanged may have shifted the rows, so the number from above is not used again.
    const int changed = RowOfKey(*m_listTrans, key);
    if (changed >= 0)
        FillTransRow(false, changed, dialog.m_rec, dialog.m_strHighName, dialog.m_strLowName, *m_listTrans);
    RefillAccounts();
}

void CDlgTransList::OnDelete()
{
    const int row = GetSelectedRow(*m_listTrans, true);
    if (row < 0)
        return;
    // The key is kept for the delete and for finding the row again, while the question's text is
    // built from the row before anything changes.
    const qint64 key = m_listTrans->GetItemData(row);
    if (key < 0 || !ConfirmDelete(TransRowDeleteText(*m_listTrans, row)))
        return;
    // A delete the book refused changes nothing shown, not even the totals.
    if (!DeleteStoredTransfer(static_cast<int>(key)))
        return;
    ListChanged();
    m_listTrans->DeleteItem(RowOfKey(*m_listTrans, key));
    RefillAccounts();
}

void CDlgTransList::OnRClick()
{
    const int row = m_listTrans->GetSelectedItem();
    if (row < 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("rowMenu"));
    const auto add = [&menu](const QString& text, int entry) { menu.addAction(text)->setData(entry); };
    add(QStringLiteral("[%1] 대분류 거래만 보기").arg(m_listTrans->GetItemText(row, kMajorColumn)), MenuMajorOnly);
    add(QStringLiteral("[%1] 소분류 거래만 보기").arg(m_listTrans->GetItemText(row, kMinorColumn)), MenuMinorOnly);
    add(QStringLiteral("수정"), MenuModify);
    add(QStringLiteral("삭제"), MenuDelete);
    add(QStringLiteral("지출 추가"), MenuAddExpense);
    _tagTransfer transfer;
    // Read before the menu opens, because the re-enter caption needs the record. The same copy is
    // used if that entry is chosen.
    const bool stored = ReadStoredTransfer(static_cast<int>(m_listTrans->GetItemData(row)), transfer);
    // A category that could not be read gives no caption to name the row by.
    ItemInfo info;
    if (stored && ReadCategory(transfer.low, info) != CategoryRead::Unread)
        add(ReenterMenuText(transfer, info.highName, info.lowName), MenuReenter);

    const QAction* chosen = menu.exec(QCursor::pos());
    // Closing the menu without a choice gives 0, which is why the menu entries are numbered from
    // 1.
    switch (chosen ? chosen->data().toInt() : 0) {
    case MenuMajorOnly: ShowRowCategory(row, true); break;
    case MenuMinorOnly: ShowRowCategory(row, false); break;
    // Posted rather than called, so this handler and its menu have finished before the command
    // opens a dialog.
    case MenuModify: PostPwMessage(this, Msg::Command, IdModify); break;
    case MenuDelete: PostPwMessage(this, Msg::Command, IdDelete); break;
    case MenuAddExpense: PostPwMessage(this, Msg::Command, IdAddExpense); break;
    case MenuReenter:
        if (stored)
            ReenterRow(row, transfer);
        break;
    default: break;
    }
}

void CDlgTransList::ShowRowCategory(int row, bool major)
{
    _tagTransfer transfer;
    ItemInfo info;
    // The menu runs its own event loop, so the list may have become shorter since the click and
    // the row is checked again. The transaction is read from the book because the grid holds only
    // the names of its categories.
    if (row >= m_listTrans->GetItemCount() || !ReadStoredTransfer(static_cast<int>(m_listTrans->GetItemData(row)), transfer)
        || !HasCategory(ReadCategory(transfer.low, info)))
        return;
    int period[6] = {};
    // The major filter takes the category's parent key, the minor filter the transaction's own
    // category key. The chosen view does not change, so a later Refresh goes back to it.
    if (GetPeriod(period))
        FillList(period, major ? TransFilterHigh : TransFilterLow, QString(), major ? info.highKey : transfer.low);
}

void CDlgTransList::ReenterRow(int row, const _tagTransfer& transfer)
{
    // The names are taken from the row before ListChanged can shift it.
    const QString major = m_listTrans->GetItemText(row, kMajorColumn);
    const QString minor = m_listTrans->GetItemText(row, kMinorColumn);
    // One date serves both the stored copy and its place in the grid, so the two agree even if
    // midnight passes in between.
    const QDate today = Clock::Today();
    _tagTransfer stored;
    if (!ReenterTransfer(transfer, today, stored))
        return;
    ListChanged();
    FillTransRow(true, FindInsertRow(*m_listTrans, today.year(), today.month(), today.day()), stored, major, minor, *m_listTrans);
    RefillAccounts();
}

void CDlgTransList::RefillAccounts()
{
    // isHidden reports only whether the list itself was hidden. isVisible would also be false
    // while the whole page is out of sight, and the list would then miss its refresh.
    if (m_listAccount->isHidden())
        return;
    ListBoxControl accounts(m_listAccount);
    // Remembered by key, since positions may differ after the refill.
    const qint64 key = ChosenKey(accounts);
    FillAccountCombos(nullptr, nullptr, nullptr, &accounts);
    SelectComboByData(accounts, key);
}

void CDlgTransList::RefillCategories()
{
    if (m_listMajor->isHidden())
        return;
    ListBoxControl majors(m_listMajor);
    ListBoxControl minors(m_listMinor);
    // Both keys are saved before the first refill, because filling the majors can disturb either
    // choice.
    const qint64 major = ChosenKey(majors);
    const qint64 minor = ChosenKey(minors);
    FillItemListAll(&majors, -1);
    // A major deleted meanwhile gives way to the first, as choosing the view does.
    if (!SelectComboByData(majors, major))
        majors.SetCurSel(0);
    // The index is read again because the chosen major may now be another one. The minors must be
    // those of the major finally selected, and the old minor is then looked for among them.
    const int index = majors.GetCurSel();
    if (index < 0 || !FillItemListAll(&minors, static_cast<int>(majors.GetItemData(index))))
        minors.ResetContent();
    SelectComboByData(minors, minor);
}
