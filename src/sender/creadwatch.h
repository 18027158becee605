#pragma once
// Watches the reads whose replies fill what the pages show (the list of
// walls, a wall's description, its presets, loops, OSD and background
// switches, the matrix presets and outputs) for an answer. A read the manager
// leaves unanswered past its wait is no answer: nothing is applied, so the
// page keeps what it shows, and one warning names the request and the wall.
// Once the manager answers again (any reply after the time-out) the read is
// announced (answeredAgain); CMultiDevSyncObserver takes it to its coalesced
// re-read road, which has the page read it again; a page thus does not stay
// stale until the next push.
//
// Threads (doc/threading.md): sent() and cancel() run on the sending thread,
// replied() on the socket thread (the link-lost event on the GUI thread); the
// time-outs run on the GUI thread, where the watch lives. One mutex, never
// held while calling out.

#include <QObject>

#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

class CReadWatch : public QObject
{
    Q_OBJECT
public:
    static CReadWatch* getInstance();

    // Called before the request is handed to the link (its reply may come
    // back before the send returns). Returns the read's serial.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs);
    // The request never left (the link was down): nothing to wait for.
    void cancel(quint64 serial);
    // Every notification of the reply dispatch, whatever its result, with
    // its record (null for none). A reply that names its wall answers the
    // read of that wall only; one that names none, the oldest read of its
    // request.
    void replied(int cmd, const void* pData);

signals:
    // On the socket thread: a read left unanswered, to be read again now
    // that the manager answers (`scrnID` 0 for none).
    void answeredAgain(int requestCode, qint64 scrnID);

private:
    CReadWatch() = default;

    struct Read
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        int timeoutMs = 0;
        bool timedOut = false;
    };

    // The wall a reply's record names, for the watched reads that name one.
    static std::optional<qint64> wallOf(int cmd, const void* pData);
    // GUI thread: the read's wait has passed.
    void expire(quint64 serial);

    std::mutex m_mutex;                        // guards everything below
    std::deque<Read> m_reads;                  // oldest first: replies come in request order
    std::set<std::pair<int, qint64>> m_warned; // (request, wall) logged since its last answer
    quint64 m_nextSerial = 1;
};
