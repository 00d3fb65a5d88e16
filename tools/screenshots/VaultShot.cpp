// Renders an opened security-card vault over a demonstration book into a PNG file
// (docs/screenshots/vault.png unless a path is given): a made-up bank's card with its memo,
// information lines and 51 number pairs, opened for editing. Run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_vault docs/screenshots/vault.png
#include "security/KeyDerivation.h"
#include "security/RememberedLogin.h"
#include "security/SecuVault.h"
#include "security/ui/CDlgSecurity.h"
#include "store/CADODatabase.h"
#include "store/SecuStore.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const QString kCardPassword = QStringLiteral("card-demo1");

// A demonstration card: every code made up, the same on every run.
int StoreDemoCard(const QString& title)
{
    Key256 key{};
    const QString check = DeriveSecuKey(kCardPassword, key);
    int id = -1;
    if (!InsertSecu(title, check, id))
        return -1;
    SecuNumbers numbers;
    for (int i = 0; i < SecuNumberBytes; ++i)
        numbers[static_cast<std::size_t>(i)] = static_cast<unsigned char>((i * 37 + 11) % 100);
    const QStringList lines{QStringLiteral("카드 일련번호 0123-4567"), QStringLiteral("고객센터 1588-0000"), QString(), QString()};
    const QString memo = QStringLiteral("인터넷뱅킹 아이디 hanbit77\n이체 한도 하루 500만원");
    if (!UpdateSecu(id, check, EncryptSecuText(memo, key), EncryptSecuText(JoinSecuInfoLines(lines), key),
                    EncryptSecuNumbers(numbers, key), title))
        return -1;
    return id;
}
}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/vault.png"));
    if (!shots::CreateDemoBook())
        return 1;
    SetLoginSecuKey(QStringLiteral("demo-pass"));
    StoreDemoCard(QStringLiteral("새싹저축은행"));
    const int id = StoreDemoCard(QStringLiteral("한빛은행"));

    int code = 1;
    if (id >= 0) {
        auto* vault = new CDlgSecurity([] { return QPoint(); });
        vault->show();
        shots::Wait(100);
        vault->OpenCard(id, kCardPassword, true);
        shots::Wait(100);
        if (vault->grab().save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
        vault->close();
    }
    g_db.Close();
    return code;
}
