// The open requests: every answer is paired with the oldest open request of
// its code on its connection, whether that request's wait ran out or not; a
// wait gets only its own answer, late answers (refusals too) and waits that
// passed go to the late-answer handler, told requests hear of their answer
// or of none, a connection's end gives up its requests, and kept requests
// age on a clock the test moves. Replies come from another thread through
// the reply dispatch, as the link delivers them.
#include "cprotocolDefine.h"
#include "net/cdataanswer.h"
#include "net/clinkidentity.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "statewait.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// code, wall, result, unreadable, answered (false: the wait passed with none)
using Late = std::vector<std::tuple<int, qint64, int, bool, bool>>;

struct Reply
{
    int code = 0;
    QByteArray body;
    quint64 link = 0; // the connection it comes on (0: none named)
};

// Two connections, the first replaced by the second.
constexpr quint64 kOldLink = 1001;
constexpr quint64 kNewLink = 1002;

// A wait that ran out, as told to the handler.
std::tuple<int, qint64, int, bool, bool> passed(int code, qint64 wall)
{
    return {code, wall, CAutoSync::kNoAnswer, false, false};
}

QByteArray result(int res)
{
    return "{\"res\":" + QByteArray::number(res) + "}";
}

// A short wait, let run out on purpose.
constexpr int kShortWaitMs = 50;

} // namespace

class tst_OpenRequests : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void toldRequestsAreAnsweredInOrder_data();
    void toldRequestsAreAnsweredInOrder();
    void waitGetsOnlyItsOwnAnswer_data();
    void waitGetsOnlyItsOwnAnswer();
    void requestNotWaitedForKeepsTheOrder();
    void toldRequestWithoutAnswerIsUnsettled_data();
    void toldRequestWithoutAnswerIsUnsettled();
    void endedLinkGivesUpItsRequests_data();
    void endedLinkGivesUpItsRequests();
    void requestHearsOnlyItsOwnLink();
    void waitedReadTakesOnlyItsWallsList_data();
    void waitedReadTakesOnlyItsWallsList();
    void keptRequestIsForgottenAfterItsKeep_data();
    void keptRequestIsForgottenAfterItsKeep();
    void droppedAnswerCostsTheNextRequest_data();
    void droppedAnswerCostsTheNextRequest();
    void heldAnswerSettlesOnlyItsOwnRequest_data();
    void heldAnswerSettlesOnlyItsOwnRequest();
    void answerIsCertainOnlyWithNoOlderOpen();
    void keptRequestsAreBounded();

private:
    // Hands the replies to the dispatch on a thread of their own, one after
    // the other; with `apart`, each after the late answers told so far
    // reached `lateBefore[i]`.
    QThread* replyFromSocketThread(std::vector<Reply> replies, std::vector<int> lateBefore = {}, quint64 link = 0);
    Late late() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_late;
    }

    // Moves the clock of the open requests by `ms`.
    void advanceClock(int ms) { m_clockOffsetMs += ms; }

    CDataAnswer m_answer;
    mutable std::mutex m_mutex;
    Late m_late;
    std::atomic<int> m_lateCount{0};
    std::atomic<qint64> m_clockOffsetMs{0};
    COpenRequests::LateAnswerHandler m_previousHandler;
};

void tst_OpenRequests::init()
{
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    m_late.clear();
    m_lateCount = 0;
    m_previousHandler = requests.setLateAnswerHandler([this](const COpenRequests::sLateAnswer& answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_late.emplace_back(answer.requestCode, answer.scrnID, answer.res, answer.unreadable, answer.answered);
        ++m_lateCount;
    });
    // A clock that moves only when the test moves it.
    m_clockOffsetMs = 0;
    const COpenRequests::Clock::time_point start = COpenRequests::Clock::now();
    requests.setClock([this, start] { return start + std::chrono::milliseconds(m_clockOffsetMs.load()); });
}

void tst_OpenRequests::cleanup()
{
    COpenRequests::getInstance().setLateAnswerHandler(std::move(m_previousHandler));
    COpenRequests::getInstance().setClock({});
}

