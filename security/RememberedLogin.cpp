#include "security/RememberedLogin.h"

#include "platform/AppPaths.h"
#include "platform/Cp949.h"
#include "security/HexCrypt.h"
#include "security/KeyDerivation.h"
#include "security/Keyring.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <openssl/crypto.h>
#include <sys/statvfs.h>

Key256 g_LoginSecuKey{};

namespace {
constexpr qsizetype kRememberKeyPart = 32;
int g_keyringWaitMs = kKeyringWaitMs;

// Starts a request of the store and waits for its answer until the deadline at most; the user's
// input waits meanwhile. Nothing when it did not answer in time; a later answer is dropped here
// (what the store says is still learnt by the request's own callback).
template <typename Answer>
std::optional<Answer> WaitForStore(const std::function<void(std::function<void(Answer)>)>& start, const QDeadlineTimer& deadline)
{
    struct State {
        std::optional<Answer> answer;
        QEventLoop* loop = nullptr;
    };
    const auto state = std::make_shared<State>();
    start([state](Answer answer) {
        state->answer = answer;
        if (state->loop)
            state->loop->quit();
    });
    if (!state->answer && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(deadline.remainingTime()));
        state->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        state->loop = nullptr;
    }
    return state->answer;
}

// What a read of the value says of it.
void LearnRead(IKeyring* keyring, const QString& name, IKeyring::Status status, const QString& value)
{
    if (status == IKeyring::Status::Found)
        keyring->Learn(name, IKeyring::Known::Value, value);
    else if (status == IKeyring::Status::NotFound)
        keyring->Learn(name, IKeyring::Known::Nothing);
}

IKeyring::Change Remember(const QString& id, const QString& password, const QDeadlineTimer& deadline)
{
    IKeyring* keyring = CurrentKeyring();
    const QString value = keyring ? EncodeRememberedPassword(id, password) : QString();
    if (value.isEmpty())
        return IKeyring::Change::Refused;
    const QString name = RememberedKeyName(id);
    // Already kept, as the store said (also while this waited): nothing to ask.
    const auto kept = [&] {
        QString known;
        return keyring->KnownValue(name, &known) == IKeyring::Known::Value && known == value;
    };
    if (kept())
        return IKeyring::Change::Done;
    const auto change = WaitForStore<IKeyring::Change>(
        [&](std::function<void(IKeyring::Change)> done) {
            keyring->WriteLater(name, value, [keyring, name, value, done](IKeyring::Change answer) {
                if (answer == IKeyring::Change::Done)
                    keyring->Learn(name, IKeyring::Known::Value, value);
                done(answer);
            });
        },
        deadline);
    if (!change)
        return kept() ? IKeyring::Change::Done : IKeyring::Change::NoAnswer;
    return *change;
}

IKeyring::Change Forget(const QString& id, const QDeadlineTimer& deadline)
{
    IKeyring* keyring = CurrentKeyring();
    if (!keyring)
        return IKeyring::Change::Refused;
    const QString name = RememberedKeyName(id);
    // The store said it keeps none (also while this waited): nothing to forget.
    const auto none = [&] { return keyring->KnownValue(name) == IKeyring::Known::Nothing; };
    if (none())
        return IKeyring::Change::Done;
    const auto change = WaitForStore<IKeyring::Change>(
        [&](std::function<void(IKeyring::Change)> done) {
            keyring->RemoveLater(name, [keyring, name, done](IKeyring::Change answer) {
                if (answer == IKeyring::Change::Done)
                    keyring->Learn(name, IKeyring::Known::Nothing);
                done(answer);
            });
        },
        deadline);
    if (!change)
        return none() ? IKeyring::Change::Done : IKeyring::Change::NoAnswer;
    return *change;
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
            LearnRead(keyring, name, status, value);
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
            const IKeyring::Status said = legacy == IKeyring::Status::Unavailable ? IKeyring::Status::NotFound : legacy;
            LearnRead(keyring, name, said, old);
            done(said, old);
        });
    });
}

IKeyring::Change RememberPassword(const QString& id, const QString& password)
{
    return Remember(id, password, QDeadlineTimer(KeyringWait()));
}

IKeyring::Change ForgetPassword(const QString& id)
{
    return Forget(id, QDeadlineTimer(KeyringWait()));
}

bool IsPasswordKnownRemembered(const QString& id)
{
    IKeyring* keyring = CurrentKeyring();
    return keyring && keyring->KnownValue(RememberedKeyName(id)) == IKeyring::Known::Value;
}

IKeyring::Change ReplaceRememberedPassword(const QString& id, const QString& newPassword)
{
    IKeyring* keyring = CurrentKeyring();
    if (!keyring)
        return IKeyring::Change::Done;
    // The whole replacement waits for the store no longer than a login does.
    const QDeadlineTimer deadline(KeyringWait());
    const QString name = RememberedKeyName(id);
    const auto read = WaitForStore<IKeyring::Status>(
        [&](std::function<void(IKeyring::Status)> done) {
            keyring->ReadLater(name, [keyring, name, done](IKeyring::Status status, const QString& value) {
                LearnRead(keyring, name, status, value);
                done(status);
            });
        },
        deadline);
    // Without an answer now, what the store said before tells whether an old value stays.
    if (!read)
        return IsPasswordKnownRemembered(id) ? IKeyring::Change::NoAnswer : IKeyring::Change::Done;
    if (*read != IKeyring::Status::Found)
        return IKeyring::Change::Done;
    // Nothing is started that could land after the old value was told to stay.
    if (deadline.hasExpired())
        return IKeyring::Change::NoAnswer;
    const IKeyring::Change replaced = Remember(id, newPassword, deadline);
    if (replaced != IKeyring::Change::Refused)
        return replaced;
    if (deadline.hasExpired())
        return IKeyring::Change::NoAnswer;
    // A value that cannot be replaced must not log in with the old password either.
    return Forget(id, deadline);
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

QString NotRememberedText()
{
    return QStringLiteral("비밀번호를 비밀번호 저장소에 기억하지 못했습니다.");
}

QString NotRememberedNoAnswerText()
{
    return QStringLiteral("비밀번호 저장소가 응답하지 않아 비밀번호를 기억하지 못했습니다.");
}

QString NotReplacedNoAnswerText()
{
    return QStringLiteral("비밀번호 저장소가 응답하지 않아 기억된 비밀번호를 새 비밀번호로 바꾸지 못했습니다.\n\n비밀번호 저장소에서 직접 지우십시요.");
}

QString NotForgottenNoAnswerText()
{
    return QStringLiteral("비밀번호 저장소가 응답하지 않아 기억된 비밀번호를 지우지 못했습니다.\n\n비밀번호 저장소에서 직접 지우십시요.");
}
