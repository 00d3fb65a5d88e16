#pragma once
#include <QDate>
#include <QString>

// The book is read by accounting months, which start on the basis day of the options: 1 gives
// calendar months, 0 the last day of each month, and a day that a month lacks starts that
// month's accounting month on the 1st of the next one. Each accounting month ends the day before
// the next one starts.

// One accounting month: the calendar month it belongs to and its first and last day.
struct AccountingMonth {
    int year = 0;
    int month = 0;
    QDate start;
    QDate end;
    // year * 100 + month: the key of its budget rows; every accounting month has its own.
    int Key() const { return year * 100 + month; }
};

// Days of a month of the Gregorian calendar.
int SolarMonthDays(int year, int month);
// The basis day of the options, 0 to 31; any other stored value counts as 1.
int BasisDay();

// The accounting month of calendar month (year, month); months outside 1 to 12 roll into the
// neighbouring years, so month - 3 names the third month before.
AccountingMonth GetAccountingMonth(int year, int month, int basisDay);
// The accounting month that contains the date.
AccountingMonth AccountingMonthOf(const QDate& date, int basisDay);

// The accounting month that contains today, under the options' basis day.
void GetAccountingPeriod(int& y1, int& m1, int& d1, int& y2, int& m2, int& d2);

// What the two period edits show, as date texts ("%d-%02d-%02d"). The step functions read what
// the edits hold (the start text, or the end text for stepping forward with a basis day of 0 or
// 29 to 31) and return false, leaving both texts alone, when that text names no real date.
void CurrentAccountingPeriodText(QString& startText, QString& endText);
bool PrevAccountingPeriodText(QString& startText, QString& endText, int basisDay);
bool NextAccountingPeriodText(QString& startText, QString& endText, int basisDay);
