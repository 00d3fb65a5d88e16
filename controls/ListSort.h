#pragma once
#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

// The orders in which a report list sorts the texts of one column (IListControl::SortType).
// Each text is read once into a key; rows are then ordered by their keys.
struct ListSortKey {
    QString text;
    double number = 0;
    Money amount;       // for amounts, exactly
    qint64 moment = 0; // milliseconds since an epoch, for dates
    bool valid = false; // a date could be read
};

ListSortKey MakeListSortKey(const QString& text, int sortType);
// Negative, zero or positive as a comes before, with or after b in ascending order.
// Unknown types and unreadable dates compare equal.
int CompareListSortKeys(const ListSortKey& a, const ListSortKey& b, int sortType);
int CompareListTexts(const QString& a, const QString& b, int sortType);
// The row order that sorts the texts: entry i is the old index of the row that goes to place i.
// Rows that compare equal keep their order, in both directions.
QList<int> SortedRowOrder(const QStringList& texts, int sortType, bool ascending);
// A date, optionally followed by a time, as ISO-like text ("2024-03-05", "2024/3/5 14:30")
// or in the user's locale; false when it is none.
bool ParseListDateTime(const QString& text, qint64* moment);
