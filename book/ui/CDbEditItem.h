#pragma once
#include "book/ui/CellLineEditor.h"
#include "controls/CDbEdit.h"

// The grid's in-place amount edit: the money edit with its keypad multipliers and calculator. It
// stays open while its calculator is.
class CDbEditItem : public CellLineEditor<CDbEdit>
{
    Q_OBJECT
public:
    CDbEditItem(CEditList* grid, int row, int column, const QString& initial);

protected:
    bool KeepsOpen() const override { return m_bCalcOpen; }
};
