/*
 * Checks how categories are listed, ordered, renamed, deleted, moved and offered in the quick
 * menu, using a test book and in-memory combo boxes. The tests add majors and minors, whose keys
 * link table rows, list entries and menu commands, then call the store and check its results, its
 * message boxes or the tables. A position in a list becomes the stored order, and the stored order
 * decides how lists and menu groups are read back. Writes of several rows are also made to fail,
 * through one statement or through the commit, to see that the old rows remain.
 */
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/CategoryStore.h"
#include "store/InputStore.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/store/RefusedWrites.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <functional>

using book_fixture::Rows;
using namespace master_data;

namespace {
QStringList Names(const MemoryCombo& box)
{
    // Takes only the shown texts, in list order; the keys behind them are checked through
    // GetItemData.
    QStringList names;
    for (const auto& item : box.items)
        names << item.first;
    return names;
}

// The menu as lines: "|" before an entry that opens a column, "=" before a header, then the text
// and, for a minor, its command.
QStringList MenuLines(const QList<QuickMenuEntry>& entries)
{
    QStringList lines;
    // All four parts go into a single arg call, so a percent sign in a category's name is not
    // taken for a placeholder. A minor with command 7 that opens a column gives "|&A 점심 #7".
    for (const QuickMenuEntry& e : entries)
        lines << QStringLiteral("%1%2%3%4").arg(e.columnBreak ? QStringLiteral("|") : QString(), e.header ? QStringLiteral("=") : QString(), e.text,
                                                e.header ? QString() : QStringLiteral(" #%1").arg(e.command));
    return lines;
}
}

TEST_F(MasterDataTest, CategoriesListInOrderAndReorderAsOneChange)
{
    // The order values run against the order of creation, so a list sorted by key would fail.
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    const int home = Major(ItemKind::Expense, QStringLiteral("주'거"), 0);
    const int salary = Major(ItemKind::Income, QStringLiteral("급여"), 0);
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"), 1);
    Minor(food, ItemKind::Expense, QStringLiteral("저녁"), 0);
    Minor(food, ItemKind::Expense, QStringLiteral("간식"), 0);

    MemoryCombo majors;
    ASSERT_TRUE(FillItemList(ItemKind::Expense, &majors, -1));
    EXPECT_EQ(Names(majors), (QStringList{QStringLiteral("주'거"), QStringLiteral("식비")}));
    EXPECT_EQ(majors.GetItemData(0), home);
    MemoryCombo minors;
    ASSERT_TRUE(FillItemList(ItemKind::Expense, &minors, food));
    EXPECT_EQ(Names(minors), (QStringList{QStringLiteral("저녁"), QStringLiteral("간식"), QStringLiteral("점심")})) << "equal orders by key";
    // Major and kind must both match. Food is an expense, so asking for its income minors gives
    // false and also empties the combo, which still held three names.
    EXPECT_FALSE(FillItemList(ItemKind::Income, &minors, food));
    EXPECT_EQ(minors.GetCount(), 0);
    // Without a combo the result alone tells that there is something to list, here the one income
    // major.
    EXPECT_TRUE(FillItemList(ItemKind::Income, nullptr, -1));
    MemoryCombo all;
    ASSERT_TRUE(FillItemListAll(&all, -1));
    // The expenses come first by their order, then the income, although its order value of 0 is
    // lower than that of food.
    EXPECT_EQ(Names(all), (QStringList{QStringLiteral("주'거"), QStringLiteral("식비"), QStringLiteral("급여")}));
    EXPECT_EQ(all.GetItemData(2), salary);

    // The list's order is written back; a failure keeps none of it and says so in words, never the
    // statement.
    ASSERT_TRUE(FillItemList(ItemKind::Expense, &minors, food));
    // Lunch goes from the last place to the first, and SetItemOrder stores each entry's position,
    // 0, 1 and 2, as its order.
    minors.items.move(2, 0);
    ASSERT_TRUE(SetItemOrder(minors));
    EXPECT_EQ(Rows(QStringLiteral("select it_name, it_order from t_item where it_highkey=%1 order by it_order").arg(food)).toStdString(),
              "점심|0\n저녁|1\n간식|2");
    MessageBoxRecorder boxes;
    minors.items.move(0, 2);
    // Lunch is the last entry again after the move, so the failure concerns the third position and
    // the changes for dinner and snack must not remain either.
    g_db.SetFailureInjection([&](const QString& s) { return s.endsWith(QStringLiteral("where it_key=%1").arg(lunch)); });
    EXPECT_FALSE(SetItemOrder(minors));
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("항목의 순서를 저장하지 못했습니다.")});
    EXPECT_EQ(Rows(QStringLiteral("select it_name, it_order from t_item where it_highkey=%1 order by it_order").arg(food)).toStdString(),
              "점심|0\n저녁|1\n간식|2");
}

