#include "book/TransferForm.h"

#include "platform/COption.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Money.h"
#include "store/AccountStore.h"
#include "store/AutoStore.h"
#include "store/BookErrors.h"
#include "store/CADODatabase.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"
#include "store/TransferNames.h"
#include "store/TransferStore.h"

#include <optional>

namespace {
struct Attribute {
    int type;
    const char* name;
    int code;
};
constexpr Attribute kAttributes[] = {
    {TransType::Income, "단순 수입", 0},   {TransType::Income, "투자 수입", 1},   {TransType::Expense, "단순 지출", 2},
    {TransType::Expense, "고정 지출", 7},  {TransType::Expense, "저축/투자", 8},  {TransType::Expense, "실수 지출", 3},
    {TransType::Expense, "1회성 지출", 4}, {TransType::Transfer, "단순 이체", 5}, {TransType::Transfer, "투자 이체", 6},
};

QString AccountName(int key)
{
    _tagAccount account;
    bool found = false;
    if (key == -1 || !GetAccount(key, account, &found) || !found)
        return QString();
    return account.name;
}

// The account whose last use the category remembers: the paying one of an expense, else the receiving one.
int CategoryAccount(const _tagTransfer& transfer)
{
    return transfer.type == TransType::Expense ? transfer.from : transfer.to;
}

bool SameAccountTransfer(const _tagTransfer& transfer)
{
    if (transfer.type != TransType::Transfer || transfer.from < 0 || transfer.from != transfer.to)
        return false;
    ShowMessage(QStringLiteral("같은 계정끼리 이체는 불가능합니다.."));
    return true;
}

// Books a card purchase in instalments with its series as one unit, after the user agreed to
// the first payment. Refused means the user said no or the booking failed (with a message).
SaveResult InsertInstalmentPurchase(_tagTransfer& transfer)
{
    QString baseMemo = transfer.memo;
    if (baseMemo.isEmpty()) {
        // The purchase and its series would be stored under a memo without the category's name.
        ItemInfo info;
        if (ReadCategory(transfer.low, info) == CategoryRead::Unread)
            return SaveResult::Refused;
        baseMemo = info.lowName;
    }
    const InstalmentPlan plan = MakeInstalmentPlan(transfer.money, transfer.halbu, transfer.halburate, baseMemo);
    if (ShowMessage(InstalmentQuestion(plan), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return SaveResult::Refused;

    _tagTransfer purchase = transfer;
    purchase.memo = plan.baseMemo + plan.text;
    purchase.money = plan.first;
    bool seriesFailed = false;
    const auto storeSeries = [&](const _tagTransfer& stored) {
        seriesFailed = !InsertInstalmentAuto(stored, plan.baseMemo, plan.monthly, plan.total);
        return !seriesFailed;
    };
    QString refusal;
    if (!InsertTransfer(purchase, storeSeries, &refusal)) {
        // A full disk or a damaged book is named in place of the memo's length.
        ShowMessage(!refusal.isEmpty() ? refusal
                        : BookFailureText(seriesFailed
                                              ? QStringLiteral("할부 거래를 저장하지 못하여 아무것도 입력하지 않았습니다.\n\n메모의 글자수를 줄여보세요. (최대 255)")
                                              : QStringLiteral("거래입력에 실패하였습니다.\n\n메모의 글자수를 줄여보세요. (최대 255)")));
        return SaveResult::Refused;
    }
    transfer = purchase;
    return SaveResult::Saved;
}
}

void FillAttributeCombo(IComboControl& combo, int type)
{
    for (const Attribute& attribute : kAttributes) {
        if (attribute.type != type)
            continue;
        const int index = combo.AddString(QString::fromUtf8(attribute.name));
        combo.SetItemData(index, attribute.code);
    }
}

bool FillTransRow(bool insert, int row, const _tagTransfer& transfer, const QString& highName, const QString& lowName,
                  IListControl& list)
{
    if (insert) {
        row = list.InsertItem(row, TypeName(transfer.type));
        list.SetItemData(row, transfer.key);
    } else {
        list.SetItemText(row, 0, TypeName(transfer.type));
    }
    list.SetItemText(row, 1, DateToString(transfer.year, transfer.month, transfer.day));
    list.SetItemText(row, 2, highName);
    list.SetItemText(row, 3, lowName);
    list.SetItemText(row, 4, FormatMoney(transfer.money));
    list.SetItemText(row, 5, TTypeName(transfer.ttype) + (transfer.card ? QStringLiteral("(카드)") : QString()));
    list.SetItemText(row, 6, AccountName(transfer.from));
    list.SetItemText(row, 7, AccountName(transfer.to));
    list.SetItemText(row, 8, transfer.memo);
    // Selecting with the focus also scrolls the row into view.
    list.SelectItem(row, true);
    return true;
}

CategoryRead ReadCategory(int lowKey, ItemInfo& info)
{
    info = ItemInfo();
    if (lowKey < 0)
        return CategoryRead::Missing;
    bool read = false;
    if (GetItemInfo(lowKey, info, &read))
        return CategoryRead::Complete;
    if (!read) {
        info = ItemInfo();
        ShowMessage(ItemReadFailureText(), Mb::Ok | Mb::IconWarning);
        return CategoryRead::Unread;
    }
    // GetItemInfo reads the account last: a category with both names failed only on its account,
    // which may have been deleted since. The category stays usable; the user picks the account.
    if (info.highKey >= 0 && info.lastAccount > 0 && !info.lowName.isEmpty() && !info.highName.isEmpty()) {
        info.lastAccount = 0;
        return CategoryRead::WithoutAccount;
    }
    info = ItemInfo();
    return CategoryRead::Missing;
}

InstalmentPlan MakeInstalmentPlan(double total, int months, const QString& rate, const QString& baseMemo)
{
    InstalmentPlan plan;
    plan.total = total;
    plan.months = months;
    plan.rate = rate;
    plan.baseMemo = baseMemo;
    plan.text = QLatin1Char('(') + InstalmentText(1, months, FormatMoney(total, true), rate) + QLatin1Char(')');
    // Whole won, halves away from zero, worked out exactly: the total's ten-thousandths in months ×
    // 10,000 parts, one part counts the whole won of a month.
    plan.monthly = total;
    if (const std::optional<Money> exact = Money::FromDouble(total); exact && months > 0) {
        const Money::Units won = exact->DividedBy(months * 10000).ToUnits();
        plan.monthly = Money::FromInteger(static_cast<long long>(won)).ToDouble();
    }
    plan.first = InstalmentTotal(plan.monthly, months, rate);
    return plan;
}

QString InstalmentQuestion(const InstalmentPlan& plan)
{
    const QString explanation = QStringLiteral(
        "할부거래의 개월수와 수수료의 수정은 불가능하오니\n수정을 원하시면 거래를 삭제하고 다시 입력하세요.\n\n"
        "할부이자는 (전체금액 * 남은개월수/할부개월수) * 이자율 / 12  만큼 매월 자동거래시에 추가 지출됩니다.\n"
        "자세한 공식은 도움말 참조하세요\n\n"
        "할부거래는 다음 달 거래일 이후에 페니웰을 실행하면 자동으로 입력창이 뜹니다.");
    return QStringLiteral("%1\n\n첫 달 지출금액은 %2 으로 자동계산되었습니다. 입력하겠습니까?").arg(explanation, FormatMoney(plan.first));
}

bool DeleteStoredTransfer(int key)
{
    if (DeleteTransfer(key))
        return true;
    const QString cause = BookFailureCause(g_db);
    if (cause.isEmpty()) {
        _tagTransfer transfer;
        bool found = true;
        if (GetTransfer(key, transfer, &found) && !found) {
            ShowMessage(MissingTransferText());
            return true;
        }
    }
    ShowMessage(cause.isEmpty() ? QStringLiteral("거래 삭제에 실패하였습니다.") : cause);
    return false;
}

bool CheckEntryAccounts(const _tagTransfer& transfer)
{
    if (!HasBalanceAccounts(transfer)) {
        ShowMessage(QStringLiteral("계정을 지정하지 않았습니다."));
        return false;
    }
    return !SameAccountTransfer(transfer);
}

SaveResult SaveTransferForm(_tagTransfer& transfer, int editKey)
{
    if (!g_optAllowZero.IsOn() && transfer.money == 0) {
        ShowMessage(QStringLiteral("금액이 0원입니다."));
        return SaveResult::RefusedAmount;
    }
    // An income is never a card payment, whatever the disabled paying account holds.
    if (transfer.type == TransType::Income)
        transfer.card = 0;

    if (editKey > 0) {
        if (SameAccountTransfer(transfer))
            return SaveResult::Refused;
        transfer.key = editKey;
        QString refusal;
        if (!UpdateTransfer(transfer, &refusal)) {
            ShowMessage(!refusal.isEmpty() ? refusal : BookFailureText(QStringLiteral("거래 수정에 실패하였습니다.\n\n메모의 글자수를 줄여보세요.(최대 255)")));
            return SaveResult::Refused;
        }
    } else {
        if (!CheckEntryAccounts(transfer))
            return SaveResult::Refused;
        if (transfer.type == TransType::Expense && transfer.card && transfer.halbu >= 2) {
            const SaveResult result = InsertInstalmentPurchase(transfer);
            if (result != SaveResult::Saved)
                return result;
        } else if (QString refusal; !InsertTransfer(transfer, {}, &refusal)) {
            ShowMessage(!refusal.isEmpty() ? refusal : BookFailureText(QStringLiteral("거래입력에 실패하였습니다.\n\n메모의 글자수를 줄여보세요. (최대 255)")));
            return SaveResult::Refused;
        }
    }
    if (transfer.low >= 0)
        CountItemUse(transfer.low, CategoryAccount(transfer));
    return SaveResult::Saved;
}

QString MissingTransferText()
{
    return QStringLiteral("선택한 거래를 찾을 수 없습니다. 이미 삭제된 거래입니다.");
}

QString CopyToTodayCaption(const _tagTransfer& stored, const QString& highName, const QString& lowName)
{
    return QStringLiteral("[ %1 / %2->%3 / %4 ] 오늘 거래로 입력하기").arg(stored.memo, highName, lowName, FormatMoney(stored.money));
}

_tagTransfer CopyTransferTo(const _tagTransfer& stored, const QDate& date)
{
    _tagTransfer copy = stored;
    copy.key = -1;
    copy.year = date.year();
    copy.month = date.month();
    copy.day = date.day();
    if (copy.type != TransType::Expense)
        return copy;
    // No series stands behind the copy: it is one plain payment of the amount shown.
    const QString memo = MemoWithoutInstalmentText(copy.memo);
    if (copy.halbu >= 2 || memo != copy.memo) {
        copy.memo = memo;
        copy.halbu = 0;
        copy.halburate.clear();
    }
    return copy;
}

bool BookCopy(_tagTransfer& transfer, const QDate& date)
{
    transfer = CopyTransferTo(transfer, date);
    // An account of the copy deleted since is refused by the store with its own words; a copy
    // stored without an account its type books is in the book all the same.
    QString refusal;
    if (InsertTransfer(transfer, {}, &refusal) || transfer.key >= 0)
        return true;
    ShowMessage(!refusal.isEmpty() ? refusal : BookFailureText(QStringLiteral("거래입력에 실패하였습니다.")));
    return false;
}

bool BookCopyToday(_tagTransfer& transfer)
{
    return BookCopy(transfer, Clock::Today());
}
