#pragma once
#include "controls/CDbEdit.h"

class CMyListCtrl;

// The budget grid's in-place amount editor. The grid takes Tab, Enter and Esc before the editor
// sees them; losing the focus while the pointer is outside the grid writes the text into the grid.
class CMyEdit : public CDbEdit
{
    Q_OBJECT
public:
    CMyEdit(CMyListCtrl* list, QWidget* parent);

    // Shows or hides the editor; the grid shows and hides it only through this.
    virtual void ShowWindow(bool show);

    CMyListCtrl* m_pList;
    // Set while the grid has written or dropped the text itself, so that the focus leaving
    // writes nothing more; any key typed clears it.
    bool m_bNoCommit = false;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
