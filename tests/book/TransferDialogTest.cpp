/*
 * Drives the transaction entry dialog and the editor for frequent transactions through their
 * widgets, then checks what reached the book. A test opens a dialog, fills or picks in its child
 * widgets, clicks a button and compares rows of t_transfer, t_auto and t_inputs and the account
 * balances with the expected text. Questions and nested dialogs run inside the click, so answers
 * and modal handlers have to be queued before it. Failing reads, refused writes and a full disk
 * are set up for one scope or click and lifted before the book is inspected, so that the checks
 * themselves are not hit.
 */
#include "book/ui/CDlgAddInput.h"
#include "book/ui/CEdit_Auto.h"
#include "book/TransferForm.h"
#include "controls/CDbEdit.h"
#include "platform/COption.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/WriteFaults.h"
#include "store/AutoStore.h"
#include "store/DataHelpers.h"
#include "store/InputStore.h"
#include "store/PackedText.h"
#include "store/QueryRunners.h"
#include "tests/book/TransferFixture.h"
#include "tests/store/RefusedWrites.h"
#include "tests/store/FailedReads.h"
#include "tests/support/MemoryList.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>
#include <memory>

using book_fixture::Rows;

namespace {
// The wording is spelled out here instead of being taken from the program, so a changed message
// makes the tests fail.
const QString kZeroAmount = QStringLiteral("금액이 0원입니다.");
const QString kNoAccount = QStringLiteral("계정을 지정하지 않았습니다.");
const QString kSameAccount = QStringLiteral("같은 계정끼리 이체는 불가능합니다..");

// Builds on the base fixture's categories and accounts. The expected balances rest on its opening
// amounts: 100,000 in the wallet, 500,000 in the bank and 0 on the card.
class TransferDialog : public TransferBookTest
{
protected:
    // A dialog for the 15th, shown and initialised.
    std::unique_ptr<CDlgTransfer> Open(int type, int key = -1, int preset = -1)
    {
        auto dialog = std::make_unique<CDlgTransfer>(type, key);
        // The date and preset are plain members that the dialog takes over when it is shown, so
        // they must be set before show. The type and the key of a stored transaction go in through
        // the constructor; a key of -1 means a new entry.
        dialog->m_nYear = 2026;
        dialog->m_nMonth = 12;
        dialog->m_nDay = 15;
        dialog->m_nPresetItem = preset;
        dialog->show();
        // Opening can leave work in the event queue, such as a close of a dialog that cannot go
        // on; running it here lets the caller see the settled state.
        QApplication::processEvents();
        return dialog;
    }

    // Sets the text directly, without key strokes or focus changes. Amounts may carry thousands
    // separators, as in "4,500".
    static void Fill(CDlgTransfer& dialog, const QString& memo, const QString& amount)
    {
        Child<QLineEdit>(&dialog, "memoEdit")->setText(memo);
        Child<QLineEdit>(&dialog, "amountEdit")->setText(amount);
    }
    // QPushButton::click does nothing on a disabled button, and it returns only after any modal
    // window the button opened has closed.
    static void Click(const QWidget* dialog, const char* button) { Child<QPushButton>(dialog, button)->click(); }
    // A lunch paid by card in months at the rate, saved with the instalment question answered Yes.
    std::unique_ptr<CDlgTransfer> SaveInstalments(MessageBoxRecorder& boxes, const QString& memo, const QString& amount, int months,
                                                  const QString& rate = QString())
    {
        auto dialog = Open(TransType::Expense, -1, lunch);
        Fill(*dialog, memo, amount);
        // The card is chosen before the months, because the months combo stays disabled until the
        // paying account is a credit card.
        ChooseData(Combo(dialog.get(), "payAccountCombo"), card);
        QComboBox* monthsCombo = Combo(dialog.get(), "instalmentCombo");
        // The months are looked up by item data and not by position: position 0 is the lump sum
        // and 2 months stand at position 1, so 6 months are found at position 5.
        monthsCombo->setCurrentIndex(monthsCombo->findData(months));
        Child<QLineEdit>(dialog.get(), "rateEdit")->setText(rate);
        // The question comes up during the click below, so its answer has to be waiting already.
        boxes.QueueAnswer(Mb::IdYes);
        Click(dialog.get(), "saveButton");
        return dialog;
    }
    // The running instalment series as their list shows them.
    static MemoryList InstalmentSeries()
    {
        MemoryList series;
        // Five columns are needed because the callers read up to index 4: column 2 holds the next
        // payment and column 4 the share number with the purchase total.
        for (int column = 0; column < 5; ++column)
            series.InsertColumn(column, QString(), IListControl::AlignLeft, 50);
        EXPECT_TRUE(FillAutoList(true, &series, false, nullptr));
        return series;
    }
    static QString Text(const QWidget* dialog, const char* edit) { return Child<QLineEdit>(dialog, edit)->text(); }
    static QComboBox* Combo(const QWidget* dialog, const char* name) { return Child<QComboBox>(dialog, name); }

    // One line per transaction in the order of entry, fields joined by a bar, and an empty string
    // when nothing is stored. For example 2|saving||card|bank|200000|5|3||500|T is a transfer
    // without memo, of attribute 5, with 3 months, no rate, a fee of 500 and the card flag.
    static QString Transfers()
    {
        return Rows(QStringLiteral("select t_type, t_low, t_memo, t_from, t_to, t_money, t_ttype, t_halbu, t_halburate, t_fee, t_card "
                                   "from t_transfer order by t_key"));
    }
};
}

TEST_F(TransferDialog, OpensAsItsType)
{
    // One row per transaction type. An income leaves the paying side disabled, an expense the
    // receiving side, and a transfer enables both and is the one type with a fee.
    struct Case {
        int type;
        const char* caption;
        bool payEnabled;
        bool receiveEnabled;
        const char* payLabel;
        const char* receiveLabel;
        QStringList attributes;
        bool feeEnabled;
    };
    const Case cases[] = {
        {TransType::Income, "수입 입력", false, true, "어디서", "수입계좌", {QStringLiteral("단순 수입"), QStringLiteral("투자 수입")}, false},
        {TransType::Expense, "지출 입력", true, false, "지출계좌", "어디로",
         {QStringLiteral("단순 지출"), QStringLiteral("고정 지출"), QStringLiteral("저축/투자"), QStringLiteral("실수 지출"), QStringLiteral("1회성 지출")},
         false},
        {TransType::Transfer, "계좌이체 입력", true, true, "어디서", "어디로", {QStringLiteral("단순 이체"), QStringLiteral("투자 이체")}, true},
    };
    for (const Case& c : cases) {
        auto dialog = Open(c.type);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Combo(dialog.get(), "payAccountCombo")->isEnabled(), c.payEnabled);
        EXPECT_EQ(Combo(dialog.get(), "receiveAccountCombo")->isEnabled(), c.receiveEnabled);
        EXPECT_EQ(Child<QLabel>(dialog.get(), "payAccountLabel")->text(), QString::fromUtf8(c.payLabel));
        EXPECT_EQ(Child<QLabel>(dialog.get(), "receiveAccountLabel")->text(), QString::fromUtf8(c.receiveLabel));
        QComboBox* attributes = Combo(dialog.get(), "attributeCombo");
        QStringList texts;
        for (int i = 0; i < attributes->count(); ++i)
            texts << attributes->itemText(i);
        EXPECT_EQ(texts, c.attributes);
        EXPECT_EQ(attributes->currentIndex(), 0);
        EXPECT_EQ(Child<QLineEdit>(dialog.get(), "feeEdit")->isEnabled(), c.feeEnabled);
        EXPECT_FALSE(Combo(dialog.get(), "instalmentCombo")->isEnabled()) << "no account chosen yet";
        EXPECT_EQ(Combo(dialog.get(), "payAccountCombo")->currentIndex(), -1) << "three accounts: none preselected";
        // The three edits are joined without separators, so 2026, 12 and 15 read as 20261215.
        EXPECT_EQ(Text(dialog.get(), "yearEdit") + Text(dialog.get(), "monthEdit") + Text(dialog.get(), "dayEdit"), QStringLiteral("20261215"));
    }

    // Lump sum, then 2 to 35 months; codes as item data.
    auto dialog = Open(TransType::Expense);
    QComboBox* months = Combo(dialog.get(), "instalmentCombo");
    // One lump sum entry and the 34 choices from 2 to 35 months; the entry at position n stands
    // for n + 1 months, so position 34 carries 35.
    ASSERT_EQ(months->count(), 35);
    EXPECT_EQ(months->itemText(0), QStringLiteral("일시불"));
    EXPECT_EQ(months->itemText(1), QStringLiteral("02 개월 할부"));
    EXPECT_EQ(months->itemData(34).toInt(), 35);
    // The second attribute in the list carries code 7, so the position in the combo must not be
    // taken for the stored code.
    EXPECT_EQ(Combo(dialog.get(), "attributeCombo")->itemData(1).toInt(), 7);
    ChooseData(Combo(dialog.get(), "payAccountCombo"), card);
    EXPECT_TRUE(months->isEnabled()) << "a credit card offers instalments";
    ChooseData(Combo(dialog.get(), "payAccountCombo"), wallet);
    EXPECT_FALSE(months->isEnabled());
}

