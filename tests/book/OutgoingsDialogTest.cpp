#include "book/OutgoingRows.h"
#include "book/ui/CAutoEditItem.h"
#include "book/ui/CComboItem.h"
#include "book/ui/CDbEditItem.h"
#include "book/ui/CDlgOutgoings.h"
#include "book/ui/CEditItem.h"
#include "book/ui/CEditList.h"
#include "book/ui/CNacWnd.h"
#include "book/ItemIndex.h"
#include "controls/CDlgCal.h"
#include "controls/CDlgCalc.h"
#include "platform/COption.h"
#include "store/InputStore.h"
#include "store/CTransactionGuard.h"
#include "store/PackedText.h"
#include "tests/book/TransferFixture.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QListWidget>
#include <QTest>
#include <memory>

using book_fixture::Rows;

namespace {
class OutgoingsDialog : public TransferBookTest
{
protected:
    void SetUp() override
    {
        TransferBookTest::SetUp();
        g_optTransMoneyFocus.SetInt(0);
        g_optUseItemAutocomp.SetInt(1);
    }

    // The saved transaction "점심": a lunch of 7,000 at "회사앞", paid from the account.
    bool SaveLunchTemplate(int from, int attribute) const
    {
        _tagTransfer parts;
        parts.low = lunch;
        parts.money = 7000;
        parts.from = from;
        parts.ttype = attribute;
        parts.memo = QStringLiteral("회사앞");
        return InsertInput(TransType::Expense, PackTransText(QStringLiteral("점심"), parts), nullptr);
    }

    // The dialog for the 15th, shown, active and initialised.
    std::unique_ptr<CDlgOutgoings> Open()
    {
        auto dialog = std::make_unique<CDlgOutgoings>();
        dialog->m_nYear = 2026;
        dialog->m_nMonth = 12;
        dialog->m_nDay = 15;
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        grid = Child<CEditList>(dialog.get(), "outgoingGrid");
        return dialog;
    }

    // The editor of type T once it stands over the cell (nullptr when none comes).
    template <typename T = QWidget>
    T* EditorAt(int row, int column)
    {
        const auto there = [&] { return qobject_cast<T*>(grid->Editor()) && grid->EditorCell() == CellRef{row, column}; };
        return QTest::qWaitFor(there) ? qobject_cast<T*>(grid->Editor()) : nullptr;
    }
    bool NoEditor()
    {
        return QTest::qWaitFor([&] { return grid->Editor() == nullptr; });
    }
    QString Cell(int row, int column) const { return grid->GetItemText(row, column); }

    // Types the text into the edit a character at a time, as keys.
    static void Type(QWidget* edit, const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }

    // The account choices as the balances stand once the grid's rows are saved; the save is then
    // undone.
    QStringList ChoicesAfterSaving() const
    {
        MessageBoxRecorder boxes;
        CTransactionGuard unit;
        EXPECT_TRUE(SaveOutgoings(grid->Rows()));
        EXPECT_EQ(boxes.Texts(), QStringList());
        QStringList texts;
        QList<int> data;
        ChoiceListControl list(texts, data);
        EXPECT_TRUE(FillAccountChoices(list, {}));
        return texts;
    }

    CEditList* grid = nullptr;
};
}

TEST_F(OutgoingsDialog, OpensWithOneRowOnItsDateAndTheChoices)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("여러 지출을 한 번에 입력하기"));
    ASSERT_EQ(grid->GetItemCount(), 1);
    EXPECT_EQ(grid->RowCells(0), NewOutgoingRow(2026, 12, 15));
    EXPECT_EQ(grid->m_lsCombo[0], QStringList{QStringLiteral("식비")});
    EXPECT_EQ(grid->m_lsCombo[2], (QStringList{QStringLiteral("지갑 (현금, 100,000)"), QStringLiteral("급여통장 (은행, 500,000)"),
                                               QStringLiteral("생활카드 (카드, 0)")}));
    EXPECT_EQ(grid->m_arComboData[3], (QList<int>{2, 7, 8, 3, 4}));
    EXPECT_EQ(grid->GetColumnWidth(OutgoingCol::MajorKey), 0);

    // The dialog date dates the rows added afterwards.
    ClickButton(*dialog, "prevDayButton");
    ClickButton(*dialog, "addRowButton");
    EXPECT_EQ(Cell(1, OutgoingCol::Date), QStringLiteral("2026-12-14"));
    EXPECT_EQ(Cell(0, OutgoingCol::Date), QStringLiteral("2026-12-15"));

    // A row's own date comes from the picker, which starts on today.
    WhenModal<CDlgCal>([](CDlgCal& picker) {
        auto* calendar = Child<QCalendarWidget>(picker, "calendar");
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 15));
        emit calendar->clicked(QDate(2027, 1, 5));
    });
    EXPECT_EQ(grid->EditCell(0, OutgoingCol::Date), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(0, OutgoingCol::Date) == QStringLiteral("2027-01-05"); }));
}

