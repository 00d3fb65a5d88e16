/*
 * Runs the main window: Create() assembles the view, toolbar, status bar and menu, then starts two
 * one-shot timers that show the last panel and offer due schedules. Actions and posted command
 * messages meet in OnCommand(), which switches panels through one table or opens a dialog, and
 * then sets the toolbar checks again. What depends on the user goes through the optional hooks in
 * m_hooks. Logging out and closing both stop the timers and hide the panel before anything else,
 * so its edits are saved while the user's book is still the current one.
 */
#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "app/CChildView.h"
#include "app/CPWBApp.h"
#include "app/CStatusBarCtrlEx.h"
#include "book/ui/CDlgAutoTrans.h"
#include "book/ui/CDlgDayInfo.h"
#include "book/ui/CDlgMemoAdmin.h"
#include "controls/CDlgOption.h"
#include "controls/CDlgTest.h"
#include "controls/WebPages.h"
#include "controls/Widgets.h"
#include "manage/CodeFileCommands.h"
#include "platform/AppPaths.h"
#include "platform/CIniSection.h"
#include "platform/COption.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "res/Resources.h"
#include "security/ui/CDlgChangePass.h"
#include "security/ui/CDlgSecurity.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QNetworkInformation>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <array>

namespace {
// Side of one toolbar picture in logical pixels; the double-size strip holds 32 by 32 pixels for
// each.
constexpr int kPictureSize = 16;

struct PanelCommand {
    int command;
    int panel;
};
// The check state of these commands follows the current panel.
constexpr std::array<PanelCommand, 8> kPanelCommands{{
    {Cmd::PanelItem, CChildView::PanelItem},
    {Cmd::PanelCalendar, CChildView::PanelCalendar},
    {Cmd::PanelAccountKind, CChildView::PanelAccountKind},
    {Cmd::PanelAccount, CChildView::PanelAccount},
    {Cmd::PanelTransList, CChildView::PanelTransList},
    {Cmd::PanelReport, CChildView::PanelReport},
    {Cmd::Feedback, CChildView::PanelFeedback},
    {Cmd::PanelBudget, CChildView::PanelBudget},
}};

// Returns -1 for a command without a panel; OnCommand() and the toolbar's checkable state both
// rest on that.
int PanelOfCommand(int command)
{
    for (const PanelCommand& entry : kPanelCommands) {
        if (entry.command == command)
            return entry.panel;
    }
    return -1;
}

struct ToolButton {
    int command;
    QString caption;
    QString name;
};

// The number of entries also sets the least strip width: ten buttons of 16 pixels need 160, or
// BuildPanelToolbar() fails.
QList<ToolButton> ToolButtons()
{
    // Button i shows picture i of the strip.
    return {
        {Cmd::PanelItem, QStringLiteral("항목설정"), QStringLiteral("itemAction")},
        {Cmd::PanelAccountKind, QStringLiteral("자산코드설정"), QStringLiteral("accountKindAction")},
        {Cmd::PanelAccount, QStringLiteral("자산,계정설정"), QStringLiteral("accountAction")},
        {Cmd::PanelCalendar, QStringLiteral("가계부쓰기(달력)"), QStringLiteral("calendarAction")},
        {Cmd::PanelTransList, QStringLiteral("가계부쓰기(그리드)"), QStringLiteral("transListAction")},
        {Cmd::PanelBudget, QStringLiteral("예산,결산"), QStringLiteral("budgetAction")},
        {Cmd::PanelReport, QStringLiteral("리포트,차트"), QStringLiteral("reportAction")},
        {Cmd::Options, QStringLiteral("옵션"), QStringLiteral("optionsAction")},
        {Cmd::Calculator, QStringLiteral("계산기"), QStringLiteral("calculatorAction")},
        {Cmd::Feedback, QStringLiteral("피드백"), QStringLiteral("feedbackAction")},
    };
}

// Any connection but a plainly missing one counts: the browser reports its own failures.
bool InternetConnected()
{
    // A backend is loaded only when none is there yet. If that fails nothing is known, which
    // counts as connected; past this point instance() is not null.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const auto reachability = QNetworkInformation::instance()->reachability();
    // An unknown state and a site-only network both pass as connected.
    return reachability != QNetworkInformation::Reachability::Disconnected
        && reachability != QNetworkInformation::Reachability::Local;
}

QString SystemCalculator()
{
    // The first program found wins, so the order of the names is the preference.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk"}) {
        const QString path = Shell::FindProgram(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}
}

CMainFrame::CMainFrame(FrameHooks hooks, QWidget* parent) : QMainWindow(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("mainFrame"));
    setMinimumSize(kMinWidth, kMinHeight);
    // This size stands when ShowWithSavedPlacement() finds no usable rectangle.
    resize(1024, 720);
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create()
{
    m_view = new CChildView(this, m_hooks.makePanel);
    setCentralWidget(m_view);

    // A failure here leaves the status bar and timers null, which is why later code tests them.
    if (!BuildPanelToolbar())
        return false;

    m_statusBar = new CStatusBarCtrlEx(m_hooks.status, this);
    setStatusBar(m_statusBar);

    BuildMenu();
    setWindowIcon(CPWBApp::ProgramIcon());

    UpdateCaption();

    m_timerLastPanel = new QTimer(this);
    m_timerLastPanel->setObjectName(QStringLiteral("lastPanelTimer"));
    m_timerLastPanel->setSingleShot(true);
    connect(m_timerLastPanel, &QTimer::timeout, this, &CMainFrame::OnLastPanelTimer);
    m_timerDueSchedules = new QTimer(this);
    m_timerDueSchedules->setObjectName(QStringLiteral("dueSchedulesTimer"));
    m_timerDueSchedules->setSingleShot(true);
    connect(m_timerDueSchedules, &QTimer::timeout, this, &CMainFrame::OnDueSchedulesTimer);
    // The timers fire only from an event loop, so starting them does not itself show a panel.
    StartTimers();

    if (g_optUseItemAutocomp.IsOn() && m_hooks.reloadItemIndex)
        m_hooks.reloadItemIndex();

    // Handed out late, when the view, status bar and actions already exist.
    SetMainFrameObject(this);
    UpdatePanelChecks();
    return true;
}

bool CMainFrame::BuildPanelToolbar()
{
    const QList<ToolButton> buttons = ToolButtons();
    const QPixmap strip(Res::ToolbarStrip());
    // Checked before the toolbar is made, so a bad strip leaves no half-filled bar behind.
    if (strip.isNull() || strip.width() < kPictureSize * buttons.size())
        return false;
    const QPixmap strip2x(Res::ToolbarStrip2x());

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("panelToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(kPictureSize, kPictureSize));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    for (int i = 0; i < buttons.size(); ++i) {
        const ToolButton& button = buttons[i];
        QIcon icon(strip.copy(i * kPictureSize, 0, kPictureSize, kPictureSize));
        // The sharp pictures are optional: a null or too narrow strip (under 320 pixels for ten
        // buttons) leaves the plain ones. Button 3 is cut at x 48 from the plain strip and at x 96
        // from this one.
        if (strip2x.width() >= 2 * kPictureSize * buttons.size()) {
            QPixmap sharp = strip2x.copy(i * 2 * kPictureSize, 0, 2 * kPictureSize, 2 * kPictureSize);
            // Marks the 32 pixels as 16 logical ones, so the icon keeps its size and gains detail
            // on dense screens.
            sharp.setDevicePixelRatio(2.0);
            icon.addPixmap(sharp);
        }
        QAction* action = AddCommand(button.command, button.caption);
        action->setObjectName(button.name);
        action->setIcon(icon);
        // Panel buttons can stay pressed; options and calculator, which have no panel, cannot.
        action->setCheckable(PanelOfCommand(button.command) >= 0);
        m_toolBar->addAction(action);
    }
    return true;
}

QAction* CMainFrame::AddCommand(int id, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setData(id);
    // The id is captured by value, since the lambda runs long after this call has returned.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // The first action of an id is kept. The toolbar is built before the menu, so its action would
    // win if both offered the same command, and UpdatePanelChecks() would mark that one.
    if (!m_actions.contains(id))
        m_actions.insert(id, action);
    return action;
}

void CMainFrame::BuildMenu()
{
    QMenu* tools = menuBar()->addMenu(QStringLiteral("부가기능(&F)"));
    tools->setObjectName(QStringLiteral("toolsMenu"));
    tools->addAction(AddCommand(Cmd::ChangePassword, QStringLiteral("비밀번호 변경")));
    tools->addAction(AddCommand(Cmd::Anniversaries, QStringLiteral("나의 기념일 입력")));
    tools->addAction(AddCommand(Cmd::MemoAdmin, QStringLiteral("메모 관리")));
    tools->addSeparator();
    tools->addAction(AddCommand(Cmd::ExportItems, QStringLiteral("항목 내보내기")));
    tools->addAction(AddCommand(Cmd::ImportItems, QStringLiteral("항목 가져오기")));
    tools->addSeparator();
    tools->addAction(AddCommand(Cmd::AutoTrans, QStringLiteral("예약 거래 관리")));
    tools->addAction(AddCommand(Cmd::Instalments, QStringLiteral("할부 거래 내역")));
    tools->addAction(AddCommand(Cmd::Security, QStringLiteral("보안카드 관리")));
    tools->addSeparator();
    tools->addAction(AddCommand(Cmd::Logout, QStringLiteral("로그아웃")));
    tools->addAction(AddCommand(Cmd::AppExit, QStringLiteral("페니웰 종료")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(AddCommand(Cmd::HelpOnline, QStringLiteral("페니웰 온라인 도움말")));
    help->addAction(AddCommand(Cmd::UpdateHistory, QStringLiteral("페니웰 개발 내역 보기")));
    help->addAction(AddCommand(Cmd::AppAbout, QStringLiteral("페니웰이란?")));

    // A key only, anywhere in the window.
    QAction* console = AddCommand(Cmd::SqlConsole, QStringLiteral("SQL"));
    console->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T));
    console->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu or toolbar, and a shortcut works only for an action that belongs
    // to a widget.
    addAction(console);
}

QString CMainFrame::CaptionFor(const QString& user)
{
    // Both values go into a single arg() call, so a user name that contains "%1" or "%2" is not
    // replaced in turn.
    return QStringLiteral("페니웰 %1 - %2").arg(CPWBApp::VersionText(), user);
}

void CMainFrame::UpdateCaption()
{
    setWindowTitle(CaptionFor(m_hooks.currentUser ? m_hooks.currentUser() : QString()));
}

void CMainFrame::StartTimers()
{
    // The panel comes well before the schedules, so a refresh after entering due ones normally
    // finds a panel to reload.
    m_timerLastPanel->start(50);
    m_timerDueSchedules->start(500);
}

void CMainFrame::StopTimers()
{
    // Both pointers are null if the window is closed before Create() reached the timers.
    if (m_timerLastPanel)
        m_timerLastPanel->stop();
    if (m_timerDueSchedules)
        m_timerDueSchedules->stop();
}

void CMainFrame::UpdatePanelChecks()
{
    // With no panel shown yet the index is -1, which matches no entry and clears every check.
    const int current = m_view ? m_view->CurrentIndex() : -1;
    for (const PanelCommand& entry : kPanelCommands) {
        if (QAction* action = m_actions.value(entry.command))
            action->setChecked(entry.panel == current);
    }
}

void CMainFrame::ShowWithSavedPlacement()
{
    CIniSection lastPos(QStringLiteral("LastPos"));
    // When maximised, the saved rectangle is not read.
    if (lastPos.GetInt(QStringLiteral("bZoomed"), 0) != 0) {
        showMaximized();
        return;
    }
    const QRect rect = lastPos.GetRect(QStringLiteral("rcPos"));
    if (!rect.isEmpty() && OnSomeScreen(rect))
        setGeometry(rect);
    show();
}

void CMainFrame::SavePlacement()
{
    // A minimised window still reports the rectangle it returns to.
    CIniSection lastPos(QStringLiteral("LastPos"));
    // bZoomed decides at the next start whether rcPos is used at all.
    lastPos.WriteInt(QStringLiteral("bZoomed"), isMaximized() ? 1 : 0);
    lastPos.WriteRect(QStringLiteral("rcPos"), geometry());
    // Before any panel was shown the last one stays as it was.
    if (m_view && m_view->CurrentIndex() >= 0)
        lastPos.WriteInt(QStringLiteral("iLastPanel"), m_view->CurrentIndex());
}

bool CMainFrame::event(QEvent* event)
{
    // The type test is what makes the cast below valid.
    if (event->type() == PwMessageEvent::EventType()) {
        const auto* message = static_cast<PwMessageEvent*>(event);
        switch (message->message()) {
        case Msg::DataChanged:
            if (m_statusBar)
                m_statusBar->Refresh();
            break;
        case Msg::RefreshPanel:
            if (m_view)
                m_view->RefreshPanel();
            break;
        case Msg::Command:
            OnCommand(static_cast<int>(message->wParam()));
            break;
        default:
            break;
        }
        // Messages of this type end here, even those the switch does not know.
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Stopped first, so no timer can show or reload a panel while the window is closing.
    StopTimers();
    // Hiding lets the panel save its edits. It stays current, so SavePlacement() can still record
    // its index.
    if (m_view)
        m_view->HideCurrentPanel();
    SavePlacement();
    if (m_hooks.clearItemIndex)
        m_hooks.clearItemIndex();
    // No vault outlives the program's window.
    if (m_hooks.closeVaults)
        m_hooks.closeVaults();
    event->accept();
    // Sent last, because the program quits on it and the saving above must be finished.
    emit closed();
}

void CMainFrame::OnCommand(int id)
{
    const int panel = PanelOfCommand(id);
    // Feedback has a panel in the table, yet its command opens a web page instead.
    if (panel >= 0 && id != Cmd::Feedback) {
        if (m_view)
            m_view->ShowPanel(panel);
    } else {
        switch (id) {
        case Cmd::Feedback: OnFeedback(); break;
        case Cmd::Calculator: OnCalculator(); break;
        case Cmd::Logout: OnLogout(); break;
        case Cmd::AppExit: close(); break;
        case Cmd::HelpOnline: OnHelp(); break;
        case Cmd::UpdateHistory: OnUpdateHistory(); break;
        case Cmd::AppAbout: OnAbout(); break;
        case Cmd::FilePrint: OnFilePrint(); break;
        case Cmd::ExportItems: ExportItemCodesCommand(); break;
        case Cmd::ImportItems:
            // The reload follows only an import that reported success; a refused one leaves the
            // panel alone.
            if (ImportItemCodesCommand() && m_view)
                m_view->RefreshPanel();
            break;
        case Cmd::ChangePassword: OnChangePassword(); break;
        case Cmd::Security: OnSecurity(); break;
        case Cmd::Anniversaries: OnAnniversaries(); break;
        case Cmd::MemoAdmin: OnMemoAdmin(); break;
        case Cmd::AutoTrans:
        case Cmd::Instalments: {
            CDlgAutoTrans dialog(false, id == Cmd::Instalments, this);
            // Queued, so the panel reloads from the event loop once the dialog's own code has
            // returned, and not in the middle of its emit. The dialog may still be open then.
            connect(&dialog, &CDlgAutoTrans::transactionEntered, this, [this] {
                if (m_view)
                    m_view->RefreshPanel();
            }, Qt::QueuedConnection);
            dialog.exec();
            break;
        }
        case Cmd::Options: OnOptions(); break;
        case Cmd::SqlConsole: {
            CDlgTest console(this);
            console.exec();
            break;
        }
        default:
            break;
        }
    }
    // Needed even when no panel changed: a click toggles a checkable button by itself. Clicking
    // the current panel's button would leave it unchecked, and Feedback would stay checked without
    // its panel showing.
    UpdatePanelChecks();
}

void CMainFrame::OnLastPanelTimer()
{
    // With nothing saved, panel 0 is shown. An index past the last panel is refused by
    // ShowPanel(), and no panel appears.
    const int last = CIniSection(QStringLiteral("LastPos")).GetInt(QStringLiteral("iLastPanel"), 0);
    if (last >= 0 && m_view)
        m_view->ShowPanel(last);
    UpdatePanelChecks();
}

void CMainFrame::OnDueSchedulesTimer()
{
    // The hook's result tells whether anything was entered; without it no reload is made.
    if (m_hooks.offerDueSchedules && m_hooks.offerDueSchedules() && m_view)
        m_view->RefreshPanel();
}

void CMainFrame::OnLogout()
{
    if (!m_hooks.relogin)
        return;
    // Nothing of this user may stay on screen or write into the next user's book: the panel
    // saves what it must and goes, the status bar empties, the vault windows close, no timer
    // fires behind the login.
    StopTimers();
    // Must come before the new login, while the panel's edits still belong to the old user's book.
    m_view->HideCurrentPanel();
    m_statusBar->Clear();
    if (m_hooks.closeVaults)
        m_hooks.closeVaults();

    if (!m_hooks.relogin()) {
        // closeEvent() hides the panel and closes the vaults a second time, so both steps must
        // bear being repeated.
        close();
        return;
    }

    UpdateCaption();
    StartTimers();
    if (m_hooks.loadSpecialDays)
        m_hooks.loadSpecialDays();
    // With the completion off, the previous user's keywords must not linger either.
    if (g_optUseItemAutocomp.IsOn()) {
        if (m_hooks.reloadItemIndex)
            m_hooks.reloadItemIndex();
    } else if (m_hooks.clearItemIndex) {
        m_hooks.clearItemIndex();
    }
    m_statusBar->Refresh();
    // Reloaded while still hidden, so the previous user's figures do not reappear when the panel
    // is shown on the next line.
    m_view->RefreshPanel();
    m_view->ShowCurrentPanel();
}

void CMainFrame::OnHelp()
{
    // Holding Ctrl while choosing help opens the SQL console; the keys are read from the system at
    // this moment, not from the last event.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        OnCommand(Cmd::SqlConsole);
        return;
    }
    OpenHelpPage(m_hooks.isOnline ? m_hooks.isOnline() : InternetConnected());
}

void CMainFrame::OnFeedback()
{
    OpenWebPage(FeedbackUrl());
}

void CMainFrame::OnCalculator()
{
    QString program;
    // Our own calculator is preferred unless bMyCalc is 0; it must be an executable file in the
    // program folder.
    if (CIniSection(QStringLiteral("Main")).GetInt(QStringLiteral("bMyCalc"), 1) != 0) {
        const QFileInfo own(ProgramFolder() + QStringLiteral("/Calculator"));
        if (own.isFile() && own.isExecutable())
            program = own.filePath();
    }
    // Reached with the setting off as well as with our own calculator missing.
    if (program.isEmpty())
        program = SystemCalculator();
    // One message covers both a program not found and one that would not start.
    if (program.isEmpty() || !Shell::StartProgram(program, {}, QDir::currentPath()))
        ShowMessage(QStringLiteral("계산기 프로그램을 찾지 못했습니다."), Mb::Ok | Mb::IconInformation);
}

void CMainFrame::OnUpdateHistory()
{
    Shell::OpenUrl(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/VIRuravo.log")));
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnOptions()
{
    // The dialog itself tells the status bar and rebuilds the completion index.
    CDlgOption dialog(m_hooks.reloadItemIndex, this);
    // A cancelled dialog causes no reload.
    if (dialog.exec() == QDialog::Accepted && m_view)
        m_view->RefreshPanel();
}

void CMainFrame::OnChangePassword()
{
    CDlgChangePass dialog(this);
    dialog.exec();
}

void CMainFrame::OnSecurity()
{
    // A window of its own each time, deleted when it closes.
    auto* vault = new CDlgSecurity;
    vault->show();
}

void CMainFrame::OnAnniversaries()
{
    CDlgDayInfo dialog(this);
    dialog.exec();
    // Loaded again however the dialog was closed, and before the refresh, so the calendar draws
    // the new days.
    if (m_hooks.loadSpecialDays)
        m_hooks.loadSpecialDays();
    RefreshCalendarPanel();
}

void CMainFrame::OnMemoAdmin()
{
    CDlgMemoAdmin dialog(this);
    dialog.exec();
    RefreshCalendarPanel();
}

void CMainFrame::RefreshCalendarPanel()
{
    // Another panel needs no reload here: ShowPanel() builds or refreshes the calendar when it is
    // next chosen.
    if (m_view && m_view->CurrentIndex() == CChildView::PanelCalendar)
        m_view->RefreshPanel();
}

void CMainFrame::OnFilePrint()
{
    CPanel* panel = m_view ? m_view->CurrentPanel() : nullptr;
    QWidget* window = panel ? panel->GetWnd() : nullptr;
    // Covers both no current panel and a panel without a window.
    if (!window)
        return;
    PwMessageEvent print(Msg::Command, Cmd::FilePrint, 0);
    // sendEvent() delivers at once and does not take ownership, so an event on the stack is right
    // here; postEvent() would need one from the heap.
    QCoreApplication::sendEvent(window, &print);
}

