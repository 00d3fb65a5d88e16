/*
 * Forwards the store's combo interface to a QComboBox that it points to but does not delete.
 * Indices are checked before item data is touched.
 */
#include "controls/ComboBoxControl.h"

#include <QComboBox>

void ComboBoxControl::ResetContent()
{
    m_combo->clear();
}

int ComboBoxControl::AddString(const QString& text)
{
    // Qt selects the first entry added to an empty combo by itself, so the selection can only be
    // cleared after this call.
    m_combo->addItem(text);
    // A list combo starts without a selection, as the store functions expect.
    if (m_combo->count() == 1)
        m_combo->setCurrentIndex(-1);
    return m_combo->count() - 1;
}

int ComboBoxControl::GetCount() const
{
    return m_combo->count();
}

QString ComboBoxControl::GetText(int index) const
{
    return m_combo->itemText(index);
}

bool ComboBoxControl::SetItemData(int index, qint64 data)
{
    if (index < 0 || index >= m_combo->count())
        return false;
    m_combo->setItemData(index, data);
    return true;
}

qint64 ComboBoxControl::GetItemData(int index) const
{
    // -1 marks a bad index; an entry that never got data reads as 0.
    if (index < 0 || index >= m_combo->count())
        return -1;
    return m_combo->itemData(index).toLongLong();
}

int ComboBoxControl::GetCurSel() const
{
    return m_combo->currentIndex();
}

void ComboBoxControl::SetCurSel(int index)
{
    // An index out of range clears the selection.
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
}
