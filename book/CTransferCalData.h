#pragma once
#include "book/ICalData.h"
#include "store/MonthData.h"

#include <functional>

// The book's data source for the month calendar: one loaded month of daily sums, memo titles and
// month totals, and the day panes refilled with the selected day's transactions on every refresh.
// Every calendar of the program shows the same one; the book must be open when it is made.
class CTransferCalData final : public ICalData
{
public:
    // Loads the month of today.
    CTransferCalData();

    int GetFirstItem(CKoreanDate date, _tagDayCell* item) override;
    bool GetNextItem(_tagDayCell* item) override;
    bool GetItem(CKoreanDate date, int index, _tagDayCell* item) override;
    bool Refresh(CKoreanDate date, bool bForce, int nIncomeSel, int nSpendingSel) override;
    void OnDayRClick(CKoreanDate date, int x, int y) override;
    void OnItemRClick(CKoreanDate date, int index, int x, int y) override;
    bool OnDayDblClk(CKoreanDate date) override;
    bool OnItemDblClk(CKoreanDate date, int index) override;
    QString GetDayTip(CKoreanDate date) override;
    void OnDayKeyDown(int nChar, int nRepCnt, int nFlags) override;
    void OnItemKeyDown(int nChar, int nRepCnt, int nFlags) override;
    QString GetMonthTotal(int index) override;

    // The day memo editor a double click opens for the solar date; true when it saved or deleted
    // the memo. Without one a double click changes nothing.
    using MemoEditor = std::function<bool(int year, int month, int day)>;
    static void SetMemoEditor(MemoEditor editor);

    // Reloads the loaded month from the open book (another user's book after a re-login).
    void Reload();
    int Year() const { return m_month.m_nYear; }
    int Month() const { return m_month.m_nMonth; }

private:
    bool IsLoaded(const CKoreanDate& date) const;

    MonthData m_month;
};
