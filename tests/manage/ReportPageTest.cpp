/*
 * Drives the report page and its chart window through their real widgets, then reads the outcome
 * back from the list, the chart, a PDF or an exported workbook. ReportPage prepares the book, a
 * fixed clock and an opener that records drill-downs, and ChartWindow adds ready-made chart data.
 * Menus and modal windows block the call that opens them, so such actions run under Watch, whose
 * timer answers them from inside their event loops. Filling the period edits does not run the
 * report, so tests follow it with a choice of kind or type. List contents are compared as text
 * rows or with reference files.
 */
#include "app/CChildView.h"
#include "book/ui/CDlgTransDetail.h"
#include "controls/CDbListCtrl.h"
#include "controls/rules/ListRows.h"
#include "manage/rules/CChartData.h"
#include "manage/CDlgChart.h"
#include "manage/CDlgReport.h"
#include "manage/rules/ReportRules.h"
#include "output/AppPrinter.h"
#include "output/CListCtrlPrint.h"
#include "output/CListPrintSetup.h"
#include "output/CViewPrintPreview.h"
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/store/ReportBook.h"
#include "tests/support/Golden.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/PdfText.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/RecordingPage.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QContextMenuEvent>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QUrl>
#include <QValueAxis>
#include <optional>

namespace {
// The visible texts of a chart window that are of one kind ("legendLabel", "pieNote"), in the
// order they were placed.
QList<const QGraphicsTextItem*> ChartTexts(const CDlgChart& chart, const char* kind)
{
    // A scene hands out its items topmost first unless told otherwise. Ascending order gives
    // siblings of equal depth as they were added, so that tests can pair the text at index i with
    // the slice at index i.
    QList<const QGraphicsTextItem*> texts;
    for (const QGraphicsItem* item : chart.ChartView()->scene()->items(Qt::AscendingOrder)) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text && text->isVisible() && text->objectName() == QLatin1String(kind))
            texts << text;
    }
    return texts;
}

// The report list as an in-memory list: texts, item data and colours.
MemoryList Copy(const CDbListCtrl& list)
{
    // Columns come first so that the cells have a place to go. Headings, alignments and widths are
    // copied too, so a changed width shows up in a comparison with a reference file.
    MemoryList copy;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        copy.InsertColumn(column, list.GetColumnHeading(column), list.GetColumnAlign(column), list.GetColumnWidth(column));
    for (int row = 0; row < list.GetItemCount(); ++row) {
        copy.InsertItem(row, list.GetItemText(row, 0));
        copy.SetItemData(row, list.GetItemData(row));
        // One variable serves the row colour and the cell colours. It is passed on only when the
        // getter reports a colour, so an uncoloured row or cell stays uncoloured instead of
        // turning into colour 0.
        ListColor color = 0;
        if (list.GetRowColor(row, &color))
            copy.SetRowColor(row, color);
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            copy.SetItemText(row, column, list.GetItemText(row, column));
            if (list.GetCellColor(row, column, &color))
                copy.SetCellColor(row, column, color);
        }
    }
    return copy;
}

// As the reference files of the report builders write a list.
QString Dump(const CDbListCtrl& list)
{
    return Copy(list).Dump();
}

// The width a cell needs to show the text whole.
int DrawnWidth(const CDbListCtrl& list, const QString& text)
{
    // An item view leaves the style's focus margin plus one pixel free on both sides of a text.
    // With a margin of 2, a text 50 pixels wide needs 50 + 2 * (2 + 1) = 56 pixels.
    return list.fontMetrics().horizontalAdvance(text) + 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
}

// Every date cell, item cell and every cell of the given amount columns shows its text whole.
void ExpectCellsWhole(const CDbListCtrl& list, const QList<int>& amountColumns)
{
    // Date and item columns are recognised by their heading, amount columns by their index. The
    // loop runs over the columns the list has, so amountColumns may name indexes beyond the last
    // one, as the monthly kinds do with 1 to 99.
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const QString heading = list.GetColumnHeading(column);
        if (heading != QStringLiteral("날짜") && heading != QStringLiteral("항목") && !amountColumns.contains(column))
            continue;
        for (int row = 0; row < list.GetItemCount(); ++row)
            EXPECT_GE(list.GetColumnWidth(column), DrawnWidth(list, list.GetItemText(row, column))) << "row " << row << ", column " << column;
    }
}

// Takes the bare name of a reference file. The data folder is a string literal that the
// preprocessor supplies, so it is joined to the rest of the path while compiling.
QString Golden(const char* name)
{
    return QStringLiteral(PW_STORE_TEST_DATA "/reports/%1.txt").arg(QString::fromUtf8(name));
}

// Gives one string per row with the cells joined by " | ", as in "식비 | 3,000". A blank cell leaves
// two separators with nothing between them.
QStringList Rows(const CDbListCtrl& list)
{
    return Copy(list).AllRows();
}

// What opened while an action ran: a popup menu (its entries; answered with the keys) and a
// modal window (handed to onModal, then closed). The watch ends with the action, so nothing
// carries over to the next one.
struct Opened {
    // Unset when no popup appeared, which lets a test tell "no menu" from a menu with entries.
    // Check it before taking the value.
    std::optional<QStringList> menu;
    bool modal = false;
};

// A menu or modal window keeps the action from returning while its own event loop runs. The timer
// fires inside that loop, records what is open and answers it, so the action can finish. Without
// this a test would hang at its first menu. The results are complete once Watch returns.
Opened Watch(const std::function<void()>& action, const QList<Qt::Key>& menuKeys = {Qt::Key_Escape},
             const std::function<void(QWidget&)>& onModal = {})
{
    Opened opened;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The popup is looked for before the modal window, so a menu opened over a modal window is
        // answered first and the window on a later tick.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QStringList entries;
            // The entries are read before the keys are sent, because the keys may choose an entry
            // and close the menu.
            for (const QAction* entry : menu->actions())
                entries << entry->text();
            opened.menu = entries;
            for (Qt::Key key : menuKeys)
                QTest::keyClick(menu, key);
            // Covers an empty key list and keys that leave the menu open: the menu has to go, or
            // the action would not return.
            if (menu->isVisible())
                menu->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            opened.modal = true;
            // The callback runs while the window is still open. Whatever a test wants to check
            // afterwards has to be copied out here, since the dialog may be gone when Watch
            // returns.
            if (onModal)
                onModal(*modal);
            // The callback may have closed the window itself, for example by pressing a button in
            // it. Otherwise it is closed here to end its loop.
            if (modal->isVisible())
                modal->close();
        }
    });
    poll.start();
    action();
    return opened;
}

// A freshly opened menu has no entry highlighted, so the first Down lands on the first entry and
// Return triggers it. The third and fourth entries are reached in the same way with three or four
// Downs.
const QList<Qt::Key> kFirstEntry{Qt::Key_Down, Qt::Key_Return};
const QList<Qt::Key> kSecondEntry{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return};

// A drill-down as the page asks for it.
struct Detail {
    // Start and end as year, month, day each: {2024, 1, 1, 2024, 1, 31} is January 2024 with both
    // end days included.
    std::array<int, 6> period{};
    // Tells whether key belongs to a major category or to a minor one.
    bool major = false;
    // The item data of the row that was clicked.
    int key = 0;
};

