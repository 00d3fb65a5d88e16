#pragma once
#include "book/OutgoingRows.h"
#include "controls/CDbListCtrl.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class CAutoEditItem;
class CComboItem;
class CDbEditItem;
class CEditItem;
class CellOverlay;

// The many-expense grid: a report list in which a click on a cell opens an in-place editor over
// it, and the keyboard walks from cell to cell so that an expense is typed without the mouse. The
// editors are its own (drop-down choice, auto-completing memo, money, plain text), chosen per
// column by the owner's callback, and driven by the grid's keys rather than Qt's item editing.
// The grid assumes the many-expense columns and asks its owner, through its signals, for the
// minor and account choices, the total, a new row and a row's date.
class CEditList : public CDbListCtrl
{
    Q_OBJECT
public:
    using ColumnKindFunction = std::function<int(int column)>;
    // The editors' control numbers.
    static constexpr int kEditId = 0x1234;
    static constexpr int kComboId = 0x1235;
    // The next cell opens this much later, once the closing editor has finished.
    static constexpr int kNextCellDelayMs = 50;
    static constexpr int kChoiceLists = 4;

    explicit CEditList(QWidget* parent = nullptr);

    // The editor kind of each column; without it every column gets the plain edit.
    ColumnKindFunction m_pfnColumnKind;
    // The choices of the columns 0, 2, 4 and 6 (list = column / 2) with their item data; the owner
    // fills them.
    std::array<QStringList, kChoiceLists> m_lsCombo;
    std::array<QList<int>, kChoiceLists> m_arComboData;
    // The cell of the latest auto-completing editor: where a category picked in its popup goes.
    int m_nAutoRow = -1;
    int m_nAutoCol = -1;
    // The cell the next-cell timer opens.
    int m_nNextRow = -1;
    int m_nNextCol = -1;

    void SetColumnKindCallback(ColumnKindFunction function);
    int ColumnKind(int column) const;
    Qt::Alignment ColumnAlignment(int column) const;

    // Opens the editor of the cell's column and returns it; the date column asks the owner for a
    // date instead. Nothing opens for a cell that cannot be shown.
    QWidget* EditCell(int row, int column);
    // Writes the choice of list whose item data is itemData into the row (text and key); false, and
    // the row unchanged, when no choice has it.
    bool SetComboCell(int row, int list, int itemData);

    // The editor standing over a cell now, or nullptr; and its cell.
    QWidget* Editor() const;
    CellRef EditorCell() const;
    // Whether a next cell waits to open.
    bool IsNextCellPending() const { return m_timerNext.isActive(); }

    // The rows' cells, as the many-expense rules read them.
    OutgoingRow RowCells(int row) const;
    QList<OutgoingRow> Rows() const;
    // Appends a row of cells; returns its index.
    int AppendRow(const OutgoingRow& cells);
    // Removes the row (no next cell opens any more) and says so.
    void RemoveRow(int row);

    // An editor ended: its text (none when it was cancelled) and, for a choice, its item data.
    void OnEndLabelEdit(int row, int column, const std::optional<QString>& text, int itemData = 0);
    // An editor's Tab: the cell to open next; column -1 is the next row's first cell to type,
    // a row added when there is none.
    void OnEditNext(int row, int column);
    // A category was taken in the completion popup of the latest memo editor.
    void OnAutoCompletePick(int lowKey);

signals:
    void minorChoicesWanted(int row);
    void accountChoicesWanted();
    void totalWanted();
    // "지출 추가": the owner appends a row before the grid goes on.
    void rowWanted();
    // A click on the date cell of the row (the owner connects it queued).
    void dateWanted(int row);
    void rowRemoved(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void OnLeftPress(const QPoint& position) override;

private:
    CComboItem* EditCombo(int row, int column);
    CAutoEditItem* EditAutoText(int row, int column);
    CDbEditItem* EditMoney(int row, int column);
    CEditItem* EditText(int row, int column);
    // A new editor of the cell standing over it, not yet shown.
    template <class Editor, class... Args>
    Editor* PlaceEditor(int row, int column, const Args&... args);
    // Brings the cell into sight; false when it cannot be shown.
    bool ShowCell(int row, int column);
    void StartNext(int row, int column);
    void OnClick(const QPoint& position);

    CellOverlay* m_overlay;
    QTimer m_timerNext;
};
