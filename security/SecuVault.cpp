/*
 * Encrypts and decrypts the vault's numbers and texts, and fits or checks what the user types for
 * them. Decryption goes through DecryptBlocks into a temporary buffer that is validated, copied
 * out and wiped; an empty stored value counts as an empty entry and succeeds. The line budget and
 * FitSecuEdit measure lengths in code page 949, the form in which texts are encrypted.
 */
#include "security/SecuVault.h"

#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "security/RememberedLogin.h"

#include <QByteArray>
#include <algorithm>
#include <openssl/crypto.h>

namespace {
// Zero-padded whole blocks of n plain bytes.
constexpr std::size_t PaddedSize(std::size_t n)
{
    // A full multiple still gains a block, so at least one zero byte follows the data: with
    // 16-byte blocks, 15 gives 16 and 16 gives 32.
    return (n / AesBlockSize + 1) * AesBlockSize;
}

// Decrypts a value of whole blocks into at most capacity bytes; false when it does not fit.
bool DecryptBlocks(const QString& hex, const Key256& key, QByteArray& plain, std::size_t capacity)
{
    const auto blockChars = static_cast<qsizetype>(2 * AesBlockSize);
    plain.clear();
    if (hex.isEmpty() || hex.size() % blockChars != 0 || static_cast<std::size_t>(hex.size() / 2) > capacity)
        return false;
    plain = QByteArray(static_cast<qsizetype>(capacity), '\0');
    std::size_t length = capacity;
    if (!DecryptHexToBytes(hex, reinterpret_cast<unsigned char*>(plain.data()), &length, key)) {
        // A failed decryption may have left plain bytes behind, and clear alone would release them
        // unwiped.
        OPENSSL_cleanse(plain.data(), capacity);
        plain.clear();
        return false;
    }
    plain.truncate(static_cast<qsizetype>(length));
    return true;
}

void Wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

bool IsLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}
}

// At most three digits are read, and a number from SecuEmptyNumber up becomes the empty marker, so
// the cast cannot lose bits. "7" and "007" both give 7, which SecuCellFromNumber shows as "07".
unsigned char SecuNumberFromCell(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return SecuEmptyNumber;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return SecuEmptyNumber;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value < SecuEmptyNumber ? static_cast<unsigned char>(value) : SecuEmptyNumber;
}

QString SecuCellFromNumber(unsigned char number)
{
    if (number == SecuEmptyNumber)
        return {};
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString EncryptSecuNumbers(const SecuNumbers& numbers, const Key256& key)
{
    return EncryptBytesToHex(QByteArrayView(reinterpret_cast<const char*>(numbers.data()), SecuNumberBytes), key);
}

bool DecryptSecuNumbers(const QString& hex, const Key256& key, SecuNumbers& numbers)
{
    numbers.fill(SecuEmptyNumber);
    if (hex.isEmpty())
        return true;
    constexpr std::size_t padded = PaddedSize(SecuNumberBytes);
    QByteArray plain;
    // A wrong key shows up as a bad length or non-zero padding; numbers stays all empty unless
    // both are right.
    const bool ok = DecryptBlocks(hex, key, plain, padded) && plain.size() == static_cast<qsizetype>(padded)
                    && std::all_of(plain.cbegin() + SecuNumberBytes, plain.cend(), [](char c) { return c == 0; });
    if (ok)
        std::copy_n(plain.cbegin(), SecuNumberBytes, numbers.begin());
    Wipe(plain);
    return ok;
}

QString EncryptSecuText(const QString& text, const Key256& key)
{
    return EncryptStringToHex(text, key);
}

bool DecryptSecuText(const QString& hex, const Key256& key, QString& text)
{
    text.clear();
    if (hex.isEmpty())
        return true;
    QByteArray plain;
    // The padding always ends the value with a zero byte.
    bool ok = DecryptBlocks(hex, key, plain, PaddedSize(SecuTextLimit)) && plain.endsWith('\0');
    if (ok) {
        // The first zero byte ends the text; the endsWith test above guarantees that one is found.
        const qsizetype end = plain.indexOf('\0');
        text = FromCp949(plain.left(end), &ok);
        if (!ok)
            text.clear();
    }
    Wipe(plain);
    return ok;
}

QString JoinSecuInfoLines(const QStringList& lines)
{
    QString data;
    for (int i = 0; i < SecuInfoLineCount; ++i)
        data += lines.value(i) + QLatin1Char('\n');
    return data;
}

QStringList SplitSecuInfoLines(const QString& data)
{
    QStringList lines = data.split(QLatin1Char('\n'));
    // The newline after the last joined line makes split return one extra empty entry, which this
    // drops; shorter data is filled up with empty lines.
    lines.resize(SecuInfoLineCount);
    return lines;
}

int SecuInfoLineBudget(const QStringList& lines, int index)
{
    // One byte per line is set aside for the newline that JoinSecuInfoLines appends.
    int budget = SecuTextLimit - SecuInfoLineCount;
    for (int i = 0; i < SecuInfoLineCount; ++i) {
        if (i != index)
            budget -= Cp949Length(lines.value(i));
    }
    return std::max(budget, 0);
}

// Trims only the inserted part, never the text around it. With limit 3, "ab" edited to "aXYb" has
// room for one byte, so the result is "aXb" with position 2 and cut set.
SecuFittedEdit FitSecuEdit(const QString& before, const QString& after, int limit, bool singleLine)
{
    // The inserted part lies between what both texts share at their start and at their end,
    // never splitting a surrogate pair.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    if (prefix > 0 && after.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // The bound shorter - prefix keeps the two shared parts from overlapping: from "a" to "aa" the
    // prefix is 1 and the suffix 0, leaving one inserted character.
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && after.at(after.size() - suffix).isLowSurrogate())
        --suffix;

    const QString head = after.left(prefix);
    const QString tail = after.right(suffix);
    int room = limit - Cp949Length(head) - Cp949Length(tail);
    QString kept;
    bool cut = false, dropped = false;
    for (const char32_t c : after.mid(prefix, after.size() - prefix - suffix).toUcs4()) {
        if (singleLine && IsLineBreak(c))
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        if (!IsCp949Encodable(character)) {
            dropped = true;
            continue;
        }
        const int bytes = Cp949Length(character);
        if (bytes > room) {
            // Stops instead of skipping, so that no shorter later character lands after a gap.
            cut = true;
            break;
        }
        kept += character;
        room -= bytes;
    }
    return {head + kept + tail, static_cast<int>(prefix + kept.size()), cut, dropped};
}

QString SecuPasswordRefusal(const QString& password, const QString& confirmation, const QString& title)
{
    if (Cp949Length(password) < 6)
        return QStringLiteral("패스워드는 6글자 이상으로 지정해주세요.");
    if (password != confirmation)
        return QStringLiteral("패스워드가 서로 틀립니다.");
    if (title.isEmpty())
        return QStringLiteral("타이틀이 비었습니다.");
    return {};
}

bool IsLoginCardKey(const Key256& cardKey)
{
    // The comparison takes the same time wherever the keys differ.
    return CRYPTO_memcmp(cardKey.data(), g_LoginSecuKey.data(), cardKey.size()) == 0;
}
