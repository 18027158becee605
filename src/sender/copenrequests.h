#pragma once
// Pairs the manager's answers with the requests they answer. The manager
// answers the requests of one code in the order they came, on the
// connection they came on, so a reply answers the oldest open request of its
// code written on its connection, whether that request's wait ran out or
// not: an answer that comes after its wait is the late answer of the oldest
// request, never the answer of the one waiting now.
//
// Every command the sender hands to the link is open here until its answer
// comes, waited for or not (a code sent both ways, such as the loop list
// save, keeps its order too); one whose wait ran out is kept for its late
// answer at most kLateAnswerKeepMs (and at most kLateAnswerKeepCount per
// code). A read's late answer tells nothing (the read watch, CReadWatch,
// pairs the reads that fill a page with their replies by wall): the sender
// opens a read here only while it is waited for, so that a read the manager
// dropped never holds back the next. A waited read of a wall is released
// only by a reply the read watch gives to that wall (another wall's late
// list of the same code releases nothing).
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
// pages.
//
// Threads (doc/threading.md): sent() and cancel() on the sending thread,
// replied(), written() and linkEnded() on the socket thread, waitPassed() on
// the waiting thread; the waits of told requests run on the GUI thread,
// where the object lives. One mutex, never held while calling out.

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

class COpenRequests : public QObject
{
    Q_OBJECT
public:
    // How long after its wait, and how many per code, requests are kept for
    // their late answer.
    static constexpr int kLateAnswerKeepMs = 30000;
    static constexpr int kLateAnswerKeepCount = 16;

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
    // link with the frame (CTcpclient::SendData). Without `lateAnswerKept`
    // (a read) the request is forgotten once its wait has passed. With
    // `pairedByWall` (a read the read watch pairs), only a reply the watch
    // gives to `scrnID` answers it.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs, EAnswerTo answerTo, bool lateAnswerKept = true,
                 bool pairedByWall = false);
    // The request never left: nothing answers it.
    void cancel(quint64 serial);
    // Every notification of the reply dispatch (reply code, result, whether
    // it could be read), with the wall the read watch gives it (none: no
    // read of a wall is surely answered) and the connection it came on (0:
    // not from a connection; it then answers requests of any).
    void replied(int cmd, int res, bool unreadable, std::optional<qint64> answeredWall = std::nullopt,
                 quint64 link = 0);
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
        Clock::time_point keptUntil;
        quint64 link = 0;          // the connection that wrote it; 0: not written yet
        bool command = true;       // its late answer (and its passed wait) is told
        bool pairedByWall = false; // only a reply given to its wall answers it
        bool waitPassed = false;   // told: commandUnsettled was emitted; waited: the wait ran out
    };

    Clock::time_point now() const; // under the lock
    // Under the lock: drops the requests kept too long; the told ones not
    // told yet are added to `untold`.
    void forgetOld(std::deque<Request>& open, Clock::time_point now, std::deque<Request>& untold);
    // No lock held: tells what becomes of requests given up unanswered
    // (their wait passed, or their connection ended).
    void giveUp(const std::deque<Request>& given);
    // GUI thread: the told request's wait has passed.
    void expire(quint64 serial);

    mutable std::mutex m_mutex;          // guards everything below
    std::map<int, std::deque<Request>> m_open; // request code -> oldest first
    LateAnswerHandler m_lateAnswer;
    ClockSource m_clock;
    quint64 m_nextSerial = 1;
};
