/*
 * Tests the list control and the sort rules behind it. Text comparison and row ordering are
 * checked directly on strings; the control itself is checked by building a list, sending mouse
 * events to its header and viewport, and reading rows, arrow, colours and widths back. Except for
 * the font-driven width test, the control tests start from the same four-row list, whose item data
 * identifies a row after it has moved. The width tests also share the "Column" ini section, so a
 * width stored under a key outlives the list that stored it. As with other Qt widgets, a
 * QApplication has to exist before a list is built.
 */
#include "controls/CDbListCtrl.h"
#include "controls/rules/ListRows.h"
#include "controls/ListSort.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Money.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr ListColor kGrey = ListRgb(192, 192, 192);
constexpr ListColor kRed = ListRgb(255, 0, 0);

// --- sort rules -------------------------------------------------------------------------

struct CompareCase {
    // Also becomes the suffix of the generated test name, so it must be unique within the suite
    // and hold only letters, digits and underscores.
    const char* name;
    const char* a;
    const char* b;
    // One of the IListControl sort constants; it picks the rule the two texts are compared by.
    int type;
    int expected; // sign of the comparison
};

// Names the case in test listings instead of its bytes.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

// Reduces a comparison result to -1, 0 or 1, so the cases depend on its sign and not its size: 7
// gives 1 - 0 = 1, -7 gives 0 - 1 = -1.
int SignOf(int value)
{
    return (value > 0) - (value < 0);
}

class SortRule : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(SortRule, ComparesAsItsTypeSays)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(SignOf(CompareListTexts(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.type)), c.expected);
    // Swapping the texts must swap the sign, or the order of two rows would depend on which one
    // the sort asks about first. An expected 0 has to stay 0 both ways.
    EXPECT_EQ(SignOf(CompareListTexts(QString::fromUtf8(c.b), QString::fromUtf8(c.a), c.type)), -c.expected);
}

// Pairs where neighbouring rules disagree. "950" is below "1,200" as money but above it as text,
// and as a plain number "1,200" stops at the comma and counts as 1. The two long amounts lie above
// 2^53, where doubles are 2 apart, so both would round to 10,999,999,999,999,988 and compare equal
// if they went through a double.
INSTANTIATE_TEST_SUITE_P(
    ListSort, SortRule,
    ::testing::Values(
        CompareCase{"MoneyBySeparatedValue", "950", "1,200", IListControl::SortMoney, -1},
        CompareCase{"SameMoneyAsTextBySeparatedDigits", "1,200", "950", IListControl::SortText, -1},
        CompareCase{"NegativeMoney", "-1,000", "5", IListControl::SortMoney, -1},
        CompareCase{"EmptyMoneyIsZero", "", "-1", IListControl::SortMoney, 1},
        CompareCase{"EqualMoneyDifferentlyWritten", "1,000.0", "1000", IListControl::SortMoney, 0},
        CompareCase{"MoneyPastWhatADoubleKeeps", "10,999,999,999,999,989", "10,999,999,999,999,988.9999", IListControl::SortMoney, 1},
        CompareCase{"TextIgnoresCase", "abc", "ABD", IListControl::SortText, -1},
        CompareCase{"TextSameButCase", "abc", "ABC", IListControl::SortText, 0},
        CompareCase{"ExactTextUpperFirst", "ABC", "abc", IListControl::SortExactText, -1},
        CompareCase{"KoreanText", "가계부", "나무", IListControl::SortText, -1},
        CompareCase{"WholeNumbersIgnoreFraction", "3.9", "3.1", IListControl::SortWholeNumber, 0},
        CompareCase{"WholeNumbersByValue", "9", "12개", IListControl::SortWholeNumber, -1},
        CompareCase{"NumbersWithFraction", "3.1", "3.9", IListControl::SortNumber, -1},
        CompareCase{"NumbersStopAtSeparator", "1,200", "950", IListControl::SortNumber, -1},
        CompareCase{"DatesByValueNotText", "2024-1-5", "2024-01-10", IListControl::SortDate, -1},
        CompareCase{"DateBeforeSameDayWithTime", "2024-01-05", "2024-01-05 13:00:00", IListControl::SortDate, -1},
        CompareCase{"SlashedDates", "2023/12/31", "2024/1/1", IListControl::SortDate, -1},
        CompareCase{"InvalidDateEqualsAnyDate", "2024-02-30", "2020-01-01", IListControl::SortDate, 0},
        CompareCase{"TextIsNoDate", "메모", "2020-01-01", IListControl::SortDate, 0},
        CompareCase{"NotSortable", "a", "b", IListControl::SortNone, 0}),
    [](const ::testing::TestParamInfo<CompareCase>& param) { return std::string(param.param.name); });

