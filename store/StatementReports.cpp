/*
 * Builds the balance sheet and the income statements in a list control by writing two independent
 * listings side by side, then a totals row below the longer one. The income statements share
 * RunIncomeStatement: it lets ReportIncomeStatementPart reset the list, create the columns and
 * fill the left side, then fills the right side with the query and record reader of an
 * ExpenseSide. GroupedListing and BalanceSide each keep their own row counter and write a subtotal
 * when the group key changes, so their records must arrive ordered by group.
 */
#include "store/StatementReports.h"

#include "store/CADORecordset.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"
#include "store/ReportLists.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {
// Appends behind the last column, so the order of the calls fixes the column numbers that the rest
// of the code uses.
void AddColumn(IListControl& list, const QString& heading, int align, int width)
{
    list.InsertColumn(list.GetColumnCount(), heading, align, width);
}

// A minor name, directly followed by the memo in parentheses when there is one.
QString WithMemo(const QString& name, const QString& memo)
{
    return memo.isEmpty() ? name : name + QLatin1Char('(') + memo + QLatin1Char(')');
}

// Both end columns are included.
void GreyCells(IListControl* list, int row, int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
        list->SetCellColor(row, column, kReportGrey);
}

// One record of a side of an income statement.
struct Entry {
    QString group;   // key of its group (null reads "")
    QString name;    // the group's name
    QString middle;  // date, major name or nothing
    QString label;
    Money amount;
};

// One side of an income statement: records in group order, each group's name in the side's first
// column on its first row and a grey subtotal row after it.
class GroupedListing
{
public:
    // The middle text goes into the column after firstColumn; label and amount columns are given
    // apart. The income side uses 0, 2 and 3, the expense side 4, 6 and 7.
    GroupedListing(IListControl* list, int firstColumn, int labelColumn, int amountColumn)
        : m_list(list), m_first(firstColumn), m_label(labelColumn), m_amount(amountColumn)
    {
    }

    void Add(const Entry& entry)
    {
        // The optional tells "no group yet" from a group whose key is empty. With a plain string,
        // a first record with a null key would not count as a new group.
        if (!m_group || *m_group != entry.group) {
            // The old group's subtotal must come first, because it uses the name and sum replaced
            // below and moves the row on. With two records in the first group, they take rows 0
            // and 1, the subtotal row 2, and the next group's name row 3.
            if (m_group)
                WriteSubtotal();
            m_group = entry.group;
            m_name = entry.name;
            m_groupSum = Money();
            SetListCell(m_row, m_first, entry.name, m_list);
        }
        SetListCell(m_row, m_first + 1, entry.middle, m_list);
        SetListCell(m_row, m_label, entry.label, m_list);
        SetListCell(m_row, m_amount, entry.amount, m_list);
        m_groupSum += entry.amount;
        // The total is summed from the records, so it stays right when Finish leaves out a
        // subtotal.
        m_total += entry.amount;
        ++m_row;
    }

    // The last group's subtotal unless it sums to 0, then one empty row.
    void Finish()
    {
        // Only the last group's zero subtotal is dropped; Add writes the subtotal of an earlier
        // group whatever its sum.
        if (m_group && !m_groupSum.IsZero())
            WriteSubtotal();
        // Leaves the empty row above the totals. One group of two records fills rows 0 to 2 with
        // its subtotal, and NextRow then gives 4.
        ++m_row;
    }

    int NextRow() const { return m_row; }
    Money Total() const { return m_total; }

private:
    // Writes at the current row and moves on, so the caller continues on the row below the
    // subtotal.
    void WriteSubtotal()
    {
        SetListCell(m_row, m_label, m_name + QStringLiteral(" 합계"), m_list);
        SetListCell(m_row, m_amount, m_groupSum, m_list);
        m_list->SetCellColor(m_row, m_label, kReportGrey);
        m_list->SetCellColor(m_row, m_amount, kReportGrey);
        ++m_row;
    }

