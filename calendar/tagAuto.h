#pragma once
#include <QString>

// One scheduled transaction as the dialogs and the store pass it.
struct _tagAuto
{
    int type = 0;      // transaction type
    QString datas;     // packed transaction text
    QString next;      // next due date: "%d-%02d-%02d" as read, a "#m/d/y#" literal when written
    int key = -1;      // -1 until stored
    int x = 0;         // 1..99 every x months; 0 every y days; 100 and more every x - 100 weeks
    int y = 0;         // day of the month (0 = last), number of days, or weekday 0 Sunday .. 6
    int hori = 0;      // holiday rule: 0 none, 1 next business day, 2 previous business day
    int paused = 0;
    int count = 0;     // -1 recurring, 0 paused, n >= 1 instalments left
};
