/*
 * Drives the real calendar panel and its two day panes against a fake data source. A refresh of
 * the calendar reaches the source, whose callback writes rows into the lists that the panes
 * publish through g_pIncomeDayList and g_pSpendingDayList. A delete runs the other way: the pane
 * asks, calls the shared delete function, drops the row and has the calendar refresh with the row
 * index to select. The source has to be set before a panel or view is made and stay alive while
 * one may refresh. The pane width travels through the ini entry LastPos, which later panels read.
 */
#include "app/CChildView.h"
#include "app/CPanelCal.h"
#include "book/CalDataSource.h"
#include "book/ui/CDlgOutgoings.h"
#include "controls/CDbListCtrl.h"
#include "platform/CIniSection.h"
#include "platform/Clock.h"
#include "tests/book/FakeCalData.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {
// One transaction row of a day pane.
struct PaneRow {
    // Stored as the row's item data; a delete passes this value, not the row index, to the delete
    // function.
    qint64 key;
    QStringList texts;
};

void FillList(IListControl* list, const std::vector<PaneRow>& rows, int select)
{
    if (!list)
        return;
    // Clearing first makes a refill replace the old rows. The list pointer may be null, since a
    // destroyed pane withdraws its list.
    list->DeleteAllItems();
    for (const PaneRow& row : rows) {
        const int index = list->InsertItem(list->GetItemCount(), row.texts.value(0));
        for (int column = 1; column < row.texts.size(); ++column)
            list->SetItemText(index, column, row.texts[column]);
        list->SetItemData(index, row.key);
    }
    // A negative index or one past the end falls back to the last row: with one row left, a
    // request for 1 selects 0. An empty list gets no selection.
    if (list->GetItemCount() > 0)
        list->SelectItem(select < 0 || select >= list->GetItemCount() ? list->GetItemCount() - 1 : select, false);
}

// The calendar panel in a plain parent over a fake source whose refresh fills the panes from a
// small in-memory day.
struct PanelFixture {
    // Declared first and so destroyed last: the panel goes before the parent, and both go before
    // the source and the rows.
    FakeCalData data;
    std::vector<PaneRow> income{{11, {QStringLiteral("수"), QStringLiteral("월급 > 기본급"), QStringLiteral("3,200,000"), QStringLiteral("12월")}},
                                {12, {QStringLiteral("이"), QStringLiteral("저축 > 적금"), QStringLiteral("250,000"), QString()}}};
    // Columns here are item, amount, reference and memo, while income rows start with a mark,
    // which shifts item and amount by one.
    std::vector<PaneRow> spending{{21, {QStringLiteral("식비 > 외식"), QStringLiteral("32,000"), QStringLiteral("(카)"), QStringLiteral("점심")}},
                                  {22, {QStringLiteral("교통 > 버스"), QStringLiteral("1,500"), QString(), QString()}},
                                  {23, {QStringLiteral("식비 > 간식"), QStringLiteral("4,800"), QString(), QStringLiteral("커피")}}};
    QWidget parent;
    std::unique_ptr<CPanelCal> panel;

    PanelFixture()
    {
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        // The rows are read anew at each refresh, so a test changes what the next reload shows by
        // editing the two vectors. The captured pointer ties the callback to this fixture object,
        // which must not be copied or moved.
        data.fillDayLists = [this](const CKoreanDate&, int incomeSel, int spendingSel) {
            FillList(g_pIncomeDayList, income, incomeSel);
            FillList(g_pSpendingDayList, spending, spendingSel);
        };
        SetCalData(&data);
        parent.resize(1000, 600);
        panel = std::make_unique<CPanelCal>();
        panel->Create(&parent);
        panel->SetSize(1000, 600);
    }
    ~PanelFixture()
    {
        // The delete function is shared by all panes and outlives a test, whose lambda refers to
        // local variables, so it is reset here.
        CIncomeWnd::SetDeleteFunction({});
        SetCalData(nullptr);
    }

    CIncomeWnd& Income() { return *panel->IncomePane(); }
    CIncomeWnd& Spending() { return *panel->SpendingPane(); }
};
}

TEST(CalendarPanel, PaneWidthComesFromTheIni)
{
    struct Case {
        const char* name;
        const char* stored;
        int width;
    };
    // The case with nothing stored has to come first, because the loop does not remove the ini
    // entry again. A negative stored width counts as 0, not as the default of 300.
    for (const Case& c : {Case{"nothing stored", nullptr, 300}, Case{"stored", "250", 250}, Case{"negative", "-20", 0}}) {
        if (c.stored)
            CIniSection(QStringLiteral("main")).WriteString(QStringLiteral("LastPos"), QString::fromLatin1(c.stored));
        EXPECT_EQ(CPanelCal().PaneWidth(), c.width) << c.name;
    }
}

