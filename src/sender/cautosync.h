#pragma once

#include <condition_variable>
#include <mutex>

class CSyncObserver;

// Description of one wait.
struct sSyncInfo
{
    int cmd = 0;         // awaited reply code: request code + 10000
    int timeout = 2000;  // longest wait, milliseconds
    int result = -1;     // outcome; -1 when no matching reply came
    bool bBlack = false; // set once the matching reply was seen
};

// The process-wide wait slot: a requesting thread blocks (without running
// its event loop) until the reply with the awaited code arrives or the time
// runs out. Replies are matched by code alone.
class CAutoSync
{
public:
    static CAutoSync& getInstance();

    // Arms the slot and waits. Prefer arm() before sending + wait(), so a
    // reply that comes back before the wait starts is not missed.
    int res(sSyncInfo& syncInfo);

    void arm(const sSyncInfo& syncInfo);
    // Waits on the armed slot until released or its time-out passes (monotonic).
    int wait();

    // Socket thread: releases the slot when `cmd` is the awaited code.
    void setRes(int cmd, int res);

    // Part of the shutdown road: a wait in progress ends with -1 at once,
    // and every later wait too.
    void stop();

    CAutoSync(const CAutoSync&) = delete;
    CAutoSync& operator=(const CAutoSync&) = delete;

private:
    CAutoSync();
    ~CAutoSync();

    // Standard types: the wait crosses threads, and ThreadSanitizer sees
    // their ordering (not that of Qt's own locks).
    std::mutex m_mutex;
    std::condition_variable m_released;
    sSyncInfo m_syncInfo;
    bool m_stopped = false;
    CSyncObserver* m_pSyncObserver = nullptr;
};
