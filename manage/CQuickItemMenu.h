#pragma once
#include "store/CategoryStore.h"

#include <QList>
#include <QRect>
#include <QWidget>

class QEventLoop;

// A popup menu laid out in columns: an entry with a column break starts a new column. Headers
// are shown greyed on a highlight and cannot be chosen. "&" in an entry's text marks its
// accelerator key; a key that several entries share moves between them, one that only one entry
// has chooses it.
class CQuickItemMenu : public QWidget
{
    Q_OBJECT
public:
    explicit CQuickItemMenu(const QList<QuickMenuEntry>& entries, QWidget* parent = nullptr);

    // Shows the menu at the screen point (kept on the screen) and waits until it closes; the
    // chosen entry's command, or 0 when it was dismissed.
    int Exec(const QPoint& screenPos);
    // The entry under the pointer or the keyboard; -1 for none.
    int CurrentEntry() const { return m_current; }
    QRect EntryRect(int index) const { return m_rects.value(index); }
    int ColumnCount() const { return m_columns; }
    const QList<QuickMenuEntry>& Entries() const { return m_entries; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Layout();
    int EntryAt(const QPoint& pos) const;
    bool Choosable(int index) const;
    void SetCurrent(int index);
    // The next choosable entry from the current one in the step's direction (wrapping).
    void Step(int direction);
    // The nearest choosable entry in the neighbouring column.
    void StepColumn(int direction);
    void Choose(int index);
    bool Accelerate(const QString& key);

    QList<QuickMenuEntry> m_entries;
    QList<QRect> m_rects;
    QList<int> m_column;
    QSize m_size;
    int m_columns = 0;
    int m_current = -1;
    int m_result = 0;
    QEventLoop* m_loop = nullptr;
};
