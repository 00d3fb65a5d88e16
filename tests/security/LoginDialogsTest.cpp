#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/LeftoverFiles.h"
#include "platform/WriteFaults.h"
#include "security/ui/CDlgChangePass.h"
#include "security/ui/CDlgLogin.h"
#include "security/ui/CDlgNewUser.h"
#include "security/KeyDerivation.h"
#include "security/Keyring.h"
#include "security/RememberedLogin.h"
#include "security/UserRules.h"
#include "store/BackupDB.h"
#include "store/CADODatabase.h"
#include "store/DataHelpers.h"
#include "store/UserDB.h"
#include "tests/store/BookFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <ostream>
#include <utility>

namespace {
const QString kWrongPassword =
    QStringLiteral("데이타베이스 초기화에 실패했습니다.\n\n다른 프로그램이 DB를 열었거나 \n비밀번호가 틀릴 수 있습니다.");

QLineEdit* Edit(QWidget& parent, const char* name)
{
    return Child<QLineEdit>(parent, name);
}

// The current password and the new one twice, as typed into the change dialog.
void FillChangeForm(QWidget& dialog, const QString& current, const QString& next)
{
    Edit(dialog, "currentPasswordEdit")->setText(current);
    Edit(dialog, "newPasswordEdit")->setText(next);
    Edit(dialog, "confirmEdit")->setText(next);
}

Key256 SecuKeyOf(const QString& password)
{
    Key256 key{};
    DeriveSecuKey(password, key);
    return key;
}

// Once what was posted has run and the keyring has answered (or is given up on), the dialog can
// log in by itself only through its automatic-login timer: true when that is not running.
bool NoAutomaticLoginPending(const CDlgLogin& login)
{
    return ProcessPostedEvents() && QTest::qWaitFor([&] { return TimersIdle(login, {"keyringTimer"}); })
           && TimersIdle(login, {"autoLoginTimer"});
}

// The users' books in the test's home folder, a keyring in memory, nobody logged in.
class LoginDialogs : public UserBookTest
{
protected:
    void SetUp() override
    {
        UserBookTest::SetUp();
        m_previousKeyring = SetKeyring(&keyring);
        g_LoginSecuKey.fill(0);
    }
    void TearDown() override
    {
        SetKeyring(m_previousKeyring);
        g_LoginSecuKey.fill(0);
        UserBookTest::TearDown();
    }

    static void MakeUser(const QString& id, const QString& password)
    {
        ASSERT_TRUE(CreateUserDB(id, password));
        LogOut();
    }
    static void LogOut()
    {
        g_db.Close();
        g_sUser.clear();
    }
    static QString LastUser() { return CIniSection(QStringLiteral("LastPos")).GetString(QStringLiteral("sLastUser")); }

    MemoryKeyring keyring;

private:
    IKeyring* m_previousKeyring = nullptr;
};
}

TEST_F(LoginDialogs, WithoutUsersTheNewUserDialogOpensAndLogsIn)
{
    MessageBoxRecorder boxes;
    CDlgLogin login(true);
    EXPECT_EQ(login.windowTitle(), QStringLiteral("페니웰 로그인 - 1.2.0"));

    // Cancelled: the empty login dialog stays.
    bool stayed = false;
    WhenModal<CDlgNewUser>([&](CDlgNewUser& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("페니웰 새 사용자 생성.."));
        ClickButton(dialog, "cancelButton");
        QTimer::singleShot(0, &login, [&] {
            stayed = login.isVisible() && Child<QComboBox>(login, "userCombo")->count() == 0;
            // Then created by hand from the button.
            WhenModal<CDlgNewUser>([](CDlgNewUser& again) {
                Edit(again, "userIdEdit")->setText(QStringLiteral("alice"));
                Edit(again, "passwordEdit")->setText(QStringLiteral("pass1234"));
                Edit(again, "confirmEdit")->setText(QStringLiteral("pass1234"));
                ClickButton(again, "createButton");
            });
            ClickButton(login, "newUserButton");
        });
    });
    EXPECT_EQ(login.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayed);

    EXPECT_EQ(boxes.Texts(), QStringList{CDlgNewUser::CreatedWarning()});
    EXPECT_EQ(g_sUser, QStringLiteral("alice"));
    EXPECT_TRUE(g_db.IsOpen());
    EXPECT_TRUE(FileExists(UserDBPath(QStringLiteral("alice"))));
    EXPECT_EQ(g_LoginSecuKey, SecuKeyOf(QStringLiteral("pass1234"))) << "derived for a new user too";
    // Neither the last user nor a remembered password is written for a new user.
    EXPECT_TRUE(LastUser().isEmpty());
    EXPECT_TRUE(keyring.values.isEmpty());
}

