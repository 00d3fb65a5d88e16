/*
 * Takes several expenses on an editable grid and stores them in one go. The first show sets the
 * date, the columns and the choice lists and adds one row; after that the grid drives the dialog
 * by signals, asking for the choices of a row, a new total, another row or a date. The grid holds
 * what is typed, and the total, the account choices and the save are worked out from its rows each
 * time. The dialog date lives as text in the date edits, which AddRow reads, so they must be
 * filled before a row is added.
 */
#include "book/ui/CDlgOutgoings.h"

#include "book/OutgoingRows.h"
#include "book/TransferForm.h"
#include "book/ui/CEditList.h"
#include "controls/CDbEdit.h"
#include "controls/CDlgCal.h"
#include "controls/CDlgHelp.h"
#include "controls/DayEdits.h"
#include "controls/Widgets.h"
#include "manage/ListBoxControl.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/InputStore.h"
#include "store/PackedText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kHelpTopic = 5;
constexpr int kRowHeight = 18;

// One grid column: its heading in UTF-8 and its width in pixels. The table below needs an entry
// for each OutgoingCol value in the same order; with too few the compiler fills the rest with a
// null heading and width 0, and with too many it refuses the table.
struct Column {
    const char* heading;
    int width;
};
// The grid's columns; the key columns take no room.
constexpr Column kColumns[OutgoingCol::Count] = {
    {"대분류", 100}, {"", 0}, {"소분류", 100}, {"", 0},    {"지출계정", 120}, {"", 0},
    {"지출속성", 80}, {"", 0}, {"메모", 120},   {"지출액", 100}, {"날짜", 80},
};

// The key in a hidden key cell, or -1 for an empty one, so that a row without a category is not
// taken for key 0: a cell holding "12" gives 12, an empty cell gives -1.
int KeyCell(const CEditList& list, int row, int column)
{
    const QString text = list.GetItemText(row, column);
    return text.isEmpty() ? -1 : text.toInt();
}
}

CDlgOutgoings::CDlgOutgoings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("outgoingsDialog"));
    setWindowTitle(QStringLiteral("여러 지출을 한 번에 입력하기"));
    BuildControls();
}

CDlgOutgoings::~CDlgOutgoings() = default;

int CDlgOutgoings::GetColumnKind(int column)
{
    return OutgoingColumnKind(column);
}

