#pragma once
// Watches the reads whose replies fill what the pages show (the list of
// walls, a wall's description, its presets, loops, OSD and background
// switches, the matrix presets and outputs) for an answer the page can use.
//
// Which read a reply answers. Replies come in the order of their requests,
// but the manager may drop a request, so a read whose wait has passed is
// uncertain: its reply may still come, or never. A reply answers the oldest
// open read of its request, or one behind it if the uncertain reads ahead
// were dropped: its candidates are the uncertain reads from the oldest on
// and the first read still in its wait.
// - A reply that names its wall (a usable description, OSD or background
//   switch) answers the first candidate of that wall, or failing that the
//   oldest open read of that wall; the uncertain reads ahead of it were
//   dropped.
// - A reply that names none (the lists, a refusal, an unreadable body)
//   surely answers a wall when every candidate reads that wall; its reads
//   ahead are closed, and the read in its wait behind uncertain ones may
//   have been answered by it (it is closed quietly when its wait passes).
//   When the candidates read different walls the pairing is in doubt: the
//   reply is stored for no wall, the uncertain reads are closed, and the
//   newest wall read is read again (readDue). A reply that answers no open
//   read shows the pairing may have been off: that wall is read again too.
//   Each such mending read is made at most once per read the page made, so
//   a manager that sends every reply twice costs one read more, never a loop.
// - A list taken for a read of one wall while a read of another was in its
//   wait may have been the other's (the first was dropped): when that other
//   read's wait then passes unanswered, the list is declared in doubt
//   (listInDoubt), and the page forgets it and reads it again when shown.
//
// Failures. A read left unanswered past its wait, refused by the manager (a
// result other than 0) or answered with a body that cannot be read is no
// answer: nothing is applied, so the page keeps what it shows. One warning
// per outage (a request of one wall, until its first usable answer or until
// another wall of that request is read), with the reason. A refusal is told
// (readRefused). The read is due again (readDue): an unanswered one once the
// manager answers anything, a refused one after a back-off; each next
// attempt of the same outage waits longer (kRetryFirstMs doubling up to
// kRetryMaxMs), so that a manager that keeps failing is not flooded.
// CMultiDevSyncObserver takes the signals to its coalesced re-read road,
// which has the page that shows the read read it again.
//
// Threads (doc/threading.md): sent() and cancel() run on the sending thread,
// answeredWall() and replied() on the socket thread (the link-lost event on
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
#include <vector>

class CReadWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryFirstMs = 1000;
    static constexpr int kRetryMaxMs = 8000;
    // How long a read whose wait passed is kept for its late reply at most.
    static constexpr int kLateReplyKeepMs = 30000;

    static CReadWatch* getInstance();

    // Called before the request is handed to the link (its reply may come
    // back before the send returns). Returns the read's serial.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs);
    // The request never left (the link was down): nothing to wait for.
    void cancel(quint64 serial);
    // During a reply's fan-out: the wall of the read that the reply surely
    // answers, none when it answers no read, the pairing is in doubt, or it
    // is no usable answer. Decided once per reply, at the first of these
    // calls and replied(), so that every observer and the watch agree.
    std::optional<qint64> answeredWall(int cmd, const void* pData, int res);
    // Every notification of the reply dispatch, whatever its result, with
    // its record (null for none) and result, after the observers.
    void replied(int cmd, const void* pData, int res);
    // The wall of the oldest open read of that request, if any.
    std::optional<qint64> openReadWall(int requestCode) const;
    // How many reads of that request are open.
    int openReadCount(int requestCode) const;
    // A failed read of that wall waits for its next attempt.
    bool isRetryPending(int requestCode, qint64 scrnID) const;

signals:
    // A read to do again (`scrnID` 0 for none): left unanswered and the
    // manager answers again, refused and its back-off has passed, or its
    // reply was in doubt.
    void readDue(int requestCode, qint64 scrnID);
    // On the socket thread: the manager refused the read, or answered it
    // with a body that cannot be read; it is read again after a back-off.
    void readRefused(int requestCode, qint64 scrnID);
    // On the GUI thread: the list of that request last stored for that wall
    // may have been another wall's.
    void listInDoubt(int requestCode, qint64 scrnID);

private:
    CReadWatch() = default;

    struct Read
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        int timeoutMs = 0;
        bool timedOut = false;      // its wait passed: dropped, or its reply is late
        bool maybeAnswered = false; // a reply that may have been its own came
        bool announced = false;     // timed out and due again
        bool mend = false;          // made to mend a pairing in doubt
        // Walls whose list was taken while this read was in its wait.
        std::vector<qint64> takenMeanwhile;
        QElapsedTimer age;
        bool uncertain() const { return timedOut || maybeAnswered; }
    };
    using Key = std::pair<int, qint64>; // (request, wall)
    struct Outage
    {
        int failures = 0;
        bool warned = false;
        bool retryArmed = false;
    };
    enum class EVerdict
    {
        Unasked,  // answers no open read
        Answered, // surely answers `read`
        InDoubt,  // may answer reads of different walls
    };
    struct Verdict
    {
        EVerdict kind = EVerdict::Unasked;
        Read read;           // Answered: the read
        bool mendOk = false; // Unasked or InDoubt: a mending read may be made
        qint64 mendWall = 0;
    };
    // The decision on the reply being handed out (socket thread).
    struct Decided
    {
        quint64 notification = 0;
        int cmd = 0;
        const void* pData = nullptr;
        Verdict verdict;
    };

    // The wall a reply's record names, for the watched reads that name one.
    static std::optional<qint64> wallOf(int cmd, const void* pData);
    static bool isUsable(const void* pData, int res, bool unreadable);
    // Under the lock: the decision for this reply, made and applied to the
    // open reads once.
    Verdict verdictOf(int cmd, const void* pData, int res, bool consume);
    Verdict decide(int cmd, const void* pData, int res);
    // Under the lock: a failure of that read; returns the back-off before its
    // next attempt, or -1 when one is armed already. `warn` when the outage
    // begins.
    int noteFailure(const Key& key, int firstDelayMs, bool& warn);
    // Any thread: arms the next attempt of `key` after `delayMs`.
    void armRetry(const Key& key, int delayMs);
    // GUI thread: the read's wait has passed.
    void expire(quint64 serial);
    // GUI thread: a failed read's back-off has passed.
    void retry(Key key);

    mutable std::mutex m_mutex;      // guards everything below
    std::deque<Read> m_reads;        // oldest first: replies come in request order
    std::map<Key, Outage> m_outages; // failed reads, until a usable answer
    std::map<int, qint64> m_newestWall; // request -> the wall of its newest read
    std::map<int, bool> m_lastClosedMend; // request -> its read closed last was a mending one
    std::set<Key> m_mendDue;         // mending reads asked for, not made yet
    std::optional<Decided> m_decided;
    quint64 m_nextSerial = 1;
};