// The orders of the category, frequent and schedule lists are each one change: one the book runs
// but cannot keep is false and leaves every old order; the categories and the templates say why
// (the schedule list tells it itself), and the frequent list shows the stored order again.
TEST_F(MasterDataTest, OrdersTheBookCannotKeepLeaveTheOldOrder)
{
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"), 0);
    const int dinner = Minor(food, ItemKind::Expense, QStringLiteral("저녁"), 1);
    int taxi = -1;
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("버스\n\n-1\n-1.000000\n-1\n-1\n-1"), nullptr));
    // The bus template does not need its key, but the taxi's is kept to tell at the end which
    // entry is selected.
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("택시\n\n-1\n-1.000000\n-1\n-1\n-1"), &taxi));
    const QString empty = QStringLiteral("제목\n\n-1\n-1.000000\n-1\n-1\n-1");
    const int rent = Schedule(TransType::Expense, empty, QStringLiteral("2024-03-01"), 1, 1);
    const int fee = Schedule(TransType::Expense, empty, QStringLiteral("2024-03-02"), 1, 2);
    // Sorted by key instead of by order, so a changed order value shows as a different text.
    const auto book = [] {
        return Rows(QStringLiteral("select it_key, it_order from t_item order by it_key")) + Rows(QStringLiteral("select i_key, i_order from t_inputs order by i_key"))
            + Rows(QStringLiteral("select a_key, a_order from t_auto order by a_key"));
    };
    const QString before = book();
    const QString cause = RefusalText(Refusal::IoError);

    MessageBoxRecorder boxes;
    MemoryCombo minors;
    // The lists are handed over in the reverse of the stored order; in the same order, a write
    // that got through would change nothing and go unnoticed.
    minors.AddString(QStringLiteral("저녁"));
    minors.SetItemData(0, dinner);
    minors.AddString(QStringLiteral("점심"));
    minors.SetItemData(1, lunch);
    MemoryCombo templates;
    ASSERT_TRUE(FillInputList(TransType::Expense, templates));
    // The taxi now stands at index 0, the position given to SetInputOrder below. After the refusal
    // it must be selected again, but at its old place, index 1.
    templates.items.move(1, 0);
    MemoryList schedules;
    for (const int key : {fee, rent})
        schedules.SetItemData(schedules.InsertItem(schedules.GetItemCount(), QString()), key);
    struct Case {
        const char* name;
        std::function<bool()> write;
    };
    const Case cases[] = {
        {"categories", [&] { return SetItemOrder(minors); }},
        {"frequent templates", [&] { return SetInputOrder(TransType::Expense, templates, 0); }},
        {"schedules", [&] { return SetAutoOrder(schedules); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that its scope covers a single write.
        RefusedCommit refused;
        EXPECT_FALSE(c.write());
    }
    EXPECT_EQ(boxes.Texts(), (QStringList{cause, cause}));
    EXPECT_EQ(book(), before);
    EXPECT_EQ(Names(templates), (QStringList{QStringLiteral("01 버스"), QStringLiteral("02 택시")}));
    EXPECT_EQ(templates.GetItemData(templates.GetCurSel()), taxi) << "the entry that was to move";
}

TEST_F(MasterDataTest, RenameKeepsTextAsTypedAndDeleteTakesMinorsOnlyWhenAsked)
{
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"));
    const int home = Major(ItemKind::Expense, QStringLiteral("주거"));
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"));
    Minor(food, ItemKind::Expense, QStringLiteral("저녁"));
    const int rent = Minor(home, ItemKind::Expense, QStringLiteral("월세"));

    // Quotes and a comma in the name and the memo must come back unchanged, and not end or split
    // the statement that stores them.
    ASSERT_TRUE(UpdateItem(QStringLiteral("엄마's 점심"), lunch, 3, QStringLiteral("밥,'국'")));
    ItemInfo info;
    ASSERT_TRUE(GetItemInfo(lunch, info));
    EXPECT_EQ(info.lowName, QStringLiteral("엄마's 점심"));
    EXPECT_EQ(info.prop, 3);
    EXPECT_EQ(info.memo, QStringLiteral("밥,'국'"));
    // Leaving the memo out does not keep the old one: it is emptied, while the name and prop are
    // set as given.
    ASSERT_TRUE(UpdateItem(QStringLiteral("점심"), lunch, 2));
    ASSERT_TRUE(GetItemInfo(lunch, info));
    EXPECT_EQ(info.memo, QString());

    // With false the minors are left in the table, still pointing at the key of a major that is
    // gone, and the call counts as successful.
    ASSERT_TRUE(DeleteItem(home, false));
    EXPECT_EQ(Rows(QStringLiteral("select it_highkey from t_item where it_key=%1").arg(rent)), QString::number(home)) << "dangling major";
    ASSERT_TRUE(DeleteItem(food, true));
    // Food went together with both its minors; the rent remains because it belongs to home.
    EXPECT_EQ(Rows(QStringLiteral("select it_name from t_item order by it_key")), QStringLiteral("월세"));

    // Both deletes of a major with its minors happen or neither does.
    const int travel = Major(ItemKind::Expense, QStringLiteral("여행"));
    Minor(travel, ItemKind::Expense, QStringLiteral("숙박"));
    // Matches the statement that selects rows by their major, the one for the minors. The delete
    // of the major itself must then have no effect either.
    g_db.SetFailureInjection([](const QString& s) { return s.contains(QStringLiteral("it_highkey=?")); });
    EXPECT_FALSE(DeleteItem(travel, true));
    g_db.SetFailureInjection({});
    // The three are the leftover rent, the new major and its minor.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_item")), QStringLiteral("3"));
}

TEST_F(MasterDataTest, ItemInfoWithItsLastAccount)
{
    const int walletKind = Kind(QStringLiteral("지갑"), AccType::General);
    const int landKind = Kind(QStringLiteral("토지"), AccType::NoIncomeExpense);
    const int wallet = Account(walletKind, QStringLiteral("내 지갑"), 12345.99);
    const int land = Account(landKind, QStringLiteral("땅"));
    const int gone = Account(walletKind, QStringLiteral("없어짐"));
    // The key stays valid as a number after the delete, so the item can later be made to point at
    // an account that no longer exists.
    ASSERT_TRUE(DeleteAccount(gone));
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"));
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"));

    ItemInfo info;
    // With no account remembered there is nothing more to look up, so the call succeeds and
    // lastAccount is -1.
    ASSERT_TRUE(GetItemInfo(lunch, info)) << "never used: no account read";
    EXPECT_EQ(info.highKey, food);
    EXPECT_EQ(info.highName, QStringLiteral("식비"));
    EXPECT_EQ(info.lastAccount, -1);
    EXPECT_EQ(info.prop, -1);

    // The use counter starts at 1 and remembers the account.
    ASSERT_TRUE(CountItemUse(lunch, wallet));
    ASSERT_TRUE(CountItemUse(lunch, wallet));
    EXPECT_EQ(Rows(QStringLiteral("select it_use, it_flag from t_item where it_key=%1").arg(lunch)), QStringLiteral("2|%1").arg(wallet));
    // Each read starts from a fresh ItemInfo; otherwise a field the call leaves unset could pass
    // with the value of the read before.
    info = ItemInfo();
    ASSERT_TRUE(GetItemInfo(lunch, info));
    EXPECT_EQ(info.lastAccount, wallet);
    EXPECT_EQ(info.accountName, QStringLiteral("내 지갑"));
    EXPECT_EQ(info.accountKindName, QStringLiteral("지갑"));
    // The fraction is cut off and not rounded: 12345.99 gives 12345.
    EXPECT_EQ(info.accountBalance, 12345);

    struct Case { const char* name; int account; };
    for (const Case& c : {Case{"deleted account", gone}, Case{"account of a type-0 kind", land}}) {
        SCOPED_TRACE(c.name);
        // Counting a use takes both accounts without complaint; it is the later read that fails.
        // Its false then concerns the account only, since the names of the category are filled in
        // all the same.
        ASSERT_TRUE(CountItemUse(lunch, c.account));
        info = ItemInfo();
        EXPECT_FALSE(GetItemInfo(lunch, info));
        EXPECT_EQ(info.lowName, QStringLiteral("점심"));
        EXPECT_EQ(info.highName, QStringLiteral("식비"));
        EXPECT_EQ(info.accountName, QString());
    }

    info = ItemInfo();
    // A false result does not mean that nothing was written: for a major's key the name is set,
    // though there is no minor to read.
    EXPECT_FALSE(GetItemInfo(food, info));
    EXPECT_EQ(info.lowName, QStringLiteral("식비")) << "a major's key gives its own name as the minor";
    EXPECT_FALSE(GetItemInfo(9999, info));
}

TEST(MenuAccelLabels, NumbersAndLettersThatRunOut)
{
    // The counter is passed by reference and moves on with each label, so the caller only gives
    // the start. Numbers go on after 9, but in &10 the access key is just the 1 behind the
    // ampersand.
    int number = 9;
    EXPECT_EQ(MenuAccelLabel(number, false), QStringLiteral("&9 "));
    EXPECT_EQ(MenuAccelLabel(number, false), QStringLiteral("&10 "));
    EXPECT_EQ(number, 11);
    int letter = 'Y';
    EXPECT_EQ(MenuAccelLabel(letter, true), QStringLiteral("&Y "));
    EXPECT_EQ(MenuAccelLabel(letter, true), QStringLiteral("&Z "));
    // After Z the label is empty and the counter stays one past it, so further calls keep giving
    // an empty text and never reach other characters.
    EXPECT_EQ(MenuAccelLabel(letter, true), QString());
    EXPECT_EQ(MenuAccelLabel(letter, true), QString());
    EXPECT_EQ(letter, 'Z' + 1);
}

TEST_F(MasterDataTest, QuickMenuByUseThenByMajorInColumns)
{
    MessageBoxRecorder boxes;
    QList<QuickMenuEntry> entries;
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 1);
    const int home = Major(ItemKind::Expense, QStringLiteral("주거&관리"), 0);
    const int salary = Major(ItemKind::Income, QStringLiteral("급여"), 0);
    // It has more uses than any expense below but is of another kind, so it must neither make the
    // first call succeed nor turn up in the menu.
    Minor(salary, ItemKind::Income, QStringLiteral("월급"), 0, 50);
    Minor(food, ItemKind::Expense, QStringLiteral("안씀"), 0, 0);
    // An expense minor exists, but one with 0 uses does not count, so there is no menu, only the
    // message.
    EXPECT_FALSE(GetQuickItemMenu(ItemKind::Expense, entries));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("빠른 항목 선택 메뉴는 한 번이라도 거래를 입력한 후에 나옵니다.")});

    // 20 used minors: 8 under "주거&관리", 12 under "식비"; uses fall with the number.
    QList<int> keys;
    // The uses fall from 40 to 21 as the number rises, so the order by use and the order within
    // the majors both follow i.
    for (int i = 0; i < 20; ++i)
        keys << Minor(i < 8 ? home : food, ItemKind::Expense, QStringLiteral("m%1").arg(i), i, 40 - i);
    ASSERT_TRUE(GetQuickItemMenu(ItemKind::Expense, entries));
    const QStringList lines = MenuLines(entries);
    QStringList expected{QStringLiteral("=사용횟수 순으로")};
    // The first column holds a header and at most 15 minors, so m15 to m19 appear only in the
    // grouped part. The command of an entry is its key plus 1.
    for (int i = 0; i < 15; ++i)
        expected << QStringLiteral("&%1 m%1 #%2").arg(i).arg(keys[i] + 1);
    // The ampersand in the name is doubled, since a menu would take a single one as the mark of an
    // access key. Home leads because its order value is 0.
    expected << QStringLiteral("|=주거&&관리");
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("&%1 m%2 #%3").arg(QChar('A' + i)).arg(i).arg(keys[i] + 1);
    expected << QStringLiteral("=식비");
    // The second column is full after its 16th entry.
    for (int i = 8; i < 20; ++i)
        expected << QStringLiteral("%1&%2 m%3 #%4").arg(i == 14 ? QStringLiteral("|") : QString()).arg(QChar('A' + i)).arg(i).arg(keys[i] + 1);
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// Two majors with the same order value: each keeps its minors together under one header.
TEST_F(MasterDataTest, QuickMenuListsEachMajorOnceWhenOrdersTie)
{
    const int food = Major(ItemKind::Expense, QStringLiteral("식비"), 0);
    const int home = Major(ItemKind::Expense, QStringLiteral("주거"), 0);
    // The minors' orders alternate between the majors. Sorting by the two order values alone would
    // give food, home, food, home and repeat each header.
    const int lunch = Minor(food, ItemKind::Expense, QStringLiteral("점심"), 0, 1);
    const int rent = Minor(home, ItemKind::Expense, QStringLiteral("월세"), 1, 1);
    const int dinner = Minor(food, ItemKind::Expense, QStringLiteral("저녁"), 2, 1);
    const int power = Minor(home, ItemKind::Expense, QStringLiteral("전기"), 3, 1);
    QList<QuickMenuEntry> entries;
    ASSERT_TRUE(GetQuickItemMenu(ItemKind::Expense, entries));
    // Leaves out the part sorted by use, one header and four minors.
    EXPECT_EQ(MenuLines(entries.mid(5)),
              (QStringList{QStringLiteral("|=식비"), QStringLiteral("&A 점심 #%1").arg(lunch + 1), QStringLiteral("&B 저녁 #%1").arg(dinner + 1),
                           QStringLiteral("=주거"), QStringLiteral("&C 월세 #%1").arg(rent + 1), QStringLiteral("&D 전기 #%1").arg(power + 1)}));
}

