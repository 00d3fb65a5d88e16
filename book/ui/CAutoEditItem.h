#pragma once
#include "book/ui/CEdit_Auto.h"
#include "book/ui/CellLineEditor.h"

// The grid's in-place memo edit with category auto-completion: a category taken in the popup goes
// to the grid for this row, and the edit stays open meanwhile (the popup never takes the focus).
class CAutoEditItem : public CellLineEditor<CEdit_Auto>
{
    Q_OBJECT
public:
    CAutoEditItem(CEditList* grid, int row, int column, const QString& initial);
};