TEST(ListSort, EqualRowsKeepTheirOrderBothWays)
{
    const QStringList texts{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")};
    // The result lists old row numbers in their new order. The ones stand at rows 1 and 3, the
    // twos at 0 and 2.
    EXPECT_EQ(SortedRowOrder(texts, IListControl::SortMoney, true), (QList<int>{1, 3, 0, 2}));
    // Descending swaps the groups but not the rows inside them; simply reversing the ascending
    // order would give 2, 0, 3, 1 instead.
    EXPECT_EQ(SortedRowOrder(texts, IListControl::SortMoney, false), (QList<int>{0, 2, 1, 3}));
}

// --- the control on screen -----------------------------------------------------------------

// A shown list of three columns as the transaction list has them: date, category, amount.
std::unique_ptr<CDbListCtrl> ShownList()
{
    auto list = std::make_unique<CDbListCtrl>();
    list->InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 90);
    list->InsertColumn(1, QStringLiteral("대분류"), IListControl::AlignLeft, 110);
    list->InsertColumn(2, QStringLiteral("금액"), IListControl::AlignRight, 100);
    // Makes column 2 sort by value; compared as text, "1,200" would come before "950".
    list->SetMoneyColumn(2);
    // No column starts out sorted, so each first click has rows to move. "Books" and "books"
    // differ only in case, which makes them equal under the text rule and shows whether the sort
    // is stable.
    const char* const rows[][3] = {{"2024-03-10", "식비", "1,200"},
                                   {"2024-01-05", "교통", "950"},
                                   {"2024-02-20", "Books", "30,000"},
                                   {"2024-01-31", "books", "-500"}};
    // Item data runs from 10 to 13 in insertion order, so the row with "950" is 11 wherever a sort
    // puts it.
    qint64 key = 10;
    for (const auto& texts : rows) {
        const int row = list->InsertItem(list->GetItemCount(), QString::fromUtf8(texts[0]));
        list->SetItemText(row, 1, QString::fromUtf8(texts[1]));
        list->SetItemText(row, 2, QString::fromUtf8(texts[2]));
        list->SetItemData(row, key++);
    }
    // Wide enough for the three columns, 90 + 110 + 100 = 300, so each heading can be clicked
    // without scrolling.
    list->resize(600, 300);
    list->show();
    // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns the list.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    return list;
}

QStringList Column(const CDbListCtrl& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.append(list.GetItemText(row, column));
    return texts;
}

void ClickHeading(CDbListCtrl& list, int column)
{
    QHeaderView* head = list.header();
    // The middle of the section stays clear of the borders, where a press would start a resize
    // instead of a sort. The viewport position already accounts for horizontal scrolling.
    const QPoint at(head->sectionViewportPosition(column) + head->sectionSize(column) / 2, head->height() / 2);
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, at);
}

// Gives the column that carries the sort arrow, or -1 after the mark has been cleared.
int ArrowColumn(const CDbListCtrl& list)
{
    return list.header()->sortIndicatorSection();
}

bool ArrowUp(const CDbListCtrl& list)
{
    return list.header()->sortIndicatorOrder() == Qt::AscendingOrder;
}

