// The two pollers against the fake manager: one round at construction,
// before any tick, then one round per (injected) interval; 3002 before 1003
// in every round; nothing more once a poller is deleted.
#include "core/cconfig.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "sender/ctiminggetnode.h"
#include "sender/ctiminggetsingal.h"
#include "sender/csender.h"
#include "testlink.h"

#include <QtTest>

#include <memory>

namespace {

constexpr int kTestIntervalMs = 300;

QList<int> codesOf(const QList<QJsonObject>& frames)
{
    QList<int> codes;
    for (const QJsonObject& frame : frames)
        codes.append(frame.value(QStringLiteral("code")).toInt());
    return codes;
}

} // namespace

class tst_pollers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void signalPollerAsksForGroupsThenCameras();
    void nodePollerAsksForNodes();

private:
    FakeManagerProcess m_manager;
};

void tst_pollers::initTestCase()
{
    CSender& sender = CSender::getInstance();
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    // Only the link is needed here, not a login.
    QVERIFY(connectBareLink(sender, m_manager.tcpPort()));

    sManagerLoginInfo login;
    login.userID = 42;
    CConfig::getInstance()->setLoginInfo(login);
}

void tst_pollers::init()
{
    QVERIFY(m_manager.clearFrames());
}

void tst_pollers::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
    m_manager.stop();
}

void tst_pollers::signalPollerAsksForGroupsThenCameras()
{
    auto poller = std::make_unique<CTimingGetSingal>(kTestIntervalMs);
    // The first round goes out during construction, before any tick.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(), 2, kTestIntervalMs / 2);
    QCOMPARE(codesOf(m_manager.frames()), (QList<int>{host_get_signal_and_group, host_IPCInfo}));
    const QJsonObject userBody{{QStringLiteral("userID"), 42}};
    QCOMPARE(m_manager.bodies(host_get_signal_and_group).first(), userBody);
    QCOMPARE(m_manager.bodies(host_IPCInfo).first(), userBody);

    // Then one round per interval, each in the same order.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount() >= 6, 5 * kTestIntervalMs);
    const QList<int> codes = codesOf(m_manager.frames()).mid(0, 6);
    QCOMPARE(codes, (QList<int>{host_get_signal_and_group, host_IPCInfo, host_get_signal_and_group, host_IPCInfo,
                                host_get_signal_and_group, host_IPCInfo}));

    poller.reset();
    QTest::qWait(50); // lets a frame already handed to the link arrive
    const int countAfterDelete = m_manager.frameCount();
    QTest::qWait(2 * kTestIntervalMs);
    QCOMPARE(m_manager.frameCount(), countAfterDelete);
}

void tst_pollers::nodePollerAsksForNodes()
{
    auto poller = std::make_unique<CTimingGetNode>(kTestIntervalMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_deviceNode), 1, kTestIntervalMs / 2);
    QCOMPARE(m_manager.bodies(host_deviceNode).first(), QJsonObject());
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(host_deviceNode) >= 3, 5 * kTestIntervalMs);
    QCOMPARE(m_manager.frameCount(), m_manager.frameCount(host_deviceNode));
}

QTEST_GUILESS_MAIN(tst_pollers)
#include "tst_pollers.moc"
