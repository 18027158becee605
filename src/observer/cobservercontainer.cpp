#include "cobservercontainer.h"

#include <QThread>

CObserverContainer& CObserverContainer::getInstance()
{
    static CObserverContainer* instance = new CObserverContainer; // never destroyed
    return *instance;
}

void CObserverContainer::addObserver(IObserver* pObserver)
{
    QMutexLocker locker(&m_mutex);
    m_vObserver.append(pObserver);
}

void CObserverContainer::removeObserver(IObserver* pObserver)
{
    QMutexLocker locker(&m_mutex);
    m_vObserver.removeAll(pObserver);
    // A fan-out on another thread may still hold the observer in its
    // snapshot; the owner destroys it once we return.
    while (fanOutOnOtherThread())
        m_fanOutDone.wait(&m_mutex);
}

QList<IObserver*> CObserverContainer::getObserver() const
{
    QMutexLocker locker(&m_mutex);
    return m_vObserver;
}

void CObserverContainer::setSyncObserver(IObserver* pObserver)
{
    QMutexLocker locker(&m_mutex);
    m_pSyncObserver = pObserver;
}

IObserver* CObserverContainer::getSyncObserver() const
{
    QMutexLocker locker(&m_mutex);
    return m_pSyncObserver;
}

void CObserverContainer::beginFanOut()
{
    QMutexLocker locker(&m_mutex);
    ++m_fanOutsByThread[QThread::currentThreadId()];
}

void CObserverContainer::endFanOut()
{
    QMutexLocker locker(&m_mutex);
    void* const self = QThread::currentThreadId();
    if (--m_fanOutsByThread[self] <= 0)
        m_fanOutsByThread.remove(self);
    m_fanOutDone.wakeAll();
}

bool CObserverContainer::fanOutOnOtherThread() const
{
    void* const self = QThread::currentThreadId();
    for (auto it = m_fanOutsByThread.cbegin(); it != m_fanOutsByThread.cend(); ++it) {
        if (it.key() != self && it.value() > 0)
            return true;
    }
    return false;
}
