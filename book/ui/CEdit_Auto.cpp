/*
 * Feeds key releases and input-method changes of a line edit to the shared popup g_wndNac, which
 * searches for candidates while m_bAutoComplete is set. ReportKey creates the popup if needed,
 * makes this edit its target and emits the key. The composing syllable is kept apart from text(),
 * and SearchText joins the two for the search.
 */
#include "book/ui/CEdit_Auto.h"

#include "book/ui/CNacWnd.h"
#include "controls/Widgets.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

CEdit_Auto::CEdit_Auto(QWidget* parent) : QLineEdit(parent)
{
    KeepOneLine(this);
}

CEdit_Auto::~CEdit_Auto()
{
    if (m_bAutoComplete && g_wndNac.HasWindow())
        g_wndNac.HidePopup();
}

QString CEdit_Auto::SearchText() const
{
    if (m_strPreedit.isEmpty())
        return text();
    QString shown = text();
    // With text "ab", the cursor at 1 and "x" being composed, the result is "axb".
    shown.insert(cursorPosition(), m_strPreedit);
    return shown;
}

void CEdit_Auto::ReportKey(int key)
{
    if (!g_wndNac.HasWindow())
        g_wndNac.CreatePopup(this);
    // SetTarget makes the queued connection that carries the signal, so it has to come before the
    // emit.
    g_wndNac.SetTarget(this);
    emit autoCompleteKey(key);
}

void CEdit_Auto::keyPressEvent(QKeyEvent* event)
{
    if (m_bAutoComplete && g_wndNac.HasWindow()) {
        g_wndNac.SetTarget(this);
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            // Consumed here so that the line edit does not also act on the arrow.
            g_wndNac.OnAutoCompleteKey(event->key());
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CEdit_Auto::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (!m_bAutoComplete)
        return;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageDown:
        // Created at the first release of any key, these included.
        if (!g_wndNac.HasWindow())
            g_wndNac.CreatePopup(this);
        return;
    default:
        ReportKey(event->key());
    }
}

void CEdit_Auto::inputMethodEvent(QInputMethodEvent* event)
{
    // Stored before the base class handles the event, so a search set off by that handling already
    // sees the new syllable.
    m_strPreedit = event->preeditString();
    QLineEdit::inputMethodEvent(event);
    // Keys an input method composes may never arrive as key releases: search on each change.
    if (m_bAutoComplete)
        ReportKey(0);
}

void CEdit_Auto::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the edit commits or drops the composition.
    m_strPreedit.clear();
    if (m_bAutoComplete && g_wndNac.HasWindow())
        g_wndNac.HidePopup();
}