// The two-year book of the report builders, the clock in June 2024 (the year list offers 2022 to
// 2026) and calendar months.
class ReportPage : public MasterDataTest
{
protected:
    // The base fixture is set up before the book is filled. Clock and basis day have to be in
    // place before a test creates its page, because the page takes its first period and its years
    // from them: 15 June 2024 with basis day 1 gives 2024-06-01 to 2024-06-30.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        report_book::FillTwoYearBook();
        Clock::SetFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        // Some tests move the basis day to 25. Setting it here gives the next test calendar months
        // again.
        g_optBasisDay.SetInt(1);
        SetMainFrameObject(&mainWindow);
        mainWindow.show();
        // Replaces the detail window by a recorder, so a drill-down opens nothing and leaves its
        // arguments in details. The returned value tells the page whether the detail changed the
        // book and the report has to be built again.
        CDlgReport::SetDetailOpener([this](QWidget*, const int period[6], bool major, int key) {
            Detail detail;
            // The period arrives as a bare pointer to six numbers, so it is copied into the
            // record, where it outlives the call.
            std::copy(period, period + 6, detail.period.begin());
            detail.major = major;
            detail.key = key;
            details.append(detail);
            return detailChanges;
        });
    }

    void TearDown() override
    {
        // The opener is shared by the whole class and holds this fixture's address, so it has to
        // go before the fixture does.
        CDlgReport::SetDetailOpener({});
        // The same holds for the main frame: it points to a member of this fixture.
        SetMainFrameObject(nullptr);
        // Tests switch the shared printer to PDF output. The reset keeps that from reaching the
        // next test.
        ResetAppPrinter();
        MasterDataTest::TearDown();
    }

    // Takes dates as year-month-day text. It fills the two edits and leaves the list as it was, so
    // a test has to choose a kind or type afterwards to see the new period.
    static void SetPeriod(CDlgReport& page, const char* start, const char* end)
    {
        Child<QLineEdit>(page, "startDateEdit")->setText(QString::fromLatin1(start));
        Child<QLineEdit>(page, "endDateEdit")->setText(QString::fromLatin1(end));
    }

    // As the user picks them: each runs the report.
    static void ChooseKind(CDlgReport& page, int position) { Child<QListWidget>(page, "kindList")->setCurrentRow(position); }
    // Choosing the year that is already current is no change and runs nothing, so the kind chosen
    // before it must have run with that year. The assertion leaves this helper but not the calling
    // test.
    static void ChooseYear(CDlgReport& page, int year)
    {
        auto* years = Child<QListWidget>(page, "yearList");
        // The entries carry the year with its suffix: 2024 is looked up as "2024년". With the clock
        // in 2024, years outside 2022 to 2026 are not found.
        const QList<QListWidgetItem*> found = years->findItems(QStringLiteral("%1년").arg(year), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << year;
        years->setCurrentItem(found.first());
    }
    // A click on a radio button that is already checked still counts as a click. Tests use this to
    // run the same report again, for instance to get rid of edits made on the screen.
    static void ChooseType(CDlgReport& page, const char* radio) { Child<QRadioButton>(page, radio)->click(); }

    // A right click on the list; the first selected row is the one that counts.
    static void RightClick(CDlgReport& page)
    {
        // The context menu event goes straight to the viewport without a mouse press, so the
        // selection made by the test stays. Sending is synchronous: if the page opens its menu,
        // this returns after the menu has closed, so calls belong inside Watch.
        CDbListCtrl& list = *page.List();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), list.viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(list.viewport(), &event);
    }

    // Gives the first row whose cell equals the text. A repeated major name can be blank in a
    // minor report, so look for the minor name in column 1 there. The -1 comes with a recorded
    // failure, but the test goes on with it.
    static int RowOf(const CDbListCtrl& list, const QString& text, int column)
    {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, column) == text)
                return row;
        ADD_FAILURE() << "no row " << text.toStdString();
        return -1;
    }

    // Stands in for the main frame and serves as the parent of a chart.
    QWidget mainWindow;
    // Grows by one record per drill-down, so a test that drills more than once clears it in
    // between.
    QList<Detail> details;
    // What the recorder answers: true makes a drill-down look as if the book had been edited.
    bool detailChanges = false;
};
}

TEST_F(ReportPage, EveryKindRunsFromThePageByItsPlace)
{
    // Which kind of category a row's drill-down asks for, if the row has one.
    enum Drill { NoDrill, Major, Minor };
    // How the chart button answers: with a message, with a menu of two chart types, or with the
    // monthly bar chart at once.
    enum Chart { NoChart, PieOrBar, Monthly };
    struct Case {
        int position;
        const char* golden;  // the builder's reference rows: positions 7 and 8 run codes 8 and 7
        // Whether the kind takes its period from the year list. The other kinds hide that list.
        bool years;
        Drill drill;
        Chart chart;
        // Number of entries in the extra menu. Deleting the lines without an amount is the last
        // one for each kind.
        int extras;
        // Zero-based columns that hold amounts. They serve twice: their cells must show whole, and
        // the export must write them as numbers.
        QList<int> numberColumns;
        const char* title;
    };
    // The export names number columns up to 99 for the monthly kinds, however many the list has.
    // to99(2) gives the 98 indexes from 2 to 99.
    auto to99 = [](int first) {
        QList<int> columns;
        for (int column = first; column <= 99; ++column)
            columns << column;
        return columns;
    };
    const Case cases[] = {
        {0, "sums_expense_by_major_2023_2024", false, Major, PieOrBar, 4, {1}, "대분류 합계(2023/1/1 ~ 2024/12/31)"},
        {1, "sums_expense_by_minor_2023_2024", false, Minor, PieOrBar, 4, {2}, "소분류 합계(2023/1/1 ~ 2024/12/31)"},
        {2, "by_month_expense_major_2024", true, Major, Monthly, 4, to99(1), "2024년 월별 대분류 합계"},
        {3, "by_month_expense_minor_2024", true, Minor, Monthly, 4, to99(2), "2024년 월별 소분류 합계"},
        {4, "monthly_attr_2024", true, NoDrill, Monthly, 2, to99(1), "2024년 거래 속성별 합계"},
        {5, "balance_sheet", false, NoDrill, NoChart, 2, {2, 6}, "대차대조표 (2024년6월15일)"},
        {6, "income_statement_2023_2024", false, NoDrill, NoChart, 2, {3, 7}, "손익계산서(대분류/거래) (2023/1/1 ~ 2024/12/31)"},
        {7, "category_totals_2023_2024", false, NoDrill, NoChart, 2, {3, 7}, "손익계산서(대분류/요약) (2023/1/1 ~ 2024/12/31)"},
        {8, "expense_by_attr_2023_2024", false, NoDrill, NoChart, 2, {3, 7}, "손익계산서(지출속성/거래) (2023/1/1 ~ 2024/12/31)"},
        {9, "attr_category_totals_2023_2024", false, NoDrill, NoChart, 2, {3, 7}, "손익계산서(지출속성/요약) (2023/1/1 ~ 2024/12/31)"},
    };

    MessageBoxRecorder boxes;
    CDlgReport page;
    page.show();
    CDbListCtrl& list = *page.List();
    // One period serves all the cases. Kinds with a year list take 2024 from there instead, as
    // their titles and drill-down periods show.
    SetPeriod(page, "2023-01-01", "2024-12-31");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // From another kind, so the choice is a change.
        ChooseKind(page, c.position == 9 ? 0 : 9);
        ChooseKind(page, c.position);
        // Dates and amounts show whole in the list's font; the statements' date columns are widened
        // for it, else the list is the builder's.
        ExpectCellsWhole(list, c.numberColumns);
        // This has to come after the width check, since it takes back the page's widening. The
        // reference files hold the builder's 70 pixels, and a widened column would differ from
        // them.
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            if (list.GetColumnHeading(column) == QStringLiteral("날짜"))
                list.SetColumnWidth(column, 70);
        }
        EXPECT_TRUE(MatchesGolden(Golden(c.golden), Dump(list)));
        // Asks whether the list would show inside the page, which does not depend on the state of
        // the page's own window.
        EXPECT_EQ(Child<QListWidget>(page, "yearList")->isVisibleTo(&page), c.years);
        EXPECT_EQ(page.Title(), QString::fromUtf8(c.title));
        EXPECT_EQ(ExportNumberColumns(c.position).keys(), c.numberColumns);
        // The steps below read row 0, so an empty list ends the test here.
        ASSERT_GT(list.GetItemCount(), 0);

        // The drill-down: a menu with one entry for the category rows of 0 to 3 only.
        details.clear();
        list.SelectItem(0, true);
        const Opened drill = Watch([&] { RightClick(page); }, kFirstEntry);
        if (c.drill == NoDrill) {
            EXPECT_FALSE(drill.menu);
            EXPECT_TRUE(details.isEmpty());
        } else {
            EXPECT_EQ(drill.menu, QStringList{QStringLiteral("상세히 보기")});
            ASSERT_EQ(details.size(), 1);
            EXPECT_EQ(details[0].major, c.drill == Major);
            EXPECT_EQ(details[0].key, list.GetItemData(0));
            // With basis day 1 the year 2024 runs from 1 January to 31 December. The kinds without
            // a year list pass on the two dates of the edits.
            const std::array<int, 6> period = c.years ? std::array<int, 6>{2024, 1, 1, 2024, 12, 31} : std::array<int, 6>{2023, 1, 1, 2024, 12, 31};
            EXPECT_EQ(details[0].period, period);
        }

        // The chart: a menu whose dismissal still gives the bar chart, the monthly chart at once,
        // or a message. One selected row does not restrict the chart.
        boxes.Clear();
        // Filled from inside the dialog, because the chart and its data can be looked at only
        // while the window is open.
        int type = 0;
        QStringList series;
        const Opened chart = Watch([&] { ClickButton(page, "chartButton"); }, {Qt::Key_Escape}, [&](QWidget& window) {
            auto* dialog = qobject_cast<CDlgChart*>(&window);
            // In a lambda an assertion leaves the lambda alone. Watch then closes the window and
            // the test goes on with type 0 and no series.
            ASSERT_TRUE(dialog);
            type = dialog->ChartType();
            series = dialog->Data()->seriesNames;
        });
        switch (c.chart) {
        case NoChart:
            EXPECT_FALSE(chart.menu);
            EXPECT_FALSE(chart.modal);
            // The message starts with the kind's own text from the list, so its wording follows
            // the entry at that position.
            EXPECT_EQ(boxes.Texts(), QStringList{Child<QListWidget>(page, "kindList")->item(c.position)->text() +
                                                 QStringLiteral("\n\n차트를 그릴 수 없는 리포트 입니다.")});
            break;
        case PieOrBar:
            EXPECT_EQ(chart.menu, (QStringList{QStringLiteral("파이차트로"), QStringLiteral("막대차트로")}));
            EXPECT_EQ(type, CDlgChart::kTypeBar);
            EXPECT_EQ(series, QStringList{QStringLiteral("금액")});
            break;
        case Monthly:
            EXPECT_FALSE(chart.menu);
            EXPECT_EQ(type, CDlgChart::kTypeBar);
            // One series per row of the list, although row 0 is still selected.
            EXPECT_EQ(series.size(), list.GetItemCount());
            break;
        }

        // The default answer is Escape, so the menu is read and the list stays as it is for the
        // next kind.
        const Opened extras = Watch([&] { ClickButton(page, "extraButton"); });
        ASSERT_TRUE(extras.menu);
        EXPECT_EQ(extras.menu->size(), c.extras);
        EXPECT_EQ(extras.menu->last(), QStringLiteral("금액이 없는 라인 지우기(화면에서만 지우는것임)"));
    }
}

