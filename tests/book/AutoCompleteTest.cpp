/*
 * Drives the category popup of CEdit_Auto with keys and input method events and checks what it
 * offers and picks. A change of the text searches the item index and fills the global popup
 * g_wndNac, whose hook takes arrows and Enter while the focus stays in the edit. A pick travels as
 * the queued signal categoryPicked to the dialog, which collects the keys. Index, popup and pick
 * time are globals, so the fixture resets them around each test.
 */
#include "book/ui/CEdit_Auto.h"
#include "book/ui/CNacWnd.h"
#include "book/ItemIndex.h"
#include "platform/Clock.h"

#include <QCursor>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QString U(const char* text) { return QString::fromUtf8(text); }

// Stands for the entry dialog: records the categories the popup hands to its edit.
class PickReceiver : public QWidget
{
public:
    QList<int> picks;
};

// The texts the popup shows for the rows stored in SetUp, as category and item. All four match
// "커"; Snack does so only through "커피우유" in its keywords. The expected order follows the last
// number of each row downwards: 5, 3, 1, 0.
const QString Snack = U("식비 > 간식");
const QString Coffee = U("식비 > 커피");
const QString Beans = U("식비 > 커피콩");
const QString Curtain = U("생활 > 커튼");

class AutoCompleteFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearItemIndex();
        AddItemIndexRows(1, {
            {10, U("식비"), U("커피"), U("커피"), 3},
            {11, U("식비"), U("간식"), U("간식,커피우유"), 5},
            {12, U("식비"), U("커피콩"), U("커피콩"), 1},
            {13, U("생활"), U("커튼"), U("커튼"), 0},
        });
        // The same number the rows above were added under.
        g_wndNac.m_nType = 1;
        g_nLastAutoPickTick = 0;
        auto* layout = new QVBoxLayout(&dialog);
        edit = new CEdit_Auto(&dialog);
        edit->setObjectName(QStringLiteral("memoEdit"));
        // Queued, so a pick is delivered only when events are processed; Type, Key and Compose end
        // with processEvents for this.
        QObject::connect(edit, &CEdit_Auto::categoryPicked, &dialog, [this](int key) { dialog.picks.append(key); }, Qt::QueuedConnection);
        other = new QLineEdit(&dialog);
        layout->addWidget(edit);
        layout->addWidget(other);
        dialog.resize(150, 80);
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus counts only in an active window, so setFocus has to wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
    }

    void TearDown() override
    {
        // The popup is global and outlives the fixture; left alone, its window would carry over
        // into the next test.
        g_wndNac.DestroyWindow();
        ClearItemIndex();
    }

    // Types each character as a key of its own, then lets the posted messages arrive.
    void Type(const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(edit, key);
        QCoreApplication::processEvents();
    }
    void Compose(const QString& commit, const QString& preedit)
    {
        // One event can commit finished text and start a new composition: the commit string goes
        // into text(), the preedit stays outside it.
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(edit, &event);
        QCoreApplication::processEvents();
    }

    // Gives an empty list while the popup is hidden, even if its list widget still holds rows from
    // an earlier search.
    QStringList Shown() const
    {
        QStringList texts;
        if (!g_wndNac.IsShown())
            return texts;
        for (int row = 0; row < g_wndNac.m_list->count(); ++row)
            texts.append(g_wndNac.m_list->item(row)->text());
        return texts;
    }
    int Row() const { return g_wndNac.m_list->currentRow(); }

    PickReceiver dialog;
    CEdit_Auto* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(AutoCompleteFixture, ShowsMovesAndPicksWithEnter)
{
    // Moves the tick away from the 0 set in SetUp, so the stored pick time can be told from an
    // untouched one.
    Clock::Advance(5000);
    Type(U("커"));
    ASSERT_EQ(Shown(), (QStringList{Snack, Coffee, Beans, Curtain}));
    EXPECT_TRUE(g_wndNac.IsHookInstalled());
    const QPoint topLeft = edit->mapToGlobal(QPoint(0, 0));
    // One pixel below the edit and at least 200 wide. The dialog is only 150 wide, so the edit is
    // narrower and the 200 applies.
    EXPECT_EQ(g_wndNac.Window()->geometry(),
              QRect(topLeft.x(), topLeft.y() + edit->height() + 1, std::max(edit->width(), 200), 200));
    EXPECT_TRUE(edit->hasFocus());

    EXPECT_EQ(Row(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(Row(), 1);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Row(), 3) << "Up on the first row goes to the last";
    Key(Qt::Key_Down);
    EXPECT_EQ(Row(), 0) << "Down on the last row goes to the first";
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), U("커"));

    QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);
    Key(Qt::Key_Return);
    // The moves above ended on row 1, which is Coffee with key 10.
    EXPECT_EQ(dialog.picks, (QList<int>{10}));
    EXPECT_EQ(g_nLastAutoPickTick, 5000u);
    EXPECT_FALSE(g_wndNac.IsShown());
    EXPECT_FALSE(g_wndNac.IsHookInstalled());
    EXPECT_EQ(returnPressed.count(), 0) << "the Enter that picks reaches no window";

    // With the popup hidden, Down searches again like any key.
    Key(Qt::Key_Down);
    EXPECT_EQ(Shown().size(), 4);
    EXPECT_EQ(Row(), 0);
}

