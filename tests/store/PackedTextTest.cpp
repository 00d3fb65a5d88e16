/*
 * Checks the text form of a transaction template and the table t_inputs that keeps such texts.
 * PackTransText writes seven lines: title, memo, low, money, to, from and ttype. UnpackTransText
 * lays them over a filled form, where an empty memo or a -1 leaves the form's value alone. The
 * PackedText tests need no database; the InputStore tests run on a book and watch the message
 * boxes too. Insert and update refuse a text over the byte limit, and SetInputOrder takes the new
 * order from the keys in a list's item data.
 */
#include "store/InputStore.h"
#include "store/PackedText.h"
#include "store/tagTransfer.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {
const QString kTooLong = QStringLiteral("메모의 길이를 줄여 주세요.\n\n모든 데이타를 포함하여 255글자까지 사용할 수 있습니다.");

// The entry form before a template is laid over it.
_tagTransfer Form()
{
    _tagTransfer form;
    form.memo = QStringLiteral("폼 메모");
    form.low = 5;
    form.money = 7000;
    form.to = 8;
    form.from = 9;
    form.type = TransType::Expense;
    form.ttype = 2;
    form.year = 2024;
    return form;
}

using InputStore = BookTest;

int InputRows()
{
    return book_fixture::Rows(QStringLiteral("select count(*) from t_inputs")).toInt();
}
}

TEST(PackedText, RoundTripsKoreanQuotesAndUnstoredParts)
{
    _tagTransfer source;
    source.memo = QStringLiteral("김밥천국 'A'점, it''s");
    source.low = 12;
    source.money = 1234.5;
    source.to = -1;
    source.from = 3;
    source.ttype = 2;
    const QString text = PackTransText(QStringLiteral("점심's"), source);
    // The amount has six decimals and quotes stay as typed. A part without a value is still
    // written, as -1, so that the later lines keep their places.
    EXPECT_EQ(text, QStringLiteral("점심's\n김밥천국 'A'점, it''s\n12\n1234.500000\n-1\n3\n2"));
    EXPECT_EQ(PackedTextTitle(text), QStringLiteral("점심's"));

    _tagTransfer form = Form();
    UnpackTransText(text, form);
    EXPECT_EQ(form.memo, source.memo);
    EXPECT_EQ(form.low, 12);
    EXPECT_EQ(form.money, 1234.5);
    EXPECT_EQ(form.to, 8);  // -1: the form's account stays
    EXPECT_EQ(form.from, 3);
    EXPECT_EQ(form.ttype, 2);
    EXPECT_EQ(form.type, TransType::Expense);  // never part of a template
    EXPECT_EQ(form.year, 2024);
}

