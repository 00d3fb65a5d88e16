#pragma once
#include "platform/Money.h"

#include <QString>

// What one calendar day shows: the day's sums by transaction type and the title of its memo.
struct _tagDayCell
{
    Money income;
    Money expense;
    Money transfer;
    QString memo;  // empty when the day has no memo

    void Reset() { *this = _tagDayCell(); }
    bool IsEmpty() const { return income.IsZero() && expense.IsZero() && transfer.IsZero() && memo.isEmpty(); }
};

// The tooltip of a day's item: "수입 %s\n지출 %s \n이체 %s", a sum of 0 left blank.
QString FormatDayTotals(const _tagDayCell& item);
