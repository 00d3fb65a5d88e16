/*
 * Loads one calendar month of the book into a MonthData and fills the panes that show a single
 * day's transactions. LoadMonthData turns the month into a half-open date range and passes it to
 * three loaders, for totals, daily sums and memo titles, which write into one shared local result.
 * That result reaches the caller only when all three succeed; otherwise the caller gets an empty
 * month and a message is shown. FillDayTransList works apart from this, querying its date directly
 * and writing rows into the list.
 */
#include "store/MonthData.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/QueryRunners.h"

#include <array>

namespace {
// The t_type values as the table stores them: they go into the query texts and also pick the sum a
// daily row belongs to.
enum Type { Income = 0, Expense = 1, Transfer = 2 };

// The day's cell, or null (after the message) for a day that indexes none.
MonthDay* DayCell(MonthData* data, int day)
{
    // Indexes 0 to 39 pass. The cell returned lies inside data, so the pointer is good only as
    // long as data is.
    if (day < 0 || day >= MonthData::kDays) {
        ShowMessage(QStringLiteral("iDay<0 || iDay>40"));
        return nullptr;
    }
    return &data->m_days[day];
}

bool LoadTotals(const QString& start, const QString& end, MonthData* data)
{
    Money card;
    if (!ReadSum(QStringLiteral("select sum(t_money) from t_transfer where  t_date >=%1 and t_date <%2 and t_type=%3 and t_card = %4")
                     .arg(start, end)
                     .arg(Expense)
                     .arg(QStringLiteral("true")),
                 card))
        return false;
    data->m_strTotals[0] = FormatMoney(card);

    CADORecordset rs(&g_db);
    if (!rs.Open(QStringLiteral("select  t_ttype, sum(t_money) from t_transfer where  t_date >=%1 and t_date <%2 group by t_ttype")
                     .arg(start, end)))
        return false;
    // Indexed by t_ttype. The query returns no row for a code without transactions, so the zero
    // start value stands for it.
    std::array<Money, 9> s{};
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int code = -1;
        Money sum;
        rs.GetFieldValue(0, code);
        rs.GetFieldValue(1, sum);
        // A code outside 0 to 8 has no slot and is left out of the totals.
        if (code >= 0 && code < static_cast<int>(s.size()))
            s[static_cast<std::size_t>(code)] = sum;
    }
    const Money income = s[0] + s[1];
    // Codes 5 and 6 are not spending: 6 gets a total of its own below and 5 enters none. With
    // s[2]=100, s[3]=20, s[4]=30, s[7]=50 and s[8]=40, expense is 240, the total without fixed
    // (slot 2) is 190, and the one also without savings (slot 4) is 150.
    const Money expense = s[2] + s[3] + s[4] + s[7] + s[8];
    data->m_strTotals[1] = FormatMoney(s[7]);
    data->m_strTotals[2] = FormatMoney(expense - s[7]);
    data->m_strTotals[5] = FormatMoney(income);
    data->m_strTotals[7] = FormatMoney(expense);
    data->m_strTotals[6] = FormatMoney(s[6]);
    data->m_strTotals[4] = FormatMoney(expense - s[7] - s[8]);
    data->m_strTotals[3] = FormatMoney(s[8]);
    return true;
}

bool LoadDailySums(const QString& start, const QString& end, MonthData* data)
{
    CADORecordset rs(&g_db);
    if (!rs.Open(QStringLiteral("select Day(t_date), t_type, sum(t_money) from t_transfer  where  t_date >=%1 and t_date <%2  "
                                "group by Day(t_date), t_type")
                     .arg(start, end)))
        return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int day = 0, type = -1;
        Money sum;
        rs.GetFieldValue(0, day);
        rs.GetFieldValue(1, type);
        rs.GetFieldValue(2, sum);
        // A day without a cell is skipped after its message, and the remaining rows are still
        // loaded.
        MonthDay* cell = DayCell(data, day);
        if (!cell)
            continue;
        // Plain assignment is enough: the range covers a single month and the query groups by day
        // and type, so each pair comes up once.
        switch (type) {
        case Income: cell->income = sum; break;
        case Expense: cell->expense = sum; break;
        case Transfer: cell->transfer = sum; break;
        default: break;
        }
    }
    return true;
}

bool LoadMemoTitles(const QString& start, const QString& end, MonthData* data)
{
    CADORecordset rs(&g_db);
    if (!rs.Open(QStringLiteral("select Day(tdate), title from t_memo  where  tdate >=%1 and tdate <%2").arg(start, end)))
        return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int day = 0;
        rs.GetFieldValue(0, day);
        // Should a day have several memos, the title read last stays.
        if (MonthDay* cell = DayCell(data, day))
            rs.GetFieldValue(1, cell->memo);
    }
    return true;
}

// The transactions of a date with the names of their major and minor category.
const QString kDayBase = QStringLiteral(
    "select t_type, highname, lowname, t_money, t_ttype, t_memo, t_key, t_card from \tt_transfer left outer join "
    "(select low_t.it_key as lowkey, high_t.it_name as highname, low_t.it_name as lowname from t_item as high_t, t_item as "
    "low_t where low_t.it_key<>-1 and low_t.it_highkey=high_t.it_key) as items on t_transfer.t_low = items.lowkey ");
}

