/*
 * Runs the option dialog against an ini file and a book with accounts, checking what it shows and
 * what OK writes. Values are put into the file before the dialog is built, the controls are
 * changed, a button is clicked, and the file is read back key by key. Tests that loop over cases
 * delete the file, store the starting value and reset the option objects each time, so no case
 * sees the choices of the one before. Other tests cover refused input, a failing disk and accounts
 * that cannot be read.
 */
#include "controls/CDlgOption.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Messages.h"
#include "store/AccountStore.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/DataChangedCounter.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <optional>

using namespace master_data;

namespace {
const QString kMain = QStringLiteral("Main");

// The thirteen keys the dialog saves: key, whether it is in the user's section, declared default.
struct BoundKey {
    const char* key;
    // True puts the key in the section of the placeholder user, false in "Main".
    bool perUser;
    // What OK writes for the key when the file did not exist. For the two balance accounts that is
    // -1, which stands for no account chosen.
    int defaultValue;
};
const BoundKey kBoundKeys[] = {
    {"Money4Digit", false, 0},    {"bRunAutoupdate", false, 1}, {"bBasisDay", false, 1},        {"iCalMode", true, 0},
    {"iJango1", true, -1},        {"iJango2", true, -1},        {"bOneInstance", false, 1},     {"bBackupMDB", false, 1},
    {"bUseItemAutocomp", false, 1}, {"bTransMoneyFocus", false, 0}, {"bLoginFillin", false, 0}, {"bDollorDot", false, 0},
    {"bAllowZero", false, 0},
};

CIniSection Section(bool perUser)
{
    return CIniSection(perUser ? PlaceholderUserSection() : kMain);
}

// The key's text in the ini file, "-" when it is missing.
QString Stored(const char* key, bool perUser = false)
{
    // The options are stored as whole numbers, so "-" cannot be confused with a stored value, not
    // even with "-1".
    return Section(perUser).GetString(QString::fromLatin1(key), QStringLiteral("-"));
}

void Store(const char* key, int value, bool perUser = false)
{
    Section(perUser).WriteInt(QString::fromLatin1(key), value);
}

// Adds nothing to BookTest; it only gives these tests a suite name of their own.
class OptionDialogTest : public BookTest
{
};
}

