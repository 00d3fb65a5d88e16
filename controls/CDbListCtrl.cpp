/*
 * Builds the report list on a QTreeView: rows, cells and headings live in the model, while sort
 * settings, colours and the width key are kept here. A heading click goes through OnColumnClick,
 * which settles the direction and the arrow, to SortColumn, which emits aboutToSort before the
 * model reorders its rows. Colours belong to positions, not to rows, so a sort leaves them where
 * they are, and the delegate looks them up as it paints. Mouse events on the header are watched by
 * eventFilter, which starts the timer that saves the widths; those on the cells pass through
 * viewportEvent.
 */
#include "controls/CDbListCtrl.h"

#include "controls/CDbListModel.h"
#include "platform/CIniSection.h"
#include "platform/Numbers.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {
// Counted from the release of the button; another resize that ends within this time starts the
// wait again.
constexpr int kWidthSaveDelayMs = 50;

// Loading, saving and HasStoredWidths must all name the same section, so they take it from here.
QString WidthSection()
{
    return QStringLiteral("Column");
}

// Paints each cell on the background its list keeps for that position, with optional grid lines.
class CellDelegate : public QStyledItemDelegate
{
public:
    // The list is the parent too, so the delegate is deleted with the list it points to.
    explicit CellDelegate(CDbListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    // The lines go over the finished cell, on its right and bottom edges only, so that
    // neighbouring cells do not draw the same border twice.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (m_list->HasGridLines()) {
            // The painter goes on to the next cells, so the pen is put back after the lines.
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->restore();
        }
    }

    // Only the height is replaced; the width stays as measured. A height of 0 means none was set.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->RowHeight() > 0)
            size.setHeight(m_list->RowHeight());
        return size;
    }

protected:
    // The base class calls this before it draws, so a colour set here, after the base has filled
    // the option, wins over what the model gives. A cell for which GetDrawColor finds nothing
    // keeps its normal look.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        ListColor color = 0;
        if (m_list->GetDrawColor(index.row(), index.column(), &color)) {
            option->backgroundBrush = QColor::fromRgb(color);
            // Coloured cells are light; keep their text readable under a dark theme too.
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    CDbListCtrl* m_list;
};
}

CDbListCtrl::CDbListCtrl(QWidget* parent) : QTreeView(parent), m_model(new CDbListModel(this))
{
    // A column's first click therefore sorts it as ascending text unless SetSortType said
    // otherwise.
    m_nSortType.fill(SortText);
    m_bSortAsc.fill(true);

    // This also creates the selection model that the selection methods below work on.
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view measures one row and uses its height for all, which keeps long lists quick and
    // suits the single height of SetRowHeight.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Turned on, it would make the view call the model's own sort whenever the arrow changes, even
    // when ShowSortMark moves it.
    setSortingEnabled(false);

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    head->setSortIndicator(-1, Qt::AscendingOrder);
    // The mouse events of a header go to its viewport, so the filter has to sit there.
    head->viewport()->installEventFilter(this);
    connect(head, &QHeaderView::sectionClicked, this, &CDbListCtrl::OnColumnClick);
    // The signal also comes for widths set by the program. Only a resize while the button is down
    // on the header is the user's, and only that one leads to a save.
    connect(head, &QHeaderView::sectionResized, this, [this] {
        if (m_bHeaderPressed)
            m_bHeaderResized = true;
    });

    // Widths are saved a moment after a drag ends, once the header has settled.
    m_widthTimer.setSingleShot(true);
    m_widthTimer.setInterval(kWidthSaveDelayMs);
    // No key is passed, so the one given earlier is used.
    connect(&m_widthTimer, &QTimer::timeout, this, [this] { LoadSaveColumnWidths(false); });
}

CDbListCtrl::~CDbListCtrl()
{
    // The header outlives this part of the list; it must not call back into it.
    header()->viewport()->removeEventFilter(this);
    // Connections to this list would otherwise last until its QObject base is destroyed, when the
    // members their handlers use are already gone.
    disconnect(header(), nullptr, this, nullptr);
}

// Scopes may nest, as the model counts them. The list must outlive the scope, which keeps a bare
// pointer to the list's model.
CDbListCtrl::DeferredAppend::DeferredAppend(CDbListCtrl& list) : m_model(list.m_model)
{
    m_model->BeginDeferredAppend();
}

CDbListCtrl::DeferredAppend::~DeferredAppend()
{
    m_model->EndDeferredAppend();
}

void CDbListCtrl::SetMoneyColumn(int column)
{
    SetSortType(column, SortMoney);
}

