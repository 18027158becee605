#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class CSyncObserver;

// Description of one wait.
struct sSyncInfo
{
    int cmd = 0;         // awaited reply code: request code + 10000
    int timeout = 2000;  // longest wait, milliseconds
    int result = -1;     // outcome; -1 when no matching reply came
    bool bBlack = false; // set once the matching reply was seen
    qint64 scrnID = 0;   // the wall the request names (0: none), told with a late answer
};

// The process-wide wait slot: a requesting thread blocks (without running
// its event loop) until the reply with the awaited code arrives or the time
// runs out. Replies are matched by code alone.
//
// A wait that runs out is not a refusal: the manager may still carry the
// request out and answer late. Such waits are kept for a while; the first
// reply of that code that no wait takes is their late answer, and a
// successful one is told to the late-answer handler, so that the page reads
// again what the request changed (the manager tells other clients of a
// change, never the one that made it).
class CAutoSync
{
public:
    // What a wait answers when no reply came within its time-out. Neither
    // -1 (not sent, an unreadable answer, the shutdown) nor any result a
    // reply brings: a reply carrying this value is taken as -1.
    static constexpr int kNoAnswer = -2;
    // How long, and how many, run-out waits are kept for their late answer.
    static constexpr int kLateAnswerKeepMs = 30000;
    static constexpr int kLateAnswerKeepCount = 16;

    // Socket thread: a run-out wait was answered late with result 0; the
    // request code and the wall it named (0: none).
    using LateAnswerHandler = std::function<void(int requestCode, qint64 scrnID)>;

    static CAutoSync& getInstance();

    // Arms the slot and waits. Prefer arm() before sending + wait(), so a
    // reply that comes back before the wait starts is not missed.
    int res(sSyncInfo& syncInfo);

    void arm(const sSyncInfo& syncInfo);
    // Waits on the armed slot until released or its time-out passes
    // (monotonic): the reply's result, or kNoAnswer.
    int wait();

    // Socket thread: releases the slot when `cmd` is the awaited code; else
    // takes it as the late answer of a run-out wait of that code, if any.
    // The lost link (host_disconnect_state) forgets the run-out waits: their
    // answers will not come on a new link.
    void setRes(int cmd, int res);

    // Any thread; set once by the sync observer.
    void setLateAnswerHandler(LateAnswerHandler handler);

    // Part of the shutdown road: a wait in progress ends with -1 at once,
    // and every later wait too.
    void stop();

    CAutoSync(const CAutoSync&) = delete;
    CAutoSync& operator=(const CAutoSync&) = delete;

private:
    CAutoSync();
    ~CAutoSync();

    struct RunOut
    {
        int cmd = 0;
        qint64 scrnID = 0;
        std::chrono::steady_clock::time_point at;
    };

    void forgetOldRunOuts(std::chrono::steady_clock::time_point now);

    // Standard types: the wait crosses threads, and ThreadSanitizer sees
    // their ordering (not that of Qt's own locks).
    std::mutex m_mutex;
    std::condition_variable m_released;
    sSyncInfo m_syncInfo;
    bool m_armed = false; // from arm() until wait() returns
    std::deque<RunOut> m_runOuts; // oldest first
    LateAnswerHandler m_lateAnswer;
    bool m_stopped = false;
    CSyncObserver* m_pSyncObserver = nullptr;
};