QThread* tst_OpenRequests::replyFromSocketThread(std::vector<Reply> replies, std::vector<int> lateBefore, quint64 link)
{
    QThread* thread = QThread::create([this, replies, lateBefore, link] {
        for (size_t i = 0; i < replies.size(); ++i) {
            if (i < lateBefore.size()) {
                QElapsedTimer waited;
                waited.start();
                while (m_lateCount < lateBefore[i] && waited.elapsed() < kStateWaitMs)
                    QThread::msleep(1);
            }
            sCmdPack pack;
            pack.cmdType = replies[i].code;
            pack.pBuf = replies[i].body.constData();
            pack.bufLen = size_t(replies[i].body.size());
            CLinkIdentity::setReplyLink(replies[i].link != 0 ? replies[i].link : link);
            m_answer.parseData(pack);
            CLinkIdentity::setReplyLink(0);
        }
    });
    thread->start();
    return thread;
}

// Loop starts and stops are told: each answer is the oldest open request's,
// whatever wall it named; a stop on one wall and a start on another are both
// answered, each with its own result.
void tst_OpenRequests::toldRequestsAreAnsweredInOrder_data()
{
    QTest::addColumn<int>("firstRes");
    QTest::addColumn<int>("secondRes");
    QTest::newRow("both taken") << 0 << 0;
    QTest::newRow("the first refused") << 5 << 0;
    QTest::newRow("the second refused") << 0 << 5;
}

void tst_OpenRequests::toldRequestsAreAnsweredInOrder()
{
    QFETCH(int, firstRes);
    QFETCH(int, secondRes);
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    QSignalSpy unsettled(&requests, &COpenRequests::commandUnsettled);
    const quint64 stop = requests.sent(host_start_close_loop, 11, kStateWaitMs, COpenRequests::EAnswerTo::Signal);
    const quint64 start = requests.sent(host_start_close_loop, 12, kStateWaitMs, COpenRequests::EAnswerTo::Signal);
    // Another code's answer between them answers neither.
    QThread* thread = replyFromSocketThread({{server_send2host_start_close_loop, result(firstRes)},
                                             {server_send2host_apply_scene, result(0)},
                                             {server_send2host_start_close_loop, result(secondRes)}});
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 2, kStateWaitMs);
    thread->wait();
    delete thread;
    QCOMPARE(answered.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(11), stop, firstRes}));
    QCOMPARE(answered.at(1), (QList<QVariant>{int(host_start_close_loop), qint64(12), start, secondRes}));
    QCOMPARE(unsettled.count(), 0);
    QCOMPARE(requests.openCount(host_start_close_loop), 0);
    QCOMPARE(late(), Late{});
}

// A recall whose wait ran out, then a second recall: the first answer that
// comes is the first recall's late answer, whatever it says, and the second
// wait returns its own result, whether the two answers come apart or back to
// back (both handled before the waiting thread wakes). The first recall's
// wall is read again when its wait passes, and again on its late answer.
void tst_OpenRequests::waitGetsOnlyItsOwnAnswer_data()
{
    QTest::addColumn<int>("firstRes");  // the first recall's, late
    QTest::addColumn<int>("secondRes"); // the second recall's
    QTest::addColumn<bool>("backToBack");
    QTest::addColumn<bool>("unreadable"); // the late answer cannot be read
    QTest::newRow("done late, the next refused") << 0 << 5 << false << false;
    QTest::newRow("done late, the next refused, back to back") << 0 << 5 << true << false;
    QTest::newRow("refused late, the next done") << 5 << 0 << false << false;
    QTest::newRow("refused late, the next done, back to back") << 5 << 0 << true << false;
    QTest::newRow("unreadable late") << -1 << 0 << false << true;
}

void tst_OpenRequests::waitGetsOnlyItsOwnAnswer()
{
    QFETCH(int, firstRes);
    QFETCH(int, secondRes);
    QFETCH(bool, backToBack);
    QFETCH(bool, unreadable);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo first;
    first.cmd = server_send2host_apply_scene;
    first.timeout = kShortWaitMs;
    first.scrnID = 11;
    QCOMPARE(waiter.res(first), CAutoSync::kNoAnswer);

    sSyncInfo second = first;
    second.timeout = kStateWaitMs;
    waiter.arm(second);
    QThread* thread = replyFromSocketThread(
        {{server_send2host_apply_scene, unreadable ? QByteArray("{\"data\":{}}") : result(firstRes)},
         {server_send2host_apply_scene, result(secondRes)}},
        backToBack ? std::vector<int>{} : std::vector<int>{0, 1});
    QCOMPARE(waiter.wait(), secondRes);
    thread->wait();
    delete thread;
    QCOMPARE(late(), (Late{passed(host_apply_scrn_scene, 11), {host_apply_scrn_scene, 11, firstRes, unreadable, true}}));
    QCOMPARE(COpenRequests::getInstance().openCount(host_apply_scrn_scene), 0);
}

