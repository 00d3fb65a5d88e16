#pragma once
#include "security/Aes.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>

// Hexadecimal text ("%02X" per byte, no separators) and the zero-padded AES-256-CBC form that the
// remembered password and the vault store. Texts are code page 949 bytes on the encrypted side.

QString BytesToHex(QByteArrayView bytes);

// False when the text length is odd or capacity < length / 2. Each pair is read as a base-16
// number as far as it goes: lower case is accepted, a pair not starting with a digit gives 0.
[[nodiscard]] bool HexToBytes(const QString& hex, unsigned char* output, std::size_t capacity);

// The bytes followed by 1 to 16 zero bytes up to a whole block, encrypted; empty text on failure.
QString EncryptBytesToHex(QByteArrayView bytes, const Key256& key);
// Empty text also when the text cannot be written in code page 949.
QString EncryptStringToHex(const QString& text, const Key256& key);

// The decrypted text up to its first zero byte (or its end); empty text on failure.
QString DecryptHexToString(const QString& hex, const Key256& key);

// *length holds the output's capacity on entry (that much is zeroed first) and the decrypted
// count, padding included, on return. False on bad hexadecimal text, a length that is not whole
// blocks, or more bytes than the capacity.
[[nodiscard]] bool DecryptHexToBytes(const QString& hex, unsigned char* output, std::size_t* length, const Key256& key);
