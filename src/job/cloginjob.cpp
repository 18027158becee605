/*
 * Logs in to the manager and can run a thread that repeats a presence request. The thread and its
 * caller share the atomic `_threadFlag`: it is raised before the thread starts and lowered before
 * the join.
 */
#include "job/cloginjob.h"

#include "core/cconfig.h"
#include "sender/csender.h"

#include <chrono>

namespace {
constexpr int kPresenceUdpPort = 19999;
constexpr auto kPresenceInterval = std::chrono::milliseconds(500);
} // namespace

CLoginJob::CLoginJob() = default;

CLoginJob::~CLoginJob()
{
    // Destroying a std::thread that is still joinable ends the program, so the loop is told to
    // stop and joined first.
    _threadFlag = false;
    if (_listenThread.joinable())
        _listenThread.join();
}

bool CLoginJob::login(const QString& name, const QString& psw, const QString& ip, int port)
{
    sUserInfo user;
    user.username = name.toStdString();
    user.password = psw.toStdString();
    const bool accepted = CSender::getInstance().managerLogin(user, ip, port) == 0;
    if (accepted)
        CConfig::getInstance()->setSessionPassword(psw);
    return accepted;
}

void CLoginJob::InitDetectThread()
{
    if (_listenThread.joinable())
        return; // already running
    CSender::getInstance().InitListenReciveProxy(kPresenceUdpPort);
    // Must come before the thread starts: after an earlier close the flag is false and the loop
    // would end at once.
    _threadFlag = true;
    _listenThread = std::thread(&CLoginJob::DetectProxy, this);
}

void CLoginJob::CloseListenReciveProxy()
{
    CSender::getInstance().CloseListenReciveProxy();
    // The join can wait out a pause of 500 ms; afterwards InitDetectThread can start a new thread.
    _threadFlag = false;
    if (_listenThread.joinable())
        _listenThread.join();
}

void CLoginJob::DetectProxy()
{
    while (_threadFlag) {
        CSender::getInstance().DetectProxy();
        std::this_thread::sleep_for(kPresenceInterval);
    }
}