// The loop list saved from the presets panel is not waited for, the loop
// editor's save is: the first answer is the unwaited one's, and the editor's
// wait gets its own.
void tst_OpenRequests::requestNotWaitedForKeepsTheOrder()
{
    COpenRequests::getInstance().sent(host_set_scrnLoop, 11, kStateWaitMs, COpenRequests::EAnswerTo::Nobody);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo save;
    save.cmd = server_send2host_set_scrnloop;
    save.timeout = kStateWaitMs;
    waiter.arm(save);
    QThread* thread = replyFromSocketThread(
        {{server_send2host_set_scrnloop, result(5)}, {server_send2host_set_scrnloop, result(0)}});
    QCOMPARE(waiter.wait(), 0);
    thread->wait();
    delete thread;
    QCOMPARE(late(), Late{}); // nobody waited for the first: nothing to tell
}

// A told request without an answer within its wait, or with one that cannot
// be read, is unsettled; an answer after its wait is a late one, never taken
// for the next request's.
void tst_OpenRequests::toldRequestWithoutAnswerIsUnsettled_data()
{
    QTest::addColumn<bool>("unreadable"); // else no answer within the wait
    QTest::newRow("no answer") << false;
    QTest::newRow("unreadable") << true;
}

void tst_OpenRequests::toldRequestWithoutAnswerIsUnsettled()
{
    QFETCH(bool, unreadable);
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    QSignalSpy unsettled(&requests, &COpenRequests::commandUnsettled);
    const quint64 start = requests.sent(host_start_close_loop, 11, unreadable ? kStateWaitMs : kShortWaitMs,
                                        COpenRequests::EAnswerTo::Signal);
    if (unreadable) {
        QThread* thread = replyFromSocketThread({{server_send2host_start_close_loop, QByteArray("not json")}});
        thread->wait();
        delete thread;
    }
    QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kStateWaitMs);
    QCOMPARE(unsettled.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(11), start}));
    if (unreadable) {
        QCOMPARE(requests.openCount(host_start_close_loop), 0);
        return;
    }
    // The late answer, then the next start's own.
    const quint64 next = requests.sent(host_start_close_loop, 12, kStateWaitMs, COpenRequests::EAnswerTo::Signal);
    QThread* thread = replyFromSocketThread(
        {{server_send2host_start_close_loop, result(0)}, {server_send2host_start_close_loop, result(5)}});
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, kStateWaitMs);
    thread->wait();
    delete thread;
    QCOMPARE(answered.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(12), next, 5}));
    QCOMPARE(late(), (Late{passed(host_start_close_loop, 11), {host_start_close_loop, 11, 0, false, true}}));
    QCOMPARE(unsettled.count(), 1);
}

// A connection that ends gives up every request it wrote, however fast the
// next one comes and whether or not a link-lost event follows, and so does a
// request the link dropped after the hand-over: the waiter is released at
// once with "not answered", the told request is unsettled, each command's
// item is read again, and answers on the next connection settle none of
// them.
void tst_OpenRequests::endedLinkGivesUpItsRequests_data()
{
    QTest::addColumn<bool>("dropped"); // else written, then the connection ends
    QTest::newRow("the connection ends") << false;
    QTest::newRow("dropped before the write") << true;
}

