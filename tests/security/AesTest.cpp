/*
 * Checks the AES code at three levels: single blocks against published vectors, the streaming
 * context in four modes against libcrypto, and the one-call AesCryptCbc. RunStream drives a stream
 * through the order the context needs: AesInit, a key for one direction, the matching init,
 * updates, then final. Refusals are tested as closely as results: which code comes back, what the
 * reported length says and whether bytes beyond the caller's capacity stay untouched.
 */
#include "security/Aes.h"
#include "tests/security/Reference.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {
const QByteArray Key32 = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

// Byte i is (37 * i + 11) mod 256, so byte 7 is 270 - 256 = 14. As 37 is odd, the sequence repeats
// only after 256 bytes; neighbouring 16-byte blocks differ, and a swapped or repeated block shows
// up in a comparison.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return bytes;
}

// The first code that is not AesOk, with the bytes that had been written by then.
struct StreamResult {
    int rc = AesOk;
    QByteArray out;
};

// Runs our streaming layer over the data fed in pieces of `piece` bytes.
StreamResult RunStream(int mode, int padding, bool encrypt, const QByteArray& key, const QByteArray& iv,
                       const QByteArray& data, qsizetype piece)
{
    AesContext ctx;
    StreamResult r;
    // An empty iv is passed on as a null pointer, which AesInit accepts.
    r.rc = AesInit(mode, padding, iv.isEmpty() ? nullptr : U(iv), ctx);
    // Each step runs only while the code is still AesOk, so the first failure is the one returned.
    if (r.rc == AesOk)
        r.rc = encrypt ? AesSetEncryptKey(U(key), static_cast<std::size_t>(key.size()), ctx)
                       : AesSetDecryptKey(U(key), static_cast<std::size_t>(key.size()), ctx);
    if (r.rc == AesOk)
        r.rc = encrypt ? AesEncryptInit(ctx) : AesDecryptInit(ctx);
    // PKCS#7 makes the output longer than the input by up to one block: 16 bytes become 32. The
    // spare 32 bytes leave room for that.
    QByteArray out(data.size() + 32, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::size_t total = 0;
    for (qsizetype done = 0; r.rc == AesOk && done < data.size(); done += piece) {
        // The last piece is cut to what remains: 17 bytes in pieces of 7 go in as 7, 7 and 3.
        // Empty data skips the loop and goes straight to the final call.
        const qsizetype n = std::min(piece, data.size() - done);
        std::size_t written = 0;
        r.rc = encrypt ? AesEncryptUpdate(ctx, U(data) + done, static_cast<std::size_t>(n), o + total, &written)
                       : AesDecryptUpdate(ctx, U(data) + done, static_cast<std::size_t>(n), o + total, &written);
        // The output position follows the bytes written, not the bytes fed. In a block mode,
        // pieces of 7 cannot complete a 16-byte block before the third call.
        total += written;
    }
    if (r.rc == AesOk) {
        std::size_t written = 0;
        r.rc = encrypt ? AesEncryptFinal(ctx, o + total, &written) : AesDecryptFinal(ctx, o + total, &written);
        total += written;
    }
    r.out = out.left(static_cast<qsizetype>(total));
    return r;
}
}

TEST(Aes, Fips197AppendixC)
{
    struct Case { const char* key; const char* cipher; };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    const QByteArray plain = Hex("00112233445566778899aabbccddeeff");
    for (const Case& c : cases) {
        const QByteArray key = Hex(c.key);
        // Each direction needs its own context, because the key schedule is set up for either
        // encrypting or decrypting.
        AesContext enc;
        AesContext dec;
        ASSERT_EQ(AesSetEncryptKey(U(key), static_cast<std::size_t>(key.size()), enc), AesOk);
        ASSERT_EQ(AesSetDecryptKey(U(key), static_cast<std::size_t>(key.size()), dec), AesOk);
        // nk is the key length in 32-bit words: 4, 6 and 8 for the three keys.
        EXPECT_EQ(enc.nk, static_cast<unsigned>(key.size() / 4));
        QByteArray block = plain;
        // The non-const data() gives block its own copy of the bytes, so writing through b leaves
        // plain intact for the comparison below.
        auto* b = reinterpret_cast<unsigned char*>(block.data());
        ASSERT_EQ(AesEncryptBlock(enc, b), AesOk);
        EXPECT_EQ(block, Hex(c.cipher)) << c.key;
        // Works in place on the ciphertext the encryption left in the buffer, so the order of
        // these two calls matters.
        ASSERT_EQ(AesDecryptBlock(dec, b), AesOk);
        EXPECT_EQ(block, plain) << c.key;
    }
}

