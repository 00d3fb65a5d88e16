#include "app/CChildView.h"
#include "app/CDlgPanel.h"
#include "controls/CDbEdit.h"
#include "controls/CDbListCtrl.h"
#include "manage/CDlgAccount.h"
#include "manage/CDlgAccountKind.h"
#include "manage/CDlgAcctypeModal.h"
#include "manage/CDlgCheck.h"
#include "output/AppPrinter.h"
#include "output/CListPrintSetup.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/COption.h"
#include "platform/Commands.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/WriteFaults.h"
#include "store/AccountStore.h"
#include "store/BookSummary.h"
#include "store/DataHelpers.h"
#include "store/UserDB.h"
#include "tests/store/FailedReads.h"
#include "tests/store/MasterDataBuilders.h"
#include "tests/support/DataChangedCounter.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ShellRecorder.h"
#include "tests/support/gui/PdfText.h"
#include "tests/support/gui/PrintDialogRecorder.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <functional>

using book_fixture::Rows;
using namespace master_data;

namespace {
// The form's fields in the page's order: kind, name, number, balance, valuation, rate, term,
// maturity, monthly payment, profit, transfer day, memo.
const char* const kFormEdits[] = {"nameEdit",    "numberEdit",   "balanceEdit", "valuationEdit",   "rateEdit",
                                  "termEdit",    "maturityEdit", "monthlyEdit", "profitEdit",      "transferDayEdit"};

// Gives twelve texts: the kind at 0, the ten edits at 1 to 10 and the memo at 11. FillForm takes
// the same layout, so a snapshot can be compared by position; [1] is the name. A cleared form
// equals QStringList(12, QString()), because a null and an empty QString compare equal.
QStringList FormTexts(const QWidget& page)
{
    QStringList texts{Child<QComboBox>(page, "kindCombo")->currentText()};
    for (const char* name : kFormEdits)
        texts << Child<QLineEdit>(page, name)->text();
    texts << Child<QPlainTextEdit>(page, "memoEdit")->toPlainText();
    return texts;
}

// Fills the form as the user types it; the kind is chosen by its name.
void FillForm(const QWidget& page, const QStringList& texts)
{
    // The list must hold twelve entries in the order FormTexts gives them, as the indexes below
    // are not checked. A kind name that the combo lacks gives -1 from findText, which leaves the
    // combo with no choice.
    auto* kind = Child<QComboBox>(page, "kindCombo");
    kind->setCurrentIndex(kind->findText(texts[0]));
    // The offset of one skips the kind: kFormEdits[0], the name, takes texts[1], and
    // kFormEdits[9], the transfer day, takes texts[10].
    for (int i = 0; i < 10; ++i)
        Child<QLineEdit>(page, kFormEdits[i])->setText(texts[i + 1]);
    Child<QPlainTextEdit>(page, "memoEdit")->setPlainText(texts[11]);
}

// The cells are taken as displayed, with their digit grouping, so a comparison covers the
// formatting as well as the values.
QStringList RowTexts(const CDbListCtrl& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        texts << list.GetItemText(row, column);
    return texts;
}

// Column 1 (the name) of every row.
QStringList Names(const CDbListCtrl& list)
{
    // Entry i belongs to row i, and SelectByName relies on this to turn a position in the result
    // into a row number.
    QStringList names;
    for (int row = 0; row < list.GetItemCount(); ++row)
        names << list.GetItemText(row, 1);
    return names;
}

QString SelectedName(const CDbListCtrl& list)
{
    // With no row selected the row is negative and the result is a null string, which also equals
    // an empty name.
    const int row = list.GetSelectedItem();
    return row < 0 ? QString() : list.GetItemText(row, 1);
}

// Selects the way a click on the row would matter to the page: through the list, so that the page
// fills its form. Of two rows with the same name the first is taken, so tests that select by name
// give their accounts different names.
void SelectByName(CDbListCtrl& list, const QString& name)
{
    const int row = static_cast<int>(Names(list).indexOf(name));
    // A failed ASSERT leaves only this helper, and the calling test goes on. The name is printed
    // because the row number alone would say little.
    ASSERT_GE(row, 0) << name.toStdString();
    list.SelectItem(row, true);
}

// The labelled totals in the order capital, debt, valuation, long term, real. Tests index into
// this: [0] is the capital, [1] the debt and [4] the real total.
QStringList Totals(const QWidget& page)
{
    QStringList texts;
    for (const char* name : {"capitalEdit", "debtEdit", "valuationTotalEdit", "longTermEdit", "realEdit"})
        texts << Child<QLineEdit>(page, name)->text();
    return texts;
}

// The same five texts computed by the store, in the order of Totals. Comparing the two lists shows
// whether the page refreshed its totals after a change.
QStringList StoreTotals()
{
    QString texts[5];
    GetAccountTotals(texts[0], texts[1], texts[2], texts[3], texts[4]);
    return {texts[0], texts[1], texts[2], texts[3], texts[4]};
}

// The button serves as the sign of whether the page takes the selected account for a check card.
bool CheckLinkEnabled(const QWidget& page)
{
    return Child<QPushButton>(page, "checkLinkButton")->isEnabled();
}

// Reads one account as a single text with its fields joined by '|', or an empty string when the
// key has no row. The overload that takes a kind and a name creates an account instead and returns
// its key.
QString Account(int key)
{
    return Rows(QStringLiteral("select a_kind, a_name, a_number, a_money, a_valuemoney, a_rate, a_month, a_outday, a_money_month, "
                               "a_money_plus, a_transday, a_memo from t_account where a_key=%1")
                    .arg(key));
}

// One line per kind as name|type|order, for example "통장|4|1". Sorting by at_key after at_order
// keeps the result stable if two kinds share an order.
QString Kinds()
{
    return Rows(QStringLiteral("select at_name, at_type, at_order from t_acctype order by at_order, at_key"));
}

// While it lives the disk under the book is full: every write to a file fails with ENOSPC.
class DiskFull
{
public:
    DiskFull()
    {
        // Only the write operation fails; 0 lets the others through, so the book can still be read
        // while the disk is full. SetHandler hands back the handler it replaces, which is kept for
        // the destructor.
        m_previous = WriteFaults::SetHandler([](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? ENOSPC : 0; });
    }
    ~DiskFull() { WriteFaults::SetHandler(std::move(m_previous)); }
    // A copy would put the earlier handler back when the first of the two died, ending the full
    // disk too soon.
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    WriteFaults::Handler m_previous;
};

// One column from top to bottom, joined by commas, so the order of the rows is compared along with
// their texts.
QString ColumnTexts(const CDbListCtrl& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.GetItemText(row, column);
    return texts.join(QLatin1Char(','));
}

// Each test starts with the book of the user kim, holding three kinds and no accounts. The kinds'
// keys are kept in the members so that tests can create accounts of a given kind.
class AccountPages : public UserBookTest
{
protected:
    void SetUp() override
    {
        UserBookTest::SetUp();
        // ASSERT rather than EXPECT, because the kinds below are written to this book and would
        // have nowhere to go without it.
        ASSERT_TRUE(CreateUserDB(QStringLiteral("kim"), QStringLiteral("pass1234")));
        // The last argument is the stored order. The three kinds take 0, 1 and 2, so a kind added
        // through a page is expected at 3.
        cash = Kind(QStringLiteral("현금"), AccType::General, 0);
        bank = Kind(QStringLiteral("통장"), AccType::BankAccount, 1);
        check = Kind(QStringLiteral("체크카드"), AccType::CheckCard, 2);
        SetMainFrameObject(&frame);
    }