void tst_OpenRequests::endedLinkGivesUpItsRequests()
{
    QFETCH(bool, dropped);
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    QSignalSpy unsettled(&requests, &COpenRequests::commandUnsettled);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo recall;
    recall.cmd = server_send2host_apply_scene;
    recall.timeout = kStateWaitMs;
    recall.scrnID = 11;
    const quint64 waited = waiter.arm(recall);
    const quint64 told = requests.sent(host_start_close_loop, 12, kStateWaitMs, COpenRequests::EAnswerTo::Signal);
    const quint64 unwaited = requests.sent(host_set_wndpos, 13, kStateWaitMs, COpenRequests::EAnswerTo::Nobody);
    // The socket thread writes (or drops) them, then the connection ends.
    QThread* link = QThread::create([&requests, dropped, waited, told, unwaited] {
        for (quint64 serial : {waited, told, unwaited})
            requests.written(serial, dropped ? 0 : kOldLink);
        requests.linkEnded(kOldLink);
    });
    link->start();
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(waiter.wait(), CAutoSync::kNoAnswer);
    QVERIFY2(elapsed.elapsed() < kStateWaitMs, "released when given up, not at the end of its wait");
    link->wait();
    delete link;
    QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kStateWaitMs);
    QCOMPARE(unsettled.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(12), told}));
    QCOMPARE(late(), (Late{passed(host_apply_scrn_scene, 11), passed(host_start_close_loop, 12)}));
    for (int code : {host_apply_scrn_scene, host_start_close_loop, host_set_wndpos})
        QCOMPARE(requests.openCount(code), 0);
    // The next connection's answers settle none of them.
    QThread* thread = replyFromSocketThread({{server_send2host_apply_scene, result(0), kNewLink},
                                             {server_send2host_start_close_loop, result(0), kNewLink}});
    thread->wait();
    delete thread;
    QCoreApplication::processEvents();
    QCOMPARE(answered.count(), 0);
    QCOMPARE(unsettled.count(), 1);
    QCOMPARE(late().size(), size_t(2));
}

// A request written on the new connection is answered only there: a reply
// of the same code on the connection it replaced is none of its, and a
// link-lost event still queued from that connection forgets nothing of the
// new one.
void tst_OpenRequests::requestHearsOnlyItsOwnLink()
{
    COpenRequests& requests = COpenRequests::getInstance();
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo recall;
    recall.cmd = server_send2host_apply_scene;
    recall.timeout = kStateWaitMs;
    recall.scrnID = 11;
    requests.written(waiter.arm(recall), kNewLink);
    sCmdPack lost;
    lost.cmdType = host_disconnect_state;
    m_answer.parseData(lost); // the link-lost event of the old connection, handled late
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 1);
    QThread* thread = replyFromSocketThread(
        {{server_send2host_apply_scene, result(5), kOldLink}, {server_send2host_apply_scene, result(0), kNewLink}});
    QCOMPARE(waiter.wait(), 0);
    thread->wait();
    delete thread;
    QCOMPARE(late(), Late{});
}

// A waited read of a wall's list is released as answered only by a list the
// read watch gives to that wall: another wall's late list leaves it waiting
// (and open for its own answer after its wait), a list of no certain wall
// answers it in order but as "not answered"; a refusal or an unreadable
// answer names no wall and ends it. A read's wait that passes tells nothing
// (the read watch reads again).
void tst_OpenRequests::waitedReadTakesOnlyItsWallsList_data()
{
    QTest::addColumn<qint64>("answeredWall"); // 0: none
    QTest::addColumn<int>("res");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("leftOpen"); // the read, kept for its own answer
    QTest::newRow("its own wall's list") << qint64(11) << 0 << false << 0 << 0;
    QTest::newRow("another wall's late list") << qint64(12) << 0 << false << int(CAutoSync::kNoAnswer) << 1;
    QTest::newRow("a list of no certain wall") << qint64(0) << 0 << false << int(CAutoSync::kNoAnswer) << 0;
    QTest::newRow("refused") << qint64(0) << 5 << false << 5 << 0;
    QTest::newRow("unreadable") << qint64(0) << -1 << true << -1 << 0;
}

void tst_OpenRequests::waitedReadTakesOnlyItsWallsList()
{
    QFETCH(qint64, answeredWall);
    QFETCH(int, res);
    QFETCH(bool, unreadable);
    QFETCH(int, expected);
    QFETCH(int, leftOpen);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo read;
    read.cmd = server_send2host_scrn_looplist;
    read.timeout = expected == CAutoSync::kNoAnswer ? kShortWaitMs : kStateWaitMs;
    read.scrnID = 11;
    read.command = false;
    read.pairedByWall = true;
    waiter.arm(read);
    // As the sync observer hands it on, with the wall the watch gave it.
    COpenRequests::getInstance().replied(server_send2host_scrn_looplist, res, unreadable,
                                         answeredWall ? std::optional<qint64>(answeredWall) : std::nullopt);
    QCOMPARE(waiter.wait(), expected);
    QCOMPARE(COpenRequests::getInstance().openCount(host_get_scrn_looplist), leftOpen);
    QCOMPARE(late(), Late{});
}

