/*
 * Provides a memo whose text the mouse cannot select and whose selection is handed out as empty
 * mime data.
 */
#include "security/ui/CMemoCell.h"

#include <QMimeData>

CMemoCell::CMemoCell(QWidget* parent) : QPlainTextEdit(parent)
{
    SetCellReadOnly(false);
}

void CMemoCell::SetCellReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    // Must follow setReadOnly, which resets the interaction flags to defaults that include
    // selecting by mouse.
    setTextInteractionFlags(readOnly ? Qt::TextSelectableByKeyboard : Qt::TextEditable | Qt::TextSelectableByKeyboard);
}

QMimeData* CMemoCell::createMimeDataFromSelection() const
{
    // An empty object rather than null; the caller takes ownership.
    return new QMimeData;
}