    IListControl* m_list;
    int m_first;
    int m_label;
    int m_amount;
    int m_row = 0;
    std::optional<QString> m_group;
    QString m_name;
    Money m_groupSum;
    Money m_total;
};

// The records of a query into a side; false when the query fails ("Select Error :") or is empty.
bool ListSide(const QString& statement, GroupedListing& side, const std::function<Entry(CADORecordset&)>& read)
{
    CADORecordset rs;
    if (!OpenQuery(rs, statement))
        return false;
    // Returns before Finish, so the side stays at row 0 with a total of 0 when there are no
    // records.
    if (rs.GetRecordCount() == 0)
        return false;
    // The reader gets the recordset standing on the current record and must not move it; this loop
    // does the stepping.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        side.Add(read(rs));
    side.Finish();
    return true;
}

// The transactions of a category kind with dates, minor names and memos, grouped by the field
// group; keys follow the orders so that groups of equal order never interleave.
QString TransactionsOfKind(const QString& group, int kind, const QString& order, const QString& start, const QString& end)
{
    // The three-argument arg fills %3, %4 and %5 in a single pass, so the order expression comes
    // last although the dates stand before it in the text. Transactions of one day follow in key
    // order.
    return QStringLiteral(" select  %1, highname, t_date,  lowname, t_memo, t_money  from t_transfer left outer join  itemview "
                          "on t_transfer.t_low = itemview.lowkey where income=%2 and t_date>=%3 and t_date<=%4 order by %5, t_date, t_key")
        .arg(group)
        .arg(kind)
        .arg(start, end, order);
}

// The field numbers follow the select list of TransactionsOfKind: 0 group key, 1 major name, 2
// date, 3 minor name, 4 memo, 5 amount. By attribute, field 0 is the attribute code and the
// group's name is looked up from it; an empty code reads as 0 and gives an empty name.
Entry TransactionEntry(CADORecordset& rs, bool byAttribute)
{
    Entry entry;
    entry.group = rs.GetText(0);
    entry.name = byAttribute ? ExpenseAttrName(entry.group.toInt()) : rs.GetText(1);
    // Read as text: a date-time per row would cost more than the rest of the row.
    entry.middle = rs.GetText(2, QStringLiteral("%Y-%m-%d"));
    entry.label = WithMemo(rs.GetText(3), rs.GetText(4));
    entry.amount = rs.GetMoney(5);
    return entry;
}

struct ExpenseSide {
    // The expense query of a period (start and end literals).
    std::function<QString(const QString&, const QString&)> statement;
    // Must read the fields in the order in which the statement above selects them.
    std::function<Entry(CADORecordset&)> read;
    QString incomeLabel;
    // Asks for the "%" column and for its shares; it is passed on to ReportIncomeStatementPart so
    // that both agree.
    bool summary = false;
};

bool RunIncomeStatement(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list, const ExpenseSide& expenses)
{
    if (!list)
        return false;
    // The result of the call below is not used. Without income both variables keep 0, and the
    // expenses are still listed beside an empty left side with an income total of 0.
    int incomeNext = 0;
    Money incomeTotal;
    ReportIncomeStatementPart(y1, m1, d1, y2, m2, d2, list, &incomeNext, &incomeTotal, expenses.summary);
    // Starts at row 0 again, next to the income rows.
    GroupedListing side(list, 4, 6, 7);
    if (!ListSide(expenses.statement(DateToSql(y1, m1, d1), DateToSql(y2, m2, d2)), side, expenses.read))
        return false;
    // Both values already count one empty row, so the totals stand apart from the longer side:
    // with 4 on the left and 7 on the right they go to row 7.
    const int row = std::max(incomeNext, side.NextRow());
    SetListCell(row, 0, expenses.incomeLabel, list);
    SetListCell(row, 3, incomeTotal, list);
    SetListCell(row, 4, QStringLiteral("지출 합계"), list);
    SetListCell(row, 7, side.Total(), list);
    GreyCells(list, row, 0, 7);
    // The summary flag made ReportIncomeStatementPart add the "%" column directly after the
    // amounts in column 7.
    if (expenses.summary)
        SetRatioColumn(list, 7, side.Total());
    return true;
}

