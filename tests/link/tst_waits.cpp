// The synchronous wait: released by its own reply (from the socket side,
// i.e. another thread), "no answer" at the time-out, never missing a reply
// that arrives between arming and waiting; the late answer of a wait that
// ran out is told once, and never taken by the next wait. Over the link to
// the fake manager: a command that goes unanswered, or whose connection is
// replaced, ends with its own item read again, and the next command of its
// code on another item is read again too, or answered on the new connection.
#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "net/cdataanswer.h"
#include "observer/cmultidevsyncobserver.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/coutcome.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QElapsedTimer>
#include <QJsonObject>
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

// The walls a recall or a loop start names.
constexpr qint64 kWallQ = 104;
constexpr qint64 kWallB = 105;
constexpr qint64 kScene = 7;
constexpr qint64 kLoop = 8;

// A wait that must run out on purpose; the manager answers far sooner on an
// idle machine, and a later answer changes nothing the tests check.
constexpr int kShortReplyMs = 300;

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
    void unansweredCommandReadsItsOwnItem_data();
    void unansweredCommandReadsItsOwnItem();
    void reconnectionGivesUpTheOldLinksRequest_data();
    void reconnectionGivesUpTheOldLinksRequest();
    void cleanupTestCase();

private:
    void deliver(int code, const QByteArray& body);
    // The fake manager and the sender's link to it, on first use.
    bool linkUp();
    // Sends a recall (waited) or a loop start (told) naming `wall`.
    void command(bool told, qint64 wall);
    // Whether the re-read of `wall` that a recall or a loop start asks for
    // was delivered as the answer of this client's own request.
    bool readAgainAsOwn(bool told, qint64 wall) const;

    CDataAnswer m_answer;
    FakeManagerProcess m_manager;
    bool m_linkUp = false;
    // (told, wall, own answer) of each re-read the sync observer delivered.
    QList<std::tuple<bool, qint64, bool>> m_readsAgain;
    QList<quint64> m_toldSerials;
};

void TestWaits::init()
{
    // A wait an earlier test left unanswered would take this test's answer
    // (answers are paired in request order): forgotten.
    COpenRequests::getInstance().forgetAll();
    m_readsAgain.clear();
    m_toldSerials.clear();
}

void TestWaits::cleanupTestCase()
{
    if (m_linkUp)
        QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
    m_manager.stop();
}

bool TestWaits::linkUp()
{
    if (m_linkUp)
        return true;
    if (!m_manager.start())
        return false;
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    connect(sync, &CMultiDevSyncObserver::SigScrnSceneSync, this, [this, sync](qint64 scrnID, int) {
        m_readsAgain.append({false, scrnID, sync->deliversOwnAnswer()});
    });
    connect(sync, &CMultiDevSyncObserver::SigScrnLoopSync, this, [this, sync](qint64 scrnID) {
        m_readsAgain.append({true, scrnID, sync->deliversOwnAnswer()});
    });
    m_linkUp = connectBareLink(CSender::getInstance(), m_manager.tcpPort());
    return m_linkUp;
}

void TestWaits::command(bool told, qint64 wall)
{
    CSender& sender = CSender::getInstance();
    if (told) {
        quint64 serial = 0;
        sender.setStartOpenLoop(wall, kLoop, true, &serial);
        m_toldSerials.append(serial);
    } else {
        QCOMPARE(sender.openScene(wall, kScene), COutcome::unanswered());
    }
}

bool TestWaits::readAgainAsOwn(bool told, qint64 wall) const
{
    return m_readsAgain.contains({told, wall, true});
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
// the answer of a wait armed since. That the wait ran out is told first (its
// wall is read again). Once its connection has ended, no answer is its.
void TestWaits::lateAnswerIsTold_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("linkEnded"); // its connection ended before the answer
    QTest::addColumn<int>("res");        // told; -3: not told
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("success") << QByteArray(R"({"res":0})") << false << 0 << false;
    QTest::newRow("refusal") << QByteArray(R"({"res":5})") << false << 5 << false;
    QTest::newRow("unreadable") << QByteArray(R"({"data":{}})") << false << -1 << true;
    QTest::newRow("after its connection ended") << QByteArray(R"({"res":0})") << true << -3 << false;
}

