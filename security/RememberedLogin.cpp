#include "security/RememberedLogin.h"

#include "platform/AppPaths.h"
#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "security/KeyDerivation.h"
#include "security/Keyring.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <openssl/crypto.h>
#include <sys/statvfs.h>

Key256 g_LoginSecuKey{};

namespace {
constexpr qsizetype kRememberKeyPart = 32;

// The remember key of an id, wiped when it goes.
struct RememberKey {
    explicit RememberKey(const QString& id) { MakeRememberKey(id, key); }
    ~RememberKey() { OPENSSL_cleanse(key.data(), key.size()); }
    RememberKey(const RememberKey&) = delete;
    RememberKey& operator=(const RememberKey&) = delete;
    Key256 key{};
};

void XorInto(Key256& key, const QByteArray& bytes)
{
    const qsizetype n = std::min(bytes.size(), kRememberKeyPart);
    for (qsizetype i = 0; i < n; ++i)
        key[static_cast<std::size_t>(i)] ^= static_cast<unsigned char>(bytes.at(i));
}
}

void SetLoginSecuKey(const QString& password)
{
    DeriveSecuKey(password, g_LoginSecuKey);
}

std::uint32_t GetDriveSerialNumber()
{
    // Before the home folder exists its file system is that of the folder it will be made in.
    QString path = HomeFolder();
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    struct statvfs info {};
    if (statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return FallbackDriveSerial;
    return static_cast<std::uint32_t>(info.f_fsid);
}

void MakeRememberKey(const QString& id, Key256& key)
{
    MakeRememberKey(id, GetDriveSerialNumber(), key);
}

void MakeRememberKey(const QString& id, std::uint32_t serial, Key256& key)
{
    key.fill(0);
    bool ok = false;
    QByteArray idBytes = ToCp949(id, &ok);
    if (!ok)
        idBytes = id.toUtf8();
    XorInto(key, idBytes);
    XorInto(key, QByteArray::number(static_cast<std::int32_t>(serial)));
}

QString EncodeRememberedPassword(const QString& id, const QString& password)
{
    const RememberKey remember(id);
    return EncryptStringToHex(password, remember.key);
}

QString DecodeRememberedPassword(const QString& id, const QString& hex)
{
    const RememberKey remember(id);
    return DecryptHexToString(hex, remember.key);
}

bool RememberPassword(const QString& id, const QString& password)
{
    IKeyring* keyring = CurrentKeyring();
    if (!keyring)
        return false;
    const QString value = EncodeRememberedPassword(id, password);
    return !value.isEmpty() && keyring->Write(id, value);
}

bool ForgetPassword(const QString& id)
{
    IKeyring* keyring = CurrentKeyring();
    return keyring && keyring->Remove(id);
}

void ReplaceRememberedPassword(const QString& id, const QString& newPassword)
{
    IKeyring* keyring = CurrentKeyring();
    QString old;
    if (!keyring || keyring->Read(id, &old) != IKeyring::Status::Found)
        return;
    // A value that cannot be replaced must not log in with the old password either.
    if (!RememberPassword(id, newPassword))
        keyring->Remove(id);
}
