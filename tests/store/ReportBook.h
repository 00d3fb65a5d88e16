#pragma once
#include <QDate>
#include <QString>

// The book of the report tests: the rows the report builders read, written as they are stored.
namespace report_book {
// A transaction row as stored, no balance moved (minor -1: no category).
void Transaction(const QDate& date, int minor, int type, double money, int attribute, const QString& memo = QString(), bool card = false);
// An account row with its balance, valuation and additional amount.
void AccountRow(int kind, const QString& name, double money, double value = 0, double plus = 0);
// 2023 and 2024: two income majors, three expense majors (two of equal order), a transfer
// category, an expense without a category, and accounts of every balance shape, one of them
// under a deleted account kind. Into the open book.
void FillTwoYearBook();
}