TEST(CalendarPanel, CalendarLeftPanesRightInThirds)
{
    PanelFixture fixture;
    EXPECT_EQ(fixture.panel->GetWnd(), fixture.panel->Calendar());
    EXPECT_EQ(fixture.panel->Calendar()->geometry(), QRect(0, 0, 700, 600));
    EXPECT_EQ(fixture.Income().geometry(), QRect(700, 0, 300, 200));
    EXPECT_EQ(fixture.Spending().geometry(), QRect(700, 200, 300, 400));

    fixture.panel->SetPaneWidth(-5);
    // The calendar still comes to 1000 by 600, so the zeros passed here are not taken as its new
    // size. The pane width of -5 counts as none.
    fixture.panel->Resize(0, 0);
    EXPECT_EQ(fixture.panel->Calendar()->geometry(), QRect(0, 0, 1000, 600)) << "no panes: the calendar fills the view";

    fixture.panel->Hide();
    EXPECT_TRUE(fixture.panel->Calendar()->isHidden());
    EXPECT_TRUE(fixture.Income().isHidden());
    fixture.panel->SetPaneWidth(400);
    fixture.panel->Show();
    EXPECT_FALSE(fixture.Spending().isHidden());
    EXPECT_EQ(fixture.Spending().geometry(), QRect(600, 200, 400, 400));
}

TEST(CalendarPanel, PanesListTheSelectedDay)
{
    PanelFixture fixture;
    EXPECT_TRUE(fixture.panel->Calendar()->IsItemMode()) << "the panel hands today's items the keyboard";
    ASSERT_FALSE(fixture.data.refreshes.empty());
    EXPECT_TRUE(fixture.data.refreshes.back().force);

    CDbListCtrl* income = fixture.Income().List();
    CDbListCtrl* spending = fixture.Spending().List();
    EXPECT_EQ(g_pIncomeDayList, income);
    EXPECT_EQ(g_pSpendingDayList, spending);
    ASSERT_EQ(income->GetColumnCount(), 4);
    EXPECT_EQ(income->GetColumnHeading(0), QStringLiteral("*"));
    EXPECT_EQ(income->GetColumnAlign(2), IListControl::AlignRight);
    EXPECT_EQ(spending->GetColumnHeading(2), QStringLiteral("참고"));
    EXPECT_EQ(spending->GetColumnWidth(0), 110);
    EXPECT_EQ(income->GetItemCount(), 2);
    EXPECT_EQ(spending->GetItemCount(), 3);
    // The choice of the last row for -1 is made by FillList above, not by the pane.
    EXPECT_EQ(spending->GetSelectedItem(), 2) << "-1 selects the last row";

    QStringList captions;
    for (QAction* action : fixture.Spending().ToolBar()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("지출"), QStringLiteral("멀티지출"), QStringLiteral("수정"),
                                     QStringLiteral("삭제"), QStringLiteral("도움말")}));
    EXPECT_EQ(fixture.Income().ToolBar()->actions().size(), 4);

    fixture.panel.reset();
    fixture.parent.findChild<CIncomeWnd*>(QStringLiteral("incomePane"))->deleteLater();
    fixture.parent.findChild<CIncomeWnd*>(QStringLiteral("spendingPane"))->deleteLater();
    // The panes belong to the parent widget and survive the panel, so they are found there by
    // name. deleteLater merely posts an event; sending the deferred deletes here destroys the
    // panes before the pointers are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_pIncomeDayList, nullptr) << "a pane that goes takes its list out";
    EXPECT_EQ(g_pSpendingDayList, nullptr);
}

