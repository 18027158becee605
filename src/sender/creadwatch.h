#pragma once
// Watches the reads whose replies fill what the pages show (the list of
// walls, a wall's description, its presets, loops, OSD and background
// switches, the matrix presets and outputs) for an answer the page can use.
//
// - A read the manager leaves unanswered past its wait is no answer: nothing
//   is applied, so the page keeps what it shows, and one warning names the
//   request and the wall. Once the manager answers again (any reply after the
//   time-out) the read is due again (readDue).
// - A read the manager refuses (a result other than 0) or answers with a
//   body that cannot be read is no answer either: the page keeps what it
//   shows, the refusal is told (readRefused) and the read is due again after
//   a back-off (kRetryFirstMs, doubling up to kRetryMaxMs), so that a manager
//   that keeps refusing is not flooded. One warning per outage, with the
//   reason; the outage ends with the first usable answer.
// CMultiDevSyncObserver takes both signals to its coalesced re-read road,
// which has the page that shows the read read it again.
//
// Replies come in the order of their requests, and a reply that names no
// wall (a refusal, the preset and loop lists) answers the oldest read of its
// request still waiting for its reply, one that timed out included: its
// late reply still comes before the replies of later reads. Such a read is
// forgotten after kLateReplyKeepMs (a manager may drop a request, and its
// read would take the answer of a later one).
//
// Threads (doc/threading.md): sent() and cancel() run on the sending thread,
// replied() and openReadWall() on the socket thread (the link-lost event on
// the GUI thread); time-outs and back-offs run on the GUI thread, where the
// watch lives. One mutex, never held while calling out.

#include <QElapsedTimer>
#include <QObject>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

class CReadWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryFirstMs = 1000;
    static constexpr int kRetryMaxMs = 8000;
    static constexpr int kLateReplyKeepMs = 30000;

    static CReadWatch* getInstance();

    // Called before the request is handed to the link (its reply may come
    // back before the send returns). Returns the read's serial.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs);
    // The request never left (the link was down): nothing to wait for.
    void cancel(quint64 serial);
    // Every notification of the reply dispatch, whatever its result, with
    // its record (null for none) and result. A usable reply that names its
    // wall answers the reads of that wall only, all made so far; any other,
    // the oldest read of its request.
    void replied(int cmd, const void* pData, int res);
    // The wall of the read that a reply to `requestCode` now being handed
    // out answers: the oldest read of that request still waiting for its
    // reply; none when no such read is open (an unasked or duplicate reply).
    // Valid during the reply's fan-out, before the sync observer (called
    // last) closes the read.
    std::optional<qint64> openReadWall(int requestCode) const;
    // A refused or unreadable read of that wall waits for its next attempt.
    bool isRetryPending(int requestCode, qint64 scrnID) const;

signals:
    // A read to do again (`scrnID` 0 for none): left unanswered and the
    // manager answers again (socket thread), or refused and its back-off
    // has passed (GUI thread).
    void readDue(int requestCode, qint64 scrnID);
    // On the socket thread: the manager refused the read, or answered it
    // with a body that cannot be read; it is read again after a back-off.
    void readRefused(int requestCode, qint64 scrnID);

private:
    CReadWatch() = default;

    struct Read
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        int timeoutMs = 0;
        bool timedOut = false;
        bool announced = false; // timed out and due again; kept for its late reply
        QElapsedTimer age;
    };
    using Key = std::pair<int, qint64>; // (request, wall)
    struct Outage
    {
        int refusals = 0;
        bool retryArmed = false;
    };

    // The wall a reply's record names, for the watched reads that name one.
    static std::optional<qint64> wallOf(int cmd, const void* pData);
    // The oldest read of that request, or end(). Under the lock.
    std::deque<Read>::const_iterator oldestRead(int requestCode) const;
    // Under the lock: a refusal of `read`; returns the back-off before its
    // next attempt, or -1 when one is armed already. `warn` when the outage
    // begins.
    int noteRefusal(const Read& read, bool& warn);
    // GUI thread: the read's wait has passed.
    void expire(quint64 serial);
    // GUI thread: a refused read's back-off has passed.
    void retry(Key key);

    mutable std::mutex m_mutex;      // guards everything below
    std::deque<Read> m_reads;        // oldest first: replies come in request order
    std::set<Key> m_warned;          // time-outs logged since the read's last answer
    std::map<Key, Outage> m_outages; // refused reads, until a usable answer
    quint64 m_nextSerial = 1;
};