TEST_F(OptionDialogTest, ShowsEachOptionAndSavesWhatItsControlHolds)
{
    // The accounts have to exist before the dialog is built, because it reads them while it is
    // being constructed.
    const int kind = Kind(QStringLiteral("통장"), AccType::BankAccount);
    const int salary = Account(kind, QStringLiteral("급여"));
    const int savings = Account(kind, QStringLiteral("비상금"));
    // Every option away from its default.
    struct Check {
        const char* name;
        const char* key;
        int stored;
    };
    const Check checks[] = {
        {"oneInstanceCheck", "bOneInstance", 0}, {"money4DigitCheck", "Money4Digit", 1}, {"autoupdateCheck", "bRunAutoupdate", 0},
        {"backupCheck", "bBackupMDB", 0},        {"autocompCheck", "bUseItemAutocomp", 0}, {"loginFillinCheck", "bLoginFillin", 1},
        {"dollorDotCheck", "bDollorDot", 1},     {"allowZeroCheck", "bAllowZero", 1},
    };
    for (const Check& c : checks)
        Store(c.key, c.stored);
    Store("bBasisDay", 25);
    Store("bTransMoneyFocus", 1);
    Store("iCalMode", 1, true);
    // The two combos get different accounts, in the opposite order to their creation, so mixing up
    // the two keys would be noticed.
    Store("iJango1", savings, true);
    Store("iJango2", salary, true);
    // A per-user option the dialog does not handle, stored to check that OK leaves it alone.
    Store("bAppendSum", 0, true);

    MessageBoxRecorder boxes;
    CDlgOption dialog({});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("옵션"));
    for (const Check& c : checks) {
        SCOPED_TRACE(c.name);
        QCheckBox* box = Child<QCheckBox>(dialog, c.name);
        EXPECT_EQ(box->isChecked(), c.stored != 0);
        // Flips each box against the stored value: a stored 0 shows unchecked and is now checked,
        // so OK has to write 1. A box that is not saved would keep its old value and fail below.
        box->setChecked(c.stored == 0);
    }
    auto* basisDay = Child<QLineEdit>(dialog, "basisDayEdit");
    auto* calMode = Child<QComboBox>(dialog, "calModeCombo");
    auto* focus = Child<QComboBox>(dialog, "focusCombo");
    auto* jango1 = Child<QComboBox>(dialog, "jango1Combo");
    auto* jango2 = Child<QComboBox>(dialog, "jango2Combo");
    EXPECT_EQ(basisDay->text(), QStringLiteral("25"));
    EXPECT_EQ(calMode->currentText(), QStringLiteral("[저축/투자 , 전체-고정지출-저축/투자] 방식으로 사용"));
    EXPECT_EQ(focus->currentText(), QStringLiteral("금액으로 포커스 이동"));
    EXPECT_EQ(jango1->currentData().toInt(), savings);
    EXPECT_EQ(jango2->currentData().toInt(), salary);
    // Just the two accounts. There is no entry for "none"; that state is an index of -1.
    EXPECT_EQ(jango1->count(), 2);

    basisDay->setText(QStringLiteral("0"));
    calMode->setCurrentIndex(0);
    focus->setCurrentIndex(0);
    // Looked up by account key, so the test does not depend on the order of the entries.
    jango1->setCurrentIndex(jango1->findData(salary));
    // Clears the selection, which OK has to save as -1.
    jango2->setCurrentIndex(-1);
    ClickButton(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Last().toStdString();

    for (const Check& c : checks)
        EXPECT_EQ(Stored(c.key), QString::number(c.stored == 0 ? 1 : 0)) << c.key;
    EXPECT_EQ(Stored("bBasisDay"), QStringLiteral("0"));
    EXPECT_EQ(Stored("bTransMoneyFocus"), QStringLiteral("0"));
    EXPECT_EQ(Stored("iCalMode", true), QStringLiteral("0"));
    EXPECT_EQ(Stored("iJango1", true), QString::number(salary));
    EXPECT_EQ(Stored("iJango2", true), QStringLiteral("-1"));
    // The list mode's option is not the dialog's.
    EXPECT_EQ(Stored("bAppendSum", true), QStringLiteral("0"));
}

TEST_F(OptionDialogTest, OkOnAMissingIniWritesEveryBoundKey)
{
    // Creating the fixture must not have written the file already, or the defaults checked below
    // might not come from the dialog.
    ASSERT_FALSE(QFile::exists(IniPath()));
    CDlgOption dialog({});
    ClickButton(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (const BoundKey& bound : kBoundKeys)
        EXPECT_EQ(Stored(bound.key, bound.perUser), QString::number(bound.defaultValue)) << bound.key;
    // OK writes the keys bound to its controls and does not create this one.
    EXPECT_EQ(Stored("bAppendSum", true), QStringLiteral("-"));
}

TEST_F(OptionDialogTest, BasisDayFrom0To31)
{
    struct Case {
        const char* typed;
        const char* saved; // nullptr: refused
    };
    // 32 and -1 lie just outside the two ends of the range and are refused. An empty text and
    // "abc" count as 0, which is within the range, so they are saved as "0".
    const Case cases[] = {{"32", nullptr}, {"-1", nullptr}, {"", "0"}, {"abc", "0"}, {"15", "15"}, {"31", "31"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QFile::remove(IniPath());
        // 7 is none of the values typed, so a save that should not have happened would show.
        Store("bBasisDay", 7);
        ResetAllOptions();
        MessageBoxRecorder boxes;
        CDlgOption dialog({});
        // Shown first, because a refused value is recognised by the dialog still being visible
        // after OK.
        dialog.show();
        Child<QLineEdit>(dialog, "basisDayEdit")->setText(QString::fromUtf8(c.typed));
        ClickButton(dialog, "okButton");
        if (c.saved) {
            EXPECT_TRUE(boxes.Texts().isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(Stored("bBasisDay"), QString::fromLatin1(c.saved));
        } else {
            EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("기준일은 0에서 31사이의 숫자입니다.")});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Stored("bBasisDay"), QStringLiteral("7"));
            // The key was missing before, so finding it would mean that OK had written other
            // options before it checked the day.
            EXPECT_EQ(Stored("Money4Digit"), QStringLiteral("-")) << "nothing is saved";
        }
    }
}