// Every mode and padding, fed whole and in odd pieces, against libcrypto's own mode code, and back.
TEST(Aes, StreamingMatchesReferenceModes)
{
    struct Mode { int mode; const EVP_CIPHER* (*cipher)(); };
    const Mode modes[] = {
        {AesModeEcb, EVP_aes_256_ecb}, {AesModeCbc, EVP_aes_256_cbc},
        {AesModeOfb, EVP_aes_256_ofb}, {AesModeCfb, EVP_aes_256_cfb128},
    };
    const QByteArray iv = Hex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    for (const Mode& m : modes) {
        // OFB and CFB act as stream ciphers: output is as long as input, and the padding setting
        // must have no effect on them. Their reference is therefore computed without padding in
        // both rounds.
        const bool block = m.mode == AesModeEcb || m.mode == AesModeCbc;
        for (const int padding : {AesPadNone, AesPadPkcs7}) {
            const bool pkcs7 = block && padding == AesPadPkcs7;
            for (const qsizetype size : {0, 1, 15, 16, 17, 32, 33, 100, 2064}) {
                // Without padding a block mode takes whole blocks only; ResultCodes covers the
                // refusal of other sizes.
                if (block && !pkcs7 && size % 16 != 0)
                    continue;
                const QByteArray data = Pattern(size);
                const QByteArray expected = ReferenceCipher(m.cipher(), true, Key32, iv, data, pkcs7);
                // Pieces of 1 and 7 leave blocks split across calls, 16 fits them exactly, and
                // 4096 exceeds the largest size, so that data goes in with a single call.
                for (const qsizetype piece : {1, 7, 16, 1024, 4096}) {
                    const auto where = testing::Message() << "mode " << m.mode << " padding " << padding << " size "
                                                          << size << " piece " << piece;
                    const StreamResult enc = RunStream(m.mode, padding, true, Key32, iv, data, piece);
                    ASSERT_EQ(enc.rc, AesOk) << where;
                    EXPECT_EQ(enc.out, expected) << where;
                    // Decrypts the reference ciphertext instead of enc.out, so matching errors in
                    // the two directions cannot cancel out.
                    const StreamResult dec = RunStream(m.mode, padding, false, Key32, iv, expected, piece);
                    ASSERT_EQ(dec.rc, AesOk) << where;
                    EXPECT_EQ(dec.out, data) << where;
                }
            }
        }
    }
}

TEST(Aes, ResultCodes)
{
    AesContext ctx;
    EXPECT_EQ(AesInit(0, AesPadNone, nullptr, ctx), AesErrArgument);
    EXPECT_EQ(AesInit(AesModeCbc, 3, nullptr, ctx), AesErrArgument);
    // The key length is checked even though both AesInit calls above failed on this context. Key32
    // holds 32 bytes, so the stated length alone is at fault.
    EXPECT_EQ(AesSetEncryptKey(U(Key32), 20, ctx), AesErrKeyLength);
    EXPECT_EQ(AesSetDecryptKey(U(Key32), 0, ctx), AesErrKeyLength);

    // One block and one byte over. The leftover byte has its own code for each direction, and an
    // incomplete block under PKCS#7 is reported as partial, not as bad padding.
    const QByteArray seventeen = Pattern(17);
    EXPECT_EQ(RunStream(AesModeCbc, AesPadNone, true, Key32, {}, seventeen, 1024).rc, AesErrEncryptPartial);
    EXPECT_EQ(RunStream(AesModeCbc, AesPadNone, false, Key32, {}, seventeen, 1024).rc, AesErrDecryptPartial);
    EXPECT_EQ(RunStream(AesModeEcb, AesPadPkcs7, false, Key32, {}, Pattern(15), 1024).rc, AesErrDecryptPartial);

    // A last block ending in 0x00, or in 0x02 after a byte that is not 0x02, is not PKCS#7.
    for (const char* last : {"000102030405060708090a0b0c0d0e00", "000102030405060708090a0b0c0d0e02"}) {
        // Encrypted without padding, so the chosen last bytes reach the PKCS#7 check as they are.
        const QByteArray cipher = RunStream(AesModeCbc, AesPadNone, true, Key32, {}, Hex(last), 16).out;
        EXPECT_EQ(RunStream(AesModeCbc, AesPadPkcs7, false, Key32, {}, cipher, 16).rc, AesErrPadding) << last;
    }

    // The same buffer for input and output is refused.
    ASSERT_EQ(AesInit(AesModeCbc, AesPadNone, nullptr, ctx), AesOk);
    ASSERT_EQ(AesSetEncryptKey(U(Key32), 32, ctx), AesOk);
    ASSERT_EQ(AesEncryptInit(ctx), AesOk);
    unsigned char buffer[32] = {};
    // Starts at 99 so that the test can see the refused call set it to 0.
    std::size_t written = 99;
    EXPECT_EQ(AesEncryptUpdate(ctx, buffer, 32, buffer, &written), AesErrArgument);
    EXPECT_EQ(written, 0u);

    // A context keyed for encryption has no inverse schedule.
    EXPECT_EQ(AesDecryptBlock(ctx, buffer), AesErrArgument);
}