    void TearDown() override
    {
        // Done while the frame still exists: it is a member of the fixture, and a pointer left
        // registered would dangle once the fixture is destroyed.
        SetMainFrameObject(nullptr);
        UserBookTest::TearDown();
    }

    // Receives the notices sent to the main frame. Its count rises by one for a stored change and
    // stays put when a command is refused, cancelled or fails.
    DataChangedCounter frame;
    // -1 until SetUp has stored the kinds and received their keys.
    int cash = -1;
    int bank = -1;
    int check = -1;
};
}

TEST_F(AccountPages, AddModifyAndDeleteThroughTheForm)
{
    MessageBoxRecorder boxes;
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    EXPECT_EQ(Totals(page), (QStringList{QStringLiteral("자본: 0"), QStringLiteral("부채: 0"), QStringLiteral("평가: 0"),
                                         QStringLiteral("장기: 0"), QStringLiteral("실질: 0")}));

    // Commands that need a row say so and do nothing else.
    for (const char* command : {"modifyButton", "deleteButton", "checkLinkButton"}) {
        // Enabled by force, since a disabled button ignores the click and the command's own check
        // for a selected row would not be reached.
        Child<QPushButton>(page, command)->setEnabled(true);
        ClickButton(page, command);
    }
    // Three equal texts, one from each command.
    EXPECT_EQ(boxes.Texts(), QStringList(3, QStringLiteral("항목이 선택되지 않았습니다..")));
    boxes.Clear();

    // Add: the row shows what was typed, apostrophe and all, and is selected; the book holds it.
    FillForm(page, {QStringLiteral("통장"), QStringLiteral("월급'통장"), QStringLiteral("1002-123"), QStringLiteral("1500000"),
                    QString(), QStringLiteral("3.5%"), QStringLiteral("12"), QStringLiteral("2027-12-01"), QStringLiteral("100000"),
                    QStringLiteral("5000"), QStringLiteral("25"), QStringLiteral("급여\n이체")});
    ClickButton(page, "addButton");
    ASSERT_EQ(list.GetItemCount(), 1);
    // The list's columns are kind, name, balance, valuation, rate, profit, number and monthly
    // payment, which is not the order of the form. The balance typed as 1500000 is grouped, and
    // the valuation left blank is listed as 0.
    EXPECT_EQ(RowTexts(list, 0), (QStringList{QStringLiteral("통장"), QStringLiteral("월급'통장"), QStringLiteral("1,500,000"), QStringLiteral("0"),
                                              QStringLiteral("3.5%"), QStringLiteral("5,000"), QStringLiteral("1002-123"), QStringLiteral("100,000")}));
    EXPECT_EQ(SelectedName(list), QStringLiteral("월급'통장"));
    // The item data of a row is the key of its account. It is taken here once, because the name
    // changes further down while the key does not.
    const int key = static_cast<int>(list.GetItemData(0));
    // The book keeps the kind as its key, the amounts without grouping and the blank valuation as
    // 0. The line break in the memo is stored too.
    EXPECT_EQ(Account(key), QStringLiteral("%1|월급'통장|1002-123|1500000|0|3.5%|12|2027-12-01|100000|5000|25|급여\n이체").arg(bank));
    EXPECT_EQ(Totals(page), StoreTotals());
    EXPECT_EQ(Totals(page)[0], QStringLiteral("자본: 1,500,000"));
    EXPECT_EQ(frame.Changes(), 1);

    // A debt, added as a second account, shows in the totals.
    FillForm(page, {QStringLiteral("현금"), QStringLiteral("마이너스"), QString(), QStringLiteral("-200000"), QString(), QString(), QString(),
                    QString(), QString(), QString(), QString(), QString()});
    ClickButton(page, "addButton");
    EXPECT_EQ(Totals(page), StoreTotals());
    // The real total nets the debt against the capital: 1,500,000 - 200,000 = 1,300,000.
    EXPECT_EQ(Totals(page)[4], QStringLiteral("실질: 1,300,000"));
    EXPECT_EQ(frame.Changes(), 2);

    // Modify: the balance question only when the balance changed; No changes nothing.
    SelectByName(list, QStringLiteral("월급'통장"));
    // One press of the modify button: what is typed, how the question is answered, and what the
    // book and the list must hold afterwards.
    struct Case {
        const char* name;
        const char* balance;
        int answer; // 0: no question expected
        const char* storedName;
        const char* storedBalance;
        const char* listedBalance;
    };
    // The cases build on each other. The first stores a new name without a question. The second is
    // answered No, so its new name is dropped along with the balance. The third types the same
    // again and is answered Yes, which stores both.
    const Case cases[] = {
        {"급여통장", "1,500,000", 0, "급여통장", "1500000", "1,500,000"},
        {"주거래통장", "1,700,000", Mb::IdNo, "급여통장", "1500000", "1,500,000"},
        {"주거래통장", "1,700,000", Mb::IdYes, "주거래통장", "1700000", "1,700,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.balance);
        boxes.Clear();
        const int changes = frame.Changes();
        // An answer is queued only where a question is due, so none is left over for a later box.
        if (c.answer != 0)
            boxes.QueueAnswer(c.answer);
        Child<QLineEdit>(page, "nameEdit")->setText(QString::fromUtf8(c.name));
        Child<QLineEdit>(page, "balanceEdit")->setText(QString::fromUtf8(c.balance));
        ClickButton(page, "modifyButton");
        EXPECT_EQ(boxes.Texts(), c.answer ? QStringList{QStringLiteral("잔고(원금)을 변경하려고 합니다. 계속 진행하겠습니까?")} : QStringList());
        // Name and balance are read together, so a half-stored change, such as the name kept after
        // a No, would show.
        EXPECT_EQ(Rows(QStringLiteral("select a_name, a_money from t_account where a_key=%1").arg(key)),
                  QString::fromUtf8(c.storedName) + QLatin1Char('|') + QString::fromUtf8(c.storedBalance));
        EXPECT_EQ(list.GetItemText(0, 1), QString::fromUtf8(c.storedName));
        EXPECT_EQ(list.GetItemText(0, 2), QString::fromUtf8(c.listedBalance));
        EXPECT_EQ(Totals(page), StoreTotals());
        // A No sends no notice; a change stored with or without the question sends exactly one.
        EXPECT_EQ(frame.Changes(), changes + (c.answer == Mb::IdNo ? 0 : 1));
    }
    // The capital counts the positive balance alone; the debt of 200,000 is not taken off it here.
    EXPECT_EQ(Totals(page)[0], QStringLiteral("자본: 1,700,000"));

    // Delete: the name in the question; No keeps the account.
    boxes.Clear();
    // The account modified last is still the selected one, so the delete button acts on it without
    // another selection.
    boxes.QueueAnswer(Mb::IdNo);
    ClickButton(page, "deleteButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("주거래통장\n\n정말로 삭제하겠습니까?")});
    EXPECT_EQ(list.GetItemCount(), 2);
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(page, "deleteButton");
    EXPECT_EQ(Names(list), QStringList{QStringLiteral("마이너스")});
    EXPECT_EQ(Account(key), QString());
    EXPECT_EQ(Totals(page), StoreTotals());
    EXPECT_EQ(Totals(page)[1], QStringLiteral("부채: -200,000"));
    // Two additions, two stored modifications and one deletion make five. The modification and the
    // deletion answered No add nothing.
    EXPECT_EQ(frame.Changes(), 5);
}

// With the two-decimal money option the form shows fewer decimals than the book keeps: what the
// user did not touch is written back exactly as stored, and an untouched balance asks nothing.
TEST_F(AccountPages, ChangingTheNameKeepsEveryAmountAsStored)
{
    // Set before the page is built, so that the list and the form show two decimals from the
    // start.
    g_optDollorDot.SetInt(1);
    const int key = Account(cash, QStringLiteral("카드대금"));
    _tagAccount stored;
    // The record is read, changed and written back whole, so the fields not set here keep what the
    // builder gave them.
    ASSERT_TRUE(GetAccount(key, stored));
    stored.money = -34110.3275;
    stored.valuemoney = 12345.6789;
    stored.money_month = 2916.6667;
    stored.money_plus = 0.1234;
    ASSERT_TRUE(UpdateAccount(key, stored));

    MessageBoxRecorder boxes;
    CDlgAccount page;
    page.show();
    SelectByName(*page.List(), QStringLiteral("카드대금"));
    // -34110.3275 is shown rounded to -34,110.33. Writing this text back would lose 0.0025, which
    // is the loss the cases below look for.
    ASSERT_EQ(Child<QLineEdit>(page, "balanceEdit")->text(), QStringLiteral("-34,110.33"));
    struct Case {
        const char* name;
        const char* balance; // null: left as shown
        int answer;          // 0: no question expected
        const char* stored;
        const char* listed;
    };
    // The first case changes only the name, and all four amounts must keep their four decimals.
    // The second types a new balance: that one is replaced, while the other three amounts stay as
    // stored.
    const Case cases[] = {
        {"카드값", nullptr, 0, "카드값|-34110.3275|12345.6789|2916.6667|0.1234", "-34,110.33"},
        {"카드값", "-34,000.5", Mb::IdYes, "카드값|-34000.5|12345.6789|2916.6667|0.1234", "-34,000.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance ? c.balance : "balance untouched");
        boxes.Clear();
        if (c.answer)
            boxes.QueueAnswer(c.answer);
        Child<QLineEdit>(page, "nameEdit")->setText(QString::fromUtf8(c.name));
        // A null leaves the edit as the page filled it, which is what makes the balance count as
        // untouched.
        if (c.balance)
            Child<QLineEdit>(page, "balanceEdit")->setText(QString::fromUtf8(c.balance));
        ClickButton(page, "modifyButton");
        EXPECT_EQ(boxes.Texts(), c.answer ? QStringList{QStringLiteral("잔고(원금)을 변경하려고 합니다. 계속 진행하겠습니까?")} : QStringList());
        EXPECT_EQ(Rows(QStringLiteral("select a_name, a_money, a_valuemoney, a_money_month, a_money_plus from t_account where a_key=%1").arg(key)),
                  QString::fromUtf8(c.stored));
        EXPECT_EQ(page.List()->GetItemText(0, 2), QString::fromUtf8(c.listed));
    }
}

// A book of an earlier build holds a balance of 123456789012345 as 123456789012345.015625, shown
// as 123,456,789,012,345.02. Cut by deleting digits but still outside the rule, it is refused at
// "수정" with a message; shown again untouched, a change of the name keeps it as stored.
TEST_F(AccountPages, AnAmountOfAnEarlierBuildCutOutsideTheRuleIsRefused)
{
    const int key = Account(cash, QStringLiteral("예전 통장"));
    // Written by SQL, past the page and its amount rule. The value is a whole number plus 1/64,
    // the smallest step a double has at this size, so it is held exactly.
    ASSERT_TRUE(book_fixture::Run({QStringLiteral("update t_account set a_money=123456789012345.015625 where a_key=%1").arg(key)}));
    // The comparison is made by the database and yields 1 when the amount is exactly the stored
    // one. Reading the amount as text could round it and hide a small difference.
    const QString asStored = QStringLiteral("select a_name, a_money=123456789012345.015625 from t_account where a_key=%1").arg(key);
    MessageBoxRecorder boxes;
    CDlgAccount page;
    page.show();
    SelectByName(*page.List(), QStringLiteral("예전 통장"));
    auto* balance = Child<CDbEdit>(page, "balanceEdit");
    const QString shown = QStringLiteral("123,456,789,012,345.02");
    ASSERT_EQ(balance->text(), shown);
    // With the cursor just behind the point, Backspace removes the point itself. The decimals join
    // the whole part, giving 17 digits that the field groups anew: 12,345,678,901,234,502.
    balance->setCursorPosition(static_cast<int>(shown.indexOf(QLatin1Char('.'))) + 1);
    QTest::keyClick(balance, Qt::Key_Backspace);
    ASSERT_EQ(balance->text(), QStringLiteral("12,345,678,901,234,502"));
    ClickButton(page, "modifyButton");
    EXPECT_EQ(boxes.Texts(), QStringList{AmountRuleText()});
    EXPECT_EQ(Rows(asStored), QStringLiteral("예전 통장|1"));

    boxes.Clear();
    // The text the form first showed counts as no change, so the page neither applies the rule to
    // it nor stores the rounded .02.
    balance->setText(shown);
    Child<QLineEdit>(page, "nameEdit")->setText(QStringLiteral("옛 통장"));
    ClickButton(page, "modifyButton");
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(Rows(asStored), QStringLiteral("옛 통장|1"));
}

// After every stored change the form starts again from the book: an amount typed back to what
// the form first showed is a change too, the balance asks each time, and the book, the row and
// the form agree after each.
TEST_F(AccountPages, EveryChangeOfAnAmountIsStoredBackAndForth)
{
    const int key = Account(bank, QStringLiteral("계정0"));
    _tagAccount stored;
    ASSERT_TRUE(GetAccount(key, stored));
    // All four amounts start equal, so every field can go through the same steps.
    stored.money = stored.valuemoney = stored.money_month = stored.money_plus = 1000000;
    ASSERT_TRUE(UpdateAccount(key, stored));

    MessageBoxRecorder boxes;
    // Answers Yes to the balance question whenever it comes. Whether it came is checked through
    // the recorded texts.
    boxes.SetDefaultAnswer(Mb::IdYes);
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    SelectByName(list, QStringLiteral("계정0"));
    // Ties an edit to its column in the book and in the list, and tells whether changing it brings
    // the question. Only the balance does.
    const struct Field {
        const char* edit;
        const char* column;
        int listColumn;
        bool asks;
    } fields[] = {
        {"balanceEdit", "a_money", 2, true},
        {"valuationEdit", "a_valuemoney", 3, false},
        {"monthlyEdit", "a_money_month", 7, false},
        {"profitEdit", "a_money_plus", 5, false},
    };
    for (const Field& field : fields) {
        // The middle step goes back to the 1,000,000 first shown. A page still comparing with its
        // first reading would take that for no change, leaving 2,000,000 in the book.
        for (const char* amount : {"2,000,000", "1,000,000", "2,000,000"}) {
            SCOPED_TRACE(std::string(field.edit) + " to " + amount);
            boxes.Clear();
            const int changes = frame.Changes();
            const QString text = QString::fromUtf8(amount);
            Child<QLineEdit>(page, field.edit)->setText(text);
            ClickButton(page, "modifyButton");
            EXPECT_EQ(boxes.Texts(), field.asks ? QStringList{QStringLiteral("잔고(원금)을 변경하려고 합니다. 계속 진행하겠습니까?")} : QStringList());
            // The book's text has no grouping, so 2,000,000 is compared as 2000000.
            EXPECT_EQ(Rows(QStringLiteral("select %1 from t_account where a_key=%2").arg(QString::fromLatin1(field.column)).arg(key)),
                      QString(text).remove(QLatin1Char(',')));
            EXPECT_EQ(list.GetItemText(0, field.listColumn), text);
            EXPECT_EQ(Child<QLineEdit>(page, field.edit)->text(), text);
            EXPECT_EQ(frame.Changes(), changes + 1);
        }
    }
    EXPECT_EQ(Totals(page), StoreTotals());
}

// An amount typed into the form or taken from its calculator is stored as the form shows it:
// what the book cannot keep (past 15 digits or 4 decimals) is refused as it is typed or computed,
// and the book, the list and the form read back what was shown.
TEST_F(AccountPages, TypedAndCalculatedAmountsReadBackAsShown)
{
    MessageBoxRecorder boxes;
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    auto* balance = Child<CDbEdit>(page, "balanceEdit");
    auto* profit = Child<CDbEdit>(page, "profitEdit");
    // Either typed or formula is set, never both. The one that is set decides the field used, the
    // column read and the list column checked.
    const struct Case {
        const char* name;
        const char* typed;   // typed into the balance; null: the calculator's formula instead
        const char* formula; // into the profit through the keypad's "*"
        const char* shown;
    } cases[] = {
        {"14자리", "12345678901234", nullptr, "12,345,678,901,234"},
        {"15자리", "123456789012345", nullptr, "123,456,789,012,345"},
        {"16자리", "1234567890123456", nullptr, "123,456,789,012,345"},
        {"17자리", "-12345678901234567", nullptr, "-123,456,789,012,345"},
        {"소수 5자리", "0.12345", nullptr, "0.1234"},
        {"소수 6자리", "-9876.123456", nullptr, "-9,876.1234"},
        {"소수 7자리", "1234567890.1234567", nullptr, "1,234,567,890.1234"},
        {"계산 15자리", nullptr, "123456789012345", "123,456,789,012,345"},
        {"계산 합 15자리", nullptr, "99999999999999+1", "100,000,000,000,000"},
        {"계산 소수 4자리", nullptr, "0.1+0.0234", "0.1234"},
        // Refused: the amount stays as it was before the calculator opened.
        {"계산 소수 6자리", nullptr, "0.123456", "500"},
        {"계산 17자리", nullptr, "12345678901234567", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // A new account for each case, under its own name so it can be found again. The profit
        // starts at 500, the amount that must remain when a calculated result is refused.
        FillForm(page, {QStringLiteral("현금"), name, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                        QStringLiteral("500"), QString(), QString()});
        CDbEdit* edit = c.typed ? balance : profit;
        edit->setFocus();
        if (c.typed) {
            // The keys are sent one by one, so the field can refuse each on its own. Of
            // 1234567890123456 the sixteenth digit is dropped, and of 0.12345 the fifth decimal,
            // cut and not rounded. A minus sign does not count as a digit.
            balance->clear();
            QTest::keyClicks(balance, QString::fromLatin1(c.typed));
        } else {
            // Registered before the key is sent, because the key press returns only after the
            // calculator has closed. The formula is captured by value, so it does not depend on
            // this block's variables.
            WhenModalOpens([formula = QString::fromLatin1(c.formula)](QWidget* calc) {
                auto* formulaEdit = Child<QLineEdit>(calc, "formulaEdit");
                formulaEdit->setText(formula);
                QTest::keyClick(formulaEdit, Qt::Key_Return);
            });
            // The keypad modifier tells this '*' apart from the one on the main keyboard.
            QTest::keyClick(profit, Qt::Key_Asterisk, Qt::KeypadModifier);
        }
        const QString shown = QString::fromLatin1(c.shown);
        // ASSERT, since everything below compares the book with this text.
        ASSERT_EQ(edit->text(), shown);
        ClickButton(page, "addButton");
        // Adding selects the new row, so its key can be taken from the selection.
        const int row = list.GetSelectedItem();
        ASSERT_EQ(SelectedName(list), name);
        const int key = static_cast<int>(list.GetItemData(row));
        const char* column = c.typed ? "a_money" : "a_money_plus";
        EXPECT_EQ(Rows(QStringLiteral("select %1 from t_account where a_key=%2").arg(QString::fromLatin1(column)).arg(key)),
                  QString(shown).remove(QLatin1Char(',')));
        _tagAccount stored;
        ASSERT_TRUE(GetAccount(key, stored));
        // Compared as numbers without a tolerance: reading back the shown text must give the very
        // same double as the book.
        EXPECT_EQ(c.typed ? stored.money : stored.money_plus, MoneyStrToDouble(shown));

        // Read again from the book into the list and the form.
        page.Reload();
        SelectByName(list, name);
        EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), c.typed ? 2 : 5), shown);
        EXPECT_EQ(edit->text(), shown);
    }
    // A refused key or result brings up no box; the unchanged field is the only sign.
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// On a full disk every command says why it failed, and the list and the form show the book.
TEST_F(AccountPages, FailedWritesSayWhyAndShowTheBook)
{
    const int salary = Account(bank, QStringLiteral("급여통장"), 1000000);
    MessageBoxRecorder boxes;
    boxes.SetDefaultAnswer(Mb::IdYes);
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    SelectByName(list, QStringLiteral("급여통장"));
    // The state of the book, the row and the form before any failure, which the cases are compared
    // with.
    const QString book = Account(salary);
    const QStringList row = RowTexts(list, 0);
    const QStringList form = FormTexts(page);
    const QString full = DiskFullText(UserDBPath(QStringLiteral("kim")));

    // One command tried on the full disk. formFromBook tells which of the two snapshots the form
    // must equal afterwards.
    struct Case {
        const char* command;
        const char* name;    // typed before the command, when given
        const char* balance;
        bool formFromBook;   // else the form keeps what was typed
    };
    // The order matters for the last case. The failed addition leaves its typed text in the form,
    // so the failed deletion, which types nothing, has to bring the book's values back.
    const Case cases[] = {
        {"modifyButton", "주거래통장", "2,000,000", true},
        {"addButton", "새 통장", "5,000", false},
        {"deleteButton", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        boxes.Clear();
        if (c.name) {
            Child<QLineEdit>(page, "nameEdit")->setText(QString::fromUtf8(c.name));
            Child<QLineEdit>(page, "balanceEdit")->setText(QString::fromUtf8(c.balance));
        }
        // Taken before the click, since the command may overwrite the form.
        const QStringList typed = FormTexts(page);
        {
            // The disk is full for the click alone; room is back before the results are read.
            DiskFull disk;
            ClickButton(page, c.command);
        }
        // Modify and delete ask their question first, so the reason for the failure is the last
        // box and not the only one.
        EXPECT_EQ(boxes.Last(), full);
        EXPECT_EQ(Account(salary), book);
        // The count would show an account added or deleted in part, which reading the one known
        // account would miss.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_account")), QStringLiteral("1"));
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(RowTexts(list, 0), row);
        EXPECT_EQ(SelectedName(list), QStringLiteral("급여통장"));
        EXPECT_EQ(FormTexts(page), c.formFromBook ? form : typed);
        EXPECT_EQ(Totals(page), StoreTotals());
        EXPECT_EQ(frame.Changes(), 0);
    }

    // With room again the same change is stored.
    boxes.Clear();
    // Only the name is changed, so no question is due and any box would be an error.
    Child<QLineEdit>(page, "nameEdit")->setText(QStringLiteral("주거래통장"));
    ClickButton(page, "modifyButton");
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("주거래통장"));
    EXPECT_EQ(Rows(QStringLiteral("select a_name from t_account")), QStringLiteral("주거래통장"));
}

TEST_F(AccountPages, TabWalksTheFormAsItReads)
{
    CDlgAccount page;
    page.show();
    page.activateWindow();
    // Without an active window no widget has the keyboard focus, and the walk could not start.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    Child<QComboBox>(page, "kindCombo")->setFocus();
    // Row by row as laid out; the check-link button is disabled without a check card.
    const char* const order[] = {"kindCombo",     "kindsButton", "nameEdit",  "numberEdit",   "balanceEdit",
                                 "valuationEdit", "rateEdit",    "termEdit",  "maturityEdit", "monthlyEdit",
                                 "profitEdit",    "transferDayEdit", "memoEdit", "addButton", "modifyButton"};
    // Both orders are collected and compared whole, so a failure prints the entire walk and not
    // just the first wrong step.
    QStringList expected;
    QStringList walked;
    for (const char* name : order) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        expected << QString::fromLatin1(name);
        walked << focus->objectName();
        // Tab goes to whichever widget has the focus. The memo is a plain text edit, which by
        // default takes Tab as text, so reaching the add button also shows that it passes Tab on.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(AccountPages, DeleteSelectsTheNextRowAndUnlinksTheCheckCards)
{
    const int wallet = Account(cash, QStringLiteral("지갑"), 50000);
    const int salary = Account(bank, QStringLiteral("급여통장"), 1000000);
    const int first = Account(check, QStringLiteral("체크1"));
    const int second = Account(check, QStringLiteral("체크2"));
    // Both cards draw on the bank account to be deleted. The wallet's link points to a card
    // instead and must survive, which shows that links are cleared by their target and not all at
    // once.
    ASSERT_TRUE(SetCheckLink(first, salary));
    ASSERT_TRUE(SetCheckLink(second, salary));
    ASSERT_TRUE(SetCheckLink(wallet, first)) << "a link to a card that stays";

    MessageBoxRecorder boxes;
    boxes.SetDefaultAnswer(Mb::IdYes);
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    ASSERT_EQ(Names(list), (QStringList{QStringLiteral("지갑"), QStringLiteral("급여통장"), QStringLiteral("체크1"), QStringLiteral("체크2")}));

    // The bank: both cards drawing on it are unlinked; the row that took its place is selected
    // and shown in the form.
    SelectByName(list, QStringLiteral("급여통장"));
    ClickButton(page, "deleteButton");
    // The wallet still holds the first card's key, while -1 stands for no link on both cards.
    EXPECT_EQ(Rows(QStringLiteral("select a_name, a_check from t_account order by a_key")),
              QStringLiteral("지갑|%1\n체크1|-1\n체크2|-1").arg(first));
    // The bank was row 1 of four. The first card moves up from row 2 to row 1 and is selected
    // there.
    EXPECT_EQ(SelectedName(list), QStringLiteral("체크1"));
    EXPECT_EQ(FormTexts(page)[1], QStringLiteral("체크1"));
    EXPECT_TRUE(CheckLinkEnabled(page));

    // The last row: the new last one; the only one: nothing.
    SelectByName(list, QStringLiteral("체크2"));
    ClickButton(page, "deleteButton");
    EXPECT_EQ(SelectedName(list), QStringLiteral("체크1"));
    // No selection is made before this click or the next: each acts on the row that the deletion
    // before it selected.
    ClickButton(page, "deleteButton");
    EXPECT_EQ(SelectedName(list), QStringLiteral("지갑"));
    EXPECT_FALSE(CheckLinkEnabled(page));
    ClickButton(page, "deleteButton");
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_account")), QStringLiteral("0"));
    EXPECT_EQ(Totals(page), StoreTotals());
}

TEST_F(AccountPages, CheckLinkFollowsTheKindAndStoresTheChosenBank)
{
    Account(cash, QStringLiteral("지갑"));
    Account(bank, QStringLiteral("급여통장"), 1000000);
    const int savings = Account(bank, QStringLiteral("적금통장"), 300000);
    const int card = Account(check, QStringLiteral("체크카드1"));
    // An account whose kind is deleted after the account was made. The account stays, with a key
    // that no kind answers to.
    const int orphanKind = Kind(QStringLiteral("없어질 종류"), AccType::CheckCard, 3);
    Account(orphanKind, QStringLiteral("종류 없는 카드"));
    ASSERT_TRUE(DeleteAccType(orphanKind));
    // A link to an account that no longer exists.
    ASSERT_TRUE(SetCheckLink(card, 9999));

    MessageBoxRecorder boxes;
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    EXPECT_FALSE(CheckLinkEnabled(page)) << "nothing selected";
    SelectByName(list, QStringLiteral("지갑"));
    EXPECT_FALSE(CheckLinkEnabled(page));
    SelectByName(list, QStringLiteral("급여통장"));
    EXPECT_FALSE(CheckLinkEnabled(page));

    // The kind is gone: the blank kind, no link.
    SelectByName(list, QStringLiteral("종류 없는 카드"));
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), QString());
    auto* kind = Child<QComboBox>(page, "kindCombo");
    // The last entry of the combo is a blank one that stands for a missing kind. It is a real
    // entry, unlike the index -1 of an empty form.
    EXPECT_EQ(kind->currentIndex(), kind->count() - 1);
    EXPECT_EQ(kind->currentText(), QStringLiteral(" "));
    EXPECT_FALSE(CheckLinkEnabled(page));

    // The stale link: the bank accounts offered, none selected; OK stores no link.
    SelectByName(list, QStringLiteral("체크카드1"));
    ASSERT_TRUE(CheckLinkEnabled(page));
    QString caption;
    QStringList offered;
    // -2 is no index a combo can report, so the check for -1 fails if the dialog never opened.
    int shown = -2;
    // The function runs while the click below waits for the dialog to close. It only collects
    // values, and the checks follow once the click has returned.
    WhenModal<CDlgCheck>([&](CDlgCheck& dialog) {
        caption = dialog.windowTitle();
        auto* banks = Child<QComboBox>(dialog, "bankCombo");
        for (int i = 0; i < banks->count(); ++i)
            offered << banks->itemText(i);
        shown = banks->currentIndex();
        ClickButton(dialog, "okButton");
    });
    ClickButton(page, "checkLinkButton");
    EXPECT_EQ(caption, QStringLiteral("체크카드 연결계좌 설정"));
    // Only accounts of the bank kind are offered, each as kind, name and grouped balance. The
    // wallet and the cards are left out.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("통장 > 급여통장 (1,000,000원)"), QStringLiteral("통장 > 적금통장 (300,000원)")}));
    EXPECT_EQ(shown, -1);
    // OK without a choice stores -1, which replaces the stale key 9999.
    EXPECT_EQ(GetCheckLink(card), -1);

    // A bank chosen is stored; opened again it is selected; Cancel stores nothing.
    WhenModal<CDlgCheck>([](CDlgCheck& dialog) {
        // Entry 1 is the savings account, second in the list offered above.
        Child<QComboBox>(dialog, "bankCombo")->setCurrentIndex(1);
        ClickButton(dialog, "okButton");
    });
    ClickButton(page, "checkLinkButton");
    EXPECT_EQ(GetCheckLink(card), savings);
    WhenModal<CDlgCheck>([&](CDlgCheck& dialog) {
        auto* banks = Child<QComboBox>(dialog, "bankCombo");
        shown = banks->currentIndex();
        // The choice is changed before Cancel, so a dialog that stored it anyway would leave the
        // link on the other bank.
        banks->setCurrentIndex(0);
        ClickButton(dialog, "cancelButton");
    });
    ClickButton(page, "checkLinkButton");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(GetCheckLink(card), savings);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

// An account, the kinds, a link, the list or the totals that cannot be read is told, with the
// book's trouble, and nothing stands for it: the form shows no other account than the one
// selected, a change is not stored past the checks it needs nor without the kinds, the link dialog
// does not open for OK to store "no link" over the link, and the list and the totals keep what
// they showed rather than empty or 0.
TEST_F(AccountPages, FailedReadsOfAnAccountAreToldAndStoreNothing)
{
    const int salary = Account(bank, QStringLiteral("급여통장"), 1000000);
    const int card = Account(check, QStringLiteral("체크카드1"));
    Account(cash, QStringLiteral("지갑"), 10000);
    ASSERT_TRUE(SetCheckLink(card, salary));
    // The page is built while all reads work, so every case starts from a filled list and form.
    CDlgAccount page;
    page.show();
    CDbListCtrl& list = *page.List();
    // Text that picks the statement to fail. The single-account read begins this way, and two of
    // the cases share it.
    const QString account = QStringLiteral("select a_key, a_kind");
    const QString book = Rows(QStringLiteral("select * from t_account"));
    const QString io = ReadFailureText();
    const QStringList cleared(12, QString());
    // failing picks the statement, act does what the user would do, and told lists the boxes
    // expected, in their order.
    struct Case {
        const char* name;
        QString failing;
        std::function<void()> act;
        QStringList told;
    };
    const Case cases[] = {
        {"another row selected", account,
         [&] {
             // The form still showed the bank account when this row was selected. Leaving it would
             // pair one account's values with another's row.
             SelectByName(list, QStringLiteral("지갑"));
             EXPECT_EQ(FormTexts(page), cleared) << "the form left 급여통장";
             EXPECT_FALSE(CheckLinkEnabled(page));
         },
         {io}},
        {"change", account,
         [&] {
             // A changed balance needs the stored one to compare with. When that cannot be read,
             // the change is given up and the book keeps 1,000,000.
             Child<QLineEdit>(page, "balanceEdit")->setText(QStringLiteral("5"));
             ClickButton(page, "modifyButton");
         },
         {io}},
        {"kinds, then a change and an addition", QStringLiteral("select at_key, at_name, at_type from t_acctype"),
         [&] {
             // This Reload fails to read the kinds. The injection is then removed, so the change
             // and the addition are refused because the page has no kinds, not because of another
             // failed read. The last Reload gets the kinds back for the cases that follow.
             page.Reload();
             g_db.SetFailureInjection({});
             SelectByName(list, QStringLiteral("급여통장"));
             Child<QLineEdit>(page, "nameEdit")->setText(QStringLiteral("이름만 바꿈"));
             ClickButton(page, "modifyButton");
             ClickButton(page, "addButton");
             page.Reload();
         },
         {io, QStringLiteral("자산 종류를 읽지 못했습니다."), QStringLiteral("자산 종류를 읽지 못했습니다.")}},
        {"link dialog, the link", QStringLiteral("select a_check"),
         [&] {
             // Opened directly for the card, without the page's button. The dialog closes itself
             // through a posted event, so the events must be processed before its state is
             // checked.
             CDlgCheck dialog(card);
             dialog.show();
             ASSERT_TRUE(ProcessPostedEvents());
             EXPECT_FALSE(dialog.isVisible()) << "closes as it opens";
             EXPECT_EQ(dialog.result(), QDialog::Rejected);
         },
         {io}},
        {"link dialog, the bank accounts", QStringLiteral("select  t_account.a_key"),
         [&] {
             // Here the link itself can be read and only the offered accounts cannot; the dialog
             // must close just the same.
             CDlgCheck dialog(card);
             dialog.show();
             ASSERT_TRUE(ProcessPostedEvents());
             EXPECT_FALSE(dialog.isVisible());
         },
         {io}},
        {"the list, again", QStringLiteral("select t_acctype.at_name"),
         [&] {
             // Names and form are noted before the failing Reload, so an emptied list would show
             // as a difference.
             const QString names = ColumnTexts(list, 1);
             const QStringList form = FormTexts(page);
             page.Reload();
             EXPECT_EQ(ColumnTexts(list, 1), names);
             EXPECT_EQ(FormTexts(page), form) << "still the account selected";
         },
         {io}},
        {"the totals", QStringLiteral("select sum(a_money)"),
         [&] {
             const QStringList totals = Totals(page);
             page.Reload();
             EXPECT_EQ(Totals(page), totals);
         },
         {io}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the failure is armed, so the selection reads the account normally and does
        // not use up the one failure.
        SelectByName(list, QStringLiteral("급여통장"));
        // A new recorder for each case, so told lists the boxes of that case alone.
        MessageBoxRecorder boxes;
        {
            ReadFailsOnce failing(c.failing);
            c.act();
            // Exactly one try: the intended statement was reached, and the page did not run it
            // again by itself.
            EXPECT_EQ(failing.Tries(), 1);
        }
        EXPECT_EQ(boxes.Texts(), c.told);
        EXPECT_EQ(Rows(QStringLiteral("select * from t_account")), book);
    }
}

TEST_F(AccountPages, KindEditorFromThePageUpdatesItsKindsAndCheckLinkAtOnce)
{
    Account(cash, QStringLiteral("지갑"), 10000);
    MessageBoxRecorder boxes;
    CDlgAccount page;
    page.show();
    SelectByName(*page.List(), QStringLiteral("지갑"));
    ASSERT_FALSE(CheckLinkEnabled(page));

    // Filled inside the dialog's function, to tell an update made while the dialog was open from
    // one made after it closed.
    bool linkWhileOpen = false;
    QString caption;
    WhenModal<CDlgAcctypeModal>([&](CDlgAcctypeModal& dialog) {
        caption = dialog.windowTitle();
        CDlgAccountKind& kinds = *dialog.Page();
        // 현금 becomes a check card: the page behind follows at once.
        kinds.List()->SelectItem(0, true);
        // The entries stand in the order of the type values, so a type serves as its own index:
        // General is 1, CheckCard 3 and BankAccount 4.
        Child<QComboBox>(kinds, "typeCombo")->setCurrentIndex(AccType::CheckCard);
        EXPECT_EQ(Child<QLineEdit>(kinds, "kindNameEdit")->text(), QStringLiteral("현금")) << "no name proposed when set by the program";
        ClickButton(kinds, "modifyButton");
        // Read before OK is pressed. The wallet is of the kind just changed, so the link button of
        // the page behind must already be enabled.
        linkWhileOpen = CheckLinkEnabled(page);
        Child<QLineEdit>(kinds, "kindNameEdit")->setText(QStringLiteral("적금"));
        Child<QComboBox>(kinds, "typeCombo")->setCurrentIndex(AccType::General);
        ClickButton(kinds, "addButton");
        ClickButton(dialog, "okButton");
    });
    ClickButton(page, "kindsButton");
    EXPECT_EQ(caption, QStringLiteral("자산 종류 등록"));
    EXPECT_TRUE(linkWhileOpen);
    EXPECT_TRUE(CheckLinkEnabled(page));
    auto* kind = Child<QComboBox>(page, "kindCombo");
    QStringList kinds;
    for (int i = 0; i < kind->count(); ++i)
        kinds << kind->itemText(i);
    // The added kind comes after the three others, and the blank entry stays last.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("현금"), QStringLiteral("통장"), QStringLiteral("체크카드"), QStringLiteral("적금"), QStringLiteral(" ")}));
    EXPECT_EQ(kind->currentText(), QStringLiteral("현금")) << "the selected account read again";
    // Retyping keeps the order 0 of 현금, and the new kind gets 3, one past the highest.
    EXPECT_EQ(Kinds(), QStringLiteral("현금|3|0\n통장|4|1\n체크카드|3|2\n적금|1|3"));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccountPages, KindsAddedMovedAndDeletedKeepTheirOrder)
{
    MessageBoxRecorder boxes;
    CDlgAccountKind page;
    page.show();
    CDbListCtrl& list = *page.List();
    auto* name = Child<QLineEdit>(page, "kindNameEdit");
    auto* type = Child<QComboBox>(page, "typeCombo");
    EXPECT_EQ(type->currentText(), QStringLiteral("수입/지출 사용안함"));

    // With no name and no selection, the addition complains of the empty name and the other three
    // of the missing row.
    for (const char* command : {"addButton", "modifyButton", "deleteButton", "upButton"})
        ClickButton(page, command);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("이름이 비었습니다.."), QStringLiteral("항목이 선택되지 않았습니다.."),
                                          QStringLiteral("항목이 선택되지 않았습니다.."), QStringLiteral("항목이 선택되지 않았습니다..")}));
    boxes.Clear();

    // The user's type choice proposes the type's name for cards and banks only.
    type->setFocus();
    // Neither a card nor a bank name, so it shows whether a type leaves the name alone. Key
    // presses count as the user's choice, while setCurrentIndex elsewhere in the tests does not
    // and proposes nothing.
    name->setText(QStringLiteral("비상금"));
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentText(), QStringLiteral("일반"));
    EXPECT_EQ(name->text(), QStringLiteral("비상금"));
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(name->text(), QStringLiteral("신용카드"));
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(name->text(), QStringLiteral("체크카드"));
    // From the check card, one Up proposes the credit card's name and the next reaches the general
    // type, which proposes nothing. The kind added below is therefore called 신용카드 but has type 1.
    QTest::keyClick(type, Qt::Key_Up);
    QTest::keyClick(type, Qt::Key_Up);
    EXPECT_EQ(name->text(), QStringLiteral("신용카드")) << "일반 keeps the name";

    // Added at the end with the type chosen, selected, orders 3, 4 after the three kinds of the
    // book.
    ClickButton(page, "addButton");
    name->setText(QStringLiteral("우리은행"));
    type->setCurrentIndex(AccType::BankAccount);
    ClickButton(page, "addButton");
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), QStringLiteral("우리은행"));
    EXPECT_EQ(Kinds(), QStringLiteral("현금|1|0\n통장|4|1\n체크카드|3|2\n신용카드|1|3\n우리은행|4|4"));

    // Selecting a row shows its name and type, without a proposal.
    list.SelectItem(0, true);
    list.SelectItem(4, true);
    EXPECT_EQ(name->text(), QStringLiteral("우리은행"));
    EXPECT_EQ(type->currentText(), QStringLiteral("통장(계좌)"));

    // Moves: stored for every row; past either end nothing moves.
    ClickButton(page, "upButton");
    ClickButton(page, "downButton");
    ClickButton(page, "downButton");
    EXPECT_EQ(Kinds(), QStringLiteral("현금|1|0\n통장|4|1\n체크카드|3|2\n신용카드|1|3\n우리은행|4|4"));
    // Up does nothing on the first row; down then swaps it with the second, so 통장 takes order 0
    // and 현금 order 1.
    list.SelectItem(0, true);
    ClickButton(page, "upButton");
    ClickButton(page, "downButton");
    EXPECT_EQ(Kinds(), QStringLiteral("통장|4|0\n현금|1|1\n체크카드|3|2\n신용카드|1|3\n우리은행|4|4"));

    // Rename and retype.
    list.SelectItem(2, true);
    name->setText(QStringLiteral("체크'카드"));
    type->setCurrentIndex(AccType::General);
    ClickButton(page, "modifyButton");
    EXPECT_EQ((QStringList{list.GetItemText(2, 0), list.GetItemText(2, 1)}), (QStringList{QStringLiteral("체크'카드"), QStringLiteral("일반")}));

    // Delete: the row that took its place is selected; the others keep their stored order.
    boxes.QueueAnswer(Mb::IdYes);
    ClickButton(page, "deleteButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("체크'카드\n\n정말로 삭제하겠습니까?")});
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), QStringLiteral("신용카드"));
    // The orders are not closed up after a deletion: 2 is left free, and 3 and 4 stay with their
    // kinds.
    EXPECT_EQ(Kinds(), QStringLiteral("통장|4|0\n현금|1|1\n신용카드|1|3\n우리은행|4|4"));
    boxes.QueueAnswer(Mb::IdYes);
    // The last row is deleted this time, so no row takes its place and the selection moves to the
    // new last one.
    list.SelectItem(3, true);
    ClickButton(page, "deleteButton");
    EXPECT_EQ(list.GetItemText(list.GetSelectedItem(), 0), QStringLiteral("신용카드"));

    // The page shows the book again as stored.
    page.Reload();
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 0), QStringLiteral("신용카드"));
    // After Reload no kind is selected, so the name is empty.
    EXPECT_EQ(name->text(), QString());
}