TEST(DbListCtrl, HeadingClicksSortEachColumnKindAfterTheNotification)
{
    auto list = ShownList();
    QList<int> notified;
    QStringList amountsWhenNotified;
    // Both objects live in the same thread, so this runs inside the click, and the copied amounts
    // show the row order at the moment of the notification.
    QObject::connect(list.get(), &CDbListCtrl::aboutToSort, list.get(), [&](int column) {
        notified.append(column);
        amountsWhenNotified = Column(*list, 2);
    });

    ClickHeading(*list, 2); // amounts, by value
    EXPECT_EQ(notified, QList<int>{2});
    EXPECT_EQ(amountsWhenNotified, (QStringList{QStringLiteral("1,200"), QStringLiteral("950"), QStringLiteral("30,000"),
                                                QStringLiteral("-500")}))
        << "the notification comes before the rows move";
    EXPECT_EQ(Column(*list, 2), (QStringList{QStringLiteral("-500"), QStringLiteral("950"), QStringLiteral("1,200"),
                                             QStringLiteral("30,000")}));
    EXPECT_EQ(ArrowColumn(*list), 2);
    EXPECT_TRUE(ArrowUp(*list));

    ClickHeading(*list, 2); // the same column again: descending
    EXPECT_EQ(Column(*list, 2), (QStringList{QStringLiteral("30,000"), QStringLiteral("1,200"), QStringLiteral("950"),
                                             QStringLiteral("-500")}));
    EXPECT_FALSE(ArrowUp(*list));

    // A column clicked for the first time starts ascending, although the amounts were last sorted
    // descending: each column has its own direction.
    ClickHeading(*list, 0); // dates as the pages write them
    EXPECT_EQ(Column(*list, 0), (QStringList{QStringLiteral("2024-01-05"), QStringLiteral("2024-01-31"),
                                             QStringLiteral("2024-02-20"), QStringLiteral("2024-03-10")}));
    EXPECT_EQ(ArrowColumn(*list), 0);
    EXPECT_TRUE(ArrowUp(*list));

    // The rows are in date order here, with "books" (01-31) ahead of "Books" (02-20). The two
    // names compare equal, so that order has to remain.
    ClickHeading(*list, 1); // text ignoring case; equal names keep their order
    EXPECT_EQ(Column(*list, 1), (QStringList{QStringLiteral("books"), QStringLiteral("Books"), QStringLiteral("교통"),
                                             QStringLiteral("식비")}));

    // Coming back from another column repeats the remembered direction; only a click on the column
    // that was sorted last reverses it.
    ClickHeading(*list, 2); // back to amounts: its last direction, descending
    EXPECT_EQ(Column(*list, 2).first(), QStringLiteral("30,000"));
    EXPECT_FALSE(ArrowUp(*list));
    // One notification for each click, in click order.
    EXPECT_EQ(notified, (QList<int>{2, 2, 0, 1, 2}));

    // Each row kept its texts and item data; the column widths did not move.
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // Looks the row up by its amount, since its position depends on the last sort; "950" was
        // given item data 11 when the list was filled.
        if (list->GetItemText(row, 2) == QStringLiteral("950")) {
            EXPECT_EQ(list->GetItemData(row), 11);
        }
    }
    EXPECT_EQ(list->GetColumnWidth(1), 110);
}

TEST(DbListCtrl, NotificationLetsThePageTakeOutTotalRowsFirst)
{
    auto list = ShownList();
    // Adds a blank spacer row and a labelled total row, both marked with item data -1 so that the
    // handler can tell them from real rows.
    for (const char* label : {"", "수입"}) {
        const int row = list->InsertItem(list->GetItemCount(), QString());
        list->SetItemText(row, 1, QString::fromUtf8(label));
        list->SetItemText(row, 2, label[0] ? QStringLiteral("99,999") : QString());
        list->SetItemData(row, -1);
    }
    QObject::connect(list.get(), &CDbListCtrl::aboutToSort, list.get(), [&](int) {
        // Runs from the last row up, because deleting a row shifts the ones below it and a forward
        // loop would skip the row that moves into the gap.
        for (int row = list->GetItemCount() - 1; row >= 0; --row)
            if (list->GetItemData(row) == -1)
                list->DeleteItem(row);
    });
    ClickHeading(*list, 2);
    // Had the extra rows stayed, the blank amount would count as zero and land between -500 and
    // 950, and 99,999 would come last.
    EXPECT_EQ(Column(*list, 2), (QStringList{QStringLiteral("-500"), QStringLiteral("950"), QStringLiteral("1,200"),
                                             QStringLiteral("30,000")}));
}