TEST(AesCryptCbc, MatchesStandardCbcWithZeroIv)
{
    const QByteArray plain = Pattern(2064); // more than two 1024-byte pieces
    const QByteArray expected = ReferenceCipher(EVP_aes_256_cbc(), true, Key32, {}, plain);
    QByteArray cipher(plain.size(), '\0');
    // Goes in as the capacity of the output and comes back as the number of bytes written, so it
    // is set again before the second call.
    std::size_t length = static_cast<std::size_t>(cipher.size());
    ASSERT_TRUE(AesCryptCbc(true, U(Key32), 32, U(plain), static_cast<std::size_t>(plain.size()),
                            reinterpret_cast<unsigned char*>(cipher.data()), &length));
    // No padding block is added: 2064 bytes, which is 129 blocks, stay 2064.
    EXPECT_EQ(length, static_cast<std::size_t>(plain.size()));
    EXPECT_EQ(cipher, expected);

    QByteArray back(cipher.size(), '\0');
    length = static_cast<std::size_t>(back.size());
    ASSERT_TRUE(AesCryptCbc(false, U(Key32), 32, U(cipher), static_cast<std::size_t>(cipher.size()),
                            reinterpret_cast<unsigned char*>(back.data()), &length));
    EXPECT_EQ(back, plain);
}

TEST(AesCryptCbc, RefusesBadInputWithoutWritingPastTheOutput)
{
    const QByteArray input = Pattern(48);
    struct Case { const char* name; bool encrypt; std::size_t keyLength; std::size_t inputLength; std::size_t capacity; };
    const Case cases[] = {
        {"20-byte key", true, 20, 32, 32},
        {"17 bytes encrypting", true, 32, 17, 32},
        {"17 bytes decrypting", false, 32, 17, 32},
        {"31 bytes decrypting", false, 32, 31, 32},
        {"capacity below input, encrypting", true, 32, 48, 32},
        {"capacity below input, decrypting", false, 32, 48, 16},
    };
    for (const Case& c : cases) {
        // The buffer is larger than the largest capacity passed in and filled with a marker byte,
        // so a write past the capacity changes the tail compared below. Bytes within the capacity
        // are not compared, as a refused call may have used them.
        QByteArray output(64, '\x5A');
        std::size_t length = c.capacity;
        EXPECT_FALSE(AesCryptCbc(c.encrypt, U(Key32), c.keyLength, U(input), c.inputLength,
                                 reinterpret_cast<unsigned char*>(output.data()), &length))
            << c.name;
        EXPECT_LE(length, c.capacity) << c.name;
        EXPECT_EQ(output.mid(static_cast<qsizetype>(c.capacity)),
                  QByteArray(64 - static_cast<qsizetype>(c.capacity), '\x5A'))
            << c.name;
    }

    // Empty input succeeds in both directions and reports 0 bytes although 16 were offered. With
    // nothing to process, null input and output pointers are accepted too.
    std::size_t length = 16;
    unsigned char out[16];
    EXPECT_TRUE(AesCryptCbc(true, U(Key32), 32, U(input), 0, out, &length));
    EXPECT_EQ(length, 0u);
    length = 16;
    EXPECT_TRUE(AesCryptCbc(false, U(Key32), 32, nullptr, 0, nullptr, &length));
    EXPECT_EQ(length, 0u);
}