TEST_F(TransferDialog, ExpenseSavesAndBooks)
{
    auto dialog = Open(TransType::Expense, -1, coffee);
    EXPECT_EQ(Text(dialog.get(), "highNameEdit"), QStringLiteral("식비"));
    EXPECT_EQ(Text(dialog.get(), "lowNameEdit"), QStringLiteral("커피"));
    // The apostrophe checks that the memo survives being written into an SQL statement and comes
    // back unchanged.
    Fill(*dialog, QStringLiteral("it's 라떼"), QStringLiteral("4,500"));
    ChooseData(Combo(dialog.get(), "payAccountCombo"), wallet);
    ChooseData(Combo(dialog.get(), "attributeCombo"), 3);
    Click(dialog.get(), "saveAndNewButton");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->m_bReenter) << "save and enter again";
    // The receiving account is -1 for an expense. The instalment field is -1 as well, since the
    // wallet offers no instalments, and the card flag is F.
    EXPECT_EQ(Transfers(), QStringLiteral("1|%1|it's 라떼|%2|-1|4500|3|-1||0|F").arg(coffee).arg(wallet));
    EXPECT_EQ(Balance(wallet), 100000 - 4500);
    // After the save the dialog still holds the new key, the category's name and its number, which
    // a caller needs to open the next entry with the same category.
    EXPECT_EQ(dialog->m_rec.key, 1);
    EXPECT_EQ(dialog->m_strLowName, QStringLiteral("커피"));
    EXPECT_EQ(dialog->m_nPresetItem, coffee);
    EXPECT_EQ(CDlgTransfer::s_ptTransferPos, dialog->geometry().topLeft());
    // Saving raises the category's use count to 1 and leaves the paying account's key in it_flag;
    // the next dialog takes its preselected account from there.
    EXPECT_EQ(Rows(QStringLiteral("select it_use, it_flag from t_item where it_key=%1").arg(coffee)), QStringLiteral("1|%1").arg(wallet));

    // The category now remembers the wallet: the next dialog selects it, and opens where this
    // one stood.
    auto next = Open(TransType::Expense, -1, coffee);
    EXPECT_EQ(next->geometry().topLeft(), CDlgTransfer::s_ptTransferPos);
    EXPECT_EQ(Combo(next.get(), "payAccountCombo")->currentData().toInt(), wallet);
    Fill(*next, QString(), QStringLiteral("1,000"));
    Click(next.get(), "saveButton");
    ASSERT_EQ(next->result(), QDialog::Accepted);
    EXPECT_FALSE(next->m_bReenter) << "\"저 장\" asks for no next entry";
    // Both expenses have come off the wallet: 100,000 less 4,500 less 1,000 leaves 94,500.
    EXPECT_EQ(Balance(wallet), 100000 - 5500);
}

TEST_F(TransferDialog, RefusesWhatCannotBeStored)
{
    MessageBoxRecorder boxes;
    auto dialog = Open(TransType::Expense, -1, lunch);
    // Neither amount nor account is set, yet a single message about the amount appears: the amount
    // is checked first and the first failure ends the save.
    Click(dialog.get(), "saveAndNewButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kZeroAmount});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QLineEdit>(dialog.get(), "amountEdit")->hasFocus(); }))
        << "the amount gets the focus";

    boxes.Clear();
    Fill(*dialog, QStringLiteral("점심"), QStringLiteral("8,000"));
    Click(dialog.get(), "saveAndNewButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kNoAccount}) << "an expense needs its paying account";

    // A memo over the column's limit: the message, nothing stored.
    boxes.Clear();
    ChooseData(Combo(dialog.get(), "payAccountCombo"), wallet);
    // 256 characters are one more than the column takes.
    Fill(*dialog, QString(256, QLatin1Char('m')), QStringLiteral("8,000"));
    Click(dialog.get(), "saveAndNewButton");
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("거래입력에 실패하였습니다.\n\n메모의 글자수를 줄여보세요. (최대 255)")});
    EXPECT_EQ(Transfers(), QString());
    // The balance is checked along with the rows, because a refused save must undo the booking on
    // the account as well as the transaction.
    EXPECT_EQ(Balance(wallet), 100000);

    // A full disk is named as such, not as a memo too long.
    boxes.Clear();
    Fill(*dialog, QStringLiteral("점심"), QStringLiteral("8,000"));
    {
        // The handler returns ENOSPC for writes and 0, meaning no fault, for other operations. The
        // previous handler is put back right after the click so that the queries below run
        // undisturbed.
        const auto previous = WriteFaults::SetHandler(
            [](WriteFaults::Op op, const QString&, qint64) { return op == WriteFaults::Op::Write ? ENOSPC : 0; });
        Click(dialog.get(), "saveAndNewButton");
        WriteFaults::SetHandler(previous);
    }
    EXPECT_EQ(boxes.Texts(), QStringList{DiskFullText(g_db.GetFilePath())});
    EXPECT_EQ(Transfers(), QString());
    EXPECT_EQ(Balance(wallet), 100000);

    // The paying account was deleted while the dialog was open: said once, nothing stored.
    boxes.Clear();
    ChooseData(Combo(dialog.get(), "payAccountCombo"), card);
    // The account goes from the book while the combo still lists it, so the save itself has to
    // notice that it is gone.
    ASSERT_TRUE(DeleteAccount(card));
    Fill(*dialog, QStringLiteral("점심"), QStringLiteral("8,000"));
    Click(dialog.get(), "saveAndNewButton");
    EXPECT_EQ(boxes.Texts(), QStringList{MissingAccountMessage()});
    EXPECT_EQ(Transfers(), QString());
    ChooseData(Combo(dialog.get(), "payAccountCombo"), wallet);

    // The Enter that picked a category in the popup saves nothing; a moment later it does.
    boxes.Clear();
    Fill(*dialog, QStringLiteral("점심"), QStringLiteral("8,000"));
    Clock::Advance(1000);
    // Marks a category pick as having happened just now. A save 150 ms later is dropped without a
    // message, and one at 250 ms goes through, so the blocking time ends somewhere between the
    // two.
    g_nLastAutoPickTick = Clock::TickCount();
    Clock::Advance(150);
    Click(dialog.get(), "saveButton");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    Clock::Advance(100);
    Click(dialog.get(), "saveButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // A zero amount when the option allows it.
    g_optAllowZero.SetInt(1);
    auto zero = Open(TransType::Expense);
    ChooseData(Combo(zero.get(), "payAccountCombo"), wallet);
    Click(zero.get(), "saveButton");
    EXPECT_EQ(zero->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty());

    auto transfer = Open(TransType::Transfer);
    Fill(*transfer, QString(), QStringLiteral("10"));
    ChooseData(Combo(transfer.get(), "payAccountCombo"), bank);
    ChooseData(Combo(transfer.get(), "receiveAccountCombo"), bank);
    Click(transfer.get(), "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kSameAccount});
    EXPECT_TRUE(transfer->isVisible());
}

TEST_F(TransferDialog, OneCardAccountAndAnIncomeIsNoCardPayment)
{
    // Removing the wallet and the bank leaves the card as the one account, which is what makes the
    // dialog preselect it.
    ASSERT_TRUE(DeleteAccount(wallet));
    ASSERT_TRUE(DeleteAccount(bank));
    auto income = Open(TransType::Income);
    EXPECT_EQ(Combo(income.get(), "payAccountCombo")->currentData().toInt(), card) << "one account: both combos select it";
    EXPECT_EQ(Combo(income.get(), "receiveAccountCombo")->currentData().toInt(), card);
    EXPECT_FALSE(Combo(income.get(), "instalmentCombo")->isEnabled());
    Fill(*income, QStringLiteral("환급"), QStringLiteral("3,000"));
    Click(income.get(), "saveButton");
    ASSERT_EQ(income->result(), QDialog::Accepted);
    // The paying combo does show the card, but an income stores -1 as its payer, so neither the
    // card flag nor a month count may be taken from that combo.
    EXPECT_EQ(Transfers(), QStringLiteral("0|-1|환급|-1|%1|3000|0|-1||0|F").arg(card)) << "never the card flag";

    MessageBoxRecorder boxes;
    auto transfer = Open(TransType::Transfer);
    Fill(*transfer, QString(), QStringLiteral("10"));
    // With one account, both sides are preselected to it, so a transfer runs into the same-account
    // check without any choice being made.
    Click(transfer.get(), "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{kSameAccount});
}

TEST_F(TransferDialog, TransferFromACardCarriesTheCardFlagAndTheFee)
{
    auto transfer = Open(TransType::Transfer, -1, saving);
    Fill(*transfer, QString(), QStringLiteral("200,000"));
    Child<QLineEdit>(transfer.get(), "feeEdit")->setText(QStringLiteral("500"));
    ChooseData(Combo(transfer.get(), "payAccountCombo"), card);
    ChooseData(Combo(transfer.get(), "receiveAccountCombo"), bank);
    EXPECT_TRUE(Combo(transfer.get(), "instalmentCombo")->isEnabled());
    // Position 2 stands for 3 months, which is the 3 in the expected row.
    Combo(transfer.get(), "instalmentCombo")->setCurrentIndex(2);
    Click(transfer.get(), "saveButton");
    ASSERT_EQ(transfer->result(), QDialog::Accepted);
    EXPECT_EQ(Transfers(), QStringLiteral("2|%1||%2|%3|200000|5|3||500|T").arg(saving).arg(card).arg(bank));
    // The payer bears the fee: 200,000 and 500 leave the card, while the bank receives 200,000 on
    // top of its 500,000.
    EXPECT_EQ(Balance(card), -200500);
    EXPECT_EQ(Balance(bank), 700000);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0")) << "a transfer has no instalment series";
}

// The arithmetic of the plan is tested on its own (TransferFormTest); here, how the dialog asks and stores it.
TEST_F(TransferDialog, CardInstalments)
{
    // Counts the purchases stored so far, so the later parts of the test can tell whether a
    // refused or failed save added a row.
    int stored = 0;
    {
        MessageBoxRecorder boxes;
        auto dialog = SaveInstalments(boxes, QStringLiteral("노트북"), QStringLiteral("600,000"), 6, QStringLiteral("12"));
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(boxes.Texts().size(), 1);
        // 600,000 over 6 months is 100,000 a month, and one month's interest at 12% a year on the
        // full 600,000 is 6,000, which gives 106,000.
        EXPECT_TRUE(boxes.Last().endsWith(QStringLiteral("\n\n첫 달 지출금액은 106,000 으로 자동계산되었습니다. 입력하겠습니까?")))
            << boxes.Last().toStdString();
        EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("할부거래의 개월수와 수수료의 수정은 불가능하오니\n")));
        const int key = dialog->m_rec.key;
        EXPECT_EQ(Rows(QStringLiteral("select t_memo, t_money, t_halbu, t_card from t_transfer where t_key=%1").arg(key)),
                  QStringLiteral("노트북(1/6개월 600,000 12%)|106000|6|T"));
        ++stored;
        // The series hangs on the purchase through a_halbukey. One of the 6 payments is booked
        // already, so 5 remain and the next falls one month later, on 15 January 2027.
        EXPECT_EQ(Rows(QStringLiteral("select a_mode, a_type, a_count, a_a1, a_s1, a_next from t_auto where a_halbukey=%1").arg(key)),
                  QStringLiteral("1|1|5|6|12|2027-01-15 00:00:00"));
        _tagTransfer payment;
        UnpackTransText(Rows(QStringLiteral("select a_datas from t_auto where a_halbukey=%1").arg(key)), payment);
        // The series stores the monthly share without interest, 100,000, and the memo without its
        // counter; interest and counter change with each payment and cannot be kept as fixed text.
        EXPECT_EQ(payment.money, 100000);
        EXPECT_EQ(payment.memo, QStringLiteral("노트북"));
        EXPECT_EQ(payment.from, card);
    }
    // The card is charged with the first payment, not with the purchase total of 600,000.
    EXPECT_EQ(Balance(card), -106000);

    // No: nothing stored. Without a memo the category names the series.
    MessageBoxRecorder boxes;
    auto dialog = Open(TransType::Expense, -1, lunch);
    Fill(*dialog, QString(), QStringLiteral("90,000"));
    ChooseData(Combo(dialog.get(), "payAccountCombo"), card);
    Combo(dialog.get(), "instalmentCombo")->setCurrentIndex(1);
    // Answering No leaves the dialog open with its fields intact, so the same entry can be saved
    // by the second click after a Yes.
    boxes.QueueAnswer(Mb::IdNo);
    Click(dialog.get(), "saveButton");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QString::number(stored));
    boxes.QueueAnswer(Mb::IdYes);
    Click(dialog.get(), "saveButton");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // Without a rate the memo carries no percentage, unlike the 12% of the first purchase.
    EXPECT_EQ(dialog->m_rec.memo, QStringLiteral("점심(1/2개월 90,000)"));

    // A series that cannot be stored leaves the purchase unstored too.
    boxes.Clear();
    const double before = Balance(card);
    // Statements that mention t_auto fail, while those for the purchase and the balance still
    // work. This puts the failure after the person's Yes, when the purchase could already have
    // been written.
    g_db.SetFailureInjection([](const QString& statement) { return statement.contains(QStringLiteral("t_auto")); });
    auto failing = Open(TransType::Expense, -1, lunch);
    Fill(*failing, QStringLiteral("냉장고"), QStringLiteral("1,200,000"));
    ChooseData(Combo(failing.get(), "payAccountCombo"), card);
    // Position 10 stands for 11 months.
    Combo(failing.get(), "instalmentCombo")->setCurrentIndex(10);
    boxes.QueueAnswer(Mb::IdYes);
    Click(failing.get(), "saveButton");
    g_db.SetFailureInjection({});
    EXPECT_TRUE(failing->isVisible());
    // The two boxes are the question and the failure message, which names the whole purchase as
    // not entered.
    ASSERT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Last(), QStringLiteral("할부 거래를 저장하지 못하여 아무것도 입력하지 않았습니다.\n\n메모의 글자수를 줄여보세요. (최대 255)"));
    // The count is the first purchase and the one confirmed with Yes; the failed one must not
    // appear.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QString::number(stored + 1));
    EXPECT_EQ(Balance(card), before);
}

