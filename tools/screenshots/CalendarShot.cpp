// Renders the program's main window in calendar mode (or on the panel whose index follows the
// path) over a small demonstration book into a PNG file (docs/screenshots/calendar.png unless a
// path is given). Everything happens in a temporary home folder with the clock on 15 December
// 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_calendar docs/screenshots/calendar.png
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_calendar docs/screenshots/main-window.png 0
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_calendar docs/screenshots/list-mode.png 4
#include "app/CChildView.h"
#include "app/CMainFrame.h"
#include "app/CPWBApp.h"
#include "app/ProgramHooks.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Clock.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/DayInfoStore.h"
#include "store/MemoStore.h"
#include "store/TransferStore.h"
#include "store/UserDB.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <map>

namespace {
// Name of the user whose book Seed creates.
const QString kUser = QStringLiteral("가계부");

// Stands in for account keys in the booking table, since the real keys exist only once Seed has
// created the accounts. AccountKey translates them, with None becoming -1.
enum Acct { None, Bank, Card, Cash, Savings };
enum { Income = TransType::Income, Expense = TransType::Expense, Transfer = TransType::Transfer };

// December 2026: pay day, fixed costs, everyday spending, savings and a busy Christmas Eve.
struct Booking {
    // Day of December 2026; Seed supplies the year and month.
    int day;
    int type;
    // UTF-8 name that must equal a minor category made in Seed. A name missing from m_minors would
    // be looked up as key 0.
    const char* minor;
    double money;
    // Income fills only the receiving account, an expense only the paying one, and a transfer
    // both.
    Acct from;
    Acct to;
    int attribute;
    const char* memo;
};
// All rows are booked, including those after the 15th, which is the program's today, so the later
// part of the calendar is filled too.
const Booking kBookings[] = {
    {1, Income, "월급", 3200000, None, Bank, 0, "12월 급여"},
    {1, Expense, "관리비", 185000, Bank, None, 7, "11월분"},
    {3, Expense, "외식", 32000, Card, None, 2, "팀 점심"},
    {5, Transfer, "현금인출", 200000, Bank, Cash, 5, ""},
    {8, Expense, "버스", 1450, Cash, None, 2, ""},
    {10, Expense, "휴대폰", 55000, Bank, None, 7, "요금"},
    {12, Expense, "장보기", 87300, Card, None, 2, "주말 장보기"},
    {15, Income, "중고판매", 45000, None, Cash, 0, "책상"},
    {15, Expense, "외식", 12000, Cash, None, 2, "점심"},
    {15, Expense, "영화", 28000, Card, None, 3, "2인"},
    {15, Expense, "간식", 4800, Cash, None, 2, "커피"},
    {19, Expense, "주유", 70000, Card, None, 2, ""},
    {20, Expense, "적금", 300000, Bank, None, 8, "정기적금"},
    {20, Transfer, "펀드", 300000, Bank, Savings, 6, "적립식 펀드"},
    {24, Expense, "선물", 120000, Card, None, 4, "성탄 선물"},
    {24, Income, "상여금", 500000, None, Bank, 0, "연말 상여"},
};

// Creates the user's book and fills it. Accounts and categories come first, and their keys are
// remembered in the members, because the bookings refer to both by key.
class DemoBook
{
public:
    // Returns false at once when the user's book cannot be created. Later failures of bookings,
    // memos or the anniversary are collected in the result instead of stopping the work.
    bool Seed()
    {
        // Emptied before the book is created, and after main has called InstallProgramHooks, so no
        // import hook is in place here and the categories come from the calls below.
        UserDBHooks::importDefaultCodes = {};
        if (!CreateUserDB(kUser, QStringLiteral("demo-pass")))
            return false;
        using shots::Account;
        using shots::Kind;
        const int bankKind = Kind(QStringLiteral("통장"), AccType::BankAccount);
        const int cardKind = Kind(QStringLiteral("신용카드"), AccType::CreditCard);
        const int cashKind = Kind(QStringLiteral("현금"), AccType::General);
        m_bank = Account(bankKind, QStringLiteral("급여통장"), 2450000);
        m_card = Account(cardKind, QStringLiteral("생활카드"), 0);
        m_cash = Account(cashKind, QStringLiteral("지갑"), 85000);
        m_savings = Account(bankKind, QStringLiteral("적금통장"), 3600000);
        // The status bar shows the pay account and the card.
        g_optJango1.SetInt(m_bank);
        // Both options hold account keys, so they can be set only after the accounts exist.
        g_optJango2.SetInt(m_card);

        // Every minor name used in kBookings has to appear in one of these calls before the
        // booking loop starts.
        Category(ItemKind::Income, QStringLiteral("급여"), {QStringLiteral("월급"), QStringLiteral("상여금")});
        Category(ItemKind::Income, QStringLiteral("기타수입"), {QStringLiteral("중고판매")});
        Category(ItemKind::Expense, QStringLiteral("식비"), {QStringLiteral("외식"), QStringLiteral("장보기"), QStringLiteral("간식")});
        Category(ItemKind::Expense, QStringLiteral("주거"), {QStringLiteral("관리비")});
        Category(ItemKind::Expense, QStringLiteral("통신"), {QStringLiteral("휴대폰")});
        Category(ItemKind::Expense, QStringLiteral("교통"), {QStringLiteral("버스"), QStringLiteral("주유")});
        Category(ItemKind::Expense, QStringLiteral("문화"), {QStringLiteral("영화"), QStringLiteral("도서")});
        Category(ItemKind::Expense, QStringLiteral("경조사"), {QStringLiteral("선물")});
        Category(ItemKind::Expense, QStringLiteral("저축"), {QStringLiteral("적금")});
        Category(ItemKind::Transfer, QStringLiteral("계좌이체"), {QStringLiteral("현금인출"), QStringLiteral("펀드")});

        // With &= each insert is still tried after a failure, but one failure keeps the result
        // false.
        bool ok = true;
        for (const Booking& booking : kBookings) {
            _tagTransfer t;
            t.year = 2026;
            t.month = 12;
            t.day = booking.day;
            t.type = booking.type;
            t.ttype = booking.attribute;
            t.low = m_minors[QString::fromUtf8(booking.minor)];
            t.money = booking.money;
            // For the pay booking, None gives -1 as the source and Bank gives the key in m_bank as
            // the target.
            t.from = AccountKey(booking.from);
            t.to = AccountKey(booking.to);
            t.memo = QString::fromUtf8(booking.memo);
            ok &= InsertTransfer(t);
        }
        ok &= SaveMemo(2026, 12, 24, QStringLiteral("성탄 전야 모임"), QStringLiteral("7시, 케이크 찾기"));
        ok &= SaveMemo(2026, 12, 31, QStringLiteral("가계부 결산"), QString());
        _tagDayInfoRow anniversary;
        anniversary.month = 12;
        anniversary.day = 18;
        anniversary.isholi = true;
        anniversary.name = QStringLiteral("결혼기념일");
        ok &= InsertDayInfo(anniversary);
        return ok;
    }

private:
    // Adds a major category with parent -1, then its minors under the key just received. The
    // minors are remembered by name alone, so a name repeated under another major would replace
    // the earlier key.
    void Category(int kind, const QString& major, const QStringList& minors)
    {
        int majorKey = -1;
        InsertItem(kind, major, &majorKey, 0, -1, -1, QString());
        for (const QString& minor : minors) {
            int key = -1;
            InsertItem(kind, minor, &key, 0, majorKey, -1, QString());
            m_minors[minor] = key;
        }
    }
    // Needs the members set by Seed; before that every account yields -1.
    int AccountKey(Acct account) const
    {
        // The default branch serves None, where -1 means that the booking has no account on that
        // side.
        switch (account) {
        case Bank: return m_bank;
        case Card: return m_card;
        case Cash: return m_cash;
        case Savings: return m_savings;
        default: return -1;
        }
    }