TEST(DbListCtrl, ArrowAndDirectionRules)
{
    auto list = ShownList();
    int sorts = 0;
    QObject::connect(list.get(), &CDbListCtrl::aboutToSort, list.get(), [&](int) { ++sorts; });

    ClickHeading(*list, 2);
    // Clearing the mark removes only the arrow. The list still remembers that column 2 was sorted
    // ascending, so the next click sorts it descending.
    list->ClearSortMark();
    EXPECT_EQ(ArrowColumn(*list), -1);
    ClickHeading(*list, 2);
    EXPECT_EQ(ArrowColumn(*list), 2);
    EXPECT_FALSE(ArrowUp(*list)) << "after the mark is cleared the next click still reverses";
    EXPECT_EQ(Column(*list, 2).first(), QStringLiteral("30,000"));

    // A column without a sort type, and a column beyond the twentieth, do nothing.
    list->SetNoSortColumn(1);
    const QStringList before = Column(*list, 1);
    ClickHeading(*list, 1);
    // Column indexes start at 0, so index kSortColumns is the first one past the limit. The new
    // columns are narrow but still push the total width past the window.
    for (int c = 3; c <= CDbListCtrl::kSortColumns; ++c)
        list->InsertColumn(c, QStringLiteral("c%1").arg(c), IListControl::AlignLeft, 20);
    // Gives the last column one filled cell, so that a sort by it would have something to order
    // by.
    list->SetItemText(0, CDbListCtrl::kSortColumns, QStringLiteral("z"));
    // The heading has to be scrolled into the viewport before a click can hit it.
    list->scrollTo(list->model()->index(0, CDbListCtrl::kSortColumns));
    ClickHeading(*list, CDbListCtrl::kSortColumns);
    EXPECT_EQ(Column(*list, 1), before);
    // Only the two clicks on the amounts count; a heading that does not sort sends no notification
    // either.
    EXPECT_EQ(sorts, 2);
    EXPECT_EQ(ArrowColumn(*list), 2) << "the arrow stays where it was";
    EXPECT_FALSE(ArrowUp(*list));
}