void MonthDay::Reset()
{
    income = expense = transfer = Money();
    memo.clear();
}

// Clears only the day cells; year, month and the formatted totals keep their values.
void MonthData::ResetDays()
{
    for (MonthDay& day : m_days)
        day.Reset();
}

bool LoadMonthData(int year, int month, MonthData* data)
{
    // Without a target there is nothing to load, and this counts as success.
    if (!data)
        return true;
    // Filled apart from data, so a loader that fails halfway cannot leave the caller with part of
    // a month.
    MonthData loaded;
    loaded.m_nYear = year;
    loaded.m_nMonth = month;
    const QString start = DateToSql(year, month, 1);
    // The end is exclusive, the first day of the next month, so no month length is needed.
    // December rolls over: 2023, 12 ends at 1 January 2024.
    const QString end = month >= 12 ? DateToSql(year + 1, 1, 1) : DateToSql(year, month + 1, 1);
    // The loaders run in this order and stop at the first failure.
    if (LoadTotals(start, end, &loaded) && LoadDailySums(start, end, &loaded) && LoadMemoTitles(start, end, &loaded)) {
        *data = loaded;
        return true;
    }
    // Nothing of the month rather than part of it, or another month's figures under its name.
    *data = MonthData();
    data->m_nYear = year;
    data->m_nMonth = month;
    ShowMessage(BookFailureText(QStringLiteral("이 달의 거래 합계와 메모를 읽지 못했습니다.")), Mb::Ok | Mb::IconWarning);
    return false;
}

bool FillDayTransList(int year, int month, int day, bool bIncomeList, IListControl* list, int selRow)
{
    if (!list)
        return false;
    const QString date = DateToSql(year, month, day);
    // The arguments are filled in one after another, so kDayBase must stay free of percent place
    // markers, or the later arguments would land inside it. Its left outer join keeps transactions
    // without a matching category in the list.
    const QString statement = bIncomeList
        ? QStringLiteral("%1 where  t_type<>%2 and t_date=%3 order by t_key").arg(kDayBase).arg(Expense).arg(date)
        : QStringLiteral("%1 where t_type=%2 and t_date=%3 order by t_type desc, t_key").arg(kDayBase).arg(Expense).arg(date);
    CADORecordset rs(&g_db);
    // A pane that cannot be read again keeps what it showed.
    if (!rs.Open(statement)) {
        ShowMessage(BookFailureText(QStringLiteral("거래 내역을 읽지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return false;
    }
    list->DeleteAllItems();
    const int count = rs.GetRecordCount();
    // Returning here also keeps the selection below from being asked for row -1.
    if (count == 0)
        return true;
    rs.MoveFirst();
    for (int i = 0; i < count; ++i, rs.MoveNext()) {
        int type = 0, attribute = 0, key = 0, card = 0;
        Money money;
        QString highname, lowname, memo;
        rs.GetFieldValue(0, type);
        rs.GetFieldValue(1, highname);
        rs.GetFieldValue(2, lowname);
        rs.GetFieldValue(3, money);
        rs.GetFieldValue(4, attribute);
        rs.GetFieldValue(5, memo);
        rs.GetFieldValue(6, key);
        rs.GetFieldValue(7, card);
        // Both names are filled in by a single call, so a "%2" typed into a category name is not
        // taken for a place marker.
        const QString category = QStringLiteral("%1 > %2").arg(highname, lowname);
        int row = 0;
        // The panes order their columns differently: kind, category, amount here; category,
        // amount, attribute in the spending pane. The memo is column 3 in both.
        if (bIncomeList) {
            row = list->InsertItem(i, type == Income ? QStringLiteral("수") : QStringLiteral("이"));
            list->SetItemText(row, 1, category);
            list->SetItemText(row, 2, FormatMoney(money));
        } else {
            row = list->InsertItem(i, category);
            list->SetItemText(row, 1, FormatMoney(money));
            list->SetItemText(row, 2, TTypeShortName(attribute) + (card != 0 ? QStringLiteral("(카)") : QString()));
        }
        list->SetItemText(row, 3, memo);
        list->SetItemData(row, key);
    }
    // With 5 rows, selRow 2 selects row 2, while -1 or 7 selects row 4, the last one.
    list->SelectItem(selRow >= 0 && selRow < count ? selRow : count - 1, false);
    return true;
}

QString TTypeShortName(int code)
{
    // Savings and investment (8) gets a name of its own, so its rows do not show a blank.
    static const std::array<QString, 9> names = {
        QStringLiteral("수입"), QStringLiteral("투자수입"), QStringLiteral("지출"), QStringLiteral("실수"), QStringLiteral("일회"),
        QStringLiteral("이체"), QStringLiteral("투자"),     QStringLiteral("고정"), QStringLiteral("저축"),
    };
    return code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(code)] : QString();
}
