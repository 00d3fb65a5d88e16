// A vault cell dragged with the real pointer into another program's line edit, on the private X
// server, with Qt's own drag: the other program fetches the text after the button is let go, and
// must still get it.
#include "security/ui/CDragEdit.h"
#include "tests/security/X11VaultFixture.h"
#include "tests/support/RunningProcess.h"
#include "tests/support/gui/XTestPointer.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
constexpr int kWaitMs = 20000;

// What the other program has written on its standard output so far, line by line.
struct Target {
    RunningProcess running;
    QStringList said;

    void Read()
    {
        while (running.process.canReadLine())
            said << QString::fromUtf8(running.process.readLine()).trimmed();
    }
    QString LineStartingWith(const QString& head)
    {
        Read();
        for (const QString& line : said) {
            if (line.startsWith(head))
                return line;
        }
        return {};
    }
};

using VaultDragOut = X11VaultTest;
}

TEST_F(VaultDragOut, ACellDroppedIntoAnotherProgramArrivesThere)
{
    XTestPointer pointer;
    if (!pointer.IsUsable())
        GTEST_SKIP() << "the X server has no XTest extension";
    Target target;
    target.running.process.start(QStringLiteral(PW_DROP_TARGET_PATH), QStringList());
    QString ready;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(ready = target.LineStartingWith(QStringLiteral("ready "))).isEmpty(); }, kWaitMs));
    const QStringList place = ready.split(QLatin1Char(' '));
    ASSERT_EQ(place.size(), 5);
    const QPoint into(place[1].toInt() + place[3].toInt() / 2, place[2].toInt() + place[4].toInt() / 2);

    SecuNumbers numbers;
    numbers.fill(SecuEmptyNumber);
    numbers[0] = 7;
    StoreCard(QString(), QStringLiteral("110-234-567890"), numbers);
    auto* vault = new CDlgSecurity;
    vault->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vault));
    ChooseCard(*vault);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Selection);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Clipboard);

    struct Case {
        const char* cell;
        QString arrives;
    };
    const Case cases[] = {
        {"firstEdit01", QStringLiteral("07")},
        {"infoEdit1", QStringLiteral("110234567890")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        auto* cell = Child<QLineEdit>(*vault, c.cell);
        ASSERT_EQ(cell->echoMode(), QLineEdit::Password) << "shown masked";
        const CDragEdit* drag = cell->findChild<CDragEdit*>();
        ASSERT_TRUE(drag);
        target.said.clear();
        pointer.MoveTo(cell->mapToGlobal(cell->rect().center()));
        pointer.LeftButton(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return drag->DragState() == CDragEdit::Pressed; }, kWaitMs));

        // Qt's drag runs a loop of its own: the hand moves on over the other program, a pixel to
        // and fro, until that program has seen the drag move over it twice (so this side has its
        // answer), and lets go there.
        QTimer hand;
        int step = 0;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            target.Read();
            if (target.said.count(QStringLiteral("over")) >= 2) {
                hand.stop();
                pointer.LeftButton(false);
                return;
            }
            pointer.MoveTo(into + QPoint(step++ % 2, 0));
        });
        hand.start(10);
        QString dropped;
        const bool arrived = QTest::qWaitFor([&] { return !(dropped = target.LineStartingWith(QStringLiteral("dropped"))).isEmpty(); }, kWaitMs);
        hand.stop();
        pointer.LeftButton(false);
        ASSERT_TRUE(arrived) << target.said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dropped.mid(7).trimmed(), c.arrives);
        ASSERT_TRUE(QTest::qWaitFor([&] { return drag->DragState() == CDragEdit::Idle; }, kWaitMs));
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("before"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("before"));
}
