#include "store/TransferStore.h"

#include "platform/COption.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/AccountStore.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"

#include <QDateTime>
#include <utility>
#include <vector>

namespace TransferStoreHooks {
std::function<void(int type, int minorKey, const QString& memo)> feedItemIndex;
}

namespace {
// The net balance change of each account an operation touches, in the order first touched, so
// that an edit on the same account makes one change of the difference.
class BalanceMoves
{
public:
    void Add(int account, double delta)
    {
        if (account < 0)
            return;
        for (auto& [key, sum] : m_moves) {
            if (key == account) {
                sum += delta;
                return;
            }
        }
        m_moves.emplace_back(account, delta);
    }

    // False at the first change the database refuses.
    bool Apply() const
    {
        for (const auto& [account, sum] : m_moves) {
            // Amounts are kept to four decimals; what cancels out moves nothing.
            const double delta = RoundHalfAway(sum, 4);
            if (delta == 0.0)
                continue;
            const bool moved = HasValuation(account) ? AddAccountMoneyAndValue(account, delta) : AddAccountMoney(account, delta);
            if (!moved)
                return false;
        }
        return true;
    }

private:
    std::vector<std::pair<int, double>> m_moves;
};

// The account whose balance an income or expense on this account moves: a check card's bank.
int BalanceAccount(int account)
{
    const int link = GetCheckLink(account);
    return link >= 0 ? link : account;
}

// The changes that book the transaction (sign 1) or take it back (sign -1).
void AddBalanceEffect(BalanceMoves& moves, const _tagTransfer& transfer, double sign)
{
    switch (transfer.type) {
    case TransType::Income:
        moves.Add(BalanceAccount(transfer.to), sign * transfer.money);
        break;
    case TransType::Expense:
        moves.Add(BalanceAccount(transfer.from), -sign * (transfer.money + transfer.fee));
        break;
    case TransType::Transfer:
        moves.Add(transfer.from, -sign * (transfer.money + transfer.fee));
        moves.Add(transfer.to, sign * transfer.money);
        break;
    default:
        break;
    }
}

// The values of a row as bound to the two '?' of the insert and the update.
QVariantList TextValues(const _tagTransfer& transfer)
{
    return {transfer.memo, transfer.halburate};
}

// The columns of a row after t_date, as the insert and the update list their values.
QString ColumnValues(const QString& format, const _tagTransfer& transfer)
{
    return format.arg(DateToSql(transfer.year, transfer.month, transfer.day))
        .arg(transfer.low)
        .arg(transfer.from)
        .arg(transfer.to)
        .arg(DoubleToStr(transfer.money))
        .arg(transfer.type)
        .arg(transfer.ttype)
        .arg(transfer.halbu)
        .arg(DoubleToStr(transfer.fee))
        .arg(transfer.card ? QStringLiteral("true") : QStringLiteral("false"));
}

void FeedItemIndex(const _tagTransfer& transfer)
{
    if (transfer.low >= 0 && TransferStoreHooks::feedItemIndex && g_optUseItemAutocomp.IsOn())
        TransferStoreHooks::feedItemIndex(transfer.type, transfer.low, transfer.memo);
}

// GetTransfer that also tells whether the row exists.
bool ReadTransfer(int key, _tagTransfer& transfer, bool& found)
{
    found = false;
    const QString statement = QStringLiteral("select t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, "
                                             "t_halburate, t_fee, t_card from t_transfer where t_key=%1")
                                  .arg(key);
    CADORecordset rs(&g_db);
    if (!OpenQuery(rs, statement))
        return false;
    if (rs.GetRecordCount() == 0)
        return true;
    found = true;
    rs.MoveFirst();
    QDateTime date;
    rs.GetFieldValue(0, date);
    transfer.year = date.date().year();
    transfer.month = date.date().month();
    transfer.day = date.date().day();
    rs.GetFieldValue(1, transfer.low);
    rs.GetFieldValue(2, transfer.memo);
    rs.GetFieldValue(3, transfer.from);
    rs.GetFieldValue(4, transfer.to);
    rs.GetFieldValue(5, transfer.money);
    rs.GetFieldValue(6, transfer.type);
    rs.GetFieldValue(7, transfer.ttype);
    rs.GetFieldValue(8, transfer.halbu);
    rs.GetFieldValue(9, transfer.halburate);
    rs.GetFieldValue(10, transfer.fee);
    bool card = false;
    rs.GetFieldValue(11, card);
    transfer.card = card ? 1 : 0;
    transfer.key = key;
    return true;
}
}

