/*
 * Checks the card vault through its public functions: number cells, encrypted number arrays and
 * texts, the shared information column, edit limits, password refusals and the idle countdown.
 * Most tests walk a table of named cases, and the name is printed when a case fails. The
 * encryption tests derive a key from a password, make a good value, then damage it and expect both
 * a refusal and a cleared output. The card password test also changes the process-wide login key
 * and has to put it back to zeros.
 */
#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "security/KeyDerivation.h"
#include "security/RememberedLogin.h"
#include "security/SecuIdleCounter.h"
#include "security/SecuVault.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {
Key256 CardKeyOf(const QString& password)
{
    Key256 key{};
    DeriveSecuKey(password, key);
    return key;
}

// A value encrypted as it is, without the zero padding the vault adds.
QString EncryptUnpadded(const QByteArray& plain, const Key256& key)
{
    // No padding is added here, so plain has to be whole 16-byte blocks; the callers pass 112 and
    // 16 bytes. The output is as long as the input, which is why cipher and written both start at
    // that size.
    QByteArray cipher(plain.size(), '\0');
    std::size_t written = static_cast<std::size_t>(plain.size());
    EXPECT_TRUE(AesCryptCbc(true, key.data(), key.size(), reinterpret_cast<const unsigned char*>(plain.constData()),
                            static_cast<std::size_t>(plain.size()), reinterpret_cast<unsigned char*>(cipher.data()), &written));
    return BytesToHex(cipher);
}

// 55 syllables and a letter: the longest text a column takes.
const QString kLongestText = QString(55, QChar(u'가')) + QLatin1Char('a');
}

TEST(SecuVault, NumberCellsAndTheirBytes)
{
    struct Case { const char* name; QString typed; unsigned char byte; QString shown; };
    // 255 is the byte of an empty cell, so a typed 255 cannot be told from no number and shows as
    // blank. Going back to text pads to two digits: "7" becomes 7 and then "07", while 123 keeps
    // its three digits.
    const Case cases[] = {
        {"empty", QString(), 255, QString()},
        {"zero", QStringLiteral("0"), 0, QStringLiteral("00")},
        {"one digit shows two", QStringLiteral("7"), 7, QStringLiteral("07")},
        {"two digits", QStringLiteral("07"), 7, QStringLiteral("07")},
        {"highest", QStringLiteral("99"), 99, QStringLiteral("99")},
        {"an older three digits stays", QStringLiteral("123"), 123, QStringLiteral("123")},
        {"255 would read as empty", QStringLiteral("255"), 255, QString()},
        {"not digits", QStringLiteral("1a"), 255, QString()},
        {"other script's digits", QStringLiteral("١٢"), 255, QString()},
    };
    for (const Case& c : cases) {
        const unsigned char byte = SecuNumberFromCell(c.typed);
        EXPECT_EQ(byte, c.byte) << c.name;
        EXPECT_EQ(SecuCellFromNumber(byte), c.shown) << c.name;
    }
}

