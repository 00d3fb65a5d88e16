/*
 * Checks the popup menus for choosing or moving an item, and the commands that write item codes to
 * a file and read them back. Menu calls return only after the popup closes, so a test first
 * registers a callback through WhenPopupOpens, which then sends keys or clicks from inside the
 * call. Message boxes and file dialogs are replaced by recorders that supply queued answers and
 * keep what was shown. Results are checked through the returned key, the recorded texts and direct
 * queries on t_item.
 */
#include "manage/CQuickItemMenu.h"
#include "manage/CodeFileCommands.h"
#include "manage/ItemMenus.h"
#include "store/CategoryStore.h"
#include "store/ItemCodes.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/FileDialogRecorder.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

using book_fixture::Rows;
using namespace master_data;

namespace {
// Expense items only: two majors and thirteen used minors. Income stays empty, which the tests of
// a kind without items rely on.
class ItemMenus : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        home = Major(ItemKind::Expense, QStringLiteral("주거"), 0);
        food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
        rent = Minor(home, ItemKind::Expense, QStringLiteral("월세"), 0, 1);
        // The last argument is the use count, falling from 30 to 19, so all twelve outrank 월세 with
        // its 1. By use, lunches[i] therefore gets number i and 월세 gets 12; grouped by major, 월세
        // comes first as 'A' and lunches[0] follows as 'B'.
        for (int i = 0; i < 12; ++i)
            lunches << Minor(food, ItemKind::Expense, QStringLiteral("점심%1").arg(i), i, 30 - i);
    }

    int home = 0, food = 0, rent = 0;
    QList<int> lunches;
};
}

TEST(QuickItemMenuWindow, ColumnsStartAtTheirBreaks)
{
    // Each entry holds text, item key, header flag and column-break flag. Breaks sit at indexes 3
    // and 5, giving columns 0-2, 3-4 and 5; a break works on a plain entry as well as on a header.
    QList<QuickMenuEntry> entries{{QStringLiteral("머리"), 0, true, false}, {QStringLiteral("&0 가"), 1, false, false},
                                  {QStringLiteral("&1 나"), 2, false, false}, {QStringLiteral("둘째"), 0, true, true},
                                  {QStringLiteral("&A 다"), 3, false, false}, {QStringLiteral("&B 라라라라라라라라"), 4, false, true}};
    CQuickItemMenu menu(entries);
    EXPECT_EQ(menu.ColumnCount(), 3);
    EXPECT_EQ(menu.EntryRect(1).left(), menu.EntryRect(0).left());
    EXPECT_GT(menu.EntryRect(1).top(), menu.EntryRect(0).top());
    EXPECT_EQ(menu.EntryRect(3).top(), menu.EntryRect(0).top());
    EXPECT_GT(menu.EntryRect(3).left(), menu.EntryRect(2).right());
    EXPECT_GT(menu.EntryRect(5).left(), menu.EntryRect(4).right());
    // The last entry is the widest and lies in the last column, so a size hint that ignored text
    // width or a column would cut it off.
    EXPECT_TRUE(QRect(QPoint(0, 0), menu.sizeHint()).contains(menu.EntryRect(5)));
}

// Headers are greyed on a light highlight, yet must stay readable (contrast of at least 4.5:1).
TEST(QuickItemMenuWindow, HeadersStayReadable)
{
    CQuickItemMenu menu({{QStringLiteral("사용횟수 순으로"), 0, true, false}, {QStringLiteral("&0 가"), 1, false, false}});
    const QImage picture = menu.grab().toImage();
    const QRect header = menu.EntryRect(0);
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // Sampled one pixel inside the corner, where no glyph is expected, to get the plain highlight
    // colour.
    const double background = luminance(picture.pixelColor(header.left() + 1, header.top() + 1));
    // Starting from the background means a header with no visible text gives a ratio of 1 and
    // fails.
    double darkest = background;
    for (int y = header.top(); y <= header.bottom(); ++y)
        for (int x = header.left(); x <= header.right(); ++x)
            darkest = std::min(darkest, luminance(picture.pixelColor(x, y)));
    // This is the WCAG contrast ratio with the lighter colour on top, so it presumes dark text on
    // a light ground. On pure white, 1.05 / (darkest + 0.05) reaches 4.5 only if darkest is at
    // most about 0.183.
    EXPECT_GE((background + 0.05) / (darkest + 0.05), 4.5);
}

