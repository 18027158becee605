#include "cautosync.h"

#include "csyncobserver.h"
#include "observer/cobservercontainer.h"

#include <QDeadlineTimer>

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
    QMutexLocker locker(&m_mutex);
    m_syncInfo = syncInfo;
}

int CAutoSync::wait()
{
    QMutexLocker locker(&m_mutex);
    if (m_stopped)
        return -1;
    QDeadlineTimer deadline(qMax(0, m_syncInfo.timeout), Qt::PreciseTimer);
    while (!m_syncInfo.bBlack && !m_stopped) {
        if (!m_released.wait(&m_mutex, deadline) && !m_syncInfo.bBlack)
            break; // timed out
    }
    return m_stopped ? -1 : m_syncInfo.result;
}

void CAutoSync::setRes(int cmd, int res)
{
    QMutexLocker locker(&m_mutex);
    if (cmd != m_syncInfo.cmd)
        return;
    m_syncInfo.result = res;
    m_syncInfo.bBlack = true;
    m_released.wakeAll();
}

void CAutoSync::stop()
{
    QMutexLocker locker(&m_mutex);
    m_stopped = true;
    m_released.wakeAll();
}
