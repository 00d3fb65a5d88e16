/*
 * Shows the book's accounts in a list, with five totals above it and an edit form below. Selecting
 * a row reads that account from the store by the key in the row's item data and puts it into the
 * form, where SetForm also remembers the key and the amount texts it showed. Modify compares the
 * form with these, so that amounts the user left alone keep their stored decimals. Adding,
 * modifying and deleting write to the store first; only after success do the list, the totals and
 * the rest of the program follow. Reload starts the page over.
 */
#include "manage/CDlgAccount.h"

#include "controls/CDbEdit.h"
#include "controls/CDbListCtrl.h"
#include "controls/CDlgHelp.h"
#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "manage/rules/AccountRules.h"
#include "manage/CDlgAccountKind.h"
#include "manage/CDlgAcctypeModal.h"
#include "manage/CDlgCheck.h"
#include "output/CListCtrlPrint.h"
// CPrinterJob.h returns its preview window inline: the class must be complete here.
#include "output/CViewPrintPreview.h"
#include "output/ListExport.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/BookSummary.h"
#include "store/DataHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <array>
#include <iterator>

namespace {
constexpr int kHelpTopic = 0;
constexpr int kRowHeight = 20;
// The list's columns, in the order the account list fills them.
enum Column { ColKind, ColName, ColMoney, ColValue, ColRate, ColPlus, ColNumber, ColMonthly, ColumnCount };
// As many characters as the book keeps of each text.
constexpr int kMaxName = 50;
constexpr int kMaxNumber = 50;
constexpr int kMaxRate = 10;
constexpr int kMaxMonth = 10;
constexpr int kMaxOutDay = 15;
constexpr int kMaxMemo = 255;

// The amounts of an account in the order of the page's money edits: balance, valuation, monthly
// payment, profit.
constexpr double _tagAccount::* kAmounts[4] = {&_tagAccount::money, &_tagAccount::valuemoney, &_tagAccount::money_month,
                                               &_tagAccount::money_plus};

// What an account that could not be read is told as, before the book's trouble.
QString ReadFailure()
{
    return QStringLiteral("자산을 읽지 못했습니다.");
}

QString BalanceQuestion()
{
    return QStringLiteral("잔고(원금)을 변경하려고 합니다. 계속 진행하겠습니까?");
}

// A multi-line edit has no length limit of its own; what goes beyond the book's limit is cut.
void KeepMemoLength(QPlainTextEdit* edit)
{
    // Setting the text below emits textChanged again and so re-enters this function. The nested
    // call ends at the length check: a pasted text of 300 characters is cut to 255, and 255 is
    // within the limit. The cursor is moved because setPlainText puts it back at the start.
    const QString text = edit->toPlainText();
    if (text.size() <= kMaxMemo)
        return;
    edit->setPlainText(text.left(kMaxMemo));
    edit->moveCursor(QTextCursor::End);
}
}

CDlgAccount::CDlgAccount(QWidget* parent) : CResizingDialog(kTemplate, parent)
{
    setObjectName(QStringLiteral("accountPage"));
    // The panel follows the view; it keeps no size of its own.
    m_bRememberSize = false;
    // This has to run before anything below it, since m_list and the form's edits are null until
    // then.
    BuildControls();

    m_list->SetGridLines(true);
    m_list->SetRowHeight(kRowHeight);
    // An entry's position is its column number, so the table must stay in the order of enum
    // Column; WriteRow fills the cells by those same numbers.
    const struct {
        const char* heading;
        int width;
        int align;
    } columns[ColumnCount] = {
        {"자산종류", 120, IListControl::AlignLeft},   {"이름", 130, IListControl::AlignLeft},
        {"잔고(원금)", 130, IListControl::AlignRight}, {"평가금", 130, IListControl::AlignRight},
        {"이율", 130, IListControl::AlignLeft},       {"이자(이익금)", 130, IListControl::AlignRight},
        {"계좌(카드)번호", 130, IListControl::AlignLeft}, {"월 납입액", 130, IListControl::AlignRight},
    };
    for (int column = 0; column < ColumnCount; ++column)
        m_list->InsertColumn(column, QString::fromUtf8(columns[column].heading), columns[column].align, columns[column].width);
    for (int column : {ColMoney, ColValue, ColPlus, ColMonthly})
        m_list->SetMoneyColumn(column);
    m_list->LoadSaveColumnWidths(true, QStringLiteral("Account"));

    OnInitDialog();
    // Comes last because it fills the list and clears the form, which needs the controls and the
    // columns in place.
    Reload();
}

