#pragma once
#include <QObject>
#include <QPointer>

class QHeaderView;

// Locks a list's column widths against the mouse: over the header the divider cursor never shows,
// a divider cannot be dragged and a double click on it does not fit the column. Clicks on the
// headings still reach the list. Works on the header's viewport, where its mouse input arrives.
class CHeaderLock : public QObject
{
    Q_OBJECT
public:
    // With deleteSelf the lock deletes itself once the header is destroyed.
    explicit CHeaderLock(bool deleteSelf = false);
    ~CHeaderLock() override;
    CHeaderLock(const CHeaderLock&) = delete;
    CHeaderLock& operator=(const CHeaderLock&) = delete;

    // False for a missing header, or one already locked by this object.
    bool SubclassWindow(QHeaderView* header);
    // Lets the header go again, when it still exists.
    void UnsubclassWindow();
    // The header exists and is still locked by this object.
    bool IsSubclassed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnHeaderDestroyed();

    bool m_bSubclassed = false;
    bool m_bDeleteSelf = false;
    QPointer<QHeaderView> m_header;
    QPointer<QWidget> m_viewport;
};
