#pragma once
// Pairs the manager's answers with the requests they answer. The manager
// answers the requests of one code in the order they came, so a reply
// answers the oldest open request of its code, whether that request's wait
// ran out or not: an answer that comes after its wait is the late answer of
// the oldest request, never the answer of the one waiting now.
//
// Every command the sender hands to the link is open here until its answer
// comes, waited for or not (a code sent both ways, such as the loop list
// save, keeps its order too); the lost link forgets them, and one whose wait
// ran out is kept for its late answer at most kLateAnswerKeepMs (and at most
// kLateAnswerKeepCount per code). A read's late answer tells nothing (the
// read watch, CReadWatch, pairs the reads that fill a page with their
// replies by wall): the sender opens a read here only while it is waited
// for, so that a read the manager dropped never holds back the next. What
// becomes of an answer depends on who asked:
// - nobody (a request not waited for): it only keeps the order;
// - the waiting caller (CAutoSync): its own answer releases it with its own
//   result; once its wait has run out, the answer is a late one;
// - a signal (loop starts and stops, not waited for but told): an answer
//   within its wait is told by commandAnswered, none within it or one that
//   cannot be read by commandUnsettled; a later answer is a late one.
// Late answers go to the late-answer handler (on the socket thread): the
// sender's layer knows no observer, and the observers tell the pages.
//
// Threads (doc/threading.md): sent() and cancel() on the sending thread,
// replied() on the socket thread (the link-lost event on the GUI thread);
// the waits of told requests run on the GUI thread, where the object lives.
// One mutex, never held while calling out.

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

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

    // The answer of a request whose wait had run out.
    struct sLateAnswer
    {
        int requestCode = 0;
        qint64 scrnID = 0; // the wall the request named (0: none)
        int res = -1;
        bool unreadable = false; // the answer could not be read
    };
    // Socket thread (the link's).
    using LateAnswerHandler = std::function<void(const sLateAnswer&)>;

    static COpenRequests& getInstance();

    // Called before the request is handed to the link (its answer may come
    // before the send returns). Returns the request's serial. Without
    // `lateAnswerKept` the request is forgotten once its wait has passed.
    quint64 sent(int requestCode, qint64 scrnID, int timeoutMs, EAnswerTo answerTo, bool lateAnswerKept = true);
    // The request never left: nothing answers it.
    void cancel(quint64 serial);
    // Every notification of the reply dispatch (reply code, result, whether
    // it could be read). host_disconnect_state forgets every open request:
    // their answers will not come on a new link.
    void replied(int cmd, int res, bool unreadable);
    // Any thread; set once by the sync observer.
    void setLateAnswerHandler(LateAnswerHandler handler);
    // How many requests of that code are open (tests, the log).
    int openCount(int requestCode) const;

signals:
    // The answer (result `res`) of the told request `serial`, within its wait.
    void commandAnswered(int requestCode, qint64 scrnID, quint64 serial, int res);
    // The told request `serial` had no answer within its wait, or one that
    // cannot be read: what it did is known only from the manager's own word.
    void commandUnsettled(int requestCode, qint64 scrnID, quint64 serial);

private:
    COpenRequests() = default;

    using Clock = std::chrono::steady_clock;
    struct Request
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        EAnswerTo answerTo = EAnswerTo::Nobody;
        Clock::time_point keptUntil;
        bool waitPassed = false; // told requests: commandUnsettled was emitted
    };

    // Under the lock: drops the requests kept too long; the told ones not
    // told yet are added to `untold`.
    void forgetOld(std::deque<Request>& open, Clock::time_point now, std::deque<Request>& untold);
    // GUI thread: the told request's wait has passed.
    void expire(quint64 serial);

    mutable std::mutex m_mutex;          // guards everything below
    std::map<int, std::deque<Request>> m_open; // request code -> oldest first
    LateAnswerHandler m_lateAnswer;
    quint64 m_nextSerial = 1;
};
