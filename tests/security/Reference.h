/*
 * Runs a whole message through one EVP context with a single update and a single final call, and
 * returns the result as a byte array. The small helpers beside it turn hex literals into bytes and
 * byte arrays into the pointer type such calls take.
 */
#pragma once
#include <QByteArray>
#include <openssl/evp.h>

// Whole-message AES from libcrypto's own mode code: the oracle for our streaming layer.
inline QByteArray ReferenceCipher(const EVP_CIPHER* cipher, bool encrypt, const QByteArray& key,
                                  const QByteArray& iv, const QByteArray& data, bool pkcs7 = false)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    QByteArray out(data.size() + 32, '\0');
    int n1 = 0;
    int n2 = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, k, v, encrypt ? 1 : 0) == 1
                    && EVP_CIPHER_CTX_set_padding(ctx, pkcs7 ? 1 : 0) == 1
                    && EVP_CipherUpdate(ctx, o, &n1, reinterpret_cast<const unsigned char*>(data.constData()),
                                        static_cast<int>(data.size())) == 1
                    && EVP_CipherFinal_ex(ctx, o + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Any failed step gives an empty array. With padding off, ECB or CBC input that is not whole
    // 16-byte blocks fails in the final call and ends here too.
    out.truncate(ok ? n1 + n2 : 0);
    return out;
}

inline QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

inline const unsigned char* U(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}
