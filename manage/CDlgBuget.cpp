/*
 * Shows one accounting month's budget grid and memo and writes the edits back. Typing in a cell or
 * the memo only raises a pending flag; the month buttons save first, then change the date edits,
 * then call Reload, which takes its month from the start date edit. Reload also records the month,
 * the user and whether the read succeeded, and saving relies on that record rather than on the
 * date edits. Saving therefore has to come before anything that refills the page.
 */
#include "manage/CDlgBuget.h"

#include "controls/PeriodEdits.h"
#include "controls/Widgets.h"
#include "manage/rules/BudgetRules.h"
#include "manage/CMyListCtrl.h"
#include "output/CListCtrlPrint.h"
#include "output/CViewPrintPreview.h"
#include "output/ListExport.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "store/BookErrors.h"
#include "store/BudgetStore.h"
#include "store/DataHelpers.h"
#include "store/UserDB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned kTemplate = 160;
constexpr int kLeftWidth = 230;
constexpr ListColor kTotalColor = ListRgb(192, 192, 192);
constexpr ListColor kBudgetColor = ListRgb(255, 255, 200);

QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption, int id)
{
    QPushButton* button = NewButton(parent, QString::fromLatin1(name), caption);
    SetControlId(button, id);
    return button;
}
}

CDlgBuget::CDlgBuget(QWidget* parent) : CResizingDialog(kTemplate, parent)
{
    setObjectName(QStringLiteral("budgetPage"));
    // The page follows the view; it keeps no size of its own.
    m_bRememberSize = false;
    BuildControls();
    resize(1000, 560);
    CResizingDialog::OnInitDialog();

    // Placeholder month: the headings only have to exist so the columns can be made, and Reload
    // puts the real ones in through SetMonthHeaders.
    const QStringList headings = BudgetMonthHeadings(2000, 1);
    m_listBuget->InsertColumn(0, QStringLiteral("항목"), IListControl::AlignLeft, 150);
    for (int column = 1; column <= 5; ++column)
        m_listBuget->InsertColumn(column, headings[column - 1], IListControl::AlignRight, 110);
    m_listBuget->InsertColumn(6, QStringLiteral("잔액"), IListControl::AlignRight, 80);
    m_listBuget->InsertColumn(7, QStringLiteral("퍼센트"), IListControl::AlignRight, 80);
    m_listBuget->SetRowHeight(kRowHeight);
    m_listBuget->SetGridLines(true);
    // Does the first load, so the controls and columns must already exist. Nothing is pending yet,
    // so the save step inside passes without writing.
    OnBnClickedThisMonth();
    m_listBuget->SetColumnEditable(BudgetColumn::Budget, true);
}

void CDlgBuget::BuildControls()
{
    auto* period = new QGroupBox(QStringLiteral("기간설정"), this);
    period->setObjectName(QStringLiteral("periodGroup"));
    // The start edit is more than display: Reload works out the month to load from its text. Being
    // read-only, it changes only through the month buttons and Reload itself.
    m_editStart = NewReadOnlyEdit(period, QStringLiteral("startDateEdit"));
    m_editEnd = NewReadOnlyEdit(period, QStringLiteral("endDateEdit"));
    SetControlId(m_editStart, IdStart);
    SetControlId(m_editEnd, IdEnd);
    auto* previous = CommandButton(period, "previousMonthButton", QStringLiteral("<< 이전달"), IdPrevMonth);
    auto* thisMonth = CommandButton(period, "thisMonthButton", QStringLiteral("이번달"), IdThisMonth);
    auto* next = CommandButton(period, "nextMonthButton", QStringLiteral("다음달 >>"), IdNextMonth);
    auto* periodLayout = new QGridLayout(period);
    periodLayout->addWidget(NewLabel(period, QStringLiteral("startLabel"), QStringLiteral("시작일")), 0, 0);
    periodLayout->addWidget(m_editStart, 0, 1);
    periodLayout->addWidget(NewLabel(period, QStringLiteral("endLabel"), QStringLiteral("끝일")), 1, 0);
    periodLayout->addWidget(m_editEnd, 1, 1);
    auto* steps = new QHBoxLayout;
    steps->addWidget(previous);
    steps->addWidget(thisMonth);
    steps->addWidget(next);
    periodLayout->addLayout(steps, 2, 0, 1, 2);

    m_editMemo = new QPlainTextEdit(this);
    m_editMemo->setObjectName(QStringLiteral("memoEdit"));
    SetControlId(m_editMemo, IdMemo);
    // Enter starts a new line; Tab still leaves the memo.
    m_editMemo->setTabChangesFocus(true);
    auto* saveAll = CommandButton(this, "saveAllButton", QStringLiteral("예산/메모  일괄 저장"), IdSaveAll);
    auto* print = CommandButton(this, "printButton", QStringLiteral("인쇄"), IdPrint);
    auto* exportButton = CommandButton(this, "exportButton", QStringLiteral("내보내기"), IdExport);
    auto* prevBudget = CommandButton(this, "prevBudgetButton", QStringLiteral("전 달 예산가져오기"), IdPrevBudget);

    auto* output = new QHBoxLayout;
    output->addWidget(print);
    output->addWidget(exportButton);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(period);
    left->addWidget(NewLabel(this, QStringLiteral("memoLabel"), QStringLiteral("예산 / 결산 메모 :")));
    left->addWidget(m_editMemo, 1);
    left->addWidget(saveAll);
    left->addLayout(output);
    left->addWidget(prevBudget);
    auto* leftPane = new QWidget(this);
    leftPane->setObjectName(QStringLiteral("leftPane"));
    leftPane->setLayout(left);
    leftPane->setFixedWidth(kLeftWidth);

    m_listBuget = new CMyListCtrl(this);
    m_listBuget->setObjectName(QStringLiteral("budgetGrid"));
    SetControlId(m_listBuget, IdGrid);
    auto* right = new QVBoxLayout;
    right->addWidget(NewLabel(this, QStringLiteral("noteLabel"),
                              QStringLiteral(":: 예산 입력/수정은 예산란의 비어있는 항목을 클릭하세요. \n일괄저장을 누르면 잔액과 퍼센트가 다시 계산됩니다.")));
    right->addWidget(m_listBuget, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftPane);
    layout->addLayout(right, 1);

    connect(previous, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedPrevMonth);
    connect(thisMonth, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedThisMonth);
    connect(next, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedNextMonth);
    connect(saveAll, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedSaveAll);
    connect(print, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedPrint);
    connect(exportButton, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedExport);
    connect(prevBudget, &QPushButton::clicked, this, &CDlgBuget::OnBnClickedPrevBudget);
    // textChanged also fires when the program sets the text, which is why Reload raises m_bFilling
    // around its own setPlainText.
    connect(m_editMemo, &QPlainTextEdit::textChanged, this, &CDlgBuget::OnEnChangeMemo);
    // Told at once rather than posted: a button pressed right after typing must see the edit
    // before it decides whether to save.
    connect(m_listBuget, &CMyListCtrl::cellChanged, this, &CDlgBuget::OnCellChanged);
}

