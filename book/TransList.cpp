/*
 * Turns the selections of a transaction list page into filter codes, titles and list rows, and
 * keeps a separate totals list in step. A selection passes through TransListFilter, whose code and
 * key feed FillTransListWithTotals; the sums that query returns are written to the totals list and
 * can be copied from there to the end of the main list. Copied rows carry kTotalRowData as item
 * data, which is how RemoveTotalRows finds them again. FillTotalsLabels has to run first, because
 * the later writes only set text in the rows it inserts.
 */
#include "book/TransList.h"

#include "book/TransferForm.h"
#include "store/DataHelpers.h"
#include "store/TransSearch.h"
#include "store/TransferNames.h"
#include "store/TransferStore.h"

#include <array>

namespace {
// The list columns the page and the detail list share.
enum ListColumn { ColType = 0, ColDate = 1, ColMajor = 2, ColMinor = 3, ColMoney = 4, ColFrom = 6 };

// The totals list: labels in columns 0 and 2, amounts in columns 1 and 3.
struct TotalsCell {
    const char* label;
    int slot; // a TransTotal slot; -1 and -2 for the two differences
};
// Negative, so they cannot collide with the slots that index the sums array.
constexpr int kDifference = -1;       // all expenses - fixed
constexpr int kDifferenceSaved = -2;  // all expenses - fixed - savings and investment
// Rows 0 to 3 hold stored sums and row 4 the differences; AppendTotalRows relies on that split
// when it groups the rows.
const std::array<std::array<TotalsCell, 2>, kTotalsRows> kTotalsCells = {{
    {{{"수입", TotalIncome}, {"고정 지출", TotalFixed}}},
    {{{"전체지출", TotalExpense}, {"실수 지출", TotalWasted}}},
    {{{"카드지출", TotalCard}, {"1회성 지출", TotalOnce}}},
    {{{"투자이체", TotalInvestTransfer}, {"저축/투자 지출", TotalSavings}}},
    {{{"전체지출-고정지출", kDifference}, {"전체지출-고정-저축/투자", kDifferenceSaved}}},
}};

// With expense 1,000, fixed 300 and savings 200, the two differences are 700 and 500. Any other
// slot indexes sums directly, so it must be a valid TransTotal value.
Money SlotValue(const Money* sums, int slot)
{
    switch (slot) {
    case kDifference:
        return sums[TotalExpense] - sums[TotalFixed];
    case kDifferenceSaved:
        return sums[TotalExpense] - sums[TotalFixed] - sums[TotalSavings];
    default:
        return sums[slot];
    }
}

void AppendTotalRow(IListControl& list, const QString& label, const QString& amount)
{
    const int row = list.InsertItem(list.GetItemCount(), QString());
    list.SetItemText(row, ColMajor, label);
    list.SetItemText(row, ColMoney, amount);
    // Without this mark RemoveTotalRows would leave the row in the list.
    list.SetItemData(row, kTotalRowData);
}

// 2024-03-05 becomes 20240305. Month and day stay below 100, so comparing two keys compares the
// dates.
qint64 DateKey(int year, int month, int day)
{
    return (static_cast<qint64>(year) * 100 + month) * 100 + day;
}
}

// The array reference makes the compiler reject a width table of another size. The order of the
// headings must match the column numbers FillTransRow writes.
void InsertTransListColumns(IListControl& list, const int (&widths)[kTransListColumns])
{
    static const char* const headings[kTransListColumns] = {"*", "날짜", "대분류", "소분류", "금액", "참고", "출금", "입금", "메모"};
    for (int column = 0; column < kTransListColumns; ++column)
        list.InsertColumn(column, QString::fromUtf8(headings[column]), column == ColMoney ? IListControl::AlignRight : IListControl::AlignLeft,
                          widths[column]);
}

const QList<TransListChoice>& TransListViews()
{
    static const QList<TransListChoice> views = {
        {TransFilterAll, QStringLiteral("수입,지출,이체 모두 보기")},
        {TransFilterIncome, QStringLiteral("수입만 보기")},
        {TransFilterExpense, QStringLiteral("지출만 보기")},
        {TransFilterTransfer, QStringLiteral("이체만 보기")},
        {TransFilterAttributeView, QStringLiteral("거래 속성별로 보기")},
        {TransFilterAccount, QStringLiteral("특정 계좌의 거래만 보기")},
        {TransFilterCategoryView, QStringLiteral("특정 항목의 거래만 보기")},
        {TransFilterNoCategory, QStringLiteral("항목이 정해지지 않는 거래만 보기")},
    };
    return views;
}