// On a full disk every command of the kind page says why it failed, and the list and the
// fields show the book.
TEST_F(AccountPages, FailedKindWritesSayWhyAndShowTheBook)
{
    MessageBoxRecorder boxes;
    boxes.SetDefaultAnswer(Mb::IdYes);
    CDlgAccountKind page;
    page.show();
    CDbListCtrl& list = *page.List();
    auto* name = Child<QLineEdit>(page, "kindNameEdit");
    auto* type = Child<QComboBox>(page, "typeCombo");
    // Includes the order column, so a move that was stored for only some of the rows would show.
    const QString book = Kinds();
    const QString full = DiskFullText(UserDBPath(QStringLiteral("kim")));

    struct Case {
        const char* command;
        const char* fields; // name and type shown after the failure
    };
    // As on the account page, a failed addition keeps the typed fields, while the other commands
    // return to the selected kind as stored.
    const Case cases[] = {
        {"modifyButton", "통장|통장(계좌)"},
        {"addButton", "저축|일반"},
        {"deleteButton", "통장|통장(계좌)"},
        {"downButton", "통장|통장(계좌)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        boxes.Clear();
        // Selecting comes first, since it fills the fields and would overwrite the name and type
        // set after it.
        list.SelectItem(1, true);
        name->setText(QStringLiteral("저축"));
        type->setCurrentIndex(AccType::General);
        {
            DiskFull disk;
            ClickButton(page, c.command);
        }
        // The deletion asks before it writes, so its failure is the last of two boxes.
        EXPECT_EQ(boxes.Last(), full);
        EXPECT_EQ(Kinds(), book);
        // The order in the list matters for the move: a row shifted before the failed write has to
        // be back in its place.
        EXPECT_EQ(ColumnTexts(list, 0), QStringLiteral("현금,통장,체크카드"));
        EXPECT_EQ(ColumnTexts(list, 1), QStringLiteral("일반,통장(계좌),체크카드"));
        EXPECT_EQ(list.GetSelectedItem(), 1);
        EXPECT_EQ(name->text() + QLatin1Char('|') + type->currentText(), QString::fromUtf8(c.fields));
        EXPECT_EQ(frame.Changes(), 0);
    }
}

TEST_F(AccountPages, KindPageKeepsItsFieldsInSightInALowPanel)
{
    // The view of a frame at its least size is about 400 pixels high.
    for (const int height : {360, 700}) {
        QWidget view;
        view.resize(600, height);
        // Owned by the view, which is destroyed at the end of each round and takes the page with
        // it.
        auto* page = new CDlgAccountKind(&view);
        page->setGeometry(view.rect());
        view.show();
        // Positions are final only after the window has been shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        for (const char* name : {"kindNameEdit", "typeCombo", "helpButton", "addButton", "modifyButton", "deleteButton"}) {
            auto* control = Child<QWidget>(*page, name);
            // The control may sit inside another widget, so its place is mapped to the page before
            // the two are compared. The whole control must fit, not just its corner.
            const QRect place(control->mapTo(page, QPoint(0, 0)), control->size());
            EXPECT_TRUE(page->rect().contains(place)) << name << " in a view " << height << " high";
        }
        if (height == 700) {
            EXPECT_EQ(Child<QWidget>(*page, "accountKindBody")->height(), 480) << "with room, the template's height";
        }
    }
}

