// The TCP link against the fake manager over real sockets (loopback inside
// the test's private network namespace): framing of what arrives, two
// connection attempts then one link-lost event on the GUI thread,
// reconnection after a drop, bad lengths, stale notices.
#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "cprotocoldata.h"
#include "statewait.h"
#include "testlink.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <limits>

namespace {

struct Seen
{
    int cmd = 0;
    int res = 0;
    QThread* thread = nullptr;
    int syncType = 0;
};

// Thread-safe: called on the link thread for frames, on the GUI thread for 9000.
class Recorder : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        if (!pData)
            return;
        Seen seen{cmd, res, QThread::currentThread(), 0};
        if (cmd == server_send2host_syncCommand)
            seen.syncType = static_cast<sSyncCmdType*>(pData)->syncType;
        QMutexLocker locker(&m_mutex);
        m_seen.append(seen);
    }
    QList<Seen> seen(int cmd) const
    {
        QMutexLocker locker(&m_mutex);
        QList<Seen> out;
        for (const Seen& s : m_seen)
            if (s.cmd == cmd)
                out.append(s);
        return out;
    }
    QList<int> syncTypes() const
    {
        QList<int> out;
        for (const Seen& s : seen(server_send2host_syncCommand))
            out.append(s.syncType);
        return out;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_seen.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<Seen> m_seen;
};

QJsonObject syncPush(int syncType)
{
    return QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", syncType}, {"scrnID", 1}}}};
}

QJsonObject frameSpec(int code, const QJsonValue& body)
{
    return QJsonObject{{"code", code}, {"body", body}};
}

} // namespace

class TestTcpLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void framesReachTheManager();
    void incomingFramesAreCut_data();
    void incomingFramesAreCut();
    void twoAttemptsThenOneLinkLostEvent();
    void reconnectsAfterTheManagerDrops_data();
    void reconnectsAfterTheManagerDrops();
    void failedReconnectionRaisesOneEvent();
    void badFrameLengthClosesTheLink_data();
    void badFrameLengthClosesTheLink();
    void partialFrameOfALostConnectionIsForgotten();
    void sendWithoutLinkFailsAfterTheLinkWait();
    void sendReconnectsWhenTheManagerIsBack();
    void connectRequestMovesToANewAddress();
    void localCodeFromTheNetworkIsDropped();
    void sendsWhileAttemptsAreDroppedQueueOneRequest();

private:
    bool connectLink(CTcpclient& link, FakeManagerProcess& manager);

    Recorder m_recorder;
    FakeManagerProcess m_manager;
};

void TestTcpLink::initTestCase()
{
    CObserverContainer::getInstance().addObserver(&m_recorder);
}

void TestTcpLink::init()
{
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    m_recorder.clear();
}

void TestTcpLink::cleanup()
{
    m_manager.stop();
}

bool TestTcpLink::connectLink(CTcpclient& link, FakeManagerProcess& manager)
{
    link.setTimings(fastLinkTimings());
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), manager.tcpPort());
    return link.waitForLink(kStateWaitMs);
}

void TestTcpLink::framesReachTheManager()
{
    CTcpclient link;
    QVERIFY(connectLink(link, m_manager));
    QCOMPARE(link.GetLinkState(), e_link_successed);
    for (int i = 0; i < 3; ++i) {
        const QByteArray frame = FrameHeader::build(host_manager_login, 0, QByteArray("{\"n\":") + QByteArray::number(i) + "}");
        QCOMPARE(link.SendData(frame.constData(), frame.size()), e_send_successed);
    }
    // A length no frame buffer can hold is refused, never wrapped around.
    const QByteArray frame = FrameHeader::build(host_manager_login, 0, "{}");
    QCOMPARE(link.SendData(frame.constData(), qint64(std::numeric_limits<int>::max()) + 1), e_send_failed);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_manager_login), 3, kStateWaitMs);
    const QList<QJsonObject> bodies = m_manager.bodies(host_manager_login);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bodies.at(i).value("n").toInt(), i); // in order of hand-over
    // The replies come back through the dispatcher.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.seen(server_send2host_login).size(), 3, kStateWaitMs);
}

void TestTcpLink::incomingFramesAreCut_data()
{
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("two frames in one write") << QList<int>{};
    QTest::newRow("header split 10 + 8") << QList<int>{10, 8};
    QTest::newRow("first frame over three writes") << QList<int>{5, 20, 20};
    QTest::newRow("byte by byte header") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
}

void TestTcpLink::incomingFramesAreCut()
{
    QFETCH(QList<int>, chunks);
    CTcpclient link;
    QVERIFY(connectLink(link, m_manager));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 1, kStateWaitMs);
    const QJsonArray frames{frameSpec(server_send2host_syncCommand, syncPush(1506)),
                            frameSpec(server_send2host_syncCommand, syncPush(506)),
                            frameSpec(server_send2host_pic_send, QJsonObject{{"res", 0}})};
    QVERIFY(m_manager.sendFrames(frames, chunks, 5));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.seen(server_send2host_pic_send).size(), 1, kStateWaitMs);
    QCOMPARE(m_recorder.syncTypes(), (QList<int>{1506, 506}));
}

