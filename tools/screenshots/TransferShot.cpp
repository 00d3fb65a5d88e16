// Renders the transaction entry dialog over a small demonstration book into a PNG file
// (docs/screenshots/transaction-entry.png unless a path is given): a card expense being entered
// with a few frequent transactions beside it. Everything happens in a temporary home folder with
// the clock on 15 December 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_transfer docs/screenshots/transaction-entry.png
#include "app/CPWBApp.h"
#include "book/ui/CDlgTransfer.h"
#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/InputStore.h"
#include "store/PackedText.h"
#include "store/TransferStore.h"
#include "store/CADODatabase.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
using shots::Account;
using shots::Item;
using shots::Kind;

// Stores one frequent expense. The title and the parts are packed into a single text, with the
// attribute going in as ttype; the target account is left at the struct's default. False means
// that the row was not stored.
bool Template(const QString& title, const QString& memo, int low, double money, int from, int attribute)
{
    _tagTransfer parts;
    parts.memo = memo;
    parts.low = low;
    parts.money = money;
    parts.from = from;
    parts.ttype = attribute;
    return InsertInput(TransType::Expense, PackTransText(title, parts), nullptr);
}
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/transaction-entry.png"));

    // CreateDemoBook has already printed the reason, so only the exit code is left to give.
    if (!shots::CreateDemoBook())
        return 1;
    const int bank = Account(Kind(QStringLiteral("통장"), AccType::BankAccount, 0), QStringLiteral("급여통장"), 2450000);
    // The card starts below zero, unlike the other two accounts. Its key is used twice: by the
    // lunch template and as the paying account chosen in the dialog.
    const int card = Account(Kind(QStringLiteral("신용카드"), AccType::CreditCard, 1), QStringLiteral("생활카드"), -320000);
    const int cash = Account(Kind(QStringLiteral("현금"), AccType::General, 2), QStringLiteral("지갑"), 85000);
    // The bank account is wanted only as a row in the book; nothing refers to its key.
    Q_UNUSED(bank);
    const int living = Item(ItemKind::Expense, QStringLiteral("생활용품"), -1);
    const int appliance = Item(ItemKind::Expense, QStringLiteral("가전"), living);
    const int food = Item(ItemKind::Expense, QStringLiteral("식비"), -1);
    const int lunch = Item(ItemKind::Expense, QStringLiteral("외식"), food);
    const int snack = Item(ItemKind::Expense, QStringLiteral("간식"), food);
    const int transport = Item(ItemKind::Expense, QStringLiteral("교통"), -1);
    const int bus = Item(ItemKind::Expense, QStringLiteral("버스"), transport);
    // Stops at the first template that cannot be stored, which leaves ok false and skips the
    // dialog.
    bool ok = Template(QStringLiteral("회사 점심"), QStringLiteral("점심"), lunch, 9000, card, 2)
        && Template(QStringLiteral("출근 버스"), QString(), bus, 1450, cash, 7) && Template(QStringLiteral("아침 커피"), QStringLiteral("라떼"), snack, 4500, cash, 2);

    int code = 1;
    if (ok) {
        CDlgTransfer dialog(TransType::Expense);
        // Set between construction and show, so the category is in place before the dialog
        // appears.
        dialog.m_nPresetItem = appliance;
        dialog.show();
        shots::Wait(100);
        // The fields are reached by object name. findChild gives null for a name that does not
        // match, so renaming a widget in the dialog means changing it here too.
        dialog.findChild<QLineEdit*>(QStringLiteral("memoEdit"))->setText(QStringLiteral("세탁기"));
        dialog.findChild<QLineEdit*>(QStringLiteral("amountEdit"))->setText(QStringLiteral("1,200,000"));
        auto* pay = dialog.findChild<QComboBox*>(QStringLiteral("payAccountCombo"));
        // Looked up by account key rather than by position, so the order of the accounts in the
        // combo does not matter.
        pay->setCurrentIndex(pay->findData(card));
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand. This comes before the instalment and rate are filled in, so that whatever the
        // dialog does on a change of account cannot overwrite them later.
        emit pay->activated(pay->currentIndex());
        auto* months = dialog.findChild<QComboBox*>(QStringLiteral("instalmentCombo"));
        months->setCurrentIndex(months->findData(6));
        dialog.findChild<QLineEdit*>(QStringLiteral("rateEdit"))->setText(QStringLiteral("12"));
        // A second wait, so that repaints queued by the edits above are done before the window is
        // grabbed.
        shots::Wait(100);
        if (dialog.grab().save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
        dialog.reject();
    }
    // Runs on success and failure alike, after the dialog is destroyed and before the temporary
    // folder is removed.
    g_db.Close();
    return code;
}
