// Runs on the X11 platform against a private Xvfb server, where Qt publishes selections to the
// X11 primary selection (the offscreen platform has none). Without Xvfb the test is skipped.
#include "security/ui/CDragEdit.h"
#include "tests/security/X11VaultFixture.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
const QString kBefore = QStringLiteral("before-selection");
const QString kBeforeClipboard = QStringLiteral("before-clipboard");

void SendMouse(QWidget* target, QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(position), target->mapToGlobal(QPointF(position)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target, QPoint position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(target, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(target, QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton, modifiers);
}

// The ways a person selects or copies text in an edit.
struct Gesture {
    const char* name;
    std::function<void(QWidget* cell, QWidget* mouse)> run;
};

const Gesture kGestures[] = {
    {"select all", [](QWidget* cell, QWidget*) { QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier); }},
    {"shift+home", [](QWidget* cell, QWidget*) {
         QTest::keyClick(cell, Qt::Key_End);
         QTest::keyClick(cell, Qt::Key_Home, Qt::ShiftModifier);
     }},
    {"shift+left then undo", [](QWidget* cell, QWidget*) {
         QTest::keyClick(cell, Qt::Key_End);
         QTest::keyClick(cell, Qt::Key_Left, Qt::ShiftModifier);
         QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
     }},
    {"shift+up in a selection", [](QWidget* cell, QWidget*) {
         QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(cell, Qt::Key_Up, Qt::ShiftModifier);
     }},
    {"copy", [](QWidget* cell, QWidget*) {
         QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(cell, Qt::Key_C, Qt::ControlModifier);
         QTest::keyClick(cell, Qt::Key_Insert, Qt::ControlModifier);
     }},
    {"mouse selection", [](QWidget*, QWidget* mouse) {
         SendMouse(mouse, QEvent::MouseButtonPress, QPoint(3, 5), Qt::LeftButton, Qt::LeftButton);
         SendMouse(mouse, QEvent::MouseMove, QPoint(mouse->width() - 3, 5), Qt::NoButton, Qt::LeftButton);
         SendMouse(mouse, QEvent::MouseButtonRelease, QPoint(mouse->width() - 3, 5), Qt::LeftButton, Qt::NoButton);
     }},
    {"double and triple click", [](QWidget*, QWidget* mouse) {
         Click(mouse, QPoint(6, 5));
         SendMouse(mouse, QEvent::MouseButtonDblClick, QPoint(6, 5), Qt::LeftButton, Qt::LeftButton);
         SendMouse(mouse, QEvent::MouseButtonRelease, QPoint(6, 5), Qt::LeftButton, Qt::NoButton);
         Click(mouse, QPoint(6, 5));
     }},
    {"shift+click", [](QWidget* cell, QWidget* mouse) {
         QTest::keyClick(cell, Qt::Key_Home);
         Click(mouse, QPoint(mouse->width() - 3, 5), Qt::ShiftModifier);
     }},
    {"context menu", [](QWidget*, QWidget* mouse) {
         QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), mouse->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(mouse, &menu);
         if (QWidget* popup = QApplication::activePopupWidget())
             popup->close();
     }},
    {"dragged out", [](QWidget*, QWidget* mouse) {
         SendMouse(mouse, QEvent::MouseButtonPress, QPoint(3, 5), Qt::LeftButton, Qt::LeftButton);
         SendMouse(mouse, QEvent::MouseMove, QPoint(-30, 5), Qt::NoButton, Qt::LeftButton);
         SendMouse(mouse, QEvent::MouseButtonRelease, QPoint(-30, 5), Qt::LeftButton, Qt::NoButton);
     }},
    // Last: where it worked, nothing would be left to select.
    {"cut", [](QWidget* cell, QWidget*) {
         QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(cell, Qt::Key_X, Qt::ControlModifier);
     }},
};

class VaultSelection : public X11VaultTest
{
protected:
    void SetUp() override
    {
        X11VaultTest::SetUp();
        // A real drag would wait for a real button; what it carries is tested elsewhere.
        CDragEdit::SetDragRunner([](QDrag&) { return Qt::IgnoreAction; });
    }
    void TearDown() override
    {
        CDragEdit::SetDragRunner({});
        X11VaultTest::TearDown();
    }

    // Whether the clipboard and the primary selection still hold what they held before.
    static ::testing::AssertionResult Untouched()
    {
        const QString selection = QGuiApplication::clipboard()->text(QClipboard::Selection);
        const QString clipboard = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        if (selection == kBefore && clipboard == kBeforeClipboard)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "selection \"" << selection.toStdString() << "\", clipboard \""
                                             << clipboard.toStdString() << "\"";
    }
    static void Reset()
    {
        QGuiApplication::clipboard()->setText(kBefore, QClipboard::Selection);
        QGuiApplication::clipboard()->setText(kBeforeClipboard, QClipboard::Clipboard);
    }
};
}

TEST_F(VaultSelection, CellsNeverPublishTheirText)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());

    // A plain edit does publish, by keys and by the mouse: the gestures are the ones that matter.
    {
        QLineEdit plain;
        plain.setText(QStringLiteral("plain text"));
        plain.show();
        for (const Gesture& gesture : kGestures) {
            if (qstrcmp(gesture.name, "shift+home") != 0 && qstrcmp(gesture.name, "mouse selection") != 0)
                continue;
            Reset();
            gesture.run(&plain, &plain);
            EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("plain text")) << gesture.name;
        }
    }

    SecuNumbers numbers;
    numbers.fill(42);
    StoreCard(QStringLiteral("memo one\nmemo two"), QStringLiteral("110-234-567890"), numbers);

    auto* vault = new CDlgSecurity;
    vault->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vault));
    for (const bool editable : {false, true}) {
        ChooseCard(*vault);
        if (editable) {
            WhenModal<CDlgPassword2>([](CDlgPassword2& dialog) {
                Child<QLineEdit>(dialog, "passwordEdit")->setText(kCardPassword);
                ClickButton(dialog, "okButton");
            });
            ClickButton(*vault, "editButton");
        }
        ASSERT_EQ(vault->IsOpenEditable(), editable);

        auto* memo = Child<QPlainTextEdit>(*vault, "memoEdit");
        struct Cell { const char* name; QWidget* cell; QWidget* mouse; };
        const Cell cells[] = {
            {"information line", Child<QLineEdit>(*vault, "infoEdit1"), Child<QLineEdit>(*vault, "infoEdit1")},
            {"number", Child<QLineEdit>(*vault, "firstEdit07"), Child<QLineEdit>(*vault, "firstEdit07")},
            {"memo", memo, memo->viewport()},
        };
        for (const Cell& cell : cells) {
            for (const Gesture& gesture : kGestures) {
                Reset();
                gesture.run(cell.cell, cell.mouse);
                EXPECT_TRUE(Untouched()) << (editable ? "editable " : "read-only ") << cell.name << ": " << gesture.name;
            }
        }
    }
    EXPECT_EQ(Child<QLineEdit>(*vault, "infoEdit1")->text(), QStringLiteral("110-234-567890")) << "cut took nothing away";
}
