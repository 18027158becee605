// The synchronous wait: released by its own reply (from the socket side,
// i.e. another thread), "no answer" at the time-out, never missing a reply
// that arrives between arming and waiting; the late answer of a wait that
// ran out is told once, and never taken by the next wait.
#include "cprotocolDefine.h"
#include "net/cdataanswer.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "statewait.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Delivers `body` as reply `code` through the dispatcher on another thread
// after `delayMs`.
QThread* replyLater(CDataAnswer* answer, int code, QByteArray body, int delayMs)
{
    QThread* thread = QThread::create([answer, code, body, delayMs] {
        QThread::msleep(ulong(delayMs));
        sCmdPack pack;
        pack.cmdType = code;
        pack.pBuf = body.constData();
        pack.bufLen = size_t(body.size());
        answer->parseData(pack);
    });
    thread->start();
    return thread;
}

sSyncInfo waitFor(int code, int timeoutMs)
{
    sSyncInfo info;
    info.cmd = code;
    info.timeout = timeoutMs;
    return info;
}

} // namespace

class TestWaits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void resultOfTheReply_data();
    void resultOfTheReply();
    void timesOutAtTheDefault();
    void unmatchedReplyTimesOut_data();
    void unmatchedReplyTimesOut();
    void replyBeforeTheWaitIsNotMissed();
    void lateReplyDoesNotLeakIntoNextWait();
    void lateAnswerIsTold_data();
    void lateAnswerIsTold();

private:
    void deliver(int code, const QByteArray& body);
    CDataAnswer m_answer;
};

void TestWaits::init()
{
    // A wait an earlier test left unanswered would take this test's answer
    // (answers are paired in request order): forgotten as a lost link does.
    COpenRequests::getInstance().replied(host_disconnect_state, 0, false);
}

void TestWaits::resultOfTheReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");
    QTest::newRow("success") << QByteArray(R"({"res":0,"data":{"loginStatus":0}})") << 0;
    QTest::newRow("manager's result code") << QByteArray(R"({"res":5})") << 5;
    QTest::newRow("non-integer res") << QByteArray(R"({"res":"0"})") << -1;
    // The time-out's own value is not taken for an answer's.
    QTest::newRow("res of the time-out") << QByteArray(R"({"res":-2})") << -1;
    // An answer that cannot be read ends the wait as a failure at once.
    QTest::newRow("no res") << QByteArray(R"({"data":{"loginStatus":0}})") << -1;
}

void TestWaits::resultOfTheReply()
{
    QFETCH(QByteArray, body);
    QFETCH(int, expected);
    CAutoSync& waiter = CAutoSync::getInstance();
    // A time-out only a hang reaches: the reply thread may start late on a
    // busy machine.
    sSyncInfo info = waitFor(server_send2host_login, kStateWaitMs);
    QElapsedTimer elapsed;
    elapsed.start();
    QThread* thread = replyLater(&m_answer, server_send2host_login, body, 50);
    QCOMPARE(waiter.res(info), expected);
    QVERIFY2(elapsed.elapsed() < kStateWaitMs, "released by the reply, not by the time-out");
    thread->wait();
    delete thread;
}

void TestWaits::timesOutAtTheDefault()
{
    sSyncInfo info;
    info.cmd = server_send2host_login;
    QCOMPARE(info.timeout, 2000);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(CAutoSync::getInstance().res(info), CAutoSync::kNoAnswer);
    QVERIFY(elapsed.elapsed() >= 2000);
    // Ends at the time-out, not much later; the margin covers a waking
    // thread that a busy machine schedules late.
    QVERIFY2(elapsed.elapsed() < 4500, qPrintable(QString::number(elapsed.elapsed())));
}

void TestWaits::unmatchedReplyTimesOut_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("another code") << int(server_send2host_syncCommand) << QByteArray(R"({"res":0,"data":{}})");
}

void TestWaits::unmatchedReplyTimesOut()
{
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo info = waitFor(server_send2host_login, 300);
    QThread* thread = replyLater(&m_answer, code, body, 20);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(waiter.res(info), CAutoSync::kNoAnswer);
    QVERIFY(elapsed.elapsed() >= 300);
    thread->wait();
    delete thread;
}