TEST_F(LoginDialogs, RightPasswordLogsInWrongOneIsRefused)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    MessageBoxRecorder boxes;
    CDlgLogin login(true);
    login.show();
    auto* password = Edit(login, "passwordEdit");
    auto* remember = Child<QCheckBox>(login, "rememberBox");
    EXPECT_EQ(Child<QComboBox>(login, "userCombo")->currentText(), QStringLiteral("alice"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(remember->isEnabled());
    EXPECT_FALSE(remember->isChecked());
    EXPECT_FALSE(Child<QLabel>(login, "rememberNote")->isVisible());

    ClickButton(login, "loginButton");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "an empty password does nothing";
    EXPECT_TRUE(login.isVisible());

    password->setText(QStringLiteral("wrong123"));
    ClickButton(login, "loginButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kWrongPassword});
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(g_sUser.isEmpty());
    EXPECT_EQ(g_LoginSecuKey, Key256{});

    password->setText(QStringLiteral("pass1234"));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(g_sUser, QStringLiteral("alice"));
    EXPECT_EQ(LastUser(), QStringLiteral("alice"));
    EXPECT_EQ(g_LoginSecuKey, SecuKeyOf(QStringLiteral("pass1234")));
    EXPECT_TRUE(keyring.values.isEmpty());
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(LoginDialogs, RememberedPasswordLogsInByItself)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    {
        CDlgLogin login(true);
        login.show();
        Edit(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
        Child<QCheckBox>(login, "rememberBox")->setChecked(true);
        ClickButton(login, "loginButton");
        ASSERT_EQ(login.result(), QDialog::Accepted);
    }
    const QString value = keyring.values.value(RememberedKeyName(QStringLiteral("alice")));
    EXPECT_EQ(value.size(), 32);
    EXPECT_EQ(DecodeRememberedPassword(QStringLiteral("alice"), value), QStringLiteral("pass1234"));
    LogOut();

    {
        CDlgLogin login(true);
        EXPECT_EQ(Edit(login, "passwordEdit")->text(), QStringLiteral("pass1234"));
        EXPECT_TRUE(Child<QCheckBox>(login, "rememberBox")->isChecked());
        login.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return login.result() == QDialog::Accepted; }, 3000));
        EXPECT_EQ(g_sUser, QStringLiteral("alice"));
        EXPECT_EQ(g_LoginSecuKey, SecuKeyOf(QStringLiteral("pass1234")));
    }
    LogOut();

    // With the fill-in option the password waits for the user.
    g_optLoginFillin.SetInt(1);
    {
        CDlgLogin login(true);
        login.show();
        EXPECT_EQ(Edit(login, "passwordEdit")->text(), QStringLiteral("pass1234"));
        EXPECT_TRUE(Child<QCheckBox>(login, "rememberBox")->isChecked());
        EXPECT_TRUE(NoAutomaticLoginPending(login));
        EXPECT_NE(login.result(), QDialog::Accepted);
        EXPECT_TRUE(g_sUser.isEmpty());
    }
    g_optLoginFillin.SetInt(0);

    // After a log-out: nothing filled in, nothing automatic; logging in unticked forgets the value.
    {
        CDlgLogin login(false);
        login.show();
        EXPECT_TRUE(Edit(login, "passwordEdit")->text().isEmpty());
        EXPECT_FALSE(Child<QCheckBox>(login, "rememberBox")->isChecked());
        EXPECT_TRUE(NoAutomaticLoginPending(login));
        EXPECT_NE(login.result(), QDialog::Accepted);
        Edit(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
        ClickButton(login, "loginButton");
        EXPECT_EQ(login.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(keyring.values.contains(RememberedKeyName(QStringLiteral("alice"))));
}

TEST_F(LoginDialogs, ChoosingAnotherUserDropsTheRememberedPassword)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("alicepw1"));
    MakeUser(QStringLiteral("bob"), QStringLiteral("bobpw123"));
    const QString aliceValue = EncodeRememberedPassword(QStringLiteral("alice"), QStringLiteral("alicepw1"));
    keyring.values.insert(RememberedKeyName(QStringLiteral("alice")), aliceValue);
    CIniSection(QStringLiteral("LastPos")).WriteString(QStringLiteral("sLastUser"), QStringLiteral("alice"));

    CDlgLogin login(true);
    login.show();
    auto* combo = Child<QComboBox>(login, "userCombo");
    auto* password = Edit(login, "passwordEdit");
    auto* remember = Child<QCheckBox>(login, "rememberBox");
    ASSERT_EQ(combo->currentText(), QStringLiteral("alice"));
    ASSERT_EQ(password->text(), QStringLiteral("alicepw1"));

    combo->setCurrentIndex(combo->findText(QStringLiteral("bob")));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(remember->isChecked());
    EXPECT_TRUE(NoAutomaticLoginPending(login)) << "the pending automatic login stopped";
    EXPECT_NE(login.result(), QDialog::Accepted) << "the pending automatic login stopped";
    EXPECT_TRUE(g_sUser.isEmpty());

    // The value is filled in only when the dialog opens.
    combo->setCurrentIndex(combo->findText(QStringLiteral("alice")));
    EXPECT_TRUE(password->text().isEmpty());

    combo->setCurrentIndex(combo->findText(QStringLiteral("bob")));
    password->setText(QStringLiteral("bobpw123"));
    remember->setChecked(true);
    ClickButton(login, "loginButton");
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(g_sUser, QStringLiteral("bob"));
    EXPECT_EQ(DecodeRememberedPassword(QStringLiteral("bob"), keyring.values.value(RememberedKeyName(QStringLiteral("bob")))),
              QStringLiteral("bobpw123"));
    EXPECT_EQ(keyring.values.value(RememberedKeyName(QStringLiteral("alice"))), aliceValue);
}

TEST_F(LoginDialogs, WithoutSecretStoreTheBoxIsDisabled)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    keyring.values.insert(RememberedKeyName(QStringLiteral("alice")), EncodeRememberedPassword(QStringLiteral("alice"), QStringLiteral("pass1234")));
    keyring.available = false;
    for (const bool installed : {true, false}) {
        SetKeyring(installed ? &keyring : nullptr);
        CDlgLogin login(true);
        login.show();
        auto* remember = Child<QCheckBox>(login, "rememberBox");
        EXPECT_FALSE(remember->isEnabled());
        EXPECT_FALSE(remember->isChecked());
        auto* note = Child<QLabel>(login, "rememberNote");
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), CDlgLogin::NoKeyringText());
        EXPECT_TRUE(Edit(login, "passwordEdit")->text().isEmpty());

        Edit(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
        ClickButton(login, "loginButton");
        EXPECT_EQ(login.result(), QDialog::Accepted);
        LogOut();
    }
    EXPECT_EQ(keyring.values.size(), 1);
}

