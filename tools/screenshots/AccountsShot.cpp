// Renders the accounts page over a small demonstration book into a PNG file
// (docs/screenshots/accounts.png unless a path is given): cash, bank accounts, cards, savings and
// a flat, with the savings account shown in the form. Everything happens in a temporary home
// folder with the clock on 15 December 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_accounts docs/screenshots/accounts.png
#include "controls/CDbListCtrl.h"
#include "manage/CDlgAccount.h"
#include "store/AccountStore.h"
#include "store/CADODatabase.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Returns the key of the new account kind, or -1 when the insert fails, so a caller can test
// success with > 0.
int AddKind(const QString& name, int type, int order)
{
    int key = -1;
    return InsertAccType(name, type, order, &key) ? key : -1;
}

// Copies the arguments into an account record and returns its new key, or -1 on failure. Only the
// first four arguments are required; the rest default to zero or empty text. Neighbouring
// parameters share a type, so two swapped amounts or texts would still compile.
int AddAccount(int kind, const QString& name, const QString& number, double money, double value = 0, const QString& rate = QString(),
               const QString& term = QString(), const QString& maturity = QString(), double monthly = 0, double profit = 0, int transday = 0,
               const QString& memo = QString())
{
    _tagAccount account;
    account.kind = kind;
    account.name = name;
    account.number = number;
    account.money = money;
    account.valuemoney = value;
    account.rate = rate;
    account.month = term;
    account.outday = maturity;
    account.money_month = monthly;
    account.money_plus = profit;
    account.transday = transday;
    account.memo = memo;
    int key = -1;
    return InsertAccount(&key, account) ? key : -1;
}
}

// Exits with 0 only when the PNG has been saved. The temporary folder is declared first and
// therefore removed last, after the QApplication is gone.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/accounts.png"));

    if (!shots::CreateDemoBook())
        return 1;
    // The last argument numbers the kinds 0 to 5; the row selected further down depends on this
    // order.
    const int cash = AddKind(QStringLiteral("현금"), AccType::General, 0);
    const int bank = AddKind(QStringLiteral("통장"), AccType::BankAccount, 1);
    const int check = AddKind(QStringLiteral("체크카드"), AccType::CheckCard, 2);
    const int credit = AddKind(QStringLiteral("신용카드"), AccType::CreditCard, 3);
    const int savings = AddKind(QStringLiteral("적금/투자"), AccType::General, 4);
    const int property = AddKind(QStringLiteral("부동산"), AccType::NoIncomeExpense, 5);
    // These two keys are kept because the check card is linked to the pay account below.
    const int salary = AddAccount(bank, QStringLiteral("급여통장"), QStringLiteral("1002-345-678901"), 3450000);
    const int card = AddAccount(check, QStringLiteral("생활비 체크카드"), QStringLiteral("9410-****-****-2231"), 0);
    // The chain stops at the first failure. Both keys are tested before SetCheckLink uses them,
    // and the remaining accounts are added from left to right.
    const bool ok = cash > 0 && salary > 0 && card > 0 && SetCheckLink(card, salary)
        && AddAccount(cash, QStringLiteral("지갑"), QString(), 128000) > 0
        && AddAccount(bank, QStringLiteral("비상금 통장"), QStringLiteral("110-482-339120"), 1200000, 0, QStringLiteral("1.8%")) > 0
        && AddAccount(credit, QStringLiteral("가족카드"), QStringLiteral("5327-****-****-1004"), -428000) > 0
        && AddAccount(savings, QStringLiteral("주택청약"), QStringLiteral("201-09-118877"), 4800000, 0, QStringLiteral("2.8%"), QStringLiteral("120"),
                      QStringLiteral("2032-03-25"), 200000, 312000, 25, QStringLiteral("매월 25일 급여통장에서 자동이체"))
            > 0
        && AddAccount(savings, QStringLiteral("주식 계좌"), QStringLiteral("7012-33-41"), 5000000, 5630000, QStringLiteral("12.6%")) > 0
        && AddAccount(property, QStringLiteral("아파트 전세금"), QString(), 180000000) > 0;

    int code = 1;
    if (ok) {
        CDlgAccount page;
        page.resize(1070, 600);
        page.show();
        shots::Wait(100);
        // Rows count from 0. In kind order they are one cash account, two bank accounts, one check
        // card and one credit card (rows 0 to 4), so row 5 is the first savings account. An
        // account added to an earlier kind shifts this number.
        page.List()->SelectItem(5, true);
        shots::Wait(100);
        if (page.grab().save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
    }
    // The page has already been destroyed at the end of its block, so the database closes after
    // its last user and before the temporary folder is removed.
    g_db.Close();
    return code;
}