// The first payment the question names is the one booked and listed, to the fourth decimal:
// 500,000 in 5 months at 7% pays 100,000 and one month's interest of 2,916.6667.
TEST_F(TransferDialog, TheInstalmentQuestionNamesTheShareBooked)
{
    MessageBoxRecorder boxes;
    auto dialog = SaveInstalments(boxes, QStringLiteral("노트북"), QStringLiteral("500,000"), 5, QStringLiteral("7"));
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Last().endsWith(QStringLiteral("\n\n첫 달 지출금액은 102,916.6667 으로 자동계산되었습니다. 입력하겠습니까?")))
        << boxes.Last().toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select t_money from t_transfer where t_key=%1").arg(dialog->m_rec.key)), QStringLiteral("102916.6667"));
    EXPECT_EQ(Balance(card), -102916.6667);
    // The list shows the payment that comes next, so its amount differs from the one just booked:
    // interest now falls on what is left after one share.
    const MemoryList series = InstalmentSeries();
    ASSERT_EQ(series.GetItemCount(), 1);
    EXPECT_EQ(series.GetItemText(0, 2), QStringLiteral("102,333.3333")) << "the second: 100,000 and the interest on 400,000";
}

// The two-decimal option rounds what is shown, never what is stored: the purchase total every
// instalment memo carries keeps all its decimals.
TEST_F(TransferDialog, TheTwoDecimalOptionLeavesTheInstalmentTotalWhole)
{
    // Switched on before the dialog opens, so that the question, the memo and the series are all
    // produced under the option.
    g_optDollorDot.SetInt(1);
    MessageBoxRecorder boxes;
    auto dialog = SaveInstalments(boxes, QStringLiteral("노트북"), QStringLiteral("1,234.5678"), 3);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Rows(QStringLiteral("select t_memo from t_transfer where t_key=%1").arg(dialog->m_rec.key)), QStringLiteral("노트북(1/3개월 1,234.5678)"));
    // a_s2 holds the purchase total as formatted text, with its separator, so a total rounded here
    // could not be restored for the later memos.
    EXPECT_EQ(Rows(QStringLiteral("select a_s2 from t_auto where a_halbukey=%1").arg(dialog->m_rec.key)), QStringLiteral("1,234.5678"));
    const MemoryList series = InstalmentSeries();
    ASSERT_EQ(series.GetItemCount(), 1);
    EXPECT_EQ(series.GetItemText(0, 4), QStringLiteral("2/3개월 1,234.5678"));
}

