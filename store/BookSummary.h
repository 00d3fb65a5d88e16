#pragma once
#include <QString>

// Sums over the whole book as display texts. A sum that cannot be read (after "Select Error :")
// or finds nothing counts as 0.

// The current accounting month's income, expense and expense other than fixed expense, as
// "m/d~m/d 수입(…) 지출(…) 고정외지출(…)" (the status bar's summary).
void GetPeriodSummary(QString& text);

// The five totals over all accounts, each a label and an amount (the accounts page's fields):
// capital "자본: " (positive balances), debt "부채: " (negative balances), valuation "평가: "
// (positive balances, each account's positive valuation in place of its balance), long-term
// "장기: " (valuation plus the additional amounts of accounts with no negative balance and no
// positive valuation), real "실질: " (valuation plus debt).
void GetAccountTotals(QString& capital, QString& debt, QString& valuation, QString& longTerm, QString& real);
