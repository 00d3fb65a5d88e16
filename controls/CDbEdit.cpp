#include "controls/CDbEdit.h"

#include "controls/CDlgCalc.h"
#include "controls/Widgets.h"
#include "platform/Cp949.h"
#include "platform/Decimal.h"
#include "store/DataHelpers.h"
#include "store/DbText.h"
#include "store/PackedText.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <utility>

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

// Whether the text reads whole as what the style takes, before any rule of the book: only its
// characters, "-" only in front, one ".", no "," after it ("1.234,5" is no amount).
bool ReadsWhole(const QString& text, unsigned style)
{
    if (FilterCharacters(text, style) != text)
        return false;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && (text.indexOf(QLatin1Char('.'), point + 1) >= 0 || text.indexOf(QLatin1Char(','), point) >= 0))
        return false;
    return text.lastIndexOf(QLatin1Char('-')) <= 0;
}

// Whether the commas of a pasted amount group its whole part as an amount is grouped: a first
// group of one to n digits without a leading zero, then groups of exactly n, n being 3, or 4 as
// the four-digit option shows amounts. "12,50" and "1,2,3" are no amounts the program wrote.
bool GroupsAsAnAmount(QStringView text)
{
    if (text.startsWith(QLatin1Char('-')))
        text = text.mid(1);
    const QStringView whole = text.left(text.indexOf(QLatin1Char('.')));
    if (!whole.contains(QLatin1Char(',')))
        return true;
    const QList<QStringView> groups = whole.split(QLatin1Char(','));
    const QStringView first = groups.first();
    if (first.isEmpty() || first.startsWith(QLatin1Char('0')))
        return false;
    for (const qsizetype size : {3, 4}) {
        if (first.size() <= size
            && std::all_of(groups.begin() + 1, groups.end(), [size](QStringView group) { return group.size() == size; }))
            return true;
    }
    return false;
}

// What a change put in place of the selection (or at the caret) that stood before it; nothing when
// after is not before changed there (a drag moved the text within the edit).
std::optional<QString> InsertedText(const QString& before, const QString& after, int start, int length)
{
    const qsizetype kept = before.size() - length;
    if (start < 0 || length < 0 || start + length > before.size() || after.size() < kept)
        return std::nullopt;
    if (QStringView(after).left(start) != QStringView(before).left(start)
        || QStringView(after).right(kept - start) != QStringView(before).mid(start + length))
        return std::nullopt;
    return after.mid(start, after.size() - kept);
}

// Whether after is before with characters taken out of one place (a Backspace, a Delete, a cut).
bool RemovesOnly(const QString& before, const QString& after)
{
    if (after.size() >= before.size())
        return false;
    qsizetype head = 0;
    while (head < after.size() && after[head] == before[head])
        ++head;
    return QStringView(after).mid(head) == QStringView(before).right(after.size() - head);
}

// Every text that reaches the edit passes here first: one line, and with the amount style
// without the blanks a pasted cell brings around it. The edit itself judges the change.
class OneLineValidator : public QValidator
{
public:
    explicit OneLineValidator(CDbEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override
    {
        input = OneLineText(input);
        if (m_edit->m_dwStyle & CDbEdit::StyleMoney) {
            input = input.trimmed();
            pos = std::min(pos, static_cast<int>(input.size()));
        }
        return Acceptable;
    }

private:
    CDbEdit* m_edit;
};

// The amount as it stands for an amount key: an empty or unfinished text ("-", ".") is 0.
Decimal KeyAmount(const QString& text)
{
    return MoneyStrToDecimal(text).value_or(Decimal());
}

// The amount times ten to the power places, as the edit shows it; nothing when the book would
// not keep the product.
std::optional<QString> Multiplied(const Decimal& amount, int places)
{
    const Decimal product = amount.Shifted(places);
    if (!KeepsAmount(product))
        return std::nullopt;
    return GroupedMoneyText(product.Trimmed().ToText());
}

const QString kNotAnAmount = QStringLiteral("금액으로 읽을 수 없는 글자는 입력되지 않습니다.");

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

// Characters other than "," after the position: the caret stays before as many of them when the
// text is regrouped or loses a leading zero.
int DigitsAfter(const QString& text, int position)
{
    return static_cast<int>(text.size() - position - QStringView(text).mid(position).count(QLatin1Char(',')));
}

int PositionBefore(const QString& text, int digitsAfter)
{
    int position = static_cast<int>(text.size());
    for (int seen = 0; position > 0 && seen < digitsAfter; --position) {
        if (text[position - 1] != QLatin1Char(','))
            ++seen;
    }
    return position;
}
}

CDbEdit::CDbEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new OneLineValidator(this));
    connect(this, &QLineEdit::textEdited, this, [this] { m_bEdited = true; });
    connect(this, &QLineEdit::textChanged, this, &CDbEdit::OnTextChanged);
    // Where the caret and the selection stood before a change: textChanged comes before both
    // signals of the change itself.
    const auto remember = [this] {
        m_nShownStart = hasSelectedText() ? selectionStart() : cursorPosition();
        m_nShownLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, remember);
    connect(this, &QLineEdit::selectionChanged, this, remember);
}

void CDbEdit::SetTextNoFormat(const QString& text)
{
    setText(text);
}

