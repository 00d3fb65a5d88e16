#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The one way windows make their plain controls: parent, object name, then caption or details.
// Every control gets an object name so that tests find it by purpose.

// A push button that never becomes the default by taking the focus (Enter keeps its meaning).
QPushButton* NewButton(QWidget* parent, const QString& objectName, const QString& caption);
// A one-line edit; maxLength 0 keeps Qt's default. It keeps to one line (KeepOneLine).
QLineEdit* NewEdit(QWidget* parent, const QString& objectName, int maxLength = 0);
// The rule of every one-line edit, for edits made otherwise: CR and LF become blanks however the
// text arrives (typed, pasted, dropped or set). A password is taken as typed.
void KeepOneLine(QLineEdit* edit);
// A read-only edit outside the tab chain; width 0 leaves the width to the layout.
QLineEdit* NewReadOnlyEdit(QWidget* parent, const QString& objectName, int width = 0);
QComboBox* NewCombo(QWidget* parent, const QString& objectName);
QLabel* NewLabel(QWidget* parent, const QString& objectName, const QString& caption);
QCheckBox* NewCheck(QWidget* parent, const QString& objectName, const QString& caption);
QRadioButton* NewRadio(QWidget* parent, const QString& objectName, const QString& caption);
// The control number of a dialog template, where behaviour depends on it.
void SetControlId(QWidget* widget, int controlId);
