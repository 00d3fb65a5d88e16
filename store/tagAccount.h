#pragma once
#include <QString>

// One account (a row of t_account). The check-card link is not part of it: it is read and
// written through the link functions of the account store.
struct _tagAccount {
    int key = 0;
    int kind = 0;          // at_key of its account kind
    QString name;
    QString number;        // account or card number
    double money = 0.0;    // balance
    double valuemoney = 0.0;
    QString rate;          // as typed
    QString month;         // contract term in months, as typed
    QString outday;        // maturity date, as typed
    double money_month = 0.0;
    double money_plus = 0.0;
    int transday = 0;      // day of the month of the regular transfer
    QString memo;
};