void CDbListCtrl::SetNoSortColumn(int column)
{
    SetSortType(column, SortNone);
}

// Only records the type: rows already in the list stay as they are until the next sort. A column
// outside the sortable range is ignored.
void CDbListCtrl::SetSortType(int column, int type)
{
    if (column >= 0 && column < kSortColumns)
        m_nSortType[column] = type;
}

// Columns past the sortable ones read as SortNone: with kSortColumns at 20, column 19 is the last
// that can have another type.
int CDbListCtrl::GetSortType(int column) const
{
    return column >= 0 && column < kSortColumns ? m_nSortType[column] : SortNone;
}

bool CDbListCtrl::IsSortAscending(int column) const
{
    return column >= 0 && column < kSortColumns ? m_bSortAsc[column] : true;
}

// The direction turns only when the column clicked is the one sorted last. Starting fresh, a click
// on column 2 sorts it ascending and a second click descending; a click on column 3 then sorts
// that one ascending, and going back to column 2 sorts it descending again, as its stored
// direction was kept.
void CDbListCtrl::OnColumnClick(int column)
{
    if (!m_bSortEnabled || column < 0 || column >= kSortColumns || m_nSortType[column] == SortNone) {
        ShowSortMark(); // the header moved its own arrow on the click; put ours back
        return;
    }
    if (column == m_nSortCol)
        m_bSortAsc[column] = !m_bSortAsc[column];
    else
        m_nSortCol = column;
    m_bSortMarkShown = true;
    ShowSortMark();
    SortColumn(column);
}

// Section -1 stands for no column and takes the arrow away. m_nSortCol is left alone, so the last
// sorted column is still known while no arrow shows.
void CDbListCtrl::ShowSortMark()
{
    if (m_bSortMarkShown && m_nSortCol >= 0)
        header()->setSortIndicator(m_nSortCol, m_bSortAsc[m_nSortCol] ? Qt::AscendingOrder : Qt::DescendingOrder);
    else
        header()->setSortIndicator(-1, Qt::AscendingOrder);
}

// Sorts even when SetSortEnabled turned sorting off, since that only stops heading clicks. The
// arrow and m_nSortCol do not change here.
void CDbListCtrl::SortColumn(int column)
{
    if (column < 0 || column >= kSortColumns)
        return;
    // Directly connected handlers have finished when this returns, so the rows they took out or
    // filled in are what the model sorts.
    emit aboutToSort(column);
    m_model->SortRows(column, m_nSortType[column], m_bSortAsc[column]);
}

void CDbListCtrl::ClearSortMark()
{
    m_bSortMarkShown = false;
    ShowSortMark();
}

// An empty key keeps the one set before. A list that never got a key neither loads nor saves, so a
// header drag on it leaves the ini file alone.
void CDbListCtrl::LoadSaveColumnWidths(bool load, const QString& key)
{
    if (!key.isEmpty())
        m_sWidthKey = key;
    if (m_sWidthKey.isEmpty())
        return;
    CIniSection section(WidthSection());
    const int columns = GetColumnCount();
    if (load) {
        const QString value = section.GetString(m_sWidthKey);
        // An empty value counts as nothing stored, here and in HasStoredWidths.
        if (value.isEmpty())
            return;
        const QStringList fields = value.split(QLatin1Char(','));
        // The shorter of the two counts decides. With "80,120,60" stored, a list of two columns
        // takes 80 and 120, and a list of five keeps the present widths of its last two.
        for (int column = 0; column < columns && column < fields.size(); ++column)
            SetColumnWidth(column, ParseLeadingInt(fields[column]));
        return;
    }
    QStringList widths;
    for (int column = 0; column < columns; ++column)
        widths.append(QString::number(GetColumnWidth(column)));
    section.WriteString(m_sWidthKey, widths.join(QLatin1Char(',')));
}

bool CDbListCtrl::HasStoredWidths() const
{
    return !m_sWidthKey.isEmpty() && !CIniSection(WidthSection()).GetString(m_sWidthKey).isEmpty();
}