TEST_F(MasterDataTest, QuickMenuLettersEndAfterZ)
{
    const int food = Major(ItemKind::Transfer, QStringLiteral("이체"), 0);
    // Two more minors than there are letters, so the last two must be listed without a label and
    // not be dropped.
    for (int i = 0; i < 28; ++i)
        Minor(food, ItemKind::Transfer, QStringLiteral("t%1").arg(i), i, 1);
    QList<QuickMenuEntry> entries;
    ASSERT_TRUE(GetQuickItemMenu(ItemKind::Transfer, entries));
    QStringList minors;
    // The first 16 entries are the header and the 15 minors of the part sorted by use; from there
    // on every one of the 28 appears once.
    for (const QuickMenuEntry& e : entries.mid(16))
        if (!e.header)
            minors << e.text;
    ASSERT_EQ(minors.size(), 28);
    EXPECT_EQ(minors[25], QStringLiteral("&Z t25"));
    EXPECT_EQ(minors[26], QStringLiteral("t26"));
    EXPECT_EQ(minors[27], QStringLiteral("t27"));
    // Every column of the grouped part holds at most 16 entries.
    int inColumn = 0;
    for (const QuickMenuEntry& e : entries.mid(16)) {
        // The entry that carries the break is itself the first of its column. The header and t0 to
        // t14 fill one column, so t15 starts the next.
        inColumn = e.columnBreak ? 1 : inColumn + 1;
        EXPECT_LE(inColumn, 16);
    }
}