// The builders' 70-pixel month columns cut a month of ten million or more; the page widens them.
TEST_F(ReportPage, LargeMonthlyAmountsShowWhole)
{
    // Looks up the key of a minor category that the book already has, so the new amount falls into
    // an existing row.
    const int lunch = book_fixture::Rows(QStringLiteral("select it_key from t_item where it_name = '점심'")).toInt();
    // Nine digits with separators, 123,456,789, in the March column of 2024. The booking comes
    // before the page runs its report.
    report_book::Transaction(QDate(2024, 3, 10), lunch, 1, 123456789, 0);
    CDlgReport page;
    page.show();
    ChooseYear(page, 2024);
    for (const int position : {2, 3}) {
        SCOPED_TRACE(position);
        ChooseKind(page, position);
        ASSERT_GT(page.List()->GetItemCount(), 0);
        // Starts at column 1 for both kinds. By minor that column holds the minor name, so it is
        // checked along with the months.
        QList<int> months;
        for (int column = 1; column < page.List()->GetColumnCount(); ++column)
            months << column;
        ExpectCellsWhole(*page.List(), months);
    }
}

TEST_F(ReportPage, LongItemsOfTheIncomeStatementsShowWhole)
{
    const int lunch = book_fixture::Rows(QStringLiteral("select it_key from t_item where it_name = '점심'")).toInt();
    report_book::Transaction(QDate(2024, 3, 10), lunch, 1, 9000, 2, QStringLiteral("회사 근처 새로 생긴 칼국수집에서 동료들과 점심"));
    CDlgReport page;
    page.show();
    SetPeriod(page, "2024-03-01", "2024-03-31");
    // The four income statements, by major category and by expense attribute, each with single
    // transactions and as a summary.
    for (const int position : {6, 7, 8, 9}) {
        SCOPED_TRACE(position);
        ChooseKind(page, position);
        ASSERT_GT(page.List()->GetItemCount(), 0);
        // With no amount columns given, only the date and item columns are checked.
        ExpectCellsWhole(*page.List(), {});
    }
}

// On paper at every list size up to 12 points, with narrow and wide margins, each date and
// amount of the statement as the page widens it prints whole inside its cell; the item columns
// give the room.
TEST_F(ReportPage, PrintedIncomeStatementKeepsEveryDateAndAmountWhole)
{
    // A month as a household writes it, the memos as long as they come.
    const auto minor = [](const char* name) {
        return book_fixture::Rows(QStringLiteral("select it_key from t_item where it_name = '%1'").arg(QString::fromUtf8(name))).toInt();
    };
    struct Entry {
        int day;
        const char* minor;
        int type;
        double amount;
        const char* memo;
    };
    // Type 0 entries are income and type 1 entries expense, so both halves of the statement get
    // rows. The memos differ in length to give the item columns something to give way with.
    for (const Entry& e : {Entry{5, "점심", 1, 9000, "회사 근처 새로 생긴 칼국수집에서 동료들과 점심"}, Entry{12, "저녁", 1, 86500, "어머니 생신 기념 가족 외식 한정식"},
                           Entry{18, "간식", 1, 4800, "편의점 커피와 샌드위치"}, Entry{25, "월급", 0, 3250000, "3월 급여 (성과급 일부 포함)"},
                           Entry{28, "상여", 0, 1200000, "1분기 상여금"}, Entry{29, "월세", 1, 650000, "3월 월세 자동이체"}})
        report_book::Transaction(QDate(2024, 3, e.day), minor(e.minor), e.type, e.amount, e.type == 0 ? 0 : 2, QString::fromUtf8(e.memo));
    CDlgReport page;
    page.show();
    SetPeriod(page, "2024-03-01", "2024-03-31");
    ChooseKind(page, 6);
    const CDbListCtrl& list = *page.List();
    ASSERT_GT(list.GetItemCount(), 0);
    // Found by heading instead of by index. The fixed count after the loop makes sure that a
    // changed heading cannot quietly reduce what is checked.
    QList<int> whole;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        if (list.GetColumnHeading(column) == QStringLiteral("날짜") || list.GetColumnHeading(column) == QStringLiteral("금액"))
            whole << column;
    }
    ASSERT_EQ(whole.size(), 4);
    // Counts the filled date and amount cells of the list. The printed pages must account for the
    // same number, so a row lost between two pages is noticed.
    int cells = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        for (const int column : std::as_const(whole))
            cells += list.GetItemText(row, column).isEmpty() ? 0 : 1;
    }

    for (const int points : {8, 10, 12}) {
        for (const int marginMM : {10, 25}) {
            SCOPED_TRACE(testing::Message() << points << " pt, " << marginMM << " mm");
            // A new print job for each size and margin, so no measurement of the previous
            // combination is carried along.
            CListCtrlPrint job(&list);
            ListPrintSettings values = job.Values();
            values.listSize = points;
            values.margins.left = values.margins.right = marginMM;
            job.SetValues(values);
            // Every page is measured on the first and drawn on one of its own.
            RecordingPage first;
            // The drawing area has to be set before printing begins, because the job measures
            // there. Page count and rows per page are read after that call.
            CPrintInfo info;
            info.m_rectDraw = first.Rect();
            job.OnBeginPrinting(first, info);
            int checked = 0;
            for (int pageNumber = 1; pageNumber <= job.PageCount(); ++pageNumber) {
                RecordingPage paper;
                info.m_nCurPage = pageNumber;
                {
                    // The inner scope ends the painter before the recorded page is read.
                    QPainter painter(&paper);
                    job.OnPrint(painter, info);
                }
                const QList<QList<RecordingPage::Cell>> rows = paper.Rows();
                for (int slot = 0; slot < rows.size(); ++slot) {
                    // Turns a place on the page into a row of the list. With 40 rows per page,
                    // slot 3 of page 2 is row (2 - 1) * 40 + 3 = 43.
                    const int row = (pageNumber - 1) * job.RowsPerPage() + slot;
                    // Slots after the list's last row have no cell to compare with.
                    if (row >= list.GetItemCount())
                        break;
                    for (const int column : std::as_const(whole)) {
                        const QString text = list.GetItemText(row, column);
                        if (text.isEmpty())
                            continue;
                        // A column that was not recorded gives an empty cell here instead of an
                        // invalid access, and the assertion below reports it.
                        const RecordingPage::Cell& cell = rows[slot].value(column);
                        ASSERT_FALSE(cell.runs.isEmpty()) << text.toStdString();
                        // A text may be drawn in several runs. Joined they must give the whole
                        // text, and the first and last run must stay within the edges of the cell.
                        EXPECT_EQ(cell.Joined(), text) << "row " << row << ", column " << column;
                        EXPECT_GE(cell.runs.first().left, cell.left) << text.toStdString();
                        EXPECT_LE(cell.runs.last().right, cell.right) << text.toStdString();
                        ++checked;
                    }
                }
            }
            // Without this count the test would pass even if pages or rows were left out.
            EXPECT_EQ(checked, cells);
        }
    }
}

