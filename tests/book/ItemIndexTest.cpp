/*
 * Checks the search over the auto-complete index with rows put in by hand, so no book is needed.
 * The fixture fills the global index and empties it again; a table of typed texts then fixes the
 * matching and ranking rules, and single tests cover memos added as keywords, the limit on pieces,
 * unknown types and clearing. Results depend on the weights in the fixture, so changing a row can
 * change the expected order of several cases.
 */
#include "book/ItemIndex.h"

#include <gtest/gtest.h>

namespace {
QString U(const char* text) { return QString::fromUtf8(text); }

// A small expense book: two coffee categories, lunch, an English name, a category with its own
// keyword list, and one income category that must never show among expenses.
class ItemIndexFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearItemIndex();
        // Each row holds key, major name, own name, keywords and weight. Ranked by weight this
        // gives lunch 12, snack and dinner 5 each, coffee 3 and Taxi 0.
        AddItemIndexRows(1, {
            {10, U("식비"), U("커피"), U("커피"), 3},
            {11, U("식비"), U("점심"), U("점심"), 12},
            {12, U("식비"), U("간식"), U("간식,커피 우유"), 5},
            {13, U("교통"), U("Taxi"), U("Taxi"), 0},
            {14, U("식비"), U("저녁"), U("저녁"), 5},
        });
        // Its keyword contains the coffee word and its weight is the highest, so if types were
        // mixed it would head the expense results.
        AddItemIndexRows(0, {{20, U("급여"), U("커피수당"), U("커피수당"), 99}});
    }
    void TearDown() override { ClearItemIndex(); }
};

// Drops the keys and keeps the order, since the order is what most searches here are checked for.
QStringList Texts(const QList<ItemCandidate>& candidates)
{
    QStringList texts;
    for (const ItemCandidate& c : candidates)
        texts.append(c.text);
    return texts;
}

struct SearchCase {
    const char* name;
    const char* typed;
    QStringList expected;
};
// GoogleTest finds this by name and prints the case's name in failures instead of the raw bytes of
// the struct.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class ItemIndexSearch : public ItemIndexFixture, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(ItemIndexSearch, OffersMatchingCategoriesMostUsedFirst)
{
    const SearchCase& c = GetParam();
    EXPECT_EQ(Texts(SearchItemIndex(U(c.typed), 1)), c.expected);
}

const QString Coffee = U("식비 > 커피");
const QString Lunch = U("식비 > 점심");
const QString Snack = U("식비 > 간식");
const QString Dinner = U("식비 > 저녁");

