#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>

class QTreeView;
class QWidget;

// An in-place editor standing over one cell of a list: the cell brought into sight first, the
// editor placed from the cell's left edge, as wide as its column and cut at the viewport's right
// edge, and kept over the cell while the list scrolls. The editor belongs to the list's viewport;
// this object only follows it.
class CellOverlay : public QObject
{
    Q_OBJECT
public:
    explicit CellOverlay(QTreeView* view);

    // Scrolls the row into view and, when the cell's left edge lies outside the viewport, the list
    // sideways by as much. False when the list has no such cell.
    bool ScrollIntoView(int row, int column);
    // The rectangle an editor of the cell takes, in viewport coordinates; empty for no such cell.
    QRect CellRect(int row, int column) const;
    // The editor now standing over the cell (nullptr: none).
    void Attach(QWidget* editor, int row, int column);
    QWidget* Editor() const { return m_editor; }
    int Row() const { return m_row; }
    int Column() const { return m_column; }

signals:
    // The user scrolled the list (scroll bar or wheel) while an editor stood over a cell.
    void userScrolled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The editor follows its cell; a size it has taken since (a widened edit) stays.
    void Follow();

    QTreeView* m_view;
    QPointer<QWidget> m_editor;
    int m_row = -1;
    int m_column = -1;
};