TEST_F(ReportPage, StartsOnThisMonthsExpensesByMajorCategory)
{
    CDlgReport page;
    page.show();
    EXPECT_EQ(Child<QLineEdit>(page, "startDateEdit")->text(), QStringLiteral("2024-06-01"));
    EXPECT_EQ(Child<QLineEdit>(page, "endDateEdit")->text(), QStringLiteral("2024-06-30"));
    EXPECT_EQ(page.Position(), 0);
    // Type 1 is expense, the type that the expense radio stands for.
    EXPECT_EQ(page.TransactionType(), 1);
    auto* years = Child<QListWidget>(page, "yearList");
    QStringList yearTexts;
    for (int i = 0; i < years->count(); ++i)
        yearTexts << years->item(i)->text();
    // Two years before and two after the clock's 2024.
    EXPECT_EQ(yearTexts, (QStringList{QStringLiteral("2022년"), QStringLiteral("2023년"), QStringLiteral("2024년"), QStringLiteral("2025년"),
                                      QStringLiteral("2026년")}));
    EXPECT_EQ(page.SelectedYear(), 2024);
    // The first kind reads its period from the edits, so the year list has no use yet and is
    // hidden.
    EXPECT_FALSE(years->isVisibleTo(&page));
    EXPECT_EQ(Rows(*page.List()), QStringList{QStringLiteral("식비 | 3,000")});

    // The type radios and the period buttons run the report again.
    ChooseType(page, "incomeRadio");
    // The book has no income in June 2024, so the same period now gives an empty list.
    EXPECT_TRUE(Rows(*page.List()).isEmpty());
    // Four steps back from June 2024 lead to February, where the book has a salary.
    ClickButton(page, "previousMonthButton");
    ClickButton(page, "previousMonthButton");
    ClickButton(page, "previousMonthButton");
    ClickButton(page, "previousMonthButton");
    EXPECT_EQ(Child<QLineEdit>(page, "startDateEdit")->text(), QStringLiteral("2024-02-01"));
    EXPECT_EQ(Rows(*page.List()), QStringList{QStringLiteral("급여 | 1,000,000")});
    ClickButton(page, "thisMonthButton");
    EXPECT_EQ(Child<QLineEdit>(page, "endDateEdit")->text(), QStringLiteral("2024-06-30"));
    EXPECT_TRUE(Rows(*page.List()).isEmpty());
}

TEST_F(ReportPage, AClickBelowTheEntriesKeepsKindAndYear)
{
    CDlgReport page;
    // The height leaves free room below the entries of both lists, which the clicks need.
    page.resize(861, 700);
    page.show();
    ChooseKind(page, 2);
    ChooseYear(page, 2023);
    const QStringList rows = Rows(*page.List());
    ASSERT_FALSE(rows.isEmpty());
    for (const char* name : {"kindList", "yearList"}) {
        SCOPED_TRACE(name);
        auto* list = Child<QListWidget>(page, name);
        // Three pixels above the lower edge of the viewport. The assertion that follows makes sure
        // no entry lies there, otherwise the click would simply choose one.
        const QPoint below(10, list->viewport()->height() - 3);
        ASSERT_FALSE(list->indexAt(below).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        // An item view may drop its selection when empty space is clicked. Title and rows must
        // still be those of the monthly report of 2023.
        EXPECT_EQ(page.Title(), QStringLiteral("2023년 월별 대분류 합계"));
        EXPECT_EQ(Rows(*page.List()), rows);
    }
}

TEST_F(ReportPage, PeriodIsCheckedBeforeEveryKind)
{
    MessageBoxRecorder boxes;
    CDlgReport page;
    page.show();
    // A one-day period is a period.
    SetPeriod(page, "2023-12-31", "2023-12-31");
    // The page starts on kind 0, so choosing kind 1 is a change and runs the report with the new
    // dates.
    ChooseKind(page, 1);
    EXPECT_TRUE(MatchesGolden(Golden("sums_one_day"), Dump(*page.List())));
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // A start after the end stops every kind, also those that read no period.
    SetPeriod(page, "2024-01-02", "2024-01-01");
    // The page stands on kind 1 when the loop begins, so each step is a change, kind 0 included.
    for (int position = 0; position < kReportKindCount; ++position) {
        boxes.Clear();
        ChooseKind(page, position);
        // Exactly one message per choice, and the list must be empty instead of still showing the
        // previous report.
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("시작날짜가 끝날짜보다 더 뒤입니다.")}) << position;
        EXPECT_EQ(page.List()->GetItemCount(), 0) << position;
    }
    // An unreadable date stops it silently.
    boxes.Clear();
    // The start has no day, so it cannot be read as a date.
    SetPeriod(page, "2024-01", "2024-01-31");
    // The loop left the page on the last kind, so kind 0 is a change again.
    ChooseKind(page, 0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(page.List()->GetItemCount(), 0);
}

// A yearly report short of one month's sums would pass for the whole year, and its sum row for the
// year's total: the page shows no row of it and the book's trouble.
TEST_F(ReportPage, AYearlyReportThatCannotBeReadShowsNoRow)
{
    CDlgReport page;
    page.show();
    struct Case {
        int position;
        const char* failing;  // the first month's sum
    };
    for (const Case& c : {Case{2, "select  highkey,  sum"}, Case{3, "select  t_low,  sum"}, Case{4, "select sum(t_money) from t_transfer where t_type=1 and t_ttype=7"}}) {
        SCOPED_TRACE(c.position);
        ChooseKind(page, c.position);
        // The undisturbed run gives rows. This shows that the empty list further down comes from
        // the failed read.
        ASSERT_GT(page.List()->GetItemCount(), 0);
        // Created after the good run, so it holds messages of the failing run alone.
        MessageBoxRecorder boxes;
        {
            // The failure is limited to this scope and hits one read.
            ReadFailsOnce failing(QString::fromLatin1(c.failing));
            // Run directly, since choosing the kind that is already current would not run the
            // report again.
            page.RunReport();
            // Proves that the prepared read was reached; otherwise the test would show nothing
            // about failures.
            EXPECT_EQ(failing.Tries(), 1);
        }
        EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
        EXPECT_EQ(page.List()->GetItemCount(), 0);
    }
}

TEST_F(ReportPage, SortingAndDeletingKeepEachRowsMajorName)
{
    CDlgReport page;
    page.show();
    CDbListCtrl& list = *page.List();
    SetPeriod(page, "2023-01-01", "2024-12-31");
    ChooseKind(page, 1);
    // A major name stands in the first of its rows only, the ones below are blank. Sorting or
    // deleting would tear such rows from their name, so the page fills the blanks first.
    ASSERT_EQ(list.GetItemText(1, 0), QString());

    // A click on the amount heading fills the names first, then sorts.
    QHeaderView* header = list.header();
    // Clicks ten pixels into the third heading. Its position is taken from the header, so the
    // column widths do not matter.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    // Ascending by value and not by text: as text, 1,000,000 would come before 30,000.
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("식비 | 간식 | 7,500"), QStringLiteral("식비 | 점심 | 30,000"), QStringLiteral("식비 | 저녁 | 80,000"),
                                       QStringLiteral("저축 | 적금 | 400,000"), QStringLiteral("주거 | 월세 | 1,000,000")}));

    // The next run has blanks again; the extra menu fills them.
    ChooseType(page, "expenseRadio");
    EXPECT_EQ(list.GetItemText(1, 0), QString());
    // The first entry is chosen by the same call that returns the entries, so the blanks are
    // already filled when the next line looks.
    EXPECT_EQ(Watch([&] { ClickButton(page, "extraButton"); }, kFirstEntry).menu->first(), QStringLiteral("비어있는 대분류 채우기"));
    EXPECT_EQ(list.GetItemText(1, 0), QStringLiteral("식비"));

    // The sum row sums from the amount column: the minor names are not summed.
    ChooseType(page, "expenseRadio");
    Watch([&] { ClickButton(page, "extraButton"); }, kSecondEntry);
    // Five categories and the sum row.
    ASSERT_EQ(list.GetItemCount(), 6);
    // 30,000 + 80,000 + 7,500 + 400,000 + 1,000,000 = 1,517,500. The cell of the minor names stays
    // blank.
    EXPECT_EQ(Rows(list).last(), QStringLiteral("합계 |  | 1,517,500"));
    // This item data marks the sum row. It is no category key, which is why the row has nothing to
    // drill into.
    EXPECT_EQ(list.GetItemData(5), kSumRowData);
    // No drill-down from the sum row.
    list.SelectItem(5, true);
    EXPECT_FALSE(Watch([&] { RightClick(page); }, kFirstEntry).menu);
    EXPECT_TRUE(details.isEmpty());

    // Deleting the selected rows names the majors first and sums again.
    list.SelectItem(RowOf(list, QStringLiteral("점심"), 1), false);
    // Adds a second row to the selection, so the deletion has two rows apart from each other to
    // remove.
    list.SetItemSelected(RowOf(list, QStringLiteral("월세"), 1), true);
    // Three Downs reach the entry that deletes the selected rows.
    Watch([&] { ClickButton(page, "extraButton"); }, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    // 80,000 + 7,500 + 400,000 = 487,500. The two food rows keep their major name after a row of
    // the same major was deleted, and the old sum row is replaced and not counted in.
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("식비 | 저녁 | 80,000"), QStringLiteral("식비 | 간식 | 7,500"), QStringLiteral("저축 | 적금 | 400,000"),
                                       QStringLiteral("합계 |  | 487,500")}));

    // Rows without amounts: the income minor of 2024 that had none goes.
    ChooseType(page, "incomeRadio");
    ChooseKind(page, 3);
    ASSERT_EQ(list.GetItemCount(), 3);
    // Four Downs reach the last entry, the one that removes lines without an amount.
    Watch([&] { ClickButton(page, "extraButton"); }, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QStringList minors;
    for (int row = 0; row < list.GetItemCount(); ++row)
        minors << list.GetItemText(row, 0) + QLatin1Char('/') + list.GetItemText(row, 1);
    // Both rows carry the major name, so this deletion fills the blanks as well.
    EXPECT_EQ(minors, (QStringList{QStringLiteral("급여/월급"), QStringLiteral("급여/상여")}));
}