void TestWaits::replyBeforeTheWaitIsNotMissed()
{
    CAutoSync& waiter = CAutoSync::getInstance();
    waiter.arm(waitFor(server_send2host_login, kStateWaitMs));
    QThread* thread = replyLater(&m_answer, server_send2host_login, R"({"res":7})", 0);
    thread->wait(); // the reply is fully handled before anybody waits
    delete thread;
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(waiter.wait(), 7);
    QVERIFY2(elapsed.elapsed() < kStateWaitMs, "released by the stored reply, not by the time-out");
}

void TestWaits::lateReplyDoesNotLeakIntoNextWait()
{
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo first = waitFor(server_send2host_login, 100);
    QCOMPARE(waiter.res(first), CAutoSync::kNoAnswer);
    // The late reply comes after the wait gave up...
    QThread* thread = replyLater(&m_answer, server_send2host_login, R"({"res":3})", 0);
    thread->wait();
    delete thread;
    // ...and arming the next wait clears it.
    sSyncInfo next = waitFor(server_send2host_login, 200);
    QCOMPARE(waiter.res(next), CAutoSync::kNoAnswer);
}

void TestWaits::deliver(int code, const QByteArray& body)
{
    QThread* thread = replyLater(&m_answer, code, body, 0);
    thread->wait(); // handled in full
    delete thread;
}

// A wait that ran out keeps its code and wall; the next reply of that code
// is its late answer, told (on the reply's thread) whatever it says, and not
// the answer of a wait armed since.
void TestWaits::lateAnswerIsTold_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("linkLost"); // the link went down before the answer
    QTest::addColumn<int>("res");       // told; -3: not told
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("success") << QByteArray(R"({"res":0})") << false << 0 << false;
    QTest::newRow("refusal") << QByteArray(R"({"res":5})") << false << 5 << false;
    QTest::newRow("unreadable") << QByteArray(R"({"data":{}})") << false << -1 << true;
    QTest::newRow("after a lost link") << QByteArray(R"({"res":0})") << true << -3 << false;
}

void TestWaits::lateAnswerIsTold()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, linkLost);
    QFETCH(int, res);
    QFETCH(bool, unreadable);
    CAutoSync& waiter = CAutoSync::getInstance();
    std::mutex mutex;
    std::vector<std::tuple<int, qint64, int, bool>> late;
    COpenRequests::getInstance().setLateAnswerHandler([&](const COpenRequests::sLateAnswer& answer) {
        std::lock_guard<std::mutex> lock(mutex);
        late.emplace_back(answer.requestCode, answer.scrnID, answer.res, answer.unreadable);
    });
    sSyncInfo recall = waitFor(server_send2host_apply_scene, 50);
    recall.scrnID = 11;
    QCOMPARE(waiter.res(recall), CAutoSync::kNoAnswer);
    // A reply of another code, and a wait of another code released by its
    // own reply, leave it waiting for its answer.
    deliver(server_send2host_save_scene, R"({"res":0})");
    waiter.arm(waitFor(server_send2host_delete_scene, kStateWaitMs));
    deliver(server_send2host_delete_scene, R"({"res":0})");
    QCOMPARE(waiter.wait(), 0);
    if (linkLost) {
        sCmdPack lost;
        lost.cmdType = host_disconnect_state;
        m_answer.parseData(lost);
    }
    deliver(server_send2host_apply_scene, body);
    // Told once: a second copy answers nothing.
    deliver(server_send2host_apply_scene, R"({"res":0})");
    COpenRequests::getInstance().setLateAnswerHandler({});
    using Late = std::vector<std::tuple<int, qint64, int, bool>>;
    const Late expected = res == -3 ? Late{} : Late{{host_apply_scrn_scene, 11, res, unreadable}};
    QCOMPARE(late, expected);
}

QTEST_GUILESS_MAIN(TestWaits)
#include "tst_waits.moc"
