#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// SHA-256 through libcrypto, plus the bare compression function that the key derivation runs
// over its own chaining value.

struct evp_md_ctx_st;

using Sha256Digest = std::array<unsigned char, 32>;
using Sha256Block = std::array<unsigned char, 64>;
using Sha256State = std::array<std::uint32_t, 8>;

// A streaming digest. Each call returns false when libcrypto fails; the digest is then unusable.
class Sha256Context
{
public:
    Sha256Context();
    ~Sha256Context();
    Sha256Context(const Sha256Context&) = delete;
    Sha256Context& operator=(const Sha256Context&) = delete;

    struct DigestFree {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, DigestFree> md;
};

[[nodiscard]] bool Sha256Init(Sha256Context& ctx);
[[nodiscard]] bool Sha256Update(Sha256Context& ctx, const unsigned char* data, std::size_t length);
[[nodiscard]] bool Sha256Final(Sha256Context& ctx, Sha256Digest& output);

// One compression of a block (message words big-endian) over the chaining words, including the
// final addition of the input chaining value, in place.
void Sha256Transform(const Sha256Block& block, Sha256State& state);

[[nodiscard]] bool Sha256(const unsigned char* data, std::size_t length, Sha256Digest& output);

// output = SHA-256(data), then one compression of block over it with the 32 bytes read and
// written as eight little-endian words.
[[nodiscard]] bool Sha256ThenCompress(const unsigned char* data, std::size_t length, Sha256Digest& output,
                                      const Sha256Block& block);