// Every report that offers the sum row adds the amounts its cells stand for, exactly, whatever the
// two-decimal option shows: three categories of 0.125 sum to 0.375, shown 0.38 with the option
// (the rounded cells would make 0.39), and amounts of 15 digits to their exact sum. Each amount
// is booked in a month of its own in 2025, once in each of three new expense categories.
TEST_F(ReportPage, TheSumRowAddsTheAmountsAndNotTheirShownTexts)
{
    struct Amount {
        const char* name;
        double amount;
        const char* start;
        const char* end;
        // Indexed by the two-decimal option: element 0 is the text with the option off, element 1
        // with it on.
        const char* cell[2]; // option off, on
        const char* sum[2];
    };
    // The second amount tells the two ways of summing apart as well: three cells of
    // 12,345,678,901.23 would make 37,037,036,703.69, while the exact sum 37,037,036,703.7035 is
    // shown as 37,037,036,703.70.
    const Amount amounts[] = {
        {"three eighths", 0.125, "2025-01-01", "2025-01-31", {"0.125", "0.13"}, {"0.375", "0.38"}},
        {"fifteen digits, four decimals", 12345678901.2345, "2025-02-01", "2025-02-28", {"12,345,678,901.2345", "12,345,678,901.23"},
         {"37,037,036,703.7035", "37,037,036,703.70"}},
        {"fifteen whole digits", 999999999999999, "2025-03-01", "2025-03-31", {"999,999,999,999,999", "999,999,999,999,999.00"},
         {"2,999,999,999,999,997", "2,999,999,999,999,997.00"}},
    };
    // By major and by minor for the period, then by month for the year.
    const struct {
        int position;
        // The name that identifies a row stands in the column just before this one.
        int firstAmountColumn;
        bool monthly;
    } kinds[] = {{0, 1, false}, {1, 2, false}, {2, 1, true}, {3, 2, true}};

    // Major and minor share one name, and each major has one minor. The same name therefore finds
    // the row in a report by major and in one by minor.
    QList<int> minors;
    for (const QString& name : {QStringLiteral("가구"), QStringLiteral("가전"), QStringLiteral("공구")})
        minors << master_data::Minor(master_data::Major(ItemKind::Expense, name, 10), ItemKind::Expense, name, 1);
    for (int month = 1; month <= 3; ++month)
        for (int minor : minors)
            report_book::Transaction(QDate(2025, month, 10), minor, TransType::Expense, amounts[month - 1].amount, 2);

    CDlgReport page;
    page.show();
    CDbListCtrl& list = *page.List();
    for (int option = 0; option < 2; ++option) {
        // Set before the kinds are chosen, because the cells get their texts when the report is
        // built.
        g_optDollorDot.SetInt(option);
        for (int month = 1; month <= 3; ++month) {
            const Amount& a = amounts[month - 1];
            SetPeriod(page, a.start, a.end);
            for (const auto& kind : kinds) {
                SCOPED_TRACE(testing::Message() << a.name << ", option " << option << ", kind " << kind.position);
                // A detour over another kind, so that the following choice is a change and builds
                // the list without the sum row of the previous round.
                ChooseKind(page, 9);
                ChooseKind(page, kind.position);
                if (kind.monthly)
                    ChooseYear(page, 2025);
                const int nameColumn = kind.firstAmountColumn - 1;
                // A period report has one amount column, a monthly one has a column per month.
                // March by minor is column 2 + 3 - 1 = 4.
                const int column = kind.firstAmountColumn + (kind.monthly ? month - 1 : 0);
                // Checks the shown text first, so a wrong sum below cannot come from a wrong cell.
                ASSERT_EQ(list.GetItemText(RowOf(list, QStringLiteral("가전"), nameColumn), column), QString::fromUtf8(a.cell[option]));
                Watch([&] { ClickButton(page, "extraButton"); }, kSecondEntry);
                ASSERT_EQ(list.GetItemData(list.GetItemCount() - 1), kSumRowData);
                EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, column), QString::fromUtf8(a.sum[option]));

                // Summed again from the amounts left after a deletion.
                list.SelectItem(RowOf(list, QStringLiteral("가전"), nameColumn), false);
                Watch([&] { ClickButton(page, "extraButton"); }, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
                ASSERT_EQ(list.GetItemData(list.GetItemCount() - 1), kSumRowData);
                // Two of the three equal amounts are left. The expectation is computed from the
                // exact amount, 0.125 + 0.125 = 0.25, and formatted under the option in force.
                const Money amount = *Money::FromDouble(a.amount);
                EXPECT_EQ(list.GetItemText(list.GetItemCount() - 1, column), FormatMoney(amount + amount));
            }
        }
    }
}

TEST_F(ReportPage, DrillDownRunsTheReportAgainAfterAChange)
{
    CDlgReport page;
    page.show();
    CDbListCtrl& list = *page.List();
    SetPeriod(page, "2024-01-01", "2024-01-31");
    ChooseKind(page, 1);
    const int dinner = RowOf(list, QStringLiteral("저녁"), 1);
    // Kept to recognise the row after the report has been built again.
    const qint64 dinnerKey = list.GetItemData(dinner);

    // Dismissed: nothing opens.
    list.SelectItem(dinner, true);
    // The menu appears, but Escape chooses nothing, so no detail may be asked for.
    EXPECT_TRUE(Watch([&] { RightClick(page); }, {Qt::Key_Escape}).menu);
    EXPECT_TRUE(details.isEmpty());

    // Unchanged: the list stays as it is (here: without the deleted row).
    Watch([&] { ClickButton(page, "extraButton"); }, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    // The dinner row is now gone from the screen but still in the book. Its return is the sign
    // that the report was built again.
    const int rows = list.GetItemCount();
    list.SelectItem(0, true);
    Watch([&] { RightClick(page); }, kFirstEntry);
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details[0].period, (std::array<int, 6>{2024, 1, 1, 2024, 1, 31}));
    EXPECT_FALSE(details[0].major);
    // The recorder answered "no change", so the list must keep the deletion.
    EXPECT_EQ(list.GetItemCount(), rows);
    // Changed: the report is built again.
    detailChanges = true;
    list.SelectItem(0, true);
    Watch([&] { RightClick(page); }, kFirstEntry);
    // One row more: building the report anew brought dinner back, at its old place with its old
    // key.
    EXPECT_EQ(list.GetItemCount(), rows + 1);
    EXPECT_EQ(list.GetItemData(dinner), dinnerKey);

    // A monthly report drills into the accounting months it summed, whatever the edits hold.
    g_optBasisDay.SetInt(25);
    details.clear();
    ChooseKind(page, 2);
    ChooseYear(page, 2023);
    EXPECT_TRUE(MatchesGolden(Golden("by_month_expense_major_2023_basis25"), Dump(list)));
    list.SelectItem(0, true);
    Watch([&] { RightClick(page); }, kFirstEntry);
    ASSERT_EQ(details.size(), 1);
    // With basis day 25 the month of January 2023 starts on 25 January, and December ends on 24
    // January 2024.
    EXPECT_EQ(details[0].period, (std::array<int, 6>{2023, 1, 25, 2024, 1, 24}));
    EXPECT_TRUE(details[0].major);
    EXPECT_EQ(details[0].key, list.GetItemData(0));
}

