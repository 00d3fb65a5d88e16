#include "controls/CHeaderLock.h"

#include <QEvent>
#include <QHeaderView>

CHeaderLock::CHeaderLock(bool deleteSelf) : m_bDeleteSelf(deleteSelf)
{
}

CHeaderLock::~CHeaderLock()
{
    if (m_bSubclassed)
        UnsubclassWindow();
}

bool CHeaderLock::SubclassWindow(QHeaderView* header)
{
    if (!header || m_bSubclassed)
        return false;
    QWidget* viewport = header->viewport();
    if (!viewport)
        return false;
    viewport->installEventFilter(this);
    // A divider cursor the header set before would stay: it is only changed on mouse moves.
    header->unsetCursor();
    m_header = header;
    m_viewport = viewport;
    connect(header, &QObject::destroyed, this, &CHeaderLock::OnHeaderDestroyed);
    m_bSubclassed = true;
    return true;
}

void CHeaderLock::UnsubclassWindow()
{
    m_bSubclassed = false;
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    if (m_header)
        disconnect(m_header, nullptr, this, nullptr);
    m_header = nullptr;
    m_viewport = nullptr;
}

bool CHeaderLock::IsSubclassed() const
{
    return m_bSubclassed && m_header && m_viewport;
}

bool CHeaderLock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport) {
        switch (event->type()) {
        // The header shows the divider cursor and drags dividers while the mouse moves, and fits
        // a column on a double click; without them the widths stay as the list set them.
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CHeaderLock::OnHeaderDestroyed()
{
    m_bSubclassed = false;
    m_header = nullptr;
    m_viewport = nullptr;
    if (m_bDeleteSelf)
        deleteLater();
}