// A command whose wait ran out is kept for its late answer, which is told
// up to kLateAnswerKeepMs after its wait, by the requests' own clock; an
// answer after that still closes it (it is nobody else's) but tells nothing.
void tst_OpenRequests::keptRequestIsForgottenAfterItsKeep_data()
{
    QTest::addColumn<int>("afterWaitMs"); // how far the clock moves past the wait
    QTest::addColumn<bool>("kept");
    QTest::newRow("at the end of the keep") << COpenRequests::kLateAnswerKeepMs << true;
    QTest::newRow("past the keep") << COpenRequests::kLateAnswerKeepMs + 1 << false;
}

void tst_OpenRequests::keptRequestIsForgottenAfterItsKeep()
{
    QFETCH(int, afterWaitMs);
    QFETCH(bool, kept);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo recall;
    recall.cmd = server_send2host_apply_scene;
    recall.timeout = kShortWaitMs;
    recall.scrnID = 11;
    QCOMPARE(waiter.res(recall), CAutoSync::kNoAnswer);
    advanceClock(kShortWaitMs + afterWaitMs);
    QThread* thread = replyFromSocketThread({{server_send2host_apply_scene, result(0)}});
    thread->wait();
    delete thread;
    Late expected{passed(host_apply_scrn_scene, 11)};
    if (kept)
        expected.emplace_back(host_apply_scrn_scene, 11, 0, false, true);
    QCOMPARE(late(), expected);
    QCOMPARE(COpenRequests::getInstance().openCount(host_apply_scrn_scene), 0);
}

// One recall whose answer the manager dropped: the next recall's answer,
// which comes at once, is taken as the dropped one's late answer (it may be
// that, held), so the next recall is told "not answered yet". Nothing more
// comes within kDoubtMs: that answer was the next recall's own, the doubt
// ends, and the recall after that has its own answer again, whatever the
// traffic of other codes.
void tst_OpenRequests::droppedAnswerCostsTheNextRequest_data()
{
    QTest::addColumn<quint64>("link"); // 0: replies that name no connection
    QTest::newRow("on a connection") << kNewLink;
    QTest::newRow("naming no connection") << quint64(0);
}

void tst_OpenRequests::droppedAnswerCostsTheNextRequest()
{
    QFETCH(quint64, link);
    COpenRequests& requests = COpenRequests::getInstance();
    CAutoSync& waiter = CAutoSync::getInstance();
    auto recall = [&](qint64 wall, bool answered) {
        sSyncInfo info;
        info.cmd = server_send2host_apply_scene;
        info.timeout = kShortWaitMs;
        info.scrnID = wall;
        const quint64 serial = waiter.arm(info);
        if (link != 0)
            requests.written(serial, link);
        if (answered) {
            // Another code answered first proves nothing either way.
            QThread* thread = replyFromSocketThread(
                {{server_send2host_get_screenosd, result(0)}, {server_send2host_apply_scene, result(0)}}, {}, link);
            thread->wait(); // handled in full before the wait
            delete thread;
        }
        return waiter.wait();
    };
    QCOMPARE(recall(1, false), CAutoSync::kNoAnswer); // the manager dropped it
    QCOMPARE(recall(2, true), CAutoSync::kNoAnswer);   // its answer taken as recall 1's
    QCOMPARE(late(), (Late{passed(host_apply_scrn_scene, 1), {host_apply_scrn_scene, 1, 0, false, true},
                           passed(host_apply_scrn_scene, 2)}));
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 1);
    advanceClock(COpenRequests::kDoubtMs);
    QCOMPARE(recall(3, true), 0);
    QCOMPARE(late().size(), size_t(3)); // recall 2 was told when its wait passed
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 0);
}

// A manager that holds one code's answers while it answers the others at
// once: a recall left unanswered past its wait, requests of another code
// written and answered after it, then a second recall; the first recall's
// answer comes promptly after the second was written, then the second's
// own. The held answer settles the first recall only (told late), and the
// second gets its own, never the first's, however late the first one is.
void tst_OpenRequests::heldAnswerSettlesOnlyItsOwnRequest_data()
{
    QTest::addColumn<int>("firstRes");
    QTest::addColumn<int>("secondRes");
    QTest::addColumn<int>("heldMs"); // how long past its wait the first answer comes
    QTest::newRow("done held, the next refused") << 0 << 5 << 1000;
    QTest::newRow("refused held, the next done") << 5 << 0 << 1000;
    QTest::newRow("done 45 s late, the next refused") << 0 << 5 << 45000;
}

