#pragma once
#include "store/ListControl.h"

#include <QList>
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
        qint64 data = 0;
    };

    int InsertColumn(int column, const QString& heading, int align, int width) override;
    int GetColumnCount() const override { return static_cast<int>(columns.size()); }
    bool DeleteColumn(int column) override;
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    int InsertItem(int row, const QString& text) override;
    bool DeleteItem(int row) override;
    void DeleteAllItems() override { rows.clear(); selected = -1; }
    bool SetItemText(int row, int column, const QString& text) override;
    QString GetItemText(int row, int column) const override;
    bool SetItemData(int row, qint64 data) override;
    qint64 GetItemData(int row) const override;
    int GetSelectedItem() const override { return selected; }
    void SelectItem(int row, bool) override { selected = row; }

    // Row r as its texts joined by " | ".
    QString RowText(int row) const;

    QList<Column> columns;
    QList<Row> rows;
    int selected = -1;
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