// With the two-decimal option an amount of 1,234.5678 shows as 1,234.57. What the person leaves
// alone is stored as it was, to all four decimals: the entry form changing only the memo (the
// account does not move), the saved-transaction editor changing only the title, and a new entry
// the saved transaction fills.
TEST_F(TransferDialog, TheTwoDecimalOptionNeverChangesAnUntouchedAmount)
{
    g_optDollorDot.SetInt(1);
    // The same amount, 1,234.5678, is put into the book twice, as a booked expense and as a
    // frequent transaction, so that each way of opening it can be tried.
    const int booked = Book(TransType::Expense, coffee, 1234.5678, wallet, -1, QStringLiteral("원두"));
    _tagTransfer parts;
    parts.low = coffee;
    parts.money = 1234.5678;
    parts.from = wallet;
    int input = -1;
    ASSERT_TRUE(InsertInput(TransType::Expense, PackTransText(QStringLiteral("원두"), parts), &input));
    // Reads the frequent transaction back and formats its amount with the flag that keeps four
    // decimals even while the two-decimal option is on; otherwise a rounded value could not be
    // told from a whole one.
    const auto storedInput = [&] {
        QString packed;
        _tagTransfer stored;
        EXPECT_TRUE(GetInput(input, packed) && UnpackTransText(packed, stored));
        return PackedTextTitle(packed) + QLatin1Char('|') + FormatMoney(stored.money, true);
    };
    // The cases run in order on one book. Each reports what the window showed, then its second
    // function reads what was stored, so display and storage are compared separately.
    const struct Case {
        const char* name;
        // Opens the window, returns its amount as shown, changes something else and saves.
        std::function<QString()> run;
        std::function<QString()> stored;
        const char* expected;
    } cases[] = {
        {"the entry form, memo only",
         [&] {
             auto dialog = Open(TransType::Expense, booked);
             // The text is taken before saving, while the window still shows the amount as it was
             // loaded.
             const QString shown = Text(dialog.get(), "amountEdit");
             Child<QLineEdit>(dialog.get(), "memoEdit")->setText(QStringLiteral("원두 1kg"));
             Click(dialog.get(), "saveButton");
             EXPECT_EQ(dialog->result(), QDialog::Accepted);
             return shown;
         },
         [&] { return Rows(QStringLiteral("select t_memo, t_money, a_money from t_transfer, t_account where t_key=%1 and a_key=%2").arg(booked).arg(wallet)); },
         "원두 1kg|1234.5678|98765.4322"},
        {"the saved-transaction editor, title only",
         [&] {
             QString packed;
             _tagTransfer stored;
             stored.type = TransType::Expense;
             EXPECT_TRUE(GetInput(input, packed) && UnpackTransText(packed, stored));
             CDlgAddInput editor(TransType::Expense, stored, false);
             // The key makes the editor change the existing entry; the check afterwards reads this
             // same key.
             editor.m_nKey = input;
             editor.show();
             const QString shown = Text(&editor, "amountEdit");
             Child<QLineEdit>(&editor, "titleEdit")->setText(QStringLiteral("원두 한 봉지"));
             Click(&editor, "okButton");
             EXPECT_EQ(editor.result(), QDialog::Accepted);
             return shown;
         },
         storedInput, "원두 한 봉지|1,234.5678"},
        {"a new entry the saved transaction fills",
         [&] {
             auto dialog = Open(TransType::Expense);
             // F1 takes the first frequent transaction, which the case before has renamed but
             // whose amount must still be whole.
             QTest::keyClick(Child<QLineEdit>(dialog.get(), "memoEdit"), Qt::Key_F1);
             const QString shown = Text(dialog.get(), "amountEdit");
             Click(dialog.get(), "saveButton");
             EXPECT_EQ(dialog->result(), QDialog::Accepted);
             // The new row is found by excluding the booked expense's key, since nothing else has
             // been added to the book.
             return shown;
         },
         [&] { return Rows(QStringLiteral("select t_money from t_transfer where t_key<>%1").arg(booked)); }, "1234.5678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1,234.5678 rounds to 1,234.57 on screen in all three windows, while the stored value
        // keeps its last two digits.
        EXPECT_EQ(c.run(), QStringLiteral("1,234.57"));
        EXPECT_EQ(c.stored(), QString::fromUtf8(c.expected));
    }
}

// A book of an earlier build holds 123456789012345 as 123456789012345.015625, and the card's
// balance moved by that double. Opened with 수정, the form shows it by the book's rule: saved
// untouched it stays as stored; cut by deleting digits it shows the digits of that text at every
// step, is refused with a message while still outside the rule, and stored as shown once within.
TEST_F(TransferDialog, AnAmountOfAnEarlierBuildIsCutIntoTheRuleByDeletingDigits)
{
    const int key = Book(TransType::Expense, coffee, 123456789012345, card, -1, QStringLiteral("원두"));
    // Near 123456789012345 neighbouring doubles lie 1/64 apart, so this is the very next value
    // after the whole number. The row is set by SQL, since saving through the form would apply the
    // amount rule.
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_transfer set t_money=123456789012345.015625 where t_key=%1").arg(key)));
    ASSERT_TRUE(ExecuteSQL(QStringLiteral("update t_account set a_money=-123456789012345.015625 where a_key=%1").arg(card)));
    // The comparison is made inside the query and yields 1 or 0. Comparing formatted text could
    // miss a change of 1/64, which this must detect.
    const QString asStored = QStringLiteral("select t_money=123456789012345.015625, a_money=-123456789012345.015625 from t_transfer, t_account "
                                            "where t_key=%1 and a_key=%2")
                                 .arg(key)
                                 .arg(card);
    ASSERT_EQ(Rows(asStored), QStringLiteral("1|1"));
    const QString shown = QStringLiteral("123,456,789,012,345.02");
    MessageBoxRecorder boxes;

    auto untouched = Open(TransType::Expense, key);
    ASSERT_EQ(Text(untouched.get(), "amountEdit"), shown);
    // Changing the memo makes the save a real update, so the test covers the amount being carried
    // along and not a save with nothing to do.
    Child<QLineEdit>(untouched.get(), "memoEdit")->setText(QStringLiteral("원두 1kg"));
    Click(untouched.get(), "saveButton");
    ASSERT_EQ(untouched->result(), QDialog::Accepted);
    EXPECT_EQ(Rows(asStored), QStringLiteral("1|1")) << "nothing moved";

    // The point deleted: seventeen digits, which the save refuses.
    auto cut = Open(TransType::Expense, key);
    auto* amount = Child<CDbEdit>(cut.get(), "amountEdit");
    // The cursor goes just behind the point so that Backspace removes it. The two decimals then
    // join the whole part: 123456789012345 and 02 become 12345678901234502.
    amount->setCursorPosition(static_cast<int>(shown.indexOf(QLatin1Char('.'))) + 1);
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), QStringLiteral("12,345,678,901,234,502"));
    Click(cut.get(), "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{AmountRuleText()});
    EXPECT_TRUE(cut->isVisible());
    EXPECT_EQ(Rows(asStored), QStringLiteral("1|1"));
    // Leaves without saving, so the next dialog starts again from the stored amount.
    cut->reject();

    // End and BackSpace, seven times over.
    auto walked = Open(TransType::Expense, key);
    amount = Child<CDbEdit>(walked.get(), "amountEdit");
    const char* const steps[] = {"123,456,789,012,345.0", "123,456,789,012,345.", "123,456,789,012,345", "12,345,678,901,234",
                                 "1,234,567,890,123",     "123,456,789,012",       "12,345,678,901"};
    for (const char* step : steps) {
        // The edit regroups its separators after each deletion, which can leave the cursor
        // elsewhere, so End is pressed before each Backspace.
        QTest::keyClick(amount, Qt::Key_End);
        QTest::keyClick(amount, Qt::Key_Backspace);
        EXPECT_EQ(amount->text(), QString::fromUtf8(step));
    }
    Click(walked.get(), "saveButton");
    ASSERT_EQ(walked->result(), QDialog::Accepted);
    // The old amount is given back to the card and the new one taken off. Both use the stored
    // fraction, so the balance ends at exactly -12345678901 with no remainder of 1/64.
    EXPECT_EQ(Rows(QStringLiteral("select t_money, a_money from t_transfer, t_account where t_key=%1 and a_key=%2").arg(key).arg(card)),
              QStringLiteral("12345678901|-12345678901"));
    // The one box is the earlier refusal of the seventeen digits; the walk and its save added
    // none.
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(TransferDialog, NoInstalmentQuestionForALumpSumOrAnotherAccount)
{
    MessageBoxRecorder boxes;
    auto lump = Open(TransType::Expense, -1, lunch);
    Fill(*lump, QStringLiteral("점심"), QStringLiteral("9,000"));
    ChooseData(Combo(lump.get(), "payAccountCombo"), card);
    Click(lump.get(), "saveButton");
    ASSERT_EQ(lump->result(), QDialog::Accepted);
    auto wallet2 = Open(TransType::Expense, -1, lunch);
    Fill(*wallet2, QStringLiteral("점심"), QStringLiteral("9,000"));
    ChooseData(Combo(wallet2.get(), "payAccountCombo"), card);
    Combo(wallet2.get(), "instalmentCombo")->setCurrentIndex(4);
    // Five months were chosen while the card was selected, then the account changes to the wallet.
    // The account at the time of saving decides, so the choice must no longer count.
    ChooseData(Combo(wallet2.get(), "payAccountCombo"), wallet);
    Click(wallet2.get(), "saveButton");
    ASSERT_EQ(wallet2->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // On the card a lump sum is stored as 0 with the flag T; on the wallet the field is -1 with F,
    // as for an account that has no instalments.
    EXPECT_EQ(Rows(QStringLiteral("select t_halbu, t_card from t_transfer order by t_key")), QStringLiteral("0|T\n-1|F"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_auto")), QStringLiteral("0"));
}

TEST_F(TransferDialog, EditModeChangesTheStoredTransaction)
{
    const int key = Book(TransType::Expense, coffee, 10000, wallet, -1, QStringLiteral("원두"));
    // Points the category at the bank, so that the dialog would show the wrong account if it
    // applied the category's preference over the stored one.
    ASSERT_TRUE(CountItemUse(coffee, bank)) << "the category's last account is another one";
    auto dialog = Open(TransType::Expense, key);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("지출 입력 수정"));
    EXPECT_EQ(Text(dialog.get(), "memoEdit"), QStringLiteral("원두"));
    EXPECT_EQ(Text(dialog.get(), "amountEdit"), QStringLiteral("10,000"));
    EXPECT_EQ(Text(dialog.get(), "lowNameEdit"), QStringLiteral("커피"));
    EXPECT_EQ(Combo(dialog.get(), "payAccountCombo")->currentData().toInt(), wallet) << "the stored account, not the category's";

    Child<QLineEdit>(dialog.get(), "amountEdit")->setText(QStringLiteral("25,000"));
    ChooseData(Combo(dialog.get(), "payAccountCombo"), bank);
    Click(dialog.get(), "saveButton");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // The edit undoes the old booking before making the new one: the wallet gets its 10,000 back
    // and the bank pays 25,000.
    EXPECT_EQ(Balance(wallet), 100000);
    EXPECT_EQ(Balance(bank), 500000 - 25000);
    // The query has no filter, so the single line with the old key also shows that the row was
    // changed in place and no second one added.
    EXPECT_EQ(Rows(QStringLiteral("select t_key, t_money, t_from, t_memo from t_transfer")), QStringLiteral("%1|25000|%2|원두").arg(key).arg(bank));
}

// A transaction deleted since its row was listed opens no empty form.
TEST_F(TransferDialog, EditModeOnADeletedTransactionSaysSoAndCloses)
{
    const int key = Book(TransType::Expense, coffee, 10000, wallet, -1, QStringLiteral("원두"));
    ASSERT_TRUE(DeleteTransfer(key));
    MessageBoxRecorder boxes;
    auto dialog = Open(TransType::Expense, key);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("선택한 거래를 찾을 수 없습니다. 이미 삭제된 거래입니다.")});
    // The close may take effect only once events are handled, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isHidden(); }));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("0"));
}

TEST_F(TransferDialog, ACategoryWhoseAccountWasDeletedCanStillBePicked)
{
    const int gone = master_data::Account(master_data::Kind(QStringLiteral("옛카드"), AccType::General, 3), QStringLiteral("해지통장"));
    const int key = Book(TransType::Expense, coffee, 3000, wallet, -1, QStringLiteral("아메리카노"));
    // Makes the category remember an account that the next line deletes, which leaves it_flag
    // pointing at nothing.
    ASSERT_TRUE(CountItemUse(coffee, gone));
    ASSERT_TRUE(DeleteAccount(gone));

    // Preset.
    auto preset = Open(TransType::Expense, -1, coffee);
    EXPECT_EQ(Text(preset.get(), "lowNameEdit"), QStringLiteral("커피"));
    EXPECT_EQ(Combo(preset.get(), "payAccountCombo")->currentIndex(), -1) << "the account is left to the user";
    // Auto-completion.
    auto picked = Open(TransType::Expense);
    // Calls the completion's result directly instead of working its popup; the events are run
    // afterwards so that the dialog has taken the category over before it is checked.
    Child<CEdit_Auto>(picked.get(), "memoEdit")->PickCategory(coffee);
    QApplication::processEvents();
    EXPECT_EQ(picked->m_nPresetItem, coffee);
    EXPECT_EQ(Text(picked.get(), "highNameEdit"), QStringLiteral("식비"));
    // Quick menu (F12).
    auto quick = Open(TransType::Expense);
    // The menu is modal and blocks the key press that opens it, so the key to press inside it has
    // to be arranged first.
    WhenModalOpens([](QWidget* popup) { QTest::keyClick(popup, Qt::Key_0); });
    QTest::keyClick(Child<QLineEdit>(quick.get(), "memoEdit"), Qt::Key_F12);
    EXPECT_EQ(quick->m_nPresetItem, coffee);
    EXPECT_EQ(Text(quick.get(), "lowNameEdit"), QStringLiteral("커피"));
    // Edit: saved with its category.
    auto edit = Open(TransType::Expense, key);
    Click(edit.get(), "saveButton");
    // The stored transaction was paid from the wallet, so the category's deleted account plays no
    // part in the change.
    ASSERT_EQ(edit->result(), QDialog::Accepted);
    EXPECT_EQ(Rows(QStringLiteral("select t_low, t_from from t_transfer")), QStringLiteral("%1|%2").arg(coffee).arg(wallet));

    // A category that no longer exists is taken by nothing.
    auto missing = Open(TransType::Expense, -1, 9999);
    // The unknown number must not stay in the member, or a save would store a category that does
    // not exist.
    EXPECT_EQ(missing->m_nPresetItem, -1);
    Child<CEdit_Auto>(missing.get(), "memoEdit")->PickCategory(9998);
    QApplication::processEvents();
    EXPECT_EQ(missing->m_nPresetItem, -1);
}

TEST_F(TransferDialog, DateButtonsAndKeys)
{
    auto dialog = Open(TransType::Expense);
    const auto date = [&] { return Text(dialog.get(), "yearEdit") + QLatin1Char('-') + Text(dialog.get(), "monthEdit") + QLatin1Char('-') + Text(dialog.get(), "dayEdit"); };
    QWidget* memo = Child<QLineEdit>(dialog.get(), "memoEdit");
    // Seventeen steps from 15 December pass the end of the month and of the year: 16 reach the
    // 31st and one more gives 1 January 2027. The edits show month and day without leading zeros.
    for (int i = 0; i < 17; ++i)
        QTest::keyClick(memo, Qt::Key_F11);
    EXPECT_EQ(date(), QStringLiteral("2027-1-1")) << "F11 is the next day";
    QTest::keyClick(memo, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(date(), QStringLiteral("2026-12-31"));
    // From the 31st, one step forward and two back end on the 30th, crossing the year's end in
    // both directions.
    Click(dialog.get(), "nextDayButton");
    Click(dialog.get(), "prevDayButton");
    Click(dialog.get(), "prevDayButton");
    EXPECT_EQ(date(), QStringLiteral("2026-12-30"));
    // PageDown and PageUp move between memo and amount and leave the date alone.
    QTest::keyClick(memo, Qt::Key_PageDown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QLineEdit>(dialog.get(), "amountEdit")->hasFocus(); }));
    QTest::keyClick(Child<QLineEdit>(dialog.get(), "amountEdit"), Qt::Key_PageUp);
    EXPECT_TRUE(memo->hasFocus());

    // The calendar runs inside the click on its button, so the handler that presses its today
    // button must be set before.
    WhenModalOpens([](QWidget* calendar) { Child<QPushButton>(calendar, "todayButton")->click(); });
    Click(dialog.get(), "calButton");
    EXPECT_EQ(date(), QStringLiteral("2026-12-15"));
}

