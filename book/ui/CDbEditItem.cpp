/*
 * Builds the in-place amount editor and gives it its object name.
 */
#include "book/ui/CDbEditItem.h"

CDbEditItem::CDbEditItem(CEditList* grid, int row, int column, const QString& initial) : CellLineEditor(grid, row, column, initial)
{
    setObjectName(QStringLiteral("cellMoneyEdit"));
}
