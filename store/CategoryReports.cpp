#include "store/CategoryReports.h"

#include "store/AccountingPeriod.h"
#include "store/CADORecordset.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"
#include "store/ReportLists.h"

#include <QHash>
#include <array>
#include <initializer_list>
#include <tuple>

namespace {
enum Type { Income = 0, Expense = 1, Transfer = 2 };

void AddColumns(IListControl& list, std::initializer_list<std::tuple<const char*, int, int>> columns)
{
    for (const auto& [heading, align, width] : columns)
        list.InsertColumn(list.GetColumnCount(), QString::fromUtf8(heading), align, width);
}

void AddMonthColumns(IListControl& list)
{
    for (int month = 1; month <= 12; ++month)
        list.InsertColumn(list.GetColumnCount(), QStringLiteral("%1월").arg(month), IListControl::AlignRight, 70);
}

// The category kind (it_isincome) whose categories take transactions of the type.
int KindOfType(int type)
{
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
    QString Next(const QString& name)
    {
        const QString shown = m_started && name == m_previous ? QString() : name;
        m_previous = name;
        m_started = true;
        return shown;
    }

private:
    QString m_previous;
    bool m_started = false;
};

// The sum of one statement as the report writes it: empty when the query fails or finds nothing.
bool SumText(const QString& statement, Money& sum, QString& text)
{
    QString value;
    sum = Money();
    text.clear();
    if (!SelectValue(statement, value) || value.isEmpty())
        return false;
    sum = MoneyStrToMoney(value);
    text = FormatMoney(sum);
    return true;
}
}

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
        statement = QStringLiteral("select lowkey, highname, lowname, mymoney from (select sum(t_money) as mymoney, t_low as mylow from t_transfer "
                                   "where t_date>=%1 and t_date<=%2 and t_transfer.t_type=%3 group by t_low) as mygroup, itemview "
                                   "where mylow = lowkey order by highorder, highkey, loworder, lowkey")
                        .arg(start, end)
                        .arg(type);
    } else {
        AddColumns(*list, {{"대분류", IListControl::AlignLeft, 200}, {"금액합", IListControl::AlignRight, 200}});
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

    const QString categories = byMajor
        ? QStringLiteral("select it_key, it_name from t_item  where it_isincome=%1 and  it_highkey=-1 order by it_order, it_key").arg(kind)
        : QStringLiteral("select lowkey, highname, lowname from itemview where income=%1 order by highorder, highkey, loworder, lowkey").arg(kind);
    CADORecordset rs;
    if (!OpenQuery(rs, categories))
        return false;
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
    if (rowOfKey.isEmpty())
        return true;

    const int firstMonthColumn = byMajor ? 1 : 2;
    const int basisDay = BasisDay();
    const QString group = byMajor ? QStringLiteral("highkey") : QStringLiteral("t_low");
    for (int month = 1; month <= 12; ++month) {
        QString start, end;
        MonthRangeSql(year, month, basisDay, start, end);
        CADORecordset sums;
        // A month that cannot be read stays empty; the others still show.
        if (!sums.Open(QStringLiteral("select  %1,  sum(t_money)  from  t_transfer, itemview where itemview.lowkey = t_transfer.t_low "
                                      "and t_type=%2 and t_date>=%3 and t_date<%4 group by %1")
                           .arg(group)
                           .arg(type)
                           .arg(start, end)))
            continue;
        for (sums.MoveFirst(); !sums.IsEOF(); sums.MoveNext()) {
            int key = 0;
            Money sum;
            sums.GetFieldValue(0, key);
            sums.GetFieldValue(1, sum);
            const auto found = rowOfKey.constFind(key);
            if (found != rowOfKey.constEnd())
                list->SetItemAmount(found.value(), firstMonthColumn + month - 1, sum);
        }
    }
    return true;
}

bool ReportMonthlyAttr(int year, IListControl* list)
{
    if (!list)
        return false;
    ResetReportList(*list);
    list->InsertColumn(0, QStringLiteral("속성"), IListControl::AlignLeft, 150);
    AddMonthColumns(*list);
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
        const auto typeSum = [&](int type) {
            return QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_date>=%2 and t_date<%3").arg(type).arg(start, end);
        };
        const auto attrSum = [&](int type, int attribute) {
            return QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_ttype=%2 and t_date>=%3 and t_date<%4")
                .arg(type)
                .arg(attribute)
                .arg(start, end);
        };
        const int column = month;
        Money sum, expense, fixed, savings;
        QString text;
        const auto put = [&](int row, const QString& statement, Money* keep) {
            if (SumText(statement, sum, text))
                list->SetItemText(row, column, text);
            if (keep)
                *keep = sum;
        };
        put(IncomeRow, typeSum(Income), nullptr);
        put(ExpenseRow, typeSum(Expense), &expense);
        put(Simple, attrSum(Expense, 2), nullptr);
        put(Fixed, attrSum(Expense, 7), &fixed);
        put(Savings, attrSum(Expense, 8), &savings);
        put(Mistake, attrSum(Expense, 3), nullptr);
        put(OneOff, attrSum(Expense, 4), nullptr);
        if (!expense.IsZero())
            list->SetItemText(WithoutFixed, column, FormatMoney(expense - fixed));
        if (!savings.IsZero())
            list->SetItemText(WithoutFixedSavings, column, FormatMoney(expense - fixed - savings));
        put(Card, QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_card=true and t_date>=%2 and t_date<%3")
                      .arg(Expense)
                      .arg(start, end),
            nullptr);
        put(Investment, attrSum(Transfer, 6), nullptr);
    }
    return true;
}
