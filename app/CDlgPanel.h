#pragma once
#include "app/CPanel.h"

#include <QFrame>
#include <QPointer>
#include <type_traits>

// A panel that is one page dialog, covering the whole client area of the view. ReloadOp is the
// page's reload (run on every showing after the first), HideOp what the page must do before it
// is hidden (save unsaved edits); either may be nullptr. Whether one is given is told by its type:
// comparing a member pointer with nullptr is no constant under the undefined-behaviour sanitizer.
template <class T, auto ReloadOp = nullptr, auto HideOp = nullptr>
class CDlgPanel : public CPanel
{
public:
    void Create(QWidget* parent) override
    {
        if (m_bCreated)
            return;
        CPanel::Create(parent);
        m_page = new T(parent);
        // A page lives inside the view, never as a window of its own.
        m_page->setWindowFlags(Qt::Widget);
        m_page->setGeometry(ClientRect());
        m_page->show();
    }

    void Resize(int, int) override
    {
        if (m_page)
            m_page->setGeometry(ClientRect());
    }

    void Show() override
    {
        Resize(m_cx, m_cy);
        if (m_page)
            m_page->show();
    }

    void Hide() override
    {
        if (!m_page)
            return;
        if constexpr (!std::is_null_pointer_v<decltype(HideOp)>)
            (m_page->*HideOp)();
        m_page->hide();
    }

    void Refresh() override
    {
        if constexpr (!std::is_null_pointer_v<decltype(ReloadOp)>) {
            if (m_page)
                (m_page->*ReloadOp)();
        }
    }

    QWidget* GetWnd() override { return m_page; }
    T* Page() { return m_page; }

private:
    QPointer<T> m_page;
};
