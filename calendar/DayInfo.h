#pragma once
#include "calendar/CKoreanDate.h"

#include <QMap>
#include <QString>
#include <set>

// One special day: a built-in holiday or commemoration day, or one of the user's anniversaries.
struct _tagDayInfo
{
    int month = 0;      // 1..12, solar or lunar as calendar says
    int day = 0;        // 1..31
    int isHoliday = 0;  // built-in: 1 public holiday, 0 commemoration day; user: 2 flagged, 0 not
    int calendar = 1;   // 1 solar, 2 lunar
    QString name;       // may be empty
};

// The built-in tables, in their display order.
extern const _tagDayInfo g_SolarDayInfo[46];
extern const _tagDayInfo g_LunarDayInfo[10];

// Lookup tables, filled by the anniversary reload; keys from DayKey.
extern std::set<QString> g_setHolidayKeys;
extern std::set<QString> g_setUserHolidayKeys;
extern QMap<QString, QString> g_mapDayNames;
extern QMap<QString, QString> g_mapUserDayNames;

// "month,day" for a solar day, "month+100,day+100" for a lunar one (a leap month shares the key
// of its regular month).
QString DayKey(int month, int day, int calendar);

// Empties the four tables and fills them with the built-in days.
void LoadBuiltinDayInfo();
void AddUserDayInfo(const _tagDayInfo& info);
// Later names go first: "new,stored"; an empty name only fills an empty slot.
void AddDayName(const QString& key, const QString& name, QMap<QString, QString>& map);

// The public-holiday test on the built-in days alone, whether or not the tables are loaded:
// what business-day rules ask.
bool IsBuiltinHoliday(const CKoreanDate& date);
