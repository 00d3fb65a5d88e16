#pragma once
#include "platform/Money.h"

#include <QString>

class IListControl;

// The filter codes of FillTransList.
enum TransFilter {
    TransFilterAll = 0,
    TransFilterIncome = 1,
    TransFilterExpense = 2,
    TransFilterFixed = 3,
    TransFilterCard = 4,
    TransFilterOnce = 5,
    TransFilterWasted = 6,
    TransFilterTransfer = 7,
    TransFilterNoCategory = 8,
    TransFilterAccount = 9,       // key: an account, paying or receiving
    TransFilterCategoryView = 10, // turned into 11 or 12 by the list page
    TransFilterHigh = 11,         // key: a major category
    TransFilterLow = 12,          // key: a minor category
    TransFilterMemo = 13,         // memo: the text the memo contains ('%' and '_' are wildcards)
    TransFilterAttributeView = 14, // turned into an attribute code by the list page
    TransFilterSavings = 15,
    TransFilterPlain = 16,
    TransFilterInvestTransfer = 17,
    TransFilterCount
};

// The slots of FillTransList's running totals.
enum TransTotal {
    TotalIncome = 0,
    TotalExpense,
    TotalInvestTransfer,
    TotalCard,
    TotalFixed,
    TotalOnce,
    TotalWasted,
    TotalSavings,
    TotalCount
};

// Lists the transactions from the first to the last day (both included) that pass the filter, in
// date and entry order: type, date "%d-%02d-%02d", major and minor category, amount, attribute
// (with "(카드)" for a card expense), paying and receiving account, memo; item data the key.
// When totals (TotalCount amounts, set by the caller) is given, each row adds its amount to the
// slots it belongs to. False for an unknown code, and when the query fails, after a message that
// names the cause; the list then keeps what it showed.
bool FillTransList(int y1, int m1, int d1, int y2, int m2, int d2, int code, const QString& memo, IListControl* list,
                   Money* totals, int key);
