#pragma once
// Pairs the manager's answers with the requests they answer. The manager
// answers the requests of one code in the order they came, on the
// connection they came on, but may drop an answer, hold one code's answers
// while it answers the others, or answer long after the wait; its answers
// carry no key. So a reply answers the oldest open request of its code on
// its connection, and it is *certain* (surely that request's own) only when
// no older answer of its code may still come: the request was the only one
// open of its code there, and no request dropped from this book unanswered
// may still be answered. Answers of other codes prove nothing of a loss.
//
// Every request the sender hands to the link is open here until its answer
// comes, waited for or not, reads as well as commands, whatever its age: a
// late answer settles its own request, never a later one. The late answer
// of a command is told up to kLateAnswerKeepMs after its wait (a read's
// tells nothing); an older one only closes its request. At most
// kLateAnswerKeepCount requests of a code are kept; the oldest beyond that
// is dropped, and an answer of its code that comes while it may still be
// answered is taken as its, the safe way.
//
// The doubt ends. When an answer is paired with a request while a newer one
// of its code is open too (or taken as a dropped request's), the newer one
// is in doubt: had the older request's answer been lost, this answer was
// the newer one's. The newer request waits on for its own answer; if none
// comes within kDoubtMs of that answer (and not before its wait is over),
// the answer is taken to have been its, and it is closed, told as
// unanswered like a passed wait. Then the code pairs with certainty again:
// one dropped answer costs the request after it one "not answered yet".
// The cost of ending the doubt: an answer held longer than that behind an
// older one of its code would be paired with the next request.
//
// The reads that the read watch (CReadWatch) pairs with their replies by
// wall are kept here like every request; a usable list answers only a read
// of the wall the watch gives it to (another wall's late list of the same
// code releases nothing), a refusal or an unreadable answer, which names no
// wall, the oldest. The watch asks here how old the read a reply answers
// may be (earliestAnswerable), and serials are its marks (nextSerial).
//
// A request belongs to the connection that wrote it (CLinkIdentity). When
// that connection ends, however fast another one follows, every request of
// it is given up at once: nothing on a later connection answers it. A
// request the link dropped after the hand-over is given up the same way.
//
// What becomes of an answer depends on who asked:
// - nobody (a request not waited for): it only keeps the order;
// - the waiting caller (CAutoSync): its own answer releases it with its own
//   result; once its wait has run out, the answer is a late one;
// - a signal (loop starts and stops, not waited for but told): an answer
//   within its wait is told by commandAnswered, none within it or one that
//   cannot be read by commandUnsettled; a later answer is a late one.
// A command whose wait passes with no answer (its own wait ran out, or its
// connection ended first) is told to the late-answer handler too, as
// unanswered: what it named is read again, since the manager may have
// carried it out whatever answer is paired with it later. Late answers and
// passed waits go to that handler (on the socket thread, or the waiting
// thread): the sender's layer knows no observer, and the observers tell the
// pages. An observer that keeps a reply for the page that asked for it
// learns during the reply's fan-out which request it answers and whether
// surely (answeredRequest, decided once per reply, as replied() then
// applies it); a page writes because of an answer only when it is certain.
//
// Threads (doc/threading.md): sent() and cancel() on the sending thread,
// replied(), answeredRequest(), written() and linkEnded() on the socket
// thread, waitPassed() on the waiting thread; the waits of told requests run
// on the GUI thread, where the object lives. One mutex, never held while
// calling out.

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class COpenRequests : public QObject
{
    Q_OBJECT
public:
    // How long after its wait the late answer of a command is told, and how
    // many requests of a code are kept.
    static constexpr int kLateAnswerKeepMs = 30000;
    static constexpr int kLateAnswerKeepCount = 16;
    // How long after an answer taken the safe way the request after it waits
    // for an answer of its own before that answer is taken as its own (never
    // before its wait is over). Longer than a manager's usual hold of one
    // code (3 s), shorter than an operator's pace between two requests of a
    // code (5 s), so that a dropped answer costs one "not answered yet".
    static constexpr int kDoubtMs = 4000;

    enum class EAnswerTo
    {
        Nobody, // not waited for: open only so that its answer is not another's
        Waiter, // the calling thread waits for it (CAutoSync)
        Signal, // told by commandAnswered / commandUnsettled
    };

    // The answer of a command whose wait had run out, or the end of its
    // wait with none (`answered` false).
    struct sLateAnswer
    {
        int requestCode = 0;
        qint64 scrnID = 0; // the wall the request named (0: none)
        int res = -1;
        bool unreadable = false; // the answer could not be read
        bool answered = true;    // false: its wait passed with no answer (res says nothing)
    };
    // Socket thread (the link's), or the thread whose wait ran out.
    using LateAnswerHandler = std::function<void(const sLateAnswer&)>;

    using Clock = std::chrono::steady_clock;
    using ClockSource = std::function<Clock::time_point()>;

    static COpenRequests& getInstance();

    // Called before the request is handed to the link (its answer may come
    // before the send returns). Returns the request's serial, handed to the
    // link with the frame (CTcpclient::SendData). `command`: its late answer
    // and its passed wait are told (a read's are not; it is kept for its
    // late answer all the same). With `pairedByWall` (a read the read watch
    // pairs), only a reply the watch gives to `scrnID`, or one that names no
    // wall, answers it.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs, EAnswerTo answerTo, bool command = true,
                 bool pairedByWall = false);
    // The request never left: nothing answers it.
    void cancel(quint64 serial);
    // Every notification of the reply dispatch (reply code, result, whether
    // it could be read), with the wall the read watch gives it (none: no
    // read of a wall is surely answered) and the connection it came on (0:
    // not from a connection; it then answers requests of any).
    void replied(int cmd, int res, bool unreadable, std::optional<qint64> answeredWall = std::nullopt,
                 quint64 link = 0);
    // The request a reply answers, as the fan-out of that reply on the
    // socket thread sees it.
    struct sAnswered
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        // No older answer of its code may still come: the reply is surely
        // this request's own. A page writes because of an answer (defaults,
        // an upload, a clean-up) only when it is.
        bool certain = false;
    };
    // During a reply's fan-out (socket thread): the request the reply being
    // handed out answers, none for a push, a duplicate or the answer of a
    // request no longer kept. Decided once per reply: replied() then settles
    // that request, so an observer that keeps the reply for its own request
    // (CAutoSync::lastSerial) and the waiter agree.
    std::optional<sAnswered> answeredRequest(int cmd, const void* pData, int res);
    // The same, as a page's observer needs it: the serial of the request the
    // reply answers for certain, 0 when none surely.
    quint64 surelyAnswered(int cmd, const void* pData, int res);
    // During a reply's fan-out (socket thread), whatever wall it names: the
    // serial of the oldest request of its code open on its connection, which
    // the reply answers unless that one's answer was lost (then a later
    // one's); 0 when a request dropped from the book may still be answered;
    // none when none is open. Requests are numbered in the order they are
    // sent, across codes.
    std::optional<quint64> earliestAnswerable(int cmd) const;
    // The serial the next request sent will have: every request sent from
    // now on has this one or a later one.
    quint64 nextSerial() const;
    // The link wrote the request on connection `link` (0: dropped it).
    void written(quint64 serial, quint64 link);
    // Connection `link` ended: its requests are given up.
    void linkEnded(quint64 link);
    // The waiting thread: the wait of `serial` ran out with no answer.
    void waitPassed(quint64 serial);
    // Forgets every open request, telling nothing (tests, between cases).
    void forgetAll();
    // Any thread; set once by the sync observer. Returns the handler it
    // replaces (tests put it back).
    LateAnswerHandler setLateAnswerHandler(LateAnswerHandler handler);
    // How many requests of that code are open (tests, the log).
    int openCount(int requestCode) const;
    // Tests: the clock that ages kept requests (an empty one: the steady clock).
    void setClock(ClockSource clock);

