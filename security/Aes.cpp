/*
 * Encrypts and decrypts data fed in pieces of any length, with libcrypto as the bare block cipher
 * and the chaining, buffering and padding done here. An AesContext holds the state: AesInit sets
 * mode, padding and iv, a set-key call builds the schedules, an init call loads the iv into chain,
 * and then come the updates and one final call. Update gathers input in pending and hands full
 * blocks to EncryptOne or DecryptOne, which move chain on. AesCryptCbc runs that whole sequence
 * over one buffer.
 */
#include "security/Aes.h"

#include <algorithm>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {
const EVP_CIPHER* EcbCipher(std::size_t keyLength)
{
    switch (keyLength) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    case 32:
        return EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}

// A bare block cipher: ECB without padding, one block per call.
EVP_CIPHER_CTX* NewSchedule(const unsigned char* key, std::size_t keyLength, bool encrypt)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return nullptr;
    // With padding on, EVP would hold back a block when decrypting, and RunBlock counts on 16
    // bytes out for 16 bytes in.
    if (EVP_CipherInit_ex(ctx, EcbCipher(keyLength), nullptr, key, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}

// Replaces the block only on success; after a failure it still holds the input. A null schedule
// means that no key was set, or, for the inverse one, only an encryption key.
int RunBlock(EVP_CIPHER_CTX* schedule, unsigned char block[AesBlockSize])
{
    if (!schedule)
        return AesErrArgument;
    unsigned char out[AesBlockSize];
    int written = 0;
    const bool ok = EVP_CipherUpdate(schedule, out, &written, block, static_cast<int>(AesBlockSize)) == 1
                    && written == static_cast<int>(AesBlockSize);
    if (ok)
        std::memcpy(block, out, AesBlockSize);
    OPENSSL_cleanse(out, sizeof out);
    return ok ? AesOk : AesErrArgument;
}

bool ValidKeyLength(std::size_t keyLength)
{
    return keyLength == 16 || keyLength == 24 || keyLength == 32;
}

void Xor(unsigned char* target, const unsigned char* source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        target[i] ^= source[i];
}

// Takes exactly one full block. Outside ECB it leaves in ctx.chain what the next block needs: the
// cipher block for CBC and CFB, the keystream block for OFB.
int EncryptOne(AesContext& ctx, const unsigned char* in, unsigned char* out)
{
    int rc = AesOk;
    switch (ctx.mode) {
    case AesModeEcb:
        std::memcpy(out, in, AesBlockSize);
        return AesEncryptBlock(ctx, out);
    case AesModeCbc:
        // The chain holds the previous cipher block, or the iv at the start. Mixing the input into
        // it and encrypting in place makes it both this block's output and the next block's chain.
        Xor(ctx.chain, in, AesBlockSize);
        rc = AesEncryptBlock(ctx, ctx.chain);
        std::memcpy(out, ctx.chain, AesBlockSize);
        return rc;
    case AesModeOfb:
        rc = AesEncryptBlock(ctx, ctx.chain);
        for (std::size_t i = 0; i < AesBlockSize; ++i)
            out[i] = in[i] ^ ctx.chain[i];
        return rc;
    case AesModeCfb:
        // First the chain becomes keystream, then the XOR with the input turns it into the cipher
        // block, which is output and next chain in one.
        rc = AesEncryptBlock(ctx, ctx.chain);
        Xor(ctx.chain, in, AesBlockSize);
        std::memcpy(out, ctx.chain, AesBlockSize);
        return rc;
    default:
        return AesErrArgument;
    }
}

int DecryptOne(AesContext& ctx, const unsigned char* in, unsigned char* out)
{
    unsigned char block[AesBlockSize];
    int rc = AesOk;
    switch (ctx.mode) {
    case AesModeEcb:
        std::memcpy(out, in, AesBlockSize);
        return AesDecryptBlock(ctx, out);
    case AesModeCbc:
        std::memcpy(block, in, AesBlockSize);
        rc = AesDecryptBlock(ctx, block);
        Xor(block, ctx.chain, AesBlockSize);
        // The XOR above needs the previous cipher block, so the chain may take the new one only
        // now.
        std::memcpy(ctx.chain, in, AesBlockSize);
        std::memcpy(out, block, AesBlockSize);
        OPENSSL_cleanse(block, sizeof block);
        return rc;
    case AesModeOfb:
        // The keystream does not depend on the data, and a second XOR undoes the first: 0x41 ^
        // 0x5A = 0x1B, and 0x1B ^ 0x5A = 0x41.
        return EncryptOne(ctx, in, out);
    case AesModeCfb:
        rc = AesEncryptBlock(ctx, ctx.chain);
        for (std::size_t i = 0; i < AesBlockSize; ++i)
            out[i] = in[i] ^ ctx.chain[i];
        // The input is read again here, after out was written, so the two must be different
        // buffers; Update refuses equal pointers.
        std::memcpy(ctx.chain, in, AesBlockSize);
        return rc;
    default:
        return AesErrArgument;
    }
}

bool IsStreamMode(int mode)
{
    return mode == AesModeOfb || mode == AesModeCfb;
}

// The feedback modes end with one more keystream block over the pending bytes.
int FinishStream(AesContext& ctx, unsigned char* output, std::size_t* written)
{
    unsigned char stream[AesBlockSize];
    // Works on a copy, so ctx.chain stays as it was. With 5 bytes pending, 5 bytes are written and
    // the other 11 of the keystream are dropped. XOR makes this the same for both directions.
    std::memcpy(stream, ctx.chain, AesBlockSize);
    const int rc = AesEncryptBlock(ctx, stream);
    if (rc == AesOk) {
        for (unsigned i = 0; i < ctx.pendingCount; ++i)
            output[i] = ctx.pending[i] ^ stream[i];
        *written = ctx.pendingCount;
    }
    OPENSSL_cleanse(stream, sizeof stream);
    ctx.pendingCount = 0;
    return rc;
}

using BlockStep = int (*)(AesContext&, const unsigned char*, unsigned char*);

// Shared by both directions: keep at least `keep` bytes back (0 for encryption, 1 for decryption,
// so that the final step always holds the last block).
int Update(AesContext& ctx, const unsigned char* input, std::size_t inputLength, unsigned char* output,
           std::size_t* written, std::size_t keep, BlockStep step)
{
    if (!written)
        return AesErrArgument;
    *written = 0;
    if (inputLength == 0)
        return AesOk;
    if (!input || !output || input == output)
        return AesErrArgument;
    std::size_t total = ctx.pendingCount + inputLength;
    // Too little for a block, so the input only waits. Encryption runs a block as soon as it has
    // 16 bytes; decryption keeps those 16 and needs a 17th. So pending never holds more than its
    // 16 bytes.
    if (total < AesBlockSize + keep) {
        std::memcpy(ctx.pending + ctx.pendingCount, input, inputLength);
        ctx.pendingCount += static_cast<unsigned>(inputLength);
        return AesOk;
    }
    // Zero when decryption already holds a full block. With 16 bytes pending and 20 new ones,
    // total is 36: the pending block runs, total falls to 20, one block runs straight from the
    // input and the last 4 bytes wait.
    const std::size_t fill = AesBlockSize - ctx.pendingCount;
    std::memcpy(ctx.pending + ctx.pendingCount, input, fill);
    input += fill;
    // From here on total counts only the input bytes not yet used.
    total -= AesBlockSize;
    int rc = step(ctx, ctx.pending, output);
    std::size_t out = AesBlockSize;
    while (rc == AesOk && total >= AesBlockSize + keep) {
        rc = step(ctx, input, output + out);
        input += AesBlockSize;
        total -= AesBlockSize;
        out += AesBlockSize;
    }
    std::memcpy(ctx.pending, input, total);
    ctx.pendingCount = static_cast<unsigned>(total);
    *written = out;
    return rc;
}
}

