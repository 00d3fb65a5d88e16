#include "manage/CMyListCtrl.h"

#include "controls/Widgets.h"
#include "manage/CMyEdit.h"
#include "store/DataHelpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// The editor stands this much above and below its cell.
constexpr int kEditorOverhang = 2;

// What the editor holds as an amount: its digits as they stand (the edit grouped them; a text the
// cell was filled with stays that text), without a point that ends it; text that is not one
// never reaches the book.
QString CleanAmount(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return MoneyStrToDecimal(text) ? text : QStringLiteral("0");
}
}

CMyListCtrl::CMyListCtrl(QWidget* parent) : CDbListCtrl(parent)
{
    // The rows stay where the page put them: the page finds them by position.
    SetSortEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole rows up and down, so a row can be made the top one; the grid does its own scrolling.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoScroll(false);

    // Scrolling by the user, a click on a heading or the start of a column resize drop the edit.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { CancelEdit(); });
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this, [this] { PlaceEditor(); });
}

void CMyListCtrl::SetLockedRow(int row)
{
    if (row < 0)
        m_lockedRows.clear();
    else
        m_lockedRows.insert(row);
}

bool CMyListCtrl::IsRowLocked(int row) const
{
    return m_lockedRows.contains(row);
}

void CMyListCtrl::SetColumnEditable(int column, bool editable)
{
    if (column >= 0 && column < kColumns)
        m_bEditable[static_cast<size_t>(column)] = editable;
}

bool CMyListCtrl::IsColumnEditable(int column) const
{
    return column >= 0 && column < kColumns && m_bEditable[static_cast<size_t>(column)];
}

GridShape CMyListCtrl::Shape() const
{
    return GridShape{GetItemCount(), GetColumnCount(), [this](int column) { return IsColumnEditable(column); },
                     [this](int row) { return IsRowLocked(row); }};
}

bool CMyListCtrl::IsEditorVisible() const
{
    return m_pEdit && m_pEdit->isVisible();
}

bool CMyListCtrl::IsEditorParked() const
{
    return IsEditorVisible() && m_editCell != GridCell{m_nRow, m_nCol};
}

void CMyListCtrl::EditCell()
{
    if (!m_bEditing)
        return;
    if (!Shape().CanEdit({m_nRow, m_nCol})) {
        // The editor stays over the cell it left, which already holds its text; anything typed
        // now would belong to no cell, so it takes none.
        if (IsEditorParked()) {
            m_pEdit->deselect();
            m_pEdit->setReadOnly(true);
        }
        return;
    }
    if (!m_pEdit) {
        m_pEdit = new CMyEdit(this, viewport());
        m_pEdit->setObjectName(QStringLiteral("cellEditor"));
        SetControlId(m_pEdit, kEditorId);
        m_pEdit->installEventFilter(this);
    }
    m_editCell = {m_nRow, m_nCol};
    PlaceEditor();
    m_pEdit->setReadOnly(false);
    m_pEdit->ShowWindow(true);
    m_pEdit->SetTextNoFormat(GetItemText(m_nRow, m_nCol));
    m_pEdit->selectAll();
    m_pEdit->setFocus(Qt::OtherFocusReason);
}

void CMyListCtrl::PlaceEditor()
{
    if (!m_pEdit || m_editCell.row < 0)
        return;
    const QRect cell = visualRect(model()->index(m_editCell.row, m_editCell.column));
    if (cell.isValid())
        m_pEdit->setGeometry(cell.adjusted(0, -kEditorOverhang, 0, kEditorOverhang));
}

void CMyListCtrl::CommitEdit()
{
    if (!m_pEdit || !Shape().CanEdit(m_editCell) || IsEditorParked())
        return;
    SetItemText(m_editCell.row, m_editCell.column, CleanAmount(m_pEdit->text()));
    NotifyParent();
}

void CMyListCtrl::NotifyParent()
{
    emit cellChanged();
}

void CMyListCtrl::MoveToCell(int row, int column)
{
    if (Shape().CanEdit({row, column})) {
        if (IsEditorVisible())
            CommitEdit();
        m_nRow = row;
        m_nCol = column;
        EditCell();
    } else {
        EndEdit();
    }
}

void CMyListCtrl::EndEdit()
{
    if (!IsEditorVisible())
        return;
    CommitEdit();
    CancelEdit();
}