// With a style margin of 2 this gives 2 * (2 + 1) = 6 pixels for both sides together.
int CDbListCtrl::CellMargins() const
{
    // As the item view measures a cell: these margins on either side of the text.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

// Rounding down would leave the cell a fraction too narrow and cut the text short: an advance of
// 41.2 becomes 42, and margins of 6 make it 48.
int CDbListCtrl::CellWidth(const QString& text) const
{
    // The text's exact width rounded up, as the item view measures a cell.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + CellMargins();
}

// Rounds once at the end, which gives the same as the largest CellWidth of the column. The heading
// is not measured.
int CDbListCtrl::ContentsWidth(int column) const
{
    const int rows = GetItemCount();
    if (rows == 0)
        return 0;
    // Laying a text out is what costs: a report repeats amounts, names and empty cells many
    // times over, and each distinct text is measured once.
    const QFontMetricsF metrics(font());
    QSet<QString> measured;
    qreal widest = 0;
    for (int row = 0; row < rows; ++row) {
        const QString text = GetItemText(row, column);
        // A set that did not grow has met this text before, so one insert serves as both the test
        // and the record.
        const qsizetype before = measured.size();
        measured.insert(text);
        if (measured.size() != before)
            widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return static_cast<int>(std::ceil(widest)) + CellMargins();
}

// The new width is not saved by itself, since no button is down on the header. A later drag saves
// the widths of all columns, this one included.
void CDbListCtrl::WidenToContents(int column)
{
    if (column < 0 || column >= GetColumnCount() || HasStoredWidths())
        return;
    const int needed = ContentsWidth(column);
    if (needed > GetColumnWidth(column))
        SetColumnWidth(column, needed);
}

void CDbListCtrl::SetCellColor(int row, int column, ListColor color)
{
    SetColor(ListColorKey::Cell(row, column), color);
}

void CDbListCtrl::SetRowColor(int row, ListColor color)
{
    SetColor(ListColorKey::Row(row), color);
}

// The model knows nothing of colours and reports no change, so the repaint is asked for here. Qt
// gathers such requests, so colouring many cells in a row does not repaint the list each time.
void CDbListCtrl::SetColor(const QString& key, ListColor color)
{
    m_mapColor.Set(key, color);
    viewport()->update();
}

bool CDbListCtrl::GetCellColor(int row, int column, ListColor* color) const
{
    return m_mapColor.Cell(row, column, color);
}

bool CDbListCtrl::GetRowColor(int row, ListColor* color) const
{
    return m_mapColor.Row(row, color);
}

bool CDbListCtrl::GetColumnColor(int column, ListColor* color) const
{
    return m_mapColor.Column(column, color);
}

bool CDbListCtrl::GetDrawColor(int row, int column, ListColor* color) const
{
    return m_mapColor.Background(row, column, color);
}

void CDbListCtrl::ClearColorsAndItems()
{
    // Deleting the rows alone would leave their colours to whatever rows are filled in next at the
    // same positions.
    m_mapColor.Clear();
    DeleteAllItems();
    viewport()->update();
}

void CDbListCtrl::SetGridLines(bool on)
{
    m_bGridLines = on;
    viewport()->update();
}

// A negative height becomes 0, which gives the font's height back. The view keeps the heights it
// has measured, so it must lay the rows out again.
void CDbListCtrl::SetRowHeight(int pixels)
{
    m_nRowHeight = qMax(0, pixels);
    scheduleDelayedItemsLayout();
}

void CDbListCtrl::SetCheckBoxes(bool on)
{
    m_model->SetCheckable(on);
}

void CDbListCtrl::SetCheck(int row, bool checked)
{
    m_model->SetChecked(row, checked);
}

bool CDbListCtrl::GetCheck(int row) const
{
    return m_model->IsChecked(row);
}

// The model appends when the position is out of range, so the width goes to the position it
// returns: asked for column 10 in a list of three, it inserts at 3. Sort types, directions and
// colours are kept by position and do not shift along, so set them once the columns stand.
int CDbListCtrl::InsertColumn(int column, const QString& heading, int align, int width)
{
    const int at = m_model->InsertColumnAt(column, heading, align);
    if (width >= 0)
        header()->resizeSection(at, width);
    return at;
}

int CDbListCtrl::GetColumnCount() const
{
    return m_model->columnCount();
}

bool CDbListCtrl::DeleteColumn(int column)
{
    return m_model->RemoveColumnAt(column);
}

QString CDbListCtrl::GetColumnHeading(int column) const
{
    return m_model->Heading(column);
}

bool CDbListCtrl::SetColumnHeading(int column, const QString& heading)
{
    return m_model->SetHeading(column, heading);
}

int CDbListCtrl::GetColumnAlign(int column) const
{
    return m_model->Align(column);
}

int CDbListCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return header()->sectionSize(column);
}

bool CDbListCtrl::SetColumnWidth(int column, int width)
{
    // A negative width (a damaged ini value) leaves the column as it is.
    if (column < 0 || column >= GetColumnCount() || width < 0)
        return false;
    header()->resizeSection(column, width);
    return true;
}

// Counts the rows of a deferred append too, before the view has heard of them, so that a fill can
// address the rows it has just added.
int CDbListCtrl::GetItemCount() const
{
    return m_model->RowTotal();
}

int CDbListCtrl::InsertItem(int row, const QString& text)
{
    return m_model->InsertRowAt(row, text);
}

bool CDbListCtrl::DeleteItem(int row)
{
    return m_model->RemoveRowAt(row);
}

void CDbListCtrl::DeleteAllItems()
{
    m_model->RemoveAllRows();
}

bool CDbListCtrl::SetItemText(int row, int column, const QString& text)
{
    return m_model->SetText(row, column, text);
}

QString CDbListCtrl::GetItemText(int row, int column) const
{
    return m_model->Text(row, column);
}

bool CDbListCtrl::SetItemAmountText(int row, int column, const QString& text, const QString& amount)
{
    return m_model->SetAmountText(row, column, text, amount);
}

QString CDbListCtrl::GetItemAmountText(int row, int column) const
{
    return m_model->AmountText(row, column);
}

bool CDbListCtrl::SetItemData(int row, qint64 itemData)
{
    return m_model->SetRowData(row, itemData);
}

qint64 CDbListCtrl::GetItemData(int row) const
{
    return m_model->RowData(row);
}

// The selection is not given in row order, so the topmost row is searched for; -1 means nothing is
// selected.
int CDbListCtrl::GetSelectedItem() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows)
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