TEST_F(LoginDialogs, PasswordChangeReplacesKeyAndRememberedValue)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("oldpass1"));
    ASSERT_TRUE(OpenUserDB(QStringLiteral("alice"), QStringLiteral("oldpass1")));
    ASSERT_EQ(RememberPassword(QStringLiteral("alice"), QStringLiteral("oldpass1")), IKeyring::Change::Done);
    MessageBoxRecorder boxes;
    {
        CDlgChangePass dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("비밀번호 변경.."));
        dialog.show();
        auto* current = Edit(dialog, "currentPasswordEdit");
        auto* next = Edit(dialog, "newPasswordEdit");
        auto* confirmation = Edit(dialog, "confirmEdit");

        next->setText(QStringLiteral("newpass1"));
        confirmation->setText(QStringLiteral("newpass1"));
        ClickButton(dialog, "changeButton");
        EXPECT_TRUE(boxes.Texts().isEmpty()) << "an empty field does nothing";

        current->setText(QStringLiteral("oldpass1"));
        confirmation->setText(QStringLiteral("newpass2"));
        ClickButton(dialog, "changeButton");
        EXPECT_EQ(boxes.Last(), QStringLiteral("새 비밀번호가 서로 다릅니다."));
        EXPECT_EQ(confirmation->text(), QStringLiteral("newpass2")) << "texts stay for correction";

        current->setText(QStringLiteral("wrongpw1"));
        confirmation->setText(QStringLiteral("newpass1"));
        ClickButton(dialog, "changeButton");
        EXPECT_EQ(boxes.Last(), QStringLiteral("현 비밀번호가 틀리거나\n\n비밀번호 변경에 실패하였습니다."));
        EXPECT_TRUE(dialog.isVisible());

        current->setText(QStringLiteral("oldpass1"));
        ClickButton(dialog, "changeButton");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.Texts().size(), 2) << "no message of its own on success";
    }
    EXPECT_EQ(DecodeRememberedPassword(QStringLiteral("alice"), keyring.values.value(RememberedKeyName(QStringLiteral("alice")))),
              QStringLiteral("newpass1"));
    EXPECT_EQ(g_LoginSecuKey, SecuKeyOf(QStringLiteral("newpass1")));
    LogOut();

    // Only the new password opens the book now.
    boxes.Clear();
    CDlgLogin login(false);
    login.show();
    Edit(login, "passwordEdit")->setText(QStringLiteral("oldpass1"));
    ClickButton(login, "loginButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kWrongPassword});
    Edit(login, "passwordEdit")->setText(QStringLiteral("newpass1"));
    ClickButton(login, "loginButton");
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(g_sUser, QStringLiteral("alice"));

    // Without a remembered value none is made by a change.
    keyring.values.clear();
    CDlgChangePass dialog;
    Edit(dialog, "currentPasswordEdit")->setText(QStringLiteral("newpass1"));
    Edit(dialog, "newPasswordEdit")->setText(QStringLiteral("newpass2"));
    Edit(dialog, "confirmEdit")->setText(QStringLiteral("newpass2"));
    ClickButton(dialog, "changeButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(keyring.values.isEmpty());
}

TEST_F(LoginDialogs, NewUserDialogRefusesAndCreates)
{
    MakeUser(QStringLiteral("Alice"), QStringLiteral("pass1234"));
    MessageBoxRecorder boxes;
    CDlgNewUser dialog;
    dialog.show();
    auto* id = Edit(dialog, "userIdEdit");
    auto* password = Edit(dialog, "passwordEdit");
    auto* confirmation = Edit(dialog, "confirmEdit");

    id->setText(QStringLiteral("carol"));
    password->setText(QStringLiteral("pass1234"));
    ClickButton(dialog, "createButton");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "an empty field does nothing";

    confirmation->setText(QStringLiteral("pass1234"));
    id->setText(QStringLiteral("alice"));
    ClickButton(dialog, "createButton");
    EXPECT_EQ(boxes.Last(),
              QStringLiteral("대소문자만 다른 아이디(Alice)가 이미 있습니다.\n\n다른 사용자 아이디를 입력하십시요."));

    // The same id: the book exists already.
    id->setText(QStringLiteral("Alice"));
    ClickButton(dialog, "createButton");
    EXPECT_EQ(boxes.Last(), QStringLiteral("새 사용자 생성에 실패하였습니다."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(g_sUser.isEmpty());

    // Blanks at either end are no part of the id.
    boxes.Clear();
    id->setText(QStringLiteral("  carol "));
    ClickButton(dialog, "createButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), QStringList{CDlgNewUser::CreatedWarning()});
    EXPECT_EQ(g_sUser, QStringLiteral("carol"));
    EXPECT_TRUE(FileExists(UserDBPath(QStringLiteral("carol"))));
}

TEST_F(LoginDialogs, LongestIdIsCreatedWithTheLongestProcessId)
{
    // Every name built from the id carries a process id of 7 digits, the most there can be.
    LeftoverFiles::SetNamePid(4194303);
    const auto pid = qScopeGuard([] { LeftoverFiles::SetNamePid(0); });
    const QString longest = QString(75, QChar(u'가')) + QLatin1Char('a');
    ASSERT_EQ(longest.toUtf8().size(), kMaxUserIdBytes);
    MessageBoxRecorder boxes;
    CDlgNewUser dialog;
    dialog.show();
    Edit(dialog, "passwordEdit")->setText(QStringLiteral("pass1234"));
    Edit(dialog, "confirmEdit")->setText(QStringLiteral("pass1234"));
    Edit(dialog, "userIdEdit")->setText(longest + QLatin1Char('b'));
    ClickButton(dialog, "createButton");
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("아이디가 너무 깁니다.\n\n226바이트(한글 75자)까지 쓸 수 있습니다.")}));
    EXPECT_TRUE(dialog.isVisible());

    boxes.Clear();
    Edit(dialog, "userIdEdit")->setText(longest);
    ClickButton(dialog, "createButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), QStringList{CDlgNewUser::CreatedWarning()});
    EXPECT_EQ(g_sUser, longest);
    // Its password change and its exit backup work under the same names.
    EXPECT_TRUE(ChangeDBPassword(longest, QStringLiteral("pass1234"), QStringLiteral("pass5678")));
    Clock::SetFixed(QDateTime(QDate(2008, 3, 5), QTime(22, 0)));
    EXPECT_TRUE(BackupUserDB());
    EXPECT_TRUE(TakeFailedExitBackup().isEmpty());
    EXPECT_TRUE(QFile::exists(GetAppPath(QStringLiteral("BackupDB/")) + longest + QStringLiteral("_20080305.mdb")));
    EXPECT_TRUE(OpenUserDB(longest, QStringLiteral("pass5678")));
    EXPECT_EQ(boxes.Texts().size(), 1);

    // A book of a longer id made before still opens.
    const QString older = QString(78, QChar(u'가'));
    LogOut();
    ASSERT_TRUE(QFile::rename(UserDBPath(longest), UserDBPath(older)));
    EXPECT_TRUE(OpenUserDB(older, QStringLiteral("pass5678")));
    EXPECT_EQ(boxes.Texts().size(), 1);
}

namespace {
// A secret store that answers a read only when the test lets it (at once with answerReads); with
// hangChanges it never answers a write or a removal (with answerReadsOnChange it answers the reads
// asked so far while the change waits). It has no plain read: that would wait without the
// caller's time limit.
class SlowKeyring : public MemoryKeyring
{
public:
    Status Read(const QString&, QString*) override
    {
        ADD_FAILURE() << "a plain read waits for the store without the caller's limit";
        return Status::Unavailable;
    }
    void ReadLater(const QString& key, ReadDone done) override
    {
        m_pending.append({key, std::move(done)});
        if (answerReads)
            Answer();
    }
    void WriteLater(const QString& key, const QString& value, ChangeDone done) override
    {
        if (!hangChanges)
            return MemoryKeyring::WriteLater(key, value, std::move(done));
        Hang(key);
    }
    void RemoveLater(const QString& key, ChangeDone done) override
    {
        if (!hangChanges)
            return MemoryKeyring::RemoveLater(key, std::move(done));
        Hang(key);
    }
    // Also the reads that answers ask for in turn.
    void Answer()
    {
        while (!m_pending.isEmpty()) {
            const auto pending = std::exchange(m_pending, {});
            for (const auto& [key, done] : pending) {
                QString value;
                const Status status = MemoryKeyring::Read(key, &value);
                done(status, value);
            }
        }
    }
    bool Asked() const { return !m_pending.isEmpty(); }

    bool answerReads = false;
    bool hangChanges = false;
    bool answerReadsOnChange = false;
    QStringList changesAsked;

private:
    void Hang(const QString& key)
    {
        changesAsked.append(key);
        if (answerReadsOnChange)
            QTimer::singleShot(0, &m_context, [this] { Answer(); });
    }

    QList<std::pair<QString, ReadDone>> m_pending;
    QObject m_context; // no answer after the store is gone
};
}

TEST_F(LoginDialogs, SlowSecretStoreNeverHoldsTheDialog)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    SlowKeyring slow;
    slow.values.insert(RememberedKeyName(QStringLiteral("alice")), EncodeRememberedPassword(QStringLiteral("alice"), QStringLiteral("pass1234")));
    // Changes are never answered: the automatic logins remember what the store already keeps,
    // and so ask it nothing and tell nothing.
    slow.hangChanges = true;
    MessageBoxRecorder boxes;
    SetKeyring(&slow);
    const auto restore = qScopeGuard([&] {
        SetKeyringWait(0);
        SetKeyring(&keyring);
    });
    {
        // Shown at once; the password arrives when the store answers and logs in.
        CDlgLogin login(true);
        login.show();
        EXPECT_TRUE(slow.Asked());
        EXPECT_TRUE(Edit(login, "passwordEdit")->text().isEmpty());
        EXPECT_TRUE(Child<QCheckBox>(login, "rememberBox")->isEnabled());
        slow.Answer();
        EXPECT_EQ(Edit(login, "passwordEdit")->text(), QStringLiteral("pass1234"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return login.result() == QDialog::Accepted; }, 5000));
    }
    LogOut();
    // A store that does not answer in time is named; its later answer is still taken while the
    // user has typed nothing, and not over what was typed.
    SetKeyringWait(20);
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        CDlgLogin login(true);
        login.show();
        auto* remember = Child<QCheckBox>(login, "rememberBox");
        auto* note = Child<QLabel>(login, "rememberNote");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !remember->isEnabled(); }, 5000));
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), CDlgLogin::KeyringSilentText());
        if (typed)
            Edit(login, "passwordEdit")->setText(QStringLiteral("typed"));
        slow.Answer();
        EXPECT_TRUE(remember->isEnabled());
        EXPECT_FALSE(note->isVisible());
        EXPECT_EQ(remember->isChecked(), !typed);
        if (typed) {
            EXPECT_EQ(Edit(login, "passwordEdit")->text(), QStringLiteral("typed"));
            EXPECT_TRUE(NoAutomaticLoginPending(login));
            EXPECT_NE(login.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(Edit(login, "passwordEdit")->text(), QStringLiteral("pass1234"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return login.result() == QDialog::Accepted; }, 5000));
        }
        LogOut();
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_TRUE(slow.changesAsked.isEmpty());
}

