/*
 * Keeps the rows, cells and headings of the list and tells the view of each change. Texts,
 * amounts, check mark and data of a row sit in one Row, so a sort moves them together. While an
 * append is deferred, rowCount stays at m_nShown and the rows after it are pending: they can be
 * filled without any signal until FlushAppended announces them in one step. Column changes, row
 * removals and sorts flush first, so that the view's row numbers agree with m_rows.
 */
#include "controls/CDbListModel.h"

#include "controls/ListSort.h"
#include "store/ListControl.h"

namespace {
Qt::Alignment ToQtAlignment(int align)
{
    switch (align) {
    case IListControl::AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case IListControl::AlignCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}

// The table is flat, so a cell has no rows below it. In a deferred append the count must not run
// ahead of the signals: with 100 rows shown and 5000 appended it stays 100 until the flush.
int CDbListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_nDeferrals > 0 ? m_nShown : RowTotal();
}

// Only the outermost deferral notes the count; a nested one must not move it, or rows already
// pending would never be announced.
void CDbListModel::BeginDeferredAppend()
{
    if (m_nDeferrals++ == 0)
        m_nShown = RowTotal();
}

void CDbListModel::EndDeferredAppend()
{
    if (m_nDeferrals == 0)
        return;
    // The flush comes before the count goes down: without a deferral it does nothing, and rowCount
    // would jump with no insertion told to the view. The end of an inner deferral flushes as well.
    FlushAppended();
    --m_nDeferrals;
}

void CDbListModel::FlushAppended()
{
    if (m_nDeferrals == 0 || m_nShown >= RowTotal())
        return;
    // The rows are in m_rows already, so moving m_nShown is what makes them appear between the two
    // calls. With 100 shown of 5100, rows 100 to 5099 are announced.
    beginInsertRows(QModelIndex(), m_nShown, RowTotal() - 1);
    m_nShown = RowTotal();
    endInsertRows();
}

int CDbListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CDbListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !HasRow(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(Align(index.column())));
    case Qt::CheckStateRole:
        // An empty value for the other columns, or while check boxes are off, means that no box is
        // drawn.
        if (m_bCheckable && index.column() == 0)
            return m_rows[index.row()].checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

// The view can change nothing but the check mark; texts are set through SetAmountText.
bool CDbListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_bCheckable || !index.isValid() || index.column() != 0)
        return false;
    return SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
}

Qt::ItemFlags CDbListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_bCheckable && index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant CDbListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].heading;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(m_columns[section].align));
    default:
        return {};
    }
}

// A position out of range appends the column, and the position really used is returned.
int CDbListModel::InsertColumnAt(int column, const QString& heading, int align)
{
    FlushAppended();
    const int at = column < 0 || column > m_columns.size() ? static_cast<int>(m_columns.size()) : column;
    beginInsertColumns(QModelIndex(), at, at);
    m_columns.insert(at, Column{heading, align});
    // A row's lists may be shorter than the columns, and cells beyond their end read as empty.
    // Only lists that reach past the new column are shifted: with two texts, an insertion at 1
    // moves the second one, while an insertion at 2 changes nothing.
    for (Row& row : m_rows) {
        if (at < row.texts.size())
            row.texts.insert(at, QString());
        if (at < row.amounts.size())
            row.amounts.insert(at, QString());
    }
    endInsertColumns();
    return at;
}

bool CDbListModel::RemoveColumnAt(int column)
{
    if (column < 0 || column >= m_columns.size())
        return false;
    FlushAppended();
    beginRemoveColumns(QModelIndex(), column, column);
    m_columns.removeAt(column);
    // Lists too short to reach the column have nothing to give up.
    for (Row& row : m_rows) {
        if (column < row.texts.size())
            row.texts.removeAt(column);
        if (column < row.amounts.size())
            row.amounts.removeAt(column);
    }
    endRemoveColumns();
    return true;
}

QString CDbListModel::Heading(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].heading : QString();
}

bool CDbListModel::SetHeading(int column, const QString& heading)
{
    if (column < 0 || column >= m_columns.size())
        return false;
    m_columns[column].heading = heading;
    emit headerDataChanged(Qt::Horizontal, column, column);
    return true;
}

int CDbListModel::Align(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].align : IListControl::AlignLeft;
}