TEST(DbListCtrl, SelectionFollowsRowsAndEmptySpaceKeepsIt)
{
    auto list = ShownList();
    list->SelectItem(1, true);
    ASSERT_EQ(list->GetItemData(list->GetSelectedItem()), 11);
    ClickHeading(*list, 2);
    EXPECT_EQ(list->GetItemData(list->GetSelectedItem()), 11) << "the selected row moved with its row";

    // Taken after the sort and in viewport coordinates, the same ones the mouse and menu events
    // below use.
    const QRect last = list->visualRect(list->model()->index(list->GetItemCount() - 1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(list->GetSelectedCount(), 1) << "a click below the last row keeps the selection";
    EXPECT_EQ(list->GetItemData(list->GetSelectedItem()), 11);

    // Nor does a right click there open a menu, while one on a row does.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    int menus = 0;
    QObject::connect(list.get(), &QWidget::customContextMenuRequested, list.get(), [&] { ++menus; });
    // Sends the menu event itself to the viewport. sendEvent returns only after delivery, so the
    // counter can be checked right away.
    const auto rightClick = [&](QPoint at) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &menu);
    };
    rightClick(QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(menus, 0);
    rightClick(last.center());
    EXPECT_EQ(menus, 1);

    // A plain click on another row replaces the selection, so the count stays at 1.
    const QRect first = list->visualRect(list->model()->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(list->GetSelectedItem(), 0);
    EXPECT_EQ(list->GetSelectedCount(), 1);
}

// Draws the viewport into an image and reads the pixel at the middle of the cell. A text there
// could put a glyph under the sample, so callers blank the cell first.
QColor PixelOf(CDbListCtrl& list, int row, int column)
{
    list.selectionModel()->clearCurrentIndex(); // the current row is drawn tinted
    const QImage image = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.model()->index(row, column));
    return image.pixelColor(cell.center()); // the tests sample cells without text
}

TEST(DbListCtrl, ColoursStayWithPositions)
{
    auto list = ShownList();
    // Sets a row, a cell and a column colour that overlap at row 1. The checks below expect the
    // cell colour to win over the row colour, and the row colour over the column colour.
    list->SetRowColor(1, kGrey);
    list->SetCellColor(1, 1, kRed);
    list->SetColor(ListColorKey::Column(2), ListRgb(0, 0, 255));
    list->SetItemText(1, 0, QString()); // keep the sampled cells free of text
    list->SetItemText(1, 1, QString());

    ListColor color = 0;
    ASSERT_TRUE(list->GetCellColor(1, 1, &color));
    EXPECT_EQ(color, kRed);
    EXPECT_FALSE(list->GetCellColor(1, 0, &color)) << "a row colour is no cell colour";
    ASSERT_TRUE(list->GetDrawColor(1, 0, &color));
    EXPECT_EQ(color, kGrey);
    ASSERT_TRUE(list->GetDrawColor(1, 2, &color));
    EXPECT_EQ(color, kGrey) << "the row colour comes before the column colour";
    // Row 3 has no colour of its own, so the column colour shows through.
    ASSERT_TRUE(list->GetDrawColor(3, 2, &color));
    EXPECT_EQ(color, ListRgb(0, 0, 255));

    EXPECT_EQ(PixelOf(*list, 1, 0), QColor(192, 192, 192));
    EXPECT_EQ(PixelOf(*list, 1, 1), QColor(255, 0, 0));

    // Sorting moves rows under the colours: the second row is still grey, whatever it holds now.
    const qint64 secondBefore = list->GetItemData(1);
    ClickHeading(*list, 2);
    // One click is not enough: ascending order puts "950" at position 1, where it already stood.
    // Descending gives 30,000, 1,200, 950, -500, so position 1 then holds another row.
    ClickHeading(*list, 2);
    ASSERT_NE(list->GetItemData(1), secondBefore);
    // Texts move with their rows, so the cell now at position 1 shows a date again and must be
    // blanked before sampling.
    list->SetItemText(1, 0, QString());
    list->SetItemText(2, 0, QString());
    EXPECT_EQ(PixelOf(*list, 1, 0), QColor(192, 192, 192));
    // The row that was grey before the sort is now at position 2 and must not have taken the
    // colour along.
    EXPECT_NE(PixelOf(*list, 2, 0), QColor(192, 192, 192));

    list->ClearColorsAndItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_FALSE(list->GetDrawColor(1, 1, &color));
}

TEST(DbListCtrl, SumRowSortedAwayIsReplacedNotCountedTwice)
{
    auto list = ShownList();
    // The total is 1,200 + 950 + 30,000 - 500 = 31,650, larger than any single amount, so a
    // descending sort moves it to the top.
    AppendSumRow(*list, 2);
    ClickHeading(*list, 2);
    ClickHeading(*list, 2); // descending: the totals row is now first
    ASSERT_EQ(list->GetItemData(0), kSumRowData);
    // The old totals row is no longer last, so it has to be recognised by its item data. Adding it
    // in as a normal row would give 63,300 and leave six rows.
    AppendSumRow(*list, 2);
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(4, 0), QStringLiteral("합계"));
    EXPECT_EQ(list->GetItemText(4, 2), QStringLiteral("31,650"));
    EXPECT_EQ(list->GetItemData(4), kSumRowData);
}

