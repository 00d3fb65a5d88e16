/*
 * Adds up amounts in t_transfer and t_account and formats them for display. Each summary function
 * reads all its sums through ReadSum before it assigns any output, which is how a failure part way
 * leaves the caller's texts alone.
 */
#include "store/BookSummary.h"

#include "store/AccountingPeriod.h"
#include "store/BookErrors.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"

bool GetPeriodSummary(QString& text)
{
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    GetAccountingPeriod(y1, m1, d1, y2, m2, d2);
    const QString condition = QStringLiteral("t_date>=%1 and t_date<=%2").arg(DateToSql(y1, m1, d1), DateToSql(y2, m2, d2));
    const QString typeSum = QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and %2");
    Money income, expense, notFixed;
    // Fixed expense is t_ttype 7. A row whose t_ttype is null would drop out of the third sum too,
    // because a comparison with null is not true in SQL.
    if (!ReadSum(typeSum.arg(0).arg(condition), income) || !ReadSum(typeSum.arg(1).arg(condition), expense)
        || !ReadSum(QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_ttype<>%2 and %3 ").arg(1).arg(7).arg(condition),
                  notFixed))
        return false;
    text = QStringLiteral("%1/%2~%3/%4 수입(%5) 지출(%6) 고정외지출(%7)")
               .arg(m1)
               .arg(d1)
               .arg(m2)
               .arg(d2)
               .arg(FormatMoney(income), FormatMoney(expense), FormatMoney(notFixed));
    return true;
}

bool GetAccountTotals(QString& capital, QString& debt, QString& valuation, QString& longTerm, QString& real)
{
    // Balances 100 (valued at 150), -30 and 0 (additional amount 20) give c 100, d -30, v 150 and
    // p 20, so long-term is 170 and real 120.
    Money c, d, v, p;
    if (!ReadSum(QStringLiteral("select sum(a_money) from t_account where a_money>0"), c)
        || !ReadSum(QStringLiteral("select sum(a_money) from t_account where a_money<0"), d)
        || !ReadSum(QStringLiteral("select   sum (     IIf( a_valuemoney>0  , a_valuemoney,  a_money) ) from t_account where  a_money>0 "), v)
        || !ReadSum(QStringLiteral("select sum(a_money_plus) from t_account where a_money>=0 and a_valuemoney<=0 and a_money_plus<>0"), p))
        return false;
    capital = QStringLiteral("자본: ") + FormatMoney(c);
    debt = QStringLiteral("부채: ") + FormatMoney(d);
    valuation = QStringLiteral("평가: ") + FormatMoney(v);
    longTerm = QStringLiteral("장기: ") + FormatMoney(v + p);
    real = QStringLiteral("실질: ") + FormatMoney(v + d);
    return true;
}

QString SumReadFailureText()
{
    // The cause is taken from g_db's failure state, so call this before running anything else on
    // g_db.
    return BookFailureText(QStringLiteral("합계를 읽지 못했습니다."));
}
