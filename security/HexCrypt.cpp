/*
 * Turns text or bytes into AES-CBC cipher data written as hexadecimal digits, and back. Encryption
 * pads with zero bytes, runs AesCryptCbc and ends in BytesToHex; text passes through code page 949
 * first. Both decrypting functions go through DecryptHex, then either cut the text at its first
 * zero or copy the bytes out whole. Buffers that held plain data are wiped before they are
 * released.
 */
#include "security/HexCrypt.h"

#include "platform/Cp949.h"

#include <QByteArray>
#include <cstring>
#include <openssl/crypto.h>

namespace {
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

unsigned char* Bytes(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

void Cleanse(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

// Decrypts the whole hexadecimal text into plain; false on any failure.
bool DecryptHex(const QString& hex, QByteArray& plain, const Key256& key)
{
    // CBC without padding gives as many bytes as it gets, so one count serves for both buffers and
    // the capacity.
    const auto count = static_cast<std::size_t>(hex.size() / 2);
    QByteArray cipher(static_cast<qsizetype>(count), '\0');
    plain = QByteArray(static_cast<qsizetype>(count), '\0');
    std::size_t written = count;
    const bool ok = HexToBytes(hex, Bytes(cipher), count)
                    && AesCryptCbc(false, key.data(), key.size(), Bytes(cipher), count, Bytes(plain), &written);
    // A failed decryption may have written some blocks already, so they are wiped before the
    // length drops to 0.
    if (!ok)
        Cleanse(plain);
    plain.truncate(ok ? static_cast<qsizetype>(written) : 0);
    return ok;
}
}

QString BytesToHex(QByteArrayView bytes)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    QString hex(bytes.size() * 2, Qt::Uninitialized);
    QChar* out = hex.data();
    for (const char c : bytes) {
        // Made unsigned first, since a negative char would give a negative index after the shift.
        // 0xAF becomes "A" and then "F".
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(Digits[byte >> 4]);
        *out++ = QChar(Digits[byte & 0x0F]);
    }
    return hex;
}

bool HexToBytes(const QString& hex, unsigned char* output, std::size_t capacity)
{
    // Two digits make a byte, so an odd length is refused before anything is written.
    if (hex.size() % 2 != 0)
        return false;
    const auto count = static_cast<std::size_t>(hex.size() / 2);
    if (capacity < count || (count > 0 && !output))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        int value = 0;
        for (qsizetype k = 0; k < 2; ++k) {
            const int digit = HexDigit(hex.at(static_cast<qsizetype>(2 * i) + k));
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        output[i] = static_cast<unsigned char>(value);
    }
    return true;
}

QString EncryptBytesToHex(QByteArrayView bytes, const Key256& key)
{
    // Always 1 to 16 zero bytes after the data, so that a text can be cut at its first zero.
    const qsizetype padded = (bytes.size() / qsizetype(AesBlockSize) + 1) * qsizetype(AesBlockSize);
    // 5 bytes grow to 16, and 16 bytes grow to 32.
    QByteArray plain(padded, '\0');
    if (!bytes.isEmpty())
        std::memcpy(plain.data(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    QByteArray cipher(padded, '\0');
    std::size_t written = static_cast<std::size_t>(padded);
    const bool ok = AesCryptCbc(true, key.data(), key.size(), Bytes(plain), static_cast<std::size_t>(padded),
                                Bytes(cipher), &written);
    Cleanse(plain);
    return ok ? BytesToHex(QByteArrayView(cipher.constData(), static_cast<qsizetype>(written))) : QString();
}

QString EncryptStringToHex(const QString& text, const Key256& key)
{
    bool ok = false;
    QByteArray bytes = ToCp949(text, &ok);
    // An empty result means failure, since even an empty text is padded to one block and gives 32
    // digits.
    const QString hex = ok ? EncryptBytesToHex(bytes, key) : QString();
    Cleanse(bytes);
    return hex;
}

QString DecryptHexToString(const QString& hex, const Key256& key)
{
    QByteArray plain;
    if (!DecryptHex(hex, plain, key))
        return {};
    const qsizetype end = plain.indexOf('\0');
    // The first zero is where the padding starts, or an earlier zero in the data itself; without
    // one the whole block is text.
    const QString text = FromCp949(end < 0 ? plain : plain.left(end));
    Cleanse(plain);
    return text;
}

bool DecryptHexToBytes(const QString& hex, unsigned char* output, std::size_t* length, const Key256& key)
{
    if (!length)
        return false;
    // Holds the buffer's size on entry and the bytes copied on return, and stays 0 on each failure
    // from here on.
    const std::size_t capacity = *length;
    *length = 0;
    if (capacity > 0 && !output)
        return false;
    // Cleared before decrypting, so a later failure leaves zeros rather than the caller's old
    // contents.
    if (capacity > 0)
        std::memset(output, 0, capacity);
    QByteArray plain;
    if (!DecryptHex(hex, plain, key))
        return false;
    const auto count = static_cast<std::size_t>(plain.size());
    // The count includes the zero padding: 5 bytes encrypted by EncryptBytesToHex come back as 16
    // and need that much room. A smaller buffer gets nothing rather than a part.
    const bool fits = count <= capacity;
    if (fits && count > 0)
        std::memcpy(output, plain.constData(), count);
    *length = fits ? count : 0;
    Cleanse(plain);
    return fits;
}
