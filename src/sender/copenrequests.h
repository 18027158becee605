#pragma once
// The book of the requests the client has asked of the manager, and the gate
// through which they go out. The manager's answers carry no key; what the
// protocol gives for certain is that one code's answers come in the order of
// its requests on one connection, and that nothing answers a request of a
// connection that has ended. The book builds on those two alone:
//
// - One request of a code is in flight per connection. A request of a code
//   is handed to the link only when no earlier request of that code is in
//   flight; later ones wait in the order they were asked, and the book hands
//   each over once the one before is answered (or its connection ended). A
//   read asked again while the same read waits is asked once: it rides on the
//   one waiting and is answered with it. An answer of a code therefore
//   belongs to its one request in flight on its connection, for certain; no
//   inference, no doubt and no timer decide a pairing.
// - A read whose usable answers name their item (a wall's description, OSD
//   or background switch names its wall) may have one request in flight per
//   item, so that walls are read side by side. Its usable answer answers the
//   request of the item it names; one that names none (a refusal, an
//   unreadable one) answers the oldest, and is taken as certain only when
//   that one is the only one in flight.
// - A reply that names another item than its code's request in flight (a
//   wall, a signal, an OSD), or comes with none in flight on its connection,
//   is nobody's: it settles nothing and is logged. One with none in flight
//   (a stray) has what it names read again, every time (strayAnswer).
// - Codes that no reply answers (the dispatch notifies nobody of them) never
//   wait: CRequestTable::isAnswered; nor do a camera's motions, whose stop
//   must leave at once (CRequestTable::leavesAtOnce): their answers, which
//   nobody reads, are paired in order.
// - A request is given up only with its connection. A request of a code
//   whose answer has not come within its code's patience after it was
//   written, with another of its code waiting behind it (a read asked again
//   counts), has the link renewed (the renewer) only once the manager has
//   passed it by: it answered, on that connection, a request written after
//   it. The old connection ends, every request of it is given up, and those
//   waiting go out on the new one. A manager that answers nothing at all is
//   slow, not losing answers: it is waited for (the link watch ends a link
//   that stays silent). Never more often than every kRenewGapMs. With
//   nothing waiting behind it a request simply stays open; its answer,
//   whenever it comes, is its own. The login a new connection starts with
//   (written by the link itself, linkUp) is in flight there like any
//   request: its answer is its own. A command given up with its connection
//   may still be carried out; the manager then pushes the change to the
//   client's new connection as to any other client (takeOwnChange).
// - A code's patience follows its answers, as a retransmission time does: a
//   smoothed answer time plus four times its variation (measured from the
//   write to the answer, on answers of requests no renewal gave up), at
//   least kLeastPatienceMs; doubled after each renewal the code caused that
//   brought no answer of it, up to kMostPatienceMs; back to the measured
//   value once an answer of it comes.
//
// What becomes of an answer depends on who asked:
// - nobody (a request not waited for): it only settles the request;
// - the waiting caller (CAutoSync): its own answer releases it with its own
//   result; once its wait has run out, the answer is a late one;
// - a signal (loop starts and stops, not waited for but told): an answer
//   within its wait is told by commandAnswered, none within it or one that
//   cannot be read by commandUnsettled; a later answer is a late one.
// A waited request's wait runs from when it was asked, handed over or not.
// A command whose wait passes with no answer (its own wait ran out, or its
// connection ended first) is told to the late-answer handler as unanswered:
// what it named is read again, since the manager may carry it out. Its
// request still goes out in its turn, and its late answer is told to the
// handler too, and signalled (lateAnswered, refusals included, which the
// dispatch hands to no observer). The sender's layer knows no observer: the
// handler (the sync observer) tells the pages. An observer that keeps a reply for the page that
// asked learns during the reply's fan-out which request it answers
// (answeredRequest, decided once per reply, as replied() then applies it).
//
// Threads (doc/threading.md): ask() and cancel() on the asking thread,
// replied(), answeredRequest(), written(), linkUp() and linkEnded() on the
// socket thread, waitPassed() on the waiting thread; the waits of told
// requests and the renewal's checks run on the GUI thread, where the object
// lives. One mutex, never held while calling out.

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class COpenRequests : public QObject
{
    Q_OBJECT
public:
    // The least time a request written may go unanswered, with another of
    // its code waiting behind it and the manager answering later requests,
    // before its connection is renewed: past a slow manager's usual hold
    // (3 s), short for an operator.
    static constexpr int kLeastPatienceMs = 8000;
    // The most a code's patience grows to while its renewals bring no answer
    // of it: a code the manager stopped answering costs a renewal a minute.
    static constexpr int kMostPatienceMs = 60000;
    // The least time between two renewals.
    static constexpr int kRenewGapMs = 10000;
    // A command still waiting its turn this long after it was asked is
    // withdrawn: never sent, since the operator may have done anything
    // since (withdrawn). Reads keep their road.
    static constexpr int kWithdrawAfterMs = 15000;
    // The most requests of one code waiting behind the one in flight; a
    // request asked beyond that is not sent (reads asked again ride on the
    // one waiting and never count).
    static constexpr int kMaxWaitingPerCode = 64;
    // How long after its connection ended a command given up with it may
    // still be carried out by the manager, its push taken as the client's
    // own (takeOwnChange), and how many such commands are kept; a push
    // taken so waits as long for the read that judges it.
    static constexpr int kGivenUpKeepMs = 30000;
    static constexpr int kGivenUpKept = 64;
    // How long after its wait a page waits on for a late answer before it
    // tells its request as unconfirmed (the request itself stays open until
    // answered or its connection ends), and how many of its own reads a
    // page keeps for their answers.
    static constexpr int kLateAnswerKeepMs = 30000;
    static constexpr int kLateAnswerKeepCount = 16;
    // The most a change's read of its wall, its patience passed, waits for
    // a later change of its code and wall to read it for both (a burst of
    // moves reads the wall once): its decision comes at most this much
    // after its own patience (patiencePassed).
    static constexpr int kSharedReadGapMs = 1000;

    enum class EAnswerTo
    {
        Nobody, // not waited for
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
        quint64 serial = 0;      // the request's (CAutoSync::lastSerial of its asker)
    };
    // Socket thread (the link's), or the thread whose wait ran out.
    using LateAnswerHandler = std::function<void(const sLateAnswer&)>;
    // Hands a frame to the link without waiting for it (any thread): the
    // link tells where it was written (written()).
    using Writer = std::function<void(const QByteArray& frame, quint64 serial)>;
    // Renews the connection (GUI thread): the road of a link that drops and
    // comes back at once.
    using Renewer = std::function<void(const QString& cause)>;

    static COpenRequests& getInstance();

    // One request asked of the manager.
    struct sAsk
    {
        int requestCode = 0;
        qint64 scrnID = 0; // the wall it names (0: none), told with its late answer
        int timeoutMs = 2000;
        EAnswerTo answerTo = EAnswerTo::Nobody;
        bool command = true;       // its late answer and its passed wait are told (a read's are not)
        bool pairedByWall = false; // a read the read watch follows for wall `scrnID`
        QByteArray frame;          // the whole frame, kept until it is written
        quint64 serial = 0;        // reserved before (reserveSerial), 0: a new one
    };
    struct sTicket
    {
        quint64 serial = 0; // 0: not sent (too many of its code wait)
        // The caller hands the frame to the link now (with the serial); else
        // it waits for its turn, and the book hands it over then.
        bool handOverNow = false;
    };
    // Called before anything is handed to the link (its answer may come
    // before the hand-over returns).
    sTicket ask(const sAsk& request);
    // The request never left (the hand-over failed): nothing answers it.
    void cancel(quint64 serial);

    // The request a reply answers, as the fan-out of that reply on the
    // socket thread sees it.
    struct sAnswered
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        bool pairedByWall = false;
        // False only for an answer naming no item of a code read per item
        // while several of its requests are in flight: it is taken as the
        // oldest's, and nothing is written from it.
        bool certain = true;
        // The request the link wrote first on a connection made again (the
        // login accepted last, written again), not one a caller asked.
        bool greeting = false;
    };
    // During a reply's fan-out (socket thread): the request the reply being
    // handed out answers; none for a push, a duplicate, or an answer naming
    // another item. Decided once per reply: replied() then settles it, so
    // an observer that keeps the reply for its own request
    // (CAutoSync::lastSerial) and the waiter agree.
    std::optional<sAnswered> answeredRequest(int cmd, const void* pData, int res);
    // The same, as a page's observer needs it: the serial of the request the
    // reply answers for certain, 0 when none.
    quint64 surelyAnswered(int cmd, const void* pData, int res);
    // The serial the next request asked will have: every request asked from
    // now on has this one or a later one.
    quint64 nextSerial() const;
    // A serial for a request about to be asked (sAsk::serial), so that its
    // waiter knows it before the request can be answered.
    quint64 reserveSerial();
    // Any thread (a push's fan-out on the socket thread): how far the link
    // has written. A request written later went out after that moment, so
    // the manager took it after whatever it had pushed by then.
    quint64 writtenUpTo() const;
    // During a reply's fan-out (socket thread): where the link wrote the
    // request this reply answers for certain, comparable with writtenUpTo;
    // 0 when it answers none for certain, or one not written.
    quint64 answeredWrite(int cmd, const void* pData, int res);

    // Socket thread: every notification of the reply dispatch, with its
    // record (null for none) and result, and the connection it came on (0:
    // not from a connection; it then answers a request of any).
    void replied(int cmd, const void* pData, int res, bool unreadable, quint64 link);
    // Socket thread: the link wrote the request on connection `link` (0: it
    // dropped it, the link being down: it waits for the next connection).
    void written(quint64 serial, quint64 link);
    // Socket thread: connection `link` came up, with a request of
    // `greetingCode` written first on it by the link itself (the login a
    // connection made again starts with; 0: none), which is in flight there
    // and takes its code's answer as its own; what waits goes out on it.
    void linkUp(quint64 link, int greetingCode = 0);
    // Socket thread: connection `link` ended; its requests are given up,
    // and with them, for takeOwnChange, the window moves and closes written
    // on it within kGivenUpKeepMs (no answer tells of those).
    void linkEnded(quint64 link);
    // The waiting thread: the wait of `serial` ran out with no answer.
    void waitPassed(quint64 serial);

    // Set once by the sender. Returns the one it replaces (tests put it back).
    Writer setWriter(Writer writer);
    Renewer setRenewer(Renewer renewer);
    // Any thread; set once by the sync observer. Returns the handler it
    // replaces (tests put it back).
    LateAnswerHandler setLateAnswerHandler(LateAnswerHandler handler);
    // Tests: shorter renewal timings (negative: the defaults).
    void setRenewTimings(int leastPatienceMs, int renewGapMs, int mostPatienceMs = -1);
    // Tests: a shorter time before a waiting command is withdrawn (negative: the default).
    void setWithdrawAfterMs(int withdrawAfterMs);
    // How long a command may wait its turn before it is withdrawn (the
    // default, or the tests' shorter time).
    int withdrawAfterMs() const;
    // The patience of a code now: how long a request of it written may go
    // unanswered before a renewal is considered (tests, the log).
    int patienceMs(int requestCode) const;
    // How many renewals the book has asked for (tests).
    int renewalCount() const;
    // Socket thread, as a connection made again writes the login first: how
    // long that login's answer is waited for. The manager's pace over every
    // answer of the last connection (smoothed answer time plus four times
    // its variation, as a code's patience is measured), at least `leastMs`
    // (the login's own wait), at most `mostMs` (the link's silence watch).
    int greetingWaitMs(int leastMs, int mostMs) const;
    // Forgets every request, telling nothing (tests, between cases), and
    // every command written (readShowsChange).
    void forgetAll();
    // Forgets the requests open, telling nothing, but keeps the commands
    // written, which reads written later still settle (tests, once every
    // request handed over was answered).
    void forgetOpen();
    // Forgets the commands written, so that none of them has its wall read
    // again once its patience passes (tests, between cases whose pages are
    // built anew).
    void forgetChanges();
    // How many requests of that code are open, in flight or waiting (tests,
    // the log, and a push that asks whether an earlier list read is open).
    int openCount(int requestCode) const;
    // During a reply's fan-out (socket thread): whether a request of that
    // code naming that wall may not be in what the reply reports: it waits
    // its turn still, or it was written and the read this reply answers
    // does not show it (readShowsChange), whether or not its own answer has
    // come since; a reply that answers none is compared with now. What the
    // reply reports of the wall says nothing of such a request yet.
    bool unseenByReply(int cmd, const void* pData, int res, int requestCode, qint64 scrnID);
    // Whether the request is open still: in flight or waiting its turn, not
    // answered, given up or withdrawn.
    bool isOpen(quint64 serial) const;
    // How many of them wait behind the one in flight (tests).
    int waitingCount(int requestCode) const;
    // Whether the request waits its turn behind an unanswered one of its
    // slot (its code, with the item for a code read per item) whose wait
    // has already passed: its answer cannot come before that one's, which
    // is overdue already.
    bool behindPassedWait(quint64 serial) const;
    // During a reply's fan-out (socket thread): whether the read this reply
    // answers shows what became of the command `changeSerial`, an
    // operator's change. Only a read written after the change was written
    // can; and only when the change's own answer came (or its connection
    // ended) before the read was written, or the change's code's patience
    // has passed since it was written and the read went out on the same
    // connection (the manager, answering later requests, has passed it by).
    // A change not written yet (waiting its turn) is shown by no read. A
    // change given up with its connection (no answer of it came) is shown
    // only by a read written on a later connection once its code's patience
    // has passed since it was written, or after the manager's own push of
    // it (takeOwnChange; for a command judged by its item, once the read
    // judging that push showed it: ownPushShown): until then the manager
    // may carry it out still.
    // Kept for the latest kChangesKept commands written, answered or not; a
    // change the book no longer knows (pushed out of it, never sent) is
    // shown by any read, so that nothing is laid over a wall for good.
    bool readShowsChange(int cmd, const void* pData, int res, quint64 changeSerial);
    // The write of a request: on which connection, in which order, when.
    struct sWrite
    {
        quint64 link = 0;
        quint64 order = 0;
        std::chrono::steady_clock::time_point at;
    };
    // A command written and kept (readShowsChange); none for one not written.
    std::optional<sWrite> changeWritten(quint64 changeSerial) const;
    static constexpr size_t kChangesKept = 1024;
    // During a reply's fan-out (socket thread): the reply comes with nothing
    // of its code in flight on its connection (for a code read per item:
    // none for the item it names), so it is a copy, sent unasked, or the own
    // answer of a request a stray took (strayAnswer tells that road every
    // time). Such an answer changes nothing on screen without what it names
    // read again.
    bool isStray(int cmd, const void* pData, int res);
    // During a sync push's fan-out (socket thread): whether the change it
    // tells (of request code `requestCode`, wall `scrnID`) may be the
    // client's own command given up with its connection less than the keep
    // time (kGivenUpKeepMs) ago. The manager may have taken such a command
    // and carry it out late; it then pushes the change to every connection
    // but the one that ended, the client's new one among them. Each such
    // command is taken by one push at most, and a read written after that
    // push shows what became of it (readShowsChange). The push names only
    // the code and the wall: for a command judged by its item, it is taken
    // with every given-up command of its code and wall, and the read of the
    // wall written after it judges it (takeOwnPushesToJudge).
    bool takeOwnChange(int requestCode, qint64 scrnID);
    // Whether a description of the wall tells a command of this code apart
    // by what it named (a window, a preset, a loop).
    static bool ownPushJudgedByItem(int requestCode);
    // A command written on a connection that ended before its answer came.
    struct GivenUpCommand
    {
        int requestCode = 0;
        qint64 scrnID = 0;
        quint64 serial = 0;
        std::chrono::steady_clock::time_point at;
        QByteArray frame;
    };
    // A command of the operator that may have made what a read of its wall
    // shows after a push: its code and body; `givenUpSerial` is the serial
    // of a command given up with its connection that the push may be (0:
    // one of the operator's commands on the wall that the manager may have
    // carried out after the push's change).
    struct sOwnCommand
    {
        int requestCode = 0;
        QJsonObject asked;
        quint64 givenUpSerial = 0;
    };
    // A push taken as the client's own (takeOwnChange) of a command judged
    // by its item, waiting for a read of its wall written after it: every
    // command of the operator that could have made the wall that read shows.
    struct sOwnPush
    {
        int requestCode = 0;
        qint64 scrnID = 0;
        quint64 pushedUpTo = 0; // the last write order when it was taken
        std::vector<sOwnCommand> commands;
    };
    // During a wall description's fan-out (socket thread): the pushes taken
    // for wall `scrnID` that the read this reply answers, written after
    // them, judges; taken out of the book. The commands each is judged
    // against: every given-up command of its code and wall, and the
    // operator's commands on the wall (judged by their item) that were in
    // flight when it came or were written after it and before that read. A
    // push no read of its wall judges within the keep time stays taken as
    // the client's own: it expires by itself, never judged later.
    std::vector<sOwnPush> takeOwnPushesToJudge(int cmd, const void* pData, int res, qint64 scrnID);
    // The read showed what a command of the push asked (`shownGivenUp`: the
    // given-up ones among them): the push was the client's own. A given-up
    // command the wall shows was carried out: it is taken (no later push is
    // its own) and the read settles it (readShowsChange); the others stay
    // given up, as the manager may carry them out still.
    void ownPushShown(const sOwnPush& push, const std::vector<quint64>& shownGivenUp);
    // The read showed none of the commands the push could be: it told
    // another client's change, which is told as such (pushNotOwn). The
    // given-up commands stay given up (a later push may be their own).
    void disownPush(const sOwnPush& push);
    // Tests: a shorter keep time for commands given up and the pushes taken
    // for them (negative: kGivenUpKeepMs).
    void setGivenUpKeepMs(int keepMs);
    // How many pushes taken as the client's own wait for a read that judges
    // them (tests).
    int ownPushesWaiting() const;

    // Whether a code is read per item (several in flight, one per item), and
    // the item a request body or a reply names (0: none).
    static bool readPerItem(int requestCode);
    static qint64 itemOfRequest(int requestCode, const QByteArray& frame);
    static qint64 itemOfReply(int cmd, const void* pData);

