#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QtGlobal>

class CEdit_Auto;
class QEvent;
class QListWidget;
class QObject;
class QWidget;
class NacPopupWindow;

// Tick (Clock::TickCount) of the last category taken with Enter; the entry dialog ignores a save
// that follows it too closely, since that Enter was meant for the popup.
extern quint32 g_nLastAutoPickTick;

// The one auto-completion popup under the completing edit. The object lives for the whole
// program; its window is made at the first key release in a completing edit and shown only
// while it has candidates. While shown, an application event filter takes Enter (and the start
// of an input-method composition) before any window sees it.
class CNacWnd
{
public:
    // Transaction type whose index is searched; the owner of the completing edit sets it.
    int m_nType = 0;
    // The target edit's rectangle on the screen when it last reported a key.
    QRect m_rcTarget;
    // Text of the last search shown (or that hid the popup).
    QString m_strLast;
    // Candidates "major > minor", item data (Qt::UserRole) = category key.
    QPointer<QListWidget> m_list;
    // The edit being completed.
    QPointer<CEdit_Auto> m_hWndTarget;

    // Makes the window when there is none; the edit becomes the target.
    void CreatePopup(CEdit_Auto* edit);
    bool HasWindow() const;
    QWidget* Window() const;
    bool IsShown() const;
    bool IsHookInstalled() const { return m_bHook; }

    // Remembers the edit and its place on the screen; the edit's keys reach the popup (queued).
    void SetTarget(CEdit_Auto* edit);
    // A key from the completing edit: Up and Down move in the shown list; anything else searches
    // the target's text and shows, updates or hides the candidates.
    void OnAutoCompleteKey(int key);
    // Hides the window and removes the filter.
    void HidePopup();
    // Ends the window (the object stays; the next key release makes a new one).
    void DestroyWindow();

private:
    friend class NacPopupWindow;
    bool HookEvent(QObject* receiver, QEvent* event);
    void Pick(int row);
    int SelectedRow() const;
    void ShowCandidates(const QString& text);
    void InstallHook();
    void RemoveHook();

    QPointer<NacPopupWindow> m_wnd;
    bool m_bHook = false;
};

extern CNacWnd g_wndNac;