// Creates the controls first and arranges them afterwards. The fields table copies the member
// pointers at the moment it is built, so each edit named in it, and the check-link button, must
// already exist by then. The small lambdas give every control its object name and control id, and
// a button also its click handler.
void CDlgAccount::BuildControls()
{
    auto label = [this](const char* name, const char* caption, int controlId) {
        QLabel* made = NewLabel(this, QString::fromLatin1(name), QString::fromUtf8(caption));
        SetControlId(made, controlId);
        return made;
    };
    auto edit = [this](const char* name, int controlId, int maxLength) {
        QLineEdit* made = NewEdit(this, QString::fromLatin1(name), maxLength);
        SetControlId(made, controlId);
        return made;
    };
    auto money = [this](const char* name, int controlId) {
        auto* made = new CDbEdit(this);
        made->setObjectName(QString::fromLatin1(name));
        SetControlId(made, controlId);
        return made;
    };
    auto button = [this](const char* name, const QString& caption, int controlId, void (CDlgAccount::*handler)()) {
        QPushButton* made = NewDialogButton(this, QString::fromLatin1(name), caption);
        SetControlId(made, controlId);
        connect(made, &QPushButton::clicked, this, handler);
        return made;
    };

    // The five totals and help.
    auto* top = new QHBoxLayout;
    // Names, ids and m_editTotals share one index, and ShowTotals writes the texts of
    // GetAccountTotals by it. A changed order here would show a total in the wrong field.
    const char* totalNames[5] = {"capitalEdit", "debtEdit", "valuationTotalEdit", "longTermEdit", "realEdit"};
    const int totalIds[5] = {1085, 1089, 1090, 1091, 1092};
    for (int i = 0; i < 5; ++i) {
        m_editTotals[i] = NewReadOnlyEdit(this, QString::fromLatin1(totalNames[i]));
        SetControlId(m_editTotals[i], totalIds[i]);
        top->addWidget(m_editTotals[i], 1);
    }
    top->addWidget(button("helpButton", QStringLiteral("? (도움말)"), 1067, &CDlgAccount::OnBnClickedHelp));

    m_list = new CDbListCtrl(this);
    m_list->setObjectName(QStringLiteral("accountList"));
    SetControlId(m_list, 1027);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_comboKind = NewCombo(this, QStringLiteral("kindCombo"));
    SetControlId(m_comboKind, 1006);
    m_editName = edit("nameEdit", 1044, kMaxName);
    m_editNumber = edit("numberEdit", 1011, kMaxNumber);
    m_editMoney = money("balanceEdit", 1012);
    m_editRate = edit("rateEdit", 1013, kMaxRate);
    m_editMonth = edit("termEdit", 1014, kMaxMonth);
    m_editOutDay = edit("maturityEdit", 1015, kMaxOutDay);
    m_editMoneyMonth = money("monthlyEdit", 1016);
    m_editMoneyPlus = money("profitEdit", 1017);
    m_editTransDay = edit("transferDayEdit", 1018, 0);
    m_editValueMoney = money("valuationEdit", 1020);
    m_editMemo = new QPlainTextEdit(this);
    m_editMemo->setObjectName(QStringLiteral("memoEdit"));
    SetControlId(m_editMemo, 1019);
    m_editMemo->setTabChangesFocus(true);
    connect(m_editMemo, &QPlainTextEdit::textChanged, this, [this] { KeepMemoLength(m_editMemo); });

    // The form below the list: three pairs of label and field a row, the memo beside them.
    auto* kind = new QWidget(this);
    kind->setObjectName(QStringLiteral("kindBox"));
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(2);
    kindLayout->addWidget(m_comboKind, 1);
    QPushButton* kinds = button("kindsButton", QStringLiteral(".."), 1063, &CDlgAccount::OnBnClickedKinds);
    kinds->setFixedWidth(32);
    kindLayout->addWidget(kinds);
    m_buttonCheck = button("checkLinkButton", QStringLiteral("체크연결계좌"), 1113, &CDlgAccount::OnBnClickedCheckLink);
    const struct {
        const char* labelName;
        const char* caption;
        int labelId;
        QWidget* field;
    } fields[] = {
        {"kindLabel", "자산종류", 1033, kind},
        {"nameLabel", "이름(간단설명)", 1034, m_editName},
        {"numberLabel", "계좌,카드번호", 1035, m_editNumber},
        {"balanceLabel", "잔고", 1036, m_editMoney},
        {"valuationLabel", "평가금", 1045, m_editValueMoney},
        {"rateLabel", "이율(수익율)", 1037, m_editRate},
        {"termLabel", "계약기간(개월)", 1038, m_editMonth},
        {"maturityLabel", "만기일", 1039, m_editOutDay},
        {"monthlyLabel", "월 납입액", 1040, m_editMoneyMonth},
        {"profitLabel", "이익금", 1041, m_editMoneyPlus},
        {"transferDayLabel", "이체일", 1042, m_editTransDay},
        {nullptr, nullptr, 0, m_buttonCheck},
    };
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    // Three entries fill a row and each takes two grid columns. Entry 4, the valuation, lands in
    // row 4 / 3 = 1 with its label in column 4 % 3 * 2 = 2 and its edit in column 3. Entry 11, the
    // button without a label, starts at row 3, column 4 and spans columns 4 and 5.
    for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) {
        const int row = i / 3;
        const int column = i % 3 * 2;
        if (fields[i].labelName)
            form->addWidget(label(fields[i].labelName, fields[i].caption, fields[i].labelId), row, column);
        // The check-link button takes the place of a label and its field.
        form->addWidget(fields[i].field, row, fields[i].labelName ? column + 1 : column, 1, fields[i].labelName ? 1 : 2);
    }
    form->addWidget(label("memoLabel", "메모", 1043), 0, 6, Qt::AlignTop);
    // The memo spans four rows because the twelve entries above, three to a row, fill rows 0 to 3.
    form->addWidget(m_editMemo, 0, 7, 4, 1);
    for (int column : {1, 3, 5})
        form->setColumnMinimumWidth(column, 120);
    // Only the memo widens with the page.
    form->setColumnStretch(7, 1);
    form->setColumnMinimumWidth(7, 160);

    // The order matters twice: the first three buttons stand on the left and the last two on the
    // right of the stretch, and Tab visits them in this order.
    QPushButton* const commandButtons[] = {
        button("addButton", QStringLiteral("추가(&A)"), 1029, &CDlgAccount::OnBnClickedAdd),
        button("modifyButton", QStringLiteral("수정(&S)"), 1030, &CDlgAccount::OnBnClickedModify),
        button("deleteButton", QStringLiteral("삭제(&D)"), 1031, &CDlgAccount::OnBnClickedDelete),
        button("printButton", QStringLiteral("인쇄"), 1032, &CDlgAccount::OnBnClickedPrint),
        button("exportButton", QStringLiteral("내보내기"), 1046, &CDlgAccount::OnBnClickedExport),
    };
    auto* commands = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        commands->addWidget(commandButtons[i]);
    commands->addStretch(1);
    for (int i = 3; i < 5; ++i)
        commands->addWidget(commandButtons[i]);

    // Tab walks the form as it reads, row by row, then the memo and the commands.
    QList<QWidget*> order;
    // The kind entry is only a container that takes no focus itself, so the combo and the button
    // inside it join the tab order instead.
    for (const auto& field : fields) {
        if (field.field == kind)
            order << m_comboKind << kinds;
        else
            order << field.field;
    }
    order << m_editMemo;
    for (QPushButton* command : commandButtons)
        order << command;
    // Each call puts one widget right behind its predecessor, so the pairs must be linked from
    // front to back to form a single chain.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(form);
    layout->addLayout(commands);

    // Selections made by code arrive here as well as the user's clicks. OnBnClickedAdd counts on
    // this to load a new account into the form.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDlgAccount::OnLvnItemchangedList);
    // The template's 513 × 290 dialog units.
    resize(898, 508);
}

