#pragma once
#include <QString>

// Number text that never depends on the locale: what goes into SQL, packed texts and the ini.
// Like printf("%.*f").
QString FormatFixed(double value, int decimals = 6);
// Halves round away from zero.
double RoundHalfAway(double value, int decimals = 0);
// Like atof/atoi: leading white space, an optional sign, the leading number; 0 when there is none.
double ParseLeadingDouble(const QString& text);
int ParseLeadingInt(const QString& text);