void CDbEdit::SetAmount(double amount, bool emptyForZero)
{
    setText(emptyForZero && amount == 0 ? QString() : FormatMoney(amount));
    m_dFilled = amount;
    m_strFilled = text();
}

double CDbEdit::Amount() const
{
    return FieldAmount(m_dFilled, m_strFilled, text()).value_or(ParseMoney(text()));
}

bool CDbEdit::HoldsKeptAmount() const
{
    return FieldAmount(m_dFilled, m_strFilled, text()).has_value();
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
        // The digits as typed, never what a double makes of them; the sign of a "-0" being typed
        // and a point or decimal zeros being typed stay.
        const bool negative = result.startsWith(QLatin1Char('-'));
        const bool endsWithDot = result.endsWith(QLatin1Char('.'));
        if (const std::optional<Decimal> exact = MoneyStrToDecimal(negative ? result.mid(1) : result)) {
            result = GroupedMoneyText(exact->ToText());
            if (negative)
                result.prepend(QLatin1Char('-'));
            if (endsWithDot)
                result += QLatin1Char('.');
        }
    }
    return result;
}

std::optional<QString> CDbEdit::KeypadAmount(const QString& text, int key)
{
    // Multiplied exactly in decimal: 1.5 becomes 15,000 and not what a double makes of it.
    if (key == Qt::Key_Plus) {
        if (text.isEmpty() || text == QStringLiteral("0"))
            return FormatMoney(10000, true);
        const Decimal amount = KeyAmount(text);
        // Ten thousand times only what is not yet in ten thousands, whatever the sign.
        if (amount.CompareMagnitude(Decimal::Parse(u"10000").value()) < 0)
            return Multiplied(amount, 4);
        return text;
    }
    if (key == Qt::Key_Slash) {
        if (text.isEmpty())
            return FormatMoney(1000, true);
        if (text.size() == 1)
            return text == QStringLiteral("0") ? FormatMoney(1000, true) : Multiplied(KeyAmount(text), 3);
        if (text.size() == 2)
            return Multiplied(KeyAmount(text), 2);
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
    return ReadsWhole(text, style) && (!(style & StyleMoney) || KeepsShownAmount(text));
}

bool CDbEdit::TakesEdit(const QString& before, const QString& after, unsigned style)
{
    return TakesText(after, style) || RemovesOnly(before, after);
}

QString CDbEdit::RefusalNote(const QString& text, unsigned style)
{
    return ReadsWhole(text, style) ? AmountRuleText() : kNotAnAmount;
}

void CDbEdit::OnTextChanged(const QString& text)
{
    if (m_bFormatting)
        return;
    // A paste, a drop, an insert or an undo the amount cannot hold is refused whole, also over
    // a text that is itself outside the rule (a book's amount of an earlier build).
    if (std::exchange(m_bEdited, false)) {
        QString refusal;
        if (!TakesEdit(m_strShown, text, m_dwStyle)) {
            refusal = RefusalNote(text, m_dwStyle);
        } else if ((m_dwStyle & StyleMoney) && !m_bTyping) {
            // A pasted "12,50" is no 1,250; a key typed is regrouped instead.
            const std::optional<QString> inserted = InsertedText(m_strShown, text, m_nShownStart, m_nShownLength);
            if (inserted && !GroupsAsAnAmount(*inserted))
                refusal = kNotAnAmount;
        }
        if (!refusal.isEmpty()) {
            Restore();
            SayRefused(refusal);
            return;
        }
    }
    if (text.isEmpty() || text == QStringLiteral("-")) {
        m_strShown = text;
        emit amountChanged(text);
        return;
    }
    const QString formatted = FormatText(text, m_dwStyle, m_nMaxLen, m_dLower, m_dUpper);
    m_strShown = formatted;
    if (formatted == text) {
        emit amountChanged(text);
        return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int digitsAfter = DigitsAfter(text, start);
    m_bFormatting = true;
    setText(formatted);
    m_bFormatting = false;
    setCursorPosition(PositionBefore(formatted, digitsAfter));
    emit amountChanged(formatted);
}

void CDbEdit::Restore()
{
    const int start = m_nShownStart;
    const int length = m_nShownLength;
    m_bFormatting = true;
    setText(m_strShown);
    m_bFormatting = false;
    if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(start);
}

void CDbEdit::SayRefused(const QString& note)
{
    QToolTip::showText(mapToGlobal(QPoint(0, height())), note, this);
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
        const std::optional<QString> amount = KeypadAmount(text(), event->key());
        if (!amount)
            SayRefused(AmountRuleText());
        else if (*amount != text())
            SetTextNoFormat(*amount);
        return;
    }
    // A character the amount cannot hold whole is refused before it touches the text, so it can
    // neither eat the selection nor cut the amount short ("1,2-34" would read as 12).
    const bool typing = IsTyping(event);
    if (typing && !isReadOnly()) {
        QString typed = text();
        if (hasSelectedText())
            typed.replace(selectionStart(), selectedText().size(), event->text());
        else
            typed.insert(cursorPosition(), event->text());
        if (!TakesText(typed, m_dwStyle)) {
            event->accept();
            SayRefused(RefusalNote(typed, m_dwStyle));
            return;
        }
    }
    const QScopedValueRollback typingNow(m_bTyping, typing);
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