TEST_F(TransferDialog, FrequentTransactionSavedFromTheDialogFillsANewOne)
{
    auto dialog = Open(TransType::Expense, -1, coffee);
    Fill(*dialog, QStringLiteral("it's 라떼"), QStringLiteral("4,500"));
    ChooseData(Combo(dialog.get(), "payAccountCombo"), card);
    ChooseData(Combo(dialog.get(), "attributeCombo"), 3);
    QString suggested;
    // The suggested title is copied out before it is overwritten, so both the suggestion and the
    // title the person gives can be checked.
    WhenModalOpens([&](QWidget* editor) {
        suggested = Child<QLineEdit>(editor, "titleEdit")->text();
        Child<QLineEdit>(editor, "titleEdit")->setText(QStringLiteral("아침 커피"));
        Child<QPushButton>(editor, "okButton")->click();
    });
    Click(dialog.get(), "saveInputButton");
    EXPECT_EQ(suggested, QStringLiteral("커피 > it's 라떼> 4,500 원"));
    QListWidget* list = Child<QListWidget>(dialog.get(), "inputList");
    ASSERT_EQ(list->count(), 1);
    // The number in front is the position in the list and is added for display; the stored title
    // is without it.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("01 아침 커피"));
    EXPECT_EQ(list->currentRow(), 0);
    // The entry itself is dropped here. Only the frequent transaction stays in the book, which is
    // why the last check of this test expects a single row.
    dialog->reject();

    // A new dialog: F1 lays it over the form in one step.
    auto next = Open(TransType::Expense);
    ASSERT_EQ(Child<QListWidget>(next.get(), "inputList")->count(), 1);
    QTest::keyClick(Child<QLineEdit>(next.get(), "memoEdit"), Qt::Key_F1);
    EXPECT_EQ(Text(next.get(), "memoEdit"), QStringLiteral("it's 라떼"));
    EXPECT_EQ(Text(next.get(), "amountEdit"), QStringLiteral("4,500"));
    EXPECT_EQ(Text(next.get(), "lowNameEdit"), QStringLiteral("커피"));
    EXPECT_EQ(Combo(next.get(), "payAccountCombo")->currentData().toInt(), card);
    EXPECT_EQ(Combo(next.get(), "attributeCombo")->currentData().toInt(), 3);
    EXPECT_TRUE(Combo(next.get(), "instalmentCombo")->isEnabled()) << "the paying-account rule ran";
    Click(next.get(), "saveButton");
    ASSERT_EQ(next->result(), QDialog::Accepted);
    // The card is the payer, so the month field is 0 for a lump sum and the flag is T, although
    // the template stores neither.
    EXPECT_EQ(Transfers(), QStringLiteral("1|%1|it's 라떼|%2|-1|4500|3|0||0|T").arg(coffee).arg(card));
}

