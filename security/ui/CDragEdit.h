#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QDrag;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QPixmap;
class QPlainTextEdit;
class QWidget;

// Lets the text of a vault cell (a one-line edit or the memo) be dragged out into another
// program: pressing the left button in the cell and leaving it with the button held starts a
// text drag of the cell's real text, also when the cell shows it masked. The receiving program or
// browser field inserts it. Dragging is the only way out: the cell never puts its text on the
// clipboard or in the X11 primary selection (copy and cut do nothing, selections made with the
// keyboard or the mouse are never published).
class CDragEdit : public QObject
{
    Q_OBJECT
public:
    enum DragState { Idle = 0, Pressed = 1, Dragging = 2 };

    // Watches the cell; parented to it.
    explicit CDragEdit(QLineEdit* edit);
    explicit CDragEdit(QPlainTextEdit* memo);

    // What a drag carries: the cell's text without any "-" (a web field cannot be told from a
    // program's edit, and banking is done in browsers), on one line.
    QString GetTextNoDash() const;
    int DragState() const { return m_nDragState; }

    // The cursor shown while a number is dragged; made once.
    static const QPixmap& GetDropCursor();

    // Runs a prepared drag and returns its result in place of QDrag::exec (tests); the drag is then
    // disposed of here, while one that exec() ran is left to Qt. Returns the previous runner.
    using DragRunner = std::function<Qt::DropAction(QDrag&)>;
    static DragRunner SetDragRunner(DragRunner runner);

signals:
    void dragStarted();
    void dragFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDragEdit(QWidget* cell, QWidget* mouseTarget);
    QString Text() const;
    bool IsOutside(QWidget* watched, const QMouseEvent& event) const;
    void StartDrag();
    void SelectAll();
    void Deselect();
    // Keys that would copy the text or publish a selection are done here without doing so.
    bool HandleKey(QKeyEvent& event);
    bool HandleLineKey(QKeyEvent& event);
    bool HandleMemoKey(QKeyEvent& event);
    // The line edit publishes its selection when the left button goes up: it is let through with
    // the selection taken away and given back after.
    bool ReleaseWithoutPublishing(QObject* watched, QMouseEvent& event);

    QWidget* m_cell;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    int m_nDragState = Idle;
    bool m_forwarding = false;
};
