#include "controls/CResizingDialog.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A page of template 146 (section "92") with four controls at fixed places.
class Page : public CResizingDialog
{
public:
    explicit Page(QWidget* parent = nullptr, bool remember = true) : CResizingDialog(146, parent)
    {
        m_bRememberSize = remember;
        list = Control(1027, QRect(10, 10, 200, 100));
        okButton = Control(1, QRect(220, 10, 60, 24));
        memo = Control(1030, QRect(10, 120, 200, 30));
        both = Control(1031, QRect(220, 120, 60, 24));
        AddAnchor(1027, AnchorSizeX | AnchorSizeY);
        AddAnchor(1, AnchorMoveX);
        AddAnchor(1030, AnchorMoveY | AnchorSizeX);
        // Moving and stretching in one direction: the stretch wins.
        AddAnchor(both, AnchorMoveX | AnchorSizeX | AnchorMoveY);
        AddAnchor(4242, AnchorMoveX); // not in the dialog: skipped
        AddAnchor(1, 0);              // adds nothing
        resize(300, 160);
        OnInitDialog();
    }

    QWidget* Control(int id, const QRect& rect)
    {
        auto* button = new QPushButton(this);
        button->setProperty("controlId", id);
        button->setGeometry(rect);
        return button;
    }

    QWidget* list;
    QWidget* okButton;
    QWidget* memo;
    QWidget* both;
};

// The page has handled its resize to the width: the OK button, anchored to the right edge, has moved.
bool AnchorsFollowed(const Page& page, int width)
{
    return QTest::qWaitFor([&] { return page.okButton->x() == width - 80; });
}

class ResizingDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QSettings().clear();
    }
    void TearDown() override { QSettings().clear(); }

    static QVariant Stored(const char* key) { return QSettings().value(QString::fromLatin1(key)); }

    QTemporaryDir m_settings;
};

TEST_F(ResizingDialog, AnchorsFollowTheSizeChange)
{
    // As a page inside the view, so sizes apply at once.
    QWidget view;
    view.resize(800, 600);
    Page page;
    page.setParent(&view, Qt::Widget);
    view.show();
    page.show();
    page.resize(350, 190);

    EXPECT_EQ(page.list->geometry(), QRect(10, 10, 250, 130));
    EXPECT_EQ(page.okButton->geometry(), QRect(270, 10, 60, 24));
    EXPECT_EQ(page.memo->geometry(), QRect(10, 150, 250, 30));
    EXPECT_EQ(page.both->geometry(), QRect(220, 150, 110, 24));

    // Shrinking moves them back; a page inside the view may become smaller than at creation.
    page.resize(250, 140);
    EXPECT_EQ(page.list->geometry(), QRect(10, 10, 150, 80));
    EXPECT_EQ(page.okButton->geometry(), QRect(170, 10, 60, 24));
    EXPECT_EQ(page.size(), QSize(250, 140));
}

TEST_F(ResizingDialog, RemembersTheLastSize)
{
    {
        Page page;
        page.show();
        page.resize(420, 250);
        ASSERT_TRUE(AnchorsFollowed(page, 420));
        ASSERT_EQ(page.size(), QSize(420, 250));
    }
    EXPECT_EQ(Stored("92/CX").toInt(), 420);
    EXPECT_EQ(Stored("92/CY").toInt(), 250);

    // The next page opens at the remembered size, its controls laid out for it.
    Page again;
    EXPECT_EQ(again.size(), QSize(420, 250));
    again.show();
    ASSERT_TRUE(AnchorsFollowed(again, 420));
    EXPECT_EQ(again.okButton->geometry(), QRect(340, 10, 60, 24));
    EXPECT_EQ(again.list->geometry(), QRect(10, 10, 320, 190));
    // As a window it refuses sizes below its size at creation.
    EXPECT_EQ(again.minimumSize(), QSize(300, 160));
}

TEST_F(ResizingDialog, WritesNothingWithoutAResize)
{
    {
        Page page;
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        ASSERT_TRUE(ProcessPostedEvents());
    }
    EXPECT_FALSE(Stored("92/CX").isValid());
    {
        Page page(nullptr, false);
        page.show();
        page.resize(400, 200);
        ASSERT_TRUE(AnchorsFollowed(page, 400));
    }
    EXPECT_FALSE(Stored("92/CX").isValid());
}

TEST_F(ResizingDialog, IgnoresAZeroRememberedSide)
{
    QSettings().setValue(QStringLiteral("92/CX"), 500);
    QSettings().setValue(QStringLiteral("92/CY"), 0);
    Page page;
    EXPECT_EQ(page.size(), QSize(300, 160));
    EXPECT_EQ(page.GetProfileSection(), QStringLiteral("92"));
}
}
