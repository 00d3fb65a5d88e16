/*
 * Holds which data source the calendars read and the two day lists that a source fills. Until
 * SetCalData supplies a source, and again after it is given null, GetCalData returns a built-in
 * empty one, so callers get a usable pointer at any time.
 */
#include "book/CalDataSource.h"

#include "book/ICalData.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"

IListControl* g_pIncomeDayList = nullptr;
IListControl* g_pSpendingDayList = nullptr;

namespace {
class CEmptyCalData final : public ICalData
{
public:
    int GetFirstItem(CKoreanDate, _tagDayCell*) override { return 0; }
    bool GetNextItem(_tagDayCell*) override { return false; }
    bool GetItem(CKoreanDate, int, _tagDayCell* item) override
    {
        if (item)
            item->Reset();
        return true;
    }
    bool Refresh(CKoreanDate date, bool bForce, int, int) override
    {
        if (g_pIncomeDayList)
            g_pIncomeDayList->DeleteAllItems();
        if (g_pSpendingDayList)
            g_pSpendingDayList->DeleteAllItems();
        // Compared before the fields are overwritten. They start at 0, so the first refresh with a
        // real date reports a new month.
        const bool reload = bForce || date.GetYear() != m_nYear || date.GetMonth() != m_nMonth;
        m_nYear = date.GetYear();
        m_nMonth = date.GetMonth();
        return reload;
    }
    void OnDayRClick(CKoreanDate, int, int) override {}
    void OnItemRClick(CKoreanDate, int, int, int) override {}
    bool OnDayDblClk(CKoreanDate) override { return false; }
    bool OnItemDblClk(CKoreanDate, int) override { return false; }
    QString GetDayTip(CKoreanDate) override { return {}; }
    void OnDayKeyDown(int, int, int) override {}
    void OnItemKeyDown(int, int, int) override {}
    QString GetMonthTotal(int) override { return FormatMoney(0); }

private:
    int m_nYear = 0;
    int m_nMonth = 0;
};

CEmptyCalData g_emptyCalData;
ICalData* g_pCalData = nullptr;
}

ICalData* GetCalData()
{
    return g_pCalData ? g_pCalData : &g_emptyCalData;
}

void SetCalData(ICalData* source)
{
    // Only the pointer is kept: the source must outlive its use here, or be replaced before it is
    // destroyed.
    g_pCalData = source;
}
