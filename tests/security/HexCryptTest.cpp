/*
 * Checks the hex conversion and the encryption built on it, for text and for raw bytes. The tests
 * share one fixed key and take two kinds of evidence: round trips through the code under test, and
 * a comparison with a reference cipher that works on bytes padded by hand. The rest pins down the
 * edges: padding that stays in byte results, damaged input, buffers that are too small, and a
 * stored value that has no zero at its end.
 */
#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "tests/security/Reference.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {
// Consecutive values from 0xC0 up make each byte differ from its neighbours, so a key used in the
// wrong order or cut short would change the result.
Key256 TestKey()
{
    Key256 key;
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<unsigned char>(0xC0 + i);
    return key;
}

QByteArray KeyBytes(const Key256& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()));
}
}

TEST(Hex, BothWays)
{
    EXPECT_EQ(BytesToHex(Hex("00ff0a7fb0")), QStringLiteral("00FF0A7FB0"));
    EXPECT_EQ(BytesToHex(QByteArray()), QString());

    struct Case { const char* hex; bool ok; const char* bytes; };
    const Case cases[] = {
        {"00FF0a7fB0", true, "00ff0a7fb0"},
        {"", true, ""},
        {"ABC", false, ""},    // odd length
        {"G1", true, "00"},    // a pair that does not start with a digit reads 0
        {"1G", true, "01"},    // as far as it goes
        {"-1", true, "00"},
        {"가A", true, "00"},
    };
    for (const Case& c : cases) {
        // Eight bytes hold the longest accepted case, which is five bytes.
        unsigned char out[8] = {};
        const QString hex = QString::fromUtf8(c.hex);
        // Stops the test on a mismatch, so the comparison below never reads a buffer that a failed
        // conversion left unfilled.
        ASSERT_EQ(HexToBytes(hex, out, sizeof out), c.ok) << c.hex;
        if (c.ok) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), hex.size() / 2), Hex(c.bytes)) << c.hex;
        }
    }

    unsigned char small[2] = {0x11, 0x22};
    EXPECT_FALSE(HexToBytes(QStringLiteral("AABBCC"), small, 2));
    EXPECT_EQ(small[0], 0x11); // nothing written when it does not fit
}

TEST(HexCrypt, TextLengthsAndRoundTrip)
{
    const Key256 key = TestKey();
    struct Case { QString text; qsizetype hexLength; };
    const Case cases[] = {
        {QString(), 32},
        {QString(15, QLatin1Char('a')), 32},
        {QString(16, QLatin1Char('a')), 64},
        {QStringLiteral("가나다라마바사아"), 64},      // 16 bytes in code page 949
        {QStringLiteral("적금 만기 2026-12-17"), 64},
    };
    // Padding adds 1 to 16 bytes, never none: 15 letters become 16 bytes and 32 digits, while 16
    // letters become 32 bytes and 64 digits.
    for (const Case& c : cases) {
        const QString hex = EncryptStringToHex(c.text, key);
        EXPECT_EQ(hex.size(), c.hexLength) << c.text.toStdString();
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(DecryptHexToString(hex, key), c.text) << c.text.toStdString();
    }
}

// The stored form is standard AES-256-CBC (zero iv) over the code page 949 bytes and zero padding.
TEST(HexCrypt, StoredFormIsZeroPaddedCbcOverCp949)
{
    const Key256 key = TestKey();
    const QString text = QStringLiteral("국민은행 123-45");
    QByteArray padded = ToCp949(text);
    // The text takes 15 bytes in code page 949, so one zero is added here; a text that filled its
    // block would get 16 more.
    padded.append(QByteArray(16 - padded.size() % 16, '\0'));
    const QByteArray expected = ReferenceCipher(EVP_aes_256_cbc(), true, KeyBytes(key), {}, padded);
    EXPECT_EQ(EncryptStringToHex(text, key), QString::fromLatin1(expected.toHex().toUpper()));

    // The emoji has no form in code page 949, and the whole text is refused rather than encrypted
    // without it.
    EXPECT_TRUE(EncryptStringToHex(QStringLiteral("x😀"), key).isEmpty());
}

TEST(HexCrypt, NumberArrayKeepsItsPadding)
{
    const Key256 key = TestKey();
    QByteArray numbers(102, '\xFF');
    numbers[0] = 7;
    // A last number of zero looks just like padding, which is why the caller gets the padded
    // length and must know its own count.
    numbers[101] = 0;
    const QString hex = EncryptBytesToHex(numbers, key);
    ASSERT_EQ(hex.size(), 224);

    unsigned char out[1024];
    std::fill(std::begin(out), std::end(out), 0xEE);
    // Goes in as the room in the buffer and comes back as the decrypted length: 102 bytes padded
    // to 112.
    std::size_t length = 200;
    ASSERT_TRUE(DecryptHexToBytes(hex, out, &length, key));
    EXPECT_EQ(length, 112u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), 102), numbers);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out) + 102, 98), QByteArray(98, '\0')); // zeroed
    EXPECT_EQ(out[200], 0xEE);
}

TEST(HexCrypt, DamagedTextsFailSafely)
{
    const Key256 key = TestKey();
    // Eight bytes of text fill one block, so the good value has 32 digits and the cuts below leave
    // 31 and 30.
    const QString good = EncryptStringToHex(QStringLiteral("비밀번호"), key);
    struct Case { const char* name; QString hex; };
    const Case cases[] = {
        {"odd length", good.left(31)},
        {"half a block", good.left(30)},
        {"a block and a byte", good + QStringLiteral("AB")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(DecryptHexToString(c.hex, key).isEmpty()) << c.name;
        unsigned char out[64];
        std::size_t length = sizeof out;
        EXPECT_FALSE(DecryptHexToBytes(c.hex, out, &length, key)) << c.name;
        EXPECT_EQ(length, 0u) << c.name;
    }
    EXPECT_TRUE(DecryptHexToString(QString(), key).isEmpty());

    // More decrypted bytes than the caller's buffer holds: refused, nothing written beyond it.
    const QString long1 = EncryptStringToHex(QString(40, QLatin1Char('z')), key); // 48 bytes
    unsigned char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Claims only half of the real buffer, so a write past the limit lands on a 0xEE marker
    // instead of outside the array.
    std::size_t length = 32;
    EXPECT_FALSE(DecryptHexToBytes(long1, buffer, &length, key));
    EXPECT_EQ(buffer[32], 0xEE);

    // A wrong key gives other text, not a failure.
    Key256 wrong = key;
    // One changed bit is enough; zero padding holds nothing that could reveal the wrong key.
    wrong[0] ^= 1;
    EXPECT_NE(DecryptHexToString(good, wrong), QStringLiteral("비밀번호"));
}

TEST(HexCrypt, TextWithoutZeroEndsAtTheDecryptedLength)
{
    // A stored value written without the zero padding (16 bytes, no terminator).
    const Key256 key = TestKey();
    const QByteArray plain(16, 'q');
    const QByteArray cipher = ReferenceCipher(EVP_aes_256_cbc(), true, KeyBytes(key), {}, plain);
    // The reference hex is in lower case, so this also shows that decryption takes either case.
    EXPECT_EQ(DecryptHexToString(QString::fromLatin1(cipher.toHex()), key), QString(16, QLatin1Char('q')));
}
