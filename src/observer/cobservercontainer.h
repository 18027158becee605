#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QWaitCondition>

class IObserver;

// Process-wide registry of observers. Pages add and remove observers on the
// GUI thread; the reply dispatch takes snapshots on the socket thread.
class CObserverContainer
{
public:
    static CObserverContainer& getInstance();

    void addObserver(IObserver* pObserver);
    // Also waits until fan-outs running on other threads have finished, so
    // the caller may destroy the observer right afterwards.
    void removeObserver(IObserver* pObserver);
    QList<IObserver*> getObserver() const;

    void setSyncObserver(IObserver* pObserver);
    IObserver* getSyncObserver() const;

    // Marks a fan-out in progress on the calling thread (see FanOutGuard).
    void beginFanOut();
    void endFanOut();

    class FanOutGuard
    {
    public:
        FanOutGuard() { CObserverContainer::getInstance().beginFanOut(); }
        ~FanOutGuard() { CObserverContainer::getInstance().endFanOut(); }
        FanOutGuard(const FanOutGuard&) = delete;
        FanOutGuard& operator=(const FanOutGuard&) = delete;
    };

private:
    CObserverContainer() = default;
    bool fanOutOnOtherThread() const;

    mutable QMutex m_mutex;
    QWaitCondition m_fanOutDone;
    QList<IObserver*> m_vObserver;
    IObserver* m_pSyncObserver = nullptr;
    QHash<void*, int> m_fanOutsByThread;
};
