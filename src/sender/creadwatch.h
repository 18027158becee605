#pragma once
// Follows the reads whose replies fill what the pages show (the list of
// walls, a wall's description, its presets, loops, OSD and background
// switches, the matrix presets and outputs) until they are answered, and has
// them read again when they fail. Which request a reply answers is the book
// of open requests' word (COpenRequests), which lets one request of a code
// be in flight per connection (one per wall for the reads whose replies name
// their wall): a list belongs to the wall of the one list read it answers,
// and a reply that answers none is nobody's. The watch makes no choice of
// its own.
//
// Failures, per request and wall shown (an outage): a read left unanswered
// past its wait, with no later read of its wall asked, is made again at a
// steady pace (kUnansweredPaceMs from attempt to attempt), never because
// another reply came; a refusal or a body that cannot be read is told
// (readRefused) and made again after a back-off (kRetryFirstMs doubling up
// to kRetryMaxMs). One warning per outage. An outage ends only when its wall
// is answered or left (wallShown names another wall, or the link is lost);
// reads of other walls never end it. Attempts are asked of the page
// (readDue), which reads only what it shows. A list that answers no read
// and differs from the list the shown wall keeps has that wall's list read
// once more: a list sent unasked may have been taken for its read's answer.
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

    // The read `serial` of that request and wall was asked of the book of
    // open requests (before it is handed to the link: its reply may come
    // back before the send returns); it is followed until answered.
    void sent(int requestCode, qint64 scrnID, quint64 serial, int timeoutMs);
    // The request never left (the link was down): nothing to wait for.
    void cancel(quint64 serial);
    // The wall page shows that wall now (0: none): outages of other walls end.
    void wallShown(qint64 scrnID);
    // During a reply's fan-out: the wall of the read that the reply answers,
    // as the book of open requests pairs it; none when it answers no read of
    // a wall, or is no usable answer.
    std::optional<qint64> answeredWall(int cmd, const void* pData, int res);
    struct sAnswered
    {
        qint64 scrnID = 0;
        // The serial of the read the reply answers. A list whose serial is
        // not below a mark taken after an event was read after that event.
        quint64 serial = 0;
    };
    // The same, with the read's serial.
    std::optional<sAnswered> answeredRead(int cmd, const void* pData, int res);
    // The serial of the next request asked (COpenRequests::nextSerial):
    // every read asked from now on carries this one or a later one, so a
    // list that answers one of them was read after now (a loop list after a
    // loop save).
    quint64 nextSerial() const;
    // Every notification of the reply dispatch, whatever its result, with
    // its record (null for none) and result, after the observers and before
    // the book of open requests settles it.
    void replied(int cmd, const void* pData, int res);
    // How many reads of that request are followed (asked, not answered).
    int openReadCount(int requestCode) const;
    // A failed read of that wall waits for its next attempt.
    bool isRetryPending(int requestCode, qint64 scrnID) const;
    // Whether the wall's list of that request may be another wall's, until
    // the wall's read asked then is answered: a list that answered no read
    // and differed from it came (see strayList), or a preset or loop list
    // that answered the wall's read holds an id the watch keeps under another
    // wall (ids are the manager's, unique), so it is another wall's list
    // taken for this one's: answeredRead names no wall for it (no page keeps
    // it), both walls' lists are in doubt, and the wall's list is read again
    // (readDue). Pages send nothing built from a list in doubt.
    bool listInDoubt(int requestCode, qint64 scrnID) const;
    // Nothing in its wait or armed: no read will be asked for unless a page
    // reads or the manager answers.
    bool isIdle() const;
    // Tests: the pace of unanswered reads.
    void setUnansweredPaceMs(int paceMs);

signals:
    // A read to make (`scrnID` 0 for none): unanswered or refused and its
    // next attempt is due.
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
        bool waitPassed = false; // no reply within its wait: it waits its turn, is dropped, or late
    };
    using Key = std::pair<int, qint64>; // (request, wall)
    struct Outage
    {
        int refusals = 0;
        bool warned = false;
        bool retryArmed = false;
        bool unanswered = false; // the last failure: no answer within the wait (else a refusal)
        // Tells this outage's timers from those of an ended outage of the
        // same read, which may still be pending: they act on their own only.
        quint64 id = 0;
    };

    // Reads past their wait kept per request and wall: their answer may
    // still come (it waits its turn), unless their connection ended.
    static constexpr int kKeptPassedReads = 4;

    static bool isUsable(const void* pData, int res, bool unreadable);
    // What a preset or loop list says, as bytes equal for equal lists; none
    // for other replies.
    static std::optional<QByteArray> listDigest(int cmd, const void* pData);
    // The ids of a preset or loop list (presets, loops).
    static std::set<qint64> listIds(int cmd, const void* pData);
    // Under the lock: the wall other than `key`'s whose kept list holds one
    // of `ids` (0: none).
    qint64 wallHoldingLocked(const Key& key, const std::set<qint64>& ids) const;
    // A list that answered no read: the shown wall's list is read again when
    // the list differs from the one it keeps.
    void strayList(int cmd, const void* pData, int res, bool unreadable);
    // Under the lock: a wall is shown when the page named it or none yet.
    bool isShown(qint64 scrnID) const;
    // GUI thread, one pace after an attempt was asked for: if the page made
    // none (nothing of the wall in its wait, answered or left), the next
    // attempt is asked for, so an outage never stops for an attempt unmade.
    void checkAttemptMade(Key key, quint64 outageId);
    // Under the lock: the read of `key` that an ask or an attempt stood for
    // was not made: unless a read of it is in its wait, the wall's outage
    // (`outage`, key's) goes on; true when its next attempt is to be made
    // now. `warn`: first failure of the outage.
    bool continueOutage(const Key& key, Outage& outage, bool& warn);
    // Under the lock: the outage of `key`, begun now if there is none.
    Outage& outageLocked(const Key& key);
    // Any thread: arms the next attempt of `key`'s outage `outageId` after `delayMs`.
    void armRetry(const Key& key, quint64 outageId, int delayMs);
    // GUI thread: the request's wait has passed.
    void expire(quint64 serial);
    // GUI thread: a failed read's next attempt is due, unless its outage
    // `outageId` ended meanwhile.
    void retry(Key key, quint64 outageId);

    mutable std::mutex m_mutex;      // guards everything below
    std::map<quint64, Read> m_reads; // asked and not answered, by serial
    std::map<Key, Outage> m_outages; // failed reads, until answered or left
    quint64 m_lastOutageId = 0;
    std::map<Key, QByteArray> m_keptLists; // the digest of the list each wall last kept
    std::set<Key> m_doubted;               // lists in doubt until their wall's read is answered
    std::map<Key, std::set<qint64>> m_keptIds; // the ids of the list each wall last kept
    std::optional<qint64> m_shownWall; // unknown until the page names one
    int m_unansweredPaceMs = kUnansweredPaceMs;
};
