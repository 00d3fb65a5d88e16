#pragma once
#include "book/ui/CellLineEditor.h"

#include <QLineEdit>

// The grid's plain in-place edit of one cell.
class CEditItem : public CellLineEditor<QLineEdit>
{
    Q_OBJECT
public:
    CEditItem(CEditList* grid, int row, int column, const QString& initial);
};
