/*
 * A small number field laid over a calendar widget, which accepts digits and a few editing keys,
 * steps with the arrows and reports its value on Enter. Only Enter emits numberTyped; Escape or
 * losing the focus hides the field and drops the input. A negative m_nMin or m_nMax means that
 * side has no limit.
 */
#include "book/ui/CCalNumberEdit.h"

#include "platform/Numbers.h"

#include <QKeyEvent>
#include <algorithm>

CCalNumberEdit::CCalNumberEdit(QWidget* calendar) : QLineEdit(calendar)
{
    setObjectName(QStringLiteral("calendarNumberEdit"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the keys below reach the text: no input method, no pasting by menu or drop.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Nine digits give at most 999,999,999, which fits an int.
    setMaxLength(9);
}

void CCalNumberEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnter();
        return;
    case Qt::Key_Escape:
        Close();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int value = ParseLeadingInt(text());
        // Zero is not stepped, so the arrows do nothing there.
        if (value == 0)
            return;
        if (key == Qt::Key_Up)
            ShowValue(m_nMax >= 0 ? std::min(value + 1, m_nMax) : value + 1);
        else
            ShowValue(m_nMin >= 0 ? std::max(value - 1, m_nMin) : value - 1);
        return;
    }
    default:
        break;
    }
    // The digits of the main keyboard type; everything else (the keypad too) is swallowed.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(event->modifiers() & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier)))
        QLineEdit::keyPressEvent(event);
}

void CCalNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    hide();
}

// An out-of-range value is replaced by the limit and the field stays open, so it takes another
// Enter to send it: with m_nMax 12, 13 first becomes 12.
void CCalNumberEdit::OnEnter()
{
    const int value = ParseLeadingInt(text());
    if (m_nMin >= 0 && value < m_nMin) {
        ShowValue(m_nMin);
        return;
    }
    if (m_nMax >= 0 && value > m_nMax) {
        ShowValue(m_nMax);
        return;
    }
    emit numberTyped(value, m_nField);
    Close();
}

void CCalNumberEdit::Close()
{
    // Focus moves before hiding, since Qt would otherwise pass it to the next widget in the focus
    // chain.
    if (QWidget* calendar = parentWidget())
        calendar->setFocus(Qt::OtherFocusReason);
    hide();
}

void CCalNumberEdit::ShowValue(int value)
{
    setText(QString::number(value));
    selectAll();
}