// A store that never answers a change holds the login no longer than its time limit, and what
// was not done is told only when the person asked for it: a password to remember that the store
// does not keep yet, a remembered one to forget that the store said it keeps (also when it says
// so while the login waits), never when it has not said whether it keeps one.
TEST_F(LoginDialogs, HangingSecretStoreNeverHoldsTheLogin)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    const QString name = RememberedKeyName(QStringLiteral("alice"));
    enum ReadAnswer { Before, WhileWaiting, Never };
    struct Case {
        const char* name;
        ReadAnswer read; // when the store answers the dialog's read
        bool remembered; // what the read says
        bool ticked;
        QStringList boxes;
        bool asked; // a write or removal was asked for
    };
    const Case cases[] = {
        {"remember", Before, false, true, {NotRememberedNoAnswerText()}, true},
        {"remembered already", Before, true, true, {}, false},
        {"forget", Before, true, false, {NotForgottenNoAnswerText()}, true},
        {"nothing to forget", Before, false, false, {}, false},
        {"typed early, remembered already", WhileWaiting, true, true, {}, true},
        {"typed early, forget", WhileWaiting, true, false, {NotForgottenNoAnswerText()}, true},
        {"typed early, nothing to forget", WhileWaiting, false, false, {}, true},
        {"typed early, never read", Never, true, false, {}, true},
    };
    SetKeyringWait(20);
    const auto restore = qScopeGuard([&] {
        SetKeyringWait(0);
        SetKeyring(&keyring);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlowKeyring hanging;
        hanging.hangChanges = true;
        hanging.answerReadsOnChange = c.read == WhileWaiting;
        if (c.remembered)
            hanging.values.insert(name, EncodeRememberedPassword(QStringLiteral("alice"), QStringLiteral("pass1234")));
        SetKeyring(&hanging);
        MessageBoxRecorder boxes;
        CDlgLogin login(false);
        login.show();
        if (c.read == Before)
            hanging.Answer();
        else
            Child<QTimer>(login, "keyringTimer")->stop(); // typed before the store's time was up
        Edit(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
        Child<QCheckBox>(login, "rememberBox")->setChecked(c.ticked);
        ClickButton(login, "loginButton");
        EXPECT_EQ(login.result(), QDialog::Accepted);
        EXPECT_EQ(g_sUser, QStringLiteral("alice"));
        EXPECT_EQ(boxes.Texts(), c.boxes);
        EXPECT_EQ(hanging.changesAsked, c.asked ? QStringList{name} : QStringList());
        LogOut();
    }
}

// The password change waits for the store no longer than the login, and says when the old
// remembered password stays: the store does not answer now, and said earlier that it keeps one.
TEST_F(LoginDialogs, PasswordChangeWithASilentSecretStore)
{
    enum Earlier { Unsaid, KeepsOne, KeepsNone };
    struct Case {
        const char* name;
        Earlier earlier; // what the store said at the login
        bool readAnswered; // the change's own read
        QStringList boxes;
        bool writeAsked;
    };
    const Case cases[] = {
        {"read unanswered, one kept", KeepsOne, false, {NotReplacedNoAnswerText()}, false},
        {"read unanswered, none kept", KeepsNone, false, {}, false},
        {"read unanswered, nothing said", Unsaid, false, {}, false},
        {"write unanswered", KeepsOne, true, {NotReplacedNoAnswerText()}, true},
    };
    SetKeyringWait(20);
    const auto restore = qScopeGuard([&] {
        SetKeyringWait(0);
        SetKeyring(&keyring);
    });
    int user = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("user%1").arg(++user);
        const QString name = RememberedKeyName(id);
        MakeUser(id, QStringLiteral("oldpass1"));
        SlowKeyring hanging;
        hanging.hangChanges = true;
        if (c.earlier != KeepsNone)
            hanging.values.insert(name, EncodeRememberedPassword(id, QStringLiteral("oldpass1")));
        SetKeyring(&hanging);
        if (c.earlier != Unsaid) {
            AskRememberedPassword(id, [](IKeyring::Status, const QString&) {});
            hanging.Answer();
        }
        ASSERT_TRUE(OpenUserDB(id, QStringLiteral("oldpass1")));
        MessageBoxRecorder boxes;
        CDlgChangePass dialog;
        dialog.show();
        FillChangeForm(dialog, QStringLiteral("oldpass1"), QStringLiteral("newpass1"));
        hanging.answerReads = c.readAnswered;
        ClickButton(dialog, "changeButton");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.Texts(), c.boxes);
        // After a write the store left unanswered no removal is asked: the time is up.
        EXPECT_EQ(hanging.changesAsked, c.writeAsked ? QStringList{name} : QStringList());
        EXPECT_EQ(g_LoginSecuKey, SecuKeyOf(QStringLiteral("newpass1")));
        LogOut();
    }
}