// An amount cell keeps the amount beside the rounded text it shows, with its row through a sort
// and with its column through a column inserted or deleted before it; a text written over the
// cell forgets the amount.
TEST(DbListCtrl, AmountCellsKeepTheirAmountsUntilTheirTextChanges)
{
    // With this global option at 1, amounts are shown with two decimals, which the expected texts
    // below depend on.
    g_optDollorDot.SetInt(1);
    auto list = ShownList();
    // Amounts whose rounding shows how they are held. 2.675 and 1.005 lie just below the tie as
    // doubles and would show as 2.67 and 1.00; 0.125 is an exact tie and goes up to 0.13.
    const Money amounts[] = {*Money::Parse(QStringLiteral("0.125")), *Money::Parse(QStringLiteral("2.675")), *Money::Parse(QStringLiteral("1.005")),
                             *Money::Parse(QStringLiteral("-3.0051"))};
    for (int row = 0; row < 4; ++row)
        list->SetItemAmount(row, 2, amounts[row]);
    EXPECT_EQ(Column(*list, 2), (QStringList{QStringLiteral("0.13"), QStringLiteral("2.68"), QStringLiteral("1.01"), QStringLiteral("-3.01")}));

    ClickHeading(*list, 0); // by date: rows 1, 3, 2, 0
    // The new first column moves the amounts from 2 to 3, and deleting column 2, by then the
    // categories, brings them back to 2. The stored amounts must follow both shifts.
    list->InsertColumn(0, QStringLiteral("*"));
    list->DeleteColumn(2);
    EXPECT_EQ(list->GetItemAmount(0, 2), amounts[1]);
    EXPECT_EQ(list->GetItemAmount(1, 2), amounts[3]);
    EXPECT_EQ(list->GetItemAmount(3, 2), amounts[0]);
    AppendSumRow(*list, 2);
    EXPECT_EQ(list->GetItemText(4, 2), QStringLiteral("0.80")) << "0.7999; the rounded texts make 0.81";

    // Row 3 holds the amount 0.125 after the date sort. Writing a text drops it, so the amount
    // text is empty and GetItemAmount falls back to the visible 0.12.
    list->SetItemText(3, 2, QStringLiteral("0.12"));
    EXPECT_EQ(list->GetItemAmountText(3, 2), QString());
    EXPECT_EQ(list->GetItemAmount(3, 2), *Money::Parse(QStringLiteral("0.12")));
}

// --- column widths --------------------------------------------------------------------------

QString StoredWidths(const QString& key)
{
    // Reads the ini section directly, so a test sees what was really stored and not what a control
    // remembers.
    return CIniSection(QStringLiteral("Column")).GetString(key);
}

TEST(DbListCtrl, DraggedWidthsSurviveAReopen)
{
    {
        // This scope destroys the first list before the second is built, so the widths can pass
        // between them only through storage.
        auto list = ShownList();
        list->LoadSaveColumnWidths(true, QStringLiteral("grid"));
        QHeaderView* head = list->header();
        const int y = head->height() / 2;
        // One pixel inside the right edge of column 1, where the header takes a press as a resize.
        // Dragging 40 pixels to the right makes 110 + 40 = 150.
        const QPoint border(head->sectionViewportPosition(1) + head->sectionSize(1) - 1, y);
        QTest::mousePress(head->viewport(), Qt::LeftButton, {}, border);
        QTest::mouseMove(head->viewport(), border + QPoint(20, 0));
        QTest::mouseMove(head->viewport(), border + QPoint(40, 0));
        QTest::mouseRelease(head->viewport(), Qt::LeftButton, {}, border + QPoint(40, 0));
        ASSERT_EQ(list->GetColumnWidth(1), 150);
        EXPECT_TRUE(StoredWidths(QStringLiteral("grid")).isEmpty()) << "saved only after the delay";
        // Waiting this way keeps the event loop running, which lets the delayed save happen; it
        // gives up after 2000 ms.
        EXPECT_TRUE(QTest::qWaitFor([] { return !StoredWidths(QStringLiteral("grid")).isEmpty(); }, 2000));
        EXPECT_EQ(StoredWidths(QStringLiteral("grid")), QStringLiteral("90,150,100"));
    }
    // A new list starts with column 1 at 110, so the 150 below can only come from the stored
    // widths.
    auto reopened = ShownList();
    reopened->LoadSaveColumnWidths(true, QStringLiteral("grid"));
    EXPECT_EQ(reopened->GetColumnWidth(0), 90);
    EXPECT_EQ(reopened->GetColumnWidth(1), 150);
    EXPECT_EQ(reopened->GetColumnWidth(2), 100);
}

