/*
 * Builds three kinds of report list from sums over t_transfer: per category for a period, per
 * category and month, and per attribute and month. Each builder refuses a null list, resets it and
 * lays out its columns before reading anything. ReportCategorySums appends rows as they come from
 * a single query. The monthly builders create their rows first, then run queries month by month
 * and write amounts into the rows already there; a failure midway takes the rows away again
 * through MonthlyReportFailed.
 */
#include "store/CategoryReports.h"

#include "platform/MessageBox.h"
#include "store/AccountingPeriod.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"
#include "store/ReportLists.h"

#include <QHash>
#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace {
// The numbers are the t_type values stored in t_transfer and go into the SQL as they are, so they
// must not be renumbered. The enum is unscoped so that they pass as int.
enum Type { Income = 0, Expense = 1, Transfer = 2 };

// Each column goes in at the current column count, so the order of the list is the order on
// screen. Headings are UTF-8 literals.
void AddColumns(IListControl& list, std::initializer_list<std::tuple<const char*, int, int>> columns)
{
    for (const auto& [heading, align, width] : columns)
        list.InsertColumn(list.GetColumnCount(), QString::fromUtf8(heading), align, width);
}

// Appends after the columns already present, so the label columns have to be inserted first; the
// month columns then start at 1 or 2.
void AddMonthColumns(IListControl& list)
{
    for (int month = 1; month <= 12; ++month)
        list.InsertColumn(list.GetColumnCount(), QStringLiteral("%1월").arg(month), IListControl::AlignRight, 70);
}

// The category kind (it_isincome) whose categories take transactions of the type.
int KindOfType(int type)
{
    // Types and kinds number income and expense the other way round: type 0 (income) belongs to
    // kind 1, type 1 (expense) to kind 0. Mixing them up would list the wrong categories.
    switch (type) {
    case Income: return 1;
    case Transfer: return 2;
    default: return 0;
    }
}

// A major name only where it differs from the row above.
class MajorNameColumn
{
public:
    // Call it once per row, in display order: A, A, B gives "A", "" and "B". It relies on the
    // query sorting the minors of one major next to each other.
    QString Next(const QString& name)
    {
        const QString shown = m_started && name == m_previous ? QString() : name;
        m_previous = name;
        m_started = true;
        return shown;
    }

private:
    QString m_previous;
    // Keeps the first row from being compared with the still empty m_previous.
    bool m_started = false;
};

// A yearly report short of a month's sums would pass for the whole year: it shows no row, and why.
bool MonthlyReportFailed(IListControl& list, const QString& cause)
{
    // Amounts of the months already read are dropped along with the rows, while the columns stay.
    // The false result is meant to be returned straight on by the builder.
    list.ClearColorsAndItems();
    ShowMessage(cause, Mb::Ok | Mb::IconWarning);
    return false;
}

// Build this text right after the failed read, before another statement runs on the book.
QString MonthReadFailureText()
{
    return BookFailureText(QStringLiteral("월별 합계를 읽지 못했습니다."));
}
}

