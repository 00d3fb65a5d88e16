/*
 * Plain text cell editor, named "cellEdit" and limited to one line.
 */
#include "book/ui/CEditItem.h"

CEditItem::CEditItem(CEditList* grid, int row, int column, const QString& initial) : CellLineEditor(grid, row, column, initial)
{
    setObjectName(QStringLiteral("cellEdit"));
    KeepOneLine(this);
}