// One side of the balance sheet: accounts by kind, a grey subtotal after each kind.
class BalanceSide
{
public:
    // Takes three columns from kindColumn on: kind name, account and amount.
    BalanceSide(IListControl* list, int kindColumn) : m_list(list), m_kindColumn(kindColumn) {}

    void Add(const QString& kind, const QString& kindName, const QString& account, const Money& amount)
    {
        // Compares keys, not names, so two kinds with the same name keep separate subtotals. The
        // optional lets accounts with an empty kind key form a group of their own even when they
        // come first.
        if (!m_kind || *m_kind != kind) {
            if (m_kind)
                WriteSubtotal();
            m_kind = kind;
            m_kindName = kindName;
            m_kindSum = Money();
            SetListCell(m_row, m_kindColumn, kindName, m_list);
        }
        SetListCell(m_row, m_kindColumn + 1, account, m_list);
        SetListCell(m_row, m_kindColumn + 2, amount, m_list);
        m_kindSum += amount;
        m_total += amount;
        ++m_row;
    }

    void Finish()
    {
        // Unlike GroupedListing, no empty row is added here, and the last subtotal is written only
        // when it is above 0.
        if (m_kind && m_kindSum > Money())
            WriteSubtotal();
    }

    int NextRow() const { return m_row; }
    Money Total() const { return m_total; }

private:
    void WriteSubtotal()
    {
        SetListCell(m_row, m_kindColumn + 1, m_kindName + QStringLiteral(" 합계"), m_list);
        SetListCell(m_row, m_kindColumn + 2, m_kindSum, m_list);
        GreyCells(m_list, m_row, m_kindColumn + 1, m_kindColumn + 2);
        ++m_row;
    }

    IListControl* m_list;
    int m_kindColumn;
    int m_row = 0;
    std::optional<QString> m_kind;
    QString m_kindName;
    Money m_kindSum;
    Money m_total;
};
}

QString ExpenseAttrName(int code)
{
    // Codes without a name give an empty string, so their transactions form a group with a blank
    // name and a subtotal that reads only " 합계".
    switch (code) {
    case 2: return QStringLiteral("단순 지출");
    case 3: return QStringLiteral("실수 지출");
    case 4: return QStringLiteral("1회성 지출");
    case 7: return QStringLiteral("고정 지출");
    case 8: return QStringLiteral("저축/투자");
    default: return QString();
    }
}