const QList<TransListChoice>& TransListAttributes()
{
    static const QList<TransListChoice> attributes = {
        {TransFilterPlain, QStringLiteral("단순 지출만 보기")},
        {TransFilterCard, QStringLiteral("카드 지출만 보기")},
        {TransFilterFixed, QStringLiteral("고정 지출만 보기")},
        {TransFilterOnce, QStringLiteral("1회성 지출만 보기")},
        {TransFilterWasted, QStringLiteral("실수 지출만 보기")},
        {TransFilterSavings, QStringLiteral("저축/투자 지출만 보기")},
        {TransFilterInvestTransfer, QStringLiteral("투자 이체만 보기")},
    };
    return attributes;
}

// On false, *code is left untouched and *key is 0, so the caller must not run a query with them.
bool TransListFilter(const TransListSelection& selection, int* code, int* key)
{
    *key = 0;
    switch (selection.view) {
    case TransFilterAccount:
        if (selection.account < 0)
            return false;
        *code = TransFilterAccount;
        *key = selection.account;
        return true;
    case TransFilterCategoryView:
        // A chosen minor category wins over its major one, since it is the narrower filter.
        if (selection.minor >= 0) {
            *code = TransFilterLow;
            *key = selection.minor;
        } else if (selection.major >= 0) {
            *code = TransFilterHigh;
            *key = selection.major;
        } else {
            return false;
        }
        return true;
    case TransFilterAttributeView:
        if (selection.attribute < 0)
            return false;
        *code = selection.attribute;
        return true;
    // The remaining views are filter codes themselves; no selected view (-1) lists everything.
    default:
        *code = selection.view < 0 ? TransFilterAll : selection.view;
        return true;
    }
}

QString MakePrintTitle(const int* period, const TransListSelection& selection)
{
    if (!period || selection.view < 0)
        return QString();
    // The view's text is joined on after the arg calls, so a percent sign in it is not taken for a
    // placeholder. The period must hold six numbers.
    QString title = selection.viewText
        + QStringLiteral(" (%1/%2/%3 ~ %4/%5/%6)").arg(period[0]).arg(period[1]).arg(period[2]).arg(period[3]).arg(period[4]).arg(period[5]);
    switch (selection.view) {
    case TransFilterAccount:
        if (selection.account >= 0)
            title += QLatin1Char(' ') + selection.accountText;
        break;
    case TransFilterCategoryView:
        if (selection.minor >= 0)
            title += QStringLiteral(" (") + selection.majorText + QStringLiteral(" > ") + selection.minorText + QLatin1Char(')');
        else if (selection.major >= 0)
            title += QLatin1Char(' ') + selection.majorText;
        break;
    case TransFilterAttributeView:
        if (selection.attribute >= 0)
            title += QLatin1Char(' ') + selection.attributeText;
        break;
    default:
        break;
    }
    return title;
}

void FillTotalsLabels(IListControl& totals)
{
    // Clearing first lets the labels be filled again without doubling the rows.
    totals.DeleteAllItems();
    for (int row = 0; row < kTotalsRows; ++row) {
        const auto& cells = kTotalsCells[static_cast<std::size_t>(row)];
        totals.InsertItem(row, QString::fromUtf8(cells[0].label));
        totals.SetItemText(row, 2, QString::fromUtf8(cells[1].label));
    }
}

void WriteTotals(IListControl& totals, const Money* sums)
{
    for (int row = 0; row < kTotalsRows; ++row) {
        const auto& cells = kTotalsCells[static_cast<std::size_t>(row)];
        totals.SetItemText(row, 1, FormatMoney(SlotValue(sums, cells[0].slot)));
        totals.SetItemText(row, 3, FormatMoney(SlotValue(sums, cells[1].slot)));
    }
}

void BlankTotals(IListControl& totals)
{
    for (int row = 0; row < kTotalsRows; ++row) {
        totals.SetItemText(row, 1, QString());
        totals.SetItemText(row, 3, QString());
    }
}