// Returning true marks the print command as handled here; every other event goes on to the base
// class.
bool CDlgAccount::event(QEvent* event)
{
    // The frame passes its print command on to the panel shown.
    int id = 0;
    if (CommandOfEvent(event, &id) && id == Cmd::FilePrint) {
        OnFilePrint();
        return true;
    }
    return CResizingDialog::event(event);
}

// The list is read first because its failure is the one that stops the reload, while nothing else
// has changed yet. Kinds or totals that cannot be read do not hold up the later steps. ClearForm
// comes after FillKinds so that the refilled combo ends without a choice.
void CDlgAccount::Reload()
{
    // A list that cannot be read again keeps what it showed, and the form the account selected in it.
    if (!FillAccountList(*m_list)) {
        ReportFailure(ReadFailure());
        return;
    }
    FillKinds();
    ShowTotals();
    m_list->ClearSortMark();
    ClearForm();
}

// Renews the combo, both maps and m_bKindsRead together. WriteRow takes kind names from m_mapName,
// and the check-link button depends on m_mapType, so they must describe the same set of kinds.
void CDlgAccount::FillKinds()
{
    ComboBoxControl combo(m_comboKind);
    FillAccTypeCombo(combo, m_mapName, m_mapType, &m_bKindsRead);
}

void CDlgAccount::ClearForm()
{
    m_comboKind->setCurrentIndex(-1);
    // The casts give the braced list a single element type; without them the CDbEdit and QLineEdit
    // pointers could not be mixed in it.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_editMoney), static_cast<QLineEdit*>(m_editMoneyMonth),
                            static_cast<QLineEdit*>(m_editMoneyPlus), static_cast<QLineEdit*>(m_editValueMoney), m_editName,
                            m_editNumber, m_editRate, m_editMonth, m_editOutDay, m_editTransDay})
        edit->clear();
    m_editMemo->clear();
    m_buttonCheck->setEnabled(false);
    // With no account shown, KeepUntouchedAmounts must not take the emptied edits for the texts of
    // the account shown before.
    m_nShownKey = -1;
}

