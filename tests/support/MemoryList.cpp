/*
 * Keeps a list control's columns, rows and selection in plain containers, so that code filling a
 * list can be tested and the result compared as text. Column changes are carried into each row's
 * texts and amounts, which may be shorter than the column list; readers return an empty or default
 * value for what is not there. Colours live in a map of their own keyed by row and column, and
 * Dump brings them together with the cells.
 */
#include "tests/support/MemoryList.h"

int MemoryList::InsertColumn(int column, const QString& heading, int align, int width)
{
    // An index out of range appends: with 3 columns, both -1 and 7 give 3.
    const int at = column < 0 || column > columns.size() ? static_cast<int>(columns.size()) : column;
    columns.insert(at, Column{heading, align, width});
    for (Row& row : rows) {
        if (at <= row.texts.size())
            row.texts.insert(at, QString());
        // A missing amount reads as empty, so only a list that reaches past this column has
        // entries to shift.
        if (at < row.amounts.size())
            row.amounts.insert(at, QString());
    }
    return at;
}

bool MemoryList::DeleteColumn(int column)
{
    if (column < 0 || column >= columns.size())
        return false;
    columns.removeAt(column);
    for (Row& row : rows) {
        // Rows can hold fewer texts than there are columns, hence the check for each row.
        if (column < row.texts.size())
            row.texts.removeAt(column);
        if (column < row.amounts.size())
            row.amounts.removeAt(column);
    }
    return true;
}

int MemoryList::InsertItem(int row, const QString& text)
{
    const int at = row < 0 || row > rows.size() ? static_cast<int>(rows.size()) : row;
    Row r;
    // At least one text, so that the next line has a place to write even before any column exists.
    r.texts.resize(qMax<qsizetype>(1, columns.size()));
    r.texts[0] = text;
    rows.insert(at, r);
    return at;
}

bool MemoryList::DeleteItem(int row)
{
    if (!HasRow(row))
        return false;
    rows.removeAt(row);
    return true;
}

bool MemoryList::SetItemText(int row, int column, const QString& text)
{
    // The empty amount clears one stored earlier for this cell.
    return SetItemAmountText(row, column, text, QString());
}

bool MemoryList::SetItemAmountText(int row, int column, const QString& text, const QString& amount)
{
    // As the real list: only columns that exist take text, and a text forgets the amount.
    if (!HasRow(row) || column < 0 || column >= columns.size())
        return false;
    Row& r = rows[row];
    // A row inserted before its columns has a single text and grows here on demand.
    if (r.texts.size() <= column)
        r.texts.resize(column + 1);
    r.texts[column] = text;
    // Only a real amount makes the list grow, so a first amount in column 2 gives 3 entries, the
    // first two empty. An empty amount merely overwrites an entry that exists.
    if (!amount.isEmpty() && r.amounts.size() <= column)
        r.amounts.resize(column + 1);
    if (column < r.amounts.size())
        r.amounts[column] = amount;
    return true;
}

QString MemoryList::GetItemAmountText(int row, int column) const
{
    // value() returns an empty string for a column without an entry.
    return HasRow(row) ? rows[row].amounts.value(column) : QString();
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

QString MemoryList::GetColumnHeading(int column) const
{
    return column >= 0 && column < columns.size() ? columns[column].heading : QString();
}

int MemoryList::GetColumnAlign(int column) const
{
    return column >= 0 && column < columns.size() ? columns[column].align : AlignLeft;
}

int MemoryList::GetColumnWidth(int column) const
{
    // A column left at the default width of -1 reads as 0 here, while Dump prints the stored
    // number.
    return column >= 0 && column < columns.size() ? qMax(0, columns[column].width) : 0;
}

bool MemoryList::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= columns.size() || width < 0)
        return false;
    columns[column].width = width;
    return true;
}

int MemoryList::GetSelectedItem() const
{
    // Several rows can be selected through SetItemSelected; the lowest one is returned, or -1 for
    // none.
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].selected)
            return row;
    return -1;
}

void MemoryList::SelectItem(int row, bool)
{
    // The old selection goes even when the row does not exist, so SelectItem(-1) deselects
    // everything.
    for (Row& r : rows)
        r.selected = false;
    SetItemSelected(row, true);
}

int MemoryList::GetSelectedCount() const
{
    int count = 0;
    for (const Row& row : rows)
        count += row.selected ? 1 : 0;
    return count;
}

void MemoryList::SetItemSelected(int row, bool selected)
{
    if (HasRow(row))
        rows[row].selected = selected;
}

void MemoryList::SetCellColor(int row, int column, ListColor color)
{
    colors.Set(ListColorKey::Cell(row, column), color);
}

void MemoryList::SetRowColor(int row, ListColor color)
{
    colors.Set(ListColorKey::Row(row), color);
}

bool MemoryList::GetCellColor(int row, int column, ListColor* color) const
{
    return colors.Cell(row, column, color);
}

bool MemoryList::GetRowColor(int row, ListColor* color) const
{
    return colors.Row(row, color);
}

void MemoryList::ClearColorsAndItems()
{
    // Colours are not part of the rows, so emptying the rows alone would leave them behind.
    colors.Clear();
    rows.clear();
}

QString MemoryList::RowText(int row) const
{
    return HasRow(row) ? rows[row].texts.join(QStringLiteral(" | ")) : QString();
}

QStringList MemoryList::AllRows() const
{
    QStringList all;
    for (int row = 0; row < rows.size(); ++row)
        all.append(RowText(row));
    return all;
}

QString MemoryList::Dump() const
{
    // Padded to six hexadecimal digits: 255 becomes {0000ff}.
    const auto colorText = [](ListColor color) { return QStringLiteral("{%1}").arg(color, 6, 16, QLatin1Char('0')); };
    QStringList lines;
    QStringList headings;
    for (const Column& column : columns) {
        const QChar align = column.align == AlignRight ? QLatin1Char('R') : column.align == AlignCenter ? QLatin1Char('C') : QLatin1Char('L');
        // A left-aligned "Name" of width 120 becomes "Name L120".
        headings.append(QStringLiteral("%1 %2%3").arg(column.heading).arg(align).arg(column.width));
    }
    lines.append(QStringLiteral("columns: ") + headings.join(QStringLiteral(" | ")));
    for (int row = 0; row < rows.size(); ++row) {
        QString head = QStringLiteral("%1 (%2)").arg(row).arg(rows[row].data);
        ListColor color = 0;
        if (colors.Row(row, &color))
            head += QLatin1Char(' ') + colorText(color);
        QStringList cells;
        // Runs over the columns rather than the row's texts, so a short row still shows an empty
        // cell for each column it lacks.
        for (int column = 0; column < columns.size(); ++column) {
            QString cell = GetItemText(row, column);
            if (colors.Cell(row, column, &color))
                cell += colorText(color);
            cells.append(cell);
        }
        lines.append(head + QStringLiteral(": ") + cells.join(QStringLiteral(" | ")));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int MemoryCombo::AddString(const QString& text)
{
    // New items carry data 0, which differs from the -1 that GetItemData returns for an index out
    // of range.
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
