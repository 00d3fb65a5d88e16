#include "store/BookSummary.h"

#include "platform/Numbers.h"
#include "store/AccountingPeriod.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"
#include "store/ReportLists.h"

#include <QStringList>

namespace {
double PeriodSum(const QString& statement)
{
    QStringList texts;
    if (!SelectRow(statement, texts, 1))
        return 0;
    return MoneyStrToDouble(texts.value(0));
}

double AccountSum(const QString& statement)
{
    QString text;
    if (!SelectValue(statement, text))
        return 0;
    return ParseLeadingDouble(text);
}
}

void GetPeriodSummary(QString& text)
{
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    GetAccountingPeriod(y1, m1, d1, y2, m2, d2);
    const QString condition = QStringLiteral("t_date>=%1 and t_date<=%2").arg(DateToSql(y1, m1, d1), DateToSql(y2, m2, d2));
    const QString typeSum = QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and %2");
    const double income = PeriodSum(typeSum.arg(0).arg(condition));
    const double expense = PeriodSum(typeSum.arg(1).arg(condition));
    const double notFixed = PeriodSum(QStringLiteral("select sum(t_money) from t_transfer where t_type=%1 and t_ttype<>%2 and %3 ").arg(1).arg(7).arg(condition));
    text = QStringLiteral("%1/%2~%3/%4 수입(%5) 지출(%6) 고정외지출(%7)")
               .arg(m1)
               .arg(d1)
               .arg(m2)
               .arg(d2)
               .arg(FormatMoney(income), FormatMoney(expense), FormatMoney(notFixed));
}

void GetAccountTotals(QString& capital, QString& debt, QString& valuation, QString& longTerm, QString& real)
{
    const double c = AccountSum(QStringLiteral("select sum(a_money) from t_account where a_money>0"));
    const double d = AccountSum(QStringLiteral("select sum(a_money) from t_account where a_money<0"));
    const double v = AccountSum(QStringLiteral("select   sum (     IIf( a_valuemoney>0  , a_valuemoney,  a_money) ) from t_account where  a_money>0 "));
    const double p = AccountSum(QStringLiteral("select sum(a_money_plus) from t_account where a_money>=0 and a_valuemoney<=0 and a_money_plus<>0"));
    capital = QStringLiteral("자본: ") + ReportMoney(c);
    debt = QStringLiteral("부채: ") + ReportMoney(d);
    valuation = QStringLiteral("평가: ") + ReportMoney(v);
    longTerm = QStringLiteral("장기: ") + ReportMoney(v + p);
    real = QStringLiteral("실질: ") + ReportMoney(v + d);
}
