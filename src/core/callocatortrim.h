#pragma once
// Hands the memory the allocator keeps after it was freed back to the system
// at a steady interval, on a thread of its own. The preview threads allocate
// a packet and a picture per frame; what they free stays in the allocator's
// heaps until it is trimmed, and a client that runs all week would otherwise
// grow by those pieces. The trim walks every free piece of every heap (tens
// of milliseconds), so it never runs on the GUI thread. Started by main,
// stopped by the shutdown road.

#include <condition_variable>
#include <mutex>
#include <thread>

class CAllocatorTrim
{
public:
    static CAllocatorTrim* getInstance();

    // Trims every intervalMs until stop(); a second start while running is ignored.
    void start(int intervalMs);
    // Wakes the thread at once and joins it; a trim under way ends first.
    void stop();
    bool isRunning() const;
    // Trims finished since start (for tests).
    int trimCount() const;

private:
    CAllocatorTrim() = default;
    ~CAllocatorTrim();
    void run(int intervalMs);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stopping = false;
    int m_trims = 0;
};