TEST_F(ReportPage, ChartOfTwoSelectedMonthlyRowsInUnitsOfTenThousand)
{
    CDlgReport page;
    page.show();
    CDbListCtrl& list = *page.List();
    ChooseKind(page, 2);
    // Two selected rows restrict the chart to themselves, while a single one does not. The series
    // must follow the list's order.
    list.SelectItem(RowOf(list, QStringLiteral("주거"), 0), false);
    list.SetItemSelected(RowOf(list, QStringLiteral("저축"), 0), true);

    QList<QStringList> table;
    QString axisTitle;
    int type = 0;
    // No keys are needed, since a monthly report opens its chart without a menu.
    const Opened opened = Watch([&] { ClickButton(page, "chartButton"); }, {}, [&](QWidget& window) {
        auto* chart = qobject_cast<CDlgChart*>(&window);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->windowTitle(), QStringLiteral("차트"));
        type = chart->ChartType();
        table = ChartTable(*chart->Data());
        EXPECT_EQ(chart->Data()->title, QStringLiteral("2024년 월별 대분류 합계"));
        // The unit is the title of the vertical axis. If there is no such axis, the text stays
        // empty and the comparison below fails.
        const QList<QAbstractAxis*> axes = chart->ChartView()->chart()->axes(Qt::Vertical);
        axisTitle = axes.isEmpty() ? QString() : axes.first()->titleText();
    });
    EXPECT_FALSE(opened.menu);
    EXPECT_EQ(type, CDlgChart::kTypeBar);
    EXPECT_EQ(axisTitle, QStringLiteral("만원"));
    // A row of series names and one row for each of the twelve months.
    ASSERT_EQ(table.size(), 13);
    EXPECT_EQ(table[0], (QStringList{QString(), QStringLiteral("주거"), QStringLiteral("저축")}));
    // The values are divided by 10,000 to match the axis unit: 50 stands for 500,000 and 20 for
    // 200,000.
    EXPECT_EQ(table[1], (QStringList{QStringLiteral("1월"), QStringLiteral("50"), QStringLiteral("20")}));
    EXPECT_EQ(table[2], (QStringList{QStringLiteral("2월"), QStringLiteral("50"), QStringLiteral("0")}));
    EXPECT_EQ(table[3], (QStringList{QStringLiteral("3월"), QStringLiteral("0"), QStringLiteral("20")}));
}

TEST_F(ReportPage, PeriodChartAsAPieOrNoneForAnEmptyList)
{
    MessageBoxRecorder boxes;
    CDlgReport page;
    page.show();
    SetPeriod(page, "2023-01-01", "2024-12-31");
    // The page starts on kind 0, so a detour over kind 1 is needed to run kind 0 with the new
    // period.
    ChooseKind(page, 1);
    ChooseKind(page, 0);

    QStringList slices, legend, series;
    int type = 0;
    Watch([&] { ClickButton(page, "chartButton"); }, kFirstEntry, [&](QWidget& window) {
        auto* chart = qobject_cast<CDlgChart*>(&window);
        ASSERT_TRUE(chart);
        type = chart->ChartType();
        EXPECT_EQ(chart->Data()->labels, QStringList{QStringLiteral("금액")});
        series = chart->Data()->seriesNames;
        const QList<QAbstractSeries*> all = chart->ChartView()->chart()->series();
        ASSERT_EQ(all.size(), 1);
        // The drawn series is checked as well as the dialog's type, so a pie that is announced but
        // drawn as bars would fail.
        auto* pie = qobject_cast<QPieSeries*>(all.first());
        ASSERT_TRUE(pie);
        for (const QPieSlice* slice : pie->slices())
            slices << slice->label();
        for (const QGraphicsTextItem* label : ChartTexts(*chart, "legendLabel"))
            legend << label->toPlainText();
    });
    EXPECT_EQ(type, CDlgChart::kTypePie);
    EXPECT_EQ(series, (QStringList{QStringLiteral("식비"), QStringLiteral("주거"), QStringLiteral("저축")}));
    // The list's amounts are 117,500, 1,000,000 and 400,000, together 1,517,500. 117,500 /
    // 1,517,500 gives 7.7%, the other two 65.9% and 26.4%.
    EXPECT_EQ(slices, (QStringList{QStringLiteral("7.7%"), QStringLiteral("65.9%"), QStringLiteral("26.4%")}));
    EXPECT_EQ(legend, (QStringList{QStringLiteral("식비 (7.7%)"), QStringLiteral("주거 (65.9%)"), QStringLiteral("저축 (26.4%)")}));

    // A period without rows: the bar chart has nothing to draw.
    SetPeriod(page, "2030-01-01", "2030-01-31");
    ChooseType(page, "expenseRadio");
    // The second entry is the bar chart. The menu still opens for an empty list; the message takes
    // the place of the chart window.
    const Opened none = Watch([&] { ClickButton(page, "chartButton"); }, kSecondEntry);
    EXPECT_TRUE(none.menu);
    EXPECT_FALSE(none.modal);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("데이타가 없어서 그래프를 그릴수 없습니다.")});
}

TEST_F(ReportPage, PrintsAndExportsUnderItsTitle)
{
    ResetAppPrinter();
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    AppPrinter().setPageSize(QPageSize(QPageSize::A4));
    CDlgReport page;
    page.show();
    ChooseKind(page, 5);

    const QString pdf = HomeFolder() + QStringLiteral("/report.pdf");
    // Runs of spaces and line breaks in the extracted text are reduced to single spaces, so a
    // title that the extraction breaks up can still be found.
    auto pdfText = [&pdf] { return PdfText(pdf).simplified(); };
    PrintDialogRecorder dialogs;
    // The print dialog's answer and the setup's button press have to be arranged before the click,
    // because both windows block it.
    dialogs.QueuePdf(pdf);
    WhenModal<CListPrintSetup>([](CListPrintSetup& setup) { ClickButton(setup, "printButton"); });
    ClickButton(page, "printButton");
    QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("대차대조표 (2024년6월15일)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("전세대출"))) << text.toStdString();

    // The frame's print command prints the list without the setup.
    ASSERT_TRUE(QFile::remove(pdf));
    dialogs.QueuePdf(pdf);
    PwMessageEvent print(Msg::Command, Cmd::FilePrint, 0);
    QCoreApplication::sendEvent(&page, &print);
    text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("전세대출"))) << text.toStdString();

    // The export: amounts in columns 2 and 6 are numbers, the shares beside them text.
    ShellRecorder shell;
    ClickButton(page, "exportButton");
    ASSERT_EQ(shell.urls.size(), 1);
    const QString workbook = QUrl(shell.urls.first()).toLocalFile();
    EXPECT_TRUE(workbook.contains(QStringLiteral("대차대조표 (2024년6월15일)"))) << workbook.toStdString();
    QProcess unzip;
    // A workbook is a zip archive. With -p the sheet is written to standard output and nothing is
    // unpacked to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // Columns C and G are the zero-based columns 2 and 6. A cell with the plain value is a number,
    // without separators.
    for (const char* number : {"<c r=\"C4\"[^>]*><v>70000</v>", "<c r=\"G4\"[^>]*><v>300000</v>"})
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(number)).match(sheet).hasMatch()) << number;
    // The type "s" marks a cell whose text is kept in the workbook's shared strings, so the shares
    // in D and H are text.
    for (const char* share : {"<c r=\"D4\"[^>]*t=\"s\"", "<c r=\"H4\"[^>]*t=\"s\""})
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(share)).match(sheet).hasMatch()) << share;
}

TEST_F(ReportPage, IsPanelFiveOfTheView)
{
    CChildView view;
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelReport));
    auto* page = qobject_cast<CDlgReport*>(view.CurrentPanel()->GetWnd());
    ASSERT_TRUE(page);
    EXPECT_EQ(Rows(*page->List()), QStringList{QStringLiteral("식비 | 3,000")});
    // Shown again, it runs its report again: a row deleted from the screen comes back.
    page->List()->SelectItem(0, true);
    // Removes the row from the screen alone; the book still has the expense.
    DeleteSelectedRows(*page->List(), 1);
    // Leaves the page and comes back to it. The pointer is used again afterwards, so the view has
    // to keep the page while another panel is shown.
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelItem));
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelReport));
    EXPECT_EQ(Rows(*page->List()), QStringList{QStringLiteral("식비 | 3,000")});
}

