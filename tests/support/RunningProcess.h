#pragma once
#include <QProcess>

// A started process that is ended when the test leaves, however it leaves.
struct RunningProcess {
    QProcess process;
    RunningProcess() = default;
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;
    ~RunningProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};