TEST_F(MasterDataTest, MovingAMinorUnderAnotherMajor)
{
    const int a = Major(ItemKind::Expense, QStringLiteral("가"), 2);
    const int b = Major(ItemKind::Expense, QStringLiteral("나"), 0);
    const int c = Major(ItemKind::Expense, QStringLiteral("다"), 1);
    Major(ItemKind::Income, QStringLiteral("수입"), 0);
    const int minor = Minor(a, ItemKind::Expense, QStringLiteral("소"), 7);
    QList<QPair<int, QString>> majors;
    ASSERT_TRUE(GetOtherMajors(ItemKind::Expense, a, majors));
    // The given major and the income major are left out, and the others come by their order
    // values, 0 and 1.
    EXPECT_EQ(majors, (QList<QPair<int, QString>>{{b, QStringLiteral("나")}, {c, QStringLiteral("다")}}));
    ASSERT_TRUE(SetItemMajor(minor, c));
    // Only the major changes. The minor keeps its order of 7, although it is the first one under
    // its new major.
    EXPECT_EQ(Rows(QStringLiteral("select it_highkey, it_order from t_item where it_key=%1").arg(minor)), QStringLiteral("%1|7").arg(c));
    // There is no transfer major. The list still holds two entries from the call above, so a false
    // result has to empty it as well.
    EXPECT_FALSE(GetOtherMajors(ItemKind::Transfer, -1, majors));
    EXPECT_TRUE(majors.isEmpty());
}
