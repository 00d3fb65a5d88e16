// Renders the report page and a chart over a demonstration book of 2026 into two PNG files
// (docs/screenshots/reports.png and docs/screenshots/chart.png unless paths are given): the
// monthly expense by major category of the year, and the year's expenses as a pie. Everything
// happens in a temporary home folder with the clock on 15 December 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_reports docs/screenshots/reports.png docs/screenshots/chart.png
#include "controls/CDbListCtrl.h"
#include "manage/rules/CChartData.h"
#include "manage/CDlgChart.h"
#include "manage/CDlgReport.h"
#include "manage/rules/ReportRules.h"
#include "store/CADODatabase.h"
#include "store/TransferStore.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// A year of a household: pay, fixed costs every month, everyday spending that varies with the
// month, and a few larger expenses.
struct Monthly {
    // Must match a minor name made in Categories, otherwise Book refuses the row.
    const char* minor;
    int type;
    // Base amount, to which the month's share of the step is added.
    double money;
    int attribute;
    // Added for month m: step × ((m × 7) % 5).
    double step;
};
// A row's position also sets its day: the first row falls on the 2nd, the second on the 4th, the
// tenth on the 20th. The amounts swing with the month: groceries (310000, step 24000) come to
// 334000 in March, where 21 % 5 is 1, and to 406000 in December, where 84 % 5 is 4.
const Monthly kMonthly[] = {
    {"월급", TransType::Income, 3200000, 0, 0},
    {"관리비", TransType::Expense, 180000, 7, 6000},
    {"휴대폰", TransType::Expense, 55000, 7, 0},
    {"장보기", TransType::Expense, 310000, 2, 24000},
    {"외식", TransType::Expense, 120000, 2, 31000},
    {"간식", TransType::Expense, 30000, 2, 4500},
    {"버스", TransType::Expense, 62000, 2, 1500},
    {"주유", TransType::Expense, 90000, 2, 15000},
    {"적금", TransType::Expense, 300000, 8, 0},
    {"도서", TransType::Expense, 18000, 3, 9000},
};
// A single expense; FillYear supplies the type and books it on the 25th of its month.
struct Once {
    int month;
    const char* minor;
    double money;
    int attribute;
};
const Once kOnce[] = {
    {2, "선물", 200000, 4}, {5, "선물", 350000, 4}, {7, "영화", 56000, 3}, {9, "선물", 400000, 4}, {12, "선물", 120000, 4}, {12, "영화", 28000, 3},
};

// Creates the categories and returns the key of each minor by its name, which is how the tables
// above refer to them.
QMap<QString, int> Categories()
{
    QMap<QString, int> minors;
    // The major is created first because its key is the parent of the minors. Names must be unique
    // across majors, since a second insert under the same name replaces the first key.
    const auto category = [&minors](int kind, const QString& major, const QStringList& names) {
        const int majorKey = shots::Item(kind, major, -1);
        for (const QString& name : names)
            minors.insert(name, shots::Item(kind, name, majorKey));
    };
    category(ItemKind::Income, QStringLiteral("급여"), {QStringLiteral("월급")});
    category(ItemKind::Expense, QStringLiteral("식비"), {QStringLiteral("장보기"), QStringLiteral("외식"), QStringLiteral("간식")});
    category(ItemKind::Expense, QStringLiteral("주거/통신"), {QStringLiteral("관리비"), QStringLiteral("휴대폰")});
    category(ItemKind::Expense, QStringLiteral("교통"), {QStringLiteral("버스"), QStringLiteral("주유")});
    category(ItemKind::Expense, QStringLiteral("문화"), {QStringLiteral("영화"), QStringLiteral("도서")});
    category(ItemKind::Expense, QStringLiteral("경조사"), {QStringLiteral("선물")});
    category(ItemKind::Expense, QStringLiteral("저축"), {QStringLiteral("적금")});
    return minors;
}

