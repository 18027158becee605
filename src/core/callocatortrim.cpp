/*
 * One background thread alternates between a timed wait and malloc_trim, while start, stop and the
 * two queries share its state under one mutex. The mutex is given up during the trim itself, so
 * the queries need not wait for it.
 */
#include "callocatortrim.h"

#include <malloc.h>

#include <chrono>

CAllocatorTrim* CAllocatorTrim::getInstance()
{
    static CAllocatorTrim instance;
    return &instance;
}

CAllocatorTrim::~CAllocatorTrim()
{
    stop();
}

void CAllocatorTrim::start(int intervalMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_trims = 0;
    m_thread = std::thread(&CAllocatorTrim::run, this, intervalMs);
}

void CAllocatorTrim::stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Moved out under the lock but joined outside it: run must take the mutex again to leave
        // its loop, so a join under the lock would deadlock.
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

bool CAllocatorTrim::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

int CAllocatorTrim::trimCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trims;
}

void CAllocatorTrim::run(int intervalMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(intervalMs), [this] { return m_stopping; })) {
        lock.unlock();
        malloc_trim(0);
        lock.lock();
        ++m_trims;
    }
}
