#pragma once
#include "security/Aes.h"

#include <QString>
#include <QStringList>
#include <array>

// The stored form of a security-card vault entry: 51 numbered codes of two halves each, a memo and
// four information lines, all encrypted with the entry's card key. Texts are code page 949 bytes
// on the encrypted side.

inline constexpr int SecuEntryCount = 51;
inline constexpr int SecuNumberBytes = 2 * SecuEntryCount;
inline constexpr unsigned char SecuEmptyNumber = 255;
// Plain bytes of a text that still fit a 255-character column once encrypted: n bytes become
// 32 * (n / 16 + 1) hexadecimal characters, so 111 bytes take 224 and 112 would take 256.
inline constexpr int SecuTextLimit = 111;
inline constexpr int SecuInfoLineCount = 4;

// Byte i is the first half of entry i + 1, byte 51 + i its second half; 255 is an empty cell.
using SecuNumbers = std::array<unsigned char, SecuNumberBytes>;

// A number cell's byte: its digits as a number up to 254, else (an empty cell too) 255.
unsigned char SecuNumberFromCell(const QString& text);
// "%02d" of the byte; empty text for 255.
QString SecuCellFromNumber(unsigned char number);

// Empty text only when the encryption fails.
QString EncryptSecuNumbers(const SecuNumbers& numbers, const Key256& key);
// An empty value gives all cells empty. False (numbers all empty) when the value is not exactly
// the 102 bytes followed by their zero padding.
bool DecryptSecuNumbers(const QString& hex, const Key256& key, SecuNumbers& numbers);

// Empty text only when the encryption fails (or the text is not code page 949).
QString EncryptSecuText(const QString& text, const Key256& key);
// An empty value gives an empty text. False (text empty) when the value is not whole blocks of at
// most SecuTextLimit bytes ending in their zero padding, or not code page 949 text.
bool DecryptSecuText(const QString& hex, const Key256& key, QString& text);

// The information lines as stored: each followed by a line feed.
QString JoinSecuInfoLines(const QStringList& lines);
// Always SecuInfoLineCount lines; missing ones are empty.
QStringList SplitSecuInfoLines(const QString& data);
// The bytes information line `index` may hold while the others hold what they hold, so that the
// joined lines stay within SecuTextLimit.
int SecuInfoLineBudget(const QStringList& lines, int index);

// An edit of a cell kept within limit bytes. Of what the edit inserted (what after has and
// before has not), characters outside code page 949 are dropped, and line breaks too in a
// single-line cell; the rest is cut at a character boundary so that the whole fits. cursor is the
// end of what was kept; cut and dropped say whether the limit cut the edit and whether characters
// outside code page 949 were dropped.
struct SecuFittedEdit {
    QString text;
    int cursor = 0;
    bool cut = false;
    bool dropped = false;
};
SecuFittedEdit FitSecuEdit(const QString& before, const QString& after, int limit, bool singleLine);

// The refusal of a card password dialog's entries (password of at least 6 bytes, given twice,
// and a title), or an empty text when they may be used. An empty password is the caller's.
QString SecuPasswordRefusal(const QString& password, const QString& confirmation, const QString& title);
// True when the card key is the one the logged-in user's password gives.
bool IsLoginCardKey(const Key256& cardKey);