void CDlgAccount::ShowTotals()
{
    QString texts[5];
    // Totals that cannot be read leave the fields as they were, never 0.
    if (!GetAccountTotals(texts[0], texts[1], texts[2], texts[3], texts[4])) {
        ShowMessage(SumReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    for (int i = 0; i < 5; ++i)
        m_editTotals[i]->setText(texts[i]);
}

// Reads the form as it stands and leaves account.key alone. The amounts come from the displayed
// texts, so decimals the display dropped are missing here until KeepUntouchedAmounts restores
// them. Without a chosen kind, account.kind becomes -1.
void CDlgAccount::GetForm(_tagAccount& account) const
{
    const int kind = m_comboKind->currentIndex();
    account.kind = kind < 0 ? -1 : m_comboKind->itemData(kind).toInt();
    account.name = m_editName->text();
    account.number = m_editNumber->text();
    account.money = MoneyStrToDouble(m_editMoney->text());
    account.valuemoney = MoneyStrToDouble(m_editValueMoney->text());
    account.rate = m_editRate->text();
    account.month = m_editMonth->text();
    account.outday = m_editOutDay->text();
    account.money_month = MoneyStrToDouble(m_editMoneyMonth->text());
    account.money_plus = MoneyStrToDouble(m_editMoneyPlus->text());
    account.transday = MoneyStrToInt(m_editTransDay->text());
    account.memo = m_editMemo->toPlainText();
}

// Puts an account into the form and records what KeepUntouchedAmounts later compares against: the
// key and the four texts. The texts are read back from the edits after they were set, because the
// edits may format them differently from FormatMoney. The check-link button is not touched here,
// so callers set it themselves. In an empty combo the fallback index is 0 - 1 = -1, which means no
// choice.
void CDlgAccount::SetForm(const _tagAccount& account)
{
    ComboBoxControl combo(m_comboKind);
    // A kind that no longer exists shows the blank last entry.
    if (!SelectComboByData(combo, account.kind))
        m_comboKind->setCurrentIndex(m_comboKind->count() - 1);
    m_editName->setText(account.name);
    m_editNumber->setText(account.number);
    m_editMoney->setText(FormatMoney(account.money));
    m_editValueMoney->setText(FormatMoney(account.valuemoney));
    m_editRate->setText(account.rate);
    m_editMonth->setText(account.month);
    m_editOutDay->setText(account.outday);
    m_editMoneyMonth->setText(FormatMoney(account.money_month));
    m_editMoneyPlus->setText(FormatMoney(account.money_plus));
    m_editTransDay->setText(QString::number(account.transday));
    m_editMemo->setPlainText(account.memo);
    // As the edits formatted them: what the user has not touched since reads the same.
    for (int i = 0; i < 4; ++i)
        m_shownAmounts[i] = AmountEdits()[i]->text();
    m_nShownKey = account.key;
}

// Index i must mean the same amount here and in kAmounts; index 1, for instance, is
// m_editValueMoney here and valuemoney there. If only one of them were reordered, an amount would
// be compared with and stored as another.
std::array<const CDbEdit*, 4> CDlgAccount::AmountEdits() const
{
    return {m_editMoney, m_editValueMoney, m_editMoneyMonth, m_editMoneyPlus};
}

// Works on the account GetForm has just filled and replaces its four amounts. If the book holds
// 1234.567 and the edit showed 1,234.57, an untouched edit yields 1234.567 again, not the rounded
// 1234.57. When false is returned, the amounts before the refused one are already replaced, so the
// caller must drop the account.
bool CDlgAccount::KeepUntouchedAmounts(const _tagAccount& stored, _tagAccount& account) const
{
    // The remembered texts belong to another account or to none, so nothing can be called
    // untouched and the amounts stay as GetForm read them.
    if (stored.key != m_nShownKey)
        return true;
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> amount = FieldAmount(stored.*kAmounts[i], m_shownAmounts[i], AmountEdits()[i]->text());
        if (!amount)
            return false;
        account.*kAmounts[i] = *amount;
    }
    return true;
}

void CDlgAccount::ReportFailure(const QString& usual)
{
    ShowMessage(BookFailureText(usual), Mb::Ok | Mb::IconWarning);
}

bool CDlgAccount::KindsRead() const
{
    if (!m_bKindsRead)
        ShowMessage(QStringLiteral("자산 종류를 읽지 못했습니다."), Mb::Ok | Mb::IconWarning);
    return m_bKindsRead;
}

// Looks up the key of the row it is given, whether or not that row is selected. A row must have
// its item data set before its key is asked for.
int CDlgAccount::SelectedKey(int row) const
{
    return static_cast<int>(m_list->GetItemData(row));
}

// Fills the cells but not the item data, so a new row still needs its key from the caller. A kind
// missing from m_mapName leaves the kind cell empty.
void CDlgAccount::WriteRow(int row, const _tagAccount& account)
{
    m_list->SetItemText(row, ColKind, m_mapName.value(account.kind));
    m_list->SetItemText(row, ColName, account.name);
    m_list->SetItemText(row, ColMoney, FormatMoney(account.money));
    m_list->SetItemText(row, ColValue, FormatMoney(account.valuemoney));
    m_list->SetItemText(row, ColRate, account.rate);
    m_list->SetItemText(row, ColPlus, FormatMoney(account.money_plus));
    m_list->SetItemText(row, ColNumber, account.number);
    m_list->SetItemText(row, ColMonthly, FormatMoney(account.money_month));
}

void CDlgAccount::OnLvnItemchangedList()
{
    ShowSelectedAccount();
}

void CDlgAccount::ShowSelectedAccount()
{
    const int row = m_list->GetSelectedItem();
    // Losing the selection leaves the form as it is, so what it shows or what was typed there
    // remains.
    if (row < 0)
        return;
    _tagAccount account;
    bool found = false;
    if (!GetAccount(SelectedKey(row), account, &found)) {
        // The form would go on showing another account under this row, to be stored over it.
        ClearForm();
        ReportFailure(ReadFailure());
        return;
    }
    if (!found)
        return;
    m_buttonCheck->setEnabled(AllowsCheckLink(m_mapType, account.kind));
    SetForm(account);
}

// Stores the amounts as the form shows them, without KeepUntouchedAmounts, because a new account
// has no stored values to return to. The row is added only once the store has supplied the key.
void CDlgAccount::OnBnClickedAdd()
{
    if (!KindsRead())
        return;
    _tagAccount account;
    GetForm(account);
    int key = -1;
    // The form keeps what was typed, to be added again.
    if (!InsertAccount(&key, account)) {
        ReportFailure(QStringLiteral("자산을 추가하지 못했습니다."));
        return;
    }
    const int row = m_list->InsertItem(m_list->GetItemCount(), QString());
    WriteRow(row, account);
    // The key must be in place before the row is selected, because the selection handler reads the
    // account back by it. That read also makes the new account the one the form remembers.
    m_list->SetItemData(row, key);
    m_list->SelectItem(row, true);
    ShowTotals();
    NotifyDataChanged();
}

// The order of the steps matters: read the form, read the stored account, restore untouched
// amounts, ask about the balance, write. Leaving at any point before the write changes nothing in
// the book and keeps the typed text in the form.
void CDlgAccount::OnBnClickedModify()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0 || !KindsRead())
        return;
    const int key = SelectedKey(row);
    _tagAccount account;
    GetForm(account);
    _tagAccount stored;
    bool found = false;
    // Without the stored account neither the balance question nor the untouched amounts can be told.
    if (!GetAccount(key, stored, &found)) {
        ReportFailure(QStringLiteral("자산을 수정하지 못했습니다."));
        return;
    }
    // This comes before the balance question, which would otherwise compare a rounded balance with
    // the exact one. A stored 1000.555 shown as 1,000.56 would look changed although nobody edited
    // it.
    if (found && !KeepUntouchedAmounts(stored, account)) {
        ShowMessage(AmountRuleText());
        return;
    }
    if (AsksBalanceChange(found, stored.money, account.money)
        && ShowMessage(BalanceQuestion(), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    if (!UpdateAccount(key, account)) {
        ReportFailure(QStringLiteral("자산을 수정하지 못했습니다."));
        // After a refused write the row and the form go back to what the book holds, which
        // replaces the typed values.
        ShowStoredAccount(row);
        return;
    }
    // What was written, then what the book reads back, when it can.
    WriteRow(row, account);
    ShowStoredAccount(row);
    ShowTotals();
    NotifyDataChanged();
}

// Reads the account again by the row's key and, if it is there, renews the row, the button and the
// form from it. If it cannot be read or is no longer there, row and form keep their contents and
// only the remembered key is dropped, so a following Modify takes the amounts as typed. Only a
// failed read is reported.
void CDlgAccount::ShowStoredAccount(int row)
{
    _tagAccount stored;
    bool found = false;
    const bool read = GetAccount(SelectedKey(row), stored, &found);
    if (!read || !found) {
        // No amount of the form can be told untouched against a book that cannot be read.
        m_nShownKey = -1;
        if (!read)
            ReportFailure(ReadFailure());
        return;
    }
    WriteRow(row, stored);
    // The kind may have become a check card, or stopped being one.
    m_buttonCheck->setEnabled(AllowsCheckLink(m_mapType, stored.kind));
    SetForm(stored);
}

void CDlgAccount::OnBnClickedDelete()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0 || !ConfirmDelete(m_list->GetItemText(row, ColName)))
        return;
    // The store unlinks the check cards that drew on the account in the same change.
    if (!DeleteAccount(SelectedKey(row))) {
        ReportFailure(QStringLiteral("자산을 삭제하지 못했습니다."));
        ShowSelectedAccount();
        return;
    }
    m_list->DeleteItem(row);
    // The row is chosen with the count after the deletion, so DeleteItem has to come before this
    // line.
    m_list->SelectItem(RowAfterDelete(row, m_list->GetItemCount()), true);
    ShowTotals();
    NotifyDataChanged();
}

