#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

class Decimal;
class Money;

// The text forms in which the book stores and shows dates and amounts. Dates are stored as
// "YYYY-MM-DD", with " HH:MM:SS" only when the time is not midnight, so that text order is date
// order; amounts are exact to four decimals.

struct DbDateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads "Y-M-D", "Y/M/D" or "M/D/Y" with an optional time "H:M[:S]" (a 'T' may separate them).
// False when the text is not a valid date.
bool ParseDbDate(QByteArrayView text, DbDateParts& parts);
bool ParseDbDate(const QString& text, DbDateParts& parts);
// Reads a date literal as written between '#' signs: "m/d/y", "y-m-d", optional time and AM/PM.
bool ParseJetDateLiteral(const QString& text, DbDateParts& parts);

QString CanonicalDateText(const DbDateParts& parts);
QString CanonicalDateText(const QDate& date);
QString CanonicalDateText(const QDateTime& dateTime);
QDateTime DateTimeFromParts(const DbDateParts& parts);

// A strftime-like rendering (%Y %y %m %d %H %I %M %S %p %%); an empty format means
// "%Y-%m-%d %H:%M:%S".
QString FormatDbDate(const DbDateParts& parts, const QString& format = QString());

// What a column's declared type makes of its values when they are read.
enum class DbColumnKind { Other, Integer, Currency, Double, Date, Bit, Text };
DbColumnKind ColumnKindOf(QByteArrayView declaredType);

// An amount rounded to four decimals: the decimal the double stands for, halves away from zero.
double RoundMoney(double value);
// The amount a stored double stands for (Money::FromDouble); 0 for infinities, NaN and doubles
// past the range, which stand for none.
Money MoneyOf(double value);
// The amount's text: at most four decimals, no grouping, no trailing zeros, never "-0".
QString MoneyText(double value);

// What the book keeps of an amount: a double holds 15 decimal digits exactly, and the currency
// columns keep four decimals.
constexpr int kAmountDigits = 15;
constexpr int kAmountDecimals = 4;
// Whether the book keeps the amount exactly, so that what is stored reads and shows back as these
// digits: at most 15 digits and 4 decimals (zeros that end the fraction not counted).
bool KeepsAmount(const Decimal& amount);