void TestWaits::lateAnswerIsTold()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, linkEnded);
    QFETCH(int, res);
    QFETCH(bool, unreadable);
    CAutoSync& waiter = CAutoSync::getInstance();
    COpenRequests& requests = COpenRequests::getInstance();
    using Late = std::vector<std::tuple<int, qint64, int, bool, bool>>;
    std::mutex mutex;
    Late late;
    COpenRequests::LateAnswerHandler previous =
        requests.setLateAnswerHandler([&](const COpenRequests::sLateAnswer& answer) {
            std::lock_guard<std::mutex> lock(mutex);
            late.emplace_back(answer.requestCode, answer.scrnID, answer.res, answer.unreadable, answer.answered);
        });
    constexpr quint64 kLink = 2001;
    sSyncInfo recall = waitFor(server_send2host_apply_scene, 50);
    recall.scrnID = 11;
    requests.written(waiter.arm(recall).serial, kLink);
    QCOMPARE(waiter.wait(), CAutoSync::kNoAnswer);
    // A reply of another code, and a wait of another code released by its
    // own reply, leave it waiting for its answer.
    deliver(server_send2host_save_scene, R"({"res":0})");
    waiter.arm(waitFor(server_send2host_delete_scene, kStateWaitMs));
    deliver(server_send2host_delete_scene, R"({"res":0})");
    QCOMPARE(waiter.wait(), 0);
    if (linkEnded)
        requests.linkEnded(kLink);
    deliver(server_send2host_apply_scene, body);
    // Told once: a second copy answers nothing.
    deliver(server_send2host_apply_scene, R"({"res":0})");
    requests.setLateAnswerHandler(std::move(previous));
    Late expected{{host_apply_scrn_scene, 11, CAutoSync::kNoAnswer, false, false}};
    if (res != -3)
        expected.emplace_back(host_apply_scrn_scene, 11, res, unreadable, true);
    QCOMPARE(late, expected);
}

// A command the manager drops on wall Q, then the same command on wall B
// that the manager answers at once: B's answer is paired with Q's request
// (answers come in request order), so B is told "not answered"; both walls
// are read again all the same, as this client's own answer (no "changed
// elsewhere"), so what the operator acted on comes to show what the manager
// holds. A recall is waited for, a loop start told.
void TestWaits::unansweredCommandReadsItsOwnItem_data()
{
    QTest::addColumn<bool>("told");
    QTest::newRow("recall") << false;
    QTest::newRow("loop start") << true;
}

void TestWaits::unansweredCommandReadsItsOwnItem()
{
    QFETCH(bool, told);
    QVERIFY2(linkUp(), qPrintable(m_manager.errorString()));
    CSender& sender = CSender::getInstance();
    sender.setReplyTimeoutMs(kShortReplyMs);
    const int code = told ? host_start_close_loop : host_apply_scrn_scene;
    QVERIFY(m_manager.queueReply(code, QStringLiteral("noreply")));
    QSignalSpy unsettled(&COpenRequests::getInstance(), &COpenRequests::commandUnsettled);
    QSignalSpy refused(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigLateRefusal);
    command(told, kWallQ);
    if (told)
        QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kStateWaitMs);
    command(told, kWallB);
    if (told)
        QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 2, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(readAgainAsOwn(told, kWallB), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(readAgainAsOwn(told, kWallQ), kStateWaitMs);
    QCOMPARE(refused.count(), 0);
    sender.setReplyTimeoutMs(CSender::kReplyTimeoutMs);
}

// The manager drops the link on a command of wall Q and takes the client's
// reconnection at once: Q's request is given up when its connection ends
// (told "not answered" long before its wait would run out, its wall read
// again), and the same command on wall B over the new connection has its own
// answer, never taken for Q's.
void TestWaits::reconnectionGivesUpTheOldLinksRequest_data()
{
    QTest::addColumn<bool>("told");
    QTest::newRow("recall") << false;
    QTest::newRow("loop start") << true;
}

void TestWaits::reconnectionGivesUpTheOldLinksRequest()
{
    QFETCH(bool, told);
    QVERIFY2(linkUp(), qPrintable(m_manager.errorString()));
    CSender& sender = CSender::getInstance();
    // Only a hang reaches it: an answer within it is the request's own.
    sender.setReplyTimeoutMs(kStateWaitMs);
    const int code = told ? host_start_close_loop : host_apply_scrn_scene;
    const int accepted = m_manager.acceptedCount();
    QVERIFY(m_manager.queueReply(code, QJsonObject{{QStringLiteral("noreply"), true}, {QStringLiteral("close"), true}}));
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    QSignalSpy unsettled(&requests, &COpenRequests::commandUnsettled);
    QElapsedTimer elapsed;
    elapsed.start();
    command(told, kWallQ);
    if (told) {
        QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kStateWaitMs);
        QCOMPARE(unsettled.at(0).at(2).toULongLong(), m_toldSerials.value(0));
    }
    QVERIFY2(elapsed.elapsed() < kStateWaitMs, "given up with its connection, not at the end of its wait");
    QTRY_VERIFY_WITH_TIMEOUT(readAgainAsOwn(told, kWallQ), kStateWaitMs);
    // Back on a new connection.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.acceptedCount() > accepted, kStateWaitMs);
    QVERIFY(sender.tcpClient()->waitForLink(kStateWaitMs));
    if (told) {
        command(told, kWallB);
        QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, kStateWaitMs);
        QCOMPARE(answered.at(0),
                 (QList<QVariant>{code, kWallB, m_toldSerials.value(1), 0}));
        QCOMPARE(unsettled.count(), 1);
    } else {
        QCOMPARE(sender.openScene(kWallB, kScene), COutcome::done());
    }
    QCOMPARE(requests.openCount(code), 0);
    sender.setReplyTimeoutMs(CSender::kReplyTimeoutMs);
}

QTEST_GUILESS_MAIN(TestWaits)
#include "tst_waits.moc"
