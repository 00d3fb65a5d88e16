#pragma once
#include <QString>
#include <sys/types.h>

// An X server (Xvfb) of this run's own, on a display number it picks itself, so that parallel runs
// and the user's desktop are never touched. It stops when the object goes.
class PrivateXServer
{
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":n" once the server accepts clients; empty when none started.
    QString display;
    // Why none started.
    QString failure;

private:
    pid_t m_pid = -1;
};