TEST_F(LoginDialogs, RememberedPasswordsBelongToTheirHomeFolder)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    // Kept under the bare id by an earlier version: read once and moved.
    keyring.values.insert(QStringLiteral("alice"), EncodeRememberedPassword(QStringLiteral("alice"), QStringLiteral("pass1234")));
    {
        CDlgLogin login(true);
        EXPECT_EQ(Edit(login, "passwordEdit")->text(), QStringLiteral("pass1234"));
        login.done(QDialog::Rejected);
    }
    EXPECT_EQ(keyring.values.keys(), QStringList({RememberedKeyName(QStringLiteral("alice"))}));

    // Another home folder with a user of the same id sees nothing of it.
    const QString otherHome = HomeFolder() + QStringLiteral("/other");
    qputenv("PENNYWELL_HOME", QFile::encodeName(otherHome));
    MakeUser(QStringLiteral("alice"), QStringLiteral("other123"));
    CDlgLogin login(true);
    EXPECT_TRUE(Edit(login, "passwordEdit")->text().isEmpty());
    EXPECT_NE(RememberedKeyName(QStringLiteral("alice")), keyring.values.keys().value(0));
}

// A store that refuses the change the login asks of it is named: a password to remember it would
// not keep, or a remembered one it would not give up. The login goes on.
TEST_F(LoginDialogs, StoreThatRefusesAChangeIsNamed)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
    struct Case {
        const char* name;
        bool remember; // the box ticked at the login, else the remembered password is to go
        QString told;
    };
    for (const Case& c : {Case{"remember", true, NotRememberedText()}, Case{"forget", false, NotForgottenText()}}) {
        SCOPED_TRACE(c.name);
        keyring.values.clear();
        keyring.available = true;
        keyring.refuseRemove = false;
        if (!c.remember) {
            ASSERT_EQ(RememberPassword(QStringLiteral("alice"), QStringLiteral("pass1234")), IKeyring::Change::Done);
        }
        const auto stored = keyring.values;
        MessageBoxRecorder boxes;
        CDlgLogin login(false);
        login.show();
        Edit(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
        if (c.remember) {
            Child<QCheckBox>(login, "rememberBox")->click();
            keyring.available = false;
        } else {
            keyring.refuseRemove = true;
        }
        ClickButton(login, "loginButton");
        EXPECT_EQ(login.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.Texts(), QStringList({c.told}));
        EXPECT_EQ(keyring.values, stored);
        LogOut();
    }
}