TEST_F(ItemMenus, QuickMenuChoosesByLetterNumberMouseOrArrows)
{
    int key = -1;
    // 'B' labels only the second grouped minor (점심0 under 식비, after 월세 as 'A').
    WhenPopupOpens([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_B); });
    ASSERT_TRUE(ShowQuickItemMenu(&key, ItemKind::Expense, QPoint(20, 20)));
    EXPECT_EQ(key, lunches[0]);

    // '1' labels entries 1 and 10 to 12: the key moves between them, Return chooses.
    WhenPopupOpens([](QWidget* popup) {
        // With several matches a key press only moves the selection: the first goes to entry 1,
        // the second to entry 10. A label with a single match, like 'B' above, chooses at once.
        QTest::keyClick(popup, Qt::Key_1);
        QTest::keyClick(popup, Qt::Key_1);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    ASSERT_TRUE(ShowQuickItemMenu(&key, ItemKind::Expense, QPoint(20, 20)));
    EXPECT_EQ(key, lunches[10]) << "entry &10 is the eleventh most used";

    // A click on a header does nothing; on a minor it chooses.
    WhenPopupOpens([&](QWidget* popup) {
        auto* menu = qobject_cast<CQuickItemMenu*>(popup);
        ASSERT_TRUE(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->EntryRect(0).center());
        ASSERT_TRUE(menu->isVisible());
        // The grouped part ends the list, so the last entry is the last minor of 식비, lunches[11].
        const int last = static_cast<int>(menu->Entries().size()) - 1;
        QTest::mouseMove(menu, menu->EntryRect(last).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->EntryRect(last).center());
    });
    ASSERT_TRUE(ShowQuickItemMenu(&key, ItemKind::Expense, QPoint(20, 20)));
    EXPECT_EQ(key, lunches[11]);

    // Arrows skip the headers; Right goes to the next column.
    WhenPopupOpens([](QWidget* popup) {
        // Down passes the header and lands on lunches[0]; Right keeps the row, where the next
        // column has 월세 below its own header.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Right);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    ASSERT_TRUE(ShowQuickItemMenu(&key, ItemKind::Expense, QPoint(20, 20)));
    EXPECT_EQ(key, rent) << "beside the first used minor lies 월세";

    WhenPopupOpens([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Escape); });
    EXPECT_FALSE(ShowQuickItemMenu(&key, ItemKind::Expense, QPoint(20, 20)));
}

TEST_F(ItemMenus, QuickMenuOfAKindNeverUsedOnlySaysSo)
{
    MessageBoxRecorder boxes;
    // A value no item has, so the final check shows that a refused call leaves the caller's key
    // untouched.
    int key = -1;
    EXPECT_FALSE(ShowQuickItemMenu(&key, ItemKind::Income, QPoint(20, 20)));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("빠른 항목 선택 메뉴는 한 번이라도 거래를 입력한 후에 나옵니다.")});
    EXPECT_EQ(key, -1);
}

TEST_F(ItemMenus, MovingAMinorOffersTheOtherMajors)
{
    // The ampersand tests escaping: QMenu takes a single one as a shortcut mark, so the action
    // text must carry it doubled. Order 2 puts this major after 식비.
    const int third = Major(ItemKind::Expense, QStringLiteral("교&통"), 2);
    QStringList offered;
    WhenPopupOpens([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_TRUE(menu);
        for (const QAction* action : menu->actions())
            offered << action->text();
        // Nothing is selected when the menu opens, so the first Down reaches 식비 and the second the
        // new major. The current major, 주거, is not offered.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    ASSERT_TRUE(MoveItemToMajor(rent, home, ItemKind::Expense));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("식비 (의 하위분류로 이동하기)"), QStringLiteral("교&&통")}));
    EXPECT_EQ(Rows(QStringLiteral("select it_highkey from t_item where it_key=%1").arg(rent)), QString::number(third));

    // The minor now belongs to the third major, so that is passed as its current one; cancelling
    // must leave the stored parent as it is.
    WhenPopupOpens([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Escape); });
    EXPECT_FALSE(MoveItemToMajor(rent, third, ItemKind::Expense));
    EXPECT_EQ(Rows(QStringLiteral("select it_highkey from t_item where it_key=%1").arg(rent)), QString::number(third));

    // A kind with no other major shows nothing.
    const int salary = Major(ItemKind::Income, QStringLiteral("급여"));
    // 급여 is the only income major and already the parent, so no target remains. No popup callback
    // is registered because the call must return by itself.
    const int pay = Minor(salary, ItemKind::Income, QStringLiteral("월급"));
    EXPECT_FALSE(MoveItemToMajor(pay, salary, ItemKind::Income));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ItemMenus, CodeFileCommandsAskForTheFile)
{
    MessageBoxRecorder boxes;
    FileDialogRecorder files;
    const QString path = book_fixture::BookPath(QStringLiteral("내보내기.txt"));
    // Answers are used in order: the empty path stands for a cancelled save dialog, the next
    // serves the second export and the last the import.
    for (const QString& answer : {QString(), path, path})
        files.QueueAnswer(answer);
    EXPECT_FALSE(ExportItemCodesCommand());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(ExportItemCodesCommand());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(boxes.Texts().size(), 2) << "the notice before each dialog";

    // Drops the export notices so that the text checked below comes from the import, whose
    // question is answered with Yes.
    boxes.Clear();
    boxes.QueueAnswer(Mb::IdYes);
    ASSERT_TRUE(ImportItemCodesCommand());
    QList<FileDialogs::Mode> asked;
    for (const FileDialogs::Request& request : files.requests)
        asked << request.mode;
    EXPECT_EQ(asked, (QList<FileDialogs::Mode>{FileDialogs::Mode::Save, FileDialogs::Mode::Save, FileDialogs::Mode::Open}));
    EXPECT_EQ(boxes.Last(), QStringLiteral("항목 가져오기가 성공했습니다."));
    // Two majors, 월세 and twelve lunches make 15: importing the file just exported neither
    // duplicates nor loses items.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("15"));
}
