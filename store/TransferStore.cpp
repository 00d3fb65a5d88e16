#include "store/TransferStore.h"

#include "platform/COption.h"
#include "platform/MessageBox.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/DataHelpers.h"
#include "store/DbText.h"
#include "store/QueryRunners.h"

#include <QDateTime>
#include <vector>

namespace TransferStoreHooks {
std::function<void(int type, int minorKey, const QString& memo)> feedItemIndex;
}

namespace {
// The net change of balance and valuation of each account an operation touches, in the order
// first touched, so that an edit on the same account makes one change of the difference.
class BalanceMoves
{
public:
    void Add(int account, const Money& money, const Money& value)
    {
        if (account < 0)
            return;
        for (Move& move : m_moves) {
            if (move.account == account) {
                move.money += money;
                move.value += value;
                return;
            }
        }
        m_moves.push_back({account, money, value});
    }

    // The valuation change already waiting for the account.
    Money PendingValue(int account) const
    {
        for (const Move& move : m_moves)
            if (move.account == account)
                return move.value;
        return Money();
    }

    // False at the first change the database refuses. An account deleted since is no longer
    // there to change: its statement touches no row and the rest goes on.
    bool Apply() const
    {
        for (const Move& move : m_moves) {
            // What cancels out moves nothing.
            bool moved = true;
            if (move.value.IsZero()) {
                if (!move.money.IsZero())
                    moved = AddAccountMoney(move.account, move.money);
            } else if (move.value == move.money) {
                moved = AddAccountMoneyAndValue(move.account, move.money);
            } else {
                moved = AddAccountMoneyAndValue(move.account, move.money, move.value);
            }
            if (!moved)
                return false;
        }
        return true;
    }

private:
    struct Move {
        int account;
        Money money;
        Money value;
    };
    std::vector<Move> m_moves;
};

// What a booking moved on each side: the account whose balance moved (-1 none) and whether its
// valuation moved with it. Kept in the row (t_movedfrom, t_movedfromval, t_movedto,
// t_movedtoval), so that an edit or a delete takes back exactly this, whatever the accounts,
// their links and their valuations have become since.
struct BalanceEffect {
    int fromAccount = -1;
    bool fromValue = false;
    int toAccount = -1;
    bool toValue = false;
};

bool MovesFrom(int type)
{
    return type == TransType::Expense || type == TransType::Transfer;
}

bool MovesTo(int type)
{
    return type == TransType::Income || type == TransType::Transfer;
}

// The receiving side of a booking, as the row keeps its amount.
Money ReceivedAmount(const _tagTransfer& transfer)
{
    return MoneyOf(transfer.money);
}

// The changes that book the transaction's effect (sign 1) or take it back (sign -1).
void AddEffect(BalanceMoves& moves, const _tagTransfer& transfer, const BalanceEffect& effect, int sign)
{
    if (MovesFrom(transfer.type)) {
        const Money paid = sign > 0 ? -PaidAmount(transfer) : PaidAmount(transfer);
        moves.Add(effect.fromAccount, paid, effect.fromValue ? paid : Money());
    }
    if (MovesTo(transfer.type)) {
        const Money received = sign > 0 ? ReceivedAmount(transfer) : -ReceivedAmount(transfer);
        moves.Add(effect.toAccount, received, effect.toValue ? received : Money());
    }
}

// Where a booking lands now, after the changes already pending in the same unit. False when an
// account it names does not exist (missing) or cannot be read. paidByCreditCard, when given, gets
// whether the paying account is a credit card, as the same read found it.
bool BookingEffect(const _tagTransfer& transfer, const BalanceMoves& pending, BalanceEffect& effect, bool& missing,
                   bool* paidByCreditCard = nullptr)
{
    missing = false;
    int fromType = AccType::NoIncomeExpense;
    const auto side = [&](int chosen, int& account, bool& value, int* kindType) {
        if (chosen < 0)
            return true;
        BalanceTarget target;
        if (!BookedAccount(transfer.type, chosen, target))
            return false;
        if (target.account < 0) {
            missing = true;
            return false;
        }
        account = target.account;
        value = !(MoneyOf(target.valuation) + pending.PendingValue(target.account)).IsZero();
        if (kindType)
            *kindType = target.kindType;
        return true;
    };
    effect = BalanceEffect();
    const bool found = (!MovesFrom(transfer.type) || side(transfer.from, effect.fromAccount, effect.fromValue, &fromType))
        && (!MovesTo(transfer.type) || side(transfer.to, effect.toAccount, effect.toValue, nullptr));
    if (paidByCreditCard)
        *paidByCreditCard = fromType == AccType::CreditCard;
    return found;
}

// A row booked before rows kept their effect: decided again from the accounts as they are now,
// the check link followed whatever the card's kind has become; an account deleted since moves
// nothing. False when an account cannot be read.
bool EarlierEffect(const _tagTransfer& transfer, BalanceEffect& effect)
{
    const auto side = [&](int chosen, int& account, bool& value) {
        if (chosen < 0)
            return true;
        BalanceTarget target;
        if (!BookedAccount(transfer.type, chosen, target, true))
            return false;
        account = target.account;
        value = target.account >= 0 && target.valuation != 0.0;
        return true;
    };
    effect = BalanceEffect();
    return (!MovesFrom(transfer.type) || side(transfer.from, effect.fromAccount, effect.fromValue))
        && (!MovesTo(transfer.type) || side(transfer.to, effect.toAccount, effect.toValue));
}

QString BitLiteral(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The values of a row as bound to the two '?' of the insert and the update.
QVariantList TextValues(const _tagTransfer& transfer)
{
    return {transfer.memo, transfer.halburate};
}

// The columns of a row after t_date, as the insert and the update list their values; amounts
// as the balances count them.
QString ColumnValues(const QString& format, const _tagTransfer& transfer, const BalanceEffect& effect)
{
    return format.arg(DateToSql(transfer.year, transfer.month, transfer.day))
        .arg(transfer.low)
        .arg(transfer.from)
        .arg(transfer.to)
        .arg(DoubleToStr(RoundMoney(transfer.money)))
        .arg(transfer.type)
        .arg(transfer.ttype)
        .arg(transfer.halbu)
        .arg(DoubleToStr(RoundMoney(transfer.fee)))
        .arg(BitLiteral(transfer.card))
        .arg(effect.fromAccount)
        .arg(BitLiteral(effect.fromValue))
        .arg(effect.toAccount)
        .arg(BitLiteral(effect.toValue));
}

// What a kept write tells the rest of the program waits for the outermost unit it belongs to: a
// caller's larger unit may still undo it. The frame hears once however many writes the unit made.
void TellChanged()
{
    g_db.AfterCommit(NotifyDataChanged, "data-changed");
}

// A stored memo also teaches the completion index.
void TellStored(const _tagTransfer& transfer)
{
    if (transfer.low >= 0) {
        g_db.AfterCommit([transfer] {
            if (TransferStoreHooks::feedItemIndex && g_optUseItemAutocomp.IsOn())
                TransferStoreHooks::feedItemIndex(transfer.type, transfer.low, transfer.memo);
        });
    }
    TellChanged();
}

bool Refuse(QString* refusal)
{
    if (refusal)
        *refusal = MissingAccountMessage();
    else
        ShowMessage(MissingAccountMessage());
    return false;
}

// GetTransfer that also tells whether the row exists and what its booking moved.
bool ReadTransfer(int key, _tagTransfer& transfer, bool& found, BalanceEffect* effect = nullptr)
{
    found = false;
    const QString statement = QStringLiteral("select t_date,  t_low, t_memo, t_from, t_to, t_money, t_type, t_ttype, t_halbu, "
                                             "t_halburate, t_fee, t_movedfrom, t_movedfromval, t_movedto, t_movedtoval, "
                                             "t_card from t_transfer where t_key=%1")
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
    rs.GetFieldValue(15, card);
    transfer.card = card ? 1 : 0;
    transfer.key = key;
    if (effect) {
        // Empty in a row booked before rows kept their effect.
        if (rs.GetText(11).isEmpty() || rs.GetText(13).isEmpty()) {
            if (!EarlierEffect(transfer, *effect))
                return false;
        } else {
            effect->fromAccount = rs.GetInt(11);
            effect->fromValue = rs.GetInt(12) != 0;
            effect->toAccount = rs.GetInt(13);
            effect->toValue = rs.GetInt(14) != 0;
        }
    }
    return true;
}
}

bool BookedAccount(int type, int chosen, BalanceTarget& target, bool earlier)
{
    return GetBalanceTarget(chosen, type != TransType::Transfer, target, earlier);
}

Money PaidAmount(const _tagTransfer& transfer)
{
    return MoneyOf(transfer.money) + MoneyOf(transfer.fee);
}

QString MissingAccountMessage()
{
    return QStringLiteral("거래에 지정된 계좌가 없습니다. 계좌를 다시 선택하십시오.");
}

bool InsertTransfer(_tagTransfer& transfer)
{
    return InsertTransfer(transfer, {});
}

bool InsertTransfer(_tagTransfer& transfer, const std::function<bool(const _tagTransfer& stored)>& followUp, QString* refusal)
{
    CTransactionGuard guard;
    if (!guard.IsActive())
        return false;
    BalanceMoves moves;
    BalanceEffect effect;
    bool missing = false;
    bool paidByCreditCard = false;
    if (!BookingEffect(transfer, moves, effect, missing, &paidByCreditCard))
        return missing ? Refuse(refusal) : false;
    if (transfer.type == TransType::Expense)
        transfer.card = paidByCreditCard ? 1 : 0;

    int key = -1;
    if (!InsertAndReadKeyOrUndo(ColumnValues(QStringLiteral("insert into t_transfer (t_date,  t_low, t_memo, t_from, t_to, t_money, "
                                                            "t_type, t_ttype, t_halbu, t_halburate, t_fee, t_card, t_movedfrom, "
                                                            "t_movedfromval, t_movedto, t_movedtoval) values "
                                                            "(%1,  %2, ?, %3, %4, %5, %6, %7, %8, ?, %9, %10, %11, %12, %13, %14)"),
                                             transfer, effect),
                                TextValues(transfer), &key, QStringLiteral("Account_Insert")))
        return false;
    AddEffect(moves, transfer, effect, 1);
    if (!moves.Apply())
        return false;
    _tagTransfer stored = transfer;
    stored.key = key;
    if ((followUp && !followUp(stored)) || !guard.Commit())
        return false;

    transfer.key = key;
    TellStored(transfer);
    return HasBalanceAccounts(transfer);
}

bool InsertTransfers(QList<_tagTransfer>& transfers, int* failedIndex, QString* cause)
{
    if (failedIndex)
        *failedIndex = -1;
    const auto fail = [&](int index, const QString& refusal) {
        if (failedIndex)
            *failedIndex = index;
        if (cause)
            *cause = refusal.isEmpty() ? BookFailureCause(g_db) : refusal;
        return false;
    };
    CTransactionGuard guard;
    if (!guard.IsActive())
        return fail(-1, QString());
    for (qsizetype i = 0; i < transfers.size(); ++i) {
        QString refusal;
        if (!InsertTransfer(transfers[i], {}, &refusal))
            return fail(static_cast<int>(i), refusal);
    }
    if (!guard.Commit())
        return fail(-1, QString());
    return true;
}

bool UpdateTransfer(const _tagTransfer& transfer, QString* refusal)
{
    CTransactionGuard guard;
    _tagTransfer old;
    BalanceEffect oldEffect;
    bool found = false;
    if (!guard.IsActive() || !ReadTransfer(transfer.key, old, found, &oldEffect) || !found)
        return false;

    // Taken back first, so the new booking finds the accounts as if the old one had never been.
    BalanceMoves moves;
    AddEffect(moves, old, oldEffect, -1);
    BalanceEffect effect;
    bool missing = false;
    if (!BookingEffect(transfer, moves, effect, missing))
        return missing ? Refuse(refusal) : false;
    AddEffect(moves, transfer, effect, 1);
    if (!ExecuteSQL(ColumnValues(QStringLiteral("update t_transfer set t_date=%1,  t_low=%2, t_memo=?, t_from=%3, t_to=%4, t_money=%5, "
                                                "t_type=%6, t_ttype=%7, t_halbu=%8, t_halburate=?, t_fee=%9, t_card=%10, "
                                                "t_movedfrom=%11, t_movedfromval=%12, t_movedto=%13, t_movedtoval=%14 where t_key=")
                                     + QString::number(transfer.key),
                                 transfer, effect),
                    TextValues(transfer))
        || !moves.Apply() || !guard.Commit())
        return false;
    // An edit that was not stored teaches the completion index nothing.
    TellStored(transfer);
    return true;
}

bool DeleteTransfer(int key)
{
    CTransactionGuard guard;
    _tagTransfer old;
    BalanceEffect effect;
    bool found = false;
    if (!guard.IsActive() || !ReadTransfer(key, old, found, &effect) || !found || old.type < TransType::Income
        || old.type > TransType::Transfer)
        return false;
    BalanceMoves moves;
    AddEffect(moves, old, effect, -1);
    if (!moves.Apply() || !DeleteTransferRow(key) || !guard.Commit())
        return false;
    TellChanged();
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
