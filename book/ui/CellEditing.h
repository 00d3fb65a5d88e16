#pragma once
#include <QString>

class CEditList;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// What the grid's one-line cell editors (plain, auto-completing, money) share: how they start,
// the keys that end them or walk on, widening to the text, and the end of the edit.
namespace cell_editing {
// The grid's font and alignment, the text, shown with the focus and all of the text selected.
void Begin(QLineEdit& edit, const CEditList& grid, int column, const QString& text);
// Tab in the memo or the amount: the grid opens the next cell (after the focus came back to it);
// true when the key was taken.
bool TakeTab(CEditList& grid, int row, int column, QKeyEvent* key);
// Escape (which drops the text) and Enter give the focus back to the grid; true when taken, so
// that neither reaches the dialog.
bool TakeEndKey(CEditList& grid, QKeyEvent* key, bool& escape);
// After a typed character: the edit widens to its text plus 5 pixels, never past the grid's
// visible right edge.
void Widen(QLineEdit& edit, const CEditList& grid);
// Whether losing the focus this way ends the edit: a popup of the edit's own (its context menu)
// leaves it open.
bool EndsEdit(const QFocusEvent* event);
// Tells the grid the edit's text (none after Escape) once, then the editor goes.
void End(QWidget& editor, CEditList* grid, int row, int column, const QString& text, bool escape, bool& ended);
}