TEST(SecuVault, NumberArrayRoundTripsAndDamageIsRefused)
{
    const Key256 key = CardKeyOf(QStringLiteral("card-pass1"));
    SecuNumbers numbers;
    numbers.fill(SecuEmptyNumber);
    numbers[0] = 0;
    numbers[1] = 7;
    numbers[50] = 99;
    numbers[51] = 12;
    numbers[101] = 34;
    const QString hex = EncryptSecuNumbers(numbers, key);
    // 224 hex digits are 112 bytes, or seven AES blocks. The damaged cases below are measured
    // against this length.
    EXPECT_EQ(hex.size(), 224);

    SecuNumbers read{};
    ASSERT_TRUE(DecryptSecuNumbers(hex, key, read));
    EXPECT_EQ(read, numbers);
    SecuNumbers empty;
    empty.fill(SecuEmptyNumber);
    // read still holds the numbers of the round trip, so the comparison after this call shows that
    // an empty value overwrites them with empty cells.
    ASSERT_TRUE(DecryptSecuNumbers(QString(), key, read)) << "a new entry has no numbers yet";
    EXPECT_EQ(read, empty);

    // Seven blocks of the byte 5: the length and the key are right, so only the bytes after the
    // numbers, which should be zero, can give this value away.
    const QByteArray foreign(112, '\x05');
    struct Case { const char* name; QString hex; Key256 key; };
    // The cuts count hex digits: 192 leave six blocks, 32 more make eight, 222 are 111 bytes and
    // so no whole block count, and 223 end in half a byte.
    const Case damaged[] = {
        {"another key", hex, CardKeyOf(QStringLiteral("other-pass"))},
        {"one block short", hex.left(192), key},
        {"one block more", hex + hex.left(32), key},
        {"not whole blocks", hex.left(222), key},
        {"padding not zero", EncryptUnpadded(foreign, key), key},
        {"odd length", hex.left(223), key},
    };
    for (const Case& c : damaged) {
        // Zero is a valid number and differs from the empty mark, so the check after the call
        // passes only if the refusal itself reset the array.
        read.fill(0);
        EXPECT_FALSE(DecryptSecuNumbers(c.hex, c.key, read)) << c.name;
        EXPECT_EQ(read, empty) << c.name << ": nothing of it is shown";
    }
}

TEST(SecuVault, TextsRoundTripUpToTheColumnAndDamageIsRefused)
{
    const Key256 key = CardKeyOf(QStringLiteral("card-pass1"));
    // 55 syllables of two bytes and one letter make 111 bytes. One zero byte fills that up to
    // seven blocks, or 224 hex digits, which stays within the 255 the column takes.
    ASSERT_EQ(Cp949Length(kLongestText), SecuTextLimit);
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("농협 인터넷뱅킹\n1588-2100"), kLongestText}) {
        const QString hex = EncryptSecuText(text, key);
        EXPECT_LE(hex.size(), 255) << "fits the column";
        // Starts as non-empty text, so that the empty case proves the call wrote its output.
        QString read = QStringLiteral("x");
        EXPECT_TRUE(DecryptSecuText(hex, key, read));
        EXPECT_EQ(read, text);
    }
    QString read = QStringLiteral("x");
    EXPECT_TRUE(DecryptSecuText(QString(), key, read));
    EXPECT_TRUE(read.isEmpty());

    // At 112 bytes the text fills seven blocks by itself. The zero padding then takes an eighth
    // block, and 128 bytes give 256 hex digits, one more than the column holds.
    const QString tooLong = EncryptSecuText(kLongestText + QLatin1Char('b'), key);
    ASSERT_EQ(tooLong.size(), 256);
    struct Case { const char* name; QString hex; };
    // Each value breaks one rule. "abc" encrypts to a single block of 32 digits, so 30 digits are
    // 15 bytes. In the last value 0x81 opens a two-byte character but 0x20 cannot close one; its
    // size is passed explicitly because the literal contains zero bytes.
    const Case damaged[] = {
        {"longer than a column holds", tooLong},
        {"not whole blocks", EncryptSecuText(QStringLiteral("abc"), key).left(30)},
        {"no zero padding", EncryptUnpadded(QByteArray(16, 'a'), key)},
        {"not code page 949", EncryptUnpadded(QByteArray("\x81\x20\x81\x20\0\0\0\0\0\0\0\0\0\0\0\0", 16), key)},
    };
    for (const Case& c : damaged) {
        read = QStringLiteral("x");
        EXPECT_FALSE(DecryptSecuText(c.hex, key, read)) << c.name;
        EXPECT_TRUE(read.isEmpty()) << c.name;
    }
}

