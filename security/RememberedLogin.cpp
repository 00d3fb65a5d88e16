#include "security/RememberedLogin.h"

#include "platform/AppPaths.h"
#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "security/KeyDerivation.h"
#include "security/Keyring.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <openssl/crypto.h>
#include <sys/statvfs.h>

Key256 g_LoginSecuKey{};

namespace {
constexpr qsizetype kRememberKeyPart = 32;
int g_keyringWaitMs = kKeyringWaitMs;

// Starts a change of the store and waits for its answer at most KeyringWait(); the user's input
// waits meanwhile. An answer that comes later is dropped.
IKeyring::Change WaitForChange(const std::function<void(IKeyring::ChangeDone)>& start)
{
    struct Answer {
        bool given = false;
        IKeyring::Change change = IKeyring::Change::NoAnswer;
        QEventLoop* loop = nullptr;
    };
    const auto answer = std::make_shared<Answer>();
    start([answer](IKeyring::Change change) {
        answer->given = true;
        answer->change = change;
        if (answer->loop)
            answer->loop->quit();
    });
    if (!answer->given) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(KeyringWait());
        answer->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        answer->loop = nullptr;
    }
    return answer->given ? answer->change : IKeyring::Change::NoAnswer;
}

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

QString RememberedKeyName(const QString& id)
{
    return HomeFolder() + QLatin1Char('/') + id;
}

void AskRememberedPassword(const QString& id, IKeyring::ReadDone done)
{
    IKeyring* keyring = CurrentKeyring();
    if (!keyring) {
        done(IKeyring::Status::Unavailable, QString());
        return;
    }
    const QString name = RememberedKeyName(id);
    keyring->ReadLater(name, [keyring, id, name, done](IKeyring::Status status, const QString& value) {
        if (status != IKeyring::Status::NotFound) {
            done(status, value);
            return;
        }
        keyring->ReadLater(id, [keyring, id, name, done](IKeyring::Status legacy, const QString& old) {
            // Kept under the home folder's name from now on; the bare id serves no other home.
            // Nobody waits for the move.
            if (legacy == IKeyring::Status::Found) {
                keyring->WriteLater(name, old, [keyring, id](IKeyring::Change change) {
                    if (change == IKeyring::Change::Done)
                        keyring->RemoveLater(id, {});
                });
            }
            done(legacy == IKeyring::Status::Unavailable ? IKeyring::Status::NotFound : legacy, old);
        });
    });
}

IKeyring::Change RememberPassword(const QString& id, const QString& password)
{
    IKeyring* keyring = CurrentKeyring();
    const QString value = keyring ? EncodeRememberedPassword(id, password) : QString();
    if (value.isEmpty())
        return IKeyring::Change::Refused;
    const QString name = RememberedKeyName(id);
    return WaitForChange([&](IKeyring::ChangeDone done) { keyring->WriteLater(name, value, std::move(done)); });
}

IKeyring::Change ForgetPassword(const QString& id)
{
    IKeyring* keyring = CurrentKeyring();
    if (!keyring)
        return IKeyring::Change::Refused;
    const QString name = RememberedKeyName(id);
    return WaitForChange([&](IKeyring::ChangeDone done) { keyring->RemoveLater(name, std::move(done)); });
}

bool ReplaceRememberedPassword(const QString& id, const QString& newPassword)
{
    IKeyring* keyring = CurrentKeyring();
    QString old;
    if (!keyring || keyring->Read(RememberedKeyName(id), &old) != IKeyring::Status::Found)
        return true;
    // A value that cannot be replaced must not log in with the old password either.
    return RememberPassword(id, newPassword) == IKeyring::Change::Done || ForgetPassword(id) == IKeyring::Change::Done;
}

int KeyringWait()
{
    return g_keyringWaitMs;
}

void SetKeyringWait(int milliseconds)
{
    g_keyringWaitMs = milliseconds > 0 ? milliseconds : kKeyringWaitMs;
}

QString NotForgottenText()
{
    return QStringLiteral("기억된 비밀번호를 비밀번호 저장소에서 지우지 못했습니다.\n\n비밀번호 저장소에서 직접 지우십시요.");
}

QString NotRememberedNoAnswerText()
{
    return QStringLiteral("비밀번호 저장소가 응답하지 않아 비밀번호를 기억하지 못했습니다.");
}

QString NotForgottenNoAnswerText()
{
    return QStringLiteral("비밀번호 저장소가 응답하지 않아 기억된 비밀번호를 지우지 못했습니다.\n\n비밀번호 저장소에서 직접 지우십시요.");
}
