#pragma once
#include <array>
#include <cstddef>
#include <memory>

// AES with a small streaming layer (ECB, CBC, OFB, CFB-128; no padding or PKCS#7) over the
// block cipher of libcrypto. The system itself only uses AesCryptCbc with 32-byte keys.

struct evp_cipher_ctx_st;

using Key256 = std::array<unsigned char, 32>;

inline constexpr std::size_t AesBlockSize = 16;

// Result codes of the AES layer; 0 is success.
enum AesResult : int {
    AesOk = 0,
    AesErrArgument = 4097,       // bad mode or padding, same input and output buffer, no key set
    AesErrKeyLength = 4098,      // key length other than 16, 24 or 32 bytes
    AesErrPadding = 4099,        // invalid PKCS#7 padding on decryption
    AesErrEncryptPartial = 4100, // encryption without padding ended inside a block
    AesErrDecryptPartial = 4101, // decryption ended with an incomplete block
};

enum AesMode : int { AesModeEcb = 1, AesModeCbc = 2, AesModeOfb = 3, AesModeCfb = 4 };
enum AesPadding : int { AesPadNone = 1, AesPadPkcs7 = 2 };

// The state of one streaming operation in one direction. Key material is wiped on destruction.
class AesContext
{
public:
    AesContext();
    ~AesContext();
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;

    int mode = AesModeCbc;
    int padding = AesPadNone;
    unsigned char iv[AesBlockSize] = {};
    unsigned char chain[AesBlockSize] = {};
    unsigned char pending[AesBlockSize] = {};
    unsigned pendingCount = 0;
    unsigned nk = 0; // key length in 32-bit words

    struct CipherFree {
        void operator()(evp_cipher_ctx_st* ctx) const;
    };
    // The key schedules: forward for encryption and the feedback modes, inverse for ECB/CBC decryption.
    std::unique_ptr<evp_cipher_ctx_st, CipherFree> forward;
    std::unique_ptr<evp_cipher_ctx_st, CipherFree> inverse;
};

// iv may be null (all zero). Call before setting the key.
int AesInit(int mode, int padding, const unsigned char* iv, AesContext& ctx);
int AesSetEncryptKey(const unsigned char* key, std::size_t keyLength, AesContext& ctx);
int AesSetDecryptKey(const unsigned char* key, std::size_t keyLength, AesContext& ctx);
int AesEncryptInit(AesContext& ctx);
int AesDecryptInit(AesContext& ctx);

// The output must have room for inputLength + 16 bytes (update) or 16 bytes (final).
int AesEncryptUpdate(AesContext& ctx, const unsigned char* input, std::size_t inputLength, unsigned char* output,
                     std::size_t* written);
int AesEncryptFinal(AesContext& ctx, unsigned char* output, std::size_t* written);
int AesDecryptUpdate(AesContext& ctx, const unsigned char* input, std::size_t inputLength, unsigned char* output,
                     std::size_t* written);
int AesDecryptFinal(AesContext& ctx, unsigned char* output, std::size_t* written);

// One block in place with the context's forward or inverse schedule.
int AesEncryptBlock(const AesContext& ctx, unsigned char block[AesBlockSize]);
int AesDecryptBlock(const AesContext& ctx, unsigned char block[AesBlockSize]);

// One whole CBC operation, zero iv, no padding. *outputLength holds the output's capacity on
// entry and the bytes written on return; a capacity below the input length fails. False on
// any error (the output may then be partly written).
bool AesCryptCbc(bool encrypt, const unsigned char* key, std::size_t keyLength, const unsigned char* input,
                 std::size_t inputLength, unsigned char* output, std::size_t* outputLength);