signals:
    // The answer (result `res`) of the told request `serial`, within its wait.
    void commandAnswered(int requestCode, qint64 scrnID, quint64 serial, int res);
    // The told request `serial` had no answer within its wait, or one that
    // cannot be read, or its connection ended first: what it did is known
    // only from the manager's own word.
    void commandUnsettled(int requestCode, qint64 scrnID, quint64 serial);
    // The command `serial` was answered (`res`) after its wait had run out;
    // `unreadable`: the answer could not be read (res says nothing). Sent
    // for every late answer of a command, including refusals, which the
    // dispatch hands to no observer.
    void lateAnswered(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable);
    // The request `serial` was given up with its connection, within its wait
    // or after it: its answer can no longer come.
    void givenUp(int requestCode, qint64 scrnID, quint64 serial);
    // The command `serial` waited its turn kWithdrawAfterMs, or the link
    // dropped its frame at the hand-over (a command no reply answers, which
    // would otherwise never be known to the book), and was withdrawn: it
    // never reached the manager (givenUp is emitted too, and what it named
    // is read again). `asked` is its body, so that the operator is told
    // what was not sent.
    void withdrawn(int requestCode, qint64 scrnID, quint64 serial, const QJsonObject& asked);
    // Socket thread, after the reply's fan-out: an answer of `requestCode`
    // came with nothing of its code (or its item) in flight: a copy, one sent
    // unasked, or the own answer of a request a copy took. What it names (a
    // wall `scrnID`, an item `item`: a signal, an OSD), or what the code's
    // last answered request named when it names none, is to be read again,
    // so that the screen comes to show what the manager holds. Told on
    // every stray but one: the copy of the answer to a read a stray had
    // read again (the same body) asks nothing more.
    void strayAnswer(int requestCode, qint64 scrnID, qint64 item);
    // Socket thread, with strayAnswer: the stray of a command differs from
    // the answer its last answered request `serial` took, whose outcome was
    // told (a waiter's, or by commandAnswered): that outcome may be another
    // request's. What it named is read again (strayAnswer).
    void outcomeInDoubt(int requestCode, qint64 scrnID, quint64 serial);
    // Socket thread: a push taken as the client's own was another client's
    // change (disownPush): it is read again and told as a push is.
    void pushNotOwn(int requestCode, qint64 scrnID);