void TestTcpLink::twoAttemptsThenOneLinkLostEvent()
{
    QVERIFY(m_manager.setListening(false)); // connections are refused
    CTcpclient link;
    // Attempts that would time out only after a minute: a refusal ends each
    // at once, far below the bound (which covers a busy machine).
    sLinkTimings timings = fastLinkTimings();
    timings.attemptTimeoutMs = kStateWaitMs;
    link.setTimings(timings);
    QElapsedTimer elapsed;
    elapsed.start();
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.seen(host_disconnect_state).size(), 1, kStateWaitMs);
    QVERIFY2(elapsed.elapsed() < 5000, "a refused connection ends as soon as both attempts were refused");
    const Seen event = m_recorder.seen(host_disconnect_state).first();
    QCOMPARE(event.thread, QThread::currentThread()); // the GUI thread
    QCOMPARE(event.res, -1);
    QCOMPARE(link.GetLinkState(), e_link_failed);
    QTest::qWait(300);
    QCOMPARE(m_recorder.seen(host_disconnect_state).size(), 1);
}

void TestTcpLink::reconnectsAfterTheManagerDrops_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("closed") << false;
    QTest::newRow("reset") << true;
}

void TestTcpLink::reconnectsAfterTheManagerDrops()
{
    QFETCH(bool, reset);
    CTcpclient link;
    QSignalSpy restored(&link, &CTcpclient::sigLinkRestored);
    QVERIFY(connectLink(link, m_manager));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 1, kStateWaitMs);
    QVERIFY(m_manager.closeLinks(reset));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(link.GetLinkState(), e_link_successed, kStateWaitMs);
    // Queued notices of the dropped connection must not tear down the new one.
    QTest::qWait(400);
    QCOMPARE(link.GetLinkState(), e_link_successed);
    QCOMPARE(m_manager.acceptedCount(), 2);
    QCOMPARE(m_manager.linkCount(), 1);
    QVERIFY(m_recorder.seen(host_disconnect_state).isEmpty());
    // The return (not the first connection) is told once, on the GUI
    // thread, so that the client reads again what lost pushes changed.
    QTRY_COMPARE_WITH_TIMEOUT(restored.count(), 1, kStateWaitMs);
    // And the new connection carries frames both ways.
    QVERIFY(m_manager.sendFrame(server_send2host_syncCommand, syncPush(2020)));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.syncTypes(), QList<int>{2020}, kStateWaitMs);
}

void TestTcpLink::failedReconnectionRaisesOneEvent()
{
    CTcpclient link;
    QVERIFY(connectLink(link, m_manager));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 1, kStateWaitMs);
    QVERIFY(m_manager.setListening(false));
    QVERIFY(m_manager.closeLinks());
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.seen(host_disconnect_state).size(), 1, kStateWaitMs);
    QCOMPARE(link.GetLinkState(), e_link_failed);
    QTest::qWait(300);
    QCOMPARE(m_recorder.seen(host_disconnect_state).size(), 1);
}

void TestTcpLink::badFrameLengthClosesTheLink_data()
{
    QTest::addColumn<qint64>("length");
    QTest::newRow("below the header") << qint64(17);
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("above 16 MiB") << qint64(16 * 1024 * 1024 + 1);
}

void TestTcpLink::badFrameLengthClosesTheLink()
{
    QFETCH(qint64, length);
    CTcpclient link;
    QVERIFY(connectLink(link, m_manager));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 1, kStateWaitMs);
    QVERIFY(m_manager.ok("send", QJsonObject{{"code", server_send2host_syncCommand},
                                             {"body", syncPush(1)},
                                             {"length", double(length)}}));
    // The link is dropped and rebuilt; nothing was delivered.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(link.GetLinkState(), e_link_successed, kStateWaitMs);
    QVERIFY(m_recorder.seen(server_send2host_syncCommand).isEmpty());
    QVERIFY(m_manager.sendFrame(server_send2host_syncCommand, syncPush(7)));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.syncTypes(), QList<int>{7}, kStateWaitMs);
}

void TestTcpLink::partialFrameOfALostConnectionIsForgotten()
{
    CTcpclient link;
    QVERIFY(connectLink(link, m_manager));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 1, kStateWaitMs);
    const QByteArray half = FrameHeader::build(server_send2host_syncCommand, 0,
                                               QJsonDocument(syncPush(99)).toJson()).left(25);
    QVERIFY(m_manager.sendRaw(half));
    QTest::qWait(100);
    QVERIFY(m_manager.closeLinks());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 1, kStateWaitMs);
    QVERIFY(m_manager.sendFrame(server_send2host_syncCommand, syncPush(5)));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.syncTypes(), QList<int>{5}, kStateWaitMs);
}

