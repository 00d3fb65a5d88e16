#pragma once
#include "security/KeyDerivation.h"
#include "security/RememberedLogin.h"
#include "security/SecuVault.h"
#include "security/ui/CDlgPassword2.h"
#include "security/ui/CDlgSecurity.h"
#include "store/SecuStore.h"
#include "tests/store/BookFixture.h"
#include "tests/support/gui/WidgetHelpers.h"
#include "tests/support/gui/X11Test.h"

#include <QComboBox>
#include <QLineEdit>

// A real book with the login done, on the private X server (skipped where there is none); every
// vault window closed after each test.
class X11VaultTest : public BookTest
{
protected:
    static inline const QString kCardPassword = QStringLiteral("card-pass1");

    void SetUp() override
    {
        if (!NoX11Display().isEmpty())
            GTEST_SKIP() << "no X display: " << NoX11Display().toStdString();
        BookTest::SetUp();
        SetLoginSecuKey(QStringLiteral("login-pass"));
    }
    void TearDown() override
    {
        if (!NoX11Display().isEmpty())
            return;
        CDlgSecurity::CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_LoginSecuKey.fill(0);
        BookTest::TearDown();
    }

    // Stores the card "농협" with its memo, first information line and numbers.
    static void StoreCard(const QString& memo, const QString& line, const SecuNumbers& numbers)
    {
        Key256 key{};
        const QString check = DeriveSecuKey(kCardPassword, key);
        int id = -1;
        ASSERT_TRUE(InsertSecu(QStringLiteral("농협"), check, id));
        ASSERT_TRUE(UpdateSecu(id, check, memo.isEmpty() ? QString() : EncryptSecuText(memo, key),
                               EncryptSecuText(JoinSecuInfoLines({line}), key), EncryptSecuNumbers(numbers, key),
                               QStringLiteral("농협")));
    }

    // The user chooses the card in the vault's list and gives its password: shown read-only.
    static void ChooseCard(CDlgSecurity& vault)
    {
        WhenModal<CDlgPassword2>([](CDlgPassword2& dialog) {
            Child<QLineEdit>(dialog, "passwordEdit")->setText(kCardPassword);
            ClickButton(dialog, "okButton");
        });
        auto* cards = Child<QComboBox>(vault, "cardCombo");
        cards->setCurrentIndex(0);
        emit cards->activated(0);
    }
};
