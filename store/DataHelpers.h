#pragma once
#include "platform/Decimal.h"
#include "platform/Money.h"

#include <QIODevice>
#include <QString>
#include <optional>

// The shared way to put text into SQL, show and read amounts, and write dates into SQL.

// Doubles every single quote, for a value inside a quoted SQL literal.
void EscapeQuote(QString& text);
QString EscapedQuote(QString text);

QString IntToStr(int value);
// Six decimals, locale-independent ("%f").
QString DoubleToStr(double value);
int MoneyStrToInt(const QString& text);
double MoneyStrToDouble(const QString& text);
// Every "," removed, the rest read exactly as an optional "-" and digits with at most one point;
// nothing for any other text.
std::optional<Decimal> MoneyStrToDecimal(const QString& text);
// The amount a shown amount text stands for: exactly, once every "," is removed; other text by its
// leading number as MoneyStrToDouble reads it (the one rule), 0 when it has none.
Money MoneyStrToMoney(const QString& text);
// A plain amount text ("-1234567.50") with the thousands (or ten-thousands) separators of the
// option in its whole part.
QString GroupedMoneyText(QString text);
// Thousands (or ten-thousands) separators; at most four decimals, or exactly two (halves away
// from zero) when that option is on and plain is false.
QString FormatMoney(const Money& amount, bool plain = false);
// The amount a stored double stands for (Money::FromDouble), shown as above.
QString FormatMoney(double amount, bool plain = false);
// The amount a form's amount field gives the book. While the field shows the text it was filled
// with, the amount it was filled with, to all its decimals: the two-decimal option shows fewer,
// and a book of an earlier build may hold an amount past the rule. Else the amount its text shows
// (0 for a text without a digit); nothing when that is not an amount the book keeps (KeepsAmount).
std::optional<double> FieldAmount(double filled, const QString& filledText, const QString& fieldText);
// What the book keeps of an amount, said where more is refused.
QString AmountRuleText();
// The date literal "#m/d/yyyy#".
QString DateToSql(int year, int month, int day);
bool FileExists(const QString& path);
// Writes the text with each "\n" as CR LF, in code page 949 or UTF-8; no line break is added.
bool WriteLine(QIODevice& file, const QString& text, bool cp949 = true);

// The date text of period edits and lists: "%d-%02d-%02d".
QString DateToString(int year, int month, int day);
// Splits at '-'; false (outputs untouched) when a part is missing.
bool StringToDate(const QString& text, int* year, int* month, int* day);
// Reads a period typed as two date texts into out[0..5]; shows a message when the start is later.
bool CheckDateRange(const QString& startText, const QString& endText, int out[6]);

// Posts the data-changed message to the main frame when one exists.
void NotifyDataChanged();
