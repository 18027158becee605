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
#include "statewait.h"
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

// Every frame handed to the link before this call has reached the manager
// when it returns true: a frame sent after them (1524, never answered)
// arrives after them on the one TCP link.
bool drainLink(FakeManagerProcess& manager)
{
    const int markers = manager.frameCount(host_set_wndpos);
    sMoveWndInfo move;
    move.scrnID = 1;
    move.wndID = 1;
    if (CSender::getInstance().moveScrnWnd(move) != 0)
        return false;
    return QTest::qWaitFor([&] { return manager.frameCount(host_set_wndpos) > markers; }, kStateWaitMs);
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
    // The first round goes out on the event loop's first turn after
    // construction, not during it: with an interval no test reaches, no tick
    // can have sent it.
    // A request made right after construction therefore leaves first (at
    // start-up the main window's synchronous entry, which must not wait
    // behind the whole signal list).
    auto poller = std::make_unique<CTimingGetSingal>(kStateWaitMs * 10);
    sMoveWndInfo move;
    move.scrnID = 1;
    move.wndID = 1;
    QCOMPARE(CSender::getInstance().moveScrnWnd(move), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(), 3, kStateWaitMs);
    QCOMPARE(codesOf(m_manager.frames()), (QList<int>{host_set_wndpos, host_get_signal_and_group, host_IPCInfo}));
    const QJsonObject userBody{{QStringLiteral("userID"), 42}};
    QCOMPARE(m_manager.bodies(host_get_signal_and_group).first(), userBody);
    QCOMPARE(m_manager.bodies(host_IPCInfo).first(), userBody);

    // Then one round per interval, each in the same order.
    poller.reset();
    QVERIFY(drainLink(m_manager));
    QVERIFY(m_manager.clearFrames());
    poller = std::make_unique<CTimingGetSingal>(kTestIntervalMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount() >= 6, kStateWaitMs);
    const QList<int> codes = codesOf(m_manager.frames()).mid(0, 6);
    QCOMPARE(codes, (QList<int>{host_get_signal_and_group, host_IPCInfo, host_get_signal_and_group, host_IPCInfo,
                                host_get_signal_and_group, host_IPCInfo}));

    poller.reset();
    QVERIFY(drainLink(m_manager)); // a frame already handed to the link arrives
    const int countAfterDelete = m_manager.frameCount();
    QTest::qWait(2 * kTestIntervalMs);
    QCOMPARE(m_manager.frameCount(), countAfterDelete);
}

void tst_pollers::nodePollerAsksForNodes()
{
    // The first round during construction (no tick comes in the test's
    // time), then one per interval.
    auto poller = std::make_unique<CTimingGetNode>(kStateWaitMs * 10);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_deviceNode), 1, kStateWaitMs);
    QCOMPARE(m_manager.bodies(host_deviceNode).first(), QJsonObject());
    poller.reset();
    QVERIFY(drainLink(m_manager));
    QVERIFY(m_manager.clearFrames());
    poller = std::make_unique<CTimingGetNode>(kTestIntervalMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(host_deviceNode) >= 3, kStateWaitMs);
    QCOMPARE(m_manager.frameCount(), m_manager.frameCount(host_deviceNode));
}

QTEST_GUILESS_MAIN(tst_pollers)
#include "tst_pollers.moc"
