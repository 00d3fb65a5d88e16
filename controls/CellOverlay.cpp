/*
 * Keeps an editor widget standing over one tree view cell. Scroll bar and header signals all lead
 * to Follow, which asks CellRect where the cell now is and moves the attached editor there.
 * Scrolling by the user is also reported through userScrolled.
 */
#include "controls/CellOverlay.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

CellOverlay::CellOverlay(QTreeView* view) : QObject(view), m_view(view)
{
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::valueChanged, this, &CellOverlay::Follow);
        // actionTriggered comes from handling the bar, not from setValue, so the scrolling in
        // ScrollIntoView moves the editor without emitting userScrolled.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
            if (m_editor)
                emit userScrolled();
        });
    }
    connect(view->header(), &QHeaderView::sectionResized, this, &CellOverlay::Follow);
    view->viewport()->installEventFilter(this);
}

bool CellOverlay::ScrollIntoView(int row, int column)
{
    const QModelIndex index = m_view->model()->index(row, column);
    if (!index.isValid())
        return false;
    m_view->scrollTo(index);
    const int left = m_view->visualRect(index).left();
    // left is in viewport coordinates, so it is also the distance to shift: with the bar at 100
    // and left at -30, the bar goes to 70.
    if (left < 0 || left > m_view->viewport()->width()) {
        QScrollBar* bar = m_view->horizontalScrollBar();
        bar->setValue(bar->value() + left);
    }
    return true;
}

QRect CellOverlay::CellRect(int row, int column) const
{
    const QModelIndex index = m_view->model()->index(row, column);
    if (!index.isValid())
        return {};
    QRect rect = m_view->visualRect(index);
    rect.setWidth(m_view->columnWidth(column));
    // QRect::right is the last pixel inside, hence the - 1: left 250 and width 100 in a viewport
    // 300 wide give right 299, width 50.
    rect.setRight(qMin(rect.right(), m_view->viewport()->width() - 1));
    return rect;
}

void CellOverlay::Attach(QWidget* editor, int row, int column)
{
    m_editor = editor;
    m_row = row;
    m_column = column;
}

void CellOverlay::Follow()
{
    if (!m_editor)
        return;
    const QRect rect = CellRect(m_row, m_column);
    if (rect.isValid())
        m_editor->move(rect.topLeft());
}

bool CellOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && m_editor && watched == m_view->viewport())
        emit userScrolled();
    // The wheel event is only observed; passing it on lets the view scroll.
    return QObject::eventFilter(watched, event);
}