// Rows still held back by a deferred append are handed to the view first, because it can select
// only rows it knows. A row out of range clears the selection.
void CDbListCtrl::SelectItem(int row, bool focus)
{
    m_model->FlushAppended();
    if (row < 0 || row >= GetItemCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (focus) {
        // Moves the keyboard position only; the selection was made just above.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
}

int CDbListCtrl::GetSelectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

bool CDbListCtrl::IsItemSelected(int row) const
{
    return row >= 0 && row < GetItemCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

// Changes this row alone and leaves the rest of the selection as it is, unlike SelectItem.
void CDbListCtrl::SetItemSelected(int row, bool selected)
{
    if (row < 0 || row >= GetItemCount())
        return;
    m_model->FlushAppended();
    const auto flags = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    selectionModel()->select(m_model->index(row, 0), flags);
}

// There is no index below the last row or to the right of the last column, so both count as empty
// space.
bool CDbListCtrl::HitsRow(const QPoint& position) const
{
    return indexAt(position).isValid();
}

// A press, double-click or context menu on empty space would clear the selection or act on it;
// the pages act on the selected rows, so such events are swallowed. The header is a separate
// widget and keeps working.
void CDbListCtrl::OnLeftPress(const QPoint&)
{
}

// OnLeftPress follows a press on empty space as well, since swallowing the press does not stop the
// call, so an override must check what lies at the position. The second press of a double-click is
// another event type and does not lead there.
bool CDbListCtrl::viewportEvent(QEvent* event)
{
    const auto* mouse = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
    const bool leftPress = mouse && mouse->button() == Qt::LeftButton;
    const QPoint position = leftPress ? mouse->position().toPoint() : QPoint();
    const bool handled = ListViewportEvent(event);
    if (leftPress)
        OnLeftPress(position);
    return handled;
}

bool CDbListCtrl::ListViewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Returning true keeps the event from the tree view, which would otherwise clear the
        // selection.
        if (!HitsRow(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // A menu asked for with the keyboard passes whatever its position, as it is meant for the
        // selected rows and not for a point.
        if (menu->reason() == QContextMenuEvent::Mouse && !HitsRow(menu->pos())) {
            event->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

// A column drag ends with the button's release; the widths are saved shortly after.
bool CDbListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a double-click comes as this event. On a divider it fits the column
        // to its contents, and that width is to be saved like a dragged one.
        case QEvent::MouseButtonDblClick:
            m_bHeaderPressed = true;
            m_bHeaderResized = false;
            break;
        case QEvent::MouseButtonRelease:
            // The header resizes while the mouse moves, so the widths are final by now.
            if (m_bHeaderResized)
                m_widthTimer.start();
            m_bHeaderPressed = false;
            m_bHeaderResized = false;
            break;
        default:
            break;
        }
    }
    // The filter only watches: the header still gets its clicks and drags.
    return QTreeView::eventFilter(watched, event);
}