TEST(CalendarPanel, EntryButtonsOpenTheEntryDialog)
{
    PanelFixture fixture;
    MessageBoxRecorder boxes;
    // Without a book the accounts cannot be read: each entry dialog says so and closes.
    for (QAction* action : {fixture.Income().Action(CIncomeWnd::CmdAddIncome), fixture.Income().Action(CIncomeWnd::CmdAddTransfer),
                            fixture.Spending().Action(CIncomeWnd::CmdAddExpense), fixture.Spending().Action(CIncomeWnd::CmdModify)}) {
        // Modify gets as far as the dialog because the refresh left the last spending row
        // selected; without a selection it would stop at the message tested further down.
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(boxes.Texts().size(), 1) << action->text().toStdString();
        EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Select Error :select  t_account.a_key"))) << action->text().toStdString();
        boxes.Clear();
    }
    // The many-expense entry on the calendar's day, not today's.
    QTest::keyClick(fixture.panel->Calendar(), Qt::Key_Right);
    const CKoreanDate day = fixture.panel->Calendar()->GetDate();
    // The clock stands at the 15th, so a day of 16 lets the check below tell the calendar's date
    // from today's.
    ASSERT_EQ(day.GetDay(), 16);
    QString shownDate;
    // Set up before the command, which blocks while the dialog is open; rejecting the dialog lets
    // it return.
    WhenModal<CDlgOutgoings>([&](CDlgOutgoings& dialog) {
        shownDate = Child<QLineEdit>(dialog, "yearEdit")->text() + QLatin1Char('-') + Child<QLineEdit>(dialog, "monthEdit")->text()
            + QLatin1Char('-') + Child<QLineEdit>(dialog, "dayEdit")->text();
        dialog.reject();
    });
    fixture.Spending().OnCommand(CIncomeWnd::CmdMultiSpend);
    EXPECT_EQ(shownDate, QStringLiteral("%1-%2-%3").arg(day.GetYear()).arg(day.GetMonth()).arg(day.GetDay()));
    EXPECT_FALSE(boxes.Texts().contains(QStringLiteral("아직 준비되지 않은 기능입니다.")));
    boxes.Clear();
    // For the list itself -1 clears the selection, unlike in FillList, where it picks the last
    // row.
    fixture.Income().List()->SelectItem(-1, false);
    fixture.Income().OnCommand(CIncomeWnd::CmdModify);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("항목이 선택되지 않았습니다..")}) << "a change needs a row";
    boxes.Clear();
    fixture.Income().OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("항목이 선택되지 않았습니다..")});
}

TEST(CalendarPanel, DeleteAsksRemovesTheRowAndReloadsTheCalendar)
{
    PanelFixture fixture;
    std::vector<qint64> deleted;
    bool succeed = true;
    CIncomeWnd::SetDeleteFunction([&](qint64 key) {
        deleted.push_back(key);
        return succeed;
    });
    MessageBoxRecorder boxes;
    CDbListCtrl* spending = fixture.Spending().List();
    spending->SelectItem(0, true);

    boxes.QueueAnswer(Mb::IdNo);
    fixture.Spending().OnCommand(CIncomeWnd::CmdDelete);
    // The question shows item, amount and memo, which are columns 0, 1 and 3 here and leave out
    // the reference "(카)". The income pane uses columns 1, 2 and 3, and an empty memo keeps its
    // blank line.
    EXPECT_EQ(boxes.Last(), QStringLiteral("식비 > 외식\n32,000\n점심\n\n정말로 삭제하겠습니까?"));
    EXPECT_TRUE(deleted.empty());

    succeed = false;
    boxes.QueueAnswer(Mb::IdYes);
    fixture.Spending().OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(deleted, std::vector<qint64>{21});
    EXPECT_EQ(spending->GetItemCount(), 3) << "a failed delete keeps the row";

    succeed = true;
    // The delete function touches no data, so the row is taken out of the fake's day by hand;
    // otherwise the reload would bring it back. Clearing the recorded refreshes lets the count
    // below cover this delete alone.
    fixture.spending.erase(fixture.spending.begin());
    fixture.data.refreshes.clear();
    boxes.QueueAnswer(Mb::IdYes);
    fixture.Spending().OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(spending->GetItemCount(), 2);
    QApplication::processEvents();
    ASSERT_EQ(fixture.data.refreshes.size(), 1u);
    EXPECT_TRUE(fixture.data.refreshes.back().force);
    EXPECT_EQ(fixture.data.refreshes.back().incomeSel, -1);
    // The pane passes the index of the deleted row for its own list and -1 for the other one.
    EXPECT_EQ(fixture.data.refreshes.back().spendingSel, 0);
    EXPECT_EQ(spending->GetSelectedItem(), 0) << "the row that took the deleted one's place";

    // The income pane asks with its own columns and selects its own row.
    fixture.Income().List()->SelectItem(1, true);
    // Row 1 was the last, so the reload is asked to select 1 in a list of one row and FillList
    // falls back to 0.
    fixture.income.pop_back();
    boxes.QueueAnswer(Mb::IdYes);
    fixture.Income().OnCommand(CIncomeWnd::CmdDelete);
    EXPECT_EQ(boxes.Last(), QStringLiteral("저축 > 적금\n250,000\n\n\n정말로 삭제하겠습니까?"));
    QApplication::processEvents();
    EXPECT_EQ(fixture.data.refreshes.back().incomeSel, 1);
    EXPECT_EQ(fixture.data.refreshes.back().spendingSel, -1);
    EXPECT_EQ(fixture.Income().List()->GetSelectedItem(), 0) << "past the end: the last row";
}

