/*
 * Filters the events of a one-line edit or a memo so that its text leaves by a left-button drag,
 * while copying keys are swallowed and selecting keys are carried out here. The public
 * constructors set either m_line or m_memo, and the other methods choose their path by which one
 * is set. In eventFilter a press or double click moves m_nDragState to Pressed, a move outside the
 * cell calls StartDrag, and the end of the drag or a release brings it back to Idle. Keys go
 * through HandleKey, whose true result keeps them from the widget.
 */
#include "security/ui/CDragEdit.h"

#include <QCoreApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <array>

namespace {
// A function-local static, so the runner exists from its first use. It starts empty, and StartDrag
// then calls QDrag::exec instead.
CDragEdit::DragRunner& Runner()
{
    static CDragEdit::DragRunner runner;
    return runner;
}

// Pairs a key with the edit function that replaces the widget's own handling. The lambdas capture
// nothing, so they convert to plain function pointers.
struct LineKey {
    QKeySequence::StandardKey key;
    void (*apply)(QLineEdit& edit);
};

// A masked cell gives away no word boundaries: its word moves go to the ends, as Qt's own do.
bool Masked(const QLineEdit& edit)
{
    // Any mode but Normal counts as masked, so NoEcho and PasswordEchoOnEdit do too.
    return edit.echoMode() != QLineEdit::Normal;
}

// Selections and undo done through the edit's functions, which publish nothing.
const std::array<LineKey, 13> kLineKeys{{
    {QKeySequence::SelectAll, [](QLineEdit& e) { e.selectAll(); }},
    {QKeySequence::SelectNextChar, [](QLineEdit& e) { e.cursorForward(true); }},
    {QKeySequence::SelectPreviousChar, [](QLineEdit& e) { e.cursorBackward(true); }},
    {QKeySequence::SelectNextWord, [](QLineEdit& e) { Masked(e) ? e.end(true) : e.cursorWordForward(true); }},
    {QKeySequence::SelectPreviousWord, [](QLineEdit& e) { Masked(e) ? e.home(true) : e.cursorWordBackward(true); }},
    {QKeySequence::SelectStartOfLine, [](QLineEdit& e) { e.home(true); }},
    {QKeySequence::SelectStartOfBlock, [](QLineEdit& e) { e.home(true); }},
    {QKeySequence::SelectStartOfDocument, [](QLineEdit& e) { e.home(true); }},
    {QKeySequence::SelectEndOfLine, [](QLineEdit& e) { e.end(true); }},
    {QKeySequence::SelectEndOfBlock, [](QLineEdit& e) { e.end(true); }},
    {QKeySequence::SelectEndOfDocument, [](QLineEdit& e) { e.end(true); }},
    {QKeySequence::Undo, [](QLineEdit& e) { e.undo(); }},
    {QKeySequence::Redo, [](QLineEdit& e) { e.redo(); }},
}};

// A selecting key and the cursor move it stands for. HandleMemoKey makes the move with the anchor
// kept, which is what turns it into a selection.
struct MemoSelectKey {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation move;
};

// Select-all, undo and redo are not single cursor moves, so HandleMemoKey tests them before it
// walks this table.
const std::array<MemoSelectKey, 12> kMemoSelectKeys{{
    {QKeySequence::SelectNextChar, QTextCursor::Right},
    {QKeySequence::SelectPreviousChar, QTextCursor::Left},
    {QKeySequence::SelectNextWord, QTextCursor::WordRight},
    {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft},
    {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine},
    {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine},
    {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock},
    {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock},
    {QKeySequence::SelectStartOfDocument, QTextCursor::Start},
    {QKeySequence::SelectEndOfDocument, QTextCursor::End},
    {QKeySequence::SelectPreviousLine, QTextCursor::Up},
    {QKeySequence::SelectNextLine, QTextCursor::Down},
}};

// Keys that would put the text on the clipboard, or that change nothing a cell needs.
bool IsRefusedKey(const QKeyEvent& event, bool singleLine)
{
    // True here ends in eventFilter returning true, so the widget never sees the key.
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut))
        return true;
    if (event.key() == Qt::Key_Direction_L || event.key() == Qt::Key_Direction_R)
        return true;
    // The line edit copies what these delete; with Ctrl, Up and Down only publish its selection.
    return singleLine
        && (event.matches(QKeySequence::DeleteEndOfLine) || event.matches(QKeySequence::DeleteCompleteLine)
            || ((event.modifiers() & Qt::ControlModifier) && (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down)));
}
}

