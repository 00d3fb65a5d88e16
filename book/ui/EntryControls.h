#pragma once
#include <QString>

class QComboBox;
class QWidget;

// The drop-down list of the entry forms (accounts, attributes, instalments): wide enough for an
// account with its balance, narrower than its longest entry.
QComboBox* NewListCombo(QWidget* parent, const QString& objectName);