TEST_F(TransferDialog, FrequentListIsEditedInPlace)
{
    int first = -1, second = -1;
    // A template is seven lines: title, memo, category, amount with six decimals, receiving
    // account, paying account and attribute. -1 marks a part that is left out and must not touch
    // the form when the template is applied.
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("점심\n\n%1\n-1.000000\n-1\n-1\n-1").arg(lunch), &first));
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("버스\n교통\n-1\n1450.000000\n-1\n%1\n-1").arg(wallet), &second));
    // An income template in the same table, which an expense dialog must not list.
    ASSERT_TRUE(InsertInput(TransType::Income, QStringLiteral("월급\n\n-1\n-1.000000\n-1\n-1\n-1"), nullptr));
    MessageBoxRecorder boxes;
    auto dialog = Open(TransType::Expense);
    QListWidget* list = Child<QListWidget>(dialog.get(), "inputList");
    const auto texts = [&] {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    };
    ASSERT_EQ(texts(), (QStringList{QStringLiteral("01 점심"), QStringLiteral("02 버스")})) << "the dialog's type only";

    // Nothing is selected yet, so changing and deleting both stop with their own message and open
    // neither the editor nor the question.
    Click(dialog.get(), "editInputButton");
    Click(dialog.get(), "deleteInputButton");
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("수정할 자주쓰는 거래를 먼저 선택하세요."), QStringLiteral("항목을 선택하세요..")}));

    // F2 chooses the second; its parts only: the category stays as chosen.
    dialog->SetFormData([&] {
        _tagTransfer t = dialog->GetFormData();
        t.low = lunch;
        return t;
    }(), false);
    QTest::keyClick(Child<QLineEdit>(dialog.get(), "memoEdit"), Qt::Key_F2);
    EXPECT_EQ(Text(dialog.get(), "memoEdit"), QStringLiteral("교통"));
    EXPECT_EQ(Text(dialog.get(), "amountEdit"), QStringLiteral("1,450"));
    // The template holds -1 as its category, so the one set on the form before stays, while memo,
    // amount and account are replaced.
    EXPECT_EQ(Text(dialog.get(), "lowNameEdit"), QStringLiteral("점심"));
    EXPECT_EQ(Combo(dialog.get(), "payAccountCombo")->currentData().toInt(), wallet);

    // The moved entry takes the number 01 and stays selected, so the edit and the delete that
    // follow work on it and not on the entry that was there before.
    Click(dialog.get(), "inputUpButton");
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("01 버스"), QStringLiteral("02 점심")}));
    EXPECT_EQ(list->currentRow(), 0);

    WhenModalOpens([](QWidget* editor) {
        EXPECT_EQ(Child<QLineEdit>(editor, "titleEdit")->text(), QStringLiteral("버스"));
        Child<QLineEdit>(editor, "titleEdit")->setText(QStringLiteral("시내버스"));
        Child<QPushButton>(editor, "okButton")->click();
    });
    Click(dialog.get(), "editInputButton");
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("01 시내버스"), QStringLiteral("02 점심")}));
    QString packed;
    ASSERT_TRUE(GetInput(second, packed));
    // Changing the title leaves the other six lines as they were, with the amount still in its
    // six-decimal form.
    EXPECT_EQ(packed, QStringLiteral("시내버스\n교통\n-1\n1450.000000\n-1\n%1\n-1").arg(wallet));

    boxes.Clear();
    boxes.QueueAnswer(Mb::IdYes);
    Click(dialog.get(), "deleteInputButton");
    // The question quotes the text of the row, number included, so the person sees which entry is
    // about to go.
    EXPECT_EQ(boxes.Last(), QStringLiteral("01 시내버스\n을 정말로 삭제하겠습니까?"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("01 점심")});
    EXPECT_FALSE(GetInput(second, packed));
}

// The frequent list's delete and moves that the book refuses say why; the book keeps every
// template, and the list shows them in the stored order, the same entry selected.
class RefusedFrequentList : public TransferDialog, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusedFrequentList, SaysWhyAndListsWhatTheBookHolds)
{
    // With three entries the one in the middle can move up as well as down, so a refusal is what
    // stops each move and not the end of the list.
    for (const QString& title : {QStringLiteral("점심"), QStringLiteral("버스"), QStringLiteral("커피")})
        ASSERT_TRUE(InsertInput(TransType::Expense, title + QStringLiteral("\n\n-1\n-1.000000\n-1\n-1\n-1"), nullptr));
    const QString stored = QStringLiteral("select i_key, i_datas, i_type, i_order from t_inputs order by i_key");
    // A copy of the whole table including i_order, so that a move which changed half of the order
    // would be noticed too.
    const QString book = Rows(stored);
    MessageBoxRecorder boxes;
    // The answer matters for the delete alone. It has to be Yes, or the delete would stop at the
    // question and never reach the refused write.
    boxes.SetDefaultAnswer(Mb::IdYes);
    auto dialog = Open(TransType::Expense);
    QListWidget* list = Child<QListWidget>(dialog.get(), "inputList");
    const QStringList listed{QStringLiteral("01 점심"), QStringLiteral("02 버스"), QStringLiteral("03 커피")};
    const auto texts = [list] {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    };
    ASSERT_EQ(texts(), listed);
    struct Case {
        const char* button;
        int row;
        bool asks;
    };
    for (const Case& c : {Case{"deleteInputButton", 1, true}, Case{"inputUpButton", 1, false}, Case{"inputDownButton", 1, false}}) {
        SCOPED_TRACE(c.button);
        list->setCurrentRow(c.row);
        boxes.Clear();
        {
            // The refusal covers the click and ends with the scope, so the queries and list checks
            // after it run on a working book.
            RefusedWrites refused(GetParam());
            Click(dialog.get(), c.button);
        }
        // Deleting shows the question and the cause, moving shows just the cause. A third box
        // would mean the failure was reported twice.
        ASSERT_EQ(boxes.Texts().size(), c.asks ? 2 : 1) << "the question, then the cause once";
        EXPECT_EQ(boxes.Last(), RefusalText(GetParam()));
        EXPECT_EQ(Rows(stored), book);
        EXPECT_EQ(texts(), listed);
        EXPECT_EQ(list->currentRow(), c.row);
    }
}

// Runs the test once for each kind of refusal and names each run after it.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedFrequentList, kAllRefusals, RefusalCaseName);

// A person types the entry, then walks the whole dialog with Tab: entering the frequent list
// applies no template; a choice in it does; Enter there is still the default button.
TEST_F(TransferDialog, TabbingThroughTheDialogKeepsWhatWasTyped)
{
    // Both templates pay by card while the person picks the wallet, so a template applied by
    // accident would show in the account as well as in memo and amount.
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("점심\n김밥\n%1\n9000.000000\n-1\n%2\n2").arg(lunch).arg(card), nullptr));
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("버스\n교통\n-1\n1450.000000\n-1\n%1\n-1").arg(card), nullptr));
    auto dialog = Open(TransType::Expense, -1, coffee);
    dialog->activateWindow();
    // Keyboard focus is given to widgets of the active window, so the focus checks below cannot
    // hold before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* memo = Child<QLineEdit>(dialog.get(), "memoEdit");
    auto* amount = Child<QLineEdit>(dialog.get(), "amountEdit");
    QComboBox* pay = Combo(dialog.get(), "payAccountCombo");
    QListWidget* list = Child<QListWidget>(dialog.get(), "inputList");
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus(); }));

    // Hangul characters have no key code of their own, so they are sent as text with an unknown
    // key, one at a time as typing would.
    for (const QChar c : QStringLiteral("생일 선물"))
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(memo, Qt::Key_Tab);
    ASSERT_TRUE(amount->hasFocus());
    QTest::keyClicks(amount, QStringLiteral("25000"));
    QTest::keyClick(amount, Qt::Key_Tab);
    ASSERT_TRUE(pay->hasFocus());
    // Steps down until the wallet is selected. The bound on the last entry keeps the loop from
    // running on when the wallet is not below the starting point; the assertion after it then
    // fails.
    while (pay->currentData().toInt() != wallet && pay->currentIndex() < pay->count() - 1)
        QTest::keyClick(pay, Qt::Key_Down);
    ASSERT_EQ(pay->currentData().toInt(), wallet);
    // The paying-account rule hands the focus back to the amount.
    ASSERT_TRUE(QTest::qWaitFor([&] { return amount->hasFocus(); }));

    const auto typed = [&] { return QStringList{memo->text(), amount->text(), pay->currentText()}; };
    const QStringList asTyped = typed();
    EXPECT_EQ(asTyped.mid(0, 2), (QStringList{QStringLiteral("생일 선물"), QStringLiteral("25,000")}));
    QStringList visited;
    // The walk starts on the amount, so the empty list lets the first step happen before the
    // return to the amount can end the loop. The limit of 40 stops a walk that never comes back.
    for (int step = 0; step < 40 && (visited.isEmpty() || QApplication::focusWidget() != amount); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        // Compared after each step and not just at the end, so a failure names the widget whose
        // focus changed the entry.
        ASSERT_EQ(typed(), asTyped) << "after Tab into " << visited.last().toStdString();
    }
    const qsizetype atList = visited.indexOf(QStringLiteral("inputList"));
    ASSERT_GE(atList, 0) << visited.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(visited.value(atList + 1), QStringLiteral("inputUpButton")) << "Tab goes on past the list";
    // Tells a completed round apart from a loop that ran into its limit on some other widget.
    EXPECT_EQ(visited.last(), QStringLiteral("amountEdit")) << "all the way round";

    // Enter in the list is the default button: the entry as typed is saved.
    list->setFocus();
    // The default button is the one that saves and starts again, which is why m_bReenter is
    // expected to be true below.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->m_bReenter);
    EXPECT_EQ(Rows(QStringLiteral("select t_memo, t_from, t_money from t_transfer")), QStringLiteral("생일 선물|%1|25000").arg(wallet));
}

