/*
 * Starts Xvfb as a child process and learns its display number through a pipe, which also tells
 * when the server is ready. The destructor ends the child and reaps it.
 */
#include "tests/support/PrivateXServer.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

PrivateXServer::PrivateXServer()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        failure = QStringLiteral("no pipe for Xvfb");
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        close(pipeFds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies ends the read at once instead of
    // running into the timeout.
    close(pipeFds[1]);
    if (m_pid < 0) {
        failure = QStringLiteral("Xvfb could not be started");
        close(pipeFds[0]);
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char c = 0;
    // The 30 seconds apply to each byte.
    while (poll(&ready, 1, 30000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    // Digits without the newline may be cut short, so they count as failure.
    if (number.empty() || c != '\n') {
        failure = QStringLiteral("Xvfb is not installed or did not start (package xvfb)");
        return;
    }
    display = QStringLiteral(":") + QString::fromStdString(number);
}

PrivateXServer::~PrivateXServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
