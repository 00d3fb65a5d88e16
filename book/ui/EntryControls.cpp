/*
 * Builds a drop-down list sized for 12 characters and an icon, whatever the length of its entries.
 */
#include "book/ui/EntryControls.h"

#include <QComboBox>

QComboBox* NewListCombo(QWidget* parent, const QString& objectName)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}
