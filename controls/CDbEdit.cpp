#include "controls/CDbEdit.h"

#include "controls/CDlgCalc.h"
#include "controls/Widgets.h"
#include "platform/Cp949.h"
#include "platform/Decimal.h"
#include "store/DataHelpers.h"
#include "store/DbText.h"
#include "store/PackedText.h"

#include <QKeyEvent>
#include <QValidator>

namespace {
QString FilterCharacters(const QString& text, unsigned style)
{
    QString out;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
            out += c;
        else if (c == QLatin1Char('.') && (style & CDbEdit::StyleDecimal))
            out += c;
        else if (c == QLatin1Char('-') && !(style & CDbEdit::StyleNoMinus))
            out += c;
    }
    return out;
}

// Every text that reaches the edit passes here before the edit takes it: one line, and with the
// amount style an amount the book keeps as shown. A paste, a drop or an undo that would break that
// is refused and leaves the text as it was, as a refused key does.
class AmountValidator : public QValidator
{
public:
    explicit AmountValidator(CDbEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int&) const override
    {
        input = OneLineText(input);
        if (!(m_edit->m_dwStyle & CDbEdit::StyleMoney))
            return Acceptable;
        const QString formatted = CDbEdit::FormatText(input, m_edit->m_dwStyle, m_edit->m_nMaxLen, m_edit->m_dLower, m_edit->m_dUpper);
        return CDbEdit::KeepsShownAmount(formatted) ? Acceptable : Invalid;
    }

private:
    CDbEdit* m_edit;
};

// The amount as it stands for an amount key: an empty or unfinished text ("-", ".") is 0.
Decimal KeyAmount(const QString& text)
{
    return MoneyStrToDecimal(text).value_or(Decimal());
}

// The amount times ten to the power places, as the edit shows it; the text unchanged when the
// book would not keep the product.
QString Multiplied(const QString& text, const Decimal& amount, int places)
{
    const Decimal product = amount.Shifted(places);
    return KeepsAmount(product) ? FormatMoney(product.ToDouble(), true) : text;
}

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsAmountKey(const QKeyEvent* event)
{
    if (event->modifiers() & kCommandModifiers)
        return false;
    return event->key() == Qt::Key_Plus || event->key() == Qt::Key_Slash || event->key() == Qt::Key_Asterisk;
}

bool IsTyping(const QKeyEvent* event)
{
    if (event->text().isEmpty() || (event->modifiers() & kCommandModifiers))
        return false;
    for (const QChar c : event->text()) {
        if (!c.isPrint())
            return false;
    }
    return true;
}
}

CDbEdit::CDbEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new AmountValidator(this));
    connect(this, &QLineEdit::textChanged, this, &CDbEdit::OnTextChanged);
}

void CDbEdit::SetTextNoFormat(const QString& text)
{
    setText(text);
}

double CDbEdit::ParseMoney(const QString& text)
{
    return MoneyStrToDouble(text);
}

int CDbEdit::CountCommas(const QString& text)
{
    return static_cast<int>(text.count(QLatin1Char(',')));
}

QString CDbEdit::FormatText(const QString& text, unsigned style, int maxLen, double lower, double upper)
{
    QString result = text;
    if (style & StyleMaxLen)
        result = Cp949Left(result, maxLen);
    if (style & (StyleDigits | StyleDecimal)) {
        result = FilterCharacters(result, style);
        if (style & StyleLowerBound) {
            if (ParseMoney(result) < lower)
                result = QString::number(lower, 'g', 6);
        } else if (style & StyleUpperBound) {
            if (ParseMoney(result) > upper)
                result = QString::number(upper, 'g', 6);
        }
    }
    if (style & StyleMoney) {
        const bool endsWithDot = result.endsWith(QLatin1Char('.'));
        // Decimal zeros being typed stay as they are.
        if (!(result.contains(QLatin1Char('.')) && result.endsWith(QLatin1Char('0')))) {
            // The digits as typed, never what a double makes of them.
            const std::optional<Decimal> exact = MoneyStrToDecimal(result);
            result = exact ? GroupedMoneyText(exact->ToText()) : FormatMoney(ParseMoney(result), true);
        }
        if (endsWithDot)
            result += QLatin1Char('.');
    }
    return result;
}