TEST(DbListCtrl, StoredWidthFieldsApplyOneByOne)
{
    struct Case {
        const char* stored;
        QList<int> widths;
    };
    const Case cases[] = {{"80,,60", {80, 0, 60}},        // an empty field is a width of 0
                          {"70", {70, 110, 100}},         // missing fields leave their columns
                          {"50,60,70,80", {50, 60, 70}},  // extra fields are ignored
                          {"-5,60", {90, 60, 100}}};      // a damaged field leaves its column
    for (const Case& c : cases) {
        CIniSection(QStringLiteral("Column")).WriteString(QStringLiteral("Account"), QString::fromUtf8(c.stored));
        // Each case gets a new list with widths 90, 110 and 100, so a column that a field leaves
        // alone shows its default. "-5,60" therefore ends as 90, 60, 100.
        auto list = ShownList();
        list->LoadSaveColumnWidths(true, QStringLiteral("Account"));
        EXPECT_EQ((QList<int>{list->GetColumnWidth(0), list->GetColumnWidth(1), list->GetColumnWidth(2)}), c.widths)
            << c.stored;
    }

    // Without a key nothing is read or written.
    auto list = ShownList();
    list->LoadSaveColumnWidths(false);
    list->LoadSaveColumnWidths(true);
    EXPECT_EQ(list->GetColumnWidth(0), 90);
    EXPECT_EQ(list->WidthKey(), QString());
}
}

// A column widens to its widest cell as the view draws it, never narrows, and keeps a width the
// user stored.
TEST(DbListCtrl, WidensToItsContentsUnlessWidthsAreStored)
{
    const QString wide = QStringLiteral("저축/투자 지출(카드) 아주 긴 이름");
    const struct {
        const char* name;
        const char* key;
        const char* stored;
        int width;  // of column 1 afterwards; 0: as wide as its cells
    } cases[] = {
        {"no key", "", "", 0},
        {"a key without stored widths", "DayInfo", "", 0},
        {"stored widths", "DayInfo", "90,40,100", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in every case, also when empty, so that widths stored by an earlier case cannot
        // leak into this one. It must come before the load below.
        CIniSection(QStringLiteral("Column")).WriteString(QStringLiteral("DayInfo"), QString::fromUtf8(c.stored));
        auto list = ShownList();
        list->LoadSaveColumnWidths(true, QString::fromUtf8(c.key));
        list->SetItemText(2, 1, wide);
        list->WidenToContents(1);
        list->WidenToContents(2);
        // The cast goes to the base class, where sizeHintForColumn is public; QTreeView declares
        // its own override protected.
        if (c.width == 0) {
            // What the view itself needs to draw the column's cells whole.
            EXPECT_GE(list->GetColumnWidth(1), static_cast<const QAbstractItemView&>(*list).sizeHintForColumn(1));
            EXPECT_GT(list->GetColumnWidth(1), 110);
        } else {
            // The stored 40 holds although the long text needs far more room.
            EXPECT_EQ(list->GetColumnWidth(1), c.width);
        }
        EXPECT_EQ(list->GetColumnWidth(2), 100) << "never narrower";
    }
}

// The widths a column widens to come out as measuring every cell would give, whatever the font:
// texts repeated, empty, of one length but not one width, and a longer text that is narrower.
struct ContentsFont {
    const char* name;
    const char* family;
    int points;
    bool bold;
};

void PrintTo(const ContentsFont& c, std::ostream* os) { *os << c.name; }

class ContentsWidth : public ::testing::TestWithParam<ContentsFont>
{
};

TEST_P(ContentsWidth, IsTheWidestCellsWidth)
{
    const ContentsFont& c = GetParam();
    // The list is not shown; measuring needs only its font, which is set before any column or text
    // is added.
    CDbListCtrl list;
    QFont font(QString::fromLatin1(c.family), c.points);
    font.setBold(c.bold);
    list.setFont(font);
    // Starts far narrower than the contents. Widening does not shrink a column, so a generous
    // start width would hide a wrong result.
    list.InsertColumn(0, QStringLiteral("항목"), IListControl::AlignLeft, 10);
    list.InsertColumn(1, QStringLiteral("금액"), IListControl::AlignRight, 10);
    // "iiiiiiiii" has more characters than "WWWW" but is usually narrower, and "1,111" and "0,000"
    // are equally long without having to be equally wide, so choosing the cell to measure by text
    // length alone would go wrong.
    const char* const texts[][2] = {
        {"식비(점심)", "1,111"}, {"식비(점심)", "1,111"}, {"", ""},       {"WWWW", "0,000"},   {"iiiiiiiii", "1,111"},
        {"식비(점심)", "-9,999"}, {"교통", "0,000"},     {"AVAV", "11.11"}, {"식비(점심) ", "1,111"},
    };
    for (const auto& row : texts) {
        const int at = list.InsertItem(list.GetItemCount(), QString::fromUtf8(row[0]));
        list.SetItemText(at, 1, QString::fromUtf8(row[1]));
    }
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        // The reference value: measures each cell in turn, repeated texts included, with no
        // shortcut.
        int everyCell = 0;
        for (int row = 0; row < list.GetItemCount(); ++row)
            everyCell = std::max(everyCell, list.CellWidth(list.GetItemText(row, column)));
        EXPECT_EQ(list.ContentsWidth(column), everyCell);
        list.WidenToContents(column);
        EXPECT_EQ(list.GetColumnWidth(column), everyCell);
    }
}

