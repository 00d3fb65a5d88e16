#pragma once
#include "calendar/CKoreanDate.h"
#include "book/tagDayCell.h"

#include <QString>

// What the month calendar asks of its data source: the items of each day, a reload when the
// shown date or the data changed, and the user's clicks and keys on days and items. The calendar
// never owns its source. Keys are Qt key codes, flags the keyboard modifiers.
class ICalData
{
public:
    virtual ~ICalData() = default;

    // Number of items of the day; the first one is copied to item.
    virtual int GetFirstItem(CKoreanDate date, _tagDayCell* item) = 0;
    // The next item of the day asked last; false when there is none.
    virtual bool GetNextItem(_tagDayCell* item) = 0;
    virtual bool GetItem(CKoreanDate date, int index, _tagDayCell* item) = 0;
    // The shown date (force: the data) changed; the day panes select the given rows (-1 the last).
    // True when the month was reloaded.
    virtual bool Refresh(CKoreanDate date, bool bForce, int nIncomeSel, int nSpendingSel) = 0;
    // Screen coordinates.
    virtual void OnDayRClick(CKoreanDate date, int x, int y) = 0;
    virtual void OnItemRClick(CKoreanDate date, int index, int x, int y) = 0;
    // True when the data changed and the calendar must reload.
    virtual bool OnDayDblClk(CKoreanDate date) = 0;
    virtual bool OnItemDblClk(CKoreanDate date, int index) = 0;
    virtual QString GetDayTip(CKoreanDate date) = 0;
    // Enter on a day without items.
    virtual void OnDayKeyDown(int nChar, int nRepCnt, int nFlags) = 0;
    // Other keys while the items have the keyboard.
    virtual void OnItemKeyDown(int nChar, int nRepCnt, int nFlags) = 0;
    // One of the eight month totals of the header, as money text (0 card expenses, 1 fixed,
    // 2 all minus fixed, 3 savings and investment, 4 all minus fixed minus savings, 5 income,
    // 6 investment transfers, 7 all expenses).
    virtual QString GetMonthTotal(int index) = 0;
};
