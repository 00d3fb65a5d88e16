// Renders the list of recurring transactions and the editor of one of them over a small
// demonstration book into one PNG file (docs/screenshots/schedules.png unless a path is given).
// Everything happens in a temporary home folder with the clock on 15 December 2026; run it
// offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_schedules docs/screenshots/schedules.png
#include "book/ui/CDlgAutoManager.h"
#include "book/ui/CDlgAutoTrans.h"
#include "controls/CDbListCtrl.h"
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/CADODatabase.h"
#include "store/CategoryStore.h"
#include "store/PackedText.h"
#include "store/UserDB.h"
#include "store/tagTransfer.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

namespace {
using shots::Account;
using shots::Item;
using shots::Kind;

// A recurring schedule; its key, or -1.
int Schedule(int type, const QString& title, const QString& memo, int low, double money, int from, int to, const QString& next, int x, int y,
             int hori = 0)
{
    // The transaction half of the schedule is built first, because it is not stored field by
    // field: it goes into the row as one packed text, while the type, next date, x, y and hori
    // keep fields of their own.
    _tagTransfer parts;
    parts.memo = memo;
    parts.low = low;
    parts.money = money;
    parts.from = from;
    parts.to = to;
    // Any type other than income or transfer falls through to 7. In this book the salary gets 0,
    // the savings transfer 6 and the three expenses 7.
    parts.ttype = type == TransType::Income ? 0 : type == TransType::Transfer ? 6 : 7;
    _tagAuto schedule;
    schedule.type = type;
    schedule.datas = PackTransText(title, parts);
    schedule.next = next;
    schedule.x = x;
    schedule.y = y;
    schedule.hori = hori;
    // The key is read only after InsertAuto has succeeded, so a failed insert gives -1 whatever
    // the struct holds.
    return InsertAuto(schedule) ? schedule.key : -1;
}
}

int main(int argc, char** argv)
{
    // Declared first so that it is destroyed last: the folder is deleted when main returns, after
    // the application object has gone.
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/schedules.png"));

    // Cleared before the book is created, so that it starts without default categories and holds
    // just the rows added below.
    UserDBHooks::importDefaultCodes = {};
    if (!CreateUserDB(QStringLiteral("가계부"), QStringLiteral("demo-pass"))) {
        std::fprintf(stderr, "the demonstration book could not be made\n");
        return 1;
    }
    const int bank = Account(Kind(QStringLiteral("통장"), AccType::BankAccount, 0), QStringLiteral("급여통장"), 2450000);
    const int savings = Account(Kind(QStringLiteral("저축"), AccType::General, 1), QStringLiteral("청약저축"), 1200000);
    const int cash = Account(Kind(QStringLiteral("현금"), AccType::General, 2), QStringLiteral("지갑"), 85000);
    const int housing = Item(ItemKind::Expense, QStringLiteral("주거"), -1);
    const int rent = Item(ItemKind::Expense, QStringLiteral("월세"), housing);
    // The inner call runs first and its key becomes the major of the outer one, so only the minor
    // category's key is kept.
    const int phone = Item(ItemKind::Expense, QStringLiteral("휴대폰"), Item(ItemKind::Expense, QStringLiteral("통신"), -1));
    const int pay = Item(ItemKind::Income, QStringLiteral("월급"), Item(ItemKind::Income, QStringLiteral("급여"), -1));
    const int deposit = Item(ItemKind::Transfer, QStringLiteral("청약"), Item(ItemKind::Transfer, QStringLiteral("저축"), -1));
    // This key is kept apart from the others because the editor below is opened by it.
    const int rentKey = Schedule(TransType::Expense, QStringLiteral("월세"), QStringLiteral("월세 자동이체"), rent, 550000, bank, -1,
                                 QStringLiteral("2026-12-24"), 1, 25, 2);
    // The chain stops at the first schedule that fails; ok is then false, no window is opened and
    // the exit code stays 1.
    const bool ok = rentKey > 0
        && Schedule(TransType::Income, QStringLiteral("월급"), QStringLiteral("급여"), pay, 3200000, -1, bank, QStringLiteral("2027-01-08"), 1, 10, 2) > 0
        && Schedule(TransType::Expense, QStringLiteral("휴대폰 요금"), QString(), phone, 1, bank, -1, QStringLiteral("2026-12-31"), 1, 0) > 0
        && Schedule(TransType::Transfer, QStringLiteral("청약저축"), QString(), deposit, 100000, bank, savings, QStringLiteral("2026-12-20"), 1, 20) > 0
        && Schedule(TransType::Expense, QStringLiteral("아이 용돈"), QStringLiteral("용돈"), -1, 20000, cash, -1, QStringLiteral("2026-12-18"), 102, 5)
            > 0;

    int code = 1;
    if (ok) {
        CDlgAutoTrans list(false, false);
        list.show();
        // The program never enters the application's own event loop, so this short wait is what
        // lets the shown window lay itself out and paint.
        shots::Wait(100);
        // The selection does not drive the editor, which takes rentKey; the two halves match only
        // while the rent is the first row.
        list.List()->SelectItem(0, true);
        CDlgAutoManager editor(rentKey);
        editor.show();
        shots::Wait(100);
        const QPixmap left = list.grab();
        const QPixmap right = editor.grab();
        // Side by side: the list, and the editor of its selected row.
        const int gap = 12;
        // The taller window sets the height. With windows 600 and 400 wide, the picture is 1012
        // wide, the dividing line stands at x = 606 and the editor starts at 612.
        QPixmap shot(left.width() + gap + right.width(), qMax(left.height(), right.height()));
        // A new pixmap has undefined contents, so the gap and the space below the shorter window
        // must be filled before drawing.
        shot.fill(list.palette().color(QPalette::Window));
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, left);
        painter.setPen(list.palette().color(QPalette::Mid));
        painter.drawLine(left.width() + gap / 2, 0, left.width() + gap / 2, shot.height());
        painter.drawPixmap(left.width() + gap, 0, right);
        // Painting has to end before the pixmap is saved.
        painter.end();
        if (shot.save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
        editor.reject();
        list.reject();
    }
    // Reached whether or not the picture was made. The dialogs went out of scope with the block
    // above, and the temporary folder still exists.
    g_db.Close();
    return code;
}