void AesContext::CipherFree::operator()(evp_cipher_ctx_st* ctx) const
{
    EVP_CIPHER_CTX_free(ctx);
}

AesContext::AesContext() = default;

AesContext::~AesContext()
{
    // These arrays may hold data from the message. The key schedules sit in the two EVP contexts,
    // which EVP_CIPHER_CTX_free clears itself.
    OPENSSL_cleanse(iv, sizeof iv);
    OPENSSL_cleanse(chain, sizeof chain);
    OPENSSL_cleanse(pending, sizeof pending);
}

int AesInit(int mode, int padding, const unsigned char* iv, AesContext& ctx)
{
    // The range test relies on the modes being numbered without gaps from ECB to CFB.
    if (mode < AesModeEcb || mode > AesModeCfb || (padding != AesPadNone && padding != AesPadPkcs7))
        return AesErrArgument;
    ctx.mode = mode;
    ctx.padding = padding;
    if (iv)
        std::memcpy(ctx.iv, iv, AesBlockSize);
    else
        std::memset(ctx.iv, 0, AesBlockSize);
    return AesOk;
}

namespace {
// The feedback modes decrypt with the forward cipher, so a decryption key gets both schedules.
int SetKey(const unsigned char* key, std::size_t keyLength, AesContext& ctx, bool withInverse)
{
    if (!ValidKeyLength(keyLength))
        return AesErrKeyLength;
    if (!key)
        return AesErrArgument;
    ctx.forward.reset(NewSchedule(key, keyLength, true));
    // An encryption key also drops an inverse schedule left from an earlier key, so ECB or CBC
    // decryption then fails instead of running with the old key.
    ctx.inverse.reset(withInverse ? NewSchedule(key, keyLength, false) : nullptr);
    ctx.nk = static_cast<unsigned>(keyLength / 4);
    return ctx.forward && (ctx.inverse || !withInverse) ? AesOk : AesErrArgument;
}
}