TEST(SecuVault, InformationLinesShareOneColumn)
{
    // The empty third line has to survive the round trip. Joining therefore ends each line with a
    // line feed, the last one included, and splitting fills up to four lines when the data holds
    // fewer.
    const QStringList lines{QStringLiteral("농협"), QStringLiteral("123-45"), QString(), QStringLiteral("끝")};
    const QString data = JoinSecuInfoLines(lines);
    EXPECT_EQ(data, QStringLiteral("농협\n123-45\n\n끝\n"));
    EXPECT_EQ(SplitSecuInfoLines(data), lines);
    EXPECT_EQ(SplitSecuInfoLines(QString()), (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(SplitSecuInfoLines(QStringLiteral("a\nb")), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QString()}));

    // 111 bytes less the four line feeds, less what the other lines hold.
    EXPECT_EQ(SecuInfoLineBudget(lines, 1), 107 - 4 - 2);
    EXPECT_EQ(SecuInfoLineBudget(lines, 2), 107 - 4 - 6 - 2);
    EXPECT_EQ(SecuInfoLineBudget({QString(107, QLatin1Char('x'))}, 1), 0);
}

TEST(SecuVault, EditsAreKeptWithinTheLimit)
{
    // limit counts code page 949 bytes, but cursor counts characters and stands behind the
    // inserted part that was kept. before and after are the whole text around one edit, from which
    // the inserted part has to be worked out.
    struct Case {
        const char* name;
        QString before;
        QString after;
        int limit;
        bool singleLine;
        QString kept;
        int cursor;
        // Whether the limit cut the edit, whether characters were dropped.
        bool cut;
        bool dropped;
    };
    const QString nine = QStringLiteral("123456789");
    // The text around the edit stays and only the insertion is shortened. In "paste cut at a
    // syllable", a and b take 2 of 7 bytes; two syllables fit in the other 5, a third would need
    // 6, so the cursor lands at 3. A pure deletion passes even when the rest is over the limit: 4
    // bytes against 3. Removed line breaks do not set dropped.
    const Case cases[] = {
        {"fits", QStringLiteral("12"), QStringLiteral("123"), 10, true, QStringLiteral("123"), 3, false, false},
        {"one byte past the limit", nine + QLatin1Char('0'), nine + QStringLiteral("0a"), 10, true, nine + QLatin1Char('0'), 10, true, false},
        {"a syllable with one byte left", nine, nine + QStringLiteral("가"), 10, true, nine, 9, true, false},
        {"a letter with one byte left", nine, nine + QStringLiteral("a"), 10, true, nine + QStringLiteral("a"), 10, false, false},
        {"paste cut at a syllable", QStringLiteral("ab"), QStringLiteral("a가나다b"), 7, true, QStringLiteral("a가나b"), 3, true, false},
        {"typed in the middle", QStringLiteral("abcd"), QStringLiteral("abXYcd"), 5, true, QStringLiteral("abXcd"), 3, true, false},
        {"replacing a selection", QStringLiteral("abcdef"), QStringLiteral("aZZZZf"), 5, true, QStringLiteral("aZZZf"), 4, true, false},
        {"outside code page 949 dropped", QStringLiteral("a"), QStringLiteral("a😀bกc"), 10, true, QStringLiteral("abc"), 3, false, true},
        {"line breaks dropped in a line", QStringLiteral("a"), QStringLiteral("a1\n2\r3"), 10, true, QStringLiteral("a123"), 4, false, false},
        {"line breaks kept in the memo", QStringLiteral("a"), QStringLiteral("a1\n2"), 10, false, QStringLiteral("a1\n2"), 4, false, false},
        {"deleting always passes", QStringLiteral("가나다"), QStringLiteral("가다"), 3, true, QStringLiteral("가다"), 1, false, false},
        {"repeated letters", QStringLiteral("aa"), QStringLiteral("aaaa"), 3, true, QStringLiteral("aaa"), 3, true, false},
        {"dropped and cut", QStringLiteral("a"), QStringLiteral("a😀bcd"), 3, true, QStringLiteral("abc"), 3, true, true},
    };
    for (const Case& c : cases) {
        const SecuFittedEdit fitted = FitSecuEdit(c.before, c.after, c.limit, c.singleLine);
        EXPECT_EQ(fitted.text, c.kept) << c.name;
        EXPECT_EQ(fitted.cursor, c.cursor) << c.name;
        EXPECT_EQ(fitted.cut, c.cut) << c.name;
        EXPECT_EQ(fitted.dropped, c.dropped) << c.name;
    }
}