TEST(PackedText, UnpackLaysOnlyStoredPartsOverTheForm)
{
    struct Case {
        const char* name;
        QString text;
        _tagTransfer expected;
        bool read = true;
    };
    const _tagTransfer form = Form();
    // Copies the form and changes only the named fields, so a field that should not move is
    // checked against the form's own value.
    auto with = [&](auto change) {
        _tagTransfer t = form;
        change(t);
        return t;
    };
    // A text needs exactly seven lines, with numbers where numbers belong, or nothing is taken
    // over. Within a valid text an empty memo and -1, for the amount -1.000000, keep the form's
    // value, while 0 is a real value for low, ttype and the amount.
    const Case cases[] = {
        {"category and attribute only", QStringLiteral("t\n\n4\n-1.000000\n-1\n-1\n3"), with([](_tagTransfer& t) { t.low = 4; t.ttype = 3; })},
        {"six lines change nothing", QStringLiteral("t\nmemo\n4\n1.000000\n1\n1"), form, false},
        {"empty text changes nothing", QString(), form, false},
        {"zero amount is an amount", QStringLiteral("t\n\n-1\n0.000000\n-1\n-1\n-1"), with([](_tagTransfer& t) { t.money = 0; })},
        {"everything", QStringLiteral("t\n새 메모\n0\n15.250000\n1\n2\n0"),
         with([](_tagTransfer& t) { t.memo = QStringLiteral("새 메모"); t.low = 0; t.money = 15.25; t.to = 1; t.from = 2; t.ttype = 0; })},
        // A memo that once took a line break: every later field would be read one line off.
        {"eight lines change nothing", QStringLiteral("t\n할부\n금\n12\n100000.000000\n3\n-1\n7"), form, false},
        {"a line break at the end changes nothing", QStringLiteral("t\n\n-1\n-1.000000\n-1\n-1\n6\n"), form, false},
        {"a word where a key belongs changes nothing", QStringLiteral("t\n\n점심\n1.000000\n1\n1\n2"), form, false},
        {"a word where the amount belongs changes nothing", QStringLiteral("t\n\n4\n만원\n1\n1\n2"), form, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form in each round. The fields are compared for refused texts too, because a
        // refusal must not leave the form half filled.
        _tagTransfer t = form;
        EXPECT_EQ(UnpackTransText(c.text, t), c.read);
        EXPECT_EQ(t.memo, c.expected.memo);
        EXPECT_EQ(t.low, c.expected.low);
        EXPECT_EQ(t.money, c.expected.money);
        EXPECT_EQ(t.to, c.expected.to);
        EXPECT_EQ(t.from, c.expected.from);
        EXPECT_EQ(t.ttype, c.expected.ttype);
    }
}

TEST(PackedText, LineBreaksInTitleOrMemoBecomeBlanks)
{
    _tagTransfer source;
    // Each line break character becomes one blank, so a CR LF pair gives two and the CR at the end
    // one. Left in, they would add lines and the text could not be unpacked.
    source.memo = QStringLiteral("할부\r\n금\r");
    source.low = 0;
    source.money = 100000;
    source.to = -1;
    source.from = 3;
    source.ttype = 7;
    const QString text = PackTransText(QStringLiteral("월\n세"), source);
    EXPECT_EQ(text, QStringLiteral("월 세\n할부  금 \n0\n100000.000000\n-1\n3\n7"));
    _tagTransfer form = Form();
    ASSERT_TRUE(UnpackTransText(text, form));
    EXPECT_EQ(form.memo, QStringLiteral("할부  금 "));
    EXPECT_EQ(std::tie(form.low, form.money, form.to, form.from, form.ttype), std::make_tuple(0, 100000.0, 8, 3, 7));
    EXPECT_EQ(OneLineText(QStringLiteral("a\r\nb\tc")), QStringLiteral("a  b\tc"));
}

TEST(PackedText, LimitCountsCodePage949BytesAndQuotesOnce)
{
    _tagTransfer t;
    t.low = t.to = t.from = t.ttype = -1;
    t.money = -1;
    // Six line feeds, four times -1 and one -1.000000 make 6 + 8 + 9 = 23 characters of one byte
    // each.
    const auto fixed = static_cast<int>(PackTransText(QString(), t).size());  // six line feeds and the numbers
    // Hangul syllables take two bytes, an apostrophe one: exactly 255 bytes.
    const int syllables = (kMaxPackedTextBytes - fixed - 1) / 2;
    t.memo = QString(syllables, QChar(0xAC00)) + QString(kMaxPackedTextBytes - fixed - 2 * syllables, QLatin1Char('\''));
    const QString fits = PackTransText(QString(), t);
    EXPECT_TRUE(PackedTextFits(fits));
    // One byte more, 256, no longer fits. Had apostrophes been counted doubled, as in an SQL
    // literal, the text before would have been too long already.
    t.memo += QLatin1Char('\'');
    EXPECT_FALSE(PackedTextFits(PackTransText(QString(), t)));

    MessageBoxRecorder boxes;
    EXPECT_TRUE(CheckPackedTextLength(fits));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_FALSE(CheckPackedTextLength(PackTransText(QString(), t)));
    EXPECT_EQ(boxes.Texts(), QStringList{kTooLong});
}

TEST_F(InputStore, TemplatesAreStoredExactlyAndOverLongOnesRefused)
{
    _tagTransfer t;
    t.memo = QStringLiteral("엄마's 용돈 '); drop table t_inputs; --");
    t.money = 50000;
    const QString text = PackTransText(QStringLiteral("용돈 '주간'"), t);
    int key = -1;
    ASSERT_TRUE(InsertInput(TransType::Income, text, &key));
    QString read;
    ASSERT_TRUE(GetInput(key, read));
    EXPECT_EQ(read, text);

    const QString changed = PackTransText(QStringLiteral("바뀜'"), t);
    ASSERT_TRUE(UpdateInput(key, changed));
    ASSERT_TRUE(GetInput(key, read));
    EXPECT_EQ(read, changed);

    // Over the limit in bytes though well inside the column's 255 characters: refused, not cut.
    MessageBoxRecorder boxes;
    // 130 syllables are 260 bytes, over the limit even without the other lines.
    t.memo = QString(130, QChar(0xD55C));
    const QString tooLong = PackTransText(QStringLiteral("긴 것"), t);
    // The refused insert must leave key alone, since the calls below still use it for the stored
    // template.
    EXPECT_FALSE(InsertInput(TransType::Income, tooLong, &key));
    EXPECT_FALSE(UpdateInput(key, tooLong));
    EXPECT_EQ(boxes.Texts(), (QStringList{kTooLong, kTooLong}));
    EXPECT_EQ(InputRows(), 1);
    ASSERT_TRUE(GetInput(key, read));
    EXPECT_EQ(read, changed);

    // No row has this key: false again, but without a box, as the count of two at the end shows.
    EXPECT_FALSE(UpdateInput(key + 1, changed));
    ASSERT_TRUE(DeleteInput(key));
    read = QStringLiteral("keep");
    EXPECT_FALSE(GetInput(key, read));
    EXPECT_EQ(read, QStringLiteral("keep"));
    EXPECT_EQ(boxes.Texts().size(), 2);
}

TEST_F(InputStore, UnreadableKeyLeavesNoTemplate)
{
    MessageBoxRecorder boxes;
    // Fails the query for the new key, not the insert itself. The caller could not name a row
    // without its key, so the row has to be gone afterwards, and key keeps its -7.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QLatin1String("@@identity")); });
    int key = -7;
    EXPECT_FALSE(InsertInput(TransType::Expense, QStringLiteral("t\n\n-1\n-1.000000\n-1\n-1\n-1"), &key));
    EXPECT_EQ(key, -7);
    EXPECT_EQ(InputRows(), 0);
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_EQ(boxes.Last(), QStringLiteral("Account_Insert"));
}

TEST_F(InputStore, ListNumbersTemplatesInTheirOrderAndReorders)
{
    QList<int> keys;
    // Twelve, so that the numbers in the list reach two digits and the first ones need their
    // leading zero.
    for (int i = 0; i < 12; ++i) {
        int key = -1;
        ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("제목%1\n\n-1\n-1.000000\n-1\n-1\n-1").arg(i), &key));
        keys << key;
    }
    int other = -1;
    ASSERT_TRUE(InsertInput(TransType::Income, QStringLiteral("수입 것\n\n-1\n-1.000000\n-1\n-1\n-1"), &other));
    int noTitle = -1;
    // Without a line feed there is no title to show; the list gives just the number and a blank.
    ASSERT_TRUE(InsertInput(TransType::Transfer, QStringLiteral("no line feed"), &noTitle));

    // Stored in reverse: the list follows i_order, not the keys.
    MemoryCombo list;
    for (int i = 11; i >= 0; --i) {
        // The texts stay empty because the order is taken from the item data; SetInputOrder fills
        // the list anew with numbers and titles.
        list.AddString(QString());
        list.SetItemData(list.GetCount() - 1, keys[i]);
    }
    ASSERT_TRUE(SetInputOrder(TransType::Expense, list, 3));
    ASSERT_EQ(list.GetCount(), 12);
    EXPECT_EQ(list.GetText(0), QStringLiteral("01 제목11"));
    EXPECT_EQ(list.GetText(11), QStringLiteral("12 제목0"));
    EXPECT_EQ(list.GetItemData(0), keys[11]);
    EXPECT_EQ(list.GetCurSel(), 3);

    // The same list again: its twelve expenses have to go before the one transfer is shown.
    ASSERT_TRUE(FillInputList(TransType::Transfer, list));
    EXPECT_EQ(list.items, (QList<QPair<QString, qint64>>{{QStringLiteral("01 "), noTitle}}));

    // A failing renumbering keeps the old order whole.
    MessageBoxRecorder boxes;
    ASSERT_TRUE(FillInputList(TransType::Expense, list));
    MemoryCombo reversed;
    for (int i = 0; i < 12; ++i) {
        reversed.AddString(QString());
        reversed.SetItemData(i, keys[i]);
    }
    // Matched at the end of the statement, so that a key of 1 would not also catch i_key = 11.
    g_db.SetFailureInjection([key = keys[0]](const QString& statement) {
        return statement.endsWith(QStringLiteral("i_key = %1").arg(key));
    });
    EXPECT_FALSE(SetInputOrder(TransType::Expense, reversed, 0));
    g_db.SetFailureInjection({});
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("자주쓰는 거래정보 입력에 오류가 발생했습니다.")});
    MemoryCombo after;
    ASSERT_TRUE(FillInputList(TransType::Expense, after));
    EXPECT_EQ(after.items, list.items);

    // With the book closed the list ends up empty instead of keeping its old entries, and a single
    // box names the failed select.
    g_db.Close();
    boxes.Clear();
    EXPECT_FALSE(FillInputList(TransType::Expense, after));
    EXPECT_EQ(after.GetCount(), 0);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("Select Error :select i_key, i_datas from t_inputs")));
}