void CMyListCtrl::CancelEdit()
{
    if (!IsEditorVisible())
        return;
    m_pEdit->m_bNoCommit = true;
    // The grid keeps the focus rather than the next control of the page.
    if (m_pEdit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_pEdit->ShowWindow(false);
    m_pEdit->m_bNoCommit = false;
}

void CMyListCtrl::DeleteAllItems()
{
    CancelEdit();
    m_editCell = {-1, -1};
    CDbListCtrl::DeleteAllItems();
}

bool CMyListCtrl::HandleKey(QKeyEvent* key)
{
    const bool visible = IsEditorVisible();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!visible)
        return enter; // Enter on the grid alone does nothing
    if (key->key() == Qt::Key_Escape) {
        CancelEdit();
        return true;
    }
    if (!enter && !tab)
        return false;
    m_pEdit->m_bNoCommit = true;
    CommitEdit();
    const bool backward = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    const GridCell next = NextGridCell(Shape(), {m_nRow, m_nCol}, backward);
    m_nRow = next.row;
    m_nCol = next.column;
    EnsureRowVisible();
    ScrollUpToCell();
    ScrollDownToCell();
    EnsureColumnVisible();
    SelectCurrent();
    if (tab)
        EditCell();
    else
        CancelEdit();
    return true;
}

void CMyListCtrl::SelectCurrent()
{
    const QModelIndex index = model()->index(m_nRow, qMax(0, m_nCol));
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CMyListCtrl::TopRow() const
{
    return verticalScrollBar()->value();
}

int CMyListCtrl::CountPerPage() const
{
    if (GetItemCount() == 0)
        return 0;
    const int height = visualRect(model()->index(TopRow(), 0)).height();
    return height > 0 ? viewport()->height() / height : 0;
}

void CMyListCtrl::ScrollLines(int lines)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}

void CMyListCtrl::EnsureRowVisible()
{
    const int top = TopRow();
    if (m_nRow >= top && m_nRow < top + CountPerPage())
        return;
    // Above: up to it; below: down until it is the top row (as far as the rows go).
    ScrollLines(m_nRow - top);
}

void CMyListCtrl::ScrollUpToCell()
{
    if (m_pEdit && visualRect(model()->index(m_nRow, qMax(0, m_nCol))).top() < 0)
        ScrollLines(-1);
}

void CMyListCtrl::ScrollDownToCell()
{
    if (m_pEdit && visualRect(model()->index(m_nRow, qMax(0, m_nCol))).bottom() >= viewport()->height())
        ScrollLines(1);
}

// Sideways, so that the current cell can be seen, with as much of the category column on the
// left as the cell leaves room for: all of it when the grid is wide enough up to the cell.
void CMyListCtrl::EnsureColumnVisible()
{
    const QRect cell = visualRect(model()->index(m_nRow, qMax(0, m_nCol)));
    QScrollBar* bar = horizontalScrollBar();
    const int left = cell.left() + bar->value();
    const int right = cell.right() + bar->value();
    bar->setValue(qBound(0, right - viewport()->width() + 1, left));
}

void CMyListCtrl::OnClick(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) {
        EndEdit();
        return;
    }
    // A row cut by the bottom (or top) edge comes into sight first, so that its editor fits.
    if (visualRect(index).bottom() >= viewport()->height())
        ScrollLines(1);
    if (visualRect(index).top() < 0)
        ScrollLines(-1);
    MoveToCell(index.row(), index.column());
}

bool CMyListCtrl::event(QEvent* event)
{
    // Tab would otherwise move the focus on before the grid sees it.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return CDbListCtrl::event(event);
}

bool CMyListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pEdit && watched == m_pEdit) {
        // A parked editor lets only the moving keys through, and no key release.
        if (event->type() == QEvent::KeyPress)
            return HandleKey(static_cast<QKeyEvent*>(event)) || IsEditorParked();
        if (event->type() == QEvent::KeyRelease && IsEditorParked())
            return true;
        // No shortcut of the window may take the editor's keys.
        if (event->type() == QEvent::ShortcutOverride && IsEditorVisible()) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                event->accept();
                return true;
            default:
                break;
            }
        }
    }
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonPress)
        CancelEdit();
    return CDbListCtrl::eventFilter(watched, event);
}

void CMyListCtrl::OnLeftPress(const QPoint& position)
{
    if (m_bEditing)
        OnClick(position);
}

void CMyListCtrl::wheelEvent(QWheelEvent* event)
{
    if (IsEditorVisible()) {
        event->accept();
        return;
    }
    CDbListCtrl::wheelEvent(event);
}

void CMyListCtrl::scrollContentsBy(int dx, int dy)
{
    CDbListCtrl::scrollContentsBy(dx, dy);
    PlaceEditor();
}