// The signal updates this page after each change while the editor is still open. The call after
// exec refreshes it once more, however the editor was closed.
void CDlgAccount::OnBnClickedKinds()
{
    CDlgAcctypeModal dialog(this);
    connect(dialog.Page(), &CDlgAccountKind::kindsChanged, this, &CDlgAccount::OnKindsChanged);
    dialog.exec();
    OnKindsChanged();
}

// Remembers the chosen kind by its key and not by its index, since refilling the combo may move,
// add or remove entries. With an account selected, its stored values are loaded again and replace
// unsaved input in the form.
void CDlgAccount::OnKindsChanged()
{
    // Without a selected account the kind being chosen for a new one stays chosen.
    const int chosen = m_comboKind->currentIndex();
    const qint64 chosenKind = chosen < 0 ? 0 : m_comboKind->itemData(chosen).toLongLong();
    FillKinds();
    if (m_list->GetSelectedItem() >= 0) {
        ShowSelectedAccount();
        return;
    }
    ComboBoxControl combo(m_comboKind);
    // A kind deleted in the editor is not found again, and the combo then shows no choice.
    if (chosen < 0 || !SelectComboByData(combo, chosenKind))
        m_comboKind->setCurrentIndex(-1);
}

void CDlgAccount::OnBnClickedHelp()
{
    CDlgHelp::ShowHelp(kHelpTopic);
}

void CDlgAccount::OnBnClickedPrint()
{
    PrintListWithSetup(this, m_list, QStringLiteral("_DATE_  자산현황"));
}

// Reached from event() for the frame's print command; unlike the page's own print button it does
// not go through PrintListWithSetup.
void CDlgAccount::OnFilePrint()
{
    PrintList(this, m_list);
}

void CDlgAccount::OnBnClickedExport()
{
    // The amount columns; -1 makes them wide.
    static const QMap<int, int> moneyColumns{{-1, 0}, {ColMoney, 0}, {ColValue, 0}, {ColPlus, 0}, {ColMonthly, 0}};
    ExportListCtrl(m_list, QStringLiteral("자산 현황"), &moneyColumns);
}

void CDlgAccount::OnBnClickedCheckLink()
{
    const int row = GetSelectedRow(*m_list, true);
    if (row < 0)
        return;
    CDlgCheck dialog(SelectedKey(row), this);
    dialog.exec();
}
