#pragma once

#include <QList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class IObserver;

// Process-wide registry of observers. Pages add and remove observers on the
// GUI thread; replies fan out on the socket thread, the link-lost event on
// the GUI thread, possibly at the same time.
//
// A fan-out never holds the lock while it calls an observer, and it skips
// every observer removed before the call would start: once removeObserver
// returns, the observer is not called again. Removal waits only where that
// cannot deadlock: outside a fan-out it waits until calls of that observer
// still running on other threads have finished, so the owner may destroy it
// right afterwards. Inside a fan-out (an observer removing itself or another,
// or a page destroyed by a link-lost handler) it never waits, because the
// other thread may be waiting for this one; an owner that removes an
// observer there destroys it later (deleteLater), not on the spot.
// Observers must not block on another thread.
class CObserverContainer
{
public:
    static CObserverContainer& getInstance();

    void addObserver(IObserver* pObserver);
    void removeObserver(IObserver* pObserver);
    // The observers registered now, in order (duplicates and nulls included).
    QList<IObserver*> getObserver() const;

    void setSyncObserver(IObserver* pObserver);
    IObserver* getSyncObserver() const;

    // Hands `pData` to every registered observer in order (only when there
    // is a record), then, in every case, to the sync observer.
    void fanOut(int cmd, void* pData, int res);

private:
    struct Entry;

    CObserverContainer() = default;
    ~CObserverContainer() = default;

    mutable std::mutex m_mutex;
    std::condition_variable m_callEnded;
    std::vector<std::shared_ptr<Entry>> m_entries;
    IObserver* m_pSyncObserver = nullptr;
};