// Item data holds the minor key or the major key depending on byMinor, taken from column 0 of the
// query in both cases. Categories without transactions in the period get no row.
bool ReportCategorySums(int y1, int m1, int d1, int y2, int m2, int d2, int type, bool byMinor, IListControl* list)
{
    if (!list)
        return false;
    ResetReportList(*list);
    const QString start = DateToSql(y1, m1, d1);
    const QString end = DateToSql(y2, m2, d2);
    // Keys follow the orders, so categories of equal order never interleave.
    QString statement;
    if (byMinor) {
        AddColumns(*list, {{"대분류", IListControl::AlignLeft, 200}, {"소분류", IListControl::AlignLeft, 200}, {"금액합", IListControl::AlignRight, 200}});
        // The inner query sums per minor, the outer one adds names and order through itemview. In
        // the arg chain, start and end fill %1 and %2 together, which leaves %3 for the type.
        statement = QStringLiteral("select lowkey, highname, lowname, mymoney from (select sum(t_money) as mymoney, t_low as mylow from t_transfer "
                                   "where t_date>=%1 and t_date<=%2 and t_transfer.t_type=%3 group by t_low) as mygroup, itemview "
                                   "where mylow = lowkey order by highorder, highkey, loworder, lowkey")
                        .arg(start, end)
                        .arg(type);
    } else {
        AddColumns(*list, {{"대분류", IListControl::AlignLeft, 200}, {"금액합", IListControl::AlignRight, 200}});
        // Transactions refer to minors only, so itemview maps t_low to its major before the
        // grouping; t_item then supplies the name and order of the major.
        statement = QStringLiteral("select it_key, t_item.it_name, mymoney from (select sum(t_money) as mymoney , highkey from t_transfer , itemview "
                                   "where t_date>=%1 and t_date<=%2 and t_low = lowkey and t_type=%3 group by highkey) as mygroup, t_item "
                                   "where mygroup.highkey = t_item.it_key order by t_item.it_order, t_item.it_key")
                        .arg(start, end)
                        .arg(type);
    }
    CADORecordset rs;
    if (!OpenQuery(rs, statement))
        return false;
    MajorNameColumn majors;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int key = 0;
        Money sum;
        QString major, minor;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(1, major);
        if (byMinor) {
            rs.GetFieldValue(2, minor);
            rs.GetFieldValue(3, sum);
            // Next is called for each row, even where it returns an empty text, because it
            // remembers the name for the following row.
            const int row = list->InsertItem(list->GetItemCount(), majors.Next(major));
            list->SetItemText(row, 1, minor);
            list->SetItemAmount(row, 2, sum);
            list->SetItemData(row, key);
        } else {
            rs.GetFieldValue(2, sum);
            const int row = list->InsertItem(list->GetItemCount(), major);
            list->SetItemAmount(row, 1, sum);
            list->SetItemData(row, key);
        }
    }
    return true;
}

// Lists the categories first, including those without any transaction, then fills one column per
// month. The type selects the transactions, the kind derived from it selects the categories.
bool ReportCategoryByMonth(int year, int type, bool byMajor, IListControl* list)
{
    if (!list)
        return false;
    ResetReportList(*list);
    const int kind = KindOfType(type);
    if (byMajor) {
        list->InsertColumn(0, QStringLiteral("분류"), IListControl::AlignLeft, 150);
    } else {
        list->InsertColumn(0, QStringLiteral("분류"), IListControl::AlignLeft, 75);
        list->InsertColumn(1, QStringLiteral("소분류"), IListControl::AlignLeft, 75);
    }
    AddMonthColumns(*list);

    // Column 0 is the key and column 1 the major name in both forms, so the loop below reads them
    // alike; only the minor form has a column 2.
    const QString categories = byMajor
        ? QStringLiteral("select it_key, it_name from t_item  where it_isincome=%1 and  it_highkey=-1 order by it_order, it_key").arg(kind)
        : QStringLiteral("select lowkey, highname, lowname from itemview where income=%1 order by highorder, highkey, loworder, lowkey").arg(kind);
    CADORecordset rs;
    // Opened directly rather than through OpenQuery, because MonthlyReportFailed shows the message
    // for this report.
    if (!rs.Open(categories))
        return MonthlyReportFailed(*list, ItemReadFailureText());
    // Maps a category key to its list row, so that the monthly sums can arrive in any order.
    QHash<int, int> rowOfKey;
    MajorNameColumn majors;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int key = 0;
        QString name, minor;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(1, name);
        const int row = list->InsertItem(list->GetItemCount(), byMajor ? name : majors.Next(name));
        if (!byMajor) {
            rs.GetFieldValue(2, minor);
            list->SetItemText(row, 1, minor);
        }
        list->SetItemData(row, key);
        rowOfKey.insert(key, row);
    }
    // Without categories there is no row to fill, so the twelve sum queries are skipped; an empty
    // report is still a success.
    if (rowOfKey.isEmpty())
        return true;

    const int firstMonthColumn = byMajor ? 1 : 2;
    const int basisDay = BasisDay();
    // Has to name the same level as the keys in rowOfKey, otherwise the sums would find no row or
    // a wrong one.
    const QString group = byMajor ? QStringLiteral("highkey") : QStringLiteral("t_low");
    for (int month = 1; month <= 12; ++month) {
        QString start, end;
        MonthRangeSql(year, month, basisDay, start, end);
        CADORecordset sums;
        // The end date is excluded here (t_date<), whereas ReportCategorySums includes its last
        // day. The group name fills both places of %1.
        if (!sums.Open(QStringLiteral("select  %1,  sum(t_money)  from  t_transfer, itemview where itemview.lowkey = t_transfer.t_low "
                                      "and t_type=%2 and t_date>=%3 and t_date<%4 group by %1")
                           .arg(group)
                           .arg(type)
                           .arg(start, end)))
            return MonthlyReportFailed(*list, MonthReadFailureText());
        for (sums.MoveFirst(); !sums.IsEOF(); sums.MoveNext()) {
            int key = 0;
            Money sum;
            sums.GetFieldValue(0, key);
            sums.GetFieldValue(1, sum);
            const auto found = rowOfKey.constFind(key);
            // A sum whose category is not listed, such as one of another kind, is passed over. For
            // March the column is 1 + 3 - 1 = 3 by major and 4 by minor.
            if (found != rowOfKey.constEnd())
                list->SetItemAmount(found.value(), firstMonthColumn + month - 1, sum);
        }
    }
    return true;
}

