#pragma once
#include <QString>

// One day read both as a Gregorian (solar) date and as a Korean lunar date, with its weekday.
// Lunar readings exist for the lunar years 1841 to 2043 (solar 1841-01-23 .. 2043-12-31).
// Every operation that takes a calendar reads 1 as solar and any other value as lunar.
class CKoreanDate
{
public:
    static constexpr int Solar = 1;
    static constexpr int Lunar = 2;

    // Today on the program's clock.
    CKoreanDate();
    // Today when the date is refused.
    CKoreanDate(int year, int month, int day, int calendar = Solar, bool leap = false);
    CKoreanDate(const CKoreanDate&) = default;
    CKoreanDate& operator=(const CKoreanDate&) = default;
    virtual ~CKoreanDate() = default;

    static bool IsValidDate(int year, int month, int day, int calendar, bool leap);
    // 0 for a month that does not exist (also a leap month asked for where there is none).
    static int MonthDays(int year, int month, int calendar, bool leap);
    // Proleptic Gregorian day count, 0001-01-01 = 1; -1 for an invalid date.
    static int DayNumber(int year, int month, int day);
    // 1 = Sunday .. 7 = Saturday.
    static int DayOfWeek(int year, int month, int day);
    static bool HasLeapMonth(int lunarYear, int month);

    bool SetDate(int year, int month, int day, int calendar = Solar, bool leap = false);
    void SetToday();
    bool Add(int years, int months, int days, int calendar = Solar);
    bool AddSolar(int years, int months, int days);
    bool AddLunar(int years, int months, int days);

    int GetYear(int calendar = Solar) const { return calendar == Solar ? m_nYear : m_nLunarYear; }
    int GetMonth(int calendar = Solar) const { return calendar == Solar ? m_nMonth : m_nLunarMonth; }
    int GetDay(int calendar = Solar) const { return calendar == Solar ? m_nDay : m_nLunarDay; }
    int GetDayOfWeek() const { return m_nDayOfWeek; }
    bool IsLeapMonth() const { return m_bLeapMonth; }
    int GetDayNumber() const { return DayNumber(m_nYear, m_nMonth, m_nDay); }
    int GetDaysInMonth(int calendar = Solar) const;
    int GetWeeksInMonth() const;
    int GetWeekOfMonth() const;

    // "2024년 02월 10일 토요일", or the lunar reading with "(윤달)" for a leap month.
    virtual QString Format(int calendar, int unused = 0) const;

    // Public holiday (built-in tables, the lunar new year's eve, Sundays); the user's flag goes
    // to pbUserFlagged and never makes a day a holiday.
    bool IsHoliday(bool* pbUserFlagged = nullptr) const;
    // The day's anniversary and built-in names joined with ","; true when there are any.
    bool GetDayInfo(QString& names) const;

private:
    bool SolarToLunar();
    bool LunarToSolar();

    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    int m_nLunarYear = 0;
    int m_nLunarMonth = 0;
    int m_nLunarDay = 0;
    int m_nDayOfWeek = 0;
    bool m_bLeapMonth = false;
};
