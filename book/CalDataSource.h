#pragma once
class ICalData;
class IListControl;

// The one data source every month calendar shows. Until the book's own source is installed,
// an empty one answers: no items, totals of 0.
ICalData* GetCalData();
// Installs a source (nullptr goes back to the empty one); the caller keeps it alive.
void SetCalData(ICalData* source);

// The day panes' lists, registered while the panes exist; the source refills them on Refresh.
extern IListControl* g_pIncomeDayList;
extern IListControl* g_pSpendingDayList;
