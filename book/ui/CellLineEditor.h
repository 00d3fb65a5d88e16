#pragma once
#include "book/ui/CEditList.h"
#include "book/ui/CellEditing.h"
#include "controls/Widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

// The grid's one-line in-place editor of one cell over an edit class (plain, money or
// auto-completing). Tab in the memo or the amount walks on, Escape and Enter give the focus back
// to the grid, typing widens it to its text; when it loses the focus it tells the grid its text
// (none after Escape) and goes.
template <class Edit>
class CellLineEditor : public Edit
{
public:
    CellLineEditor(CEditList* grid, int row, int column, const QString& initial)
        : Edit(grid->viewport()), m_nRow(row), m_nCol(column), m_strInitial(initial), m_pList(grid)
    {
        SetControlId(this, CEditList::kEditId);
    }

    int m_nRow;
    int m_nCol;
    QString m_strInitial;
    bool m_bEscape = false;

    // Once the editor stands over its cell: the grid's looks, the text, shown with the focus and
    // all of the text selected.
    void Begin() { cell_editing::Begin(*this, *m_pList, m_nCol, m_strInitial); }

protected:
    // Whether the editor stays open although it lost the focus.
    virtual bool KeepsOpen() const { return false; }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_pList
            && cell_editing::TakeTab(*m_pList, m_nRow, m_nCol, static_cast<QKeyEvent*>(event))) {
            End();
            return true;
        }
        return Edit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_pList && cell_editing::TakeEndKey(*m_pList, event, m_bEscape)) {
            End();
            return;
        }
        Edit::keyPressEvent(event);
        if (m_pList)
            cell_editing::Widen(*this, *m_pList);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        Edit::focusOutEvent(event);
        if (!KeepsOpen() && cell_editing::EndsEdit(event))
            End();
    }

    // Ended by the focus going back to the grid, or here when the editor never had it (its window
    // was not active); once either way.
    void End() { cell_editing::End(*this, m_pList, m_nRow, m_nCol, this->text(), m_bEscape, m_bEnded); }

private:
    QPointer<CEditList> m_pList;
    bool m_bEnded = false;
};