TEST_F(LoginDialogs, FailedPasswordChangeKeepsRememberedPasswordAndCardKey)
{
    MakeUser(QStringLiteral("alice"), QStringLiteral("oldpass1"));
    ASSERT_TRUE(OpenUserDB(QStringLiteral("alice"), QStringLiteral("oldpass1")));
    ASSERT_EQ(RememberPassword(QStringLiteral("alice"), QStringLiteral("oldpass1")), IKeyring::Change::Done);
    SetLoginSecuKey(QStringLiteral("oldpass1"));
    const auto remembered = keyring.values;
    MessageBoxRecorder boxes;
    CDlgChangePass dialog;
    dialog.show();
    FillChangeForm(dialog, QStringLiteral("oldpass1"), QStringLiteral("newpass1"));
    {
        // The disk fills while the book is written anew.
        int writes = 0;
        const auto previous = WriteFaults::SetHandler([&](WriteFaults::Op op, const QString&, qint64) {
            return op == WriteFaults::Op::Write && ++writes > 3 ? ENOSPC : 0;
        });
        ClickButton(dialog, "changeButton");
        WriteFaults::SetHandler(previous);
    }
    EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("비밀번호를 바꾸지 못했습니다. 가계부는 이전 비밀번호 그대로입니다.\n\n")
                                          + DiskFullText(UserDBPath(QStringLiteral("alice")))}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(keyring.values, remembered);
    EXPECT_EQ(g_LoginSecuKey, SecuKeyOf(QStringLiteral("oldpass1")));
    LogOut();
    EXPECT_TRUE(OpenUserDB(QStringLiteral("alice"), QStringLiteral("oldpass1")));
}