// Runs nine sums for each of the twelve months. The rows overlap: card spending is counted across
// all attributes, so the rows do not add up to the expense row.
bool ReportMonthlyAttr(int year, IListControl* list)
{
    if (!list)
        return false;
    ResetReportList(*list);
    list->InsertColumn(0, QStringLiteral("속성"), IListControl::AlignLeft, 150);
    AddMonthColumns(*list);
    // The values serve as list row numbers and as indexes into labels and amounts, so a new row
    // needs its enumerator and its label at the same position.
    enum Row { IncomeRow, ExpenseRow, Simple, Fixed, Savings, Mistake, OneOff, WithoutFixed, WithoutFixedSavings, Card, Investment, RowCount };
    static const std::array<const char*, RowCount> labels = {
        "수입", "지출", " > 단순지출", " > 고정지출", " > 저축/투자", " > 실수지출", " > 1회성지출", " * 전체-고정지출", " * 전체-고정-저축/투자", " * 카드지출", "투자이체",
    };
    for (const char* label : labels)
        list->InsertItem(list->GetItemCount(), QString::fromUtf8(label));

    const int basisDay = BasisDay();
    for (int month = 1; month <= 12; ++month) {
        QString start, end;
        MonthRangeSql(year, month, basisDay, start, end);
        // Takes start and end by reference from the current month, so the lambdas are valid only
        // within this pass of the loop.
        const auto typeSum = [&](int type) {
            return QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_date>=%2 and t_date<%3").arg(type).arg(start, end);
        };
        const auto attrSum = [&](int type, int attribute) {
            return QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_ttype=%2 and t_date>=%3 and t_date<%4")
                .arg(type)
                .arg(attribute)
                .arg(start, end);
        };
        // Rows 7 and 8 are worked out from the sums of the others.
        const std::pair<Row, QString> sums[] = {
            {IncomeRow, typeSum(Income)},
            {ExpenseRow, typeSum(Expense)},
            {Simple, attrSum(Expense, 2)},
            {Fixed, attrSum(Expense, 7)},
            {Savings, attrSum(Expense, 8)},
            {Mistake, attrSum(Expense, 3)},
            {OneOff, attrSum(Expense, 4)},
            {Card, QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_card=true and t_date>=%2 and t_date<%3")
                       .arg(Expense)
                       .arg(start, end)},
            {Investment, attrSum(Transfer, 6)},
        };
        // Starts at zero for each month, so nothing from the month before enters the differences
        // below.
        std::array<Money, RowCount> amounts{};
        for (const auto& [row, statement] : sums) {
            // A month without such transactions leaves its cell empty.
            bool present = false;
            // The present flag tells a month without matching transactions from one whose sum is
            // zero: the first leaves the cell empty, the second writes 0.
            if (!ReadSum(statement, amounts[row], &present))
                return MonthlyReportFailed(*list, MonthReadFailureText());
            // The month number is also the column, since column 0 holds the labels.
            if (present)
                list->SetItemAmount(row, month, amounts[row]);
        }
        // Worked out only after all sums are in. An expense of 1000 with 300 fixed and 200 savings
        // gives 700 without fixed and 500 without both. The second cell stays empty in a month
        // without savings, where it would only repeat the first.
        const Money expense = amounts[ExpenseRow];
        if (!expense.IsZero())
            list->SetItemAmount(WithoutFixed, month, expense - amounts[Fixed]);
        if (!amounts[Savings].IsZero())
            list->SetItemAmount(WithoutFixedSavings, month, expense - amounts[Fixed] - amounts[Savings]);
    }
    return true;
}