void CDlgOutgoings::BuildControls()
{
    m_date = {NewReadOnlyEdit(this, QStringLiteral("yearEdit"), 48), NewReadOnlyEdit(this, QStringLiteral("monthEdit"), 30),
              NewReadOnlyEdit(this, QStringLiteral("dayEdit"), 30)};
    auto* calButton = NewButton(this, QStringLiteral("calButton"), QStringLiteral(".."));
    auto* prevDay = NewButton(this, QStringLiteral("prevDayButton"), QStringLiteral("<"));
    auto* nextDay = NewButton(this, QStringLiteral("nextDayButton"), QStringLiteral(">"));
    for (QPushButton* small : {calButton, prevDay, nextDay})
        small->setFixedWidth(28);
    auto* addRow = NewButton(this, QStringLiteral("addRowButton"), QStringLiteral("지출 추가"));
    auto* deleteRow = NewButton(this, QStringLiteral("deleteRowButton"), QStringLiteral("지출 삭제"));

    m_list = new CEditList(this);
    m_list->setObjectName(QStringLiteral("outgoingGrid"));
    SetControlId(m_list, 1117);
    m_editTotal = new CDbEdit(this);
    m_editTotal->setObjectName(QStringLiteral("totalEdit"));
    m_editTotal->setReadOnly(true);
    m_editTotal->setEnabled(false);
    m_editTotal->setAlignment(Qt::AlignRight);
    m_listInputs = NewList(this, QStringLiteral("inputList"));

    auto* help = NewButton(this, QStringLiteral("helpButton"), QStringLiteral("도움말.."));
    auto* save = NewDefaultButton(this, QStringLiteral("saveButton"), QStringLiteral("지출 입력"));
    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫          기"));

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(NewLabel(this, QStringLiteral("dateLabel"), QStringLiteral("날짜 :")));
    dateRow->addWidget(m_date.year);
    dateRow->addWidget(NewLabel(this, QStringLiteral("yearUnitLabel"), QStringLiteral("년")));
    dateRow->addWidget(m_date.month);
    dateRow->addWidget(NewLabel(this, QStringLiteral("monthUnitLabel"), QStringLiteral("월")));
    dateRow->addWidget(m_date.day);
    dateRow->addWidget(NewLabel(this, QStringLiteral("dayUnitLabel"), QStringLiteral("일")));
    dateRow->addWidget(calButton);
    dateRow->addWidget(prevDay);
    dateRow->addWidget(nextDay);
    dateRow->addStretch(1);
    dateRow->addWidget(addRow);
    dateRow->addWidget(deleteRow);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(NewLabel(this, QStringLiteral("totalLabel"), QStringLiteral("총지출액 :")));
    totalRow->addWidget(m_editTotal);

    auto* entries = new QVBoxLayout;
    entries->addLayout(dateRow);
    entries->addWidget(m_list, 1);
    entries->addLayout(totalRow);
    auto* inputs = new QVBoxLayout;
    inputs->addWidget(NewLabel(this, QStringLiteral("inputListLabel"), QStringLiteral("자주 쓰는 거래 내역 :")));
    inputs->addWidget(m_listInputs, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(entries, 3);
    top->addSpacing(8);
    top->addLayout(inputs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(save);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(1000, 430);

    connect(calButton, &QPushButton::clicked, this, &CDlgOutgoings::OnPickDate);
    connect(prevDay, &QPushButton::clicked, this, &CDlgOutgoings::OnPrevDay);
    connect(nextDay, &QPushButton::clicked, this, &CDlgOutgoings::OnNextDay);
    connect(addRow, &QPushButton::clicked, this, &CDlgOutgoings::AddRow);
    connect(deleteRow, &QPushButton::clicked, this, &CDlgOutgoings::OnDeleteRow);
    connect(help, &QPushButton::clicked, this, [] { CDlgHelp::ShowHelp(kHelpTopic); });
    connect(save, &QPushButton::clicked, this, &CDlgOutgoings::OnSaveAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A template applies at each choice; the list keeps no selection so the same one can be taken
    // again for the next row.
    connect(m_listInputs, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_listInputs->selectedItems();
        if (selected.isEmpty())
            return;
        const int row = m_listInputs->row(selected.first());
        {
            // The row number is taken before the selection goes, and the blocker keeps the
            // clearing from firing this handler a second time.
            const QSignalBlocker block(m_listInputs);
            m_listInputs->clearSelection();
        }
        OnSelectFrequent(row);
    });

    connect(m_list, &CEditList::minorChoicesWanted, this, &CDlgOutgoings::FillMinorChoices);
    connect(m_list, &CEditList::accountChoicesWanted, this, &CDlgOutgoings::FillAccountChoices);
    connect(m_list, &CEditList::totalWanted, this, &CDlgOutgoings::UpdateTotal);
    connect(m_list, &CEditList::rowWanted, this, &CDlgOutgoings::AddRow);
    // Queued, so the modal calendar opens after the grid has finished handling the input that
    // asked for it. The row number may be out of date by then, which OnEditDate checks.
    connect(m_list, &CEditList::dateWanted, this, &CDlgOutgoings::OnEditDate, Qt::QueuedConnection);
    // What was typed for the row no longer counts.
    connect(m_list, &CEditList::rowRemoved, this, [this] {
        FillAccountChoices();
        UpdateTotal();
    });
}

void CDlgOutgoings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CDlgOutgoings::OnInitDialog()
{
    // One missing part is enough to fall back on today: a year and month with the day still -1
    // make no date.
    if (m_nYear == -1 || m_nMonth == -1 || m_nDay == -1)
        m_date.Show(Clock::Today());
    else
        m_date.Show(QDate(m_nYear, m_nMonth, m_nDay));

    m_list->SetRowHeight(kRowHeight);
    m_list->SetGridLines(true);
    for (int column = 0; column < OutgoingCol::Count; ++column)
        m_list->InsertColumn(column, QString::fromUtf8(kColumns[column].heading), IListControl::AlignLeft, kColumns[column].width);
    m_list->header()->setStretchLastSection(false);
    m_list->SetColumnKindCallback(&CDlgOutgoings::GetColumnKind);
    FillChoices();
    // Needs the date shown above, since the new row copies it.
    AddRow();

    m_headerLock.SubclassWindow(m_list->header());
    ListBoxControl inputs(m_listInputs);
    FillInputList(TransType::Expense, inputs);
}

// Fills the lists for major category, account and attribute. List 1, the minor categories, is left
// out because it depends on the major category of a row and is filled by FillMinorChoices when the
// grid asks. A list that cannot be filled ends the method, and those after it are not tried.
void CDlgOutgoings::FillChoices()
{
    ChoiceListControl majors(m_list->m_lsCombo[0], m_list->m_arComboData[0]);
    if (!::FillMajorChoices(majors))
        return;
    // No rows are typed yet, so no amounts count against the accounts. The :: reaches the free
    // function, which the member of the same name hides.
    ChoiceListControl accounts(m_list->m_lsCombo[2], m_list->m_arComboData[2]);
    if (!::FillAccountChoices(accounts, {}))
        return;
    ChoiceListControl attributes(m_list->m_lsCombo[3], m_list->m_arComboData[3]);
    attributes.ResetContent();
    FillAttributeCombo(attributes, TransType::Expense);
}

// The date comes from the edits and not from m_nYear, m_nMonth and m_nDay, which are read once at
// opening. Moving the date later leaves rows already added as they are.
int CDlgOutgoings::AddRow()
{
    return m_list->AppendRow(NewOutgoingRow(m_date.year->text().toInt(), m_date.month->text().toInt(), m_date.day->text().toInt()));
}

void CDlgOutgoings::OnDeleteRow()
{
    int row = m_list->GetSelectedItem();
    // Without a selection the last row goes: with 4 rows that is row 3. The account choices and
    // the total follow through the rowRemoved signal.
    if (row < 0)
        row = m_list->GetItemCount() - 1;
    m_list->RemoveRow(row);
}

void CDlgOutgoings::OnPickDate()
{
    m_date.Pick(this);
}

void CDlgOutgoings::OnPrevDay()
{
    m_date.MoveDays(-1);
}

void CDlgOutgoings::OnNextDay()
{
    m_date.MoveDays(1);
}

// Copies a stored template into the grid. The steps that can give up, the lookup, the unpacking
// and the category read, come before the first cell is written, so a failure there leaves the grid
// as it was.
void CDlgOutgoings::OnSelectFrequent(int listRow)
{
    QListWidgetItem* item = m_listInputs->item(listRow);
    if (!item)
        return;
    QString packed;
    if (!GetInput(item->data(Qt::UserRole).toInt(), packed))
        return;
    _tagTransfer transfer;
    transfer.type = TransType::Expense;
    if (!UnpackTransText(packed, transfer)) {
        ShowMessage(DamagedInputMessage(PackedTextTitle(packed)));
        return;
    }
    // A category that could not be read would leave the row to be booked without it.
    ItemInfo info;
    const CategoryRead read = ReadCategory(transfer.low, info);
    if (read == CategoryRead::Unread)
        return;
    // With 3 rows the last is row 2, used while its major key is empty; otherwise a new row is
    // added. An empty grid gives -1 and takes a new row too.
    int row = m_list->GetItemCount() - 1;
    if (row < 0 || !m_list->GetItemText(row, OutgoingCol::MajorKey).isEmpty())
        row = AddRow();

    if (HasCategory(read)) {
        m_list->SetItemText(row, OutgoingCol::Major, info.highName);
        m_list->SetItemText(row, OutgoingCol::MajorKey, QString::number(info.highKey));
        m_list->SetItemText(row, OutgoingCol::Minor, info.lowName);
        m_list->SetItemText(row, OutgoingCol::MinorKey, QString::number(transfer.low));
    }
    // Here and below, a part the template lacks leaves its cell alone, so a memo or amount typed
    // there before stays.
    if (transfer.from >= 0)
        m_list->SetComboCell(row, ChoiceListOf(OutgoingCol::Account), transfer.from);
    if (transfer.ttype >= 0)
        m_list->SetComboCell(row, ChoiceListOf(OutgoingCol::Attribute), transfer.ttype);
    if (!transfer.memo.isEmpty())
        m_list->SetItemText(row, OutgoingCol::Memo, transfer.memo);
    // The amount as the template keeps it, every decimal: the cell is what the row books, as a
    // typed amount is, whatever the two-decimal option shows elsewhere.
    if (transfer.money != 0)
        m_list->SetItemText(row, OutgoingCol::Amount, FormatMoney(transfer.money, true));
    // The row now counts against its account like a typed one.
    FillAccountChoices();
    UpdateTotal();
    m_list->EditCell(row, EntryColumn(g_optTransMoneyFocus.IsOn()));
}

void CDlgOutgoings::OnEditDate(int row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    CDlgCal calendar(this);
    if (calendar.exec() == QDialog::Accepted)
        m_list->SetItemText(row, OutgoingCol::Date, DateToString(calendar.m_nYear, calendar.m_nMonth, calendar.m_nDay));
}

// A failed save returns with the dialog still open, so the typed rows are not lost.
bool CDlgOutgoings::OnSaveAll()
{
    if (!SaveOutgoings(m_list->Rows()))
        return false;
    accept();
    return true;
}

// The minor choices hang on the row's major category; a row without one asks with key -1. The grid
// has one such list for all rows, so it is refilled for the row in question.
void CDlgOutgoings::FillMinorChoices(int row)
{
    ChoiceListControl minors(m_list->m_lsCombo[1], m_list->m_arComboData[1]);
    ::FillMinorChoices(minors, KeyCell(*m_list, row, OutgoingCol::MajorKey));
}

void CDlgOutgoings::FillAccountChoices()
{
    ChoiceListControl accounts(m_list->m_lsCombo[2], m_list->m_arComboData[2]);
    ::FillAccountChoices(accounts, m_list->Rows());
}

// Summed from the rows each time, not adjusted by differences, so an edited or removed row needs
// no correction of its own. For display only: a save takes the rows.
void CDlgOutgoings::UpdateTotal()
{
    m_editTotal->setText(FormatMoney(OutgoingTotal(m_list->Rows())));
}
