#pragma once
// Pairs the replies that name no wall with the requests they answer: the
// reads whose replies fill what the pages show (the list of walls, a wall's
// description, its presets, loops, OSD and background switches, the matrix
// presets and outputs). The answers of commands are paired elsewhere
// (COpenRequests).
//
// Replies come in the order of their requests, but the manager may drop a
// request, answer late, answer twice or send a list unasked. So the wall of
// a reply is certain by construction, never guessed:
// - At most one wall's read of a list (presets, loops) is in its wait: a
//   read of another wall asked meanwhile waits (the latest one asked), and
//   is made when nothing of that request is in its wait any more (readDue).
//   Reads whose usable reply names its wall are never held back.
// - A reply answers a wall when it names it (a usable description, OSD or
//   background switch) or when every open read of its request is of one
//   wall. Then every open read of that wall made before it is settled: a
//   dropped read never waits for an answer the next one already brought.
//   A read whose wait passed stays open until then (its reply may come).
// - Otherwise (reads of different walls open) it is kept for no wall, and
//   the newest wall is read again at once.
// - A list that answers no open read (a copy, a late answer, a list sent
//   unasked) is kept for no wall. One that differs from the list the shown
//   wall last kept may mean that the wall kept another wall's list (taken
//   for its open read's answer): the wall's list is in doubt (listInDoubt)
//   and read once more; one that matches it says nothing new, so a manager
//   that answers every list twice costs no reads at all.
//
// Failures, per request and wall shown (an outage): a read left unanswered
// past its wait, with no later read of its wall open, is made again at a
// steady pace (kUnansweredPaceMs from attempt to attempt), never because
// another reply came; a refusal or a body that cannot be read is told
// (readRefused) and made again after a back-off (kRetryFirstMs doubling up
// to kRetryMaxMs). One warning per outage. An outage ends only when its wall
// is answered or left (wallShown names another wall, or the link is lost);
// reads of other walls never end it. Attempts are asked of the page
// (readDue), which reads only what it shows.
//
// Threads (doc/threading.md): sent() and cancel() run on the sending thread,
// answeredWall() and replied() on the socket thread (the link-lost event on
// the GUI thread); waits and back-offs run on the GUI thread, where the
// watch lives. One mutex, never held while calling out.

#include <QByteArray>
#include <QObject>

#include <chrono>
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

    static CReadWatch* getInstance();

    // Whether a usable reply of that request names its wall (a description,
    // OSD or background switch): its reads are never held back, and such a
    // reply answers every open read of its wall.
    static bool namesItsWall(int requestCode);

    // Called before the request is handed to the link (its reply may come
    // back before the send returns). Returns the request's serial, or 0 for
    // a read held back behind another wall's read in its wait: it must not
    // be sent, and is asked for again by readDue. A held-back read of
    // another wall stays held back.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs);
    // The request never left (the link was down): nothing to wait for; a
    // read held back behind it is asked for once nothing is in its wait.
    void cancel(quint64 serial);
    // The wall page shows that wall now (0: none): outages of other walls end.
    void wallShown(qint64 scrnID);
    // During a reply's fan-out: the wall of the read that the reply surely
    // answers; none when it answers no read, its wall is not certain, or it
    // is no usable answer. Decided once per reply, at the first of these
    // calls and replied(), so that every observer and the watch agree.
    std::optional<qint64> answeredWall(int cmd, const void* pData, int res);
    struct sAnswered
    {
        qint64 scrnID = 0;
        // The serial of the read the reply answers, at the earliest, as the
        // book of open requests has it (COpenRequests::earliestAnswerable):
        // the oldest read of its request still open there, 0 when one
        // dropped from it may still be answered. A list whose serial is not
        // below a mark taken after an event was read after that event; a
        // wrong pairing only ever makes it look older.
        quint64 serial = 0;
    };
    // The same, with the read taken for answered: decided as answeredWall.
    std::optional<sAnswered> answeredRead(int cmd, const void* pData, int res);
    // The serial of the next request sent (COpenRequests::nextSerial): every
    // read sent from now on carries this one or a later one, so a list
    // paired with one of them was read after now (a loop list after a loop
    // save).
    quint64 nextSerial() const;
    // Every notification of the reply dispatch, whatever its result, with
    // its record (null for none) and result, after the observers.
    void replied(int cmd, const void* pData, int res);
    // How many reads of that request are open.
    int openReadCount(int requestCode) const;
    // A failed read of that wall waits for its next attempt.
    bool isRetryPending(int requestCode, qint64 scrnID) const;
    // The wall's list of that request (presets 1503, loops 1504) may not be
    // its own: a list reply came that answered no open read, and no read of
    // the wall made since has been answered. A list in doubt gives no id to
    // a command and is saved back by nobody.
    bool listInDoubt(int requestCode, qint64 scrnID) const;
    // Nothing in its wait, held back, armed, or asked for and not made yet (a
    // read again of a reply whose wall was not certain, of a list in doubt,
    // of a read closed unanswered): no read will be asked for unless a page
    // reads or the manager answers.
    bool isIdle() const;
    // Tests: the pace of unanswered reads.
    void setUnansweredPaceMs(int paceMs);
    // Tests: how long a read asked for (readDue) may stay unmade before it
    // is forgotten (negative: the wait of the last read noted, the default).
    void setAskWaitMs(int waitMs);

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

