#pragma once
#include <QString>

class Money;

// Number text that never depends on the locale: what goes into SQL, packed texts and the ini.
// Like printf("%.*f").
QString FormatFixed(double value, int decimals = 6);
// Halves round away from zero, in decimal: the decimal the double stands for (its shortest text)
// is rounded, so 1.00005 gives 1.0001 and a large amount comes back unchanged.
double RoundHalfAway(double value, int decimals = 0);
// What is shown rounds halves away from zero, and a double hides halves (29 / 200 × 100 is
// 14.4999…): shares are divided exactly from the amounts, whatever their size.
// part / whole × 100 with the given decimals ("12.3" for 49 of 400); empty when whole is 0.
QString FormatPercent(const Money& part, const Money& whole, int decimals);
// A value that is already a decimal quotient (1,250 won in units of 10,000 is 0.125): its
// shortest decimal text, rounded to the given decimals with halves away from zero ("0.13").
QString FormatRounded(double value, int decimals);
// Like atof/atoi: leading white space, an optional sign, the leading number; 0 when there is none.
double ParseLeadingDouble(const QString& text);
int ParseLeadingInt(const QString& text);
