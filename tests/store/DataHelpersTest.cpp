/*
 * Converts amounts, dates, SQL text and output lines and compares each result with its expected
 * text, then follows a data-changed notice to the main frame. The tests are mostly tables of input
 * and expected output, so a new case is usually one more row. The money options and the main frame
 * object are shared by the whole process: the functions under test read them, so what a test sets
 * there reaches the code that runs after it.
 */
#include "platform/COption.h"
#include "platform/Messages.h"
#include "store/DataHelpers.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>

TEST(FormatMoney, Examples)
{
    // The sign is not a digit when groups are formed: -123456 becomes "-123,456", and -123 gets no
    // comma after its minus.
    struct Case { double amount; const char* text; };
    const Case cases[] = {
        {1234567, "1,234,567"}, {-123, "-123"}, {-1234, "-1,234"}, {0.5, "0.5"}, {0, "0"},
        {-0.5, "-0.5"}, {999, "999"}, {-1234567.25, "-1,234,567.25"}, {1234.5, "1,234.5"},
        {-123456, "-123,456"}, {100000, "100,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMoney(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(FormatMoney, FourDigitGroupsAndTwoDecimals)
{
    g_optMoney4Digit.SetInt(1);
    EXPECT_EQ(FormatMoney(12345678), QStringLiteral("1234,5678"));
    EXPECT_EQ(FormatMoney(-1234), QStringLiteral("-1234"));
    // Back to groups of three, so the next texts show the decimals option alone. It fills 1234.5
    // up to "1,234.50", and a true second argument leaves the added zero out again.
    g_optMoney4Digit.SetInt(0);
    g_optDollorDot.SetInt(1);
    EXPECT_EQ(FormatMoney(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatMoney(1234.5, true), QStringLiteral("1,234.5"));
}

TEST(MoneyText, ReadBack)
{
    EXPECT_DOUBLE_EQ(MoneyStrToDouble(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_DOUBLE_EQ(MoneyStrToDouble(QString()), 0.0);
    EXPECT_DOUBLE_EQ(MoneyStrToDouble(QStringLiteral("-1,234,567.25")), -1234567.25);
    // Reading skips the commas and stops at the first character that belongs to no number, so a
    // currency word after the digits does no harm.
    EXPECT_EQ(MoneyStrToInt(QStringLiteral("12,345원")), 12345);
    EXPECT_EQ(DoubleToStr(2.5), QStringLiteral("2.500000"));
}

// A field gives back what it was filled with while it shows that text, whatever the text rounds;
// a changed text gives its own amount, or nothing when the book cannot keep it as shown.
TEST(FieldAmount, KeepsWhatWasFilledUntilTheTextChanges)
{
    // Doubles of this size lie 1/64 apart, so .015625 is one exact step, and its two-decimal text
    // .02 already shows a rounded amount.
    const double earlier = 123456789012345.015625;
    const struct Case {
        const char* name;
        double filled;
        const char* filledText;
        const char* field;
        std::optional<double> amount;
    } cases[] = {
        {"untouched two decimals", 1234.5678, "1,234.57", "1,234.57", 1234.5678},
        {"untouched past the rule", earlier, "123,456,789,012,345.02", "123,456,789,012,345.02", earlier},
        {"typed over", 1234.5678, "1,234.57", "1,234.5", 1234.5},
        {"typed back to the same text elsewhere", 0, "", "1,234.57", 1234.57},
        {"emptied", 1234.5678, "1,234.57", "", 0.0},
        {"a sign alone", 0, "", "-", 0.0},
        {"cut into the rule", earlier, "123,456,789,012,345.02", "123,456,789,012,345.0", 123456789012345.0},
        {"cut but still past the rule", earlier, "123,456,789,012,345.02", "12,345,678,901,234,502", std::nullopt},
        {"five decimals", 0, "", "0.12345", std::nullopt},
        {"no amount", 0, "", "1e20", std::nullopt},
    };
    // An empty optional is not zero: an emptied field or a lone minus gives 0.0, while "0.12345"
    // and "1e20" give no amount at all.
    for (const Case& c : cases)
        EXPECT_EQ(FieldAmount(c.filled, QString::fromUtf8(c.filledText), QString::fromUtf8(c.field)), c.amount) << c.name;
}

TEST(SqlText, QuotesAndDates)
{
    QString text = QStringLiteral("it's");
    EscapeQuote(text);
    EXPECT_EQ(text, QStringLiteral("it''s"));
    EXPECT_EQ(EscapedQuote(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(DateToSql(2008, 3, 5), QStringLiteral("#3/5/2008#"));
}

TEST(DateText, FormatParseAndRanges)
{
    EXPECT_EQ(DateToString(2008, 3, 5), QStringLiteral("2008-03-05"));
    int y = 0, m = 0, d = 0;
    EXPECT_FALSE(StringToDate(QStringLiteral("2024-03"), &y, &m, &d));
    EXPECT_EQ(y, 0);
    // Three parts are required, but a part that is no number reads as 0, so a true result can
    // still come with day 0.
    EXPECT_TRUE(StringToDate(QStringLiteral("2024-3-x"), &y, &m, &d));
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 0);

    // Start year, month and day come first, then those of the end, which makes out[5] the end day.
    // Equal days form a valid range.
    int out[6] = {};
    EXPECT_TRUE(CheckDateRange(QStringLiteral("2024-01-31"), QStringLiteral("2024-01-31"), out));
    EXPECT_EQ(out[5], 31);
    EXPECT_FALSE(CheckDateRange(QStringLiteral("2024-01"), QStringLiteral("2024-01-31"), out));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(CheckDateRange(QStringLiteral("2024-02-01"), QStringLiteral("2024-01-31"), out));
    EXPECT_EQ(boxes.Last(), QStringLiteral("시작날짜가 끝날짜보다 더 뒤입니다."));
}

TEST(WriteLine, CrLfInCodePage949)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteLine(buffer, QStringLiteral("식비\n")));
    EXPECT_EQ(buffer.data(), QByteArray("\xBD\xC4\xBA\xF1\r\n"));
}

namespace {
class Frame : public QObject
{
public:
    QList<int> messages;
    bool event(QEvent* e) override
    {
        if (e->type() == PwMessageEvent::EventType()) {
            messages << static_cast<PwMessageEvent*>(e)->message();
            return true;
        }
        return QObject::event(e);
    }
};
}

TEST(DataChanged, PostedToTheFrameOnlyWhenOneExists)
{
    SetMainFrameObject(nullptr);
    NotifyDataChanged();
    Frame frame;
    SetMainFrameObject(&frame);
    NotifyDataChanged();
    // Notices are posted, not sent, so nothing arrives until the queue is run. The single entry
    // also shows that the call made without a frame left nothing behind.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame.messages, QList<int>{Msg::DataChanged});
    // The frame is a local object; the shared pointer has to be cleared before it is destroyed.
    SetMainFrameObject(nullptr);
}
