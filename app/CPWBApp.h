#pragma once
#include "app/FrameHooks.h"

#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CMainFrame;

// Start-up and shut-down of the program.
class CPWBApp
{
public:
    // Name of the single-instance lock.
    static QString InstanceName() { return QStringLiteral("{5A2C81D4-3E67-4B09-8F1A-C6D29B704E53}"); }
    static QString VersionText() { return QStringLiteral("1.2.0"); }
    // The program's font: Hangul glyphs on every desktop (tests that render windows use it too).
    static QFont ProgramFont() { return QFont(QStringLiteral("NanumGothic"), 9); }
    // The program's font, its icon and Qt's own texts in Korean, once a QApplication exists. No
    // display name is set: the desktop would append it to every caption.
    static void PrepareApplication();
    // The program's icon in every size it comes in.
    static QIcon ProgramIcon();

    // The command line as the program was started, before Qt took its own options out of it.
    explicit CPWBApp(QStringList arguments);
    virtual ~CPWBApp();

    // False ends the program at once (ExitInstance still runs).
    bool InitInstance();
    int ExitInstance();
    // The whole run: InitInstance, the message loop, ExitInstance. A desktop log-out, a shutdown
    // or a termination signal ends the loop the way closing the main window does, so the exit
    // (the exit backup included) always runs. Returns the exit code.
    int Run();
    void OnAppAbout();

    // Steps filled in by the login and the exit backup as they come. The frame step replaces the
    // creation of the main window (tests of the start-up without windows).
    std::function<bool()> loginStep;
    std::function<bool()> frameStep;
    std::function<void()> exitBackup;
    // Before the login: what earlier runs left (killed creations, a failed exit backup).
    std::function<void()> startupChecks;
    // Given to the main window when it is created.
    FrameHooks frameHooks;

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }

private:
    void StartUpdater();
    // Creates the main window and shows it where it was at the last close.
    bool CreateMainFrame();

    QStringList m_arguments;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
