#pragma once
#include "store/ListControl.h"

#include <QList>
#include <QMap>
#include <QStringList>

// In-memory list and combo for tests of functions that fill a list.
class MemoryList : public IListControl
{
public:
    struct Column {
        QString heading;
        int align = AlignLeft;
        int width = -1;
    };
    struct Row {
        QStringList texts;
        // The amount texts kept beside the texts (SetItemAmountText).
        QStringList amounts;
        qint64 data = 0;
        bool selected = false;
    };

    int InsertColumn(int column, const QString& heading, int align, int width) override;
    int GetColumnCount() const override { return static_cast<int>(columns.size()); }
    bool DeleteColumn(int column) override;
    QString GetColumnHeading(int column) const override;
    int GetColumnAlign(int column) const override;
    int GetColumnWidth(int column) const override;
    bool SetColumnWidth(int column, int width) override;
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    int InsertItem(int row, const QString& text) override;
    bool DeleteItem(int row) override;
    void DeleteAllItems() override { rows.clear(); }
    bool SetItemText(int row, int column, const QString& text) override;
    QString GetItemText(int row, int column) const override;
    bool SetItemAmountText(int row, int column, const QString& text, const QString& amount) override;
    QString GetItemAmountText(int row, int column) const override;
    bool SetItemData(int row, qint64 data) override;
    qint64 GetItemData(int row) const override;
    int GetSelectedItem() const override;
    void SelectItem(int row, bool focus) override;
    int GetSelectedCount() const override;
    bool IsItemSelected(int row) const override { return HasRow(row) && rows[row].selected; }
    void SetItemSelected(int row, bool selected) override;
    void SetCellColor(int row, int column, ListColor color) override;
    void SetRowColor(int row, ListColor color) override;
    bool GetCellColor(int row, int column, ListColor* color) const override;
    bool GetRowColor(int row, ListColor* color) const override;
    void ClearColorsAndItems() override;
    void SetSortType(int column, int type) override { sortTypes.insert(column, type); }

    // Row r as its texts joined by " | ".
    QString RowText(int row) const;
    // Every row as RowText, for comparing a whole list at once.
    QStringList AllRows() const;
    // The whole list as text for reference files: one line of columns ("heading L|R|C width"),
    // then one line per row "index (item data): cells", a colour written as "{rrggbb}" after
    // its cell, or after the item data for a whole row.
    QString Dump() const;

    QList<Column> columns;
    QList<Row> rows;
    ListColorMap colors;
    QMap<int, int> sortTypes;

private:
    bool HasRow(int row) const { return row >= 0 && row < rows.size(); }
};

class MemoryCombo : public IComboControl
{
public:
    void ResetContent() override { items.clear(); current = -1; }
    int AddString(const QString& text) override;
    int GetCount() const override { return static_cast<int>(items.size()); }
    QString GetText(int index) const override { return index >= 0 && index < items.size() ? items[index].first : QString(); }
    bool SetItemData(int index, qint64 data) override;
    qint64 GetItemData(int index) const override { return index >= 0 && index < items.size() ? items[index].second : -1; }
    int GetCurSel() const override { return current; }
    void SetCurSel(int index) override { current = index; }

    QList<QPair<QString, qint64>> items;
    int current = -1;
};