// Escape in any editor leaves the cell as it was, opens nothing next and keeps the dialog open.
TEST_F(OutgoingsDialog, EscapeInEveryEditorKeepsTheCell)
{
    auto dialog = Open();
    grid->SetItemText(0, OutgoingCol::MajorKey, QStringLiteral("77"));
    grid->SetItemText(0, OutgoingCol::Memo, QStringLiteral("점심"));
    grid->SetItemText(0, OutgoingCol::Amount, QStringLiteral("3,000"));
    grid->SetColumnWidth(OutgoingCol::MajorKey, 40); // room for the plain edit
    const OutgoingRow before = grid->RowCells(0);
    for (const int column : {OutgoingCol::Major, OutgoingCol::MajorKey, OutgoingCol::Memo, OutgoingCol::Amount}) {
        SCOPED_TRACE(column);
        QWidget* editor = grid->EditCell(0, column);
        ASSERT_NE(editor, nullptr);
        if (auto* combo = qobject_cast<CComboItem*>(editor)) {
            ASSERT_TRUE(combo->view()->isVisible()) << "opens dropped down";
            QTest::keyClick(combo->view(), Qt::Key_Down);
            QTest::keyClick(combo->view(), Qt::Key_Escape);
        } else {
            Type(editor, QStringLiteral("12"));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        ASSERT_TRUE(NoEditor());
        EXPECT_EQ(grid->RowCells(0), before);
        EXPECT_FALSE(grid->IsNextCellPending());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(OutgoingsDialog, TheAmountEditorStaysOpenWhileItsCalculatorIs)
{
    // The keypad's "*" and the main keyboard's (shifted) alike.
    for (const Qt::KeyboardModifier keyboard : {Qt::KeypadModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(keyboard == Qt::KeypadModifier ? "keypad" : "main keyboard");
        auto dialog = Open();
        auto* amount = qobject_cast<CDbEditItem*>(grid->EditCell(0, OutgoingCol::Amount));
        ASSERT_NE(amount, nullptr);
        WhenModal<CDlgCalc>([](CDlgCalc& calculator) {
            Child<QLineEdit>(calculator, "formulaEdit")->setText(QStringLiteral("1,200+800"));
            calculator.accept();
        });
        QTest::keyClick(amount, Qt::Key_Asterisk, keyboard);
        EXPECT_EQ(grid->Editor(), amount);
        EXPECT_EQ(amount->text(), QStringLiteral("2,000"));
        QTest::keyClick(amount, Qt::Key_Return);
        ASSERT_TRUE(NoEditor());
        EXPECT_EQ(Cell(0, OutgoingCol::Amount), QStringLiteral("2,000"));
        EXPECT_EQ(Child<QLineEdit>(dialog.get(), "totalEdit")->text(), QStringLiteral("2,000"));
    }
}

// Enter walks major, minor and account; then the memo, or the amount with the money option. Tab
// in the amount of the last row appends a row and opens its first cell to type.
TEST_F(OutgoingsDialog, KeysWalkARowAndOnToANewOne)
{
    for (const bool moneyFocus : {false, true}) {
        SCOPED_TRACE(moneyFocus ? "money focus" : "memo focus");
        g_optTransMoneyFocus.SetInt(moneyFocus ? 1 : 0);
        auto dialog = Open();
        const int entry = moneyFocus ? OutgoingCol::Amount : OutgoingCol::Memo;

        auto* major = qobject_cast<CComboItem*>(grid->EditCell(0, OutgoingCol::Major));
        ASSERT_NE(major, nullptr);
        EXPECT_EQ(major->currentIndex(), -1) << "no choice begins with \"...\"";
        QTest::keyClick(major->view(), Qt::Key_Down);
        QTest::keyClick(major->view(), Qt::Key_Return);
        auto* minor = EditorAt<CComboItem>(0, OutgoingCol::Minor);
        ASSERT_NE(minor, nullptr);
        EXPECT_TRUE(minor->view()->isVisible());
        EXPECT_EQ(Cell(0, OutgoingCol::Major) + Cell(0, OutgoingCol::MajorKey), QStringLiteral("식비%1").arg(food));
        EXPECT_EQ(minor->m_lsChoices, (QStringList{QStringLiteral("커피"), QStringLiteral("점심")}));
        EXPECT_EQ(minor->currentIndex(), 0) << "an empty cell begins every choice";

        QTest::keyClick(minor->view(), Qt::Key_Down);
        QTest::keyClick(minor->view(), Qt::Key_Return);
        auto* account = EditorAt<CComboItem>(0, OutgoingCol::Account);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(Cell(0, OutgoingCol::Minor) + Cell(0, OutgoingCol::MinorKey), QStringLiteral("점심%1").arg(lunch));
        QTest::keyClick(account->view(), Qt::Key_Return);
        ASSERT_NE(EditorAt(0, entry), nullptr);
        EXPECT_EQ(Cell(0, OutgoingCol::AccountKey), QString::number(wallet));

        if (!moneyFocus) {
            auto* memo = EditorAt<CAutoEditItem>(0, OutgoingCol::Memo);
            ASSERT_NE(memo, nullptr);
            Type(memo, QStringLiteral("회사앞"));
            QTest::keyClick(memo, Qt::Key_Tab);
        }
        auto* amount = EditorAt<CDbEditItem>(0, OutgoingCol::Amount);
        ASSERT_NE(amount, nullptr);
        Type(amount, QStringLiteral("7000"));
        QTest::keyClick(amount, Qt::Key_Tab);
        ASSERT_NE(EditorAt(1, entry), nullptr);
        EXPECT_EQ(grid->GetItemCount(), 2);
        EXPECT_EQ(grid->GetSelectedItem(), 1);
        EXPECT_EQ(Cell(0, OutgoingCol::Memo), moneyFocus ? QString() : QStringLiteral("회사앞"));
        EXPECT_EQ(Cell(0, OutgoingCol::Amount), QStringLiteral("7,000"));
        EXPECT_EQ(Child<QLineEdit>(dialog.get(), "totalEdit")->text(), QStringLiteral("7,000"));
        EXPECT_EQ(grid->m_lsCombo[2].value(0), QStringLiteral("지갑 (현금, 93,000)")) << "what remains after the row";
        dialog->reject();
    }
}

// Tab in a dropped choice takes the entry it stands on and ends the edit, as Enter does.
TEST_F(OutgoingsDialog, TabInADroppedChoiceTakesIt)
{
    auto dialog = Open();
    auto* major = qobject_cast<CComboItem*>(grid->EditCell(0, OutgoingCol::Major));
    ASSERT_NE(major, nullptr);
    QTest::keyClick(major->view(), Qt::Key_Down);
    QTest::keyClick(major->view(), Qt::Key_Tab);
    ASSERT_NE(EditorAt<CComboItem>(0, OutgoingCol::Minor), nullptr);
    EXPECT_EQ(Cell(0, OutgoingCol::Major) + Cell(0, OutgoingCol::MajorKey), QStringLiteral("식비%1").arg(food));
}

// A category taken in the memo's completion popup fills the row: the category and its attribute,
// and its last account with what remains after the rows, unless that account was deleted. The memo
// stays open meanwhile.
TEST_F(OutgoingsDialog, CompletionPickFillsTheRow)
{
    ASSERT_TRUE(UpdateItem(QStringLiteral("커피"), coffee, 7));
    const int oldWallet = master_data::Account(master_data::Kind(QStringLiteral("옛 현금"), AccType::General, 5), QStringLiteral("옛 지갑"));
    struct Case {
        const char* name;
        int last;
        bool deleted;
        const char* account;
    };
    const Case cases[] = {{"account kept", wallet, false, "지갑 (현금, 95,000)"}, {"account deleted", oldWallet, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CountItemUse(coffee, c.last));
        if (c.deleted) {
            ASSERT_TRUE(DeleteAccount(c.last));
        }
        ReloadItemIndex();
        auto dialog = Open();
        ASSERT_TRUE(grid->SetComboCell(0, ChoiceListOf(OutgoingCol::Account), wallet));
        grid->SetItemText(0, OutgoingCol::Amount, QStringLiteral("5,000"));
        dialog->AddRow();
        grid->SetItemText(1, OutgoingCol::Amount, QStringLiteral("1,000"));

        auto* memo = qobject_cast<CAutoEditItem*>(grid->EditCell(1, OutgoingCol::Memo));
        ASSERT_NE(memo, nullptr);
        Type(memo, QStringLiteral("커피"));
        ASSERT_TRUE(QTest::qWaitFor([] { return g_wndNac.IsShown(); }));
        QTest::keyClick(memo, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Cell(1, OutgoingCol::MinorKey).isEmpty(); }));
        EXPECT_EQ(grid->Editor(), memo);
        const QString account = QString::fromUtf8(c.account);
        EXPECT_EQ(grid->RowCells(1).mid(0, 8),
                  (QStringList{QStringLiteral("식비"), QString::number(food), QStringLiteral("커피"), QString::number(coffee), account,
                               account.isEmpty() ? QString() : QString::number(wallet), QStringLiteral("고정 지출"), QStringLiteral("7")}));
        if (!c.deleted) {
            EXPECT_EQ(grid->m_lsCombo[2].value(0), QStringLiteral("지갑 (현금, 94,000)")) << "the row now pays from the wallet";
        }
        dialog->reject();
    }
}

// Templates fill the last row while it has no category, else a new one; deleting rows recomputes
// the total and the remaining balances; "지출 입력" refuses an incomplete row and keeps the
// dialog open, then stores the rows and closes.
TEST_F(OutgoingsDialog, TemplatesDeletionsAndTheStore)
{
    ASSERT_TRUE(SaveLunchTemplate(card, 3));
    MessageBoxRecorder boxes;
    auto dialog = Open();
    auto* inputs = Child<QListWidget>(dialog.get(), "inputList");
    ASSERT_EQ(inputs->count(), 1);
    const auto pick = [&] { inputs->item(0)->setSelected(true); };
    const QStringList filled{QStringLiteral("식비"),      QString::number(food), QStringLiteral("점심"),  QString::number(lunch),
                             QStringLiteral("생활카드 (카드, 0)"), QString::number(card), QStringLiteral("실수 지출"), QStringLiteral("3"),
                             QStringLiteral("회사앞"),     QStringLiteral("7,000"), QStringLiteral("2026-12-15")};

    pick();
    EXPECT_EQ(grid->RowCells(0), filled) << "the empty last row takes it";
    EXPECT_NE(EditorAt<CAutoEditItem>(0, OutgoingCol::Memo), nullptr);
    pick();
    ASSERT_EQ(grid->GetItemCount(), 2) << "the same template again, on a new row";
    QStringList second = filled;
    second[OutgoingCol::Account] = QStringLiteral("생활카드 (카드, -7,000)");
    EXPECT_EQ(grid->RowCells(1), second) << "the account shows what the first row left";
    auto* total = Child<QLineEdit>(dialog.get(), "totalEdit");
    EXPECT_EQ(total->text(), QStringLiteral("14,000"));

    // Without a selection "지출 삭제" takes the last row; Delete in the grid the current one.
    grid->SelectItem(-1, false);
    ClickButton(*dialog, "deleteRowButton");
    EXPECT_EQ(grid->GetItemCount(), 1);
    EXPECT_EQ(total->text(), QStringLiteral("7,000"));
    EXPECT_EQ(grid->m_lsCombo[2].value(2), QStringLiteral("생활카드 (카드, -7,000)"));
    grid->SelectItem(0, true);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->GetItemCount(), 0);
    EXPECT_EQ(total->text(), QStringLiteral("0"));
    pick();
    ASSERT_EQ(grid->GetItemCount(), 1) << "an empty grid gets a row";

    ClickButton(*dialog, "addRowButton");
    ClickButton(*dialog, "saveButton");
    EXPECT_EQ(boxes.Texts(), QStringList{IncompleteRowMessage(1)});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("0"));

    grid->RemoveRow(1);
    ClickButton(*dialog, "saveButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Rows(QStringLiteral("select t_low, t_from, t_ttype, t_memo, t_money, t_card from t_transfer")),
              QStringLiteral("%1|%2|3|회사앞|7000|T").arg(lunch).arg(card));
    EXPECT_EQ(Balance(card), -7000);
}

