/*
 * Serves the calendar from one month held in memory, m_month, which is replaced as a whole when a
 * refresh asks for another month or is forced. Lookups by day read that copy without going to the
 * store, so a change in the book shows only after a forced Refresh or a Reload. The day panes are
 * separate: Refresh refills them through the global list pointers on each call.
 */
#include "book/CTransferCalData.h"

#include "book/CalDataSource.h"
#include "platform/Clock.h"

namespace {
CTransferCalData::MemoEditor& MemoEditorHook()
{
    // One editor for all instances, empty until SetMemoEditor is called.
    static CTransferCalData::MemoEditor editor;
    return editor;
}

void CopyDay(const MonthDay& day, _tagDayCell* item)
{
    if (!item)
        return;
    item->income = day.income;
    item->expense = day.expense;
    item->transfer = day.transfer;
    item->memo = day.memo;
}
}

CTransferCalData::CTransferCalData()
{
    const QDate today = Clock::Today();
    LoadMonthData(today.year(), today.month(), &m_month);
}

bool CTransferCalData::IsLoaded(const CKoreanDate& date) const
{
    return date.GetYear() == m_month.m_nYear && date.GetMonth() == m_month.m_nMonth;
}

// Returns the number of items, 0 or 1. A date outside the loaded month counts as empty, and item
// may be null when only the count is wanted.
int CTransferCalData::GetFirstItem(CKoreanDate date, _tagDayCell* item)
{
    if (!IsLoaded(date))
        return 0;
    const MonthDay& day = m_month.m_days[date.GetDay()];
    if (day.income.IsZero() && day.expense.IsZero() && day.transfer.IsZero() && day.memo.isEmpty())
        return 0;
    CopyDay(day, item);
    return 1;
}

bool CTransferCalData::GetNextItem(_tagDayCell*)
{
    // A day shows at most one item.
    return false;
}

bool CTransferCalData::GetItem(CKoreanDate date, int, _tagDayCell* item)
{
    // Only the day number is used, so the date must lie in the loaded month; an empty day is
    // copied as it is.
    CopyDay(m_month.m_days[date.GetDay()], item);
    return true;
}

bool CTransferCalData::Refresh(CKoreanDate date, bool bForce, int nIncomeSel, int nSpendingSel)
{
    // The panes follow the selected day even when the month stays.
    if (g_pIncomeDayList)
        FillDayTransList(date.GetYear(), date.GetMonth(), date.GetDay(), true, g_pIncomeDayList, nIncomeSel);
    if (g_pSpendingDayList)
        FillDayTransList(date.GetYear(), date.GetMonth(), date.GetDay(), false, g_pSpendingDayList, nSpendingSel);
    // The result tells the caller whether the month data was replaced.
    if (!bForce && IsLoaded(date))
        return false;
    LoadMonthData(date.GetYear(), date.GetMonth(), &m_month);
    return true;
}

void CTransferCalData::Reload()
{
    LoadMonthData(m_month.m_nYear, m_month.m_nMonth, &m_month);
}

void CTransferCalData::OnDayRClick(CKoreanDate, int, int) {}

void CTransferCalData::OnItemRClick(CKoreanDate, int, int, int) {}

void CTransferCalData::SetMemoEditor(MemoEditor editor)
{
    MemoEditorHook() = std::move(editor);
}

bool CTransferCalData::OnDayDblClk(CKoreanDate date)
{
    // The month reloads only when the memo changed.
    return MemoEditorHook() && MemoEditorHook()(date.GetYear(), date.GetMonth(), date.GetDay());
}

bool CTransferCalData::OnItemDblClk(CKoreanDate date, int)
{
    return OnDayDblClk(date);
}

QString CTransferCalData::GetDayTip(CKoreanDate)
{
    return {};
}

void CTransferCalData::OnDayKeyDown(int, int, int) {}

void CTransferCalData::OnItemKeyDown(int, int, int) {}

QString CTransferCalData::GetMonthTotal(int index)
{
    // An index out of range gives an empty string instead of reading past the totals.
    return index >= 0 && index < MonthData::kTotals ? m_month.m_strTotals[index] : QString();
}