TEST_F(AutoCompleteFixture, CandidatesFollowTheTextAsItStands)
{
    Type(U("커"));
    EXPECT_EQ(Shown(), (QStringList{Snack, Coffee, Beans, Curtain}));
    Type(U("피"));
    // "커피" drops Curtain, while Snack stays through "커피우유"; one more syllable leaves Beans alone.
    EXPECT_EQ(Shown(), (QStringList{Snack, Coffee, Beans}));
    Type(U("콩"));
    EXPECT_EQ(Shown(), (QStringList{Beans}));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Shown(), (QStringList{Snack, Coffee, Beans, Curtain}));
    Type(U("x"));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(g_wndNac.IsHookInstalled());

    // Back to a matching text, then emptied: hidden again.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Shown().size(), 4);
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(g_wndNac.IsShown());
    EXPECT_FALSE(g_wndNac.IsHookInstalled());
    // Blanks alone are no search text, so the popup stays hidden.
    Type(U("  "));
    EXPECT_FALSE(g_wndNac.IsShown());
}

TEST_F(AutoCompleteFixture, EnterWithoutSelectionOnlyCloses)
{
    Type(U("커"));
    // The popup stays open but has no chosen row, so Enter closes it without a pick and is still
    // swallowed.
    g_wndNac.m_list->clearSelection();
    QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);
    Key(Qt::Key_Return);
    EXPECT_TRUE(dialog.picks.isEmpty());
    EXPECT_FALSE(g_wndNac.IsShown());
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_EQ(g_nLastAutoPickTick, 0u);
}

TEST_F(AutoCompleteFixture, LeavingTheEditHidesAndEnterWorksAgain)
{
    Type(U("커"));
    ASSERT_TRUE(g_wndNac.IsShown());
    other->setFocus();
    EXPECT_FALSE(g_wndNac.IsShown());
    EXPECT_FALSE(g_wndNac.IsHookInstalled());
    edit->setFocus();
    QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);
    Key(Qt::Key_Return);
    // Once the popup is hidden its hook is gone, and Enter reaches the edit as an ordinary
    // returnPressed.
    EXPECT_EQ(returnPressed.count(), 1);
    EXPECT_TRUE(dialog.picks.isEmpty());
}

TEST_F(AutoCompleteFixture, SwitchedOffDoesNothing)
{
    edit->m_bAutoComplete = false;
    Type(U("커"));
    // Switched off, the edit does not even create the popup window.
    EXPECT_FALSE(g_wndNac.HasWindow());
}

TEST_F(AutoCompleteFixture, SearchIncludesTheSyllableBeingComposed)
{
    Compose(QString(), U("커"));
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(Shown(), (QStringList{Snack, Coffee, Beans, Curtain}));
    // The next syllable starts while the first is committed.
    Compose(U("커"), U("튼"));
    EXPECT_EQ(edit->text(), U("커"));
    // The search text is the committed text with the composition added: "커" and "튼" find Curtain
    // although text() holds only "커".
    EXPECT_EQ(edit->SearchText(), U("커튼"));
    EXPECT_EQ(Shown(), (QStringList{Curtain}));
    Compose(U("튼"), QString());
    EXPECT_EQ(edit->text(), U("커튼"));
    EXPECT_EQ(Shown(), (QStringList{Curtain}));
    EXPECT_TRUE(dialog.picks.isEmpty());
}

TEST_F(AutoCompleteFixture, CompositionStartingPicksTheRowUnderTheMouse)
{
    Type(U("커"));
    ASSERT_EQ(Shown().size(), 4);
    QListWidget* list = g_wndNac.m_list;
    // Row 2 is Beans with key 12, while the current row is still 0, so a pick of 12 proves that
    // the mouse position decides.
    QCursor::setPos(list->viewport()->mapToGlobal(list->visualItemRect(list->item(2)).center()));
    Compose(QString(), U("ㅍ"));
    EXPECT_EQ(dialog.picks, (QList<int>{12}));
    EXPECT_EQ(g_nLastAutoPickTick, 0u) << "only Enter stores the pick time";
    EXPECT_EQ(edit->SearchText(), U("커ㅍ")) << "the composition still reaches the edit";

    // Away from the popup a starting composition closes it without a pick.
    Compose(U("ㅍ"), QString());
    Key(Qt::Key_Backspace);
    ASSERT_EQ(Shown().size(), 4);
    QCursor::setPos(g_wndNac.Window()->geometry().bottomRight() + QPoint(50, 50));
    // Sent without processEvents, so the popup must close while the event itself is handled and
    // not by a later search.
    QInputMethodEvent start(U("ㅍ"), {});
    QCoreApplication::sendEvent(edit, &start);
    EXPECT_FALSE(g_wndNac.IsShown());
    EXPECT_EQ(dialog.picks.size(), 1);
}
}