bool ReportBalanceSheet(IListControl* list)
{
    if (!list)
        return false;
    ResetReportList(*list);
    // Two rounds of four columns: assets get 0 to 3, liabilities 4 to 7. The column numbers given
    // to BalanceSide, the totals and SetRatioColumn depend on this layout.
    for (int side = 0; side < 2; ++side) {
        AddColumn(*list, side == 0 ? QStringLiteral("자산") : QStringLiteral("부채"), IListControl::AlignLeft, 100);
        AddColumn(*list, QStringLiteral("항목"), IListControl::AlignLeft, 150);
        AddColumn(*list, QStringLiteral("금액"), IListControl::AlignRight, 100);
        AddColumn(*list, QStringLiteral("%"), IListControl::AlignRight, 60);
    }
    // Accounts whose kind was deleted stay in, under an empty kind name, as in the account totals.
    const QString statement = QStringLiteral(
        "select t_acctype.at_key, at_name, a_name, a_money, a_valuemoney, a_money_plus from t_account left outer join t_acctype "
        "on t_account.a_kind = t_acctype.at_key order by t_acctype.at_order, t_acctype.at_key, t_account.a_key");
    CADORecordset rs;
    // The list is already reset and has its headings here, so a false result leaves it without
    // rows.
    if (!OpenQuery(rs, statement) || rs.GetRecordCount() == 0)
        return false;
    BalanceSide assets(list, 0);
    BalanceSide liabilities(list, 4);
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        const Money money = rs.GetMoney(3);
        const Money value = rs.GetMoney(4);
        const Money plus = rs.GetMoney(5);
        // Skipped before either side sees it, so a kind that has only such accounts gets neither a
        // name nor a subtotal.
        if (money.IsZero() && value.IsZero() && plus.IsZero())
            continue;
        const QString kind = rs.GetText(0);
        const QString kindName = rs.GetText(1);
        const QString name = rs.GetText(2);
        const Money zero;
        // The sign of the money decides the side; at 0, a positive valuation or additional amount
        // makes an asset. A positive valuation replaces the other amounts: money 100 with
        // additional 20 shows 120, but with valuation 150 it shows 150. Liabilities are shown as
        // positive figures: money -300 gives 300, and money 0 with additional -50 gives 50.
        if (money > zero || (money.IsZero() && (value > zero || plus > zero)))
            assets.Add(kind, kindName, name, value > zero ? value : money + plus);
        else
            liabilities.Add(kind, kindName, name, !money.IsZero() ? -money : plus.IsNegative() ? -plus : zero);
    }
    // Must run before NextRow is read, because the last subtotal can take one more row.
    assets.Finish();
    liabilities.Finish();

    // The added 1 leaves an empty row: if the assets end before row 5 and the liabilities before
    // row 8, the totals go to row 9 and the net worth to row 10.
    const int totals = std::max(assets.NextRow(), liabilities.NextRow()) + 1;
    SetListCell(totals, 0, QStringLiteral("자산합계"), list);
    SetListCell(totals, 2, assets.Total(), list);
    SetListCell(totals, 4, QStringLiteral("부채합계"), list);
    SetListCell(totals, 6, liabilities.Total(), list);
    list->SetRowColor(totals, kReportGrey);
    // Each side is measured against its own total, with the shares belonging in columns 3 and 7.
    SetRatioColumn(list, 2, assets.Total());
    SetRatioColumn(list, 6, liabilities.Total());
    // Written after the shares are set, so the net worth is not yet in the amount column when
    // SetRatioColumn runs. It is negative when the liabilities are larger.
    SetListCell(totals + 1, 4, QStringLiteral("순자산"), list);
    SetListCell(totals + 1, 6, assets.Total() - liabilities.Total(), list);
    GreyCells(list, totals + 1, 4, 6);
    return true;
}

bool ReportIncomeStatementPart(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list, int* nextRow, Money* incomeTotal,
                               bool summary)
{
    if (!list)
        return false;
    // The list is reset and all columns, those of the expense side too, are created before the
    // query. RunIncomeStatement relies on this when there is no income.
    ResetReportList(*list);
    AddColumn(*list, QStringLiteral("수입"), IListControl::AlignLeft, 100);
    AddColumn(*list, QStringLiteral("날짜"), IListControl::AlignLeft, 70);
    AddColumn(*list, QStringLiteral("항목"), IListControl::AlignLeft, 130);
    AddColumn(*list, QStringLiteral("금액"), IListControl::AlignRight, 100);
    AddColumn(*list, QStringLiteral("지출"), IListControl::AlignLeft, 100);
    AddColumn(*list, summary ? QString() : QStringLiteral("날짜"), IListControl::AlignLeft, 70);
    AddColumn(*list, QStringLiteral("항목"), IListControl::AlignLeft, 130);
    AddColumn(*list, QStringLiteral("금액"), IListControl::AlignRight, 100);
    // This becomes column 8, right of the expense amounts.
    if (summary)
        AddColumn(*list, QStringLiteral("%"), IListControl::AlignRight, 60);

    const QString statement =
        TransactionsOfKind(QStringLiteral("highkey"), 1, QStringLiteral("highorder, highkey"), DateToSql(y1, m1, d1), DateToSql(y2, m2, d2));
    GroupedListing income(list, 0, 2, 3);
    if (!ListSide(statement, income, [](CADORecordset& rs) { return TransactionEntry(rs, false); }))
        return false;
    // Either output may be null when the caller does not need it.
    if (nextRow)
        *nextRow = income.NextRow();
    if (incomeTotal)
        *incomeTotal = income.Total();
    return true;
}

