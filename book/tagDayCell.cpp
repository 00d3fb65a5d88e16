/*
 * Builds the calendar day's tooltip text, keeping all three labels even where a sum is blank.
 */
#include "book/tagDayCell.h"

#include "store/DataHelpers.h"

QString FormatDayTotals(const _tagDayCell& item)
{
    auto money = [](const Money& amount) { return amount.IsZero() ? QString() : FormatMoney(amount); };
    return QStringLiteral("수입 %1\n지출 %2 \n이체 %3").arg(money(item.income), money(item.expense), money(item.transfer));
}
