/*
 * Drives a QListWidget through row indexes, in the style of a native list box. Adding, removing,
 * renaming and selecting rows happen under a signal blocker, so the owner's slots do not run for
 * them.
 */
#include "manage/ListBoxControl.h"

#include <QListWidget>
#include <QSignalBlocker>

void ListBoxControl::ResetContent()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
}

int ListBoxControl::AddString(const QString& text)
{
    return InsertString(m_list->count(), text);
}

int ListBoxControl::InsertString(int index, const QString& text)
{
    // An index outside the list appends: with 3 rows, -1 and 9 both become 3, and the row really
    // used is returned.
    if (index < 0 || index > m_list->count())
        index = m_list->count();
    const QSignalBlocker block(m_list);
    auto* item = new QListWidgetItem(text);
    item->setSizeHint(QSize(m_list->fontMetrics().horizontalAdvance(text) + 8, m_itemHeight));
    m_list->insertItem(index, item);
    return index;
}

bool ListBoxControl::DeleteString(int index)
{
    const QSignalBlocker block(m_list);
    QListWidgetItem* item = m_list->takeItem(index);
    // takeItem gives up ownership, so the item is deleted here; a bad index yields null, which
    // delete ignores.
    delete item;
    return item != nullptr;
}

bool ListBoxControl::SetText(int index, const QString& text)
{
    QListWidgetItem* item = m_list->item(index);
    if (!item)
        return false;
    const QSignalBlocker block(m_list);
    item->setText(text);
    // The width hint was measured from the old text, so it has to be set again.
    item->setSizeHint(QSize(m_list->fontMetrics().horizontalAdvance(text) + 8, m_itemHeight));
    return true;
}

int ListBoxControl::GetCount() const
{
    return m_list->count();
}

QString ListBoxControl::GetText(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->text() : QString();
}

bool ListBoxControl::SetItemData(int index, qint64 data)
{
    QListWidgetItem* item = m_list->item(index);
    if (!item)
        return false;
    item->setData(Qt::UserRole, data);
    return true;
}

qint64 ListBoxControl::GetItemData(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    // A row whose data was never set reads as 0, not -1.
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

int ListBoxControl::GetCurSel() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // Qt can keep a current item that is not selected; that counts as no selection.
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void ListBoxControl::SetCurSel(int index)
{
    const QSignalBlocker block(m_list);
    QListWidgetItem* item = m_list->item(index);
    if (!item) {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
        return;
    }
    m_list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(item);
}
