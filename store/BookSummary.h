#pragma once
#include <QString>

// Sums over the whole book as display texts. A sum that finds nothing counts as 0; one that cannot
// be read leaves every text untouched and makes the function false, without a message: the caller
// names the cause (SumReadFailureText) and never shows 0 for it.

// The current accounting month's income, expense and expense other than fixed expense, as
// "m/d~m/d 수입(…) 지출(…) 고정외지출(…)" (the status bar's summary).
bool GetPeriodSummary(QString& text);

// The five totals over all accounts, each a label and an amount (the accounts page's fields):
// capital "자본: " (positive balances), debt "부채: " (negative balances), valuation "평가: "
// (positive balances, each account's positive valuation in place of its balance), long-term
// "장기: " (valuation plus the additional amounts of accounts with no negative balance and no
// positive valuation), real "실질: " (valuation plus debt).
bool GetAccountTotals(QString& capital, QString& debt, QString& valuation, QString& longTerm, QString& real);
// What a sum that could not be read is told as: the book's trouble, or "합계를 읽지 못했습니다.".
QString SumReadFailureText();
