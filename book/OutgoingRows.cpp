/*
 * Keeps expense rows as plain cell texts, walks the user through their cells and turns them into
 * bookings. The choice lists supply names with keys; a row holds the key as decimal text beside
 * the name, and the checks and records use the key. OutgoingRecord is the one place where a row
 * becomes a transaction, and both the remaining balances and SaveOutgoings go through it, so an
 * account is shown charged the way the row would be booked. A change there therefore affects the
 * display as well as the store.
 */
#include "book/OutgoingRows.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/AccountStore.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/TransferStore.h"

#include <QHash>

namespace {
// What t_memo keeps, in code page 949 bytes.
constexpr int kMaxMemoBytes = 255;

// The key a choice column keeps; -1 when the cell is empty.
int KeyCell(const OutgoingRow& row, int column)
{
    // value() gives an empty text for a column the row does not have, so a short row also yields
    // -1.
    const QString text = row.value(column);
    return text.isEmpty() ? -1 : ParseLeadingInt(text);
}
}

int OutgoingColumnKind(int column)
{
    switch (column) {
    case OutgoingCol::Major:
    case OutgoingCol::Minor:
    case OutgoingCol::Account:
    case OutgoingCol::Attribute:
        return CellKind::Choice;
    case OutgoingCol::Memo:
        return CellKind::AutoText;
    case OutgoingCol::Amount:
        return CellKind::Money;
    // The key, code and date columns end up here.
    default:
        return CellKind::Text;
    }
}

CellRef NextCellAfterEdit(int row, int column, const OutgoingRow& cells, bool moneyFocus)
{
    switch (column) {
    case OutgoingCol::Major:
        return {row, OutgoingCol::Minor};
    case OutgoingCol::Minor:
        return {row, OutgoingCol::Account};
    case OutgoingCol::Account: {
        const int next = EntryColumn(moneyFocus);
        // Only an empty cell is opened, so correcting the account of a row already filled in does
        // not move the user on.
        if (cells.value(next).isEmpty())
            return {row, next};
        return {};
    }
    default:
        return {};
    }
}

// The negative results are signals, not columns; test for them before using the result as an
// index.
int TabTarget(int column)
{
    switch (column) {
    case OutgoingCol::Memo:
        return OutgoingCol::Amount;
    case OutgoingCol::Amount:
        return -1;
    default:
        return -2;
    }
}

int EntryColumn(bool moneyFocus)
{
    return moneyFocus ? OutgoingCol::Amount : OutgoingCol::Memo;
}

OutgoingRow NewOutgoingRow(int year, int month, int day)
{
    OutgoingRow row;
    // All cells must exist before the assignments below, which index into the row.
    for (int column = 0; column < OutgoingCol::Count; ++column)
        row.append(QString());
    // Only the shown text is set; MajorKey stays empty, so FirstIncompleteRow still refuses the
    // row until a major is chosen.
    row[OutgoingCol::Major] = QStringLiteral("...");
    row[OutgoingCol::Attribute] = QStringLiteral("단순 지출");
    // The code is what gets booked and belongs to the text above; change the two together.
    row[OutgoingCol::AttributeCode] = QStringLiteral("2");
    row[OutgoingCol::Date] = DateToString(year, month, day);
    return row;
}

// Texts and data are parallel lists owned by the caller, which must outlive this object. Clearing
// and adding always touch both, so a position means the same entry in each.
void ChoiceListControl::ResetContent()
{
    m_texts.clear();
    m_data.clear();
}

int ChoiceListControl::AddString(const QString& text)
{
    m_texts.append(text);
    // The entry carries 0 until SetItemData gives it its key.
    m_data.append(0);
    return static_cast<int>(m_texts.size() - 1);
}

int ChoiceListControl::GetCount() const
{
    return static_cast<int>(m_texts.size());
}

QString ChoiceListControl::GetText(int index) const
{
    return m_texts.value(index);
}

bool ChoiceListControl::SetItemData(int index, qint64 data)
{
    if (index < 0 || index >= m_data.size())
        return false;
    // Stored as int, so keys must fit in 32 bits.
    m_data[index] = static_cast<int>(data);
    return true;
}

qint64 ChoiceListControl::GetItemData(int index) const
{
    return m_data.value(index, -1);
}

namespace {
// The key goes to the position AddString returns, so a control that does not append at the end
// still gets matching pairs.
void FillKeyNames(IComboControl& list, const QList<QPair<int, QString>>& rows)
{
    list.ResetContent();
    for (const auto& [key, name] : rows)
        list.SetItemData(list.AddString(name), key);
}
}

bool FillMajorChoices(IComboControl& list)
{
    QList<QPair<int, QString>> majors;
    // The rows are read into a local list first, so the shown list is untouched on failure.
    // Finding no majors counts as failure here, unlike finding no minors below.
    if (!ReadItemChoices(ItemKind::Expense, -1, majors) || majors.isEmpty())
        return false;
    FillKeyNames(list, majors);
    return true;
}

bool FillMinorChoices(IComboControl& list, int majorKey)
{
    // By the major's key: a major of another kind named alike offers nothing here.
    QList<QPair<int, QString>> minors;
    // A negative key skips the query; the list is then emptied and the call succeeds.
    if (majorKey >= 0 && !ReadItemChoices(ItemKind::Expense, majorKey, minors))
        return false;
    FillKeyNames(list, minors);
    return true;
}

