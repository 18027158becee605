#pragma once
// Pairs the manager's answers with the requests they answer. The manager
// answers the requests of one code in the order they came, on the
// connection they came on, so a reply answers the oldest open request of its
// code written on its connection, whether that request's wait ran out or
// not: an answer that comes after its wait is the late answer of the oldest
// request, never the answer of the one waiting now.
//
// Every request the sender hands to the link is open here until its answer
// comes, waited for or not, reads as well as commands (a code sent both
// ways, such as the loop list save, keeps its order too); one whose wait ran
// out is kept for its late answer at most kLateAnswerKeepMs (and at most
// kLateAnswerKeepCount per code), so that its late answer settles it and no
// later request. Only a late answer of a command is told (a read's changes
// nothing). The reads that the read watch (CReadWatch) pairs with their
// replies by wall are the one exception: the watch keeps them, and here a
// waited read of a wall is open only during its wait and released only by a
// reply the watch gives to that wall (another wall's late list of the same
// code releases nothing).
//
// A dropped answer costs little. Answers of different codes need not come
// in order (a manager may hold one code's answers and answer the others at
// once), so an old request is taken as lost only when the link proves it:
// an answer comes while a newer request of its code is in its wait, at
// most kPromptAnswerMs after that one was written, with nothing written
// after that one answered yet; the manager has answered requests written
// after the old one; and the code has not been seen answered out of the
// order of writing on this connection. Then the old request's answer would
// have come before those answers, had it come at all: the old request is
// given up (its wait passed already, and was told) and the answer is the
// newer one's. Otherwise the answer is the oldest request's: in doubt the
// newer request is told "not answered yet" and read again, never shown done
// by an older answer.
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
// learns during the reply's fan-out which request it answers
// (answeredRequest, decided once per reply, as replied() then applies it).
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
    // How long after its wait, and how many per code, requests are kept for
    // their late answer.
    static constexpr int kLateAnswerKeepMs = 30000;
    static constexpr int kLateAnswerKeepCount = 16;
    // How soon after a request is written its answer is taken as prompt (at
    // most half its wait): only a prompt answer of a newer request proves an
    // older one of its code lost.
    static constexpr int kPromptAnswerMs = 1000;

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
    // pairs), only a reply the watch gives to `scrnID` answers it, and it is
    // forgotten once its wait has passed (the watch keeps it).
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
    // request given up. Decided once per reply: replied() then settles that
    // request, so an observer that keeps the reply for its own request
    // (CAutoSync::lastSerial) and the waiter agree.
    std::optional<sAnswered> answeredRequest(int cmd, const void* pData, int res);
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
        int timeoutMs = 0;
        Clock::time_point waitEndsAt;
        Clock::time_point writtenAt;
        quint64 writeSeq = 0;      // the order of writing, across codes (0: not written yet)
        bool command = true;       // its late answer (and its passed wait) is told
        bool pairedByWall = false; // only a reply given to its wall answers it
        bool waitPassed = false;   // told: commandUnsettled was emitted; waited: the wait ran out
    };

    // The decision on the reply being handed out (socket thread): the
    // requests proven lost, then the one it answers.
    struct Decision
    {
        quint64 notification = 0;
        int cmd = 0;
        std::vector<quint64> lost;
        std::optional<Request> answered;
        bool alone = false; // the only open request the reply could answer
    };

    Clock::time_point now() const; // under the lock
    // Under the lock: whether the wait of `request` has passed at `at`.
    static bool waitIsOver(const Request& request, Clock::time_point at);
    // Under the lock: whether the link proves `candidates[old]` lost, given
    // the newer requests of its code that the reply could answer (those
    // after it in `candidates`).
    bool provenLost(const std::vector<const Request*>& candidates, size_t old, quint64 link,
                    Clock::time_point at) const;
    // Under the lock: takes the decided requests out of `open` and learns
    // from the answer; the answered one is returned.
    std::optional<Request> apply(const Decision& decision, std::deque<Request>& open, quint64 link);
    // Under the lock: which open request of `open` the reply answers, with
    // the older ones the link proves lost. Changes nothing.
    Decision decide(int cmd, const std::deque<Request>& open, bool usable, std::optional<qint64> answeredWall,
                    quint64 link, Clock::time_point at) const;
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
    std::optional<Decision> m_decided;  // made by answeredRequest, applied by replied
    quint64 m_nextWriteSeq = 1;
    std::map<quint64, quint64> m_lastAnsweredWriteSeq; // link -> the latest written of its answered requests
    std::map<std::pair<quint64, int>, bool> m_keepsOrder; // (link, code) -> answered in the order of writing
    LateAnswerHandler m_lateAnswer;
    ClockSource m_clock;
    quint64 m_nextSerial = 1;
};
