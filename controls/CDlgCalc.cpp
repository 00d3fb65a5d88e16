#include "controls/CDlgCalc.h"

#include "controls/Widgets.h"
#include "platform/Numbers.h"
#include "store/DataHelpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

CDlgCalc::CDlgCalc(const QRect& editRect, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("calcDialog"));
    setWindowTitle(QStringLiteral("미니 계산기: 예) 1200+800-900"));

    m_formula = NewEdit(this, QStringLiteral("formulaEdit"));
    SetControlId(m_formula, 1026);

    m_resultText = NewLabel(this, QStringLiteral("resultLabel"), QStringLiteral("= 0"));
    SetControlId(m_resultText, 1118);

    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_formula, &QLineEdit::textChanged, this, &CDlgCalc::OnFormulaChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formula);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_resultText, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(320, 84);
    // Top-left at the edit's left edge, 2 pixels below its bottom edge.
    if (!editRect.isNull())
        move(editRect.left(), editRect.top() + editRect.height() + 2);
}

namespace {
// An amount holds this many decimal digits exactly, and shows at most this many decimals
// (FormatMoney); a term or a sum beyond either would come out rounded.
constexpr int kExactDigits = std::numeric_limits<double>::digits10;
constexpr int kShownDecimals = 6;

// Wide enough for any sum of terms of kExactDigits digits brought to one scale.
__extension__ typedef __int128 Wide;

// A number as whole units of its last decimal place: units / 10^scale.
struct Decimal {
    Wide units = 0;
    int scale = 0;
};

// Digits with at most one decimal point, at least one digit.
bool IsNumber(QStringView text)
{
    bool digit = false;
    bool point = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

Wide PowerOfTen(int exponent)
{
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The number without the zeros that end its fraction.
Decimal Trimmed(Decimal number)
{
    while (number.scale > 0 && number.units % 10 == 0) {
        number.units /= 10;
        --number.scale;
    }
    return number;
}

// The digits of its whole part and of its fraction.
int DigitCount(const Decimal& number)
{
    Wide rest = number.units < 0 ? -number.units : number.units;
    int digits = 0;
    for (; rest > 0; rest /= 10)
        ++digits;
    return std::max(digits, number.scale);
}

// The amount nearest the number; only for numbers of at most kExactDigits digits, whose units and
// power of ten a double holds exactly, so that the quotient is rounded once.
double ToAmount(const Decimal& number)
{
    return static_cast<double>(static_cast<qint64>(number.units)) / static_cast<double>(static_cast<qint64>(PowerOfTen(number.scale)));
}

// Whether an amount holds the number (without the zeros that end its fraction) and shows it back
// unchanged: its digits, and its decimals as FormatMoney writes them, which for large amounts may
// differ in the last places.
bool HeldExactly(const Decimal& number)
{
    if (DigitCount(number) > kExactDigits || number.scale > kShownDecimals)
        return false;
    const Wide magnitude = number.units < 0 ? -number.units : number.units;
    QString digits = QString::number(static_cast<qint64>(magnitude)).rightJustified(number.scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() - number.scale, QLatin1Char('.'));
    digits += QString(kShownDecimals - number.scale, QLatin1Char('0'));
    if (number.units < 0)
        digits.prepend(QLatin1Char('-'));
    return FormatFixed(ToAmount(number), kShownDecimals) == digits;
}

// A number term exactly; nothing when an amount cannot hold it.
std::optional<Decimal> ReadTerm(QStringView number)
{
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    QStringView whole = point < 0 ? number : number.left(point);
    QStringView fraction = point < 0 ? QStringView() : number.mid(point + 1);
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
        fraction.chop(1);
    // Checked before the digits are read, so that no term can overflow.
    if (whole.size() + fraction.size() > kExactDigits)
        return std::nullopt;
    Decimal term;
    for (const QStringView digits : {whole, fraction}) {
        for (const QChar c : digits)
            term.units = term.units * 10 + (c.unicode() - u'0');
    }
    term.scale = static_cast<int>(fraction.size());
    if (!HeldExactly(term))
        return std::nullopt;
    return term;
}

// The sum of both, exactly; nothing when it could overflow (no amount that large is held anyway).
std::optional<Decimal> Add(Decimal sum, Decimal term)
{
    Decimal result;
    result.scale = std::max(sum.scale, term.scale);
    Wide a = 0;
    Wide b = 0;
    if (__builtin_mul_overflow(sum.units, PowerOfTen(result.scale - sum.scale), &a)
        || __builtin_mul_overflow(term.units, PowerOfTen(result.scale - term.scale), &b) || __builtin_add_overflow(a, b, &result.units))
        return std::nullopt;
    return result;
}

bool IsSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}
}

std::optional<double> CDlgCalc::Evaluate(const QString& formula)
{
    QString text = formula;
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char(' '));
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('+'))
        ++lead;
    text = text.mid(lead);

    // Summed exactly in decimal, so that what is shown is the sum of the terms as typed.
    Decimal sum;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // The operator before the term (none before the first), then one sign of its own, as
        // in "5+-3"; any further operator leaves an empty term.
        const int signs = pos == 0 ? 1 : 2;
        bool negative = false;
        for (int i = 0; i < signs && pos < text.size() && IsSign(text[pos]); ++i, ++pos)
            negative ^= text[pos] == QLatin1Char('-');
        qsizetype end = pos;
        while (end < text.size() && !IsSign(text[end]))
            ++end;
        const QStringView number = QStringView(text).mid(pos, end - pos);
        if (!IsNumber(number))
            return std::nullopt;
        std::optional<Decimal> term = ReadTerm(number);
        if (!term)
            return std::nullopt;
        if (negative)
            term->units = -term->units;
        const std::optional<Decimal> next = Add(sum, *term);
        if (!next)
            return std::nullopt;
        sum = *next;
        pos = end;
    }
    sum = Trimmed(sum);
    if (!HeldExactly(sum))
        return std::nullopt;
    return ToAmount(sum);
}

void CDlgCalc::OnFormulaChanged()
{
    const std::optional<double> sum = Evaluate(m_formula->text());
    m_bError = !sum;
    m_dResult = sum.value_or(0);
    m_resultText->setText(m_bError ? QStringLiteral("= 계산할 수 없는 식입니다.") : QStringLiteral("= ") + FormatMoney(m_dResult));
}

void CDlgCalc::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
