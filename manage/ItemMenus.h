#pragma once
#include <QPoint>

class QWidget;

// The category popups of the transaction forms and the category pages.

// Shows the quick menu of the used minors of the kind at the screen point; true with the chosen
// minor's key, false when it was dismissed or no minor of the kind was ever used (with a message).
bool ShowQuickItemMenu(int* key, int kind, const QPoint& screenPos, QWidget* parent = nullptr);
// Offers the other majors of the kind at the mouse pointer and moves the minor under the chosen
// one; true when moved. Nothing is shown when the kind has no other major; a move the book refuses
// is told with its cause.
bool MoveItemToMajor(int lowKey, int highKey, int kind, QWidget* parent = nullptr);