// The text goes into the first cell; the others stay empty until they are set. A position out of
// range appends.
int CDbListModel::InsertRowAt(int row, const QString& text)
{
    const int at = row < 0 || row > m_rows.size() ? static_cast<int>(m_rows.size()) : row;
    // The view does not know of rows here yet, so nothing is signalled; the later flush covers the
    // new row too.
    if (IsPending(at)) {
        m_rows.insert(at, Row{QStringList{text}, {}, 0});
        return at;
    }
    FlushAppended();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, Row{QStringList{text}, {}, 0});
    SyncShown();
    endInsertRows();
    return at;
}

bool CDbListModel::RemoveRowAt(int row)
{
    if (!HasRow(row))
        return false;
    FlushAppended();
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    SyncShown();
    endRemoveRows();
    return true;
}

void CDbListModel::RemoveAllRows()
{
    FlushAppended();
    // An empty list has no range to report as removed: the last row would be -1.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_rows.size()) - 1);
    m_rows.clear();
    SyncShown();
    endRemoveRows();
}

// Setting a plain text also clears the amount kept for the cell, so that no old amount stays
// behind a new text.
bool CDbListModel::SetText(int row, int column, const QString& text)
{
    return SetAmountText(row, column, text, QString());
}

QString CDbListModel::AmountText(int row, int column) const
{
    return HasRow(row) ? m_rows[row].amounts.value(column) : QString();
}

bool CDbListModel::SetAmountText(int row, int column, const QString& text, const QString& amount)
{
    if (!HasRow(row) || column < 0 || column >= m_columns.size())
        return false;
    Row& cells = m_rows[row];
    if (cells.texts.size() <= column)
        cells.texts.resize(column + 1);
    cells.texts[column] = text;
    // The list of amounts grows only for a real amount, so rows without any carry none. An empty
    // amount still overwrites one that is there.
    if (!amount.isEmpty() && cells.amounts.size() <= column)
        cells.amounts.resize(column + 1);
    if (column < cells.amounts.size())
        cells.amounts[column] = amount;
    // A pending row lies beyond rowCount and has no valid index to report; the view reads its
    // texts once it is announced.
    if (IsPending(row))
        return true;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

QString CDbListModel::Text(int row, int column) const
{
    if (!HasRow(row))
        return {};
    return m_rows[row].texts.value(column);
}

bool CDbListModel::SetRowData(int row, qint64 itemData)
{
    if (!HasRow(row))
        return false;
    m_rows[row].data = itemData;
    return true;
}

qint64 CDbListModel::RowData(int row) const
{
    return HasRow(row) ? m_rows[row].data : 0;
}

void CDbListModel::SetCheckable(bool checkable)
{
    if (m_bCheckable == checkable)
        return;
    m_bCheckable = checkable;
    // Uses rowCount and not RowTotal, so that the range ends at the last row the view knows.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

bool CDbListModel::SetChecked(int row, bool checked)
{
    if (!HasRow(row))
        return false;
    m_rows[row].checked = checked;
    if (IsPending(row))
        return true;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
    return true;
}

bool CDbListModel::IsChecked(int row) const
{
    return HasRow(row) && m_rows[row].checked;
}

// Sorts by the texts shown in the column; the amounts kept beside them take no part. The selection
// and the current cell follow their rows.
void CDbListModel::SortRows(int column, int sortType, bool ascending)
{
    FlushAppended();
    if (m_rows.size() < 2)
        return;
    QStringList texts;
    texts.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        texts.append(Text(row, column));
    // Holds for each place the row that goes there. It must name every row exactly once, as the
    // rows are moved out of m_rows by it.
    const QList<int> order = SortedRowOrder(texts, sortType, ascending);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> placeOf(order.size());
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int place = 0; place < order.size(); ++place) {
        // The reverse of order, from old row to new place: order 2, 0, 1 gives placeOf 1, 2, 0, so
        // old row 0 is found at place 1.
        placeOf[order[place]] = place;
        sorted.append(std::move(m_rows[order[place]]));
    }
    m_rows = std::move(sorted);
    // Read after layoutAboutToBeChanged, because the selection model turns its ranges into
    // persistent indexes on that signal, and these must be moved too.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(placeOf[old.row()], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
