#include "security/Sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {
constexpr std::uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t Rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}
}

void Sha256Context::DigestFree::operator()(evp_md_ctx_st* ctx) const
{
    EVP_MD_CTX_free(ctx);
}

Sha256Context::Sha256Context() = default;
Sha256Context::~Sha256Context() = default;

bool Sha256Init(Sha256Context& ctx)
{
    if (!ctx.md)
        ctx.md.reset(EVP_MD_CTX_new());
    return ctx.md && EVP_DigestInit_ex(ctx.md.get(), EVP_sha256(), nullptr) == 1;
}

bool Sha256Update(Sha256Context& ctx, const unsigned char* data, std::size_t length)
{
    if (length == 0)
        return ctx.md != nullptr;
    return ctx.md && data && EVP_DigestUpdate(ctx.md.get(), data, length) == 1;
}

bool Sha256Final(Sha256Context& ctx, Sha256Digest& output)
{
    unsigned int size = 0;
    return ctx.md && EVP_DigestFinal_ex(ctx.md.get(), output.data(), &size) == 1 && size == output.size();
}

void Sha256Transform(const Sha256Block& block, Sha256State& state)
{
    std::uint32_t w[64];
    for (int t = 0; t < 16; ++t)
        w[t] = std::uint32_t(block[4 * t]) << 24 | std::uint32_t(block[4 * t + 1]) << 16
               | std::uint32_t(block[4 * t + 2]) << 8 | std::uint32_t(block[4 * t + 3]);
    for (int t = 16; t < 64; ++t) {
        const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t t1 =
            h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + RoundConstants[t] + w[t];
        const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
    OPENSSL_cleanse(w, sizeof w);
}

bool Sha256(const unsigned char* data, std::size_t length, Sha256Digest& output)
{
    Sha256Context ctx;
    return Sha256Init(ctx) && Sha256Update(ctx, data, length) && Sha256Final(ctx, output);
}

bool Sha256ThenCompress(const unsigned char* data, std::size_t length, Sha256Digest& output,
                        const Sha256Block& block)
{
    if (!Sha256(data, length, output))
        return false;
    // The system's own step: the chaining value is taken and given back little-endian.
    Sha256State state;
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] = std::uint32_t(output[4 * i]) | std::uint32_t(output[4 * i + 1]) << 8
                   | std::uint32_t(output[4 * i + 2]) << 16 | std::uint32_t(output[4 * i + 3]) << 24;
    Sha256Transform(block, state);
    for (std::size_t i = 0; i < state.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            output[4 * i + k] = static_cast<unsigned char>(state[i] >> (8 * k));
    OPENSSL_cleanse(state.data(), sizeof state);
    return true;
}