void tst_OpenRequests::heldAnswerSettlesOnlyItsOwnRequest()
{
    QFETCH(int, firstRes);
    QFETCH(int, secondRes);
    QFETCH(int, heldMs);
    COpenRequests& requests = COpenRequests::getInstance();
    CAutoSync& waiter = CAutoSync::getInstance();
    auto armRecall = [&](qint64 wall, int timeoutMs) {
        sSyncInfo info;
        info.cmd = server_send2host_apply_scene;
        info.timeout = timeoutMs;
        info.scrnID = wall;
        requests.written(waiter.arm(info), kNewLink);
    };
    armRecall(1, kShortWaitMs);
    QCOMPARE(waiter.wait(), CAutoSync::kNoAnswer);
    const quint64 read = requests.sent(host_get_scrnosd, 0, kStateWaitMs, COpenRequests::EAnswerTo::Nobody, false);
    requests.written(read, kNewLink);
    QThread* other = replyFromSocketThread({{server_send2host_get_screenosd, result(0)}}, {}, kNewLink);
    other->wait();
    delete other;
    advanceClock(heldMs);
    armRecall(2, kStateWaitMs);
    QThread* thread = replyFromSocketThread(
        {{server_send2host_apply_scene, result(firstRes)}, {server_send2host_apply_scene, result(secondRes)}}, {},
        kNewLink);
    QCOMPARE(waiter.wait(), secondRes);
    thread->wait();
    delete thread;
    Late expected{passed(host_apply_scrn_scene, 1)};
    if (heldMs <= COpenRequests::kLateAnswerKeepMs)
        expected.emplace_back(host_apply_scrn_scene, 1, firstRes, false, true);
    QCOMPARE(late(), expected);
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 0);
}

namespace {

// Asks, during each reply's fan-out as a page's observer does, which
// request the reply answers.
class AnsweredProbe : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        if (cmd != server_send2host_signalosd)
            return;
        const std::optional<COpenRequests::sAnswered> answered =
            COpenRequests::getInstance().answeredRequest(cmd, pData, res);
        std::lock_guard<std::mutex> lock(mutex);
        seen.emplace_back(answered ? answered->serial : 0, answered && answered->certain);
    }
    std::vector<std::pair<quint64, bool>> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<quint64, bool>> seen; // serial (0: none), certain
};

} // namespace

// A page acts on an answer only when it is surely its own request's: the
// reply answers the oldest open request of its code, surely only when no
// other is open. Two logo reads, the first held past its wait: its answer
// is its own but not surely (it may be the second's, had the first's been
// lost), and the second's own answer, the only one open then, is surely
// its. A read alone is surely answered.
void tst_OpenRequests::answerIsCertainOnlyWithNoOlderOpen()
{
    AnsweredProbe probe;
    CObserverContainer::getInstance().addObserver(&probe);
    COpenRequests& requests = COpenRequests::getInstance();
    auto read = [&requests] {
        const quint64 serial =
            requests.sent(host_get_signal_osd, 0, kStateWaitMs, COpenRequests::EAnswerTo::Nobody, false);
        requests.written(serial, kNewLink);
        return serial;
    };
    const quint64 held = read();
    const quint64 next = read();
    // "No logo": a reply that names no item.
    const QByteArray noLogo("{\"res\":0,\"data\":{\"signalID\":0}}");
    QThread* thread =
        replyFromSocketThread({{server_send2host_signalosd, noLogo}, {server_send2host_signalosd, noLogo}}, {}, kNewLink);
    thread->wait();
    delete thread;
    const quint64 alone = read();
    thread = replyFromSocketThread({{server_send2host_signalosd, noLogo}}, {}, kNewLink);
    thread->wait();
    delete thread;
    CObserverContainer::getInstance().removeObserver(&probe);
    QCOMPARE(probe.taken(), (std::vector<std::pair<quint64, bool>>{{held, false}, {next, true}, {alone, true}}));
}

// A manager that never answers a code leaves at most kLateAnswerKeepCount
// requests of it open.
void tst_OpenRequests::keptRequestsAreBounded()
{
    COpenRequests& requests = COpenRequests::getInstance();
    for (int i = 0; i < 2 * COpenRequests::kLateAnswerKeepCount; ++i)
        requests.sent(host_set_wndpos, 11, kShortWaitMs, COpenRequests::EAnswerTo::Nobody);
    QCOMPARE(requests.openCount(host_set_wndpos), COpenRequests::kLateAnswerKeepCount);
}

QTEST_GUILESS_MAIN(tst_OpenRequests)
#include "tst_openrequests.moc"
