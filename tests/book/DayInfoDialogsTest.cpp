#include "book/ui/CDlgDayInfo.h"
#include "book/ui/CDlgDayInfoAdd.h"
#include "controls/CDbListCtrl.h"
#include "platform/CIniSection.h"
#include "platform/Clock.h"
#include "store/DayInfoStore.h"
#include "tests/store/BookFixture.h"
#include "tests/store/FailedReads.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
void Fill(CDlgDayInfoAdd& dialog, const char* month, const char* day, const QString& name = QString())
{
    Child<QLineEdit>(dialog, "monthEdit")->setText(QString::fromLatin1(month));
    Child<QLineEdit>(dialog, "dayEdit")->setText(QString::fromLatin1(day));
    if (!name.isNull())
        Child<QLineEdit>(dialog, "nameEdit")->setText(name);
}

QString ListRows(const CDbListCtrl& list)
{
    QStringList rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            cells << list.GetItemText(row, column);
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QLatin1Char('\n'));
}

// Whether the act opens a modal window, which is closed again at once.
bool OpensAModal(QWidget& dialog, const std::function<void()>& act)
{
    bool opened = false;
    QTimer::singleShot(0, &dialog, [&opened] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            modal->reject();
        }
    });
    act();
    // The check runs before the answer is given, whether or not a window opened.
    QApplication::processEvents();
    return opened;
}

// A real book with the clock at 10:00 on 1 May 2023.
class DayInfoDialogs : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        Clock::SetFixed(QDateTime(QDate(2023, 5, 1), QTime(10, 0)));
    }

    static QString Stored()
    {
        return book_fixture::Rows(QStringLiteral("select tmonth, tday, isholi, islunar, name from t_dayinfo order by pkey"));
    }
};
}

TEST(DayInfoAdd, OkTakesOnlyAMonthAndDayInRangeWithoutAWord)
{
    struct Case {
        const char* month;
        const char* day;
        bool accepted;
    } cases[] = {
        {"13", "1", false}, {"1", "32", false}, {"-1", "5", false}, {"5", "-1", false},
        {"0", "0", true},   {"12", "31", true}, {"2", "30", true},  {"", "", true},
    };
    // The test environment fails on any message box: a refusal must be silent.
    for (const Case& c : cases) {
        CDlgDayInfoAdd dialog;
        dialog.show();
        EXPECT_TRUE(Child<QCheckBox>(dialog, "blueCheck")->isChecked()) << "a new anniversary is flagged";
        EXPECT_FALSE(Child<QCheckBox>(dialog, "lunarCheck")->isChecked()) << "and solar";
        Fill(dialog, c.month, c.day);
        ClickButton(dialog, "okButton");
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.month << "/" << c.day;
        if (c.accepted)
            EXPECT_EQ(QStringLiteral("%1/%2").arg(dialog.m_row.month).arg(dialog.m_row.day),
                      QStringLiteral("%1/%2").arg(QString::fromLatin1(c.month).toInt()).arg(QString::fromLatin1(c.day).toInt()));
        else
            EXPECT_EQ(dialog.m_row.month, 0) << "the caller's row is untouched";
    }

    // Only signed numbers can be typed.
    CDlgDayInfoAdd dialog;
    dialog.show();
    auto* month = Child<QLineEdit>(dialog, "monthEdit");
    QTest::keyClicks(month, QStringLiteral("-1a2"));
    EXPECT_EQ(month->text(), QStringLiteral("-12"));
}

TEST(DayInfoAdd, AStoredAnniversaryFillsTheDialog)
{
    CDlgDayInfoAdd dialog;
    dialog.m_row = {7, 8, 15, false, true, QStringLiteral("할머니 생신")};
    dialog.show();
    EXPECT_EQ(Child<QLineEdit>(dialog, "monthEdit")->text(), QStringLiteral("8"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "dayEdit")->text(), QStringLiteral("15"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "nameEdit")->text(), QStringLiteral("할머니 생신"));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "blueCheck")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "lunarCheck")->isChecked());
    Child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("바뀐 이름"));
    ClickButton(dialog, "cancelButton");
    EXPECT_EQ(dialog.m_row.name, QStringLiteral("할머니 생신")) << "cancel keeps the caller's row";
}

// Without stored widths the D-Day column shows its dates whole.
TEST_F(DayInfoDialogs, DDayShowsWhole)
{
    _tagDayInfoRow harvest{-1, 8, 15, true, true, QStringLiteral("추석")};
    ASSERT_TRUE(InsertDayInfo(harvest));
    CDlgDayInfo dialog;
    dialog.show();
    const CDbListCtrl& list = *dialog.List();
    ASSERT_EQ(list.GetItemText(0, 5), QStringLiteral("150일(2023-9-29)"));
    EXPECT_GE(list.GetColumnWidth(5), static_cast<const QAbstractItemView&>(list).sizeHintForColumn(5));
}