// The common part of both public constructors. The cell becomes the parent, so the filter is
// destroyed with it. A memo receives its keys itself but its mouse events on the viewport, which
// is why two widgets may need watching; a line edit passes itself twice and gets one filter.
CDragEdit::CDragEdit(QWidget* cell, QWidget* mouseTarget) : QObject(cell), m_cell(cell)
{
    setObjectName(QStringLiteral("dragEdit"));
    cell->installEventFilter(this);
    if (mouseTarget != cell)
        mouseTarget->installEventFilter(this);
    // Nothing is dropped into a cell, and no menu offers to copy.
    cell->setAcceptDrops(false);
    mouseTarget->setAcceptDrops(false);
    cell->setContextMenuPolicy(Qt::PreventContextMenu);
    mouseTarget->setContextMenuPolicy(Qt::PreventContextMenu);
}

CDragEdit::CDragEdit(QLineEdit* edit) : CDragEdit(edit, edit)
{
    m_line = edit;
    // Keeps the line edit from starting its own drag of selected text beside the one StartDrag
    // makes.
    edit->setDragEnabled(false);
}

CDragEdit::CDragEdit(QPlainTextEdit* memo) : CDragEdit(memo, memo->viewport())
{
    m_memo = memo;
}

QString CDragEdit::Text() const
{
    // text() returns the real content whatever the echo mode; displayText() would give the mask
    // characters for a masked cell.
    return m_line ? m_line->text() : m_memo->toPlainText();
}

QString CDragEdit::GetTextNoDash() const
{
    // For example "12-34\r\n56" becomes "1234 56". The pair "\r\n" has to be replaced before the
    // single characters, or one line break would leave two spaces.
    QString text = Text();
    text.remove(QLatin1Char('-'));
    // One line: a drop on a terminal runs nothing.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Each remaining break becomes one space, so an empty line between two others leaves two
    // spaces.
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(lineBreak, QLatin1Char(' '));
    return text;
}

// A QPixmap needs the GUI application object, so the first call has to come after that has been
// created.
const QPixmap& CDragEdit::GetDropCursor()
{
    // An arrow carrying a small card; the hot spot is the picture's centre, where the arrow points.
    static const QPixmap cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(255, 224, 120));
        // The card is painted before the arrow, so the arrow covers the part where they overlap.
        painter.drawRoundedRect(QRectF(17.5, 19.5, 13, 10), 2, 2);
        painter.drawLine(QPointF(20, 23), QPointF(28, 23));
        painter.drawLine(QPointF(20, 26), QPointF(25, 26));
        painter.setBrush(Qt::white);
        // The first point is the arrow's tip, at (16, 16), half of the 32 by 32 picture. Moving it
        // would separate the visible tip from the centre.
        const QPointF arrow[] = {{16, 16}, {16, 29}, {19, 26}, {21.5, 31}, {23.5, 30}, {21, 25}, {25, 25}};
        painter.drawPolygon(arrow, static_cast<int>(std::size(arrow)));
        return pixmap;
    }();
    return cursor;
}

