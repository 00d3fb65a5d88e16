#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Start-up and shut-down of the program.
class CPWBApp
{
public:
    // Name of the single-instance lock.
    static QString InstanceName() { return QStringLiteral("{5A2C81D4-3E67-4B09-8F1A-C6D29B704E53}"); }
    static QString VersionText() { return QStringLiteral("1.2.0"); }

    explicit CPWBApp(QStringList arguments);
    virtual ~CPWBApp();

    // False ends the program at once (ExitInstance still runs).
    bool InitInstance();
    int ExitInstance();
    void OnAppAbout();

    // Steps filled in by the login, the main frame and the exit backup as they come.
    std::function<bool()> loginStep;
    std::function<bool()> frameStep;
    std::function<void()> exitBackup;

private:
    void StartUpdater();

    QStringList m_arguments;
};