bool CDlgBuget::event(QEvent* event)
{
    // Every event of this type ends here, whether or not it carries the print command; other
    // events go on to the base class.
    if (event->type() == PwMessageEvent::EventType()) {
        int id = 0;
        if (CommandOfEvent(event, &id) && id == Cmd::FilePrint)
            OnFilePrint();
        return true;
    }
    return CResizingDialog::event(event);
}

// Needs no filling check as the memo does: Reload clears the flag after its fill, so a change
// signalled during the fill does not stay pending.
void CDlgBuget::OnCellChanged()
{
    m_bUnsaved = true;
}

void CDlgBuget::OnEnChangeMemo()
{
    if (!m_bFilling)
        m_bUnsaved = true;
}

// Only columns 1 to 5 depend on the month, and they take headings 0 to 4; the item, balance and
// percent columns keep their fixed captions.
void CDlgBuget::SetMonthHeaders(int year, int month)
{
    const QStringList headings = BudgetMonthHeadings(year, month);
    for (int column = 1; column <= 5; ++column)
        m_listBuget->SetColumnHeading(column, headings[column - 1]);
}

bool CDlgBuget::SavePending()
{
    // A cell still being typed is pending too.
    m_listBuget->EndEdit();
    // Evaluated after EndEdit, because closing the cell can raise the flag through OnCellChanged.
    // With nothing pending the book is not touched and the result is true.
    return !m_bUnsaved || SaveBudget();
}

bool CDlgBuget::SaveBudget()
{
    m_listBuget->EndEdit();
    // What was typed into one user's book never goes into another's (a log-out whose save failed).
    if (!m_bLoaded || m_sUser != g_sUser) {
        // The edits are given up, not deferred, and true is returned so that the caller can go on
        // to load another month or the new user's book.
        m_bUnsaved = false;
        return true;
    }
    // Under the month the page loaded, whatever the basis day says by now.
    if (!::SaveBudget(*m_listBuget, m_month.Key(), m_editMemo->toPlainText(), &m_mapBudget))
        return false;
    m_bUnsaved = false;
    return true;
}