namespace {
// When the secret store answers the dialog's read of the remembered password.
enum class StoreAnswers { BeforeTyping, AfterTheLogin, NotInTime };

struct ForgetCase {
    const char* name;
    bool allowAutoLogin; // start-up, not a re-login after a log-out
    StoreAnswers answers;
    int clicks; // on the remember box before the login, each one ticking or unticking it
    bool kept; // the remembered password is still there afterwards
};

void PrintTo(const ForgetCase& c, std::ostream* os)
{
    *os << c.name;
}

// Alice's password is remembered in a store that answers when the test says; a password the store
// fills in waits for the person (the fill-in option).
class LoginForgets : public LoginDialogs, public ::testing::WithParamInterface<ForgetCase>
{
protected:
    void SetUp() override
    {
        LoginDialogs::SetUp();
        MakeUser(QStringLiteral("alice"), QStringLiteral("pass1234"));
        store.values.insert(name, remembered);
        SetKeyring(&store);
        g_optLoginFillin.SetInt(1);
    }
    void TearDown() override
    {
        g_optLoginFillin.SetInt(0);
        SetKeyringWait(0);
        LoginDialogs::TearDown();
    }

    const QString name = RememberedKeyName(QStringLiteral("alice"));
    const QString remembered = EncodeRememberedPassword(QStringLiteral("alice"), QStringLiteral("pass1234"));
    SlowKeyring store;
};
}

