#include "cobservercontainer.h"

#include "iobserver.h"

#include <algorithm>
#include <thread>

struct CObserverContainer::Entry
{
    IObserver* observer = nullptr;
    bool removed = false;
    std::vector<std::thread::id> callers; // threads inside a call of this entry now
};

namespace {

// How many fan-outs the calling thread is inside of (nested ones count).
thread_local int t_fanOutDepth = 0;

struct FanOutScope
{
    FanOutScope() { ++t_fanOutDepth; }
    ~FanOutScope() { --t_fanOutDepth; }
    FanOutScope(const FanOutScope&) = delete;
    FanOutScope& operator=(const FanOutScope&) = delete;
};

} // namespace

CObserverContainer& CObserverContainer::getInstance()
{
    static CObserverContainer* instance = new CObserverContainer; // never destroyed
    return *instance;
}

void CObserverContainer::addObserver(IObserver* pObserver)
{
    auto entry = std::make_shared<Entry>();
    entry->observer = pObserver;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

void CObserverContainer::removeObserver(IObserver* pObserver)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Entry>> gone;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->observer == pObserver) {
            (*it)->removed = true;
            gone.push_back(std::move(*it));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    if (t_fanOutDepth > 0 || gone.empty())
        return; // inside a fan-out: never wait (see the class comment)
    // Outside every fan-out this thread calls no observer, so each caller
    // left is another thread that will finish its call without us.
    m_callEnded.wait(lock, [&gone] {
        return std::all_of(gone.cbegin(), gone.cend(),
                           [](const std::shared_ptr<Entry>& entry) { return entry->callers.empty(); });
    });
}

QList<IObserver*> CObserverContainer::getObserver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<IObserver*> observers;
    observers.reserve(int(m_entries.size()));
    for (const auto& entry : m_entries)
        observers.append(entry->observer);
    return observers;
}

void CObserverContainer::setSyncObserver(IObserver* pObserver)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pSyncObserver = pObserver;
}

IObserver* CObserverContainer::getSyncObserver() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pSyncObserver;
}

void CObserverContainer::fanOut(int cmd, void* pData, int res)
{
    const FanOutScope scope;
    if (pData) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            snapshot = m_entries;
        }
        const std::thread::id self = std::this_thread::get_id();
        for (const auto& entry : snapshot) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (entry->removed || !entry->observer)
                    continue;
                entry->callers.push_back(self);
            }
            entry->observer->responseData(cmd, pData, res);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                entry->callers.erase(std::find(entry->callers.begin(), entry->callers.end(), self));
            }
            m_callEnded.notify_all();
        }
    }
    // The waiter comes last, so stores are filled before a caller resumes.
    if (IObserver* syncObserver = getSyncObserver())
        syncObserver->responseData(cmd, pData, res);
}
