#include "cautosync.h"

#include "cprotocolDefine.h"
#include "csyncobserver.h"
#include "logger/clogger.h"
#include "observer/cobservercontainer.h"

#include <QtGlobal>

#include <algorithm>

CAutoSync& CAutoSync::getInstance()
{
    static CAutoSync* instance = new CAutoSync; // never destroyed
    return *instance;
}

CAutoSync::CAutoSync()
    : m_pSyncObserver(new CSyncObserver)
{
    CObserverContainer::getInstance().setSyncObserver(m_pSyncObserver);
}

CAutoSync::~CAutoSync()
{
    delete m_pSyncObserver;
}

int CAutoSync::res(sSyncInfo& syncInfo)
{
    arm(syncInfo);
    return wait();
}

void CAutoSync::arm(const sSyncInfo& syncInfo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_syncInfo = syncInfo;
    m_armed = true;
}

int CAutoSync::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped) {
        m_armed = false;
        return -1;
    }
    // steady_clock: a change of the wall clock neither ends nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(0, m_syncInfo.timeout));
    const bool released =
        m_released.wait_until(lock, deadline, [this] { return m_syncInfo.bBlack || m_stopped; });
    m_armed = false;
    if (m_stopped)
        return -1;
    if (released)
        return m_syncInfo.result;
    const auto now = std::chrono::steady_clock::now();
    forgetOldRunOuts(now);
    if (m_runOuts.size() >= size_t(kLateAnswerKeepCount))
        m_runOuts.pop_front();
    m_runOuts.push_back(RunOut{m_syncInfo.cmd, m_syncInfo.scrnID, now});
    return kNoAnswer;
}

void CAutoSync::setRes(int cmd, int res)
{
    // The time-out's own value is never a reply's result.
    if (res == kNoAnswer)
        res = -1;
    LateAnswerHandler handler;
    qint64 scrnID = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            m_runOuts.clear();
            return;
        }
        if (m_armed && cmd == m_syncInfo.cmd) {
            m_syncInfo.result = res;
            m_syncInfo.bBlack = true;
            m_released.notify_all();
            return;
        }
        forgetOldRunOuts(std::chrono::steady_clock::now());
        // Replies come in request order: the oldest run-out wait of the code.
        const auto it = std::find_if(m_runOuts.begin(), m_runOuts.end(),
                                     [cmd](const RunOut& runOut) { return runOut.cmd == cmd; });
        if (it == m_runOuts.end())
            return;
        scrnID = it->scrnID;
        m_runOuts.erase(it);
        if (res == 0)
            handler = m_lateAnswer;
    }
    LOG_OUTPUT(2, "late answer %d: %d", cmd, res);
    if (handler)
        handler(cmd - kReplyCodeOffset, scrnID);
}

void CAutoSync::setLateAnswerHandler(LateAnswerHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lateAnswer = std::move(handler);
}

void CAutoSync::forgetOldRunOuts(std::chrono::steady_clock::time_point now)
{
    const auto oldest = now - std::chrono::milliseconds(kLateAnswerKeepMs);
    while (!m_runOuts.empty() && m_runOuts.front().at < oldest)
        m_runOuts.pop_front();
}

void CAutoSync::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_released.notify_all();
}
