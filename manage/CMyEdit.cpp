#include "manage/CMyEdit.h"

#include "manage/CMyListCtrl.h"

#include <QCursor>
#include <QFocusEvent>

CMyEdit::CMyEdit(CMyListCtrl* list, QWidget* parent) : CDbEdit(parent), m_pList(list)
{
}

void CMyEdit::ShowWindow(bool show)
{
    setVisible(show);
}

void CMyEdit::focusOutEvent(QFocusEvent* event)
{
    CDbEdit::focusOutEvent(event);
    // The calculator of this edit holds the focus only for a while; the edit goes on after it.
    if (m_bCalcOpen)
        return;
    // A click inside the grid moves to the clicked cell, which writes the text there.
    const bool outside = !m_pList->rect().contains(m_pList->mapFromGlobal(QCursor::pos()));
    if (!m_bNoCommit && outside && isVisible())
        m_pList->CommitEdit();
    m_bNoCommit = false;
    if (outside)
        ShowWindow(false);
}

void CMyEdit::keyPressEvent(QKeyEvent* event)
{
    m_bNoCommit = false;
    CDbEdit::keyPressEvent(event);
}
