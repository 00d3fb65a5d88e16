#pragma once
#include "app/FrameHooks.h"
#include "platform/MessageBox.h"

#include <QHash>
#include <QMainWindow>

class CChildView;
class CStatusBarCtrlEx;
class QAction;
class QTimer;
class QToolBar;

// The one main window: menu, panel toolbar, status bar and the view with its eight panels.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 600;
    static constexpr int kMinHeight = 480;
    // The two one-shot timers after creation and after each re-login.
    static constexpr int kTimerLastPanel = 101;     // 50 ms: the panel shown at the last close
    static constexpr int kTimerDueSchedules = 102;  // 500 ms: the schedules due today

    explicit CMainFrame(FrameHooks hooks, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the view, toolbar, menu and status bar and starts the timers; false when the window
    // cannot be built (the program then ends).
    bool Create();
    // Shows the window as it was at the last close (maximised, or at the saved rectangle).
    void ShowWithSavedPlacement();

    // Runs a menu, toolbar or posted command.
    void OnCommand(int id);
    void OnLogout();

    static QString CaptionFor(const QString& user);

    CChildView* View() const { return m_view; }
    CStatusBarCtrlEx* StatusBarEx() const { return m_statusBar; }
    QToolBar* PanelToolBar() const { return m_toolBar; }
    // The toolbar's action of a command, else the menu's; nullptr when the command has none.
    QAction* CommandAction(int id) const { return m_actions.value(id); }

signals:
    // The window was closed and its placement saved: the program ends.
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool BuildPanelToolbar();
    void BuildMenu();
    QAction* AddCommand(int id, const QString& caption);
    void UpdateCaption();
    void StartTimers();
    void StopTimers();
    void UpdatePanelChecks();
    void SavePlacement();

    void OnLastPanelTimer();
    void OnDueSchedulesTimer();
    void OnHelp();
    void OnFeedback();
    void OnCalculator();
    void OnUpdateHistory();
    void OnAbout();
    void OnFilePrint();
    void OnOptions();
    void OnChangePassword();
    void OnAnniversaries();
    void OnMemoAdmin();
    // After a dialog that changed what the calendar shows.
    void RefreshCalendarPanel();
    void OnSecurity();

    FrameHooks m_hooks;
    CChildView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    CStatusBarCtrlEx* m_statusBar = nullptr;
    QTimer* m_timerLastPanel = nullptr;
    QTimer* m_timerDueSchedules = nullptr;
    QHash<int, QAction*> m_actions;
};
