// Renders the many-expense entry over a small demonstration book into a PNG file
// (docs/screenshots/many-expense.png unless a path is given): two expenses typed, the third being
// typed in its memo cell, the accounts showing what remains after the rows, and the frequent
// expenses beside the grid. Everything happens in a temporary home folder with the clock on
// 15 December 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_outgoings docs/screenshots/many-expense.png
#include "book/OutgoingRows.h"
#include "book/ui/CDlgOutgoings.h"
#include "book/ui/CEditList.h"
#include "store/CADODatabase.h"
#include "store/InputStore.h"
#include "store/PackedText.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {
using shots::Account;
using shots::Item;
using shots::Kind;

bool Template(const QString& title, int low, double money, int from, int attribute)
{
    _tagTransfer parts;
    parts.low = low;
    parts.money = money;
    parts.from = from;
    parts.ttype = attribute;
    return InsertInput(TransType::Expense, PackTransText(title, parts), nullptr);
}

// One typed row: the category, the account and the attribute by their keys, the memo, the amount.
void TypeRow(CDlgOutgoings& dialog, CEditList& grid, int row, const QString& major, int majorKey, const QString& minor, int minorKey,
             int account, int attribute, const QString& memo, const QString& amount)
{
    while (grid.GetItemCount() <= row)
        dialog.AddRow();
    grid.SetItemText(row, OutgoingCol::Major, major);
    grid.SetItemText(row, OutgoingCol::MajorKey, QString::number(majorKey));
    grid.SetItemText(row, OutgoingCol::Minor, minor);
    grid.SetItemText(row, OutgoingCol::MinorKey, QString::number(minorKey));
    if (account >= 0)
        grid.SetComboCell(row, ChoiceListOf(OutgoingCol::Account), account);
    grid.SetComboCell(row, ChoiceListOf(OutgoingCol::Attribute), attribute);
    grid.SetItemText(row, OutgoingCol::Memo, memo);
    grid.SetItemText(row, OutgoingCol::Amount, amount);
}
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/many-expense.png"));

    if (!shots::CreateDemoBook())
        return 1;
    const int cash = Account(Kind(QStringLiteral("현금"), AccType::General, 0), QStringLiteral("지갑"), 185000);
    const int bank = Account(Kind(QStringLiteral("통장"), AccType::BankAccount, 1), QStringLiteral("급여통장"), 2450000);
    const int card = Account(Kind(QStringLiteral("신용카드"), AccType::CreditCard, 2), QStringLiteral("생활카드"), -320000);
    const int food = Item(ItemKind::Expense, QStringLiteral("식비"), -1);
    const int lunch = Item(ItemKind::Expense, QStringLiteral("외식"), food);
    const int market = Item(ItemKind::Expense, QStringLiteral("장보기"), food);
    const int transport = Item(ItemKind::Expense, QStringLiteral("교통"), -1);
    const int bus = Item(ItemKind::Expense, QStringLiteral("버스"), transport);
    const int living = Item(ItemKind::Expense, QStringLiteral("생활용품"), -1);
    Item(ItemKind::Expense, QStringLiteral("세제"), living);
    const bool ok = Template(QStringLiteral("회사 점심"), lunch, 9000, card, 2) && Template(QStringLiteral("출근 버스"), bus, 1450, cash, 7)
        && Template(QStringLiteral("주말 장보기"), market, 0, bank, 2);

    int code = 1;
    if (ok) {
        CDlgOutgoings dialog;
        dialog.show();
        shots::Wait(100);
        auto* grid = dialog.findChild<CEditList*>(QStringLiteral("outgoingGrid"));
        TypeRow(dialog, *grid, 0, QStringLiteral("식비"), food, QStringLiteral("장보기"), market, bank, 2, QStringLiteral("주말 장보기"),
                QStringLiteral("84,300"));
        TypeRow(dialog, *grid, 1, QStringLiteral("교통"), transport, QStringLiteral("버스"), bus, cash, 7, QStringLiteral("출근"),
                QStringLiteral("1,450"));
        TypeRow(dialog, *grid, 2, QStringLiteral("식비"), food, QStringLiteral("외식"), lunch, card, 2, QString(), QStringLiteral("9,000"));
        dialog.FillAccountChoices();
        dialog.UpdateTotal();
        if (auto* memo = qobject_cast<QLineEdit*>(grid->EditCell(2, OutgoingCol::Memo)))
            memo->setText(QStringLiteral("팀 점심"));
        shots::Wait(100);
        code = shots::Save(dialog, output);
        dialog.reject();
    }
    g_db.Close();
    return code;
}
