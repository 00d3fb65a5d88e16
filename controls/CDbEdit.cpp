#include "controls/CDbEdit.h"

#include "controls/CDlgCalc.h"
#include "controls/Widgets.h"
#include "platform/Cp949.h"
#include "store/DataHelpers.h"

#include <QKeyEvent>
#include <cmath>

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
    KeepOneLine(this);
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
        if (!(result.contains(QLatin1Char('.')) && result.endsWith(QLatin1Char('0'))))
            result = FormatMoney(ParseMoney(result), true);
        if (endsWithDot)
            result += QLatin1Char('.');
    }
    return result;
}

QString CDbEdit::KeypadAmount(const QString& text, int key)
{
    if (key == Qt::Key_Plus) {
        if (text.isEmpty() || text == QStringLiteral("0"))
            return FormatMoney(10000, true);
        const double amount = ParseMoney(text);
        // Ten thousand times only what is not yet in ten thousands, whatever the sign.
        if (std::fabs(amount) < 10000)
            return FormatMoney(amount * 10000, true);
        return text;
    }
    if (key == Qt::Key_Slash) {
        if (text.isEmpty())
            return FormatMoney(1000, true);
        if (text.size() == 1)
            return FormatMoney(text == QStringLiteral("0") ? 1000 : ParseMoney(text) * 1000, true);
        if (text.size() == 2)
            return FormatMoney(ParseMoney(text) * 100, true);
    }
    return text;
}

bool CDbEdit::TakesText(const QString& text, unsigned style)
{
    if (!(style & (StyleDigits | StyleDecimal)))
        return true;
    if (FilterCharacters(text, style) != text)
        return false;
    return text.lastIndexOf(QLatin1Char('-')) <= 0 && text.count(QLatin1Char('.')) <= 1;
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