signals:
    // The answer (result `res`) of the told request `serial`, within its wait.
    void commandAnswered(int requestCode, qint64 scrnID, quint64 serial, int res);
    // The told request `serial` had no answer within its wait, or one that
    // cannot be read, or its connection ended first: what it did is known
    // only from the manager's own word.
    void commandUnsettled(int requestCode, qint64 scrnID, quint64 serial);

private:
    COpenRequests();

    struct Request
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        EAnswerTo answerTo = EAnswerTo::Nobody;
        quint64 link = 0; // the connection that wrote it; 0: not written yet
        Clock::time_point waitEndsAt;
        Clock::time_point toldUntil;     // its late answer is told until then
        std::optional<Clock::time_point> doubtEndsAt; // in doubt: closed then, unless answered
        bool command = true;       // its late answer (and its passed wait) is told
        bool pairedByWall = false; // only a reply given to its wall answers it
        bool waitPassed = false;   // told: commandUnsettled was emitted; waited: the wait ran out
    };

    // The decision on the reply being handed out (socket thread).
    struct Decision
    {
        quint64 notification = 0;
        int cmd = 0;
        std::optional<Request> answered;
        bool certain = false;
        bool dropped = false;           // taken as the answer of a request dropped from the book
        std::optional<quint64> doubted; // the request put in doubt by this answer
        std::vector<quint64> lost;      // reads of other walls before the answered one: their answers were lost
        std::vector<quint64> settled;   // other reads of its wall, answered with it by a reply that names the wall
        bool noWall = false;            // a usable list of no certain wall: nothing is done from it
    };

    Clock::time_point now() const; // under the lock
    // Under the lock: which request of `open` the reply answers. Changes nothing.
    Decision decide(int cmd, const std::deque<Request>& open, bool usable, std::optional<qint64> answeredWall,
                    quint64 link) const;
    // Under the lock: settles the decision; the answered request is
    // returned, the requests it closes unanswered are added to `closed`.
    std::optional<Request> apply(const Decision& decision, std::deque<Request>& open, quint64 link,
                                 Clock::time_point at, std::deque<Request>& closed);
    // Under the lock: closes the requests of `open` whose doubt has ended
    // (added to `closed`): the code pairs with certainty again.
    void endDoubts(std::deque<Request>& open, Clock::time_point at, std::deque<Request>& closed);
    // No lock held: tells what becomes of requests closed unanswered (their
    // connection ended, the link dropped them, too many were kept, or their
    // doubt ended).
    void giveUp(const std::deque<Request>& given, const char* why);
    // GUI thread: the told request's wait has passed.
    void expire(quint64 serial);

    mutable std::mutex m_mutex;          // guards everything below
    std::map<int, std::deque<Request>> m_open; // request code -> oldest first
    std::optional<Decision> m_decided;  // made by answeredRequest, applied by replied
    // (connection, request code) -> requests dropped from the book that may still be answered
    std::map<std::pair<quint64, int>, int> m_dropped;
    LateAnswerHandler m_lateAnswer;
    ClockSource m_clock;
    quint64 m_nextSerial = 1;
};