TEST_F(OptionDialogTest, AccountsThatNoLongerExistShowNoSelectionAndSaveMinusOne)
{
    const int kind = Kind(QStringLiteral("현금"), AccType::General);
    const int wallet = Account(kind, QStringLiteral("지갑"));
    const int gone = Account(kind, QStringLiteral("옛 지갑"));
    // The key belonged to a real account until now, so the file points to one that has since been
    // removed.
    ASSERT_TRUE(DeleteAccount(gone));
    Store("iJango1", gone, true);
    Store("iJango2", gone, true);

    CDlgOption dialog({});
    for (const char* name : {"jango1Combo", "jango2Combo"}) {
        auto* combo = Child<QComboBox>(dialog, name);
        EXPECT_EQ(combo->currentIndex(), -1) << name;
        // The remaining account is the only entry, yet it is not selected in place of the deleted
        // one.
        EXPECT_EQ(combo->findData(wallet), 0) << name;
        EXPECT_EQ(combo->count(), 1) << name;
    }
    ClickButton(dialog, "okButton");
    // Resets the option objects before they are asked, so the -1 has to come from what OK saved.
    ResetAllOptions();
    EXPECT_EQ(g_optJango1.Get(), -1);
    EXPECT_EQ(g_optJango2.Get(), -1);
}

TEST_F(OptionDialogTest, BalanceCombosShowAnAccountWithItsBalanceUncut)
{
    const int kind = Kind(QStringLiteral("은행통장"), AccType::BankAccount);
    const int bank = Account(kind, QStringLiteral("국민은행"), 3500000);
    Store("iJango1", bank, true);
    Store("iJango2", bank, true);
    CDlgOption dialog({});
    dialog.show();
    // The combos have their final widths only once the dialog has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const char* name : {"jango1Combo", "jango2Combo"}) {
        auto* combo = Child<QComboBox>(dialog, name);
        ASSERT_EQ(combo->currentText(), QStringLiteral("은행통장 > 국민은행 (3,500,000원)"));
        // A combo as wide as that entry needs.
        QComboBox probe;
        // The size hint depends on the font, so the probe takes the combo's own. With
        // AdjustToContents its hint covers the whole entry plus the frame and arrow.
        probe.setFont(combo->font());
        probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        probe.addItem(combo->currentText());
        EXPECT_GE(combo->width(), probe.sizeHint().width()) << name;
    }
}

