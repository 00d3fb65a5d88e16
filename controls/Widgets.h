#pragma once
#include <QString>
#include <Qt>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QRect;
class QWidget;

// The one way windows make their plain controls: parent, object name, then caption or details.
// Every control gets an object name so that tests find it by purpose.

// A push button that never becomes the default by taking the focus (Enter keeps its meaning).
QPushButton* NewButton(QWidget* parent, const QString& objectName, const QString& caption);
// The dialog's default button: Enter anywhere in the dialog presses it.
QPushButton* NewDefaultButton(QWidget* parent, const QString& objectName, const QString& caption);
// A dialog's other button (Cancel, Close, a page's commands): with the focus it takes Enter, as
// Qt's dialog buttons do.
QPushButton* NewDialogButton(QWidget* parent, const QString& objectName, const QString& caption);
// A one-line edit; maxLength 0 keeps Qt's default. It keeps to one line (KeepOneLine).
QLineEdit* NewEdit(QWidget* parent, const QString& objectName, int maxLength = 0);
// The rule of every one-line edit, for edits made otherwise: CR and LF become blanks however the
// text arrives (typed, pasted, dropped or set). A password is taken as typed.
void KeepOneLine(QLineEdit* edit);
// A read-only edit outside the tab chain; width 0 leaves the width to the layout.
QLineEdit* NewReadOnlyEdit(QWidget* parent, const QString& objectName, int width = 0);
// A one-line edit that shows dots for what is typed.
QLineEdit* NewPasswordEdit(QWidget* parent, const QString& objectName, int maxLength = 0);
// A drop-down list; minChars > 0 makes it that many characters wide, whatever its entries.
QComboBox* NewCombo(QWidget* parent, const QString& objectName, int minChars = 0);
// A label; an empty alignment keeps the label's own (left, centred vertically).
QLabel* NewLabel(QWidget* parent, const QString& objectName, const QString& caption, Qt::Alignment alignment = {});
QCheckBox* NewCheck(QWidget* parent, const QString& objectName, const QString& caption);
QRadioButton* NewRadio(QWidget* parent, const QString& objectName, const QString& caption);
// A list box of single selection.
QListWidget* NewList(QWidget* parent, const QString& objectName);
// A click below the last entry keeps the entry chosen, as a list box does, instead of leaving
// the list without a choice.
void KeepChoiceOnEmptyClick(QListWidget* list);
// The control number of a dialog template, where behaviour depends on it.
void SetControlId(QWidget* widget, int controlId);

// Whether a saved window rectangle meets a screen that is there now; one that does not would put
// the window out of reach.
bool OnSomeScreen(const QRect& rect);