CDragEdit::DragRunner CDragEdit::SetDragRunner(DragRunner runner)
{
    // The old runner is moved out and the slot is assigned right after, so the moved-from function
    // is never called. Passing an empty runner brings QDrag::exec back.
    DragRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

bool CDragEdit::IsOutside(QWidget* watched, const QMouseEvent& event) const
{
    const QPoint position = event.position().toPoint();
    // The event's position is relative to the watched widget. For a memo that is the viewport, so
    // the point is mapped to the memo first, and its frame and scroll bars still count as inside.
    // In a cell 100 pixels wide, x = 99 is inside and x = 100 is outside.
    const QPoint inCell = watched == m_cell ? position : watched->mapTo(m_cell, position);
    return !m_cell->rect().contains(inCell);
}

void CDragEdit::SelectAll()
{
    if (m_line)
        m_line->selectAll();
    else
        m_memo->selectAll();
}

void CDragEdit::Deselect()
{
    if (m_line) {
        m_line->deselect();
    } else {
        // textCursor() returns a copy, so the change takes effect only through setTextCursor.
        // Clearing drops the anchor and leaves the caret where it was.
        QTextCursor cursor = m_memo->textCursor();
        if (cursor.hasSelection()) {
            cursor.clearSelection();
            m_memo->setTextCursor(cursor);
        }
    }
}

// Runs one drag from start to end and returns when it is over. The state changes first, because
// eventFilter starts a drag only from Pressed; a move that arrives during this one therefore
// cannot start a second.
void CDragEdit::StartDrag()
{
    m_nDragState = Dragging;
    // Shows what goes; selected without publishing it.
    SelectAll();
    // Emitted before the text is read, so directly connected slots have run by the time
    // GetTextNoDash collects it.
    emit dragStarted();

    auto* mime = new QMimeData;
    mime->setText(GetTextNoDash());
    // A guarded pointer, because a runner gets the drag by reference and may have it deleted; it
    // is tested before deleteLater. The drag takes ownership of the mime data in the next step.
    QPointer<QDrag> drag = new QDrag(m_cell);
    drag->setMimeData(mime);
    drag->setDragCursor(GetDropCursor(), Qt::CopyAction);
    // Events are handled while the drag runs, and one of them may destroy the cell and this object
    // with it. After the run no member may be touched until this pointer has been checked, and
    // dragFinished is not emitted if the object is gone.
    QPointer<CDragEdit> self(this);
    if (Runner()) {
        Runner()(*drag);
        if (drag)
            drag->deleteLater();
    } else {
        // Qt disposes of the drag itself: under X11 the other program asks for the text only after
        // exec() has returned, and the drag must still hold it then.
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    if (!self)
        return;
    // The drag takes the mouse over, so the release that ends it may never reach eventFilter; the
    // state is reset here for that reason.
    m_nDragState = Idle;
    Deselect();
    emit dragFinished();
}

// Does the first table entry that matches and reports the key as handled. False leaves the key to
// the edit, which is how ordinary typing gets through.
bool CDragEdit::HandleLineKey(QKeyEvent& event)
{
    for (const LineKey& entry : kLineKeys) {
        if (event.matches(entry.key)) {
            // Undo and redo change the text, so a read-only edit skips them, yet the key is still
            // swallowed. The selecting keys work in both modes.
            const bool edits = entry.key == QKeySequence::Undo || entry.key == QKeySequence::Redo;
            if (!edits || !m_line->isReadOnly())
                entry.apply(*m_line);
            return true;
        }
    }
    return false;
}

bool CDragEdit::HandleMemoKey(QKeyEvent& event)
{
    if (event.matches(QKeySequence::SelectAll)) {
        m_memo->selectAll();
        return true;
    }
    if (event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo)) {
        if (!m_memo->isReadOnly())
            event.matches(QKeySequence::Undo) ? m_memo->undo() : m_memo->redo();
        return true;
    }
    for (const MemoSelectKey& entry : kMemoSelectKeys) {
        if (event.matches(entry.key)) {
            // Works on a copy of the cursor and hands it back. With the anchor at 3 and the caret
            // at 5, SelectNextChar moves the caret to 6 and the selection runs from 3 to 6.
            QTextCursor cursor = m_memo->textCursor();
            cursor.movePosition(entry.move, QTextCursor::KeepAnchor);
            m_memo->setTextCursor(cursor);
            m_memo->ensureCursorVisible();
            return true;
        }
    }
    return false;
}

bool CDragEdit::HandleKey(QKeyEvent& event)
{
    // Refusals come first, so a refused key cannot reach the tables. What neither the refusals nor
    // the tables match returns false and goes on to the widget.
    if (IsRefusedKey(event, m_line != nullptr))
        return true;
    return m_line ? HandleLineKey(event) : HandleMemoKey(event);
}

// Needs m_line, which eventFilter checks before calling. True means that the release has already
// been delivered here, so Qt must not deliver it again.
bool CDragEdit::ReleaseWithoutPublishing(QObject* watched, QMouseEvent& event)
{
    // Without a selection there is nothing to publish, and the release takes its normal way.
    if (!m_line->hasSelectedText())
        return false;
    const int start = m_line->selectionStart();
    const int length = m_line->selectionLength();
    // selectionStart() is the lower end whichever way the selection was made, so the side the
    // caret is on has to be remembered separately.
    const bool cursorAtStart = m_line->cursorPosition() == start;
    m_line->deselect();
    // sendEvent passes through this filter again; the flag makes eventFilter let the same release
    // go straight to the edit.
    m_forwarding = true;
    QCoreApplication::sendEvent(watched, &event);
    m_forwarding = false;
    // A negative length puts the caret at the lower end. For a selection from 2 to 5 with the
    // caret at 2, setSelection(5, -3) restores both the range and the caret.
    if (cursorAtStart)
        m_line->setSelection(start + length, -length);
    else
        m_line->setSelection(start, length);
    return true;
}

bool CDragEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_forwarding)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton) {
            m_nDragState = Pressed;
            // A press inside the memo's selection would start the memo's own drag of it.
            if (m_memo)
                Deselect();
        }
        // The press goes on to the widget, so it can still take the focus and place the caret.
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // Selecting a word by double click would publish it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Qt sends the double click in place of the second press, so it has to arm the drag as
            // a press does. Without this, double-clicking and pulling out would do nothing.
            m_nDragState = Pressed;
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (!(mouse.buttons() & Qt::LeftButton))
            return false;
        // Only Pressed may start a drag: a button that went down elsewhere leaves the state Idle,
        // and its moves are merely swallowed.
        if (m_nDragState == Pressed && IsOutside(static_cast<QWidget*>(watched), mouse))
            StartDrag();
        // The button held never selects: leaving the cell drags it out.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() != Qt::LeftButton)
            return false;
        // Covers a press that never left the cell, so later moves do not find a stale Pressed.
        m_nDragState = Idle;
        return m_line ? ReleaseWithoutPublishing(watched, mouse) : false;
    }
    case QEvent::KeyPress:
        // The viewport is watched for its mouse events; keys are handled on the cell itself.
        return watched == m_cell && HandleKey(static_cast<QKeyEvent&>(*event));
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