// The amounts a detail list shows, summed.
double DetailSum(QWidget& window, int* rows = nullptr)
{
    // Reports a failure and returns 0 for another kind of window. A fatal assertion cannot be used
    // here, because it needs a function that returns nothing.
    auto* detail = qobject_cast<CDlgTransDetail*>(&window);
    EXPECT_TRUE(detail);
    if (!detail)
        return 0;
    double sum = 0;
    // The amounts stand in column 4 as formatted text and are turned back into numbers.
    for (int row = 0; row < detail->List()->GetItemCount(); ++row)
        sum += MoneyStrToDouble(detail->List()->GetItemText(row, 4));
    if (rows)
        *rows = detail->List()->GetItemCount();
    return sum;
}

TEST_F(ReportPage, DrillDownListsTheRowsOfTheClickedSum)
{
    MessageBoxRecorder boxes;
    // The view gives the page the category detail list.
    CChildView view;
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelReport));
    auto* page = qobject_cast<CDlgReport*>(view.CurrentPanel()->GetWnd());
    ASSERT_TRUE(page);
    CDbListCtrl& list = *page->List();
    SetPeriod(*page, "2023-01-01", "2024-12-31");
    // The click runs the report with the new period, though expense is already chosen.
    ChooseType(*page, "expenseRadio");
    const int food = RowOf(list, QStringLiteral("식비"), 0);
    ASSERT_EQ(list.GetItemText(food, 1), QStringLiteral("117,500"));

    // Deleting a row there builds the report again without it.
    list.SelectItem(food, true);
    double sum = 0;
    int rows = 0;
    double deleted = 0;
    // Answers the question that deleting a transaction asks.
    boxes.SetDefaultAnswer(Mb::IdYes);
    const Opened opened = Watch([&] { RightClick(*page); }, kFirstEntry, [&](QWidget& window) {
        // Summed before the deletion, so it can be compared with the amount of the clicked row.
        sum = DetailSum(window, &rows);
        auto* detail = qobject_cast<CDlgTransDetail*>(&window);
        ASSERT_TRUE(detail);
        detail->List()->SelectItem(0, true);
        deleted = MoneyStrToDouble(detail->List()->GetItemText(0, 4));
        ClickButton(*detail, "deleteButton");
    });
    EXPECT_TRUE(opened.modal);
    EXPECT_EQ(sum, 117500);
    EXPECT_EQ(rows, 7);
    EXPECT_GT(deleted, 0);
    // The row is looked up anew, because the list was built again. It must be lower by exactly the
    // deleted amount.
    EXPECT_EQ(MoneyStrToDouble(list.GetItemText(RowOf(list, QStringLiteral("식비"), 0), 1)), 117500 - deleted);

    // A monthly report under basis day 25: the detail lists what the row's twelve months summed.
    g_optBasisDay.SetInt(25);
    ChooseKind(*page, 2);
    ChooseYear(*page, 2023);
    const int row = RowOf(list, QStringLiteral("식비"), 0);
    double months = 0;
    // By major the name is column 0, so the column index equals the month.
    for (int month = 1; month <= 12; ++month)
        months += MoneyStrToDouble(list.GetItemText(row, month));
    list.SelectItem(row, true);
    Watch([&] { RightClick(*page); }, kFirstEntry, [&](QWidget& window) { sum = DetailSum(window); });
    EXPECT_EQ(sum, months);
    // Keeps an empty row from passing as 0 equal to 0.
    EXPECT_GT(months, 0);
}

namespace {
// Builds on the page's fixture for the printer reset and the main window; its tests open the chart
// directly with data of their own.
class ChartWindow : public ReportPage
{
protected:
    // Three categories, one of them named like markup.
    static CChartData Pie()
    {
        // One label with one value per series, so each series becomes a slice. The values add up
        // to 100,000, which makes the shares 30, 50 and 20 percent.
        CChartData data;
        data.title = QStringLiteral("<b>대분류</b> 합계");
        data.pie = true;
        data.keepType = false;
        data.AddLabel(QStringLiteral("금액"));
        data.AddSeries(QStringLiteral("식비")).append(30000);
        data.AddSeries(QStringLiteral("<i>주거</i> & 관리")).append(50000);
        data.AddSeries(QStringLiteral("저축")).append(20000);
        return data;
    }
};
}