QString AccountChoiceText(const QString& name, const QString& kindName, const Money& balance)
{
    return QStringLiteral("%1 (%2, %3)").arg(name, kindName, FormatMoney(balance));
}

namespace {
// What the rows pay, by the account their booking takes it from (BookedAccount, as InsertTransfer
// decides it), each row as the record SaveOutgoings would book.
QHash<int, Money> PaidByBookedAccount(const QList<OutgoingRow>& rows)
{
    // Remembers the account each paying account resolves to, so BookedAccount is asked once per
    // distinct account rather than once per row.
    QHash<int, int> bookedFrom;
    QHash<int, Money> paid;
    for (const OutgoingRow& row : rows) {
        const _tagTransfer expense = OutgoingRecord(row);
        // A row whose account is not chosen yet charges nobody.
        if (expense.from < 0)
            continue;
        auto booked = bookedFrom.constFind(expense.from);
        if (booked == bookedFrom.constEnd()) {
            BalanceTarget target;
            // Without a redirecting target the account pays for itself. If card 7 is booked on
            // bank account 2, a row paying 3,000 by card 7 and one paying 5,000 from account 2
            // give 8,000 under 2 and nothing under 7.
            booked = bookedFrom.insert(expense.from, BookedAccount(expense.type, expense.from, target) && target.account >= 0 ? target.account : expense.from);
        }
        paid[*booked] += PaidAmount(expense);
    }
    return paid;
}
}

bool FillAccountChoices(IComboControl& list, const QList<OutgoingRow>& rows)
{
    QList<AccountChoice> accounts;
    if (!ReadAccountChoices(accounts) || accounts.isEmpty())
        return false;
    const QHash<int, Money> paid = PaidByBookedAccount(rows);
    list.ResetContent();
    for (const AccountChoice& account : accounts) {
        // Accounts that no row pays from subtract a default Money. The result is not held at zero:
        // a balance of 10,000 with 12,000 entered leaves -2,000.
        const Money remaining = account.money - paid.value(account.key);
        list.SetItemData(list.AddString(AccountChoiceText(account.name, account.kindName, remaining)), account.key);
    }
    return true;
}

// Rows without an account count too, so the total can exceed what the accounts are charged.
Money OutgoingTotal(const QList<OutgoingRow>& rows)
{
    Money total;
    for (const OutgoingRow& row : rows)
        total += MoneyStrToMoney(row.value(OutgoingCol::Amount));
    return total;
}

Money PaidFromAccount(const QList<OutgoingRow>& rows, int accountKey)
{
    return PaidByBookedAccount(rows).value(accountKey);
}

int FirstIncompleteRow(const QList<OutgoingRow>& rows)
{
    // These are the key columns, not the shown names, so the "..." of a new row does not pass for
    // a major.
    const int required[] = {OutgoingCol::MajorKey, OutgoingCol::MinorKey, OutgoingCol::AccountKey, OutgoingCol::AttributeCode,
                            OutgoingCol::Amount};
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (int column : required) {
            if (rows[row].value(column).isEmpty())
                return static_cast<int>(row);
        }
    }
    return -1;
}

QString IncompleteRowMessage(int row)
{
    return QStringLiteral("%1 번째 입력에 채워지지 않은 항목이 있습니다.\n\n메모를 제외한 모든 항목이 입력되어야 합니다.").arg(row + 1);
}

// Also called for unfinished rows when balances are worked out, so it must cope with empty cells:
// missing keys become -1.
_tagTransfer OutgoingRecord(const OutgoingRow& row)
{
    // No receiving account, no instalments, no fee: the record's defaults.
    _tagTransfer transfer;
    StringToDate(row.value(OutgoingCol::Date), &transfer.year, &transfer.month, &transfer.day);
    transfer.low = KeyCell(row, OutgoingCol::MinorKey);
    transfer.from = KeyCell(row, OutgoingCol::AccountKey);
    transfer.type = TransType::Expense;
    transfer.ttype = KeyCell(row, OutgoingCol::AttributeCode);
    // The limit is in bytes: Hangul syllables take two each in this code page, so 127 of them (254
    // bytes) fit and a 128th would need 256.
    transfer.memo = Cp949Left(row.value(OutgoingCol::Memo), kMaxMemoBytes);
    transfer.money = MoneyStrToDouble(row.value(OutgoingCol::Amount));
    return transfer;
}

bool SaveOutgoings(const QList<OutgoingRow>& rows)
{
    // Checked before any record is built, because an empty key would otherwise go to the store as
    // -1.
    const int incomplete = FirstIncompleteRow(rows);
    if (incomplete >= 0) {
        ShowMessage(IncompleteRowMessage(incomplete));
        return false;
    }
    QList<_tagTransfer> expenses;
    for (const OutgoingRow& row : rows)
        expenses.append(OutgoingRecord(row));
    // One record per row in the same order makes the failed index a row number too: 2 is told as
    // the third entry. It stays -1 when the failure belongs to no single row.
    int failed = -1;
    QString cause;
    if (InsertTransfers(expenses, &failed, &cause))
        return true;
    QString text = failed >= 0 ? QStringLiteral("%1 번째 입력을 저장하지 못하여 아무것도 입력하지 않았습니다.").arg(failed + 1)
                               : QStringLiteral("지출을 저장하지 못하여 아무것도 입력하지 않았습니다.");
    if (!cause.isEmpty())
        text += QStringLiteral("\n\n") + cause;
    ShowMessage(text);
    return false;
}
