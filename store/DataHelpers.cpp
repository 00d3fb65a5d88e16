/*
 * Turns numbers, amounts and dates into text and back for forms, lists, SQL and written files. The
 * amount readers drop every comma first, so shown text reads back whichever group size is set;
 * they differ in how they treat text that is not a clean number. The amount formatters all end in
 * one grouping routine, and the period check builds on the date splitter. Two global display
 * options, read on each call, decide how amounts look.
 */
#include "store/DataHelpers.h"

#include "platform/COption.h"
#include "platform/Cp949.h"
#include "platform/Decimal.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "store/DbText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

void EscapeQuote(QString& text)
{
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString EscapedQuote(QString text)
{
    EscapeQuote(text);
    return text;
}

QString IntToStr(int value)
{
    return QString::number(value);
}

QString DoubleToStr(double value)
{
    return FormatFixed(value, 6);
}

int MoneyStrToInt(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return ParseLeadingInt(t);
}

double MoneyStrToDouble(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return ParseLeadingDouble(t);
}

std::optional<Decimal> MoneyStrToDecimal(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return Decimal::Parse(t);
}

Money MoneyStrToMoney(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    // The exact reading comes first, so a clean amount never passes through a double; "12abc"
    // falls back to its leading 12.
    if (const std::optional<Money> exact = Money::Parse(t))
        return *exact;
    return MoneyOf(ParseLeadingDouble(t));
}

QString GroupedMoneyText(QString text)
{
    const int group = g_optMoney4Digit.IsOn() ? 4 : 3;
    qsizetype pos = text.indexOf(QLatin1Char('.'));
    if (pos < 0)
        pos = text.size();
    // Keeps a separator from landing right after the minus sign: "-123" stays as it is.
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Works from the point leftwards, so an insertion never shifts a position still to come. With
    // groups of three, "-1234567.50" gets commas at 5 and then 2, giving "-1,234,567.50".
    for (pos -= group; pos > first; pos -= group)
        text.insert(pos, QLatin1Char(','));
    return text;
}

QString FormatMoney(const Money& amount, bool plain)
{
    return GroupedMoneyText(amount.ToText(g_optDollorDot.IsOn() && !plain ? 2 : -1));
}

QString FormatMoney(double amount, bool plain)
{
    const std::optional<Money> money = Money::FromDouble(amount);
    // An amount that Money cannot hold is still shown, rounded to a whole number.
    return money ? FormatMoney(*money, plain) : GroupedMoneyText(FormatFixed(amount, 0));
}

std::optional<double> FieldAmount(double filled, const QString& filledText, const QString& fieldText)
{
    // Compared before trimming, so even an added blank counts as an edit.
    if (fieldText == filledText)
        return filled;
    QString text = fieldText.trimmed();
    text.remove(QLatin1Char(','));
    if (!text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return 0.0;
    // No fallback to a leading number here: "12abc" gives nothing instead of 12.
    const std::optional<Decimal> amount = Decimal::Parse(text);
    if (!amount || !KeepsAmount(*amount))
        return std::nullopt;
    return amount->ToDouble();
}

QString AmountRuleText()
{
    return QStringLiteral("금액은 모두 %1자리, 소수점 아래 %2자리까지 입력할 수 있습니다.").arg(kAmountDigits).arg(kAmountDecimals);
}

QString DateToSql(int year, int month, int day)
{
    return QStringLiteral("#%1/%2/%3#").arg(month).arg(day).arg(year);
}

bool FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

bool WriteLine(QIODevice& file, const QString& text, bool cp949)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray bytes = cp949 ? ToCp949(t) : t.toUtf8();
    return file.write(bytes) == bytes.size();
}

QString DateToString(int year, int month, int day)
{
    // Put together by hand: every row of the long transaction lists writes one.
    const auto twoDigits = [](int n) { return n >= 0 && n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n); };
    return QString::number(year) + QLatin1Char('-') + twoDigits(month) + QLatin1Char('-') + twoDigits(day);
}

bool StringToDate(const QString& text, int* year, int* month, int* day)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    // Parts past the third are ignored, and no part is checked against the calendar.
    if (parts.size() < 3)
        return false;
    *year = ParseLeadingInt(parts[0]);
    *month = ParseLeadingInt(parts[1]);
    *day = ParseLeadingInt(parts[2]);
    return true;
}

bool CheckDateRange(const QString& startText, const QString& endText, int out[6])
{
    if (!StringToDate(startText, &out[0], &out[1], &out[2]))
        return false;
    if (!StringToDate(endText, &out[3], &out[4], &out[5]))
        return false;
    // Makes dates comparable as one number: 2024-3-5 becomes 20240305. The wide type leaves room
    // for any typed year.
    const auto key = [](int y, int m, int d) { return (static_cast<long long>(y) * 100 + m) * 100 + d; };
    // Equal dates pass as a one-day period. On this failure out already holds both dates.
    if (key(out[0], out[1], out[2]) > key(out[3], out[4], out[5])) {
        ShowMessage(QStringLiteral("시작날짜가 끝날짜보다 더 뒤입니다."));
        return false;
    }
    return true;
}

void NotifyDataChanged()
{
    PostPwMessage(MainFrameObject(), Msg::DataChanged, 0, 0);
}