TEST_F(ChartWindow, NamesAreDrawnAsTheyAreWritten)
{
    const CChartData data = Pie();
    CDlgChart chart(&data);
    chart.show();
    QStringList drawn;
    // Takes in the text items of whatever kind, title included. If a name were read as markup, its
    // tags would be missing from the plain text.
    for (const QGraphicsItem* item : chart.ChartView()->scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            drawn << text->toPlainText();
    for (const QString& name : {data.title, data.seriesNames[1] + QStringLiteral(" (50.0%)"), QStringLiteral("50.0%")})
        EXPECT_TRUE(drawn.contains(name)) << name.toStdString() << " in " << drawn.join(QStringLiteral(", ")).toStdString();
}

// Thirteen categories and two refunds: the pie leaves the refunds out and names them under itself,
// every slice has its own colour, and the smallest slice shows its share only in the legend.
TEST_F(ChartWindow, PieOfNegativeSumsAndManySlices)
{
    CChartData data;
    data.pie = true;
    data.keepType = false;
    data.AddLabel(QStringLiteral("금액"));
    // Values from 10,000 to 21,000, each large enough for a label on its slice. With the 100
    // below, the positive values total 186,100.
    for (int i = 0; i < 12; ++i)
        data.AddSeries(QStringLiteral("항목%1").arg(i + 1)).append(10000 + 1000 * i);
    data.AddSeries(QStringLiteral("반품")).append(-50000);
    data.AddSeries(QStringLiteral("잔돈")).append(100);
    data.AddSeries(QStringLiteral("환불")).append(-1);
    CDlgChart chart(&data);
    chart.resize(889, 581);
    chart.show();
    QChart* drawn = chart.ChartView()->chart();
    ASSERT_EQ(drawn->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(drawn->series().first());
    ASSERT_TRUE(pie);
    const QList<QPieSlice*> slices = pie->slices();
    // Fifteen series less the two negative ones. With those left out, the 100 sits at index 12,
    // the last slice.
    ASSERT_EQ(slices.size(), 13);
    for (qsizetype i = 0; i < slices.size(); ++i) {
        EXPECT_GT(slices[i]->value(), 0);
        // The last slice has 100 / 186,100, about 0.05 percent, so its label is hidden; the other
        // twelve show theirs.
        EXPECT_EQ(slices[i]->isLabelVisible(), i < 12) << i;
        for (qsizetype j = 0; j < i; ++j) {
            const QColor a = slices[i]->color(), b = slices[j]->color();
            // Compares each pair of slices by the summed difference of red, green and blue, so
            // that neighbours in the legend can be told apart too.
            EXPECT_GT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 60) << i << " and " << j;
        }
    }

    const QList<const QGraphicsTextItem*> notes = ChartTexts(chart, "pieNote");
    ASSERT_EQ(notes.size(), 1);
    const QGraphicsTextItem* note = notes.first();
    EXPECT_EQ(note->toPlainText(), QStringLiteral("음수인 항목은 원그래프에서 뺐습니다: 반품, 환불"));
    // Under the pie and its legend, inside the picture that is printed.
    const QRectF place = note->sceneBoundingRect();
    // Both rectangles are brought into scene coordinates before they are compared.
    EXPECT_GE(place.top(), drawn->mapToScene(drawn->plotArea()).boundingRect().bottom());
    for (const QGraphicsTextItem* label : ChartTexts(chart, "legendLabel"))
        EXPECT_GE(place.top(), label->sceneBoundingRect().bottom());
    EXPECT_LE(place.bottom(), chart.ChartView()->height());
}

// A year's fifteen categories, five of them under 2 %, and a refund: as the window opens, made
// smaller and made wide, every legend entry is drawn whole on one line with its share, under the
// pie, apart from the others and above the note, inside the picture that goes to paper, beside
// a swatch of its slice's colour.
TEST_F(ChartWindow, PieLegendShowsEveryEntryWhole)
{
    // The values total 11,160,000, so 2 percent is 223,200. The last five categories are below it,
    // while 240,000 with about 2.2 percent just keeps its label.
    const struct {
        const char* name;
        double value;
    } categories[] = {
        {"식료품비", 4000000},   {"주거/관리비", 2500000}, {"교통/차량유지비", 1200000}, {"통신비", 800000},   {"의료/건강", 600000},
        {"교육/보육비", 500000}, {"문화/여가생활", 400000}, {"경조사/회비", 300000},       {"의류/미용", 250000}, {"보험료", 240000},
        {"세금/공과금", 150000}, {"용돈", 100000},          {"생활용품", 80000},            {"반려동물", 30000},   {"기타지출", 10000},
    };
    CChartData data;
    data.title = QStringLiteral("대분류 합계(2026/1/1 ~ 2026/12/31)");
    data.pie = true;
    data.keepType = false;
    data.AddLabel(QStringLiteral("금액"));
    for (const auto& category : categories)
        data.AddSeries(QString::fromUtf8(category.name)).append(category.value);
    data.AddSeries(QStringLiteral("환불")).append(-20000);
    // The computed pie supplies the names and shares the legend must show. The refund is not among
    // its slices.
    const PieChart pie = PieOf(data);
    ASSERT_EQ(pie.slices.size(), 15);
    ASSERT_EQ(std::count_if(pie.slices.begin(), pie.slices.end(), [](const PieSlice& slice) { return !slice.labelled; }), 5);

    // Pixels darker than the background: text drawn there.
    const auto inked = [](const QImage& picture, const QRect& area) {
        // Lightness runs from 0 to 255. The bounds of the area count as part of it, so it must lie
        // within the picture.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(picture.pixel(x, y)).lightness() < 140;
        return count;
    };
    CDlgChart chart(&data);
    chart.show();
    for (const QSize size : {QSize(889, 581), QSize(700, 500), QSize(1390, 800)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        chart.resize(size);
        QChartView* view = chart.ChartView();
        QChart* drawn = view->chart();
        // Read again for each size, so no slice of the previous layout is used.
        const QList<QPieSlice*> slices = qobject_cast<QPieSeries*>(drawn->series().first())->slices();
        const QImage picture = chart.TakePicture();
        // The picture must have the view's size, because positions in the view are used below to
        // look up its pixels.
        ASSERT_EQ(picture.size(), view->size());
        const QRectF plot = drawn->mapToScene(drawn->plotArea()).boundingRect();

        const QList<const QGraphicsTextItem*> labels = ChartTexts(chart, "legendLabel");
        const QList<const QGraphicsTextItem*> notes = ChartTexts(chart, "pieNote");
        ASSERT_EQ(labels.size(), 15);
        ASSERT_EQ(notes.size(), 1);
        const QGraphicsTextItem* note = notes.first();
        QList<QRect> placed;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QGraphicsTextItem& label = *labels[i];
            // The expected entry is the name with its share in parentheses, for instance "보험료
            // (2.2%)".
            const QString text = pie.slices[i].name + QStringLiteral(" (") + pie.slices[i].share + QLatin1Char(')');
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(label.toPlainText(), text);
            const QFontMetricsF metrics(label.font());
            // Half a pixel is allowed for rounding of the text width.
            EXPECT_LE(metrics.horizontalAdvance(text), label.boundingRect().width() + 0.5);
            EXPECT_LT(label.boundingRect().height(), 2 * metrics.height()) << "on one line";
            const QRectF scene = label.sceneBoundingRect();
            EXPECT_GE(scene.top(), plot.bottom());
            EXPECT_LE(scene.bottom(), note->sceneBoundingRect().top());
            const QRect shown = view->mapFromScene(scene).boundingRect();
            // Fatal, because the checks below read pixels at these places.
            ASSERT_TRUE(QRect(QPoint(0, 0), picture.size()).contains(shown));
            for (const QRect& other : placed)
                EXPECT_FALSE(shown.intersects(other));
            placed << shown;
            // Its closing parenthesis is drawn, and left of the text lies the slice's colour.
            const int tail = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("%)"))));
            EXPECT_GT(inked(picture, QRect(shown.left() + static_cast<int>(metrics.horizontalAdvance(text)) - tail, shown.top(), tail, shown.height())), 0);
            const int middle = shown.top() + static_cast<int>(metrics.height() / 2);
            bool swatch = false;
            // Looks for the slice's exact colour in the twenty pixels left of the text, at half
            // the height of its line.
            for (int x = std::max(0, shown.left() - 20); x < shown.left(); ++x)
                swatch = swatch || QColor(picture.pixel(x, middle)) == slices[i]->color();
            EXPECT_TRUE(swatch);
        }
        EXPECT_LE(view->mapFromScene(note->sceneBoundingRect()).boundingRect().bottom(), picture.height());

        // The page gets that picture whole.
        AppPrinter().setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = HomeFolder() + QStringLiteral("/pie.pdf");
        // The three sizes share one file name. Without the removal, a print that failed could pass
        // with the previous PDF.
        QFile::remove(pdf);
        PrintDialogRecorder dialogs;
        dialogs.QueuePdf(pdf);
        ClickButton(chart, "printButton");
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        ASSERT_TRUE(images.waitForFinished(30000));
        // Finds the row of the image table for page 1 and captures the width and height of the
        // image in pixels. They must equal the picture's, so nothing was cut or scaled before it
        // reached the PDF.
        const QRegularExpressionMatch image = QRegularExpression(QStringLiteral("\\n\\s*1\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)"))
                                                  .match(QString::fromUtf8(images.readAllStandardOutput()));
        ASSERT_TRUE(image.hasMatch());
        EXPECT_EQ(QSize(image.captured(1).toInt(), image.captured(2).toInt()), picture.size());
    }
}

TEST_F(ChartWindow, RendersOffscreenAndPrintsOnePage)
{
    const CChartData data = Pie();
    CDlgChart chart(&data);
    chart.show();
    // The chart fills the window below the button band, also after a resize.
    chart.resize(700, 500);
    EXPECT_EQ(chart.ChartView()->geometry(), QRect(0, CDlgChart::kBandHeight, 700, 500 - CDlgChart::kBandHeight));
    EXPECT_FALSE(Child<QPushButton>(chart, "changeButton")->isVisibleTo(&chart));

    const QImage picture = chart.TakePicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), chart.ChartView()->size());
    // Samples every fourth pixel in both directions. White, grey and black have no saturation, so
    // the count is made up of coloured areas.
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            if (QColor(picture.pixel(x, y)).saturation() > 60)
                ++coloured;
    EXPECT_GT(coloured, 100) << "the slices are drawn";

    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = HomeFolder() + QStringLiteral("/chart.pdf");
    PrintDialogRecorder dialogs;
    dialogs.QueuePdf(pdf);
    ClickButton(chart, "printButton");
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

TEST_F(ChartWindow, PreviewFromTheOpenChartCanBeClosed)
{
    const CChartData data = Pie();
    CDlgChart chart(&data, &mainWindow);
    PrintDialogRecorder dialogs;
    bool closed = false;
    bool backInFront = false;
    // exec blocks until the chart closes, so the whole preview is opened and closed from the
    // callback while the chart is still modal.
    Watch([&] { chart.exec(); }, {}, [&](QWidget& window) {
        ASSERT_EQ(&window, &chart);
        // The queued answer must be there before the button is pressed.
        dialogs.QueueOk();
        ClickButton(chart, "previewButton");
        // Read while the preview is open; once the preview has closed, this gives null, which the
        // test uses as proof.
        CViewPrintPreview* preview = CViewPrintPreview::Current();
        ASSERT_TRUE(preview);
        // A click through the window system: a window blocked by the chart would not take it.
        auto* close = Child<QPushButton>(*preview, "closeButton");
        ASSERT_TRUE(preview->windowHandle());
        // The centre of the button is converted to the preview's coordinates, because the click is
        // sent to the window and not to the button.
        QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, {}, close->mapTo(preview, close->rect().center()));
        closed = CViewPrintPreview::Current() == nullptr;
        // The main window comes back under the chart that blocks it, not over it.
        backInFront = QTest::qWaitFor([&] { return QApplication::activeWindow() == &chart; });
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(backInFront);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(ChartWindow, ReopensWhereItWasClosed)
{
    const CChartData data = Pie();
    const QRect place(120, 80, 640, 420);
    {
        CDlgChart chart(&data);
        chart.show();
        chart.setGeometry(place);
        // Closing the dialog this way writes its place to the settings.
        chart.reject();
    }
    EXPECT_EQ(CIniSection(QStringLiteral("LastPos")).GetRect(QStringLiteral("rcChart")), place);
    {
        CDlgChart chart(&data);
        // The stored place is applied while the chart is constructed, before it is shown.
        EXPECT_EQ(chart.geometry(), place);
    }
    // A place on no screen is not used.
    CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("rcChart"), QStringLiteral("30000,30000,30640,30420"));
    CDlgChart chart(&data);
    EXPECT_NE(chart.geometry().topLeft(), QPoint(30000, 30000));
    // Position and size are dropped together: the chart opens at its default size and not at the
    // stored 640 by 420.
    EXPECT_EQ(chart.size(), QSize(889, 581));
}
