// The open requests: every answer is paired with the oldest open request of
// its code, whether that request's wait ran out or not; a wait gets only its
// own answer, late answers (refusals too) go to the late-answer handler, told
// requests hear of their answer or of none, and the lost link forgets them.
// Replies come from another thread through the reply dispatch, as the link
// delivers them.
#include "cprotocolDefine.h"
#include "net/cdataanswer.h"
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

using Late = std::vector<std::tuple<int, qint64, int, bool>>; // code, wall, result, unreadable

struct Reply
{
    int code = 0;
    QByteArray body;
};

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
    void lostLinkForgetsOpenRequests();
    void keptRequestsAreBounded();

private:
    // Hands the replies to the dispatch on a thread of their own, one after
    // the other; with `apart`, each after the late answers told so far
    // reached `lateBefore[i]`.
    QThread* replyFromSocketThread(std::vector<Reply> replies, std::vector<int> lateBefore = {});
    Late late() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_late;
    }

    CDataAnswer m_answer;
    mutable std::mutex m_mutex;
    Late m_late;
    std::atomic<int> m_lateCount{0};
};

void tst_OpenRequests::init()
{
    COpenRequests::getInstance().replied(host_disconnect_state, 0, false);
    m_late.clear();
    m_lateCount = 0;
    COpenRequests::getInstance().setLateAnswerHandler([this](const COpenRequests::sLateAnswer& answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_late.emplace_back(answer.requestCode, answer.scrnID, answer.res, answer.unreadable);
        ++m_lateCount;
    });
}

void tst_OpenRequests::cleanup()
{
    COpenRequests::getInstance().setLateAnswerHandler({});
}

QThread* tst_OpenRequests::replyFromSocketThread(std::vector<Reply> replies, std::vector<int> lateBefore)
{
    QThread* thread = QThread::create([this, replies, lateBefore] {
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
            m_answer.parseData(pack);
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
// back (both handled before the waiting thread wakes).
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
    QCOMPARE(late(), (Late{{host_apply_scrn_scene, 11, firstRes, unreadable}}));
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
    QCOMPARE(late(), (Late{{host_start_close_loop, 11, 0, false}}));
    QCOMPARE(unsettled.count(), 1);
}

// The lost link forgets every open request: answers on the new link answer
// none of them, and a wait in progress is not released by them.
void tst_OpenRequests::lostLinkForgetsOpenRequests()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo recall;
    recall.cmd = server_send2host_apply_scene;
    recall.timeout = kShortWaitMs;
    QCOMPARE(waiter.res(recall), CAutoSync::kNoAnswer);
    requests.sent(host_start_close_loop, 11, kStateWaitMs, COpenRequests::EAnswerTo::Signal);
    sCmdPack lost;
    lost.cmdType = host_disconnect_state;
    m_answer.parseData(lost); // the GUI thread's link-lost event
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 0);
    QCOMPARE(requests.openCount(host_start_close_loop), 0);
    QThread* thread = replyFromSocketThread(
        {{server_send2host_apply_scene, result(0)}, {server_send2host_start_close_loop, result(0)}});
    thread->wait();
    delete thread;
    QCoreApplication::processEvents();
    QCOMPARE(answered.count(), 0);
    QCOMPARE(late(), Late{});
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
