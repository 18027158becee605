#include "cautosync.h"

#include "csyncobserver.h"
#include "observer/cobservercontainer.h"

#include <QtGlobal>

#include <chrono>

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
}

int CAutoSync::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped)
        return -1;
    // steady_clock: a change of the wall clock neither ends nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(0, m_syncInfo.timeout));
    m_released.wait_until(lock, deadline, [this] { return m_syncInfo.bBlack || m_stopped; });
    return m_stopped ? -1 : m_syncInfo.result;
}

void CAutoSync::setRes(int cmd, int res)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (cmd != m_syncInfo.cmd)
        return;
    m_syncInfo.result = res;
    m_syncInfo.bBlack = true;
    m_released.notify_all();
}

void CAutoSync::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_released.notify_all();
}
