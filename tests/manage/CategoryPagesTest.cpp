/*
 * Drives the category pages, the picker and the minor dialog through real clicks and keys, then
 * compares the lists on screen with the rows of t_item. Helpers find widgets by object name. An
 * answer to a modal dialog is set up before the click that opens it, because that click returns
 * only after the dialog has closed. The fixture creates a user for each test, whose INI section
 * holds the major last picked per kind. One suite repeats the page's commands while the book
 * refuses writes, and the last tests cover the tabs and the layout.
 */
#include "app/CChildView.h"
#include "manage/CDlgInput2.h"
#include "manage/CDlgItem.h"
#include "manage/CDlgItemEmb.h"
#include "manage/CDlgItemModal.h"
#include "controls/CTabCtrlBar.h"
#include "platform/CIniSection.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/UserDB.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/store/RefusedWrites.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string_view>

using book_fixture::Rows;
using namespace master_data;

namespace {
// Answers the one-line input or the minor dialog: the name typed, optionally an attribute chosen.
void AnswerInput(const QString& name, const QString& attribute = QString())
{
    // The handler runs after this function has returned, so it captures by value. Call this before
    // the click that opens the dialog.
    WhenModalOpens([=](QWidget* dialog) {
        // The major's input has a textEdit and the minor's dialog a nameEdit, so whichever is
        // present gets the name.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("textEdit")))
            edit->setText(name);
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit")))
            edit->setText(name);
        if (!attribute.isEmpty()) {
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("propCombo"));
            ASSERT_TRUE(combo);
            // The attribute is chosen by its visible text, so callers need not know the stored
            // number.
            combo->setCurrentIndex(combo->findText(attribute));
        }
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
}

QListWidget* List(const QWidget* page, const char* name)
{
    return page->findChild<QListWidget*>(QString::fromUtf8(name));
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The selected entry's text, or "" when none is selected.
QString Selected(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// click() runs the button's slot before it returns, including a modal dialog opened there. A
// missing button fails with its name.
void Click(const QWidget* page, const char* button)
{
    auto* target = page->findChild<QPushButton*>(QString::fromUtf8(button));
    ASSERT_TRUE(target) << button;
    target->click();
}

// A click as the user makes it, so the page hears of the change.
void ClickRow(QListWidget* list, const QString& text)
{
    // The text must match exactly one row; a missing or a duplicate name fails here instead of
    // clicking a wrong row.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Item views take mouse events on their viewport, and visualItemRect is in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

void DoubleClickRow(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QPoint at = list->visualItemRect(found.first()).center();
    // The plain click comes first, as it does for a user, so the row is already selected when the
    // double-click arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// One "name|order" line per category, in display order, with the key breaking ties. The default
// condition takes the majors, whose it_highkey is -1; "1=1" takes majors and minors together.
QString Categories(const QString& where = QStringLiteral("it_highkey=-1"))
{
    return Rows(QStringLiteral("select it_name, it_order from t_item where %1 order by it_order, it_key").arg(where));
}

class CategoryPages : public UserBookTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the user is created on top of what it sets up.
        // Creating the user also makes it the current one, which the second assertion confirms.
        UserBookTest::SetUp();
        ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), QStringLiteral("pass1234")));
        ASSERT_EQ(g_sUser, QStringLiteral("kim"));
    }

    // The fallback -99 means that nothing was stored; it cannot be mixed up with a key or with the
    // -1 used for no selection.
    static int Remembered(int kind) { return GetIniInt(QStringLiteral("kim"), QStringLiteral("lastitem%1").arg(kind), -99); }
};
}

