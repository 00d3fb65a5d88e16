#pragma once
#include <QString>
#include <QtGlobal>

// The small list and combo interfaces through which store functions fill what a window shows,
// so the store never depends on a widget. Rows and columns are 0-based; -1 means none.
class IListControl
{
public:
    enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    virtual ~IListControl() = default;

    virtual int InsertColumn(int column, const QString& heading, int align = AlignLeft, int width = -1) = 0;
    virtual int GetColumnCount() const = 0;
    virtual bool DeleteColumn(int column) = 0;

    virtual int GetItemCount() const = 0;
    // Inserts a row with the text of column 0; returns its index.
    virtual int InsertItem(int row, const QString& text) = 0;
    virtual bool DeleteItem(int row) = 0;
    virtual void DeleteAllItems() = 0;
    virtual bool SetItemText(int row, int column, const QString& text) = 0;
    virtual QString GetItemText(int row, int column) const = 0;
    virtual bool SetItemData(int row, qint64 data) = 0;
    virtual qint64 GetItemData(int row) const = 0;

    virtual int GetSelectedItem() const = 0;
    virtual void SelectItem(int row, bool focus) = 0;
};

class IComboControl
{
public:
    virtual ~IComboControl() = default;

    virtual void ResetContent() = 0;
    virtual int AddString(const QString& text) = 0;
    virtual int GetCount() const = 0;
    virtual QString GetText(int index) const = 0;
    virtual bool SetItemData(int index, qint64 data) = 0;
    virtual qint64 GetItemData(int index) const = 0;
    virtual int GetCurSel() const = 0;
    virtual void SetCurSel(int index) = 0;
};
