/*
 * Checks three small controls: a tab bar that shows and reloads its pages, a button that looks
 * like a link while hovered, and a font combo that fills itself late and looks faces up by name.
 * Events are sent directly to the widgets, and the button's look is judged from its rendered
 * pixels. The font tests need the Nanum fonts to be installed.
 */
#include "controls/CCoolButton.h"
#include "controls/CFontCombo.h"
#include "controls/CTabCtrlBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The page is its own widget and counts its reloads, so the tests can tell showing a page from
// merely adding it.
class CountingPage : public QWidget, public ITabPage
{
public:
    QWidget* PageWidget() override { return this; }
    void Reload() override { ++reloads; }
    int reloads = 0;
};

TEST(TabCtrlBar, ShowsEachPageBelowItselfAndReloadsIt)
{
    QWidget dialog;
    dialog.resize(500, 400);
    CTabCtrlBar tabs(&dialog);
    tabs.move(12, 8);
    CountingPage income, expense;
    income.resize(300, 200);
    tabs.AddPage(&income, 166, QStringLiteral("수입 항목 관리"));
    tabs.AddPage(&expense, 166, QStringLiteral("지출 항목 관리"));
    // No layout manages the bar, so it gets its size here; the place of each page depends on its
    // height.
    tabs.resize(tabs.sizeHint());
    dialog.show();
    // Adding tabs shows nothing by itself.
    EXPECT_EQ(income.reloads, 0);
    EXPECT_EQ(tabs.CurrentPage(), nullptr);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("지출 항목 관리"));

    tabs.ShowPage(0);
    EXPECT_EQ(income.parentWidget(), &dialog);
    EXPECT_TRUE(income.isVisible());
    // Aligned with the left edge of the bar and one pixel below its bottom; the size set before
    // AddPage is kept.
    EXPECT_EQ(income.pos(), QPoint(12, 8 + tabs.height() + 1));
    EXPECT_EQ(income.size(), QSize(300, 200));
    EXPECT_EQ(income.reloads, 1);

    // The user's tab switch hides the current page; coming back reloads it.
    tabs.setCurrentIndex(1);
    EXPECT_FALSE(income.isVisible());
    EXPECT_TRUE(expense.isVisible());
    EXPECT_EQ(expense.reloads, 1);
    tabs.setCurrentIndex(0);
    // The second reload: one from ShowPage, one from coming back to the tab.
    EXPECT_EQ(income.reloads, 2);
    EXPECT_EQ(tabs.CurrentPage(), &income);

    // There is no tab 5; the call changes nothing and the current page stays.
    tabs.ShowPage(5);
    EXPECT_EQ(tabs.CurrentPage(), &income);
}

// Renders the widget and looks for a single pixel of exactly (0, 0, 255). Smoothed edges of
// letters blend with the background and do not match, but one full pixel is enough.
bool HasPureBlue(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == QColor(0, 0, 255))
                return true;
        }
    }
    return false;
}

TEST(CoolButton, LinkLookOnlyWhileHoveredAndEnabled)
{
    QWidget dialog;
    CCoolButton button(QStringLiteral("인쇄 미리보기"), &dialog);
    button.setGeometry(10, 10, 140, 28);
    dialog.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);

    EXPECT_FALSE(HasPureBlue(button));
    // Sent by hand, so the hover state does not depend on where the real pointer is. With the
    // button at (10, 10), its point (5, 5) is (15, 15) in the dialog.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(HasPureBlue(button));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_FALSE(HasPureBlue(button));

    button.setEnabled(false);
    QApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.IsHovered());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The one click comes from the enabled button; the click while it was disabled did not count.
    EXPECT_EQ(clicks.count(), 1);

    // Red and green drop by 2 where they can: 240 becomes 238 and 4 becomes 2, but 1 and 0 stay.
    // Blue rises from 100 to 102, yet stays at 240 and at 253.
    EXPECT_EQ(CCoolButton::BackgroundColor(QColor(240, 240, 240)), QColor(238, 238, 240));
    EXPECT_EQ(CCoolButton::BackgroundColor(QColor(1, 4, 100)), QColor(1, 2, 102));
    EXPECT_EQ(CCoolButton::BackgroundColor(QColor(0, 0, 253)), QColor(0, 0, 253));
}

// What the list offers: the installed Korean face, never a symbol font or a bitmap font (two small
// fonts of the test's own, made by fonts/make_fonts.py, stand for those).
TEST(FontCombo, OffersOutlineFontsButNoSymbolOrBitmapFont)
{
    // Removes the fonts when the test ends, also when an ASSERT returns early, so that they do not
    // leak into later tests.
    struct Added {
        QList<int> ids;
        ~Added()
        {
            for (const int id : ids)
                QFontDatabase::removeApplicationFont(id);
        }
    } added;
    for (const char* file : {"PwSymbolSample.ttf", "PwBitmapSample.bdf"}) {
        added.ids << QFontDatabase::addApplicationFont(QStringLiteral(QT_TESTCASE_SOURCEDIR "/fonts/") + QString::fromLatin1(file));
        ASSERT_GE(added.ids.last(), 0) << file;
    }
    // The fonts must really be known to Qt under these names, otherwise their absence from the
    // combo would prove nothing.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("PwSymbolSample")));
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("PwBitmapSample")));

    CFontCombo combo;
    EXPECT_FALSE(combo.IsFilled());
    EXPECT_EQ(combo.count(), 0);
    // The combo fills itself from a posted event, not in its constructor, so it is empty until
    // that event is delivered.
    QCoreApplication::sendPostedEvents(&combo);
    ASSERT_TRUE(combo.IsFilled());
    QStringList offered;
    for (int i = 0; i < combo.count(); ++i)
        offered << combo.itemText(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("NanumGothic"))) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("PwSymbolSample")));
    EXPECT_FALSE(offered.contains(QStringLiteral("PwBitmapSample")));

    QFont font;
    // Filling the list selects nothing, so there is no font to return yet.
    EXPECT_EQ(combo.GetSelFont(font), -1);
    const int nanum = combo.findText(QStringLiteral("NanumGothic"));
    ASSERT_GE(nanum, 0);
    combo.setCurrentIndex(nanum);
    EXPECT_EQ(combo.GetSelFont(font), nanum);
    EXPECT_EQ(font.family(), QStringLiteral("NanumGothic"));
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(combo.view()->sizeHintForRow(0), CFontCombo::ItemHeight);
}

// A face is found by any name of the installed font, whichever the list shows; a name that another
// font would only stand in for is not found.
TEST(FontCombo, FindsAFaceByTheFontItNames)
{
    CFontCombo combo;
    // Fills the list at once instead of waiting for the posted event.
    combo.Fill();
    const int gothic = combo.findText(QStringLiteral("NanumGothic"));
    ASSERT_GE(gothic, 0);
    // The Latin name, the Korean name and a different letter case all lead to the same entry.
    for (const char* face : {"NanumGothic", "나눔고딕", "nanumgothic"})
        EXPECT_EQ(combo.FindFace(QString::fromUtf8(face)), gothic) << face;
    EXPECT_EQ(combo.FindFace(QStringLiteral("나눔명조")), combo.findText(QStringLiteral("NanumMyeongjo")));
    // "Nanum" is only the beginning of a name, and neither that nor an empty name may match.
    for (const char* face : {"Arial", "Times New Roman", "Nanum", ""})
        EXPECT_EQ(combo.FindFace(QString::fromUtf8(face)), -1) << face;
}
}