int AesSetEncryptKey(const unsigned char* key, std::size_t keyLength, AesContext& ctx)
{
    return SetKey(key, keyLength, ctx, false);
}

int AesSetDecryptKey(const unsigned char* key, std::size_t keyLength, AesContext& ctx)
{
    return SetKey(key, keyLength, ctx, true);
}

int AesEncryptInit(AesContext& ctx)
{
    // Drops unfinished input and goes back to the stored iv, so a context can begin a new message
    // without setting its key again.
    ctx.pendingCount = 0;
    if (ctx.mode != AesModeEcb)
        std::memcpy(ctx.chain, ctx.iv, AesBlockSize);
    return AesOk;
}

int AesDecryptInit(AesContext& ctx)
{
    // Both directions start from the same iv with nothing pending; they differ only in the steps
    // that follow.
    return AesEncryptInit(ctx);
}

int AesEncryptUpdate(AesContext& ctx, const unsigned char* input, std::size_t inputLength, unsigned char* output,
                     std::size_t* written)
{
    return Update(ctx, input, inputLength, output, written, 0, EncryptOne);
}

int AesDecryptUpdate(AesContext& ctx, const unsigned char* input, std::size_t inputLength, unsigned char* output,
                     std::size_t* written)
{
    return Update(ctx, input, inputLength, output, written, 1, DecryptOne);
}

int AesEncryptFinal(AesContext& ctx, unsigned char* output, std::size_t* written)
{
    if (!written)
        return AesErrArgument;
    *written = 0;
    // PKCS#7 goes on even with nothing pending, because it must add a whole block after data that
    // ends on a block boundary.
    if (ctx.pendingCount == 0 && (IsStreamMode(ctx.mode) || ctx.padding == AesPadNone))
        return AesOk;
    if (!output)
        return AesErrArgument;
    if (IsStreamMode(ctx.mode))
        return FinishStream(ctx, output, written);
    if (ctx.padding == AesPadNone)
        return AesErrEncryptPartial;
    // The value is also the number of bytes added: 11 pending bytes get five bytes of 5, and an
    // empty pending gets sixteen bytes of 16.
    const auto fillValue = static_cast<unsigned char>(AesBlockSize - ctx.pendingCount);
    std::memset(ctx.pending + ctx.pendingCount, fillValue, fillValue);
    ctx.pendingCount = 0;
    const int rc = EncryptOne(ctx, ctx.pending, output);
    if (rc == AesOk)
        *written = AesBlockSize;
    return rc;
}

