// Renders the budget page over a small demonstration book into a PNG file
// (docs/screenshots/budget.png unless a path is given): December 2026 with its budget, the actual
// sums of it and the three months before, the month memo, and one budget cell being typed.
// Everything happens in a temporary home folder with the clock on 15 December 2026; run it
// offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_budget docs/screenshots/budget.png
#include "manage/CDlgBuget.h"
#include "manage/CMyEdit.h"
#include "manage/CMyListCtrl.h"
#include "store/CADODatabase.h"
#include "store/TransferStore.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

namespace {
enum { Income = TransType::Income, Expense = TransType::Expense, Transfer = TransType::Transfer };

// One booking in each of September to December 2026: the amount of each month, oldest first.
struct Monthly {
    int type;
    const char* minor;
    int day;
    double money[4];
    int attribute;
};
const Monthly kMonthly[] = {
    {Income, "월급", 25, {3200000, 3200000, 3200000, 3200000}, 0},
    {Expense, "외식", 6, {182000, 214000, 167000, 96000}, 2},
    {Expense, "장보기", 12, {265000, 241000, 288000, 173000}, 2},
    {Expense, "관리비", 1, {185000, 192000, 214000, 226000}, 7},
    {Expense, "버스", 3, {62000, 58000, 64000, 31000}, 2},
    {Expense, "주유", 9, {140000, 120000, 150000, 70000}, 2},
    {Expense, "휴대폰", 10, {55000, 55000, 55000, 55000}, 7},
    {Expense, "영화", 14, {28000, 0, 56000, 28000}, 3},
    {Transfer, "펀드", 20, {300000, 300000, 300000, 300000}, 6},
};

// December's budget by major, then the expected income and the savings line.
const std::pair<const char*, const char*> kBudget[] = {
    {"식비", "700,000"}, {"주거", "220,000"}, {"교통", "200,000"}, {"문화", "50,000"},
    {"[수입합계]", "3,200,000"}, {"[저축,투자이체]", "300,000"},
};

class DemoBook
{
public:
    bool Seed()
    {
        if (!shots::CreateDemoBook())
            return false;
        const int cash = shots::Account(shots::Kind(QStringLiteral("통장"), AccType::BankAccount), QStringLiteral("급여통장"), 2000000);
        const int savings = shots::Account(shots::Kind(QStringLiteral("저축"), AccType::BankAccount, 1), QStringLiteral("펀드계좌"), 0);
        Category(ItemKind::Income, QStringLiteral("급여"), {QStringLiteral("월급")});
        Category(ItemKind::Expense, QStringLiteral("식비"), {QStringLiteral("외식"), QStringLiteral("장보기")});
        Category(ItemKind::Expense, QStringLiteral("주거"), {QStringLiteral("관리비")});
        Category(ItemKind::Expense, QStringLiteral("교통"), {QStringLiteral("버스"), QStringLiteral("주유")});
        Category(ItemKind::Expense, QStringLiteral("통신"), {QStringLiteral("휴대폰")});
        Category(ItemKind::Expense, QStringLiteral("문화"), {QStringLiteral("영화")});
        Category(ItemKind::Transfer, QStringLiteral("저축이체"), {QStringLiteral("펀드")});

        bool ok = true;
        for (const Monthly& booking : kMonthly) {
            for (int i = 0; i < 4; ++i) {
                // December only up to today.
                if (booking.money[i] == 0 || (i == 3 && booking.day > 15))
                    continue;
                _tagTransfer t;
                t.year = 2026;
                t.month = 9 + i;
                t.day = booking.day;
                t.type = booking.type;
                t.ttype = booking.attribute;
                t.low = m_minors[QString::fromUtf8(booking.minor)];
                t.money = booking.money[i];
                t.from = booking.type == Income ? -1 : cash;
                t.to = booking.type == Income ? cash : booking.type == Transfer ? savings : -1;
                ok &= InsertTransfer(t);
            }
        }
        return ok;
    }

private:
    void Category(int kind, const QString& major, const QStringList& minors)
    {
        const int majorKey = shots::Item(kind, major, -1);
        for (const QString& minor : minors)
            m_minors[minor] = shots::Item(kind, minor, majorKey);
    }

    std::map<QString, int> m_minors;
};

int RowNamed(const CMyListCtrl& grid, const QString& name)
{
    for (int row = 0; row < grid.GetItemCount(); ++row)
        if (grid.GetItemText(row, 0) == name)
            return row;
    return -1;
}
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/budget.png"));

    DemoBook book;
    int code = 1;
    if (book.Seed()) {
        CDlgBuget page;
        page.resize(1120, 520);
        page.show();
        CMyListCtrl& grid = *page.Grid();
        // The budget typed and saved as a user would, so the remaining amounts follow it.
        for (const auto& [name, amount] : kBudget) {
            grid.MoveToCell(RowNamed(grid, QString::fromUtf8(name)), 4);
            grid.Editor()->setText(QString::fromUtf8(amount));
            grid.EndEdit();
        }
        page.MemoEdit()->setPlainText(QStringLiteral("12월은 관리비가 올라 주거 예산을 늘림.\n연말 모임이 많으니 외식 줄이기!"));
        page.OnBnClickedSaveAll();
        // The telephone's budget being typed.
        grid.MoveToCell(RowNamed(grid, QStringLiteral("통신")), 4);
        grid.Editor()->setText(QStringLiteral("60,000"));
        shots::Wait(150);
        if (page.grab().save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
        page.hide();
    }
    g_db.Close();
    return code;
}
