/*
 * Checks the desktop message boxes from two sides: how wide a box built by NewMessageBox becomes
 * once shown, and what ShowMessage answers when the box is closed in different ways. The width
 * tests show their boxes without blocking and read the geometry afterwards. The answer test first
 * calls InstallDesktopPlatform, then hands WhenModal a callback before each ShowMessage call,
 * because that call does not return until something closes the box.
 */
#include "platform/MessageBox.h"
#include "platform/gui/DesktopPlatform.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The width the box takes once shown (it sizes itself as it shows).
int ShownWidth(QMessageBox& box)
{
    box.show();
    return box.width();
}

TEST(DesktopMessageBox, ShortTextLeavesRoomForTheWholeTitle)
{
    // Asking for the font by this class name gives the one registered for title bars, which can
    // differ from the font of the box's text.
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    struct Case {
        QString title;
        QString text;
        unsigned flags;
    };
    const Case cases[] = {
        {QStringLiteral("페니웰"), QStringLiteral("금액이 0원입니다."), Mb::Ok},
        {QStringLiteral("페니웰"), QStringLiteral("삭제할까요?"), Mb::YesNo | Mb::IconQuestion},
        {QStringLiteral("자료 백업 및 복원"), QStringLiteral("완료"), Mb::Ok | Mb::IconInformation},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QMessageBox> box = NewMessageBox(c.text, c.title, c.flags);
        EXPECT_EQ(box->windowTitle(), c.title);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_GE(ShownWidth(*box), titleFont.horizontalAdvance(c.title) + 120) << c.title.toStdString();
    }
}

TEST(DesktopMessageBox, LongTextKeepsItsNaturalWidth)
{
    const QString text = QStringLiteral("가계부 파일을 열 수 없습니다. 파일이 다른 프로그램에서 열려 있거나 읽을 권한이 없습니다.");
    const std::unique_ptr<QMessageBox> box = NewMessageBox(text, QStringLiteral("페니웰"), Mb::Ok | Mb::IconError);
    // A box built directly by Qt with the same icon, title, text and button is the yardstick: the
    // room made for a title must not alter a box that its text already makes wide enough.
    QMessageBox plain(QMessageBox::Critical, QStringLiteral("페니웰"), text, QMessageBox::Ok);
    EXPECT_EQ(ShownWidth(*box), ShownWidth(plain));
    EXPECT_EQ(box->height(), plain.height());
}
}

// Closed with Esc or its title bar's button, a question answers neither "Yes" nor "No", so one
// whose two answers both act does neither.
TEST(DesktopMessageBox, ABoxClosedWithoutAButtonAnswersNeitherYesNorNo)
{
    InstallDesktopPlatform();
    const struct {
        unsigned flags;
        // A lone OK button is answered as IdOk even when the box is dismissed. The sets with more
        // buttons answer IdCancel, also for YesNo, which has no Cancel button.
        int answer;
    } cases[] = {{Mb::Ok, Mb::IdOk}, {Mb::YesNo | Mb::IconQuestion, Mb::IdCancel}, {Mb::OkCancel, Mb::IdCancel}, {Mb::YesNoCancel, Mb::IdCancel}};
    const std::function<void(QMessageBox&)> closes[] = {
        [](QMessageBox& box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape); },
        [](QMessageBox& box) { box.close(); },
    };
    for (const auto& c : cases) {
        for (const auto& close : closes) {
            WhenModal<QMessageBox>(close);
            EXPECT_EQ(ShowMessage(QStringLiteral("저장할까요?"), c.flags), c.answer) << c.flags;
        }
    }
    // The buttons still answer.
    WhenModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    EXPECT_EQ(ShowMessage(QStringLiteral("저장할까요?"), Mb::YesNo), Mb::IdNo);
}
