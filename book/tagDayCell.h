#pragma once
#include <QString>

// What one calendar day shows: the day's sums by transaction type and the title of its memo.
struct _tagDayCell
{
    double income = 0;
    double expense = 0;
    double transfer = 0;
    QString memo;  // empty when the day has no memo

    void Reset() { *this = _tagDayCell(); }
    bool IsEmpty() const { return income == 0 && expense == 0 && transfer == 0 && memo.isEmpty(); }
};

// The tooltip of a day's item: "수입 %s\n지출 %s \n이체 %s", a sum of 0 left blank.
QString FormatDayTotals(const _tagDayCell& item);
