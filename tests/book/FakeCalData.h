/*
 * Holds calendar day cells in a map and answers a calendar's reads from it, so that a test can
 * steer what is shown and check what was asked. Refresh decides which month is loaded, and
 * GetFirstItem offers only cells of that month, so a calendar sees nothing until it has refreshed.
 * Clicks, keys and refreshes are appended to public vectors in order of arrival, while replies
 * such as totals, tips and the double-click result come from public fields set by the test.
 */
#pragma once
#include "book/ICalData.h"

#include <QStringList>
#include <functional>
#include <map>
#include <vector>

// A data source that behaves like the book's: one loaded month of day cells, reloaded when the
// month changes or a reload is forced. It records what the calendar asked.
class FakeCalData : public ICalData
{
public:
    struct RefreshCall {
        CKoreanDate date;
        bool force;
        int incomeSel;
        int spendingSel;
        bool reloaded;
    };

    // The cell of a day (any month; only the loaded month is shown).
    _tagDayCell& Day(int year, int month, int day) { return m_days[CKoreanDate::DayNumber(year, month, day)]; }

    int GetFirstItem(CKoreanDate date, _tagDayCell* item) override
    {
        // Cells of other months may already be in the map, so the month is checked before the
        // lookup. On each return of 0 the caller's item is left untouched.
        if (date.GetYear() != loadedYear || date.GetMonth() != loadedMonth)
            return 0;
        const auto found = m_days.find(date.GetDayNumber());
        if (found == m_days.end() || found->second.IsEmpty())
            return 0;
        *item = found->second;
        return 1;
    }
    // A day has one cell at most, already given by GetFirstItem.
    bool GetNextItem(_tagDayCell*) override { return false; }
    // Unlike GetFirstItem this ignores the loaded month, and a day without a cell yields a default
    // one, still with true.
    bool GetItem(CKoreanDate date, int, _tagDayCell* item) override
    {
        const auto found = m_days.find(date.GetDayNumber());
        *item = found == m_days.end() ? _tagDayCell() : found->second;
        return true;
    }
    bool Refresh(CKoreanDate date, bool bForce, int nIncomeSel, int nSpendingSel) override
    {
        // The loaded month starts as 0/0, so the first refresh for a real date reloads without
        // force.
        const bool reload = bForce || date.GetYear() != loadedYear || date.GetMonth() != loadedMonth;
        if (reload) {
            loadedYear = date.GetYear();
            loadedMonth = date.GetMonth();
        }
        refreshes.push_back({date, bForce, nIncomeSel, nSpendingSel, reload});
        // Runs even when nothing was reloaded, and after the call was recorded.
        if (fillDayLists)
            fillDayLists(date, nIncomeSel, nSpendingSel);
        return reload;
    }
    void OnDayRClick(CKoreanDate date, int, int) override { dayRightClicks.push_back(date); }
    void OnItemRClick(CKoreanDate date, int index, int, int) override
    {
        itemRightClicks.push_back(date);
        itemIndexes.push_back(index);
    }
    bool OnDayDblClk(CKoreanDate date) override
    {
        dayDoubleClicks.push_back(date);
        return doubleClickChanges;
    }
    bool OnItemDblClk(CKoreanDate date, int index) override
    {
        itemDoubleClicks.push_back(date);
        itemIndexes.push_back(index);
        return doubleClickChanges;
    }
    QString GetDayTip(CKoreanDate date) override { return dayTip.isEmpty() ? QString() : dayTip + QString::number(date.GetDay()); }
    void OnDayKeyDown(int nChar, int, int) override { dayKeys.push_back(nChar); }
    void OnItemKeyDown(int nChar, int, int) override { itemKeys.push_back(nChar); }
    QString GetMonthTotal(int index) override { return totals.value(index); }

    int loadedYear = 0;
    int loadedMonth = 0;
    QStringList totals;
    QString dayTip;
    bool doubleClickChanges = false;
    // What the book's source does on every refresh: the day panes' lists refilled.
    std::function<void(const CKoreanDate&, int incomeSel, int spendingSel)> fillDayLists;
    std::vector<RefreshCall> refreshes;
    std::vector<CKoreanDate> dayRightClicks, itemRightClicks, dayDoubleClicks, itemDoubleClicks;
    // itemIndexes is shared by right clicks and double clicks on items, so its positions match one
    // date vector only while a test uses one of the two.
    std::vector<int> itemIndexes, dayKeys, itemKeys;

private:
    std::map<int, _tagDayCell> m_days;
};