bool ReportIncomeStatement(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list)
{
    ExpenseSide side;
    // The dates are parameters because RunIncomeStatement supplies them, which keeps both sides on
    // the same period.
    side.statement = [](const QString& start, const QString& end) {
        return TransactionsOfKind(QStringLiteral("highkey"), 0, QStringLiteral("highorder, highkey"), start, end);
    };
    side.read = [](CADORecordset& rs) { return TransactionEntry(rs, false); };
    side.incomeLabel = QStringLiteral("수입 합계");
    return RunIncomeStatement(y1, m1, d1, y2, m2, d2, list, side);
}

bool ReportExpenseByAttr(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list)
{
    ExpenseSide side;
    side.statement = [](const QString& start, const QString& end) {
        // Ordering by the attribute code itself keeps the records of an attribute together, as
        // GroupedListing needs.
        return TransactionsOfKind(QStringLiteral("t_ttype"), 0, QStringLiteral("t_ttype"), start, end);
    };
    side.read = [](CADORecordset& rs) { return TransactionEntry(rs, true); };
    side.incomeLabel = QStringLiteral("수익 합계");
    return RunIncomeStatement(y1, m1, d1, y2, m2, d2, list, side);
}

bool ReportCategoryTotals(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list)
{
    // Every expense takes part, also one without a category (empty names).
    ExpenseSide side;
    // The sums are built per minor category before the join, so each t_low gives one record. The
    // outer join keeps a sum whose category is not found in itemview.
    side.statement = [](const QString& start, const QString& end) {
        return QStringLiteral(" select highkey, highname, lowname, tt_money  from  ( select  t_low,  sum(t_money) as tt_money  from t_transfer  "
                              "where t_type=1 and t_date>=%1 and t_date<=%2 group by t_low ) as t1  left outer join  itemview  "
                              "on t1.t_low = itemview.lowkey  order by highorder, highkey, loworder, t1.t_low ")
            .arg(start, end);
    };
    // The middle text is left empty, which fits the empty heading that column 5 has in a summary.
    side.read = [](CADORecordset& rs) {
        Entry entry;
        entry.group = rs.GetText(0);
        entry.name = rs.GetText(1);
        entry.label = rs.GetText(2);
        entry.amount = rs.GetMoney(3);
        return entry;
    };
    side.incomeLabel = QStringLiteral("수입 합계");
    side.summary = true;
    return RunIncomeStatement(y1, m1, d1, y2, m2, d2, list, side);
}

bool ReportAttrCategoryTotals(int y1, int m1, int d1, int y2, int m2, int d2, IListControl* list)
{
    ExpenseSide side;
    // Grouping by attribute and category lists a category once under each attribute it was used
    // with: 30 under code 2 and 50 under code 7 give two records, not one of 80.
    side.statement = [](const QString& start, const QString& end) {
        return QStringLiteral(" select t_ttype, highname, lowname, tt_money from ( select  t_ttype, t_low,  sum(t_money) as tt_money from t_transfer "
                              "where t_type=1 and t_date>=%1 and t_date<=%2 group by t_ttype, t_low ) as t1 left outer join  itemview "
                              "on t1.t_low = itemview.lowkey order by t_ttype, highorder, highkey, loworder, t1.t_low")
            .arg(start, end);
    };
    side.read = [](CADORecordset& rs) {
        Entry entry;
        entry.group = rs.GetText(0);
        entry.name = ExpenseAttrName(entry.group.toInt());
        // The major name takes the place of the date in column 5, since the groups here are
        // attributes and a minor name alone would not show where it belongs.
        entry.middle = rs.GetText(1);
        entry.label = rs.GetText(2);
        entry.amount = rs.GetMoney(3);
        return entry;
    };
    side.incomeLabel = QStringLiteral("수익 합계");
    side.summary = true;
    return RunIncomeStatement(y1, m1, d1, y2, m2, d2, list, side);
}