// The snack category is found by the coffee word through its second keyword, and its weight 5 puts
// it before coffee with 3. Blanks are dropped from keywords as well as from typed text, so the
// keyword "커피 우유" contains "피우". Commas before the first word are skipped, but an empty word after
// one ends the list, which is why "점심,,커피" finds lunch alone. Snack and dinner weigh the same and
// follow their keys, 12 before 14.
INSTANTIATE_TEST_SUITE_P(
    Typed, ItemIndexSearch,
    ::testing::Values(
        SearchCase{"Empty", "", {}},
        SearchCase{"BlanksOnly", "  \t ", {}},
        SearchCase{"FirstSyllable", "커", {Snack, Coffee}},
        SearchCase{"WholeName", "커피", {Snack, Coffee}},
        SearchCase{"LastSyllable", "피", {Snack, Coffee}},
        SearchCase{"LongerThanKeyword", "커피숍", {}},
        SearchCase{"BlanksIgnored", " 커 피 ", {Snack, Coffee}},
        SearchCase{"TwoWordsEachCategoryOnce", "점심,커피", {Lunch, Snack, Coffee}},
        SearchCase{"SameWordTwice", "커피,커피", {Snack, Coffee}},
        SearchCase{"LeadingCommasSkipped", ",,점심", {Lunch}},
        SearchCase{"WordsEndAtEmptyOne", "점심,,커피", {Lunch}},
        SearchCase{"OwnKeywordListWithBlanksRemoved", "피우", {Snack}},
        SearchCase{"EqualWeightsInKeyOrder", "간식,저녁", {Snack, Dinner}},
        SearchCase{"CaseSensitive", "taxi", {}},
        SearchCase{"CaseMatches", "Tax", {U("교통 > Taxi")}},
        SearchCase{"OtherTypeNotOffered", "수당", {}}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

TEST_F(ItemIndexFixture, MemosBecomeKeywordsOfTheirCategory)
{
    // A booked memo feeds the category it was booked on; the entry keeps its names and weight.
    AddItemIndexEntry(10, RemoveBlanks(U("별다방 라떼,회의")), QString(), QString(), 1, -1);
    // The stored piece has lost its blank, so this matches only because the typed text loses its
    // own too.
    const QList<ItemCandidate> found = SearchItemIndex(U("다방 라"), 1);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], (ItemCandidate{Coffee, 10}));
    EXPECT_EQ(Texts(SearchItemIndex(U("회의,점심"), 1)), (QStringList{Lunch, Coffee}));
    // The memo was added with weight -1 and empty names; neither replaces what the entry had.
    EXPECT_EQ(g_itemIndexExpense.at(10).weight, 3);

    // A memo of a category not in the index (deleted, or made since the last reload) is found
    // with empty names, ranked below every used category.
    AddItemIndexEntry(77, U("주차"), QString(), QString(), 1, -1);
    AddItemIndexRows(1, {{78, U("교통"), U("주차장"), U("주차장"), 0}});
    // Key 77 was created by the memo and keeps weight -1, so the unused category with weight 0
    // ranks first although its key is higher.
    EXPECT_EQ(SearchItemIndex(U("주차"), 1),
              (QList<ItemCandidate>{{U("교통 > 주차장"), 78}, {U(" > "), 77}}));
}

TEST_F(ItemIndexFixture, KeywordTextKeepsItsFirstHundredPieces)
{
    QStringList pieces;
    // Makes w0x to w100x, 101 pieces. The closing x keeps a piece from being found inside a longer
    // one: w10x is not part of w100x.
    for (int i = 0; i < 101; ++i)
        pieces.append(QStringLiteral("w%1x").arg(i));
    AddItemIndexEntry(30, pieces.join(QLatin1Char(',')) + QStringLiteral(",,"), U("기타"), U("잡비"), 1, 1);
    EXPECT_EQ(g_itemIndexExpense.at(30).words.size(), 100u);
    // w99x is the hundredth piece and the last one kept; w100x is the first to be dropped.
    EXPECT_EQ(SearchItemIndex(QStringLiteral("w99x"), 1).size(), 1);
    EXPECT_TRUE(SearchItemIndex(QStringLiteral("w100x"), 1).isEmpty());
}

TEST_F(ItemIndexFixture, TypesOutsideTheThreeAreIgnoredAndClearEmptiesAll)
{
    // Type 3 has no index, so the entry is dropped without an error and the search for that type
    // is empty.
    AddItemIndexEntry(40, U("월세"), U("주거"), U("월세"), 3, 1);
    EXPECT_TRUE(SearchItemIndex(U("월세"), 3).isEmpty());
    AddItemIndexRows(2, {{50, U("저축"), U("적금"), U("적금"), 1}});
    EXPECT_EQ(SearchItemIndex(U("적금"), 2).size(), 1);
    EXPECT_TRUE(SearchItemIndex(U("적금"), 1).isEmpty());

    ClearItemIndex();
    EXPECT_TRUE(g_itemIndexIncome.empty());
    EXPECT_TRUE(g_itemIndexExpense.empty());
    EXPECT_TRUE(g_itemIndexTransfer.empty());
}

// Income and expense swap their numbers between the two schemes, so a type passed where a kind is
// expected would pick the wrong categories.
TEST(ItemIndexKinds, TransactionTypeToCategoryKind)
{
    EXPECT_EQ(CategoryKindOfType(0), 1);
    EXPECT_EQ(CategoryKindOfType(1), 0);
    EXPECT_EQ(CategoryKindOfType(2), 2);
}
}
