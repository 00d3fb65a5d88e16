/*
 * Stores an amount in a cell as shown text plus exact text, and reads it back from the exact one
 * first.
 */
#include "store/ListControl.h"

#include "store/DataHelpers.h"

bool IListControl::SetItemAmount(int row, int column, const Money& amount)
{
    return SetItemAmountText(row, column, FormatMoney(amount), amount.ToText());
}

Money IListControl::GetItemAmount(int row, int column) const
{
    const QString kept = GetItemAmountText(row, column);
    return MoneyStrToMoney(kept.isEmpty() ? GetItemText(row, column) : kept);
}
