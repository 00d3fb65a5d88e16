/*
 * Checks SHA-256 against published vectors, then the key derivation built on it against the values
 * in golden.txt and against its own guarantees. GoldenLines picks the lines of one kind from the
 * tab-separated file, and the tests turn their fields into bytes and compare the results as
 * upper-case hex. DeriveSecuKey yields two things, a check text as its return value and a card key
 * through its argument; the last tests make sure that the first does not lead to the second.
 */
#include "security/HexCrypt.h"
#include "security/KeyDerivation.h"
#include "security/Sha256.h"
#include "tests/security/Reference.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
QString DigestHex(const QByteArray& data)
{
    Sha256Digest digest;
    // A failed digest becomes an empty string, which cannot equal an expected digest of 64 digits.
    if (!Sha256(U(data), static_cast<std::size_t>(data.size()), digest))
        return {};
    return BytesToHex(digest);
}

// Longer input is cut to N bytes and shorter input is filled up with zeros.
template <std::size_t N>
std::array<unsigned char, N> ToArray(const QByteArray& bytes)
{
    std::array<unsigned char, N> out{};
    std::copy_n(bytes.constData(), std::min<std::size_t>(N, static_cast<std::size_t>(bytes.size())), out.begin());
    return out;
}

// An empty value is written as a dash in the file. GoldenLines trims each line, so an empty last
// field would vanish together with its tab.
QByteArray FieldBytes(const QString& field)
{
    return field == QLatin1String("-") ? QByteArray() : QByteArray::fromHex(field.toLatin1());
}

// The reference values written by data/golden.py, one line per case.
QList<QStringList> GoldenLines(const QString& kind)
{
    QFile file(QStringLiteral(PW_SECURITY_TEST_DATA "/golden.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "golden.txt missing";
    QList<QStringList> lines;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        // The first field names the kind and is dropped, so callers count their own fields from 0.
        if (fields.first() == kind)
            lines.append(fields.mid(1));
    }
    // Without this a missing kind would let the callers' loops run zero times and pass.
    EXPECT_FALSE(lines.isEmpty()) << kind.toStdString();
    return lines;
}
}