QString CDbEdit::KeypadAmount(const QString& text, int key)
{
    // Multiplied exactly in decimal: 1.5 becomes 15,000 and not what a double makes of it.
    if (key == Qt::Key_Plus) {
        if (text.isEmpty() || text == QStringLiteral("0"))
            return FormatMoney(10000, true);
        const Decimal amount = KeyAmount(text);
        // Ten thousand times only what is not yet in ten thousands, whatever the sign.
        if (amount.CompareMagnitude(Decimal::Parse(u"10000").value()) < 0)
            return Multiplied(text, amount, 4);
        return text;
    }
    if (key == Qt::Key_Slash) {
        if (text.isEmpty())
            return FormatMoney(1000, true);
        if (text.size() == 1)
            return text == QStringLiteral("0") ? FormatMoney(1000, true) : Multiplied(text, KeyAmount(text), 3);
        if (text.size() == 2)
            return Multiplied(text, KeyAmount(text), 2);
    }
    return text;
}

bool CDbEdit::KeepsShownAmount(const QString& text)
{
    const std::optional<Decimal> amount = MoneyStrToDecimal(text);
    // Not yet an amount ("", "-", ".") or not one at all: nothing the book could be given.
    if (!amount)
        return true;
    // The edit shows the decimals as typed, so no more of them than the book keeps, zeros too.
    return amount->Decimals() <= kAmountDecimals && KeepsAmount(*amount);
}

bool CDbEdit::TakesText(const QString& text, unsigned style)
{
    if (!(style & (StyleDigits | StyleDecimal)))
        return true;
    if (FilterCharacters(text, style) != text)
        return false;
    if (text.lastIndexOf(QLatin1Char('-')) > 0 || text.count(QLatin1Char('.')) > 1)
        return false;
    return !(style & StyleMoney) || KeepsShownAmount(text);
}

void CDbEdit::OnTextChanged(const QString& text)
{
    if (m_bFormatting)
        return;
    if (text.isEmpty() || text == QStringLiteral("-")) {
        emit amountChanged(text);
        return;
    }
    const int c0 = CountCommas(text);
    const QString formatted = FormatText(text, m_dwStyle, m_nMaxLen, m_dLower, m_dUpper);
    if (formatted == text) {
        emit amountChanged(text);
        return;
    }
    const int c1 = CountCommas(formatted);
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int caret = start;
    if (c1 > c0)
        caret = start + 1;
    else if (c1 < c0)
        caret = start - 1;
    m_bFormatting = true;
    setText(formatted);
    m_bFormatting = false;
    setCursorPosition(qBound(0, caret, static_cast<int>(formatted.size())));
    emit amountChanged(formatted);
}

void CDbEdit::keyPressEvent(QKeyEvent* event)
{
    // The amount keys act as they go down, from the keypad or the main keyboard: a digit typed
    // before the key is let go belongs to the new amount (or the calculator), and a shifted key
    // may come up as another. Their own character never reaches the text.
    if ((m_dwStyle & StyleMoney) && !isReadOnly() && IsAmountKey(event)) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        if (event->key() == Qt::Key_Asterisk) {
            OpenCalculator();
            return;
        }
        const QString amount = KeypadAmount(text(), event->key());
        if (amount != text())
            SetTextNoFormat(amount);
        return;
    }
    // A character the amount cannot hold whole is refused before it touches the text, so it can
    // neither eat the selection nor cut the amount short ("1,2-34" would read as 12).
    if (IsTyping(event)) {
        QString typed = text();
        if (hasSelectedText())
            typed.replace(selectionStart(), selectedText().size(), event->text());
        else
            typed.insert(cursorPosition(), event->text());
        if (!TakesText(typed, m_dwStyle)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

int CDbEdit::ExecCalc(CDlgCalc& dialog)
{
    return dialog.exec();
}

void CDbEdit::OpenCalculator()
{
    m_bCalcOpen = true;
    const QRect screenRect(mapToGlobal(QPoint(0, 0)), size());
    CDlgCalc dialog(screenRect, window());
    if (ExecCalc(dialog) == QDialog::Accepted && !dialog.m_bError)
        SetTextNoFormat(FormatMoney(dialog.m_dResult, true));
    m_bCalcOpen = false;
}