// Books one amount in 2026. The bank account is the target of an income and the source of anything
// else; the opposite side keeps the record's default.
bool Book(const QMap<QString, int>& minors, int bank, int month, int day, const char* minor, int type, double money, int attribute)
{
    _tagTransfer t;
    t.year = 2026;
    t.month = month;
    t.day = day;
    t.type = type;
    t.ttype = attribute;
    // An unknown name gives -1, which the test in the return statement rejects before anything is
    // inserted.
    t.low = minors.value(QString::fromUtf8(minor), -1);
    t.money = money;
    (type == TransType::Income ? t.to : t.from) = bank;
    return t.low > 0 && InsertTransfer(t);
}

// Books twelve months of the regular rows and then the single expenses. After the first failure
// the && skips every further booking, and the result is false.
bool FillYear()
{
    const QMap<QString, int> minors = Categories();
    const int bank = shots::Account(shots::Kind(QStringLiteral("통장"), AccType::BankAccount), QStringLiteral("급여통장"), 2450000);
    bool ok = bank > 0;
    for (int month = 1; month <= 12; ++month) {
        // Starts again each month. Doubled, it runs from 2 to 20 for the ten rows, which are valid
        // days even in February; a longer table has to stay within that limit.
        int day = 1;
        for (const Monthly& row : kMonthly)
            ok = ok && Book(minors, bank, month, day++ * 2, row.minor, row.type, row.money + row.step * ((month * 7) % 5), row.attribute);
    }
    for (const Once& row : kOnce)
        ok = ok && Book(minors, bank, row.month, 25, row.minor, TransType::Expense, row.money, row.attribute);
    return ok;
}

// Chooses a report by its row in the page's list, counted from 0. Qt signals a row change only
// when the row differs from the current one.
void SelectKind(CDlgReport& page, int position)
{
    page.findChild<QListWidget*>(QStringLiteral("kindList"))->setCurrentRow(position);
}
}

// Takes both pictures from one report page: first the page itself, then a chart built from the
// list after another report has been chosen.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString pageOutput = shots::OutputPath(QStringLiteral("docs/screenshots/reports.png"));
    const QStringList arguments = QApplication::arguments();
    // The first path is handled by OutputPath; the second is read here and is present only from
    // three arguments on.
    const QString chartOutput = arguments.size() > 2 ? arguments[2] : QStringLiteral("docs/screenshots/chart.png");

    // The year is booked only if the book could be created.
    if (!shots::CreateDemoBook() || !FillYear()) {
        std::fprintf(stderr, "the demonstration year could not be booked\n");
        return 1;
    }
    int code = 1;
    {
        CDlgReport page;
        page.resize(1300, 560);
        page.show();
        // Row 2 is the monthly expense by major category.
        SelectKind(page, 2);
        shots::Wait(100);
        page.List()->SelectItem(0, true);
        shots::Wait(100);
        // Grabbed now, because the steps below change the dates and the report on this same page.
        const bool pageSaved = page.grab().save(pageOutput);

        // The year's expenses by major category as a pie.
        page.findChild<QLineEdit*>(QStringLiteral("startDateEdit"))->setText(QStringLiteral("2026-01-01"));
        page.findChild<QLineEdit*>(QStringLiteral("endDateEdit"))->setText(QStringLiteral("2026-12-31"));
        // Chosen after both dates are set, so the report covers the whole year.
        SelectKind(page, 0);
        // Declared before the chart, which receives a pointer to it, so the data outlives the
        // chart.
        CChartData data;
        // Reads the rows and title now on the page, so it must follow SelectKind. There is no wait
        // between them: the list has to be filled by the time SelectKind returns.
        BuildChartData(0, *page.List(), page.Title(), true, data);
        CDlgChart chart(&data);
        chart.resize(900, 600);
        chart.show();
        shots::Wait(200);
        const bool chartSaved = chart.grab().save(chartOutput);
        // Both images must have been saved; if either fails, no path is printed and the exit code
        // stays 1.
        if (pageSaved && chartSaved) {
            std::printf("%s\n%s\n", qPrintable(pageOutput), qPrintable(chartOutput));
            code = 0;
        }
    }
    // The block above has ended, so the page and chart are gone before the database closes.
    g_db.Close();
    return code;
}