TEST_F(AccountPages, AnotherUsersLoginLeavesNothingInThePanels)
{
    const int salary = Account(bank, QStringLiteral("급여통장"), 1000000);
    _tagAccount details;
    ASSERT_TRUE(GetAccount(salary, details));
    // Number, memo and rate are set because Lee's data below uses none of them: any trace of them
    // in the form afterwards comes from kim's book.
    details.number = QStringLiteral("1002-555");
    details.memo = QStringLiteral("비밀 메모");
    details.rate = QStringLiteral("2%");
    ASSERT_TRUE(UpdateAccount(salary, details));
    Account(check, QStringLiteral("체크카드1"));

    CChildView view;
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelAccount));
    auto* page = dynamic_cast<CDlgAccount*>(view.CurrentPanel()->GetWnd());
    ASSERT_NE(page, nullptr);
    SelectByName(*page->List(), QStringLiteral("체크카드1"));
    SelectByName(*page->List(), QStringLiteral("급여통장"));
    // The selection is taken away while the form keeps its texts, as the check for the memo
    // confirms. The form must then be cleared by the refresh itself, not as a side effect of a
    // selected row going away.
    page->List()->SelectItem(-1, false);
    // Set by hand, so the refresh has to disable it even though no row is selected.
    Child<QPushButton>(*page, "checkLinkButton")->setEnabled(true);
    ASSERT_TRUE(FormTexts(*page).contains(QStringLiteral("비밀 메모")));
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelAccountKind));
    auto* kinds = dynamic_cast<CDlgAccountKind*>(view.CurrentPanel()->GetWnd());
    ASSERT_NE(kinds, nullptr);
    kinds->List()->SelectItem(1, true);
    ASSERT_EQ(Child<QLineEdit>(*kinds, "kindNameEdit")->text(), QStringLiteral("통장"));

    // Log-out, and Lee logs in: the frame refreshes the current panel, the other on its showing.
    g_db.Close();
    ASSERT_TRUE(CreateUserDB(QStringLiteral("lee"), QStringLiteral("pass5678")));
    Account(Kind(QStringLiteral("지갑"), AccType::General), QStringLiteral("용돈"), 30000);
    // The kind panel is the current one and is refreshed here. The account panel is still stale
    // until ShowPanel brings it up.
    view.RefreshPanel();
    EXPECT_EQ(kinds->List()->GetItemCount(), 1);
    EXPECT_EQ(Child<QLineEdit>(*kinds, "kindNameEdit")->text(), QString());
    ASSERT_TRUE(view.ShowPanel(CChildView::PanelAccount));
    EXPECT_EQ(FormTexts(*page), QStringList(12, QString()));
    // No choice at all, as distinct from the blank entry that marks an account whose kind is
    // missing.
    EXPECT_EQ(Child<QComboBox>(*page, "kindCombo")->currentIndex(), -1);
    EXPECT_FALSE(CheckLinkEnabled(*page));
    EXPECT_EQ(Names(*page->List()), QStringList{QStringLiteral("용돈")});
    EXPECT_EQ(Totals(*page)[0], QStringLiteral("자본: 30,000"));
}