TEST(CalendarPanel, IsTheViewsCalendarPanelAndFollowsTheSplitter)
{
    FakeCalData data;
    SetCalData(&data);
    {
        // The inner scope destroys the view before the source is unset and goes out of scope.
        CChildView view;
        view.resize(1000, 600);
        view.show();
        ASSERT_TRUE(view.ShowPanel(CChildView::PanelCalendar));
        auto* panel = dynamic_cast<CPanelCal*>(view.Panel(CChildView::PanelCalendar));
        ASSERT_NE(panel, nullptr);
        CCalendarCtrl* calendar = panel->Calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->parentWidget(), &view);
        const QRect client = view.contentsRect();
        EXPECT_EQ(calendar->geometry(), QRect(client.topLeft(), QSize(client.width() - 300, client.height())));

        // The signal carries no position, so the cursor has to be placed before it is emitted: at
        // x = 600 in a view 1000 wide, 400 remain for the panes.
        QCursor::setPos(view.mapToGlobal(QPoint(600, 100)));
        emit calendar->splitterDragged();
        QApplication::processEvents();
        EXPECT_EQ(panel->PaneWidth(), 400);
        EXPECT_EQ(calendar->geometry().width(), client.width() - 400);
        EXPECT_EQ(CIniSection(QStringLiteral("main")).GetInt(QStringLiteral("LastPos"), -1), 400);
    }
    SetCalData(nullptr);
}

// However wide the panes were made, the calendar keeps a strip in sight, and the width the user
// chose is kept for a wider window and the next start.
TEST(CalendarPanel, TheCalendarStaysInSightWhateverTheStoredWidth)
{
    FakeCalData data;
    SetCalData(&data);
    struct Step {
        const char* name;
        int dragToX; // -1: no drag
        int viewWidth;
        int calendarWidth; // of the client area
        int stored; // -1: nothing
    };
    // One session after another start: a view created anew at each "start" step reads the ini.
    const Step steps[] = {
        {"start with nothing stored", -1, 1000, -300, -1},
        {"widen the panes", 100, 1000, -900, 900},
        {"shrink the window", -1, 600, CPanelCal::kSplitMargin, 900},
        {"grow it again", -1, 1000, -900, 900},
        {"restart narrower than the stored width", -1, 700, CPanelCal::kSplitMargin, 900},
    };
    auto view = std::make_unique<CChildView>();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The step's name controls the flow: one that begins with "restart" replaces the view, so
        // renaming it would turn the step into a mere resize. The first step uses the view made
        // before the loop.
        if (QByteArray(step.name).startsWith("restart"))
            view = std::make_unique<CChildView>();
        view->resize(step.viewWidth, 600);
        view->show();
        view->ShowPanel(CChildView::PanelCalendar);
        auto* panel = dynamic_cast<CPanelCal*>(view->Panel(CChildView::PanelCalendar));
        ASSERT_NE(panel, nullptr);
        if (step.dragToX >= 0) {
            QCursor::setPos(view->mapToGlobal(QPoint(step.dragToX, 100)));
            emit panel->Calendar()->splitterDragged();
            QApplication::processEvents();
        }
        const QRect client = view->contentsRect();
        // A negative figure counts from the client's width: the panes' own width.
        const int calendar = step.calendarWidth < 0 ? client.width() + step.calendarWidth : step.calendarWidth;
        // With a client width of 1000, -900 means a calendar of 100. In a window of 600 the wanted
        // 900 does not fit, so the calendar gets kSplitMargin and the panes take the rest up to
        // the right edge.
        EXPECT_EQ(panel->Calendar()->geometry(), QRect(client.topLeft(), QSize(calendar, client.height())));
        EXPECT_EQ(panel->IncomePane()->geometry().left(), client.left() + calendar);
        EXPECT_EQ(panel->IncomePane()->geometry().right(), client.right());
        // The -1 expected at the first step shows that laying out with the default width stores
        // nothing either.
        EXPECT_EQ(CIniSection(QStringLiteral("main")).GetInt(QStringLiteral("LastPos"), -1), step.stored)
            << "the laid-out width is never written back";
    }
    // The view goes before the source it may still ask for data.
    view.reset();
    SetCalData(nullptr);
}
