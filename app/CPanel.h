#pragma once
#include <QFrame>
#include <QPointer>
#include <QWidget>

// One of the main view's panels: created on its first showing, refreshed on every later one.
class CPanel
{
public:
    CPanel() = default;
    virtual ~CPanel() = default;
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    // Builds the panel's window(s) inside the parent. Implementations call this first and do
    // nothing when the panel was already created.
    virtual void Create(QWidget* parent)
    {
        m_pParent = parent;
        m_bCreated = true;
    }
    // Lays the panel out for a client area of cx × cy.
    virtual void Resize(int cx, int cy) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Reloads the panel's data from the book.
    virtual void Refresh() = 0;
    virtual QWidget* GetWnd() = 0;

    void SetSize(int cx, int cy)
    {
        m_cx = cx;
        m_cy = cy;
        Resize(cx, cy);
    }

    bool IsCreated() const { return m_bCreated; }

protected:
    // The parent's client area, inside the view's sunken edge.
    QRect ClientRect() const
    {
        if (!m_pParent)
            return {};
        if (auto* frame = qobject_cast<const QFrame*>(m_pParent.data()))
            return frame->contentsRect();
        return m_pParent->rect();
    }

    int m_cx = 0;
    int m_cy = 0;
    QPointer<QWidget> m_pParent;
    bool m_bCreated = false;
};

// A panel with a right-hand column that the user widens by dragging a strip (the calendar's
// day panes).
class ISplitPanel
{
public:
    virtual ~ISplitPanel() = default;
    virtual void SetPaneWidth(int width) = 0;
};
