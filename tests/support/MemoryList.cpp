#include "tests/support/MemoryList.h"

int MemoryList::InsertColumn(int column, const QString& heading, int align, int width)
{
    const int at = column < 0 || column > columns.size() ? static_cast<int>(columns.size()) : column;
    columns.insert(at, Column{heading, align, width});
    for (Row& row : rows)
        if (at <= row.texts.size())
            row.texts.insert(at, QString());
    return at;
}

bool MemoryList::DeleteColumn(int column)
{
    if (column < 0 || column >= columns.size())
        return false;
    columns.removeAt(column);
    for (Row& row : rows)
        if (column < row.texts.size())
            row.texts.removeAt(column);
    return true;
}

int MemoryList::InsertItem(int row, const QString& text)
{
    const int at = row < 0 || row > rows.size() ? static_cast<int>(rows.size()) : row;
    Row r;
    r.texts.resize(qMax<qsizetype>(1, columns.size()));
    r.texts[0] = text;
    rows.insert(at, r);
    return at;
}

bool MemoryList::DeleteItem(int row)
{
    if (row < 0 || row >= rows.size())
        return false;
    rows.removeAt(row);
    if (selected == row)
        selected = -1;
    else if (selected > row)
        --selected;
    return true;
}

bool MemoryList::SetItemText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rows.size() || column < 0)
        return false;
    if (rows[row].texts.size() <= column)
        rows[row].texts.resize(column + 1);
    rows[row].texts[column] = text;
    return true;
}

QString MemoryList::GetItemText(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].texts.size())
        return QString();
    return rows[row].texts[column];
}

bool MemoryList::SetItemData(int row, qint64 data)
{
    if (row < 0 || row >= rows.size())
        return false;
    rows[row].data = data;
    return true;
}

qint64 MemoryList::GetItemData(int row) const
{
    return row >= 0 && row < rows.size() ? rows[row].data : 0;
}

QString MemoryList::RowText(int row) const
{
    return row >= 0 && row < rows.size() ? rows[row].texts.join(QStringLiteral(" | ")) : QString();
}

int MemoryCombo::AddString(const QString& text)
{
    items.append({text, 0});
    return static_cast<int>(items.size() - 1);
}

bool MemoryCombo::SetItemData(int index, qint64 data)
{
    if (index < 0 || index >= items.size())
        return false;
    items[index].second = data;
    return true;
}
