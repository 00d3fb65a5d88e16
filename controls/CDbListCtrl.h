#pragma once
#include "store/ListControl.h"

#include <QTimer>
#include <QTreeView>
#include <array>

class CDbListModel;

// The report list of every page: rows sorted by a click on a column heading (each column with
// its own sort type and direction, an arrow in the heading), background colours for cells, rows
// and columns (by position), column widths remembered in the ini section "Column", and a click
// on empty space that leaves the selection alone. Qt's own sorting stays off.
class CDbListCtrl : public QTreeView, public IListControl
{
    Q_OBJECT
public:
    // Only these first columns can be sorted; a list may have more.
    static constexpr int kSortColumns = 20;

    explicit CDbListCtrl(QWidget* parent = nullptr);
    ~CDbListCtrl() override;

    // While it lives, the rows appended to the list reach the view in one insertion at its end,
    // so that a fill of thousands of rows costs the view one step.
    class DeferredAppend
    {
    public:
        explicit DeferredAppend(CDbListCtrl& list);
        ~DeferredAppend();
        DeferredAppend(const DeferredAppend&) = delete;
        DeferredAppend& operator=(const DeferredAppend&) = delete;

    private:
        CDbListModel* m_model;
    };

    CDbListModel* ListModel() const { return m_model; }

    // Sorting.
    void SetMoneyColumn(int column);
    void SetNoSortColumn(int column);
    void SetSortType(int column, int type) override;
    int GetSortType(int column) const;
    // Sorts by the column in its stored direction and type; aboutToSort comes first.
    void SortColumn(int column);
    // Removes the heading arrow; the next click on the last sorted column still reverses it.
    void ClearSortMark();
    void SetSortEnabled(bool enabled) { m_bSortEnabled = enabled; }
    int SortedColumn() const { return m_nSortCol; }
    // The column's stored direction: the one SortColumn uses and the arrow shows.
    bool IsSortAscending(int column) const;

    // Column widths: a non-empty key becomes the list's key in the ini section "Column";
    // then load applies the stored widths, or save writes the current ones.
    void LoadSaveColumnWidths(bool load, const QString& key = QString());
    QString WidthKey() const { return m_sWidthKey; }
    // Whether widths are stored for the list: the user's widths win over any widening.
    bool HasStoredWidths() const;
    // The width a cell needs to show the text whole in the list's font.
    int CellWidth(const QString& text) const;
    // The width the column's widest cell needs (its CellWidth); 0 without rows.
    int ContentsWidth(int column) const;
    // Widens the column so that its widest cell shows whole, unless widths are stored for the
    // list; a column is never made narrower.
    void WidenToContents(int column);

    // Colours.
    void SetCellColor(int row, int column, ListColor color) override;
    void SetRowColor(int row, ListColor color) override;
    void SetColor(const QString& key, ListColor color);
    bool GetCellColor(int row, int column, ListColor* color) const override;
    bool GetRowColor(int row, ListColor* color) const override;
    bool GetColumnColor(int column, ListColor* color) const;
    // The background a cell is drawn with: its own colour, else its row's, else its column's.
    bool GetDrawColor(int row, int column, ListColor* color) const;
    void ClearColorsAndItems() override;

    // Looks.
    void SetGridLines(bool on);
    bool HasGridLines() const { return m_bGridLines; }
    // Every row this many pixels high (0: as the font needs).
    void SetRowHeight(int pixels);
    int RowHeight() const { return m_nRowHeight; }
    // A check box at the start of every row.
    void SetCheckBoxes(bool on);
    void SetCheck(int row, bool checked);
    bool GetCheck(int row) const;

    // IListControl.
    int InsertColumn(int column, const QString& heading, int align = AlignLeft, int width = -1) override;
    int GetColumnCount() const override;
    bool DeleteColumn(int column) override;
    QString GetColumnHeading(int column) const override;
    bool SetColumnHeading(int column, const QString& heading);
    int GetColumnAlign(int column) const override;
    int GetColumnWidth(int column) const override;
    bool SetColumnWidth(int column, int width) override;
    int GetItemCount() const override;
    int InsertItem(int row, const QString& text) override;
    bool DeleteItem(int row) override;
    void DeleteAllItems() override;
    bool SetItemText(int row, int column, const QString& text) override;
    QString GetItemText(int row, int column) const override;
    bool SetItemAmountText(int row, int column, const QString& text, const QString& amount) override;
    QString GetItemAmountText(int row, int column) const override;
    bool SetItemData(int row, qint64 data) override;
    qint64 GetItemData(int row) const override;
    int GetSelectedItem() const override;
    void SelectItem(int row, bool focus) override;
    int GetSelectedCount() const override;
    bool IsItemSelected(int row) const override;
    void SetItemSelected(int row, bool selected) override;

signals:
    // Before the rows are reordered: pages take out total rows or fill blank cells here.
    void aboutToSort(int column);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A left press in the list, after the list's own handling of it (lists that edit in place open
    // their editor here).
    virtual void OnLeftPress(const QPoint& position);

private:
    bool ListViewportEvent(QEvent* event);
    void OnColumnClick(int column);
    void ShowSortMark();
    bool HitsRow(const QPoint& position) const;
    int CellMargins() const;

    std::array<int, kSortColumns> m_nSortType;
    std::array<bool, kSortColumns> m_bSortAsc;
    int m_nSortCol = -1;
    bool m_bSortEnabled = true;
    bool m_bSortMarkShown = false;
    ListColorMap m_mapColor;
    QString m_sWidthKey;

    CDbListModel* m_model = nullptr;
    QTimer m_widthTimer;
    bool m_bHeaderPressed = false;
    bool m_bHeaderResized = false;
    bool m_bGridLines = false;
    int m_nRowHeight = 0;
};
