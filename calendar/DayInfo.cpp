/*
 * Keeps the tables of special days and answers from them whether a date is a holiday and which
 * names it carries. Each day becomes a text key, and a date is looked up under both its solar and
 * its lunar key. LoadBuiltinDayInfo has to run before AddUserDayInfo, because it empties the
 * user's tables too. IsHoliday and GetDayInfo read these shared tables, while IsBuiltinHoliday
 * keeps a set of its own and needs no loading.
 */
#include "calendar/DayInfo.h"

std::set<QString> g_setHolidayKeys;
std::set<QString> g_setUserHolidayKeys;
QMap<QString, QString> g_mapDayNames;
QMap<QString, QString> g_mapUserDayNames;

namespace {
_tagDayInfo Solar(int month, int day, const char* name, int isHoliday = 0)
{
    return {month, day, isHoliday, CKoreanDate::Solar, QString::fromUtf8(name)};
}
_tagDayInfo Lunar(int month, int day, const char* name, int isHoliday = 0)
{
    return {month, day, isHoliday, CKoreanDate::Lunar, QString::fromUtf8(name)};
}
constexpr int H = 1;
}

// The size is fixed here and in the header. With a row too few the last element keeps its default
// values and loads as a nameless day "0,0"; a row too many does not compile.
const _tagDayInfo g_SolarDayInfo[46] = {
    Solar(1, 1, "신정", H), Solar(3, 1, "3.1절", H), Solar(3, 3, "납세자의 날"),
    Solar(3, 19, "상공의 날"), Solar(3, 22, "물의 날"), Solar(4, 1, "만우절"), Solar(4, 5, "식목일"),
    Solar(4, 7, "보건의 날"), Solar(4, 13, "임시정부수립"), Solar(4, 19, "4.19혁명"),
    Solar(4, 20, "장애인의 날"), Solar(4, 21, "과학의 날"), Solar(4, 22, "정보통신의 날"),
    Solar(5, 1, "근로자의 날"), Solar(5, 5, "어린이날", H), Solar(5, 8, "어버이날"),
    Solar(5, 15, "스승의 날"), Solar(5, 18, "5.18민주화운동"), Solar(5, 19, "성년의 날"),
    Solar(5, 25, "방재의 날"), Solar(5, 31, "바다의 날"), Solar(6, 5, "환경의 날"),
    Solar(6, 6, "현충일", H), Solar(6, 25, "6.25사변일"), Solar(7, 17, "제헌절"),
    Solar(8, 15, "광복절", H), Solar(9, 18, "철도의 날"), Solar(10, 1, "국군의 날"),
    Solar(10, 2, "노인의 날"), Solar(10, 3, "개천절", H), Solar(10, 8, "재향군인의 날"),
    Solar(10, 9, "한글날"), Solar(10, 15, "체육의 날"), Solar(10, 20, "문화의 날"),
    Solar(10, 21, "경찰의 날"), Solar(10, 24, "국제연합일"), Solar(10, 28, "저축의 날"),
    Solar(11, 3, "학생의 날"), Solar(11, 9, "소방의 날"), Solar(11, 11, "농업인의 날"),
    Solar(11, 17, "순국선열의 날"), Solar(11, 30, "무역의 날"), Solar(12, 3, "소비자의 날"),
    Solar(12, 5, "국민교육헌장선포일"), Solar(12, 10, "세계인권선언기념일"), Solar(12, 25, "성탄절", H),
};

// Rows with an empty name are holidays without a text of their own. The last day of lunar month 12
// cannot be a row, since it is day 29 or 30 depending on the year; IsHolidayByKeys works it out.
const _tagDayInfo g_LunarDayInfo[10] = {
    Lunar(1, 1, "설날", H), Lunar(1, 2, "", H), Lunar(1, 15, "정월대보름"),
    Lunar(3, 27, "충무공탄신일"), Lunar(4, 8, "석가탄신일", H), Lunar(5, 5, "단오"),
    Lunar(7, 7, "칠석"), Lunar(8, 14, "", H), Lunar(8, 15, "추석", H), Lunar(8, 16, "", H),
};

QString DayKey(int month, int day, int calendar)
{
    // Adding 100 keeps the two calendars apart within one set or map: solar 8/15 gives "8,15" and
    // lunar 8/15 gives "108,115".
    if (calendar == CKoreanDate::Lunar)
        return QStringLiteral("%1,%2").arg(month + 100).arg(day + 100);
    return QStringLiteral("%1,%2").arg(month).arg(day);
}

