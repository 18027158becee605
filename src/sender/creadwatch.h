#pragma once
// Pairs the replies that name no wall with the requests they answer: the
// reads whose replies fill what the pages show (the list of walls, a wall's
// description, its presets, loops, OSD and background switches, the matrix
// presets and outputs), and the loop starts and stops, whose answer is a
// result only.
//
// Replies come in the order of their requests, but the manager may drop a
// request, and a reply may come after its wait. So the wall of a reply is
// certain by construction, never guessed:
// - At most one wall's read of a list (presets, loops) is in its wait: a
//   read of another wall asked meanwhile waits (the latest one asked), and
//   is made when that read is answered or its wait passes (readDue). Reads
//   whose usable reply names its wall are never held back.
// - A read whose wait passed stays open: its reply may still come. A reply
//   may answer any open read of its request; it answers a wall when every
//   open read is of that wall, or when it names its wall (a usable
//   description, OSD or background switch). The reads ahead of the one it
//   answers are closed (dropped, or answered before).
// - Otherwise it answers no wall for sure: it is kept for none, and the
//   newest wall is read again at once; behind reads of one wall only, that
//   read's reply is certain. A reply that answers no open read (a
//   duplicate) has the newest wall read again too, once per read made.
//
// Failures, per request and wall (an outage): a read left unanswered past
// its wait is made again at a steady pace (kUnansweredPaceMs from attempt to
// attempt), never because another reply came; a refusal or a body that
// cannot be read is told (readRefused) and made again after a back-off
// (kRetryFirstMs doubling up to kRetryMaxMs). One warning per outage. An
// outage ends only when its wall is answered or left (wallShown names
// another wall, or the link is lost); reads of other walls never end it.
// Attempts are asked of the page (readDue), which reads only what it shows.
//
// Commands (loop start and stop): never held back. An answer while the
// open requests are of one wall answers the oldest (commandAnswered); one
// while they are of different walls or behind a request whose wait passed,
// one that cannot be read, and a request with no answer within its wait
// leave the requests to be settled by the manager's own word
// (commandUnsettled): the page reads the wall again. Each request is told
// exactly once.
//
// Threads (doc/threading.md): sent() and cancel() run on the sending thread,
// answeredWall() and replied() on the socket thread (the link-lost event on
// the GUI thread); waits and back-offs run on the GUI thread, where the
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
    // From one attempt of an unanswered read to the next.
    static constexpr int kUnansweredPaceMs = 5000;
    // Reads kept open per request at most (a long outage adds one per attempt).
    static constexpr int kMaxOpenReads = 32;

    enum class EKind
    {
        Read,    // fills what a page shows; may be held back
        Command, // a loop start or stop; answered by a result only
    };

    static CReadWatch* getInstance();

    // Called before the request is handed to the link (its reply may come
    // back before the send returns). Returns the request's serial, or 0 for
    // a read held back behind another wall's read in its wait: it must not
    // be sent, and is asked for again by readDue.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs, EKind kind = EKind::Read);
    // The request never left (the link was down): nothing to wait for.
    void cancel(quint64 serial);
    // The wall page shows that wall now (0: none): outages of other walls end.
    void wallShown(qint64 scrnID);
    // During a reply's fan-out: the wall of the read that the reply surely
    // answers; none when it answers no read, its wall is not certain, or it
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
    // The wall's list of that request (presets 1503, loops 1504) may not be
    // its own: a list reply came that answered no open read, and no read of
    // the wall made since has been answered. A list in doubt gives no id to
    // a command and is saved back by nobody.
    bool listInDoubt(int requestCode, qint64 scrnID) const;
    // Nothing in its wait, held back, armed or due: no read will be asked for
    // unless a page reads or the manager answers.
    bool isIdle() const;
    // Tests: the pace of unanswered reads.
    void setUnansweredPaceMs(int paceMs);

