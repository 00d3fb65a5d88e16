#pragma once
#include "book/ui/CDlgTransfer.h"
#include "book/ui/CNacWnd.h"
#include "book/ItemIndex.h"
#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/TransferStore.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A small book for the entry dialog: a wallet, a bank account and a credit card; expense, income
// and transfer categories; the clock on 15 December 2026.
class TransferBookTest : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        g_nLastAutoPickTick = 0;
        CDlgTransfer::s_ptTransferPos = QPoint(-1, -1);
        using namespace master_data;
        wallet = Account(Kind(QStringLiteral("현금"), AccType::General, 0), QStringLiteral("지갑"), 100000);
        bank = Account(Kind(QStringLiteral("은행"), AccType::BankAccount, 1), QStringLiteral("급여통장"), 500000);
        card = Account(Kind(QStringLiteral("카드"), AccType::CreditCard, 2), QStringLiteral("생활카드"), 0);
        food = Major(ItemKind::Expense, QStringLiteral("식비"));
        coffee = Minor(food, ItemKind::Expense, QStringLiteral("커피"));
        lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"));
        salary = Minor(Major(ItemKind::Income, QStringLiteral("급여")), ItemKind::Income, QStringLiteral("월급"));
        saving = Minor(Major(ItemKind::Transfer, QStringLiteral("저축")), ItemKind::Transfer, QStringLiteral("적금"));
    }
    void TearDown() override
    {
        g_wndNac.DestroyWindow();
        ClearItemIndex();
        BookTest::TearDown();
    }

    static double Balance(int key)
    {
        _tagAccount account;
        EXPECT_TRUE(GetAccount(key, account));
        return account.money;
    }

    // A booked transaction of the type on the 15th; its key.
    static int Book(int type, int low, double money, int from, int to, const QString& memo = QString(), int attribute = 2)
    {
        return master_data::Booking(QDate(2026, 12, 15), type, low, money, from, to, attribute, memo);
    }

    int wallet = -1, bank = -1, card = -1;
    int food = -1, coffee = -1, lunch = -1, salary = -1, saving = -1;
};

// Chooses the combo entry of the item data as the user does (the choice is reported).
inline void ChooseData(QComboBox* combo, int data)
{
    const int index = combo->findData(data);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}