// One page goes through the whole life of a major, so each step starts from the lists and the
// stored order that the step before left behind.
TEST_F(CategoryPages, MajorsAreAddedRenamedReorderedAndDeleted)
{
    MessageBoxRecorder boxes;
    CDlgItemEmb page(ItemKind::Expense, false);
    page.show();
    page.Reload();
    QListWidget* majors = List(&page, "majorList");
    QListWidget* minors = List(&page, "minorList");

    // The book is still empty, so nothing can be selected. The first three commands give the same
    // message, while adding a minor asks for a major first.
    for (const char* command : {"modifyMajorButton", "deleteMajorButton", "majorUpButton", "addMinorButton"})
        Click(&page, command);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("항목이 선택되지 않았습니다."), QStringLiteral("항목이 선택되지 않았습니다."),
                                          QStringLiteral("항목이 선택되지 않았습니다."), QStringLiteral("지출 대분류를 먼저 선택하세요..")}));

    QString caption, preset;
    // Capturing by reference works here because the handler runs inside the Click below, while
    // these locals are still alive.
    WhenModalOpens([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        preset = dialog->findChild<QLineEdit*>(QStringLiteral("textEdit"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("textEdit"))->setText(QStringLiteral("주거"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    Click(&page, "addMajorButton");
    EXPECT_EQ(caption, QStringLiteral("지출 대분류 이름을 입력하세요."));
    EXPECT_EQ(preset, QString());
    // The apostrophe is deliberate: the name has to come through the SQL unharmed, both when
    // written and when read back.
    AnswerInput(QStringLiteral("식'비"));
    Click(&page, "addMajorButton");
    AnswerInput(QStringLiteral("교통"));
    Click(&page, "addMajorButton");
    // A cancelled input adds nothing.
    WhenModalOpens([](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
    Click(&page, "addMajorButton");
    EXPECT_EQ(Texts(majors), (QStringList{QStringLiteral("주거"), QStringLiteral("식'비"), QStringLiteral("교통")}));
    EXPECT_EQ(Selected(majors), QStringLiteral("교통"));
    EXPECT_EQ(Categories(), QStringLiteral("주거|0\n식'비|1\n교통|2"));
    // A major is stored without an attribute (-1) and with an empty memo, which shows as nothing
    // between two bars.
    EXPECT_EQ(Rows(QStringLiteral("select it_isincome, it_prop, it_memo, it_flag from t_item where it_name='교통'")), QStringLiteral("0|-1||-1"));

    // A minor under 교통, then 교통 one place up: the order is stored; the top edge stops it.
    AnswerInput(QStringLiteral("버스"));
    Click(&page, "addMinorButton");
    Click(&page, "majorUpButton");
    EXPECT_EQ(Texts(majors), (QStringList{QStringLiteral("주거"), QStringLiteral("교통"), QStringLiteral("식'비")}));
    EXPECT_EQ(Selected(majors), QStringLiteral("교통"));
    // 교통 stands at place 1, so the first click takes it to 0 and the second finds it at the top
    // and changes nothing.
    Click(&page, "majorUpButton");
    Click(&page, "majorUpButton");
    EXPECT_EQ(Categories(), QStringLiteral("교통|0\n주거|1\n식'비|2"));
    Click(&page, "majorDownButton");
    EXPECT_EQ(Categories(), QStringLiteral("주거|0\n교통|1\n식'비|2"));

    // Renaming keeps the place, the key and the minors.
    WhenModalOpens([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        preset = dialog->findChild<QLineEdit*>(QStringLiteral("textEdit"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("textEdit"))->setText(QStringLiteral("교통비"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    // A double-click on a major opens the same one-line input, this time with the current name
    // filled in.
    DoubleClickRow(majors, QStringLiteral("교통"));
    EXPECT_EQ(caption, QStringLiteral("수정.."));
    EXPECT_EQ(preset, QStringLiteral("교통"));
    EXPECT_EQ(Texts(majors), (QStringList{QStringLiteral("주거"), QStringLiteral("교통비"), QStringLiteral("식'비")}));
    EXPECT_EQ(Selected(majors), QStringLiteral("교통비"));
    // The minor is attached by the major's key and not by its name, so it is still listed after
    // the rename.
    EXPECT_EQ(Texts(minors), QStringList{QStringLiteral("버스")});
    EXPECT_EQ(Categories(), QStringLiteral("주거|0\n교통비|1\n식'비|2"));

    // Delete: No keeps it; Yes takes the major with its minors, the next one takes its place.
    boxes.Clear();
    // Queued answers are used in order: the first delete gets No, the second Yes.
    boxes.QueueAnswer(Mb::IdNo);
    boxes.QueueAnswer(Mb::IdYes);
    Click(&page, "deleteMajorButton");
    EXPECT_EQ(majors->count(), 3);
    Click(&page, "deleteMajorButton");
    EXPECT_EQ(boxes.Texts(), QStringList(2, QStringLiteral("교통비\n\n정말로 삭제하겠습니까?")));
    EXPECT_EQ(Texts(majors), (QStringList{QStringLiteral("주거"), QStringLiteral("식'비")}));
    EXPECT_EQ(Selected(majors), QStringLiteral("식'비"));
    EXPECT_TRUE(Texts(minors).isEmpty());
    // Reading the whole table shows that the minor 버스 went with its major. The majors behind the
    // gap move up: 식'비 goes from order 2 to 1.
    EXPECT_EQ(Categories(QStringLiteral("1=1")), QStringLiteral("주거|0\n식'비|1"));

    // The last entry deleted: the new last one is selected; the only one deleted: both lists empty.
    boxes.SetDefaultAnswer(Mb::IdYes);
    Click(&page, "deleteMajorButton");
    EXPECT_EQ(Selected(majors), QStringLiteral("주거"));
    Click(&page, "deleteMajorButton");
    EXPECT_EQ(majors->count(), 0);
    EXPECT_EQ(minors->count(), 0);
    // No row is left at all, so no minor stays behind without a major.
    EXPECT_EQ(Categories(QStringLiteral("1=1")), QString());
}

TEST_F(CategoryPages, MinorsKeepKeywordsAndAttributesThroughEdits)
{
    MessageBoxRecorder boxes;
    const int home = Major(ItemKind::Expense, QStringLiteral("주거"), 0);
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    // A minor whose last account was deleted since: a rename must still keep its keywords.
    int lunch = -1;
    // The arguments after the key are the order 0, the major 식비, the attribute 3 and the keywords,
    // which are kept in it_memo.
    ASSERT_TRUE(InsertItem(ItemKind::Expense, QStringLiteral("점심"), &lunch, 0, food, 3, QStringLiteral("점심,식당")));
    const int wallet = Account(Kind(QStringLiteral("현금"), AccType::General), QStringLiteral("지갑"));
    ASSERT_TRUE(CountItemUse(lunch, wallet));
    ASSERT_TRUE(DeleteAccount(wallet));
    ItemInfo info;
    // Confirms the setup: GetItemInfo fails for this minor although its row still exists. A rename
    // that relied on it alone could not carry the keywords over.
    ASSERT_FALSE(GetItemInfo(lunch, info));

    CDlgItemEmb page(ItemKind::Expense, false);
    page.show();
    page.Reload();
    QListWidget* majors = List(&page, "majorList");
    QListWidget* minors = List(&page, "minorList");
    // Loading the page selects the first major, so the minors added next go under 주거.
    ASSERT_EQ(Selected(majors), QStringLiteral("주거"));

    // A new minor: the kind's caption, the plain attribute unless another is chosen; an empty
    // name keeps the dialog open.
    QString caption, attribute;
    bool stayedOpen = false;
    WhenModalOpens([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        attribute = dialog->findChild<QComboBox*>(QStringLiteral("propCombo"))->currentText();
        // The first OK is sent with an empty name. The dialog must still be visible afterwards,
        // and the same handler then types a name and confirms again.
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        stayedOpen = dialog->isVisible();
        dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("관리비"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    Click(&page, "addMinorButton");
    EXPECT_EQ(caption, QStringLiteral("지출 소분류 이름을 입력하세요."));
    EXPECT_EQ(attribute, QStringLiteral("단순 지출"));
    EXPECT_TRUE(stayedOpen);
    AnswerInput(QStringLiteral("월세"), QStringLiteral("고정 지출"));
    Click(&page, "addMinorButton");
    AnswerInput(QStringLiteral("가스"));
    Click(&page, "addMinorButton");
    EXPECT_EQ(Texts(minors), (QStringList{QStringLiteral("관리비"), QStringLiteral("월세"), QStringLiteral("가스")}));
    EXPECT_EQ(Selected(minors), QStringLiteral("가스"));
    // The refused empty name shows no message box; the dialog just stays open.
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // The plain expense attribute is stored as 2 and the fixed one as 7. The order counts up from
    // 0 within the major.
    EXPECT_EQ(Rows(QStringLiteral("select it_name, it_order, it_prop, it_isincome, it_flag from t_item where it_highkey=%1 order by it_order").arg(home)),
              QStringLiteral("관리비|0|2|0|-1\n월세|1|7|0|-1\n가스|2|2|0|-1"));

    // Reordered minors are stored; a deleted minor leaves the others' stored order alone.
    ClickRow(minors, QStringLiteral("관리비"));
    Click(&page, "minorDownButton");
    // 관리비 and 월세 trade places, 0 and 1, while 가스 keeps 2.
    EXPECT_EQ(Categories(QStringLiteral("it_highkey=%1").arg(home)), QStringLiteral("월세|0\n관리비|1\n가스|2"));
    boxes.QueueAnswer(Mb::IdYes);
    ClickRow(minors, QStringLiteral("월세"));
    Click(&page, "deleteMinorButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("월세\n\n정말로 삭제하겠습니까?"));
    EXPECT_EQ(Texts(minors), (QStringList{QStringLiteral("관리비"), QStringLiteral("가스")}));
    EXPECT_EQ(Selected(minors), QStringLiteral("관리비"));
    // Unlike the majors, the remaining minors are not renumbered: deleting order 0 leaves 1 and 2.
    // Display relies on the sequence, so the gap does no harm.
    EXPECT_EQ(Categories(QStringLiteral("it_highkey=%1").arg(home)), QStringLiteral("관리비|1\n가스|2"));

    // Rename: the dialog starts from the stored name and attribute; the keywords pass through,
    // although the last account is gone.
    ClickRow(majors, QStringLiteral("식비"));
    ASSERT_EQ(Texts(minors), QStringList{QStringLiteral("점심")});
    QString presetName;
    WhenModalOpens([&](QWidget* dialog) {
        presetName = dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->text();
        attribute = dialog->findChild<QComboBox*>(QStringLiteral("propCombo"))->currentText();
        dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("점심 식사"));
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    DoubleClickRow(minors, QStringLiteral("점심"));
    EXPECT_EQ(presetName, QStringLiteral("점심"));
    // The stored attribute 3 appears as 실수 지출, so the dialog did not fall back to the plain one.
    EXPECT_EQ(attribute, QStringLiteral("실수 지출"));
    EXPECT_EQ(Texts(minors), QStringList{QStringLiteral("점심 식사")});
    EXPECT_EQ(Selected(minors), QStringLiteral("점심 식사"));
    // Only the name differs from the inserted row; the attribute, the keywords and the major are
    // the same, under the same key.
    EXPECT_EQ(Rows(QStringLiteral("select it_name, it_prop, it_memo, it_highkey from t_item where it_key=%1").arg(lunch)),
              QStringLiteral("점심 식사|3|점심,식당|%1").arg(food));
    // The single box is the delete question from above, so the rename raised none.
    EXPECT_TRUE(boxes.Texts().size() == 1) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// A category page whose book refuses the write: each command says why, the book keeps every
// category as it was and the lists show it.
class RefusedCategoryWrites : public CategoryPages, public ::testing::WithParamInterface<Refusal>
{
};

// Every command starts from the same selection and runs once under each kind of refusal. It must
// report the cause, leave the table unchanged and leave the lists in agreement with it.
TEST_P(RefusedCategoryWrites, EachCommandSaysWhyAndTheListsShowTheBook)
{
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    Major(ItemKind::Expense, QStringLiteral("교통"), 1);
    int lunch = -1;
    ASSERT_TRUE(InsertItem(ItemKind::Expense, QStringLiteral("점심"), &lunch, 0, food, 2, QStringLiteral("점심,식당")));
    Minor(food, ItemKind::Expense, QStringLiteral("간식"), 1);
    // Covers key, parent, name, order, attribute and keywords of every category, so a
    // half-finished write shows up in the comparison too.
    const QString stored = QStringLiteral("select it_key, it_highkey, it_name, it_order, it_prop, it_memo from t_item order by it_key");
    const QString book = Rows(stored);

    MessageBoxRecorder boxes;
    // Yes to the delete question lets the command get as far as the write that is refused.
    boxes.SetDefaultAnswer(Mb::IdYes);
    CDlgItemEmb page(ItemKind::Expense, false);
    page.show();
    page.Reload();
    QListWidget* majors = List(&page, "majorList");
    QListWidget* minors = List(&page, "minorList");
    const QStringList majorTexts{QStringLiteral("식비"), QStringLiteral("교통")};
    const QStringList minorTexts{QStringLiteral("점심"), QStringLiteral("간식")};

    // What has to be supplied before the command reaches its write: nothing, a typed name, a Yes,
    // or another major from the popup.
    enum Answer { Nothing, Name, Yes, OtherMajor };
    struct Case {
        const char* command;
        Answer answer;     // what the command asks for first
        const char* typed; // the name typed
    };
    // 식비 and 점심 are each first of two, so a move down is a real change that has to be stored. A
    // move up would stop at the edge without writing.
    const Case cases[] = {
        {"addMajorButton", Name, "주거"},     {"modifyMajorButton", Name, "식사"}, {"deleteMajorButton", Yes, nullptr},
        {"addMinorButton", Name, "저녁"},     {"modifyMinorButton", Name, "점심 식사"}, {"deleteMinorButton", Yes, nullptr},
        {"moveMinorButton", OtherMajor, nullptr}, {"majorDownButton", Nothing, nullptr}, {"minorDownButton", Nothing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The selection is made anew for each command, major first, because choosing a major
        // refills the minors.
        ClickRow(majors, QStringLiteral("식비"));
        ClickRow(minors, QStringLiteral("점심"));
        boxes.Clear();
        if (c.answer == Name)
            AnswerInput(QString::fromUtf8(c.typed));
        if (c.answer == OtherMajor) {
            WhenModalOpens([](QWidget* popup) {
                // Down highlights the popup's first entry and Return takes it. With two majors
                // that can only be 교통.
                QTest::keyClick(popup, Qt::Key_Down);
                QTest::keyClick(popup, Qt::Key_Return);
            });
        }
        {
            // Writes are refused only while this object lives. The block ends it right after the
            // click, so the checks below and the next case run on a working book.
            RefusedWrites refused(GetParam());
            Click(&page, c.command);
        }
        // A delete shows its question and then the cause, two boxes; the other commands show the
        // cause alone. A higher count would mean that one failure was reported twice.
        EXPECT_EQ(boxes.Texts().size(), c.answer == Yes ? 2 : 1) << "the cause once";
        EXPECT_EQ(boxes.Last(), RefusalText(GetParam()));
        // Compared with the snapshot taken before the first command, so a change slipping through
        // in any case also fails the ones after it.
        EXPECT_EQ(Rows(stored), book);
        EXPECT_EQ(Texts(majors), majorTexts);
        EXPECT_EQ(Selected(majors), QStringLiteral("식비"));
        EXPECT_EQ(Texts(minors), minorTexts);
        // The majors' move back selects the major anew, which refills its minors.
        if (c.command != std::string_view("majorDownButton")) {
            EXPECT_EQ(Selected(minors), QStringLiteral("점심"));
        }
    }
    // The book takes writes again once the disk lets it.
    AnswerInput(QStringLiteral("주거"));
    Click(&page, "addMajorButton");
    EXPECT_EQ(Texts(majors), (QStringList{QStringLiteral("식비"), QStringLiteral("교통"), QStringLiteral("주거")}));
    // The new major gets order 2, right behind the two existing ones, so the refused attempts used
    // up no place.
    EXPECT_EQ(Categories(), QStringLiteral("식비|0\n교통|1\n주거|2"));
}

// Runs the whole command list once per refusal, with the refusal's name as the case name.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedCategoryWrites, kAllRefusals, RefusalCaseName);

TEST_F(CategoryPages, MovingAMinorTakesItToTheOtherMajor)
{
    MessageBoxRecorder boxes;
    const int home = Major(ItemKind::Transfer, QStringLiteral("저축"), 0);
    const int loan = Major(ItemKind::Transfer, QStringLiteral("대출"), 1);
    const int deposit = Minor(home, ItemKind::Transfer, QStringLiteral("적금"), 0);
    Minor(home, ItemKind::Transfer, QStringLiteral("예금"), 1);

    CDlgItemEmb page(ItemKind::Transfer, false);
    page.show();
    page.Reload();
    QListWidget* majors = List(&page, "majorList");
    QListWidget* minors = List(&page, "minorList");

    // A major is selected after loading but no minor, so the command stops at its message and
    // opens no popup.
    Click(&page, "moveMinorButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("이체 소분류가 선택되지 않았습니다."));

    QStringList offered;
    WhenModalOpens([&](QWidget* popup) {
        // The popup lists the targets. The minor's present major, 저축, must not be among them.
        for (const QAction* action : qobject_cast<QMenu*>(popup)->actions())
            offered << action->text();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    ClickRow(minors, QStringLiteral("적금"));
    Click(&page, "moveMinorButton");
    EXPECT_EQ(offered, QStringList{QStringLiteral("대출 (의 하위분류로 이동하기)")});
    EXPECT_EQ(Texts(minors), QStringList{QStringLiteral("예금")});
    // The row keeps its key and now names 대출 as its parent, with order 0 there.
    EXPECT_EQ(Rows(QStringLiteral("select it_highkey, it_order from t_item where it_key=%1").arg(deposit)), QStringLiteral("%1|0").arg(loan));
    ClickRow(majors, QStringLiteral("대출"));
    EXPECT_EQ(Texts(minors), QStringList{QStringLiteral("적금")});

    // A dismissed popup moves nothing.
    WhenModalOpens([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_Escape); });
    ClickRow(minors, QStringLiteral("적금"));
    Click(&page, "moveMinorButton");
    EXPECT_EQ(Texts(minors), QStringList{QStringLiteral("적금")});

    // With one major left there is nowhere to move to.
    boxes.QueueAnswer(Mb::IdYes);
    // Deleting 저축 also takes the 예금 left under it, and 대출 remains as the only major.
    ClickRow(majors, QStringLiteral("저축"));
    Click(&page, "deleteMajorButton");
    Click(&page, "moveMinorButton");
    // No minor was clicked since the delete, yet the message is about the number of majors and not
    // about a missing selection.
    EXPECT_EQ(boxes.Last(), QStringLiteral("대분류가 두개이상이어야 다른 대분류로 이동이 될걸요.."));
}

// Works on the dialog alone, without a book, which is why it does not use the fixture.
TEST(CategoryInput, AttributesFollowTheKind)
{
    struct Case {
        int kind;
        const char* caption;
        QStringList entries;
        int prop;
        const char* selected;
    };
    // Each kind appears twice: once with an attribute it offers and once with one it does not,
    // which falls back to the plain entry. Expense with 0, for example, selects 단순 지출. Empty
    // entries skip the comparison of the list, already made in that kind's first case.
    const Case cases[] = {
        {ItemKind::Expense, "지출 소분류 이름을 입력하세요.",
         {QStringLiteral("단순 지출"), QStringLiteral("고정 지출"), QStringLiteral("저축/투자"), QStringLiteral("실수 지출"), QStringLiteral("1회성 지출")},
         8, "저축/투자"},
        {ItemKind::Expense, "지출 소분류 이름을 입력하세요.", {}, 0, "단순 지출"},
        {ItemKind::Income, "수입 소분류 입력", {QStringLiteral("단순 수입"), QStringLiteral("투자 수입")}, 1, "투자 수입"},
        {ItemKind::Income, "수입 소분류 입력", {}, -1, "단순 수입"},
        {ItemKind::Transfer, "대체거래 소분류 입력", {QStringLiteral("단순 이체"), QStringLiteral("투자 이체")}, 6, "투자 이체"},
        {ItemKind::Transfer, "대체거래 소분류 입력", {}, 2, "단순 이체"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.prop);
        CDlgInput2 dialog(c.kind, QStringLiteral("이름"), c.prop, QStringLiteral("가,나"));
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("propCombo"));
        if (!c.entries.isEmpty()) {
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            EXPECT_EQ(texts, c.entries);
        }
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.selected));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The result comes from the selected entry's data and not from the constructor's argument,
        // so after a fallback it can differ from what was passed in.
        EXPECT_EQ(dialog.m_nProp, combo->currentData().toInt());
        // The keywords given to the constructor come out unchanged, which lets a rename hand them
        // on.
        EXPECT_EQ(dialog.m_strMemo, QStringLiteral("가,나"));
        EXPECT_EQ(dialog.m_strName, QStringLiteral("이름"));
    }
}

// Pickers are opened one after another, and each starts from what the one before left in the
// user's INI section.
TEST_F(CategoryPages, PickerReturnsTheMinorAndRemembersTheMajorPerKind)
{
    MessageBoxRecorder boxes;
    const int home = Major(ItemKind::Expense, QStringLiteral("주거"), 0);
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    Minor(home, ItemKind::Expense, QStringLiteral("월세"), 0);
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"), 0);
    const int dinner = Minor(food, ItemKind::Expense, QStringLiteral("저녁"), 1);
    const int bank = Major(ItemKind::Transfer, QStringLiteral("은행"), 0);
    const int saving = Minor(bank, ItemKind::Transfer, QStringLiteral("적금"), 0);

    {
        CDlgItemModal picker(ItemKind::Expense);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("지출 소분류를 더블클릭하거나, 선택후 확인을 누르세요."));
        picker.show();
        QListWidget* majors = List(&picker, "majorList");
        QListWidget* minors = List(&picker, "minorList");
        EXPECT_EQ(Selected(majors), QStringLiteral("주거")) << "nothing remembered yet";
        // OK without a minor: a message, and the picker stays open without results.
        Click(&picker, "okButton");
        EXPECT_EQ(boxes.Last(), QStringLiteral("지출 소분류가 선택되지 않았습니다."));
        EXPECT_TRUE(picker.isVisible());
        // -1 means that no minor was chosen. The refused OK also leaves the INI entry unwritten.
        EXPECT_EQ(picker.m_nLowKey, -1);
        EXPECT_EQ(Remembered(ItemKind::Expense), -99);

        ClickRow(majors, QStringLiteral("식비"));
        ClickRow(minors, QStringLiteral("저녁"));
        Click(&picker, "okButton");
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.m_strHighName, QStringLiteral("식비"));
        EXPECT_EQ(picker.m_strLowName, QStringLiteral("저녁"));
        EXPECT_EQ(picker.m_nHighKey, food);
        // The keys are what callers store; the names beside them must belong to the same pair.
        EXPECT_EQ(picker.m_nLowKey, dinner);
    }
    // The major's key is remembered, not the minor's.
    EXPECT_EQ(Remembered(ItemKind::Expense), food);

    // The next expense picker starts at 식비; a double-click is taken as OK.
    {
        CDlgItemModal picker(ItemKind::Expense);
        picker.show();
        EXPECT_EQ(Selected(List(&picker, "majorList")), QStringLiteral("식비"));
        EXPECT_EQ(Texts(List(&picker, "minorList")), (QStringList{QStringLiteral("점심"), QStringLiteral("저녁")}));
        DoubleClickRow(List(&picker, "minorList"), QStringLiteral("점심"));
        // The picker may close only after events have been processed, so this waits up to two
        // seconds instead of checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.isVisible(); }, 2000));
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.m_nLowKey, lunch);
        EXPECT_EQ(picker.m_nHighKey, food);
    }

    // Each kind remembers its own major.
    {
        CDlgItemModal picker(ItemKind::Transfer);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("이체 소분류를 더블클릭하거나, 선택후 확인을 누르세요."));
        picker.show();
        ClickRow(List(&picker, "minorList"), QStringLiteral("적금"));
        Click(&picker, "okButton");
        EXPECT_EQ(picker.m_nLowKey, saving);
    }
    EXPECT_EQ(Remembered(ItemKind::Transfer), bank);
    // Choosing a transfer category must not overwrite the entry for expenses, as each kind has its
    // own key, "lastitem" plus the kind.
    EXPECT_EQ(Remembered(ItemKind::Expense), food);
    EXPECT_EQ(CDlgItemModal(ItemKind::Income).windowTitle(), QStringLiteral("수입 소분류를 더블클릭하거나, 선택후 확인을 누르세요."));

    // A remembered major that was deleted: the first major instead.
    ASSERT_TRUE(DeleteItem(food, true));
    // 식비 no longer exists, so no listed major can match the key remembered for it, and the
    // selection falls to the first one.
    CDlgItemModal picker(ItemKind::Expense);
    picker.show();
    EXPECT_EQ(Selected(List(&picker, "majorList")), QStringLiteral("주거"));
    EXPECT_EQ(Texts(List(&picker, "minorList")), QStringList{QStringLiteral("월세")});
}

// The same keys go to the modal picker and to the panel embedded in the main view. Escape may
// close the first but not the second.
TEST_F(CategoryPages, EscCancelsThePickerButNotThePanel)
{
    const int home = Major(ItemKind::Expense, QStringLiteral("주거"), 0);
    Minor(home, ItemKind::Expense, QStringLiteral("월세"), 0);

    CDlgItemModal picker(ItemKind::Expense);
    picker.show();
    QListWidget* low = List(&picker, "minorList");
    ClickRow(low, QStringLiteral("월세"));
    QTest::keyClick(low, Qt::Key_Return);
    // Gives a close that was merely posted the chance to happen, so that the visibility check
    // means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker.isVisible()) << "Enter on the page does nothing";
    QTest::keyClick(low, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.isVisible(); }, 2000));
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // A minor was selected when Escape came, yet the results stay empty: they are filled in on OK
    // and not on selection. Nothing is remembered either.
    EXPECT_EQ(picker.m_nLowKey, -1);
    EXPECT_EQ(picker.m_strLowName, QString());
    EXPECT_EQ(Remembered(ItemKind::Expense), -99);

    CDlgItem panel;
    panel.show();
    QListWidget* majors = List(panel.Page(ItemKind::Income), "majorList");
    // The keys go to a list inside the page and Escape also to the panel itself, since either
    // level could react to it.
    QTest::keyClick(majors, Qt::Key_Escape);
    QTest::keyClick(majors, Qt::Key_Return);
    QTest::keyClick(&panel, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.Page(ItemKind::Income)->isVisible());
}

TEST_F(CategoryPages, PanelShowsTheThreeKindsOnTabs)
{
    Major(ItemKind::Income, QStringLiteral("급여"), 0);
    Major(ItemKind::Expense, QStringLiteral("주거"), 0);

    CChildView view;
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelItem));
    // The cast gives null if the panel holds another kind of window, and the assertion below stops
    // the test before it is used.
    auto* panel = qobject_cast<CDlgItem*>(view.Panel(CChildView::PanelItem)->GetWnd());
    ASSERT_TRUE(panel);
    CTabCtrlBar* tabs = panel->TabBar();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
              (QStringList{QStringLiteral("수입 항목 관리"), QStringLiteral("지출 항목 관리"), QStringLiteral("이체 항목 관리")}));
    // The first tab is the one shown at the start, and its page has loaded its majors without a
    // click on the tab.
    EXPECT_EQ(tabs->CurrentPage(), panel->Page(ItemKind::Income));
    EXPECT_EQ(Texts(List(panel->Page(ItemKind::Income), "majorList")), QStringList{QStringLiteral("급여")});
    EXPECT_FALSE(panel->Page(ItemKind::Expense)->IsPicker());

    // Switching the tab must show the new page, hide the old one and fill the lists of the new
    // one.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(panel->Page(ItemKind::Expense)->isVisible());
    EXPECT_FALSE(panel->Page(ItemKind::Income)->isVisible());
    EXPECT_EQ(Texts(List(panel->Page(ItemKind::Expense), "majorList")), QStringList{QStringLiteral("주거")});

    // A refresh of the panel reloads the page shown; the page fills the panel as it grows.
    Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    // The category above went straight into the book, behind the page's back, so only this refresh
    // can bring it into the list.
    view.RefreshPanel();
    EXPECT_EQ(Texts(List(panel->Page(ItemKind::Expense), "majorList")), (QStringList{QStringLiteral("주거"), QStringLiteral("식비")}));
    const QSize before = panel->Page(ItemKind::Expense)->size();
    view.resize(1100, 800);
    // The view grows from 900 by 600 to 1100 by 800, and the page must take up all 200 extra
    // pixels each way. The width is waited for, as layouts may settle later; the height follows
    // from the same resize.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->Page(ItemKind::Expense)->width() == before.width() + 200; }, 2000));
    EXPECT_EQ(panel->Page(ItemKind::Expense)->height(), before.height() + 200);
}

// The panel and the picker with a few categories: every control inside its page and clear of the
// others. With PW_SCREENSHOT_DIR set, both are saved there as images.
TEST_F(CategoryPages, ScreensKeepTheirControlsApart)
{
    const int home = Major(ItemKind::Expense, QStringLiteral("주거/통신"), 0);
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    Major(ItemKind::Expense, QStringLiteral("교통/차량"), 2);
    for (const char* name : {"월세", "관리비", "전기/가스", "휴대폰"})
        Minor(home, ItemKind::Expense, QString::fromUtf8(name));
    Minor(food, ItemKind::Expense, QStringLiteral("외식"));
    const int salary = Major(ItemKind::Income, QStringLiteral("근로소득"), 0);
    for (const char* name : {"급여", "상여금", "수당"})
        Minor(salary, ItemKind::Income, QString::fromUtf8(name));
    Major(ItemKind::Income, QStringLiteral("금융소득"), 1);

    // Shared by the panel's page and the picker's page, which must both pass the same geometry
    // rules.
    const auto checkApart = [](const QWidget* page) {
        QList<const QWidget*> controls;
        // Only visible widgets with a controlId count as controls. This leaves out inner parts,
        // such as a list's viewport, which naturally overlap their owner.
        for (const QWidget* child : page->findChildren<QWidget*>())
            if (child->property("controlId").isValid() && child->isVisible())
                controls << child;
        // The fixed count keeps the loops from passing on an empty list, and catches a control
        // that is hidden or lacks its id. Adding a control to the page means changing it.
        ASSERT_EQ(controls.size(), 13);
        for (const QWidget* a : controls) {
            // Positions are mapped to the page, so controls with different parents can be compared
            // in one coordinate system.
            const QRect rect(a->mapTo(page, QPoint(0, 0)), a->size());
            EXPECT_TRUE(page->rect().contains(rect)) << a->objectName().toStdString();
            for (const QWidget* b : controls) {
                if (a != b) {
                    // Rectangles that merely touch do not intersect; one shared pixel is enough to
                    // fail, with both names printed.
                    EXPECT_FALSE(rect.intersects(QRect(b->mapTo(page, QPoint(0, 0)), b->size())))
                        << a->objectName().toStdString() << " " << b->objectName().toStdString();
                }
            }
        }
    };

    CChildView view;
    // Smaller than the 900 by 600 used for the tabs, so the controls have less room to keep clear
    // of each other.
    view.resize(760, 560);
    view.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelItem));
    auto* panel = qobject_cast<CDlgItem*>(view.Panel(CChildView::PanelItem)->GetWnd());
    ASSERT_TRUE(panel);
    checkApart(panel->Page(ItemKind::Income));

    CDlgItemModal picker(ItemKind::Expense);
    picker.show();
    checkApart(picker.Page());

    // Unset or empty means that no images are written and the test ends with the geometry checks.
    const QString folder = qEnvironmentVariable("PW_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(view.grab().save(folder + QStringLiteral("/categories-panel.png")));
        EXPECT_TRUE(picker.grab().save(folder + QStringLiteral("/category-picker.png")));
        // The minor dialog is opened just for its picture, with the fixed expense attribute (7)
        // selected; its layout is not checked here.
        CDlgInput2 minor(ItemKind::Expense, QStringLiteral("관리비"), 7, QString());
        minor.show();
        EXPECT_TRUE(minor.grab().save(folder + QStringLiteral("/minor-category.png")));
    }
}