signals:
    // A read to make (`scrnID` 0 for none): held back and now free to go,
    // unanswered or refused and its next attempt is due, or its reply's wall
    // was not certain.
    void readDue(int requestCode, qint64 scrnID);
    // On the socket thread: the manager refused the read, or answered it
    // with a body that cannot be read; it is read again after a back-off.
    void readRefused(int requestCode, qint64 scrnID);
    // On the GUI thread, just before the readDue of its next attempt: the
    // read went unanswered within its wait and has not been answered since.
    // Told with the attempt, so that the read made then follows it: a page
    // that says "not answered" until an answer comes never says it after.
    void readUnanswered(int requestCode, qint64 scrnID);
    // The answer (result `res`) of the command `serial`, surely its own.
    void commandAnswered(int requestCode, qint64 scrnID, quint64 serial, int res);
    // The command `serial` had no answer of its own within its wait, an
    // answer that cannot be read, or one that cannot be told from another
    // command's: what it did is known only from the manager's own word.
    void commandUnsettled(int requestCode, qint64 scrnID, quint64 serial);

private:
    CReadWatch() = default;

    struct Read
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        int timeoutMs = 0;
        bool waitPassed = false;    // no reply within its wait: dropped, or late
        bool maybeAnswered = false; // a reply that may have been its own came
        bool mend = false;          // made to settle a reply whose wall was not certain
        bool told = false;          // command: told to its page already
        bool inWait() const { return !waitPassed; }
    };
    struct Lane
    {
        bool command = false;
        std::deque<Read> open;        // oldest first: replies come in request order
        std::optional<qint64> heldBack; // the wall of the read held back, the latest asked
        qint64 newestWall = 0;
        bool lastClosedMend = false;  // its read closed last was a mending one
    };
    using Key = std::pair<int, qint64>; // (request, wall)
    struct Outage
    {
        int refusals = 0;
        bool warned = false;
        bool retryArmed = false;
        bool unanswered = false; // the last failure: no answer within the wait (else a refusal)
    };
    enum class EVerdict
    {
        Unasked,  // answers no open read
        Answered, // surely answers `read`
        InDoubt,  // may answer reads of different walls, or commands
    };
    struct Verdict
    {
        EVerdict kind = EVerdict::Unasked;
        Read read;                 // Answered: the read
        std::vector<Read> settled; // commands closed without a certain answer
        std::optional<qint64> mendWall; // a wall to read again
        std::vector<qint64> dueWalls;   // walls whose reads were closed unanswered
    };
    // The decision on the reply being handed out (socket thread).
    struct Decided
    {
        quint64 notification = 0;
        int cmd = 0;
        const void* pData = nullptr;
        Verdict verdict;
    };

    // Whether a usable reply of that request names its wall (a description,
    // OSD or background switch): its reads are never held back.
    static bool namesItsWall(int requestCode);
    // The wall a reply's record names, for the watched reads that name one.
    static std::optional<qint64> wallOf(int cmd, const void* pData);
    static bool isUsable(const void* pData, int res, bool unreadable);
    // Under the lock: the decision for this reply, made and applied to the
    // open reads once.
    Verdict verdictOf(int cmd, const void* pData, int res, bool consume);
    Verdict decide(int cmd, const void* pData, int res);
    Verdict decideCommand(Lane& lane);
    // Under the lock: the wall of the read held back, taken, once no read of
    // the lane is in its wait any more.
    static std::optional<qint64> takeHeldBack(Lane& lane);
    // Under the lock: a wall is shown when the page named it or none yet.
    bool isShown(qint64 scrnID) const;
    // Any thread: arms the next attempt of `key` after `delayMs`.
    void armRetry(const Key& key, int delayMs);
    // GUI thread: the request's wait has passed.
    void expire(quint64 serial);
    // GUI thread: a failed read's next attempt is due.
    void retry(Key key);

    mutable std::mutex m_mutex;      // guards everything below
    std::map<int, Lane> m_lanes;     // request -> its open reads
    std::map<Key, Outage> m_outages; // failed reads, until answered or left
    std::set<Key> m_mendDue;         // mending reads asked for, not made yet
    std::optional<qint64> m_shownWall; // unknown until the page names one
    std::optional<Decided> m_decided;
    quint64 m_nextSerial = 1;
    int m_unansweredPaceMs = kUnansweredPaceMs;
};
