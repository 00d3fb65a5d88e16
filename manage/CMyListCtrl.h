#pragma once
#include "controls/CDbListCtrl.h"
#include "manage/rules/BudgetRules.h"
#include "store/BudgetStore.h"

#include <QSet>
#include <array>

class CMyEdit;

// The budget grid: a report list whose editable columns take amounts through an in-place editor
// that Tab, Shift+Tab and Enter move from cell to cell. Locked rows never open the editor. The
// grid's own keys drive the editor; Qt's item editing stays off.
class CMyListCtrl : public CDbListCtrl, public IRowLock
{
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr int kEditorId = 1001;

    explicit CMyListCtrl(QWidget* parent = nullptr);

    // -1 unlocks every row; any other row is added to the locked ones.
    void SetLockedRow(int row) override;
    bool IsRowLocked(int row) const;
    void SetColumnEditable(int column, bool editable);
    bool IsColumnEditable(int column) const;
    void SetEditingEnabled(bool enabled) { m_bEditing = enabled; }

    // Opens the editor on the current cell when it takes input.
    void EditCell();
    // The editor's text, as a clean amount, into the cell it edits; the parent is told. A parked
    // editor writes nothing: its cell got the text when the editor left it.
    void CommitEdit();
    // Makes the cell current and opens the editor there when it takes input; a visible editor's
    // text is written first (and the editor hidden when the cell takes none).
    void MoveToCell(int row, int column);
    // A visible editor's text is written and the editor hidden (before the page saves or reloads).
    void EndEdit();
    // A visible editor is hidden and its text dropped.
    void CancelEdit();
    void NotifyParent();

    int CurrentRow() const { return m_nRow; }
    int CurrentColumn() const { return m_nCol; }
    // Null until the first edit.
    CMyEdit* Editor() const { return m_pEdit; }
    bool IsEditorVisible() const;
    // Shown over the cell it left while a cell that takes no input is current (Tab crossing the
    // read-only columns); it takes no typing then.
    bool IsEditorParked() const;
    GridShape Shape() const;
    // Rows that the list shows whole at once.
    int CountPerPage() const;
    int TopRow() const;

    // Rows going away take a visible editor with them, its text dropped.
    void DeleteAllItems() override;

signals:
    // A cell was written from the editor (Msg::BudgetEdited).
    void cellChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnLeftPress(const QPoint& position) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Tab, Enter and Esc while the editor is shown; true when the key was taken.
    bool HandleKey(QKeyEvent* key);
    void OnClick(const QPoint& position);
    void EnsureRowVisible();
    void ScrollUpToCell();
    void ScrollDownToCell();
    void EnsureColumnVisible();
    void ScrollLines(int lines);
    void PlaceEditor();
    void SelectCurrent();

    bool m_bEditing = true;
    QSet<int> m_lockedRows;
    CMyEdit* m_pEdit = nullptr;
    int m_nRow = 0;
    int m_nCol = -1;
    std::array<bool, kColumns> m_bEditable{};
    // The cell the editor was opened on; the editor stays there while Tab crosses read-only cells.
    GridCell m_editCell{-1, -1};
};