// Choosing in the list with the keys lays the chosen template over the form.
TEST_F(TransferDialog, ArrowKeysInTheFrequentListChooseATemplate)
{
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("점심\n김밥\n%1\n9000.000000\n-1\n%2\n2").arg(lunch).arg(card), nullptr));
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("버스\n교통\n-1\n1450.000000\n-1\n%1\n-1").arg(wallet), nullptr));
    auto dialog = Open(TransType::Expense);
    QListWidget* list = Child<QListWidget>(dialog.get(), "inputList");
    // Focus alone selects nothing and the memo stays empty; Space then chooses the first entry and
    // Down the second.
    list->setFocus();
    EXPECT_EQ(Text(dialog.get(), "memoEdit"), QString());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(Text(dialog.get(), "memoEdit"), QStringLiteral("김밥"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Text(dialog.get(), "memoEdit"), QStringLiteral("교통"));
    EXPECT_EQ(Text(dialog.get(), "amountEdit"), QStringLiteral("1,450"));
    EXPECT_EQ(Combo(dialog.get(), "payAccountCombo")->currentData().toInt(), wallet);
}

TEST_F(TransferDialog, AddInputKeepsTheCheckedParts)
{
    // The flags say which boxes are ticked and the last field is the packed text expected from
    // them; parts that are not ticked appear as -1, the amount as -1.000000.
    struct Case {
        const char* name;
        int type;
        bool item, money, from, to, attribute;
        const char* packed; // %1 lunch, %2 wallet, %3 bank
    };
    const Case cases[] = {
        {"category only", TransType::Expense, true, false, false, false, false, "점심\n\n%1\n-1.000000\n-1\n-1\n-1"},
        {"expense never stores a receiving account", TransType::Expense, false, true, true, true, true, "점심\n\n-1\n7000.000000\n-1\n%2\n2"},
        {"income never stores a paying account", TransType::Income, false, false, true, true, false, "점심\n\n-1\n-1.000000\n%3\n-1\n-1"},
        {"transfer without accounts", TransType::Transfer, false, false, false, false, false, "점심\n\n-1\n-1.000000\n-1\n-1\n-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is the same in all cases and has every part filled, even the account its type
        // does not use, so the result depends on the boxes and the type. An expense, for example,
        // drops the bank although its box is ticked.
        _tagTransfer form;
        form.type = c.type;
        form.low = lunch;
        form.money = 7000;
        form.from = wallet;
        form.to = bank;
        form.ttype = 2;
        CDlgAddInput editor(c.type, form, true);
        editor.m_strLowName = QStringLiteral("점심");
        editor.show();
        Child<QLineEdit>(&editor, "titleEdit")->setText(QStringLiteral("점심"));
        Child<QCheckBox>(&editor, "itemCheck")->setChecked(c.item);
        Child<QCheckBox>(&editor, "amountCheck")->setChecked(c.money);
        Child<QCheckBox>(&editor, "payAccountCheck")->setChecked(c.from);
        Child<QCheckBox>(&editor, "receiveAccountCheck")->setChecked(c.to);
        Child<QCheckBox>(&editor, "attributeCheck")->setChecked(c.attribute);
        if (c.type == TransType::Expense)
            Combo(&editor, "attributeCombo")->setCurrentIndex(0);
        Child<QPushButton>(&editor, "okButton")->click();
        ASSERT_EQ(editor.result(), QDialog::Accepted);
        // The placeholders are replaced by name because a case may contain just one of them.
        // QString::arg fills the lowest number present, so the first value would land in a lone
        // %3.
        const QString expected = QString::fromUtf8(c.packed)
                                     .replace(QStringLiteral("%1"), QString::number(lunch))
                                     .replace(QStringLiteral("%2"), QString::number(wallet))
                                     .replace(QStringLiteral("%3"), QString::number(bank));
        // The text the editor hands back must be the same as the one stored under its new key.
        EXPECT_EQ(editor.m_strDatas, expected);
        QString stored;
        ASSERT_TRUE(GetInput(editor.m_nKey, stored));
        EXPECT_EQ(stored, editor.m_strDatas);
    }

    MessageBoxRecorder boxes;
    _tagTransfer same;
    same.from = bank;
    same.to = bank;
    CDlgAddInput transfer(TransType::Transfer, same, true);
    transfer.show();
    // The accounts are equal too, but the missing title is reported first and alone.
    Child<QPushButton>(&transfer, "okButton")->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("제목을 입력해 주세요..")});
    // Filling in the memo is enough to get past the title check, after which the equal accounts
    // are found.
    Child<QLineEdit>(&transfer, "memoEdit")->setText(QStringLiteral("적금"));
    Child<QPushButton>(&transfer, "okButton")->click();
    EXPECT_EQ(boxes.Last(), QStringLiteral("이체는 같은 계좌끼리는 불가능합니다."));
    Child<QLineEdit>(&transfer, "memoEdit")->setText(QString(130, QChar(0xAC00)));
    // Without the paying account the two sides are no longer compared, so the save gets as far as
    // the length check. The limit applies to the packed text as a whole, not to the memo alone.
    Child<QCheckBox>(&transfer, "payAccountCheck")->setChecked(false);
    Child<QPushButton>(&transfer, "okButton")->click();
    EXPECT_EQ(boxes.Last(), QStringLiteral("메모의 길이를 줄여 주세요.\n\n모든 데이타를 포함하여 255글자까지 사용할 수 있습니다."));
    EXPECT_TRUE(transfer.isVisible());

    // Schedule mode: the amount is required and always kept; nothing is stored here.
    boxes.Clear();
    CDlgAddInput schedule(TransType::Expense, _tagTransfer(), true);
    // Has to be set before show, since the window title already depends on it.
    schedule.m_bSchedule = true;
    schedule.show();
    EXPECT_EQ(schedule.windowTitle(), QStringLiteral("예약거래 입력"));
    Child<QLineEdit>(&schedule, "titleEdit")->setText(QStringLiteral("월세"));
    Child<QCheckBox>(&schedule, "amountCheck")->setChecked(false);
    Child<QPushButton>(&schedule, "okButton")->click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("금액은 반드시 입력하여야 합니다.")});
    // The amount's box was cleared above, yet the typed 500,000 is kept in the result; in this
    // mode the box has no say.
    Child<QLineEdit>(&schedule, "amountEdit")->setText(QStringLiteral("500,000"));
    Child<QPushButton>(&schedule, "okButton")->click();
    ASSERT_EQ(schedule.result(), QDialog::Accepted);
    // The wallet and attribute 2 were never chosen here; they come from what the editor preselects
    // for an expense.
    EXPECT_EQ(schedule.m_strDatas, QStringLiteral("월세\n\n-1\n500000.000000\n-1\n%1\n2").arg(wallet));
    // One row for each case of the table: neither the refused transfer nor the schedule, which
    // returns its text to the caller, has added one.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_inputs")), QString::number(std::size(cases)));
}

// Needs no book or window because the title is built by a static function. Empty parts and a zero
// amount are left out, and a memo without a category keeps its leading mark, as in "> 버스".
TEST(AddInputTitle, SuggestsFromTheForm)
{
    EXPECT_EQ(CDlgAddInput::SuggestedTitle(QStringLiteral("점심"), QStringLiteral("회사앞"), 7000), QStringLiteral("점심 > 회사앞> 7,000 원"));
    EXPECT_EQ(CDlgAddInput::SuggestedTitle(QStringLiteral("점심"), QStringLiteral("회사앞"), 0), QStringLiteral("점심 > 회사앞"));
    EXPECT_EQ(CDlgAddInput::SuggestedTitle(QStringLiteral("점심"), QString(), 0), QStringLiteral("점심"));
    EXPECT_EQ(CDlgAddInput::SuggestedTitle(QString(), QStringLiteral("버스"), 0), QStringLiteral("> 버스"));
}