TEST_F(AccountPages, PrintAndExportTheList)
{
    // The printed title and the workbook's name contain the time, so it is fixed for the
    // comparisons below.
    Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    Account(bank, QStringLiteral("급여통장"), 1234567);
    CDlgAccount page;
    page.show();

    // The print button: the setup, then the list under its dated title.
    ResetAppPrinter();
    AppPrinter().setOutputFormat(QPrinter::PdfFormat);
    AppPrinter().setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = HomeFolder() + QStringLiteral("/accounts.pdf");
    PrintDialogRecorder dialogs;
    // The answer is queued before the click, because the print dialog appears while the click is
    // still running.
    dialogs.QueuePdf(pdf);
    WhenModal<CListPrintSetup>([](CListPrintSetup& setup) { ClickButton(setup, "printButton"); });
    ClickButton(page, "printButton");
    // Text taken from a PDF can be broken by line ends and extra spaces; simplified() reduces each
    // run of them to one space. The file is read again at every call.
    auto pdfText = [&pdf] { return PdfText(pdf).simplified(); };
    QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("2026/12/15 자산현황"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,234,567"))) << text.toStdString();

    // The frame's print command prints the same list without the setup.
    ASSERT_TRUE(QFile::remove(pdf));
    dialogs.QueuePdf(pdf);
    PwMessageEvent print(Msg::Command, Cmd::FilePrint, 0);
    // sendEvent returns after the page has handled the command, so the PDF can be read straight
    // away. No function waits for the setup dialog this time.
    QCoreApplication::sendEvent(&page, &print);
    text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("급여통장"))) << text.toStdString();

    // Export: a workbook named after the title, amounts as numbers.
    ShellRecorder shell;
    ClickButton(page, "exportButton");
    const QString workbook = HomeFolder() + QStringLiteral("/Export/자산 현황_20261215_103000.xlsx");
    // The page hands the finished workbook to the shell, and the recorder keeps the address
    // instead of opening it. The file name carries the fixed time as 20261215_103000.
    ASSERT_EQ(shell.urls, QStringList{QUrl::fromLocalFile(workbook).toString()});
    QProcess unzip;
    // An .xlsx file is a zip archive; -p writes the sheet's XML to standard output without
    // unpacking anything to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // The bare 1234567 inside the value element shows a number. A grouped text would appear as
    // 1,234,567 or as an index into the shared strings.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<c r=\"C4\"[^>]*><v>1234567</v>")).match(sheet).hasMatch()) << sheet.toStdString();
}