private:
    CReadWatch() = default;

    struct Read
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        int timeoutMs = 0;
        bool waitPassed = false;    // no reply within its wait: dropped, or late
        bool inWait() const { return !waitPassed; }
    };
    struct Lane
    {
        std::deque<Read> open;        // oldest first: replies come in request order
        std::optional<qint64> heldBack; // the wall of the read held back, the latest asked
        qint64 newestWall = 0;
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
        Answered, // surely answers `read` (and settles every open read of its wall)
        InDoubt,  // may answer reads of different walls
    };
    struct Verdict
    {
        EVerdict kind = EVerdict::Unasked;
        Read read;                 // Answered: the oldest read it settles
        quint64 earliestSerial = 0; // the oldest request of its code open in the book (0: none, or one dropped)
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

    // The wall a reply's record names, for the watched reads that name one.
    static std::optional<qint64> wallOf(int cmd, const void* pData);
    static bool isUsable(const void* pData, int res, bool unreadable);
    // What a preset or loop list says, as bytes equal for equal lists; none
    // for other replies.
    static std::optional<QByteArray> listDigest(int cmd, const void* pData);
    // Under the lock: the decision for this reply, made and applied to the
    // open reads once.
    // `earliest`: what the book of open requests answers, asked before the
    // lock (COpenRequests::earliestAnswerable).
    Verdict verdictOf(int cmd, const void* pData, int res, bool consume, std::optional<quint64> earliest);
    Verdict decide(int cmd, const void* pData, int res, std::optional<quint64> earliest);
    // Under the lock: the wall of the read held back, taken, once no read of
    // the lane is in its wait any more.
    static std::optional<qint64> takeHeldBack(Lane& lane);
    // Under the lock: a wall is shown when the page named it or none yet.
    bool isShown(qint64 scrnID) const;
    // Under the lock: whether the watch may ask for a read of `key` now (the
    // wall is shown, and no attempt of it is asked for or armed already);
    // if so it is noted as asked for.
    // `asks` collects what was asked, for armForget once the lock is let go.
    struct Ask
    {
        Key key;
        quint64 token = 0;
    };
    bool askRead(const Key& key, std::vector<Ask>& asks);
    // Any thread: the ask is forgotten after its wait unless the read is
    // made by then (forgetAsk).
    void armForget(const std::vector<Ask>& asks);
    // GUI thread: a read asked for and still not made no longer stands for
    // a later read of its wall: an unanswered read it held back from its
    // outage goes on with its attempts.
    void forgetAsk(Key key, quint64 token);
    // GUI thread, one pace after an attempt was asked for: if the page made
    // none (nothing of the wall in its wait, answered or left), the next
    // attempt is asked for, so an outage never stops for an attempt unmade.
    void checkAttemptMade(Key key);
    // Under the lock: the read of `key` that an ask or an attempt stood for
    // was not made: unless a read of it is in its wait, the wall's outage
    // goes on; true when its next attempt is to be made now. `warn`: first
    // failure of the outage.
    bool continueOutage(const Key& key, bool& warn);
    // Any thread: arms the next attempt of `key` after `delayMs`.
    void armRetry(const Key& key, int delayMs);
    // GUI thread: the request's wait has passed.
    void expire(quint64 serial);
    // GUI thread: a failed read's next attempt is due.
    void retry(Key key);

    mutable std::mutex m_mutex;      // guards everything below
    std::map<int, Lane> m_lanes;     // request -> its open reads
    std::map<Key, Outage> m_outages; // failed reads, until answered or left
    std::map<Key, quint64> m_asked;  // reads asked for by readDue (not attempts), not made yet -> the ask's token
    quint64 m_nextAskToken = 1;
    std::optional<int> m_askWaitMs;  // tests; else m_lastWaitMs
    int m_lastWaitMs = 2000;         // the wait of the last read noted
    std::map<Key, QByteArray> m_keptLists; // the digest of the list each wall last kept
    std::set<Key> m_inDoubt;         // lists that may be another wall's
    std::set<Key> m_strayWarned;     // a list that answered no read was logged, until the wall is left
    std::optional<qint64> m_shownWall; // unknown until the page names one
    std::optional<Decided> m_decided;
    quint64 m_nextSerial = 1;
    int m_unansweredPaceMs = kUnansweredPaceMs;
};