void TestTcpLink::sendWithoutLinkFailsAfterTheLinkWait()
{
    QVERIFY(m_manager.setListening(false));
    CTcpclient link;
    link.setTimings(fastLinkTimings());
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.seen(host_disconnect_state).size(), 1, kStateWaitMs);
    const QByteArray frame = FrameHeader::build(host_manager_login, 0, "{}");
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(link.SendData(frame.constData(), frame.size()), e_send_failed);
    QVERIFY(elapsed.elapsed() >= 200);
    // About the 200 ms link wait; the margin covers a busy machine.
    QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
}

void TestTcpLink::sendReconnectsWhenTheManagerIsBack()
{
    QVERIFY(m_manager.setListening(false));
    CTcpclient link;
    link.setTimings(fastLinkTimings());
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.seen(host_disconnect_state).size(), 1, kStateWaitMs);
    QVERIFY(m_manager.setListening(true));
    const QByteArray frame = FrameHeader::build(host_manager_login, 0, "{}");
    QCOMPARE(link.SendData(frame.constData(), frame.size()), e_send_successed);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_manager_login), 1, kStateWaitMs);
}

void TestTcpLink::connectRequestMovesToANewAddress()
{
    FakeManagerProcess other;
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    CTcpclient link;
    QSignalSpy restored(&link, &CTcpclient::sigLinkRestored);
    QVERIFY(connectLink(link, m_manager));
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), other.tcpPort());
    QVERIFY(link.waitForLink(kStateWaitMs));
    const QByteArray frame = FrameHeader::build(host_manager_login, 0, "{}");
    QCOMPARE(link.SendData(frame.constData(), frame.size()), e_send_successed);
    QTRY_COMPARE_WITH_TIMEOUT(other.frameCount(host_manager_login), 1, kStateWaitMs);
    QCOMPARE(m_manager.frameCount(host_manager_login), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 0, kStateWaitMs);
    // Leaving the old connection reports its loss; that stale notice must
    // not tear down (and rebuild) the new connection.
    QTest::qWait(400);
    QCOMPARE(link.GetLinkState(), e_link_successed);
    QCOMPARE(other.acceptedCount(), 1);
    QVERIFY(m_recorder.seen(host_disconnect_state).isEmpty());
    QCOMPARE(restored.count(), 0); // another manager: nothing came back
    // A request for the connected address makes no new attempt.
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), other.tcpPort());
    QVERIFY(link.waitForLink(kStateWaitMs));
    QTest::qWait(100);
    QCOMPARE(other.acceptedCount(), 1);
    QCOMPARE(other.linkCount(), 1);
}

// A peer must not be able to fake the link-lost event (or any local event).
void TestTcpLink::localCodeFromTheNetworkIsDropped()
{
    CTcpclient link;
    QVERIFY(connectLink(link, m_manager));
    QVERIFY(m_manager.sendFrames({frameSpec(host_disconnect_state, QJsonObject{{"res", 0}}),
                                  frameSpec(server_send2host_syncCommand, syncPush(7))}));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.syncTypes(), QList<int>{7}, kStateWaitMs); // the frame after it still arrives
    QTest::qWait(50); // a link-lost event would be queued to this thread
    QVERIFY(m_recorder.seen(host_disconnect_state).isEmpty());
    QCOMPARE(link.GetLinkState(), e_link_successed);
}

// Sends while the manager leaves connection attempts unanswered: each send
// waits its 200 ms and fails, but no backlog of connect requests builds up
// (each would cost two timed-out attempts and a link-lost event), and once
// the manager answers again the link is up within one reconnection.
void TestTcpLink::sendsWhileAttemptsAreDroppedQueueOneRequest()
{
    QVERIFY(m_manager.dropConnectionAttempts());
    CTcpclient link;
    const sLinkTimings timings = fastLinkTimings();
    link.setTimings(timings);
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    const QByteArray frame = FrameHeader::build(host_get_signal_and_group, 0, "{}");
    QElapsedTimer elapsed;
    elapsed.start();
    constexpr int kSends = 20;
    for (int i = 0; i < kSends; ++i)
        QCOMPARE(link.SendData(frame.constData(), frame.size()), e_send_failed);
    // One failed round of attempts per attempt pair at most while sending.
    const int roundMs = 2 * timings.attemptTimeoutMs;
    const int roundsWhileSending = int(elapsed.elapsed() / roundMs) + 1;
    QTest::qWait(roundMs + 100);
    const int lostEvents = m_recorder.seen(host_disconnect_state).size();
    QVERIFY2(lostEvents <= roundsWhileSending + 1,
             qPrintable(QStringLiteral("%1 failed rounds for %2 possible").arg(lostEvents).arg(roundsWhileSending)));
    QTest::qWait(roundMs); // nothing left to try
    QCOMPARE(m_recorder.seen(host_disconnect_state).size(), lostEvents);

    QVERIFY(m_manager.setListening(true));
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QVERIFY(link.waitForLink(kStateWaitMs));
    QCOMPARE(link.SendData(frame.constData(), frame.size()), e_send_successed);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_get_signal_and_group), 1, kStateWaitMs);
}

QTEST_GUILESS_MAIN(TestTcpLink)
#include "tst_tcplink.moc"
