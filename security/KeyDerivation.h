#pragma once
#include "security/Aes.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <span>

// The system's own password-to-key derivation and the vault's card key with its check value.

// The salt of every card-key derivation. Changing it makes every stored vault entry unreadable.
inline constexpr std::array<unsigned char, 4> SecuKeySalt = {0x5A, 0xC3, 0x17, 0xE8};
inline constexpr int SecuDigestRounds = 101;   // password -> d
inline constexpr int SecuCardKeyRounds = 102;  // d -> card key
inline constexpr int SecuCheckRounds = 103;    // d -> stored check value (never the key itself)

// Adds 1 to the 4-byte big-endian counter at buffer[offset..offset+3]; on wrapping round it
// becomes 1, never 0. Does nothing when the counter does not lie inside the buffer.
void IncrementCounterBE(std::span<unsigned char> buffer, std::size_t offset);

// Neither PBKDF2 nor HMAC, although it uses the HMAC pad bytes. False when libcrypto fails.
[[nodiscard]] bool DeriveKeyFromPassword(QByteArrayView password, QByteArrayView salt, int rounds, Key256& output);

// Card key and check value of a vault password (code page 949 bytes). Returns the check value
// (64 upper-case hexadecimal characters), or an empty text with a zeroed key when the password
// cannot be written in code page 949 or the derivation fails.
QString DeriveSecuKey(const QString& password, Key256& cardKey);
