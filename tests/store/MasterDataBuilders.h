#pragma once
#include "store/tagTransfer.h"
#include "tests/store/BookFixture.h"

#include <QDate>
#include <QString>

// A real book for the master data tests, and small builders that add rows to it.
class MasterDataTest : public BookTest
{
};

namespace master_data {
// Each adds one row (failing the test when it cannot) and returns its key.
int Kind(const QString& name, int type, int order = 0);
int Account(int kind, const QString& name, double money = 0);
int Major(int kind, const QString& name, int order = 0);
int Minor(int major, int kind, const QString& name, int order = 0, int uses = 0);
// A transaction of the type (0 income, 1 expense, 2 transfer) on the date.
void Transaction(const QDate& date, int minorKey, int type, double money, int attribute = 0);
// A transaction booked through the transaction store, balances moved; returns its key.
int Booking(const QDate& date, int type, int minorKey, double money, int from, int to, int attribute, const QString& memo);
// A recurring schedule of the type with the packed template, next due as "#m/d/y#" or "y-m-d",
// period x, y as stored; returns its key.
int Schedule(int type, const QString& packed, const QString& next, int x, int y, int hori = 0, bool paused = false);
// A card expense in monthly instalments booked with its series as one unit, as the entry form
// books it (the first payment with the purchase); returns the stored purchase.
_tagTransfer InstalmentPurchase(const QDate& date, double total, int months, const QString& rate, const QString& memo, int card,
                                int minorKey = -1);
}