TEST_F(DayInfoDialogs, ListAddsModifiesAndDeletesThroughTheStore)
{
    _tagDayInfoRow first{-1, 1, 1, false, false, QStringLiteral("새해")};
    ASSERT_TRUE(InsertDayInfo(first));
    CIniSection(QStringLiteral("Column")).WriteString(QStringLiteral("DayInfo"), QStringLiteral("40,41,62,63,170,120"));
    CDlgDayInfo dialog;
    dialog.show();
    CDbListCtrl& list = *dialog.List();
    EXPECT_EQ(list.GetColumnWidth(4), 170) << "remembered widths";
    EXPECT_EQ(ListRows(list).toStdString(), "1 | 1 | 아니오 | 양력 | 새해 | ");

    WhenModal<CDlgDayInfoAdd>([](CDlgDayInfoAdd& add) {
        Fill(add, "5", "3", QStringLiteral("셋째"));
        ClickButton(add, "okButton");
    });
    ClickButton(dialog, "addButton");
    EXPECT_EQ(ListRows(list).toStdString(), "1 | 1 | 아니오 | 양력 | 새해 | \n5 | 3 | 예 | 양력 | 셋째 | 1일");
    EXPECT_EQ(Stored().toStdString(), "1|1|F|F|새해\n5|3|T|F|셋째");

    // A double click opens the row's anniversary; the list shows what was stored.
    WhenModal<CDlgDayInfoAdd>([](CDlgDayInfoAdd& add) {
        EXPECT_EQ(Child<QLineEdit>(add, "nameEdit")->text(), QStringLiteral("셋째"));
        Fill(add, "8", "15", QStringLiteral("추석"));
        Child<QCheckBox>(add, "lunarCheck")->setChecked(true);
        ClickButton(add, "okButton");
    });
    const QPoint row = list.visualRect(list.model()->index(1, 0)).center();
    // The view checks the double click against the press of the first click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(ListRows(list).toStdString(), "1 | 1 | 아니오 | 양력 | 새해 | \n8 | 15 | 예 | 음력 | 추석 | 150일(2023-9-29)");
    EXPECT_EQ(Stored().toStdString(), "1|1|F|F|새해\n8|15|T|T|추석");

    // An update the book refuses says so and leaves the row as stored.
    MessageBoxRecorder boxes;
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("update")); });
    WhenModal<CDlgDayInfoAdd>([](CDlgDayInfoAdd& add) {
        Fill(add, "9", "9", QStringLiteral("안 바뀜"));
        ClickButton(add, "okButton");
    });
    ClickButton(dialog, "modifyButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Last(), QStringLiteral("기념일을 저장하지 못했습니다."));
    EXPECT_EQ(list.GetItemText(1, 4), QStringLiteral("추석"));

    // A row that is no longer stored opens nothing.
    ASSERT_TRUE(DeleteDayInfo(first.pkey));
    list.SelectItem(0, true);
    EXPECT_FALSE(OpensAModal(dialog, [&] { ClickButton(dialog, "modifyButton"); }));

    list.SelectItem(1, true);
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("delete")); });
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(dialog, "deleteButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Last(), QStringLiteral("기념일을 삭제하지 못했습니다."));
    EXPECT_EQ(list.GetItemCount(), 2) << "a failed delete keeps the row";
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(dialog, "deleteButton");
    EXPECT_TRUE(boxes.Texts().contains(QStringLiteral("추석\n\n정말로 삭제하겠습니까?")));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_TRUE(Stored().isEmpty());
}

// Anniversaries that cannot be read are told with the book's trouble, never taken for none: the
// dialog says so when its list cannot be read, a list that cannot be read again keeps what it
// showed, and no anniversary opens for a change in place of the stored one.
TEST_F(DayInfoDialogs, FailedReadsAreToldAndKeepTheList)
{
    _tagDayInfoRow first{-1, 1, 1, false, false, QStringLiteral("새해")};
    ASSERT_TRUE(InsertDayInfo(first));
    const QString io = ReadFailureText();
    MessageBoxRecorder boxes;
    {
        ReadFailsOnce failing(QStringLiteral("select pkey, tmonth"));
        CDlgDayInfo unread;
        EXPECT_EQ(unread.List()->GetItemCount(), 0);
    }
    EXPECT_EQ(boxes.Texts(), QStringList{io});

    CDlgDayInfo dialog;
    dialog.show();
    CDbListCtrl& list = *dialog.List();
    const QString shown = ListRows(list);
    ASSERT_FALSE(shown.isEmpty());
    // An addition whose key cannot be read, then a list that cannot be read again either.
    boxes.Clear();
    WhenModal<CDlgDayInfoAdd>([](CDlgDayInfoAdd& add) {
        Fill(add, "5", "8", QStringLiteral("어버이날"));
        ClickButton(add, "okButton");
    });
    g_db.SetFailureInjection([](const QString& statement) { return statement.startsWith(QLatin1String("select")); }, true);
    ClickButton(dialog, "addButton");
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), (QStringList{io, io}));
    EXPECT_EQ(ListRows(list), shown);

    boxes.Clear();
    list.SelectItem(0, true);
    {
        ReadFailsOnce failing(QStringLiteral("select pkey, tmonth, tday, isholi, islunar, name from t_dayinfo  where"));
        EXPECT_FALSE(OpensAModal(dialog, [&] { ClickButton(dialog, "modifyButton"); }));
    }
    EXPECT_EQ(boxes.Texts(), QStringList{io});
    EXPECT_EQ(Stored(), QStringLiteral("1|1|F|F|새해\n5|8|T|F|어버이날"));
}