TEST(Sha256, Fips180Vectors)
{
    struct Case { QByteArray message; const char* digest; };
    const Case cases[] = {
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {QByteArray(1000000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
        {QByteArray(), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigestHex(c.message), QLatin1String(c.digest)) << c.message.size();

    // Fed in uneven pieces the stream gives the same digest.
    const QByteArray& long1 = cases[2].message;
    Sha256Context ctx;
    ASSERT_TRUE(Sha256Init(ctx));
    // The pieces grow as 1, 4, 13, 40, 121, 364, 1093 and then wrap to 1227, so block borders fall
    // at changing places. The + 1 keeps a piece from being 0, which would never end the loop. done
    // must advance by the old piece before the next one is computed.
    for (qsizetype done = 0, piece = 1; done < long1.size(); done += piece, piece = piece * 3 % 2053 + 1)
        ASSERT_TRUE(Sha256Update(ctx, U(long1) + done, static_cast<std::size_t>(std::min(piece, long1.size() - done))));
    Sha256Digest digest;
    ASSERT_TRUE(Sha256Final(ctx, digest));
    EXPECT_EQ(BytesToHex(digest), QLatin1String(cases[2].digest));
}

TEST(Sha256, TransformIsTheStandardCompression)
{
    // One compression of the padded block of "abc" over the initial hash value is its digest.
    Sha256State state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    Sha256Block block{};
    block[0] = 'a';
    block[1] = 'b';
    block[2] = 'c';
    // SHA-256 padding: a single 1 bit follows the message, then zeros, and the end of the block
    // holds the message length in bits, 3 * 8 = 24.
    block[3] = 0x80;
    block[63] = 24;
    Sha256Transform(block, state);
    EXPECT_EQ(state, (Sha256State{0xba7816bf, 0x8f01cfea, 0x414140de, 0x5dae2223,
                                  0xb00361a3, 0x96177a9c, 0xb410ff61, 0xf20015ad}));
}

TEST(KeyDerivation, GoldenValues)
{
    for (const QStringList& f : GoldenLines(QStringLiteral("compress"))) {
        const QByteArray data = FieldBytes(f[0]);
        Sha256Digest out;
        ASSERT_TRUE(Sha256ThenCompress(U(data), static_cast<std::size_t>(data.size()), out,
                                       ToArray<64>(FieldBytes(f[1]))));
        EXPECT_EQ(BytesToHex(out), f[2]) << f[0].toStdString();
    }
    for (const QStringList& f : GoldenLines(QStringLiteral("derive"))) {
        Key256 out;
        ASSERT_TRUE(DeriveKeyFromPassword(FieldBytes(f[0]), FieldBytes(f[1]), f[2].toInt(), out));
        EXPECT_EQ(BytesToHex(out), f[3]) << f.join(QLatin1Char(' ')).toStdString();
    }
    for (const QStringList& f : GoldenLines(QStringLiteral("secu"))) {
        Key256 cardKey;
        // The return value is the check text, while the card key arrives through the second
        // argument; both are compared.
        EXPECT_EQ(DeriveSecuKey(f[0], cardKey), f[1]) << f[0].toStdString();
        EXPECT_EQ(BytesToHex(cardKey), f[2]) << f[0].toStdString();
    }
}

TEST(KeyDerivation, CounterCountsBigEndianAndSkipsZero)
{
    // The offset is where the four-byte counter starts. At offset 2, 0000FFFF becomes 00010000 and
    // the bytes before it stay. FFFFFFFF wraps to 0, which is skipped, giving 1. At offset 3 of 6
    // bytes the counter would need 7.
    struct Case { const char* before; std::size_t offset; const char* after; };
    const Case cases[] = {
        {"000000FF", 0, "00000100"},
        {"FFFFFFFF", 0, "00000001"},
        {"00000000", 0, "00000001"},
        {"AABB0000FFFF", 2, "AABB00010000"},
        {"AABB00000000", 3, "AABB00000000"}, // the counter would leave the buffer: untouched
    };
    for (const Case& c : cases) {
        QByteArray bytes = Hex(c.before);
        IncrementCounterBE({reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size())},
                           c.offset);
        EXPECT_EQ(bytes.toHex().toUpper(), QByteArray(c.after)) << c.before;
    }
}

TEST(DeriveSecuKey, StableCheckValueAndKey)
{
    Key256 first;
    Key256 again;
    Key256 other;
    const QString check = DeriveSecuKey(QStringLiteral("우리은행카드1"), first);
    EXPECT_EQ(check.size(), 64);
    EXPECT_EQ(check, check.toUpper());
    // The same password must give the same check text and key each time, so nothing random may
    // enter the derivation.
    EXPECT_EQ(DeriveSecuKey(QStringLiteral("우리은행카드1"), again), check);
    EXPECT_EQ(again, first);
    EXPECT_NE(DeriveSecuKey(QStringLiteral("우리은행카드2"), other), check);
    EXPECT_NE(other, first);
}

// Whoever reads the stored check value must not get the card key from it.
TEST(DeriveSecuKey, StoredCheckValueDoesNotOpenTheVault)
{
    const QString password = QStringLiteral("card-pass");
    Key256 cardKey;
    const QString check = DeriveSecuKey(password, cardKey);
    const QString memo = QStringLiteral("인터넷뱅킹 아이디 hong");
    const QString stored = EncryptStringToHex(memo, cardKey);
    // Proves first that the right key opens the text; otherwise the mismatches below could come
    // from broken encryption instead of a wrong key.
    ASSERT_EQ(DecryptHexToString(stored, cardKey), memo);

    Key256 checkBytes;
    // The check text is 64 hex digits, exactly the 32 bytes of a key, so it could be tried as one
    // directly.
    ASSERT_TRUE(HexToBytes(check, checkBytes.data(), checkBytes.size()));
    EXPECT_NE(checkBytes, cardKey);
    EXPECT_NE(DecryptHexToString(stored, checkBytes), memo);

    // Repeating the card-key step on the stored value gives nothing either.
    Key256 fromCheck;
    ASSERT_TRUE(DeriveKeyFromPassword(checkBytes, QByteArrayView(SecuKeySalt), SecuCardKeyRounds, fromCheck));
    EXPECT_NE(fromCheck, cardKey);
    EXPECT_NE(DecryptHexToString(stored, fromCheck), memo);
}

TEST(DeriveSecuKey, PasswordOutsideCodePage949IsRefused)
{
    Key256 cardKey;
    // Filled with a non-zero byte so that the clearing is visible: a refused password returns an
    // empty check text and zeroes the key instead of leaving the old one in place.
    cardKey.fill(0xAB);
    EXPECT_TRUE(DeriveSecuKey(QStringLiteral("pass😀word"), cardKey).isEmpty());
    EXPECT_EQ(cardKey, Key256{});
}
