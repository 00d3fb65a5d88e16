#include "security/Aes.h"
#include "security/HexCrypt.h"
#include "security/RememberedLogin.h"
#include "tests/security/Reference.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {
QByteArray KeyBytes(const Key256& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size()));
}

Key256 ThisComputersKey(const QString& id)
{
    Key256 key{};
    MakeRememberKey(id, key);
    return key;
}
}

TEST(RememberKey, GoldenValues)
{
    // id bytes XOR the serial's signed decimal text, each cut to 32 bytes (written out by hand).
    struct Case { QString id; std::uint32_t serial; const char* key; };
    const Case cases[] = {
        // a serial with the top bit set reads "-1985229329"
        {QStringLiteral("alice"), 0x89ABCDEFu, "4C5D505B50323239333239000000000000000000000000000000000000000000"},
        // the id in code page 949 bytes
        {QStringLiteral("가계부"), 12345u, "819383DC8FCE0000000000000000000000000000000000000000000000000000"},
        // an id longer than 32 bytes is cut
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), 0x7FFFFFFFu,
         "53535753515E545E5D5D6B6C6D6E6F707172737475767778797A303132333435"},
    };
    for (const Case& c : cases) {
        Key256 key;
        key.fill(0xAA);
        MakeRememberKey(c.id, c.serial, key);
        EXPECT_EQ(KeyBytes(key), Hex(c.key)) << c.id.toStdString();
    }
    Key256 first{};
    Key256 second{};
    MakeRememberKey(QStringLiteral("alice"), 1u, first);
    MakeRememberKey(QStringLiteral("alice"), 2u, second);
    EXPECT_NE(first, second) << "another computer gives another key";
}

TEST(RememberedPassword, RoundTripOnlyForTheSameIdAndComputer)
{
    const QString id = QStringLiteral("alice");
    struct Case { QString password; qsizetype hexLength; };
    for (const Case& c : {Case{QStringLiteral("pass"), 32}, Case{QString(15, QLatin1Char('x')), 32},
                          Case{QString(16, QLatin1Char('x')), 64}, Case{QStringLiteral("비밀번호가계부1234"), 64}}) {
        const QString value = EncodeRememberedPassword(id, c.password);
        EXPECT_EQ(value.size(), c.hexLength) << c.password.toStdString();
        EXPECT_EQ(value, value.toUpper());
        EXPECT_EQ(DecodeRememberedPassword(id, value), c.password);
        EXPECT_NE(DecodeRememberedPassword(QStringLiteral("bob"), value), c.password);
    }
    EXPECT_NE(EncodeRememberedPassword(id, QStringLiteral("pass")), EncodeRememberedPassword(QStringLiteral("bob"), QStringLiteral("pass")));

    // Made on a computer with another serial: does not give the password here.
    Key256 elsewhere{};
    MakeRememberKey(id, GetDriveSerialNumber() ^ 0x10000u, elsewhere);
    EXPECT_NE(DecodeRememberedPassword(id, EncryptStringToHex(QStringLiteral("pass"), elsewhere)), QStringLiteral("pass"));

    // A password outside code page 949 is not remembered.
    EXPECT_TRUE(EncodeRememberedPassword(id, QStringLiteral("pass😀")).isEmpty());
}

TEST(RememberedPassword, DamagedValuesDecodeToNothing)
{
    const QString id = QStringLiteral("alice");
    const QString good = EncodeRememberedPassword(id, QStringLiteral("pass"));
    for (const QString& value : {QString(), good.left(31), good.left(30), good + QStringLiteral("AB"),
                                 QString(4097, QLatin1Char('A'))})
        EXPECT_TRUE(DecodeRememberedPassword(id, value).isEmpty()) << value.size();
    // Far beyond the 1024 bytes a fixed buffer would hold: decoded as a whole, or not at all.
    const QString longPassword(3000, QLatin1Char('p'));
    EXPECT_EQ(DecodeRememberedPassword(id, EncodeRememberedPassword(id, longPassword)), longPassword);

    // A value whose plain text has no zero byte ends at its own length.
    const Key256 key = ThisComputersKey(id);
    const QByteArray plain("ABCDEFGHIJKLMNOP");
    QByteArray cipher(16, '\0');
    std::size_t written = 16;
    ASSERT_TRUE(AesCryptCbc(true, key.data(), key.size(), U(plain), 16, reinterpret_cast<unsigned char*>(cipher.data()), &written));
    EXPECT_EQ(DecodeRememberedPassword(id, BytesToHex(cipher)), QStringLiteral("ABCDEFGHIJKLMNOP"));
}