    // Stay at -1 until Seed has created the accounts.
    int m_bank = -1, m_card = -1, m_cash = -1, m_savings = -1;
    std::map<QString, int> m_minors;
};
}

// Prepares the stored window settings, then runs the real application object with a login step
// that builds the book, and grabs its main frame. The exit code is 0 only when the image was
// saved.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/calendar.png"));
    const QStringList arguments = QApplication::arguments();
    // Argument 0 is the program and 1 the path, so a panel index is present only from three
    // arguments on. Text that is not a number becomes panel 0, as toInt returns 0 on failure.
    const int panel = arguments.size() > 2 ? arguments[2].toInt() : int(CChildView::PanelCalendar);

    // Written before the application starts, because the frame picks its panel from the stored
    // last position.
    CIniSection lastPos(QStringLiteral("LastPos"));
    lastPos.WriteString(QStringLiteral("rcPos"), QStringLiteral("0,0,1180,760"));
    lastPos.WriteInt(QStringLiteral("iLastPanel"), panel);

    int code = 1;
    {
        CPWBApp app({QStringLiteral("pennywell")});
        InstallProgramHooks(app);
        DemoBook book;
        // Takes the place of an interactive login. The book is captured by reference, so it must
        // still exist whenever this step is called.
        app.loginStep = [&book] {
            if (!book.Seed())
                return false;
            // Reached only after the book was filled, so the calendar data is never installed over
            // a half-made book.
            InstallBookCalData();
            return true;
        };
        // The frame is tested as well, since the code below uses its pointer without another
        // check.
        if (app.InitInstance() && app.MainFrame()) {
            // The frame shows the last panel (calendar mode) after its start-up timer.
            shots::Wait(600);
            if (app.MainFrame()->grab().save(output)) {
                std::printf("%s\n", qPrintable(output));
                code = 0;
            }
            // Closed whether or not the image could be saved.
            app.MainFrame()->close();
        } else {
            std::fprintf(stderr, "the demonstration book could not be made\n");
        }
        // Runs on the failure path too, so start-up is always paired with this call.
        app.ExitInstance();
    }
    return code;
}
