// Even when the sender is first used from another thread, the link-lost
// event 9000 is handled on the GUI thread.
#include "cprotocolDefine.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QAtomicPointer>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

namespace {

class LinkLostRecorder : public IObserver
{
public:
    void responseData(int cmd, void* pData, int) override
    {
        if (cmd == host_disconnect_state && pData) {
            thread.storeRelease(QThread::currentThread());
            count.fetchAndAddRelaxed(1);
        }
    }
    QAtomicPointer<QThread> thread;
    QAtomicInt count;
};

} // namespace

class TestSenderStart : public QObject
{
    Q_OBJECT
private slots:
    void linkLostEventOnTheGuiThread();
    void cleanupTestCase();
};

void TestSenderStart::linkLostEventOnTheGuiThread()
{
    QThread* worker = QThread::create([] { CSender::getInstance(); });
    worker->start();
    QVERIFY(worker->wait(5000));
    delete worker;

    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.tcpClient()->thread(), QCoreApplication::instance()->thread());

    LinkLostRecorder recorder;
    CObserverContainer::getInstance().addObserver(&recorder);
    sLinkTimings timings;
    timings.attemptTimeoutMs = 200;
    sender.setLinkTimings(timings);
    sender.setLoginLinkWaitMs(300);

    // A port nobody listens on: take a free one and close it again.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const int port = server.serverPort();
    server.close();

    sUserInfo user;
    QCOMPARE(sender.managerLogin(user, QStringLiteral("127.0.0.1"), port), -1);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count.loadRelaxed(), 1, kStateWaitMs);
    QCOMPARE(recorder.thread.loadAcquire(), QThread::currentThread());
    CObserverContainer::getInstance().removeObserver(&recorder);
}

void TestSenderStart::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
}

QTEST_GUILESS_MAIN(TestSenderStart)
#include "tst_senderstart.moc"