bool InsertTransfer(_tagTransfer& transfer)
{
    return InsertTransfer(transfer, {});
}

bool InsertTransfer(_tagTransfer& transfer, const std::function<bool(const _tagTransfer& stored)>& followUp)
{
    if (transfer.type == TransType::Expense)
        transfer.card = IsCreditCardAccount(transfer.from) ? 1 : 0;

    CTransactionGuard guard;
    int key = -1;
    if (!guard.IsActive()
        || !InsertAndReadKeyOrUndo(ColumnValues(QStringLiteral("insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, "
                                                               "t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card) values "
                                                               "(%1,  %2, ?, %3, %4, %5, %6, %7, %8, ?, %9, %10)"),
                                                transfer),
                                   TextValues(transfer), &key, QStringLiteral("Account_Insert")))
        return false;
    BalanceMoves moves;
    AddBalanceEffect(moves, transfer, 1);
    if (!moves.Apply())
        return false;
    _tagTransfer stored = transfer;
    stored.key = key;
    if ((followUp && !followUp(stored)) || !guard.Commit())
        return false;

    transfer.key = key;
    FeedItemIndex(transfer);
    NotifyDataChanged();
    return HasBalanceAccounts(transfer);
}

bool UpdateTransfer(const _tagTransfer& transfer)
{
    CTransactionGuard guard;
    _tagTransfer old;
    bool found = false;
    if (!guard.IsActive() || !ReadTransfer(transfer.key, old, found) || !found)
        return false;

    BalanceMoves moves;
    AddBalanceEffect(moves, old, -1);
    AddBalanceEffect(moves, transfer, 1);
    const bool rewritten =
        ExecuteSQL(ColumnValues(QStringLiteral("update t_transfer set t_date=%1,  t_low=%2, t_memo=?, t_from=%3, t_to=%4, t_money=%5, "
                                               "t_type=%6, t_ttype=%7, t_halbu=%8, t_halburate=?, t_fee=%9, t_card=%10 where t_key=")
                                    + QString::number(transfer.key),
                                transfer),
                   TextValues(transfer))
        && moves.Apply() && guard.Commit();
    if (!rewritten)
        guard.Rollback();
    FeedItemIndex(transfer);
    if (rewritten)
        NotifyDataChanged();
    return rewritten;
}

bool DeleteTransfer(int key)
{
    CTransactionGuard guard;
    _tagTransfer old;
    bool found = false;
    if (!guard.IsActive() || !ReadTransfer(key, old, found) || !found || old.type < TransType::Income || old.type > TransType::Transfer)
        return false;
    BalanceMoves moves;
    AddBalanceEffect(moves, old, -1);
    if (!moves.Apply() || !DeleteTransferRow(key) || !guard.Commit())
        return false;
    NotifyDataChanged();
    return true;
}

bool DeleteTransferRow(int key)
{
    CTransactionGuard guard;
    return guard.IsActive() && ExecuteSQL(QStringLiteral("delete from t_transfer where t_key=%1").arg(key))
        && ExecuteSQL(QStringLiteral("delete from t_auto where a_halbukey=%1 and a_mode=1").arg(key)) && guard.Commit();
}

bool GetTransfer(int key, _tagTransfer& transfer, bool* found)
{
    bool exists = false;
    const bool read = ReadTransfer(key, transfer, exists);
    if (found)
        *found = exists;
    return read;
}

bool HasBalanceAccounts(const _tagTransfer& transfer)
{
    switch (transfer.type) {
    case TransType::Income:
        return transfer.to >= 0;
    case TransType::Expense:
        return transfer.from >= 0;
    case TransType::Transfer:
        return transfer.from >= 0 && transfer.to >= 0;
    default:
        return false;
    }
}