void CDlgBuget::Reload()
{
    // A refused save leaves the grid, the memo and the recorded month as they are, so the typed
    // values can still be saved.
    if (!SavePending())
        return;
    const int basisDay = BasisDay();
    AccountingMonth month;
    if (!BudgetMonthOfStart(m_editStart->text(), basisDay, &month))
        return;
    // The edits show the whole accounting month, also after the basis day changed.
    m_editStart->setText(DateToString(month.start.year(), month.start.month(), month.start.day()));
    m_editEnd->setText(DateToString(month.end.year(), month.end.month(), month.end.day()));
    SetMonthHeaders(month.year, month.month);
    // The old row numbers lose their meaning once the items are cleared; FillBudgetList gets the
    // empty map to fill for the new rows.
    m_mapRow.clear();
    m_listBuget->ClearColorsAndItems();
    QString memo;
    const bool filled = FillBudgetList(*m_listBuget, m_listBuget, &memo, month.year, month.month, basisDay, m_mapRow, &m_mapBudget);
    if (!filled) {
        // Cells a failed read left empty would be saved over the month's budget as 0: the page
        // shows none of the month and saves nothing until it is read.
        m_listBuget->ClearColorsAndItems();
        m_mapRow.clear();
        ShowMessage(BookFailureText(QStringLiteral("예산을 읽지 못했습니다.")), Mb::Ok | Mb::IconWarning);
    }
    m_bFilling = true;
    // After a failed read no other month's memo may stay to be saved under this one.
    m_editMemo->setPlainText(filled ? memo : QString());
    // While the month is unread the memo takes no typing, since SaveBudget would drop it.
    m_editMemo->setEnabled(filled);
    m_bFilling = false;
    // Clearing the list also removed its colours, so they are set again after each fill. After a
    // failed read the row map is empty and only the budget column is coloured.
    PaintCells();
    // The record changes only here, after the earlier month's edits were saved or dropped. With
    // m_bLoaded false, SaveBudget writes nothing. The pending flag is cleared last because the
    // fill may have raised it.
    m_month = month;
    m_sUser = g_sUser;
    m_bLoaded = filled;
    m_bUnsaved = false;
}

void CDlgBuget::PaintCells()
{
    m_listBuget->SetColor(ListColorKey::Column(BudgetColumn::Budget), kBudgetColor);
    for (const int item : {BudgetRow::ExpenseTotal, BudgetRow::Balance, BudgetRow::Net}) {
        // Looked up with constFind because a summary row can be missing: operator[] would insert
        // the key with row 0, and the first row would be painted as a total.
        const auto row = m_mapRow.constFind(item);
        if (row != m_mapRow.constEnd())
            m_listBuget->SetRowColor(row.value(), kTotalColor);
    }
}

// Goes through the save button's handler, so a successful save also reloads the page and its
// balances are up to date when it is shown again. If the save fails, the edits stay pending.
void CDlgBuget::SaveBeforeHide()
{
    m_listBuget->EndEdit();
    if (m_bUnsaved)
        OnBnClickedSaveAll();
}

void CDlgBuget::OnBnClickedThisMonth()
{
    // Saved before the date edits move: if the book refuses, the dates still name the month whose
    // edits are on the page.
    if (!SavePending())
        return;
    SetAccountingPeriod(m_editStart, m_editEnd);
    Reload();
}

void CDlgBuget::OnBnClickedPrevMonth()
{
    // The && keeps the order: the dates step back only after a successful save, and the page
    // reloads only if the step succeeded.
    if (SavePending() && PrevAccountingPeriod(m_editStart, m_editEnd))
        Reload();
}

void CDlgBuget::OnBnClickedNextMonth()
{
    if (SavePending() && NextAccountingPeriod(m_editStart, m_editEnd))
        Reload();
}

void CDlgBuget::OnBnClickedSaveAll()
{
    // Saved again from the book, so the remaining amounts and percentages follow the budget.
    if (SaveBudget())
        Reload();
}

void CDlgBuget::OnBnClickedPrint()
{
    m_listBuget->EndEdit();
    // The title comes from the recorded month, the one the grid was filled for, not from the date
    // edits.
    PrintListWithSetup(this, m_listBuget, BudgetPrintTitle(m_month.year, m_month.month));
}

// Reached through the FilePrint command in event(); unlike the print button it passes no title of
// its own.
void CDlgBuget::OnFilePrint()
{
    m_listBuget->EndEdit();
    PrintList(this, m_listBuget);
}

void CDlgBuget::OnBnClickedExport()
{
    m_listBuget->EndEdit();
    // Amounts in columns 1 to 6; -1 makes them wide.
    const QMap<int, int> amounts = {{-1, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    ExportListCtrl(m_listBuget, QStringLiteral("예산/결산"), &amounts);
}

void CDlgBuget::OnBnClickedPrevBudget()
{
    // Closes the open cell first, so that a budget just typed counts when ShowsBudget decides
    // whether to ask.
    m_listBuget->EndEdit();
    // Without a loaded month there are no rows to copy into, and SaveBudget would discard the copy
    // anyway.
    if (!m_bLoaded)
        return;
    // The month's own budget is not replaced without asking.
    if (ShowsBudget(*m_listBuget) &&
        ShowMessage(QStringLiteral("이 달의 예산을 전 달 예산으로 바꾸시겠습니까?"), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    // The copy is pending like a typed budget: it is kept when the page leaves the month.
    if (FillBudgetList(*m_listBuget, m_listBuget, nullptr, m_month.year, m_month.month - 1, BasisDay(), m_mapRow, &m_mapBudget))
        m_bUnsaved = true;
}
