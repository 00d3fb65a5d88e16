/*
 * Turns a password into a 32-byte key by hashing a salted counter round after round into a 64-byte
 * block, whose final hash is the key. DeriveSecuKey chains this derivation: the password gives an
 * intermediate digest, and that digest gives both the card key and the check value, kept apart by
 * their round counts.
 */
#include "security/KeyDerivation.h"

#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "security/Sha256.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <openssl/crypto.h>

namespace {
const unsigned char* Bytes(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char*>(view.data());
}

// Wipes secrets on every way out.
template <typename T>
struct Wipe {
    T& target;
    ~Wipe() { OPENSSL_cleanse(target.data(), target.size()); }
};
}

// Carries from the last byte upwards and stops at the first byte that does not wrap to 0: 00 00 00
// FF becomes 00 00 01 00, and FF FF FF FF becomes 00 00 00 01.
void IncrementCounterBE(std::span<unsigned char> buffer, std::size_t offset)
{
    // The offset is tested first so that the subtraction cannot wrap.
    if (offset > buffer.size() || buffer.size() - offset < 4)
        return;
    for (std::size_t i = offset + 4; i-- > offset;) {
        if (++buffer[i] != 0)
            return;
    }
    buffer[offset + 3] = 1;
}

bool DeriveKeyFromPassword(QByteArrayView password, QByteArrayView salt, int rounds, Key256& output)
{
    Sha256Digest h;
    Sha256Block b;
    Sha256Digest d1;
    Sha256Digest d2;
    Wipe<Sha256Digest> wipeH{h};
    Wipe<Sha256Block> wipeB{b};
    Wipe<Sha256Digest> wipeD1{d1};
    Wipe<Sha256Digest> wipeD2{d2};
    if (!Sha256(Bytes(password), static_cast<std::size_t>(password.size()), h))
        return false;
    for (std::size_t i = 0; i < h.size(); ++i) {
        b[i] = h[i] ^ 0x36;
        b[h.size() + i] = h[i] ^ 0x5C;
    }
    QByteArray counter(salt.size() + 4, '\0');
    std::copy(salt.begin(), salt.end(), counter.begin());
    const auto counterBytes = reinterpret_cast<unsigned char*>(counter.data());
    const auto counterSize = static_cast<std::size_t>(counter.size());
    const auto offset = static_cast<std::size_t>(salt.size());
    bool ok = true;
    for (int round = 0; ok && round < rounds; ++round) {
        IncrementCounterBE({counterBytes, counterSize}, offset);
        // d2 is computed from d1 while b still holds the previous round's block; only then do both
        // digests replace it.
        ok = Sha256ThenCompress(counterBytes, counterSize, d1, b) && Sha256ThenCompress(d1.data(), d1.size(), d2, b);
        std::copy(d1.begin(), d1.end(), b.begin());
        std::copy(d2.begin(), d2.end(), b.begin() + 32);
    }
    ok = ok && Sha256(b.data(), b.size(), output);
    if (!ok)
        output.fill(0);
    return ok;
}

QString DeriveSecuKey(const QString& password, Key256& cardKey)
{
    bool ok = false;
    QByteArray bytes = ToCp949(password, &ok);
    const QByteArrayView salt(SecuKeySalt);
    Key256 d;
    Key256 check;
    Wipe<Key256> wipeD{d};
    ok = ok && DeriveKeyFromPassword(bytes, salt, SecuDigestRounds, d)
         && DeriveKeyFromPassword(d, salt, SecuCardKeyRounds, cardKey)
         && DeriveKeyFromPassword(d, salt, SecuCheckRounds, check);
    OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    // cardKey may already hold a finished key when only the check derivation fails.
    if (!ok)
        cardKey.fill(0);
    return ok ? BytesToHex(check) : QString();
}