void AddDayName(const QString& key, const QString& name, QMap<QString, QString>& map)
{
    auto it = map.find(key);
    if (it == map.end())
        map.insert(key, name);
    else if (!name.isEmpty())
        *it = it->isEmpty() ? name : name + QLatin1Char(',') + *it;
}

namespace {
template <typename F>
void ForEachBuiltinDay(F f)
{
    for (const _tagDayInfo& info : g_SolarDayInfo)
        f(info);
    for (const _tagDayInfo& info : g_LunarDayInfo)
        f(info);
}
}

void LoadBuiltinDayInfo()
{
    g_setHolidayKeys.clear();
    g_setUserHolidayKeys.clear();
    g_mapDayNames.clear();
    g_mapUserDayNames.clear();
    ForEachBuiltinDay([](const _tagDayInfo& info) {
        const QString key = DayKey(info.month, info.day, info.calendar);
        if (info.isHoliday != 0)
            g_setHolidayKeys.insert(key);
        AddDayName(key, info.name, g_mapDayNames);
    });
}

void AddUserDayInfo(const _tagDayInfo& info)
{
    const QString key = DayKey(info.month, info.day, info.calendar == CKoreanDate::Lunar ? CKoreanDate::Lunar
                                                                                           : CKoreanDate::Solar);
    if (info.isHoliday == 2)
        g_setUserHolidayKeys.insert(key);
    AddDayName(key, info.name, g_mapUserDayNames);
}

namespace {
QString SolarKey(const CKoreanDate& date)
{
    return DayKey(date.GetMonth(CKoreanDate::Solar), date.GetDay(CKoreanDate::Solar), CKoreanDate::Solar);
}

// Empty for a date without a lunar reading, so it matches no lunar row.
QString LunarKey(const CKoreanDate& date)
{
    if (date.GetYear(CKoreanDate::Lunar) == 0)
        return QString();
    return DayKey(date.GetMonth(CKoreanDate::Lunar), date.GetDay(CKoreanDate::Lunar), CKoreanDate::Lunar);
}

bool IsHolidayByKeys(const CKoreanDate& date, const std::set<QString>& holidayKeys)
{
    if (holidayKeys.count(SolarKey(date)) || holidayKeys.count(LunarKey(date)))
        return true;
    const int lunarYear = date.GetYear(CKoreanDate::Lunar);
    if (lunarYear != 0 && date.GetMonth(CKoreanDate::Lunar) == 12) {
        // In a year with a leap month 12 the eve is the last day of the leap month, not of the
        // regular one. If that month has 30 days, day 29 does not count and day 30 does.
        const bool leap = CKoreanDate::HasLeapMonth(lunarYear, 12);
        if (date.IsLeapMonth() == leap
            && date.GetDay(CKoreanDate::Lunar) == CKoreanDate::MonthDays(lunarYear, 12, CKoreanDate::Lunar, leap))
            return true;
    }
    // Sunday is 1. Saturday is no holiday here, so business-day code has to test for it
    // separately.
    return date.GetDayOfWeek() == 1;
}

QString Join(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QLatin1Char(',') + b;
}
}

bool IsBuiltinHoliday(const CKoreanDate& date)
{
    // Built once, at the first call, from the constant tables. Those are filled during program
    // start, so static initializers in other source files must not call this.
    static const std::set<QString> keys = [] {
        std::set<QString> set;
        ForEachBuiltinDay([&set](const _tagDayInfo& info) {
            if (info.isHoliday != 0)
                set.insert(DayKey(info.month, info.day, info.calendar));
        });
        return set;
    }();
    return IsHolidayByKeys(date, keys);
}

bool CKoreanDate::IsHoliday(bool* pbUserFlagged) const
{
    if (pbUserFlagged)
        *pbUserFlagged = g_setUserHolidayKeys.count(SolarKey(*this)) || g_setUserHolidayKeys.count(LunarKey(*this));
    return IsHolidayByKeys(*this, g_setHolidayKeys);
}

bool CKoreanDate::GetDayInfo(QString& names) const
{
    const QString solar = SolarKey(*this);
    const QString lunar = LunarKey(*this);
    // A key that is not in the map yields an empty text, and Join drops empty parts, so no stray
    // comma appears. Solar names stand before lunar ones in each group. A nameless day such as
    // lunar 1/2 can give false here although IsHoliday gives true.
    const QString user = Join(g_mapUserDayNames.value(solar), g_mapUserDayNames.value(lunar));
    const QString builtin = Join(g_mapDayNames.value(solar), g_mapDayNames.value(lunar));
    names = Join(user, builtin);
    return !names.isEmpty();
}
