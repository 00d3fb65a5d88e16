#include "manage/rules/AccountRules.h"

#include "store/AccountStore.h"
#include "store/DbText.h"


QString ProposedKindName(int type, const QString& currentName)
{
    switch (type) {
    case AccType::CreditCard:
    case AccType::CheckCard:
    case AccType::BankAccount:
        return GetAccTypeName(type);
    default:
        return currentName;
    }
}

bool AsksBalanceChange(bool storedRead, double storedBalance, double formBalance)
{
    if (!storedRead)
        return false;
    // The book keeps amounts to four decimals; what reads back the same is unchanged. Rounded in
    // decimal: ten-thousandths of a large balance overflow a 64-bit integer.
    return RoundMoney(storedBalance) != RoundMoney(formBalance);
}

int RowAfterDelete(int deleted, int rowsLeft)
{
    if (rowsLeft <= 0)
        return -1;
    return deleted < rowsLeft ? deleted : rowsLeft - 1;
}

bool AllowsCheckLink(const QMap<int, int>& kindTypes, int kind)
{
    const auto found = kindTypes.constFind(kind);
    return found != kindTypes.constEnd() && found.value() == AccType::CheckCard;
}
