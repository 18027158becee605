#pragma once

#include "copenrequests.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class CSyncObserver;

// Description of one wait.
struct sSyncInfo
{
    int cmd = 0;         // awaited reply code: request code + 10000
    int timeout = 2000;  // longest wait, milliseconds
    int result = -1;     // outcome; -1 when no matching reply came
    bool bBlack = false; // set once the request's own answer was seen
    qint64 scrnID = 0;   // the wall the request names (0: none), told with a late answer
    bool command = true;        // false for a read: its late answer and its passed wait tell nothing
    bool pairedByWall = false;  // a read of wall `scrnID` that the read watch pairs with its reply
};

// The process-wide wait slot: a requesting thread blocks (without running
// its event loop) until its request's own answer arrives or the time runs
// out. Which reply answers which request is decided by COpenRequests (in
// request order, per code): arm() opens the request there, and the answer
// that is this request's own releases the wait (release()).
//
// A wait that runs out is not a refusal: the manager may still carry the
// request out and answer late. Its request stays open in COpenRequests,
// which hands its late answer to its late-answer handler; a later wait of
// the same code never takes it. That its wait ran out is told there too, so
// that what the request named is read again.
class CAutoSync
{
public:
    // What a wait answers when no reply came within its time-out. Neither
    // -1 (not sent, an unreadable answer, the shutdown) nor any result a
    // reply brings: a reply carrying this value is taken as -1.
    static constexpr int kNoAnswer = -2;

    static CAutoSync& getInstance();

    // Arms the slot and waits. Prefer arm() before sending + wait(), so a
    // reply that comes back before the wait starts is not missed.
    int res(sSyncInfo& syncInfo);

    // Arms the slot and asks its request (COpenRequests) with `frame`: the
    // ticket says whether the caller hands the frame to the link now (with
    // the ticket's serial), or it goes out in its turn; serial 0: not sent.
    COpenRequests::sTicket arm(const sSyncInfo& syncInfo, const QByteArray& frame = QByteArray());
    // The armed request was never handed over: nothing answers it.
    void disarm();
    // Waits on the armed slot until released or its time-out passes
    // (monotonic): the reply's result, or kNoAnswer.
    int wait();
    // Ends the armed slot without blocking, as a wait that ran out at once
    // (its request stays open and goes out in its turn; that its wait
    // passed is told as for wait()): for a request behind one of its code
    // whose own wait has passed already, whose answer cannot come before
    // that one's. An answer that came meanwhile is returned as wait() would.
    // Not counted in waitCount.
    int endWithoutWait();
    // The serial of the request armed last (COpenRequests), which the
    // waiting thread reads after its wait to know its own request's answer
    // among the replies an observer keeps (COpenRequests::answeredRequest).
    quint64 lastSerial() const;
    // Tests and benchmarks: how many waits have begun since the start (a
    // caller that must never block compares the count before and after).
    quint64 waitCount() const { return m_waitCount.load(); }

    // Socket thread (COpenRequests): the answer `res` of the request
    // `serial`. False when that request's wait is over (ran out, or another
    // wait was armed since): the answer is a late one.
    bool release(quint64 serial, int res);
    // Socket thread (COpenRequests): the request `serial` will not be
    // answered (its connection ended, or the link dropped it); a wait on it
    // ends now with kNoAnswer. False when that wait is over.
    bool giveUp(quint64 serial);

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
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    sSyncInfo m_syncInfo;
    quint64 m_serial = 0; // the armed request's (COpenRequests)
    bool m_armed = false; // from arm() until wait() returns
    bool m_stopped = false;
    std::atomic<quint64> m_waitCount{0};
    CSyncObserver* m_pSyncObserver = nullptr;
};