TEST_F(TransferDialog, FillTransRowWritesOneTransaction)
{
    MemoryList list;
    for (int column = 0; column < 9; ++column)
        list.InsertColumn(column, QString(), IListControl::AlignLeft, 50);
    // A row is already there, so the test can see whether the next call inserts a new one or
    // writes over it.
    list.InsertItem(0, QStringLiteral("다른 행"));
    _tagTransfer t;
    t.key = 42;
    t.type = TransType::Expense;
    t.year = 2026;
    t.month = 3;
    t.day = 5;
    t.money = 1234567;
    t.ttype = 7;
    t.card = 1;
    t.from = card;
    t.to = -1;
    t.memo = QStringLiteral("보험");
    // The first argument chooses between inserting and overwriting: true adds row 1 here, and
    // false further down rewrites row 0 while the count stays at 2.
    ASSERT_TRUE(FillTransRow(true, 1, t, QStringLiteral("생활"), QStringLiteral("보험료"), list));
    ASSERT_EQ(list.GetItemCount(), 2);
    QStringList row;
    for (int column = 0; column < 9; ++column)
        row << list.GetItemText(1, column);
    // Month and day are padded to two digits, attribute 7 becomes its name with the card note
    // added, and the receiving account of -1 gives an empty cell.
    EXPECT_EQ(row, (QStringList{QStringLiteral("지출"), QStringLiteral("2026-03-05"), QStringLiteral("생활"), QStringLiteral("보험료"),
                                QStringLiteral("1,234,567"), QStringLiteral("고정지출(카드)"), QStringLiteral("생활카드"), QString(),
                                QStringLiteral("보험")}));
    // The transaction's key travels as item data, so the row can be traced back to the book
    // without parsing its texts.
    EXPECT_EQ(list.GetItemData(1), 42);
    EXPECT_EQ(list.GetSelectedItem(), 1);

    t.type = TransType::Income;
    t.card = 0;
    t.ttype = 1;
    t.from = -1;
    t.to = 777; // no such account
    ASSERT_TRUE(FillTransRow(false, 0, t, QString(), QString(), list));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("수입"));
    EXPECT_EQ(list.GetItemText(0, 5), QStringLiteral("투자수입"));
    // An account number that is not in the book gives an empty name; the row is still written and
    // the call succeeds.
    EXPECT_EQ(list.GetItemText(0, 7), QString());
    EXPECT_EQ(list.GetSelectedItem(), 0);
}

namespace {
// Stands for the main frame: records the commands posted to it.
class FrameStandIn : public QObject
{
public:
    // Registers itself as the frame for its lifetime and takes itself out on destruction, so that
    // nothing is posted to an object that is gone.
    FrameStandIn() { SetMainFrameObject(this); }
    ~FrameStandIn() override { SetMainFrameObject(nullptr); }
    QList<qintptr> commands;

protected:
    bool event(QEvent* e) override
    {
        // The type is compared before the cast, because static_cast does not check that the event
        // really is a PwMessageEvent. Other events go on to QObject.
        if (e->type() == PwMessageEvent::EventType() && static_cast<PwMessageEvent*>(e)->message() == Msg::Command) {
            commands << static_cast<PwMessageEvent*>(e)->wParam();
            return true;
        }
        return QObject::event(e);
    }
};
}

TEST_F(TransferDialog, SwitchingToTheAccountsClosesWithoutSaving)
{
    // Made before the dialog and therefore destroyed after it, so the dialog has a frame for as
    // long as it lives.
    FrameStandIn frame;
    auto dialog = Open(TransType::Expense, -1, lunch);
    Fill(*dialog, QStringLiteral("점심"), QStringLiteral("8,000"));
    ChooseData(Combo(dialog.get(), "payAccountCombo"), wallet);
    Click(dialog.get(), "switchButton");
    // The command is posted, not sent, so it arrives at the frame only when the queue is run.
    QApplication::processEvents();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(frame.commands, QList<qintptr>{32781});
    // The form was complete and could have been saved, so the empty result shows that switching
    // drops the entry.
    EXPECT_EQ(Transfers(), QString());

    // Without any account the dialog says so and goes to the accounts as well.
    for (const int key : {wallet, bank, card})
        ASSERT_TRUE(DeleteAccount(key));
    MessageBoxRecorder boxes;
    CDlgTransfer empty(TransType::Income);
    // The dialog is run with exec to check that it ends by itself: if it stayed open, this call
    // would not return.
    EXPECT_EQ(empty.exec(), QDialog::Rejected);
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("계정이 하나도 없습니다. 적어도 하나는 있어야 합니다. 계정설정 화면으로 이동합니다.")});
    // The same command as from the button, once for each of the two dialogs.
    EXPECT_EQ(frame.commands, (QList<qintptr>{32781, 32781}));
}

// Accounts that cannot be read are no missing ones: the read names the book's trouble, and the
// entry and the template editor close as they open, sending nobody to the accounts and storing
// nothing without them.
TEST_F(TransferDialog, AccountsThatCannotBeReadAreNoMissingOnes)
{
    FrameStandIn frame;
    MessageBoxRecorder boxes;
    {
        // The fault is used up by one read, so each of the two dialogs gets its own, inside a
        // scope that ends with it.
        ReadFailsOnce failing(QStringLiteral("select  t_account.a_key"));
        CDlgTransfer entry(TransType::Expense);
        EXPECT_EQ(entry.exec(), QDialog::Rejected);
    }
    {
        ReadFailsOnce failing(QStringLiteral("select  t_account.a_key"));
        CDlgAddInput editor(TransType::Expense, _tagTransfer(), true);
        EXPECT_EQ(editor.exec(), QDialog::Rejected);
    }
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList(2, ReadFailureText()));
    // No command to the frame is what separates this from a book without accounts, where the
    // person is sent on to set one up.
    EXPECT_TRUE(frame.commands.isEmpty());
    EXPECT_EQ(Transfers(), QString());
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_inputs")), QStringLiteral("0"));
}

// A category that cannot be read is no missing one: the read names the book's trouble, and
// nothing goes on as if the transaction had no category. A change of a stored transaction (list
// mode, the day panes and the detail list all open it here) closes as it opens, where a save of
// the empty fields would store it without its category; a frequent template leaves the form as it
// was; an instalment purchase without a memo is not booked under a memo lacking the category.
TEST_F(TransferDialog, ACategoryThatCannotBeReadIsNoMissingOne)
{
    const int stored = Book(TransType::Expense, coffee, 5000, wallet, -1, QStringLiteral("원두"));
    ASSERT_TRUE(InsertInput(TransType::Expense, QStringLiteral("점심\n\n%1\n-1.000000\n-1\n-1\n-1").arg(lunch), nullptr));
    // Covers the transactions and the instalment series together, so that a purchase stored
    // without its series, or the reverse, would show as a difference.
    const auto book = [] { return Transfers() + Rows(QStringLiteral("select * from t_auto")); };
    const QString before = book();
    // Declared outside the table because the three functions of a case work on the same dialog one
    // after the other.
    std::unique_ptr<CDlgTransfer> dialog;
    // The steps are split so that the fault covers act alone: prepare may read categories freely,
    // and check looks at the result once reads work again.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a stored expense opened for a change", [] {},
         [&] { dialog = Open(TransType::Expense, stored); },
         [&] {
             // A failing ASSERT leaves just this lambda; the loop goes on to compare the book and
             // release the dialog.
             ASSERT_TRUE(ProcessPostedEvents());
             EXPECT_FALSE(dialog->isVisible()) << "closes as it opens";
             EXPECT_EQ(dialog->result(), QDialog::Rejected);
         }},
        {"a frequent template chosen",
         [&] {
             dialog = Open(TransType::Expense, -1, coffee);
             Fill(*dialog, QStringLiteral("그대로"), QStringLiteral("1,000"));
         },
         [&] { Child<QListWidget>(dialog.get(), "inputList")->setCurrentRow(0); },
         [&] {
             EXPECT_EQ(Text(dialog.get(), "memoEdit"), QStringLiteral("그대로"));
             EXPECT_EQ(Text(dialog.get(), "lowNameEdit"), QStringLiteral("커피"));
             // The category behind the name is checked as well, since a template applied halfway
             // could change the number and leave the old name standing.
             EXPECT_EQ(dialog->GetFormData().low, coffee);
         }},
        {"an instalment purchase without a memo",
         [&] {
             dialog = Open(TransType::Expense, -1, lunch);
             Fill(*dialog, QString(), QStringLiteral("90,000"));
             ChooseData(Combo(dialog.get(), "payAccountCombo"), card);
             Combo(dialog.get(), "instalmentCombo")->setCurrentIndex(1);
         },
         [&] { Click(dialog.get(), "saveButton"); },
         [&] { EXPECT_TRUE(dialog->isVisible()) << "no question asked, nothing booked"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Created after prepare, so it records just the messages of the step under test. No answer
        // is queued: the instalment case must stop at the failed read, before it would ask.
        MessageBoxRecorder boxes;
        {
            ReadFailsOnce failing(QStringLiteral("select it_highkey, it_name"));
            c.act();
            // Proves that the step did read the category and met the fault once; without this, a
            // step that skipped the read would not be noticed here.
            EXPECT_EQ(failing.Tries(), 1);
        }
        EXPECT_EQ(boxes.Texts(), QStringList{ReadFailureText()});
        c.check();
        EXPECT_EQ(book(), before);
        // Closes this case's window before the next one opens its own.
        dialog.reset();
    }
}
