#pragma once
#include "security/Aes.h"
#include "security/Keyring.h"

#include <QString>
#include <cstdint>

// The login's remembered password and the card key of the logged-in user.

// The card key of the logged-in user's password (the vault refuses a card password that gives
// the same key); all zero until the first login.
extern Key256 g_LoginSecuKey;
// Derives g_LoginSecuKey from the password; zero when it cannot be derived.
void SetLoginSecuKey(const QString& password);

// Stands in for the file-system id when it cannot be read; the same for encoding and decoding.
inline constexpr std::uint32_t FallbackDriveSerial = 0x5057B00Cu;
// The 32-bit id of the file system that holds the home folder (its nearest existing folder).
std::uint32_t GetDriveSerialNumber();

// The id's bytes (code page 949, else UTF-8) and the serial as signed decimal text, each cut to
// 32 bytes and XORed into 32 zero bytes. A value made with it opens only for the same id on the
// same file system.
void MakeRememberKey(const QString& id, Key256& key);
void MakeRememberKey(const QString& id, std::uint32_t serial, Key256& key);

// The password zero-padded to whole blocks, encrypted with the remember key, upper-case hex;
// empty text on failure (also for a password outside code page 949).
QString EncodeRememberedPassword(const QString& id, const QString& password);
// The password, or empty text when the value cannot be decoded.
QString DecodeRememberedPassword(const QString& id, const QString& hex);

// The remembered values live in the current keyring under the home folder and the user id, so two
// home folders never share one.
QString RememberedKeyName(const QString& id);
// How long the login waits for the secret store at most: the store never holds it longer.
inline constexpr int kKeyringWaitMs = 3000;
int KeyringWait();
// Tests: another time limit (0 restores the default).
void SetKeyringWait(int milliseconds);

// The remembered value of the id through done, without waiting for the store. A value kept under
// the bare id (as before) is read once and moved under the home folder's name.
void AskRememberedPassword(const QString& id, IKeyring::ReadDone done);
// Each waits for the store at most KeyringWait(), and asks nothing the store has said already in
// this run: remembering what it keeps, forgetting where it keeps nothing. Remembering is Refused
// when nothing could be stored (an older value then stays); forgetting when the store keeps the
// value.
IKeyring::Change RememberPassword(const QString& id, const QString& password);
IKeyring::Change ForgetPassword(const QString& id);
// Whether the store's last word in this run is that it keeps a password for the id.
bool IsPasswordKnownRemembered(const QString& id);
// After a password change: a value remembered for the user is replaced by the new password's, or
// removed when it cannot be; waits for the store at most KeyringWait() in all. Done also when
// there is nothing to replace, and when the store does not answer in time without having said in
// this run that it keeps a value; Refused or NoAnswer when the old value stays.
IKeyring::Change ReplaceRememberedPassword(const QString& id, const QString& newPassword);
// Told when the store keeps a remembered password that was to go.
QString NotForgottenText();
// Told when a password to remember is not kept (the store refused it).
QString NotRememberedText();
// Told when the store did not answer a change in time.
QString NotRememberedNoAnswerText();
QString NotForgottenNoAnswerText();
// Told when the store did not answer a password change in time and keeps the old password.
QString NotReplacedNoAnswerText();