// With the two-decimal option a saved transaction of 1,234.5678 fills its row with every decimal,
// and the row books it so.
TEST_F(OutgoingsDialog, ATemplateFillsItsAmountWithEveryDecimal)
{
    g_optDollorDot.SetInt(1);
    _tagTransfer parts;
    parts.low = lunch;
    parts.money = 1234.5678;
    parts.from = wallet;
    parts.ttype = 2;
    ASSERT_TRUE(InsertInput(TransType::Expense, PackTransText(QStringLiteral("점심"), parts), nullptr));
    MessageBoxRecorder boxes;
    auto dialog = Open();
    Child<QListWidget>(dialog.get(), "inputList")->item(0)->setSelected(true);
    EXPECT_EQ(Cell(0, OutgoingCol::Amount), QStringLiteral("1,234.5678"));
    ClickButton(*dialog, "saveButton");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Rows(QStringLiteral("select t_money from t_transfer")), QStringLiteral("1234.5678"));
    EXPECT_EQ(boxes.Texts(), QStringList());
}

// The account choices show what the book will hold once the rows are saved, whatever changed a row:
// a saved transaction filling it, a changed amount or account, a deleted row. The template pays
// with a check card, which the booking takes from its linked bank account.
TEST_F(OutgoingsDialog, AccountChoicesAreTheBalancesAfterSavingAfterEveryChange)
{
    using namespace master_data;
    const int checkCard = Account(Kind(QStringLiteral("체크"), AccType::CheckCard, 3), QStringLiteral("체크카드"), 20000);
    ASSERT_TRUE(SetCheckLink(checkCard, bank));
    ASSERT_TRUE(SaveLunchTemplate(checkCard, 2));
    MessageBoxRecorder boxes;
    auto dialog = Open();
    auto* inputs = Child<QListWidget>(dialog.get(), "inputList");
    ASSERT_EQ(inputs->count(), 1);
    const QStringList opened = grid->m_lsCombo[2];
    const auto choice = [&](int account) {
        const qsizetype index = grid->m_arComboData[2].indexOf(account);
        return grid->m_lsCombo[2].value(index);
    };

    // A saved transaction: the bank pays for the check card.
    inputs->item(0)->setSelected(true);
    ASSERT_EQ(Cell(0, OutgoingCol::AccountKey), QString::number(checkCard));
    EXPECT_EQ(grid->m_lsCombo[2], ChoicesAfterSaving());
    EXPECT_EQ(choice(bank), QStringLiteral("급여통장 (은행, 493,000)"));
    EXPECT_EQ(choice(checkCard), QStringLiteral("체크카드 (체크, 20,000)"));
    grid->setFocus();
    ASSERT_TRUE(NoEditor());

    // The same again on a new row, its amount then typed over.
    inputs->item(0)->setSelected(true);
    ASSERT_EQ(grid->GetItemCount(), 2);
    grid->setFocus();
    ASSERT_TRUE(NoEditor());
    EXPECT_EQ(grid->m_lsCombo[2], ChoicesAfterSaving());
    auto* amount = qobject_cast<CDbEditItem*>(grid->EditCell(1, OutgoingCol::Amount));
    ASSERT_NE(amount, nullptr);
    amount->selectAll();
    Type(amount, QStringLiteral("2000"));
    QTest::keyClick(amount, Qt::Key_Return);
    ASSERT_TRUE(NoEditor());
    ASSERT_EQ(Cell(1, OutgoingCol::Amount), QStringLiteral("2,000"));
    EXPECT_EQ(grid->m_lsCombo[2], ChoicesAfterSaving());
    EXPECT_EQ(choice(bank), QStringLiteral("급여통장 (은행, 491,000)"));

    // The second row moves to the wallet: the bank no longer pays for it.
    auto* account = qobject_cast<CComboItem*>(grid->EditCell(1, OutgoingCol::Account));
    ASSERT_NE(account, nullptr);
    account->view()->setCurrentIndex(account->model()->index(account->findData(wallet), 0));
    QTest::keyClick(account->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(1, OutgoingCol::AccountKey) == QString::number(wallet); }));
    ASSERT_TRUE(NoEditor());
    EXPECT_EQ(grid->m_lsCombo[2], ChoicesAfterSaving());
    EXPECT_EQ(choice(bank), QStringLiteral("급여통장 (은행, 493,000)"));
    EXPECT_EQ(choice(wallet), QStringLiteral("지갑 (현금, 98,000)"));

    // The first row deleted: nothing is taken from the bank any more.
    grid->SelectItem(0, true);
    ClickButton(*dialog, "deleteRowButton");
    ASSERT_EQ(grid->GetItemCount(), 1);
    EXPECT_EQ(grid->m_lsCombo[2], ChoicesAfterSaving());
    EXPECT_EQ(choice(bank), QStringLiteral("급여통장 (은행, 500,000)"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t_transfer")), QStringLiteral("0")) << "every look ahead was undone";

    // Saved for real, the book holds what the choices showed.
    const QStringList shown = grid->m_lsCombo[2];
    ClickButton(*dialog, "saveButton");
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    QStringList texts;
    QList<int> data;
    ChoiceListControl list(texts, data);
    ASSERT_TRUE(FillAccountChoices(list, {}));
    EXPECT_EQ(texts, shown);
    EXPECT_NE(texts, opened);
    EXPECT_EQ(boxes.Texts(), QStringList());
}
