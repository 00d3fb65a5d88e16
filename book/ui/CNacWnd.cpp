#include "book/ui/CNacWnd.h"

#include "book/ui/CEdit_Auto.h"
#include "book/ItemIndex.h"
#include "controls/Widgets.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

quint32 g_nLastAutoPickTick = 0;
CNacWnd g_wndNac;

namespace {
constexpr int PopupHeight = 200;
constexpr int MinPopupWidth = 200;
}

// The popup's window: a frameless tool tip window (never activated, so the edit keeps the
// focus) holding the candidate list. It receives the edits' keys and, while installed, filters
// the application's events for g_wndNac.
class NacPopupWindow : public QWidget
{
public:
    explicit NacPopupWindow(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("nacPopup"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        list = NewList(this, QStringLiteral("candidateList"));
        list->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(list);
        resize(0, 0);
    }

    QListWidget* list;

    void OnKey(int key) { g_wndNac.OnAutoCompleteKey(key); }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        return g_wndNac.HookEvent(receiver, e);
    }
};

void CNacWnd::CreatePopup(CEdit_Auto* edit)
{
    if (!m_wnd) {
        // Owned by the main window when there is one, so it lives as long as the program.
        QWidget* owner = qobject_cast<QWidget*>(MainFrameObject());
        m_wnd = new NacPopupWindow(owner);
        m_list = m_wnd->list;
        m_bHook = false;
    }
    m_hWndTarget = edit;
}

bool CNacWnd::HasWindow() const
{
    return !m_wnd.isNull();
}

QWidget* CNacWnd::Window() const
{
    return m_wnd.data();
}

bool CNacWnd::IsShown() const
{
    return m_wnd && m_wnd->isVisible();
}

void CNacWnd::SetTarget(CEdit_Auto* edit)
{
    m_hWndTarget = edit;
    m_rcTarget = QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    // Queued, as the key waits for the edit to finish its own handling; one connection per edit.
    if (m_wnd)
        QObject::connect(edit, &CEdit_Auto::autoCompleteKey, m_wnd.data(), &NacPopupWindow::OnKey,
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
}

int CNacWnd::SelectedRow() const
{
    if (!m_list)
        return -1;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void CNacWnd::OnAutoCompleteKey(int key)
{
    if (!m_wnd)
        return;
    if (IsShown() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int count = m_list->count();
        if (count == 0)
            return;
        const int row = SelectedRow();
        int next = 0;
        if (row >= 0 && key == Qt::Key_Down)
            next = row == count - 1 ? 0 : row + 1;
        else if (row >= 0)
            next = row == 0 ? count - 1 : row - 1;
        m_list->setCurrentRow(next);
        return;
    }

    const int width = std::max(m_rcTarget.width(), MinPopupWidth);
    m_wnd->setGeometry(m_rcTarget.left(), m_rcTarget.top() + m_rcTarget.height() + 1, width, PopupHeight);

    const QString text = m_hWndTarget ? m_hWndTarget->SearchText() : QString();
    if (text.isEmpty()) {
        if (IsShown())
            HidePopup();
        return;
    }
    if (!IsShown()) {
        ShowCandidates(text);
        if (m_list->count() > 0) {
            m_wnd->show();
            m_wnd->raise();
            InstallHook();
        }
        return;
    }
    if (text == m_strLast)
        return;
    // The list always follows the text as it stands, also when it got shorter again.
    ShowCandidates(text);
    if (m_list->count() == 0)
        HidePopup();
}

void CNacWnd::ShowCandidates(const QString& text)
{
    m_strLast = text;
    m_list->clear();
    for (const ItemCandidate& candidate : SearchItemIndex(text, m_nType)) {
        auto* item = new QListWidgetItem(candidate.text, m_list);
        item->setData(Qt::UserRole, candidate.key);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void CNacWnd::HidePopup()
{
    if (m_wnd)
        m_wnd->hide();
    RemoveHook();
}

void CNacWnd::DestroyWindow()
{
    RemoveHook();
    delete m_wnd.data();
    m_hWndTarget = nullptr;
    m_strLast.clear();
    m_rcTarget = QRect();
}

void CNacWnd::InstallHook()
{
    if (m_bHook || !m_wnd)
        return;
    qApp->installEventFilter(m_wnd);
    m_bHook = true;
}

void CNacWnd::RemoveHook()
{
    if (m_bHook && m_wnd)
        qApp->removeEventFilter(m_wnd);
    m_bHook = false;
}

void CNacWnd::Pick(int row)
{
    if (!m_hWndTarget || !m_list || row < 0 || row >= m_list->count())
        return;
    m_hWndTarget->PickCategory(m_list->item(row)->data(Qt::UserRole).toInt());
}

bool CNacWnd::HookEvent(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const int row = SelectedRow();
        if (row >= 0) {
            g_nLastAutoPickTick = Clock::TickCount();
            Pick(row);
        }
        HidePopup();
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // A composition that starts is a key the input method took: a candidate under the mouse
        // is picked and the popup closes. The event itself goes on, so the syllable is not lost.
        const auto* ime = static_cast<QInputMethodEvent*>(event);
        const auto* edit = qobject_cast<const CEdit_Auto*>(receiver);
        const bool starts = !ime->preeditString().isEmpty() && (!edit || edit->Preedit().isEmpty());
        if (!starts)
            return false;
        const QPoint cursor = QCursor::pos();
        if (IsShown() && m_wnd->geometry().contains(cursor)) {
            const QListWidgetItem* item = m_list->itemAt(m_list->viewport()->mapFromGlobal(cursor));
            if (item)
                Pick(m_list->row(item));
        }
        HidePopup();
    }
    return false;
}