private:
    COpenRequests();

    enum class EState
    {
        Waiting,    // behind the request of its code in flight, or for a connection
        HandedOver, // given to the link, not written yet
        Written,    // written on `link`: in flight there
    };

    struct Request
    {
        quint64 serial = 0;
        int requestCode = 0;
        qint64 scrnID = 0;
        qint64 item = 0; // the item a per-item read is in flight for (0: the code's one slot)
        qint64 named = 0; // the item its body names, which a usable answer must not contradict
        EAnswerTo answerTo = EAnswerTo::Nobody;
        bool command = true;
        bool pairedByWall = false;
        QByteArray frame; // until written (kept for a command judged by its item: ownPushJudgedByItem)
        EState state = EState::Waiting;
        quint64 link = 0; // the connection that wrote it
        std::chrono::steady_clock::time_point writtenAt;
        quint64 writeOrder = 0; // the order in which requests were written (0: not yet)
        quint64 carrier = 0; // a read asked again: rides on that request's frame
        bool waitPassed = false; // told: commandUnsettled was emitted; waited: the wait ran out
        bool greeting = false;   // written first on its connection by the link itself (linkUp)
        bool strayReread = false; // a read a stray asked again (strayAnswer)
    };

    // The decision on the reply being handed out (socket thread).
    struct Decision
    {
        quint64 notification = 0;
        int cmd = 0;
        std::optional<quint64> answered; // the request it answers
        bool certain = true;
        QString nobodys; // why it answers none (logged), empty for a push
        bool stray = false; // nothing of its code (or item) in flight on its connection
    };

    // Under the lock.
    Decision decide(int cmd, const void* pData, int res, bool unreadable, quint64 link) const;
    Request* find(quint64 serial);
    // Under the lock: the decision made already for the reply being handed out.
    bool decidedFor(int cmd) const;
    // Under the lock: the decision for the reply being handed out, made once
    // and kept for the observers, the waiter and the book alike.
    const Decision& decisionLocked(int cmd, const void* pData, int res, bool unreadable, quint64 link);
    bool inFlight(int requestCode, qint64 item) const;
    // Under the lock: takes `serial` and the reads riding on it out of the book.
    std::vector<Request> take(quint64 serial);
    // Under the lock: the first request of each slot of `requestCode` (every
    // code when 0) with nothing in flight is marked handed over and added to
    // `hand`; `link` 0 pumps nothing while no connection is up.
    void pump(int requestCode, std::vector<std::pair<QByteArray, quint64>>& hand);
    // No lock held: hands the frames to the link.
    void handOver(const std::vector<std::pair<QByteArray, quint64>>& hand);
    // No lock held: tells what becomes of requests given up unanswered.
    void giveUp(const std::vector<Request>& given, const char* why);
    // No lock held: tells the answer `res` to whoever asked `answered`.
    void tell(const Request& answered, int cmd, int res, bool unreadable, bool certain);
    // GUI thread: the told request's wait has passed.
    void expire(quint64 serial);
    // GUI thread: the command, if it still waits its turn, is withdrawn.
    void withdraw(quint64 serial);
    // GUI thread: the change's code's patience has passed since it was
    // written; unanswered still, what it named is read again (the
    // late-answer handler, as unanswered), unless a later change of its
    // code and wall, unanswered and with its own check to come within
    // kSharedReadGapMs, reads it for both (a burst of moves reads the wall
    // once). A change that an earlier one left its read to reads the wall
    // at its own patience however it was answered, or at once when its
    // answer comes first.
    void patiencePassed(quint64 serial);
    // A patience check comes this much after the patience, never before it.
    static constexpr int kPatienceCheckSlackMs = 50;
    // Any thread: `call` runs on the GUI thread `delayMs` from now.
    void armOnGuiThread(int delayMs, std::function<void()> call);
    // GUI thread: renews the link when a request in flight is overdue with
    // another of its code waiting behind it and the manager passed it by;
    // when none is overdue yet, looks again when the first will be (a timer
    // may fire early); one overdue but not passed by is looked at again when
    // an answer passes it.
    void considerRenewal();
    // Under the lock: the patience of a code now.
    std::chrono::milliseconds patienceLocked(int requestCode) const;
    // Under the lock: takes the answer time of `answered` into its code's pace.
    void measure(const Request& answered, std::chrono::steady_clock::time_point now);
    // How many requests of that slot (item) of a code wait their turn.
    static std::ptrdiff_t waitingBehind(const std::deque<Request>& open, qint64 item);
    // Under the lock: whether a request in flight on the connection up is
    // overdue with another behind it and passed by (a renewal to consider).
    bool renewalDueLocked(std::chrono::steady_clock::time_point now) const;
    // Any thread: considerRenewal at `at`, on the GUI thread.
    void armRenewalCheck(std::chrono::steady_clock::time_point at);

    mutable std::mutex m_mutex;               // guards everything below
    std::map<int, std::deque<Request>> m_open; // request code -> in the order asked
    std::optional<Decision> m_decided;         // made by answeredRequest, applied by replied
    quint64 m_link = 0;                        // the connection up (0: none known)
    std::optional<std::chrono::steady_clock::time_point> m_lastRenewal;
    // The pace of a code's answers (RFC 6298's estimator, per code).
    struct Pace
    {
        bool measured = false;
        double smoothedMs = 0;  // SRTT
        double variationMs = 0; // RTTVAR
        int backoffs = 0;       // renewals it caused with no answer of it since
    };
    std::map<int, Pace> m_pace;
    // The pace of every answer on the connection up, and on the last one
    // that ended (greetingWaitMs).
    Pace m_linkPace;
    Pace m_lastLinkPace;
    static void addSample(Pace& pace, double sampleMs);
    static double waitOf(const Pace& pace) { return pace.smoothedMs + 4 * pace.variationMs; }
    // The latest write order answered on the connection up: a request
    // written before it was passed by.
    quint64 m_answeredUpTo = 0;
    int m_renewals = 0;
    int m_leastPatienceMs = kLeastPatienceMs;
    int m_mostPatienceMs = kMostPatienceMs;
    int m_renewGapMs = kRenewGapMs;
    int m_withdrawAfterMs = kWithdrawAfterMs;
    LateAnswerHandler m_lateAnswer;
    Writer m_writer;
    Renewer m_renewer;
    quint64 m_nextSerial = 1;
    quint64 m_lastWriteOrder = 0;
    // The commands written, kept after their answer (readShowsChange).
    struct Change
    {
        int requestCode = 0;
        qint64 scrnID = 0;
        sWrite write;
        // The last write order when its answer came or its connection ended
        // (0: neither yet).
        quint64 settledUpTo = 0;
        // Its own answer came: a read written after settledUpTo shows what
        // it did. Else its connection ended first (given up), and only the
        // patience or the manager's push decide.
        bool answered = false;
        // Its code's patience when it was written: a change given up with
        // its connection is judged against this, whatever renewals did to
        // the code's patience since.
        std::chrono::milliseconds patience{0};
        // The last write order when the manager's push of it was taken
        // (takeOwnChange; 0: none).
        quint64 pushedUpTo = 0;
        // Its patience check has read its wall, or left the read to a
        // later change (patiencePassed).
        bool patienceChecked = false;
        // An earlier change of its code and wall left its read to this
        // one's check: when that earlier change's patience ended (the
        // earliest, if several).
        std::optional<std::chrono::steady_clock::time_point> readOwedSince;
        // The body of a command no reply answers, judged by its item
        // should its connection end (takeOwnChange): kept nowhere else.
        QByteArray frame;
    };
    std::map<quint64, Change> m_changes;
    // Commands of codes no reply answers, asked and not written yet: their
    // code, wall and frame, for their write (they are kept nowhere else).
    struct UnansweredAsk
    {
        int requestCode = 0;
        qint64 scrnID = 0;
        QByteArray frame;
    };
    std::map<quint64, UnansweredAsk> m_unansweredAsked;
    // Under the lock: whether a read written as `read` shows `change` now.
    bool showsLocked(const sWrite& read, const Change& change, std::chrono::steady_clock::time_point now) const;
    // Under the lock: the change of `serial` was answered, or given up with
    // its connection. True when it was answered owing an earlier change's
    // read of its wall, which is then due at once (patiencePassed).
    bool settleChangeLocked(quint64 serial, bool answered);
    // Under the lock: the patience a change is judged by now.
    std::chrono::milliseconds changePatienceLocked(const Change& change) const;
    // Under the lock: when a change's patience ends, as it is judged now.
    std::chrono::steady_clock::time_point patienceEndLocked(const Change& change) const
    {
        return change.write.at + changePatienceLocked(change);
    }
    // What the last answered request of a slot (a code, with the item for a
    // code read per item) named: the road of a stray answer (strayAnswer).
    struct Named
    {
        qint64 scrnID = 0;
        qint64 item = 0;
        quint64 serial = 0;
        bool command = true;
        bool strayReread = false; // a read a stray asked again
        bool outcomeTold = false; // its answer was told to a waiter or by signal
        quint64 digest = 0;       // its answer's (CParseBase::frameDigest, 0: none known)
    };
    using Slot = std::pair<int, qint64>; // request code, item (0: the code's one slot)
    std::map<Slot, Named> m_lastAnswered;
    std::map<int, qint64> m_lastAnsweredItem; // per code, the item of its last answered request
    // Slots a stray had read again, until the read asked again is asked: its
    // answer's own copy, a stray too, then asks nothing more, so that strays
    // never feed one another.
    std::set<Slot> m_strayRereads;
    // Under the lock: what a stray of `code` naming `named` (0: none) has
    // read again, and marks it; none when the stray is the copy of the
    // answer of a read a stray asked again. `outcomeInDoubt`: the code's last
    // answered request is a command whose told outcome came from another
    // answer than this one.
    std::optional<Named> strayToTellLocked(int code, qint64 named, quint64 digest, bool& outcomeInDoubt);
    // Commands given up with their connection, oldest first (takeOwnChange).
    std::deque<GivenUpCommand> m_givenUpCommands;
    int m_givenUpKeepMs = kGivenUpKeepMs;
    // A command of the operator written on a push's wall while the push
    // waits to be judged (or in flight when it came).
    struct LaterCommand
    {
        int requestCode = 0;
        quint64 writeOrder = 0;
        QByteArray frame;
    };
    // Pushes taken for a command judged by its item, until a read of their
    // wall written after them (m_lastWriteOrder when taken) comes, or the
    // keep time passes.
    struct OwnPush
    {
        int requestCode = 0;
        qint64 scrnID = 0;
        std::vector<GivenUpCommand> givenUp; // of its code and wall, when taken
        std::vector<LaterCommand> later;
        quint64 pushedUpTo = 0;
        std::chrono::steady_clock::time_point takenAt;
    };
    // Under the lock: drops the commands given up and the pushes taken
    // whose keep time has passed.
    void dropExpiredGivenUpLocked(std::chrono::steady_clock::time_point now);
    // Under the lock: a command of a code judged by its item written on
    // wall `scrnID`: every push of that wall waiting to be judged notes it.
    void noteLaterCommandLocked(int requestCode, qint64 scrnID, quint64 writeOrder, const QByteArray& frame);
    // GUI thread: pushes nobody judged within the keep time expire.
    void expireOwnPushes();
    std::deque<OwnPush> m_ownPushes;
};