int AesDecryptFinal(AesContext& ctx, unsigned char* output, std::size_t* written)
{
    if (!written)
        return AesErrArgument;
    *written = 0;
    // Update keeps at least one byte back, so nothing pending means that there is no input left to
    // finish.
    if (ctx.pendingCount == 0)
        return AesOk;
    if (!output)
        return AesErrArgument;
    if (IsStreamMode(ctx.mode))
        return FinishStream(ctx, output, written);
    // The input was not a multiple of 16: 20 bytes, for example, leave 4 here.
    if (ctx.pendingCount != AesBlockSize)
        return AesErrDecryptPartial;
    ctx.pendingCount = 0;
    unsigned char block[AesBlockSize];
    // Decrypted into a local block, so that output gets nothing when the padding turns out to be
    // invalid.
    int rc = DecryptOne(ctx, ctx.pending, block);
    std::size_t keep = AesBlockSize;
    if (rc == AesOk && ctx.padding == AesPadPkcs7) {
        const unsigned n = block[AesBlockSize - 1];
        // The range keeps the index below inside the block. A last byte of 5 requires the last
        // five bytes all to be 5, and then 16 - 5 = 11 bytes are kept.
        bool valid = n >= 1 && n <= AesBlockSize;
        for (unsigned i = 0; valid && i < n; ++i)
            valid = block[AesBlockSize - 1 - i] == n;
        if (valid)
            keep = AesBlockSize - n;
        else
            rc = AesErrPadding;
    }
    if (rc == AesOk) {
        std::memcpy(output, block, keep);
        *written = keep;
    }
    OPENSSL_cleanse(block, sizeof block);
    return rc;
}

int AesEncryptBlock(const AesContext& ctx, unsigned char block[AesBlockSize])
{
    return RunBlock(ctx.forward.get(), block);
}

int AesDecryptBlock(const AesContext& ctx, unsigned char block[AesBlockSize])
{
    return RunBlock(ctx.inverse.get(), block);
}

bool AesCryptCbc(bool encrypt, const unsigned char* key, std::size_t keyLength, const unsigned char* input,
                 std::size_t inputLength, unsigned char* output, std::size_t* outputLength)
{
    if (!ValidKeyLength(keyLength) || !outputLength)
        return false;
    // Without padding the output is never longer than the input.
    const std::size_t capacity = *outputLength;
    *outputLength = 0;
    if (capacity < inputLength)
        return false;
    AesContext ctx;
    int rc = AesInit(AesModeCbc, AesPadNone, nullptr, ctx);
    if (rc == AesOk)
        rc = encrypt ? AesSetEncryptKey(key, keyLength, ctx) : AesSetDecryptKey(key, keyLength, ctx);
    if (rc == AesOk)
        rc = encrypt ? AesEncryptInit(ctx) : AesDecryptInit(ctx);
    constexpr std::size_t Piece = 1024;
    std::size_t total = 0;
    for (std::size_t done = 0; rc == AesOk && done < inputLength;) {
        const std::size_t n = std::min(Piece, inputLength - done);
        std::size_t written = 0;
        // Decryption lags behind its input: of 2048 bytes the first piece gives 1008, the second
        // 1024 and the final step 16. The sum never passes the input length, which the capacity
        // check covers.
        rc = encrypt ? AesEncryptUpdate(ctx, input + done, n, output + total, &written)
                     : AesDecryptUpdate(ctx, input + done, n, output + total, &written);
        done += n;
        total += written;
    }
    if (rc == AesOk) {
        std::size_t written = 0;
        // An input that is not a multiple of 16 fails here, after its full blocks were written. An
        // empty input succeeds with 0 bytes.
        rc = encrypt ? AesEncryptFinal(ctx, output + total, &written) : AesDecryptFinal(ctx, output + total, &written);
        total += written;
    }
    *outputLength = total;
    return rc == AesOk;
}
