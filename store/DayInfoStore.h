#pragma once
#include <QDateTime>
#include <QString>

class IListControl;

// One stored anniversary (table t_dayinfo).
struct _tagDayInfoRow
{
    int pkey = -1;  // -1 until stored
    int month = 0;
    int day = 0;
    bool isholi = false;   // the user asked for the day to be shown in colour
    bool islunar = false;  // month and day are lunar
    QString name;
};

// The anniversaries dialog's list: month, day, "예"/"아니오", "음력"/"양력", name, days left;
// item data the key. False (list untouched) when the query fails.
bool FillDayInfoList(IListControl* list);
// Writes the six texts of one anniversary into the list's row, the days left counted from now.
void SetDayInfoItem(IListControl& list, int item, const _tagDayInfoRow& row, const QDateTime& now);
// Refills the calendar's special days: the built-in days, then every stored anniversary with
// its name cut to 19 bytes of code page 949.
bool LoadDayInfoToCalendar();
// Reads one anniversary; false, the row untouched, when there is none or it cannot be read. read
// (when given) is false, without a message, when the read could not run.
bool GetDayInfo(int key, _tagDayInfoRow& row, bool* read = nullptr);
// What an anniversary that could not be read is told as: the book's trouble, or "기념일을 읽지 못했습니다.".
QString DayInfoReadFailureText();
// Stores a new anniversary and fills in its key; false without a message when the statement fails
// or the key cannot be read.
bool InsertDayInfo(_tagDayInfoRow& row);
// False when the statement fails or no anniversary has the row's key.
bool UpdateDayInfo(const _tagDayInfoRow& row);
bool DeleteDayInfo(int key);
// "N일" until this year's occurrence (a lunar one with its solar date "(y-m-d)"); false with an
// empty text once that day has begun.
bool DayInfoRemaining(const QDateTime& now, int month, int day, bool lunar, QString& text);
