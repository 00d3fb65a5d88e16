#include "book/ui/CAutoEditItem.h"

CAutoEditItem::CAutoEditItem(CEditList* grid, int row, int column, const QString& initial)
    : CellLineEditor(grid, row, column, initial)
{
    setObjectName(QStringLiteral("cellAutoEdit"));
    // Queued: the popup's Enter is handled to its end before the grid fills the row.
    connect(this, &CEdit_Auto::categoryPicked, grid, &CEditList::OnAutoCompletePick, Qt::QueuedConnection);
}