TEST_F(OptionDialogTest, OkTellsTheFrameOnceAndRebuildsTheIndexWhileCompletionIsOn)
{
    struct Case {
        const char* name;
        int stored;    // bUseItemAutocomp before
        bool checked;  // the box at OK
        bool ok;
        // The index is rebuilt when OK finds the box checked, whether or not it changed: "left on"
        // rebuilds once, "switched off" and "cancelled" do not.
        int rebuilds;
    };
    const Case cases[] = {
        {"left on", 1, true, true, 1},
        {"switched on", 0, true, true, 1},
        {"switched off", 1, false, true, 0},
        {"left off", 0, false, true, 0},
        {"cancelled", 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(IniPath());
        Store("bUseItemAutocomp", c.stored);
        ResetAllOptions();
        DataChangedCounter frame;
        // Registered before OK is clicked, so that the counter receives the notice.
        SetMainFrameObject(&frame);
        int rebuilds = 0;
        CDlgOption dialog([&] { ++rebuilds; });
        Child<QCheckBox>(dialog, "autocompCheck")->setChecked(c.checked);
        ClickButton(dialog, c.ok ? "okButton" : "cancelButton");
        EXPECT_EQ(rebuilds, c.rebuilds);
        EXPECT_EQ(frame.Changes(), c.ok ? 1 : 0);
        // The counter is a local of this pass; the global pointer must be cleared before it goes
        // out of scope.
        SetMainFrameObject(nullptr);
        // After Cancel the file still holds the stored value, although the box was changed.
        EXPECT_EQ(Stored("bUseItemAutocomp"), QString::number(c.ok ? int(c.checked) : c.stored));
        // OK writes the untouched options too, here with the default 1; after Cancel the key is
        // still missing.
        EXPECT_EQ(Stored("bBasisDay"), c.ok ? QStringLiteral("1") : QStringLiteral("-"));
    }
}

// A settings file the disk refuses: OK says why and the dialog stays open with the choices made,
// each option as the file holds it; once the disk lets it, OK saves.
TEST_F(OptionDialogTest, ARefusedSaveSaysWhyAndKeepsTheChoices)
{
    struct Case {
        const char* name;
        int error;
        const char* cause;
    };
    // Each error code has its own sentence, which the message shows below the path of the file.
    const Case cases[] = {
        {"full disk", ENOSPC, "디스크 공간이 부족합니다."},
        {"input/output error", EIO, "파일을 쓰는 중 입출력 오류가 발생했습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(IniPath());
        Store("bAllowZero", 0);
        ResetAllOptions();
        // Comparing the raw bytes also catches a file that was truncated or rewritten with the
        // same values.
        const QByteArray before = FileBytes(IniPath());
        MessageBoxRecorder boxes;
        CDlgOption dialog({});
        dialog.show();
        auto* allowZero = Child<QCheckBox>(dialog, "allowZeroCheck");
        allowZero->setChecked(true);
        {
            // The refusal lasts only for this block, so the second OK further down meets a working
            // disk.
            RefusedFile refused(IniPath(), c.error);
            ClickButton(dialog, "okButton");
        }
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("다음 파일을 저장하지 못했습니다.\n%1\n\n%2").arg(IniPath(), QString::fromUtf8(c.cause))});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(allowZero->isChecked());
        EXPECT_EQ(FileBytes(IniPath()), before);
        // After the refused save the option agrees with the file, off, while the box still shows
        // the user's choice, on.
        EXPECT_FALSE(g_optAllowZero.IsOn());

        // The same dialog again with nothing entered anew, which shows that the choice survived
        // the failure.
        ClickButton(dialog, "okButton");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Stored("bAllowZero"), QStringLiteral("1"));
        EXPECT_TRUE(g_optAllowZero.IsOn());
    }
}

// Accounts that cannot be read are not offered as none: the dialog closes as it opens, and the
// balances the status bar shows stay the ones chosen.
TEST_F(OptionDialogTest, AccountsThatCannotBeReadCloseTheDialogAndKeepTheChoice)
{
    const int salary = Account(Kind(QStringLiteral("통장"), AccType::BankAccount), QStringLiteral("급여"));
    Store("iJango1", salary, true);
    MessageBoxRecorder boxes;
    // Held in an optional so the fault can be ended by reset() right after the constructor. It has
    // to be in place before the dialog is built, as that is when the accounts are read.
    std::optional<ReadFailsOnce> failing(std::in_place, QStringLiteral("select  t_account.a_key"));
    CDlgOption dialog(nullptr);
    failing.reset();
    dialog.show();
    // The dialog does not close within show() but when its posted events are handled, so they have
    // to run before it is checked.
    ASSERT_TRUE(ProcessPostedEvents());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
    // Had the dialog been usable with empty combos, OK would have replaced this account with -1.
    EXPECT_EQ(Stored("iJango1", true), QString::number(salary));
}
