#pragma once
#include "platform/Money.h"
#include "store/ListColorMap.h"

#include <QString>
#include <QtGlobal>

// The small list and combo interfaces through which store functions fill what a window shows,
// so the store never depends on a widget. Rows and columns are 0-based; -1 means none.
class IListControl
{
public:
    enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
    // How a column orders its rows when sorted: 0 not sortable; 1 leading whole numbers;
    // 2 leading decimal numbers; 3 text ignoring case (every column's start); 4 exact text;
    // 5 dates; 6 amounts with separators.
    enum SortType {
        SortNone = 0,
        SortWholeNumber = 1,
        SortNumber = 2,
        SortText = 3,
        SortExactText = 4,
        SortDate = 5,
        SortMoney = 6
    };

    virtual ~IListControl() = default;

    virtual int InsertColumn(int column, const QString& heading, int align = AlignLeft, int width = -1) = 0;
    virtual int GetColumnCount() const = 0;
    virtual bool DeleteColumn(int column) = 0;
    virtual QString GetColumnHeading(int column) const = 0;
    virtual int GetColumnAlign(int column) const = 0;
    // Width in pixels; 0 for a column that does not exist.
    virtual int GetColumnWidth(int column) const = 0;
    virtual bool SetColumnWidth(int column, int width) = 0;

    virtual int GetItemCount() const = 0;
    // Inserts a row with the text of column 0; returns its index.
    virtual int InsertItem(int row, const QString& text) = 0;
    virtual bool DeleteItem(int row) = 0;
    virtual void DeleteAllItems() = 0;
    // Setting a cell's text forgets the amount kept with it.
    virtual bool SetItemText(int row, int column, const QString& text) = 0;
    virtual QString GetItemText(int row, int column) const = 0;
    // An amount cell: the text as the money options show it, and beside it the amount's plain
    // text to all its decimals, which sums read.
    virtual bool SetItemAmountText(int row, int column, const QString& text, const QString& amount) = 0;
    // The plain text of the amount kept with the cell; empty when none is.
    virtual QString GetItemAmountText(int row, int column) const = 0;
    // Shows the amount as FormatMoney writes it and keeps it whole, so that a sum of the cells
    // adds the amounts and not the texts the two-decimal option rounded.
    bool SetItemAmount(int row, int column, const Money& amount);
    // The amount the cell stands for: the one kept with it, else its text read as an amount (an
    // empty cell is 0).
    Money GetItemAmount(int row, int column) const;
    virtual bool SetItemData(int row, qint64 data) = 0;
    virtual qint64 GetItemData(int row) const = 0;

    // The first selected row, or -1.
    virtual int GetSelectedItem() const = 0;
    // Makes the row the only selected one (-1 clears the selection); focus also makes it current.
    virtual void SelectItem(int row, bool focus) = 0;
    virtual int GetSelectedCount() const = 0;
    virtual bool IsItemSelected(int row) const = 0;
    // Adds the row to the selection or takes it out, leaving the others alone.
    virtual void SetItemSelected(int row, bool selected) = 0;

    virtual void SetCellColor(int row, int column, ListColor color) = 0;
    virtual void SetRowColor(int row, ListColor color) = 0;
    // True and the colour when one was set for exactly that cell (or row).
    virtual bool GetCellColor(int row, int column, ListColor* color) const = 0;
    virtual bool GetRowColor(int row, ListColor* color) const = 0;
    // Empties the colours and deletes every row; the columns stay.
    virtual void ClearColorsAndItems() = 0;

    virtual void SetSortType(int column, int type) = 0;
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
