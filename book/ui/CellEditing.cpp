/*
 * Carries an in-place cell editor from its first display to its removal. Begin fills and focuses
 * it, and Widen follows the typing. TakeTab and TakeEndKey only move the focus to the grid; the
 * focus loss this causes leads the editor to End, which reports the text. The caller's ended flag
 * makes repeated calls harmless.
 */
#include "book/ui/CellEditing.h"

#include "book/OutgoingRows.h"
#include "book/ui/CEditList.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace cell_editing {
namespace {
constexpr int kWidenMargin = 5;
}

void Begin(QLineEdit& edit, const CEditList& grid, int column, const QString& text)
{
    edit.setFont(grid.font());
    edit.setAlignment(grid.ColumnAlignment(column));
    edit.setText(text);
    edit.show();
    edit.setFocus(Qt::OtherFocusReason);
    edit.selectAll();
}

bool TakeTab(CEditList& grid, int row, int column, QKeyEvent* key)
{
    if (key->key() != Qt::Key_Tab || (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // A target below -1 leaves Tab to the editor's normal handling; -1 itself is still passed on
    // to OnEditNext.
    const int next = TabTarget(column);
    if (next < -1)
        return false;
    // Posted: the grid first hears the end of this edit, which the focus moving back brings.
    QMetaObject::invokeMethod(&grid, [&grid, row, next] { grid.OnEditNext(row, next); }, Qt::QueuedConnection);
    grid.setFocus(Qt::OtherFocusReason);
    key->accept();
    return true;
}

bool TakeEndKey(CEditList& grid, QKeyEvent* key, bool& escape)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        // Must be set before the focus moves below, since losing the focus runs End at once and
        // End reads it.
        escape = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        return false;
    }
    grid.setFocus(Qt::OtherFocusReason);
    key->accept();
    return true;
}

void Widen(QLineEdit& edit, const CEditList& grid)
{
    const QMargins margins = edit.textMargins() + edit.contentsMargins();
    const int wanted = edit.fontMetrics().horizontalAdvance(edit.text()) + margins.left() + margins.right() + kWidenMargin;
    const int room = grid.viewport()->width() - edit.x();
    // Room ends at the viewport's right edge, and the editor never shrinks, even when text is
    // deleted.
    const int width = qMin(wanted, room);
    if (width > edit.width())
        edit.resize(width, edit.height());
}

bool EndsEdit(const QFocusEvent* event)
{
    return event->reason() != Qt::PopupFocusReason;
}

void End(QWidget& editor, CEditList* grid, int row, int column, const QString& text, bool escape, bool& ended)
{
    if (ended)
        return;
    // Set before the grid is told and the editor hidden, as either can take the focus away and
    // lead back here.
    ended = true;
    // No value means the edit was dropped, which differs from an empty text the user entered.
    if (grid)
        grid->OnEndLabelEdit(row, column, escape ? std::nullopt : std::optional<QString>(text));
    editor.hide();
    // Deleted later because this runs inside the editor's own event handlers.
    editor.deleteLater();
}
}
