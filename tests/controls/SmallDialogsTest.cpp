/*
 * Drives the small dialogs as a user would: each test builds a dialog, finds its child widgets by
 * object name, sends clicks or keys, and compares the result code, the public members and the
 * texts on screen. The calendar tests pin the clock before they build the dialog, because the
 * dialog takes its starting date from it. Message boxes and opened addresses are collected by
 * recorder objects that must exist before the action that triggers them. The help window is one
 * shared instance, so its tests run in a fixture that destroys it afterwards.
 */
#include "controls/CDbEdit.h"
#include "controls/CDlgCal.h"
#include "controls/CDlgFeedback.h"
#include "controls/CDlgHelp.h"
#include "controls/CDlgInput.h"
#include "platform/Clock.h"
#include "controls/Widgets.h"
#include "platform/Messages.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
TEST(DlgInput, RefusesAnEmptyText)
{
    MessageBoxRecorder boxes;
    CDlgInput dialog(QStringLiteral("수정.."), QStringLiteral("식비"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("수정.."));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("textEdit"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_TRUE(edit && ok);
    EXPECT_EQ(edit->text(), QStringLiteral("식비"));
    dialog.show();

    edit->clear();
    ok->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("값이 없습니다.")});
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also what result() gives before a dialog has ended, so only together with
    // isVisible() does this show that the click on OK was refused. The member keeps "식비" because
    // it takes the edit's text only when OK succeeds.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_strText, QStringLiteral("식비"));

    edit->setText(QStringLiteral("외식비"));
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strText, QStringLiteral("외식비"));
    // Still the one box from the refused click: the accepted text raised no second one.
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST(DlgCal, PresetDateAndChoices)
{
    Clock::SetFixed(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
    {
        CDlgCal dialog;
        EXPECT_EQ(QDate(dialog.m_nYear, dialog.m_nMonth, dialog.m_nDay), QDate(2024, 5, 17));
        // The preset goes in after the constructor has filled in today and before show(); the
        // calendar must then select 2023-02-28 and not the clock's 2024-05-17.
        dialog.m_nYear = 2023;
        dialog.m_nMonth = 2;
        dialog.m_nDay = 28;
        dialog.show();
        auto* calendar = dialog.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
        ASSERT_TRUE(calendar);
        EXPECT_EQ(calendar->selectedDate(), QDate(2023, 2, 28));
        // Enter does not end the picker.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // A date picked in the calendar ends it with OK.
        emit calendar->clicked(QDate(2023, 3, 4));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QDate(dialog.m_nYear, dialog.m_nMonth, dialog.m_nDay), QDate(2023, 3, 4));
    }
    {
        CDlgCal dialog;
        // Only the year differs from today, so the preset is 2020-05-17. The today button must
        // overwrite it and end the dialog with 2024-05-17.
        dialog.m_nYear = 2020;
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("todayButton"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QDate(dialog.m_nYear, dialog.m_nMonth, dialog.m_nDay), QDate(2024, 5, 17));
    }
    {
        CDlgCal dialog;
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST(DlgCal, HeaderReadsYearThenMonth)
{
    // From December one step forward changes both header parts: 2026년 12월 becomes 2027년 1월.
    Clock::SetFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    CDlgCal dialog;
    dialog.show();
    // The qt_calendar_ names are object names that Qt itself gives to the inner widgets of
    // QCalendarWidget, so these lookups depend on Qt's internals and not on names set by the
    // dialog.
    auto* year = Child<QToolButton>(dialog, "qt_calendar_yearbutton");
    auto* month = Child<QToolButton>(dialog, "qt_calendar_monthbutton");
    auto* yearEdit = Child<QSpinBox>(dialog, "qt_calendar_yearedit");
    ASSERT_TRUE(year && month && yearEdit);
    // Reads the buttons at each call, so the same lambda serves before and after the month
    // changes.
    const auto header = [&] { return QStringList{year->text(), month->text()}; };
    EXPECT_LT(year->geometry().right(), month->geometry().left());
    EXPECT_EQ(header(), (QStringList{QStringLiteral("2026년"), QStringLiteral("12월")}));

    Child<QToolButton>(dialog, "qt_calendar_nextmonth")->click();
    EXPECT_EQ(header(), (QStringList{QStringLiteral("2027년"), QStringLiteral("1월")}));

    // The year button still opens the year edit. However the edit closes, Qt writes the bare year
    // (also when the page stays), and "년" must come back.
    struct Case {
        const char* typed;
        Qt::Key key;
        QString year;
    };
    // The cases build on each other in one dialog, so their order matters. The first moves from
    // 2027 to 2030, the second types 2030 again and stays on the page, and the third types 1999
    // but leaves with Esc, so 2030 must remain.
    const Case cases[] = {
        {"2030", Qt::Key_Return, QStringLiteral("2030년")},
        {"2030", Qt::Key_Return, QStringLiteral("2030년")},
        {"1999", Qt::Key_Escape, QStringLiteral("2030년")},
    };
    for (const Case& c : cases) {
        year->click();
        ASSERT_TRUE(yearEdit->isVisible());
        // The edit sits where the year was and leaves the month uncovered.
        EXPECT_LT(yearEdit->geometry().right(), month->geometry().left());
        yearEdit->selectAll();
        QTest::keyClicks(yearEdit, QString::fromLatin1(c.typed));
        QTest::keyClick(yearEdit, c.key);
        EXPECT_FALSE(yearEdit->isVisible());
        // Waits with the event loop running, because the suffix may come back only after pending
        // events are handled; a direct comparison could still see the bare year.
        EXPECT_TRUE(QTest::qWaitFor([&] { return year->text() == c.year; })) << c.typed << " " << year->text().toStdString();
        EXPECT_EQ(month->text(), QStringLiteral("1월"));
        // Enter and Esc must end the year edit alone. A dialog closed by Esc would also report
        // Rejected, so the visibility check below is the one that tells the two apart.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_LT(year->geometry().right(), month->geometry().left());
}

TEST(DlgCal, SaturdaysBlueSundaysRed)
{
    Clock::SetFixed(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    CDlgCal dialog;
    dialog.show();
    auto* view = Child<QTableView>(dialog, "qt_calendar_calendarview");
    ASSERT_TRUE(view);
    const QAbstractItemModel* days = view->model();
    // Finds a day by its name in row 0, since the column depends on which day starts the week. A
    // name that is not there gives -1, which the ASSERT_GE lines stop before it is used as an
    // index.
    const auto columnOf = [days](const QString& name) {
        for (int column = 0; column < days->columnCount(); ++column) {
            if (days->index(0, column).data().toString() == name)
                return column;
        }
        return -1;
    };
    const int saturday = columnOf(QStringLiteral("토"));
    const int sunday = columnOf(QStringLiteral("일"));
    ASSERT_GE(saturday, 0);
    ASSERT_GE(sunday, 0);
    // The day names' row and a week inside the month (12 December 2026 is a Saturday).
    for (int row : {0, 2}) {
        EXPECT_EQ(days->index(row, saturday).data(Qt::ForegroundRole).value<QColor>().name(), QStringLiteral("#000096")) << row;
        EXPECT_EQ(days->index(row, sunday).data(Qt::ForegroundRole).value<QColor>().name(), QStringLiteral("#ff0000")) << row;
    }
    // Confirms that row 2 is the week meant above. Its Sunday is the 6th or the 13th, depending on
    // the first day of the week, so both coloured cells lie in December.
    EXPECT_EQ(days->index(2, saturday).data().toInt(), 12);
}

class DlgHelp : public ::testing::Test
{
protected:
    // Runs after the test body, also when an ASSERT has left it early. By then a frame local to
    // the test is already gone, so the main frame pointer has to be cleared before another test
    // could use it.
    void TearDown() override
    {
        CDlgHelp::DestroyInstance();
        SetMainFrameObject(nullptr);
    }
};

TEST_F(DlgHelp, TopicTexts)
{
    // "~~" gives a blank paragraph: four line breaks in a row.
    const QString accountKinds = CDlgHelp::TopicText(2);
    EXPECT_TRUE(accountKinds.contains(QStringLiteral("빌린돈 등을 입력하여 사용합니다.\r\n\r\n\r\n\r\n자산의 코드중에서")));
    EXPECT_FALSE(accountKinds.contains(QLatin1Char('~')));
    EXPECT_TRUE(CDlgHelp::TopicText(0).startsWith(QStringLiteral("자본: 잔고가 0보다 큰 (>0) 계정의 잔고의 합\r\n      ▶ ")));
    EXPECT_TRUE(CDlgHelp::TopicText(3).endsWith(QStringLiteral("창을 다시 띄우지 않습니다. ")));
    EXPECT_TRUE(CDlgHelp::TopicText(5).endsWith(QStringLiteral("옵션을 따릅니다.")));
    for (int topic = 0; topic <= 5; ++topic)
        EXPECT_FALSE(CDlgHelp::TopicText(topic).isEmpty()) << topic;
    // Topics run from 0 to 5; the numbers just outside give an empty text instead of failing.
    EXPECT_TRUE(CDlgHelp::TopicText(-1).isEmpty());
    EXPECT_TRUE(CDlgHelp::TopicText(6).isEmpty());
}

TEST_F(DlgHelp, OneWindowThatOnlyHides)
{
    QWidget frame;
    frame.setGeometry(200, 100, 900, 700);
    frame.show();
    SetMainFrameObject(&frame);

    CDlgHelp* help = CDlgHelp::ShowHelp(1);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("도움말"));
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window's top lies 20 below the frame's top, and the right edges line up. Where the
    // platform draws no window borders, a frame at (200, 100) and 900 wide puts the top at 120 and
    // the right edge at 1100.
    EXPECT_EQ(help->pos().y(), frame.frameGeometry().top() + 20);
    EXPECT_EQ(help->pos().x() + help->width(), frame.frameGeometry().left() + frame.frameGeometry().width());
    auto* text = help->findChild<QPlainTextEdit*>(QStringLiteral("helpEdit"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("수입 : 이달의 수입합계\n\n전체지출")));

    // Shown again with another topic: same window, same place, new text.
    help->move(50, 60);
    // The position is read back and not assumed to be (50, 60), because the window system may
    // adjust a move. What counts is that the next ShowHelp leaves it alone.
    const QPoint moved = help->pos();
    EXPECT_EQ(CDlgHelp::ShowHelp(4), help);
    EXPECT_EQ(help->pos(), moved);
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("부가가능을")));

    help->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_FALSE(help->isVisible());
    // The same pointer after the close button shows that closing only hid the window. Topic 9 does
    // not exist, so the old text must give way to an empty one.
    EXPECT_EQ(CDlgHelp::ShowHelp(9), help);
    EXPECT_TRUE(text->toPlainText().isEmpty());
}

TEST(DlgFeedback, ShowsTheAddressAndOpensItOnRequest)
{
    ShellRecorder shell;
    CDlgFeedback page;
    page.show();
    EXPECT_TRUE(shell.urls.isEmpty());
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("addressEdit"))->text(), page.Address().toString());
    page.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
    // Exactly one entry: showing the page opened nothing, and one click opens the address once.
    EXPECT_EQ(shell.urls, QStringList{page.Address().toString()});
    // Enter and Esc leave the page open.
    QTest::keyClick(&page, Qt::Key_Escape);
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_TRUE(page.isVisible());
}