// Copies the displayed text rather than the sums, so WriteTotals must have run before. The rows
// add up as 1 blank + 4, 1 blank + 4, 1 blank + 2 = 13.
void AppendTotalRows(IListControl& list, const IListControl& totals)
{
    const auto copyColumn = [&](int labelColumn, int first, int last) {
        for (int row = first; row <= last; ++row)
            AppendTotalRow(list, totals.GetItemText(row, labelColumn), totals.GetItemText(row, labelColumn + 1));
    };
    AppendTotalRow(list, QString(), QString());
    copyColumn(0, 0, 3);
    AppendTotalRow(list, QString(), QString());
    copyColumn(2, 0, 3);
    AppendTotalRow(list, QString(), QString());
    // Row 4 holds one difference in each half, so each half is copied separately to put them on
    // rows of their own.
    copyColumn(0, 4, 4);
    copyColumn(2, 4, 4);
}

// The flag makes repeated calls cheap; whoever appends total rows again must set it back to false,
// or they will stay in the list.
void RemoveTotalRows(IListControl& list, IListControl& totals, bool& totalsCleared)
{
    if (totalsCleared)
        return;
    totalsCleared = true;
    BlankTotals(totals);
    // Deleting moves the following rows up, so going backwards keeps the indexes still to be
    // visited valid.
    for (int row = list.GetItemCount() - 1; row >= 0; --row) {
        if (list.GetItemData(row) == kTotalRowData)
            list.DeleteItem(row);
    }
}

bool FillTransListWithTotals(const int* period, int code, const QString& memo, int key, IListControl& list,
                             IListControl& totals, bool appendRows)
{
    std::array<Money, TotalCount> sums{};
    // Returning before WriteTotals keeps the earlier amounts on display when the query fails.
    if (!FillTransList(period[0], period[1], period[2], period[3], period[4], period[5], code, memo, &list, sums.data(), key))
        return false;
    WriteTotals(totals, sums.data());
    if (appendRows)
        AppendTotalRows(list, totals);
    return true;
}

bool IsLaterDateText(const QString& cell, const QString& date)
{
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    // A cell without a date (a total row) comes after every transaction.
    if (cell.isEmpty() || !StringToDate(cell, &y1, &m1, &d1))
        return true;
    // An unreadable reference date makes no dated row later, so FindInsertRow then stops only at a
    // row without a date.
    if (!StringToDate(date, &y2, &m2, &d2))
        return false;
    return DateKey(y1, m1, d1) > DateKey(y2, m2, d2);
}

// Expects the rows in ascending date order. With rows dated 1, 5, 5 and 9 March and then a blank
// total row, 5 March gives row 3 and 10 March gives row 4; an empty list gives 0.
int FindInsertRow(const IListControl& list, int year, int month, int day)
{
    const QString date = DateToString(year, month, day);
    const int count = list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (IsLaterDateText(list.GetItemText(row, ColDate), date))
            return row;
    }
    return count;
}

int TransTypeOfName(const QString& name)
{
    // Compares with the same TypeName texts that FillTransRow puts in the type column, so the two
    // stay matched.
    for (int type : {TransType::Income, TransType::Expense, TransType::Transfer}) {
        if (name == TypeName(type))
            return type;
    }
    return -1;
}

QString TransRowDeleteText(const IListControl& list, int row)
{
    // One arg call with all texts replaces the placeholders in a single pass, so a category name
    // containing "%4" is shown as it is.
    return QStringLiteral("%1\n%2 > %3\n%4\n%5")
        .arg(list.GetItemText(row, ColDate), list.GetItemText(row, ColMajor), list.GetItemText(row, ColMinor),
             list.GetItemText(row, ColMoney), list.GetItemText(row, ColFrom));
}

bool ReadStoredTransfer(int key, _tagTransfer& transfer)
{
    transfer = _tagTransfer();
    // GetTransfer can succeed without finding a row, as DeleteStoredTransfer's use of its found
    // flag shows, so a negative type is also treated as no transaction.
    if (key < 0 || !GetTransfer(key, transfer) || transfer.type < 0)
        return false;
    transfer.key = key;
    return true;
}

QString ReenterMenuText(const _tagTransfer& transfer, const QString& major, const QString& minor)
{
    return QStringLiteral("[ %1 / %2->%3 / %4 ] 오늘 거래로 입력하기").arg(transfer.memo, major, minor, FormatMoney(transfer.money));
}

bool ReenterTransfer(const _tagTransfer& read, const QDate& date, _tagTransfer& stored)
{
    // BookCopy overwrites its argument with the new date, key and any dropped instalment data, so
    // it works on stored and leaves read unchanged for another re-entry.
    stored = read;
    return BookCopy(stored, date);
}
