/*
 * Lists the transactions of a period that pass one numbered filter and, on request, adds their
 * amounts to running totals. FillTransList completes a single statement template: the filter code
 * picks a condition, a key is written into it as digits, and a memo search is bound as a value.
 * The records are then read by the positions in Column and become one list row each, with
 * AddToTotals sorting the amounts. An invalid code empties the list, while a failed query leaves
 * the earlier rows in place.
 */
#include "store/TransSearch.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/TransferNames.h"

#include <QVariantList>
#include <array>

namespace {
// The selects are nested because t_account is joined twice, once for each side of a transfer, and
// both joins deliver a_name. #OPTION# stands in the innermost select and can use only the fields
// of t_transfer; #HIGHKEY# stands further out, where the category join has already supplied
// highkey.
const QString kTemplate = QStringLiteral(
    "select t3.* , a_name as toname from (select t2.* , a_name as fromname  from ( select t1.*, highname, lowname, highkey from  "
    "( select t_type, t_low, t_money, t_ttype, t_memo, t_key, t_card, t_date , t_from, t_to from t_transfer where t_date "
    ">=#START# and t_date<=#END# #OPTION# ) as t1 left outer join itemview on t1.t_low = itemview.lowkey ) t2 left outer join "
    "t_account on t2.t_from = t_account.a_key #HIGHKEY#) as t3 left outer join t_account on t3.t_to = t_account.a_key  order "
    "by t_date, t_key");

// The memo search is a bound value, so the memo never becomes part of the statement.
const std::array<const char*, TransFilterCount> kFragments = {
    "",
    "and t_type=0 ",
    "and t_type=1 ",
    "and t_type=1 and t_ttype=7 ",
    "and t_type=1 and t_card=true",
    "and t_type=1 and t_ttype=4",
    "and t_type=1 and t_ttype=3",
    "and t_type=2 ",
    "and t_low = -1",
    "and (t_from=#FROM# or t_to=#TO#)",
    "",
    "where highkey=#HIGH#",
    "and t_low=#LOW#",
    "and t_memo like ? escape '\\'",
    "",
    "and t_type=1 and t_ttype=8",
    "and t_type=1 and t_ttype=2",
    "and t_type=2 and t_ttype=6",
};

// The typed text as a LIKE pattern that matches it literally: the wildcards and the escape
// character itself each behind the escape character.
QString LiteralLikeText(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        // The backslash must be the character named in the escape clause of the memo condition.
        // For example, 50%_a becomes 50\%\_a.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

// Field positions in the template's result: ten from t_transfer, three from itemview, then the two
// account names. A change to the select lists must be made here too.
enum Column { Type = 0, Low, Amount, Attribute, Memo, Key, Card, Date, From, To, HighName, LowName, HighKey, FromName, ToName };

// Adds to what the array holds, so the caller sets the start values. One expense can count several
// times: a card payment of 100 with attribute 7 goes into TotalExpense, TotalCard and TotalFixed.
// A transfer counts only with attribute 6.
void AddToTotals(Money* totals, int type, int attribute, bool card, const Money& money)
{
    if (type == 0) {
        totals[TotalIncome] += money;
    } else if (type == 2) {
        if (attribute == 6)
            totals[TotalInvestTransfer] += money;
    } else if (type == 1) {
        totals[TotalExpense] += money;
        if (card)
            totals[TotalCard] += money;
        if (attribute == 7)
            totals[TotalFixed] += money;
        if (attribute == 4)
            totals[TotalOnce] += money;
        if (attribute == 3)
            totals[TotalWasted] += money;
        if (attribute == 8)
            totals[TotalSavings] += money;
    }
}
}

bool FillTransList(int y1, int m1, int d1, int y2, int m2, int d2, int code, const QString& memo, IListControl* list,
                   Money* totals, int key)
{
    if (!list)
        return false;
    // The code indexes kFragments below, so it has to be in range first. Clearing the list keeps
    // old rows from passing as the result.
    if (code < 0 || code >= TransFilterCount) {
        list->DeleteAllItems();
        return false;
    }

    QString statement = kTemplate;
    statement.replace(QLatin1String("#START#"), DateToSql(y1, m1, d1));
    statement.replace(QLatin1String("#END#"), DateToSql(y2, m2, d2));
    QString fragment = QString::fromLatin1(kFragments[static_cast<std::size_t>(code)]);
    // Made from an int, so the text put into the statement is digits with at most a sign.
    const QString keyText = QString::number(key);
    QVariantList values;
    switch (code) {
    case TransFilterAccount:
        fragment.replace(QLatin1String("#FROM#"), keyText);
        fragment.replace(QLatin1String("#TO#"), keyText);
        break;
    case TransFilterHigh:
        fragment.replace(QLatin1String("#HIGH#"), keyText);
        // The major category is unknown inside the innermost select, so this condition goes to the
        // outer marker. The fragment is then cleared, or it would be put in at #OPTION# as well.
        statement.replace(QLatin1String("#HIGHKEY#"), fragment);
        fragment.clear();
        break;
    case TransFilterLow:
        fragment.replace(QLatin1String("#LOW#"), keyText);
        break;
    case TransFilterMemo:
        // Finds the memo anywhere in the text: 50% is bound as %50\%%. An empty memo gives %%,
        // which matches every memo that is not null.
        values.append(QLatin1Char('%') + LiteralLikeText(memo) + QLatin1Char('%'));
        break;
    default:
        break;
    }
    statement.replace(QLatin1String("#OPTION#"), fragment);
    // Removes the marker for the other filters; after the major category filter there is none
    // left.
    statement.replace(QLatin1String("#HIGHKEY#"), QString());

    CADORecordset rs(&g_db);
    if (!rs.Open(statement, values)) {
        ShowMessage(BookFailureText(QStringLiteral("거래 내역을 읽지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return false;
    }
    // Cleared only once the query has succeeded.
    list->DeleteAllItems();
    const int count = rs.GetRecordCount();
    rs.MoveFirst();
    for (int i = 0; i < count; ++i, rs.MoveNext()) {
        // Declared inside the loop so that each row starts from zeros and empty texts and takes
        // nothing over from the record before.
        int type = 0, attribute = 0, rowKey = 0, card = 0;
        Money money;
        DbDateParts date;
        QString memoText, highName, lowName, fromName, toName;
        rs.GetFieldValue(Type, type);
        rs.GetFieldValue(Amount, money);
        rs.GetFieldValue(Attribute, attribute);
        rs.GetFieldValue(Memo, memoText);
        rs.GetFieldValue(Key, rowKey);
        rs.GetFieldValue(Card, card);
        rs.GetFieldValue(Date, date);
        rs.GetFieldValue(HighName, highName);
        rs.GetFieldValue(LowName, lowName);
        rs.GetFieldValue(FromName, fromName);
        rs.GetFieldValue(ToName, toName);
        // Any value but 0 counts as a card payment, so a true stored as 1 or as -1 reads the same.
        // The mark is shown for expenses alone.
        const bool cardExpense = type == 1 && card != 0;

        const int row = list->InsertItem(list->GetItemCount(), TypeName(type));
        list->SetItemText(row, 1, DateToString(date.year, date.month, date.day));
        list->SetItemText(row, 2, highName);
        list->SetItemText(row, 3, lowName);
        list->SetItemText(row, 4, FormatMoney(money));
        list->SetItemText(row, 5, TTypeName(attribute) + (cardExpense ? QStringLiteral("(카드)") : QString()));
        list->SetItemText(row, 6, fromName);
        list->SetItemText(row, 7, toName);
        list->SetItemText(row, 8, memoText);
        // The transaction's key stays with the row, so a selected row can be traced back to its
        // record.
        list->SetItemData(row, rowKey);
        if (totals)
            AddToTotals(totals, type, attribute, card != 0, money);
    }
    // Also true when no transaction matches; the list is then empty and the totals are unchanged.
    return true;
}
