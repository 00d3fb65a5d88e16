#pragma once
#include <QString>

// Transaction types (t_type) and the attribute codes (t_ttype) they carry.
namespace TransType {
constexpr int Income = 0;
constexpr int Expense = 1;
constexpr int Transfer = 2;
}

// One transaction (a row of t_transfer) as the dialogs, lists and schedules pass it. A plain
// value: -1 stands for "none" in the keys and codes.
struct _tagTransfer {
    int key = -1;          // t_key of the stored row
    int year = 0;
    int month = 0;
    int day = 0;
    int low = -1;          // minor category
    QString memo;          // at most 255 characters in the table
    int from = -1;         // paying account
    int to = -1;           // receiving account
    double money = 0.0;
    int type = -1;         // TransType
    int ttype = -1;        // attribute code
    int halbu = 0;         // -1 no instalment offered, 0 lump sum, 2..35 monthly instalments
    QString halburate;     // yearly instalment interest in percent, as typed
    double fee = 0.0;      // charged to the paying account on top of the amount
    int card = 0;          // 1 when paid with a credit card
};