// If a family is not installed, Qt substitutes another font; the test still holds, since both
// measurements use the same list font.
INSTANTIATE_TEST_SUITE_P(DbListCtrl, ContentsWidth,
                         ::testing::Values(ContentsFont{"ProgramFont", "NanumGothic", 9, false},
                                           ContentsFont{"LargeProgramFont", "NanumGothic", 14, false},
                                           ContentsFont{"BoldSerif", "DejaVu Serif", 11, true}),
                         [](const ::testing::TestParamInfo<ContentsFont>& param) { return std::string(param.param.name); });

TEST(DbListCtrl, DeferredRowsReachTheViewInOneInsertion)
{
    auto list = ShownList();
    const int shown = list->GetItemCount();
    QList<QPair<int, int>> insertions;
    // Records the first and last row of each insertion the model reports, which shows how many
    // steps the view saw and in what order.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list.get(),
                     [&](const QModelIndex&, int first, int last) { insertions.append({first, last}); });
    {
        // Appended rows are held back while this object lives and reach the model when the scope
        // ends.
        const CDbListCtrl::DeferredAppend oneStep(*list);
        for (int i = 0; i < 3; ++i) {
            const int row = list->InsertItem(list->GetItemCount(), QStringLiteral("2024-02-0%1").arg(i + 1));
            list->SetItemText(row, 2, QString::number(i));
            list->SetItemData(row, 100 + i);
        }
        // The page sees its rows; the view does not yet.
        EXPECT_EQ(list->GetItemCount(), shown + 3);
        EXPECT_EQ(list->GetItemText(shown + 2, 2), QStringLiteral("2"));
        EXPECT_EQ(list->model()->rowCount(), shown);
        EXPECT_TRUE(insertions.isEmpty());
        // A row put among the shown ones shows the appended rows first, in order.
        list->InsertItem(1, QStringLiteral("2024-01-01"));
        // The three held rows plus the inserted one. They have to go in first, because the model
        // must hold the rows the list counts before a position among them is valid.
        EXPECT_EQ(list->model()->rowCount(), shown + 4);
        list->InsertItem(list->GetItemCount(), QStringLiteral("2024-02-09"));
    }
    // With four rows at the start: the held rows as 4 to 6, the row put at 1, and the last append
    // as 8, which waited for the end of the scope.
    EXPECT_EQ(insertions, (QList<QPair<int, int>>{{shown, shown + 2}, {1, 1}, {shown + 4, shown + 4}}));
    EXPECT_EQ(list->model()->rowCount(), shown + 5);
    EXPECT_EQ(list->model()->index(shown + 4, 0).data().toString(), QStringLiteral("2024-02-09"));

    // Emptied while deferring, the list shows nothing until its new rows come at once.
    insertions.clear();
    {
        const CDbListCtrl::DeferredAppend oneStep(*list);
        // Deleting reaches the model at once, while the row added next is held back, so the model
        // stays at zero rows until the scope ends.
        list->DeleteAllItems();
        list->InsertItem(0, QStringLiteral("2024-03-01"));
        EXPECT_EQ(list->model()->rowCount(), 0);
    }
    EXPECT_EQ(insertions, (QList<QPair<int, int>>{{0, 0}}));
    // Once the scope has ended the new row is in the view and can be selected as usual.
    list->SelectItem(0, true);
    EXPECT_EQ(list->GetSelectedItem(), 0);
}