// At start-up a box that is unticked only because the store has not answered yet keeps the
// remembered password; it goes when the person unticks the box, and at a re-login after a log-out,
// whose box stands unticked until the person ticks it.
TEST_P(LoginForgets, OnlyWhenThePersonUnticksTheBox)
{
    const ForgetCase& c = GetParam();
    if (c.answers == StoreAnswers::NotInTime)
        SetKeyringWait(20);
    MessageBoxRecorder boxes;
    CDlgLogin login(c.allowAutoLogin);
    login.show();
    auto* remember = Child<QCheckBox>(login, "rememberBox");
    switch (c.answers) {
    case StoreAnswers::BeforeTyping:
        store.Answer();
        EXPECT_EQ(remember->isChecked(), c.allowAutoLogin);
        break;
    case StoreAnswers::AfterTheLogin:
        EXPECT_TRUE(store.Asked());
        EXPECT_TRUE(remember->isEnabled());
        break;
    case StoreAnswers::NotInTime:
        EXPECT_TRUE(QTest::qWaitFor([&] { return !remember->isEnabled(); }, 5000));
        break;
    }
    Edit(login, "passwordEdit")->setText(QStringLiteral("pass1234"));
    for (int click = 0; click < c.clicks; ++click)
        remember->click();
    QTest::keyClick(Edit(login, "passwordEdit"), Qt::Key_Return);
    ASSERT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(g_sUser, QStringLiteral("alice"));
    // The store's late answer changes nothing either.
    store.Answer();
    EXPECT_TRUE(ProcessPostedEvents());
    EXPECT_EQ(store.values.value(name), c.kept ? remembered : QString());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Logins, LoginForgets,
    ::testing::Values(ForgetCase{"TypedBeforeTheStoreAnswers", true, StoreAnswers::AfterTheLogin, 0, true},
                      ForgetCase{"TypedAfterTheStoresTimeWasUp", true, StoreAnswers::NotInTime, 0, true},
                      ForgetCase{"TickedAndUntickedBeforeTheStoreAnswers", true, StoreAnswers::AfterTheLogin, 2, false},
                      ForgetCase{"UntickedOnceTheStoreTickedIt", true, StoreAnswers::BeforeTyping, 1, false},
                      ForgetCase{"UntickedAndTickedAgain", true, StoreAnswers::BeforeTyping, 2, true},
                      ForgetCase{"AfterALogOutUntouched", false, StoreAnswers::BeforeTyping, 0, false},
                      ForgetCase{"AfterALogOutTypedBeforeTheStoreAnswers", false, StoreAnswers::AfterTheLogin, 0, false},
                      ForgetCase{"AfterALogOutTickedAndUnticked", false, StoreAnswers::BeforeTyping, 2, false}),
    [](const ::testing::TestParamInfo<ForgetCase>& param) { return std::string(param.param.name); });