// Enter on a focused button: a dialog button presses itself, a plain button leaves Enter to the
// dialog's default button.
TEST(DialogButtons, WhichButtonEnterPresses)
{
    QDialog dialog;
    QPushButton* ok = NewDefaultButton(&dialog, QStringLiteral("okButton"), QStringLiteral("확인"));
    QPushButton* cancel = NewDialogButton(&dialog, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    QPushButton* plain = NewButton(&dialog, QStringLiteral("helpButton"), QStringLiteral("도움말"));
    QStringList pressed;
    // The button is captured by value because the loop variable changes with each pass, while the
    // list is shared by reference so that all three handlers write to it.
    for (QPushButton* button : {ok, cancel, plain})
        QObject::connect(button, &QPushButton::clicked, [&pressed, button] { pressed << button->objectName(); });
    dialog.show();

    const std::pair<QPushButton*, const char*> cases[] = {{ok, "okButton"}, {cancel, "cancelButton"}, {plain, "okButton"}};
    for (const auto& [focused, expected] : cases) {
        SCOPED_TRACE(focused->objectName().toStdString());
        pressed.clear();
        // A key event that a widget ignores travels on to its parent. That is how Enter on
        // helpButton reaches the dialog and comes out as a press of okButton.
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(pressed, QStringList{QString::fromLatin1(expected)});
    }
}

// However a line break reaches a one-line edit (set, typed, pasted), it arrives as a blank; a
// password is taken as typed.
TEST(OneLineEdits, LineBreaksArriveAsBlanks)
{
    QWidget parent;
    // Declared after its parent on purpose of lifetime: locals are destroyed in reverse order, so
    // this edit leaves the parent first. The other way round the parent would delete an object
    // that lives on the stack.
    CDbEdit textEdit(&parent);
    textEdit.m_dwStyle = CDbEdit::StyleMaxLen;
    textEdit.m_nMaxLen = 50;
    CDlgInput dialog(QStringLiteral("수정.."), QStringLiteral("식\r\n비"));
    auto* dialogEdit = dialog.findChild<QLineEdit*>(QStringLiteral("textEdit"));
    ASSERT_TRUE(dialogEdit);
    // Each character of a break becomes its own blank: CR LF gives two, a lone LF or CR gives one.
    EXPECT_EQ(dialogEdit->text(), QStringLiteral("식  비"));

    const std::pair<const char*, QLineEdit*> edits[] = {
        {"factory edit", NewEdit(&parent, QStringLiteral("memoEdit"))},
        {"amount edit holding text", &textEdit},
        {"input dialog", dialogEdit},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit->setText(QStringLiteral("월\r\n세"));
        EXPECT_EQ(edit->text(), QStringLiteral("월  세"));
        edit->clear();
        edit->insert(QStringLiteral("집\n세"));
        EXPECT_EQ(edit->text(), QStringLiteral("집 세"));
        // The clipboard is shared by the whole application, so it is filled again right before
        // each paste.
        QGuiApplication::clipboard()->setText(QStringLiteral("관리\r비"));
        edit->clear();
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("관리 비"));
    }

    QLineEdit* password = NewEdit(&parent, QStringLiteral("passwordEdit"));
    // The echo mode is set before the text, so the edit is already a password edit when the line
    // break arrives.
    password->setEchoMode(QLineEdit::Password);
    password->setText(QStringLiteral("pw\n1"));
    EXPECT_EQ(password->text(), QStringLiteral("pw\n1"));
}
}