TEST(SecuVault, CardPasswordChecks)
{
    struct Case { const char* name; QString password; QString confirmation; QString title; QString refusal; };
    // The minimum of six is measured in code page 949 bytes, although the message speaks of
    // letters: three syllables pass and five Latin letters do not. An empty refusal means the
    // password is accepted.
    const Case cases[] = {
        {"six letters", QStringLiteral("abcdef"), QStringLiteral("abcdef"), QStringLiteral("은행"), {}},
        {"five letters", QStringLiteral("abcde"), QStringLiteral("abcde"), QStringLiteral("은행"),
         QStringLiteral("패스워드는 6글자 이상으로 지정해주세요.")},
        {"three syllables are six bytes", QStringLiteral("가나다"), QStringLiteral("가나다"), QStringLiteral("은행"), {}},
        {"confirmation differs", QStringLiteral("abcdef"), QStringLiteral("abcdeg"), QStringLiteral("은행"),
         QStringLiteral("패스워드가 서로 틀립니다.")},
        {"no title", QStringLiteral("abcdef"), QStringLiteral("abcdef"), QString(), QStringLiteral("타이틀이 비었습니다.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecuPasswordRefusal(c.password, c.confirmation, c.title), c.refusal) << c.name;

    SetLoginSecuKey(QStringLiteral("login-pass"));
    EXPECT_TRUE(IsLoginCardKey(CardKeyOf(QStringLiteral("login-pass"))));
    EXPECT_FALSE(IsLoginCardKey(CardKeyOf(QStringLiteral("card-pass1"))));
    // The login key is a global, so it is zeroed here to keep it from reaching tests that run
    // later in the same process.
    g_LoginSecuKey.fill(0);
}

TEST(SecuIdleCounter, ClosesAfterThirtyStillSecondsUnlessUsed)
{
    // What happens at second 15, and the tick at which the window closes. A key press starts the
    // count at once; a moved pointer is seen at the next tick.
    enum class At15 { Nothing, PointerMoves, KeyPressed, DragFrom10To40 };
    struct Case { const char* name; At15 at15; int closesAt; };
    // A pointer move is noticed inside tick 15, so thirty further ticks end at 45. A key press
    // resets the count before tick 15, which then counts as the first of thirty and ends at 44.
    // The drag is released before tick 40 in the same way: 40 + 29 = 69.
    const Case cases[] = {
        {"left alone", At15::Nothing, 30},
        {"pointer moved", At15::PointerMoves, 45},
        {"key pressed", At15::KeyPressed, 44},
        {"a drag running from 10 to 40", At15::DragFrom10To40, 69},
    };
    for (const Case& c : cases) {
        QPoint pointer(100, 200);
        // The lambda holds pointer by reference, so moving the local variable is what the counter
        // sees at its next tick.
        SecuIdleCounter idle([&pointer] { return pointer; });
        int closedAt = -1;
        // 80 ticks reach past the latest expected close at 69. If the window does not close,
        // closedAt stays -1 and the comparison fails instead of the loop running on.
        for (int tick = 1; tick <= 80 && closedAt < 0; ++tick) {
            if (tick == 15 && c.at15 == At15::PointerMoves)
                pointer += QPoint(1, 0);
            if (tick == 15 && c.at15 == At15::KeyPressed)
                idle.Activity();
            if (c.at15 == At15::DragFrom10To40 && (tick == 10 || tick == 40))
                idle.SetBusy(tick == 10);
            // The tick comes after the events of the same second; the expected times depend on
            // that order.
            const SecuIdleCounter::Step step = idle.Tick();
            if (step == SecuIdleCounter::Step::Close) {
                closedAt = tick;
            } else if (step == SecuIdleCounter::Step::CountDown) {
                EXPECT_GE(idle.SecondsLeft(), 1) << c.name;
            }
        }
        EXPECT_EQ(closedAt, c.closesAt) << c.name;
    }
}
