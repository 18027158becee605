#pragma once

#include <QString>

#include <atomic>
#include <thread>

// The login of the login dialog, and a manager-presence loop that nothing
// starts yet.
class CLoginJob
{
public:
    CLoginJob();
    ~CLoginJob();
    CLoginJob(const CLoginJob&) = delete;
    CLoginJob& operator=(const CLoginJob&) = delete;

    // Connects to the manager at ip:port, sends the login and waits for its
    // reply; true when the manager accepted it. The password of an accepted
    // login is kept in memory for this session (CConfig::GetSessionPassword).
    bool login(const QString& name, const QString& psw, const QString& ip, int port);

    // Presence loop: listens on UDP 19999 and asks for the manager every 500 ms
    // on a thread of its own until CloseListenReciveProxy().
    void InitDetectThread();
    void CloseListenReciveProxy();

private:
    void DetectProxy();

    std::thread _listenThread;
    std::atomic<bool> _threadFlag{true};
};
