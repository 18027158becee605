// A manager that stops answering one code while it answers every other,
// against the fake manager over real sockets, through the sender as the
// client runs it: logged in, the node poll (1010) asked at its pace. A poll
// left unanswered with the next one waiting behind it has the connection
// renewed: a new connection, the login written first on it, what waited sent
// after it; never more often than the renewal gap. Requests of other codes
// are answered all along, and once the manager answers the code again its
// waiting request is answered within a gap or so.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "sender/ctiminggetnode.h"
#include "statewait.h"
#include "testlink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// How many replies of each code reached the observers (any thread).
class ReplyCounter : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        Q_UNUSED(pData);
        Q_UNUSED(res);
        QMutexLocker locker(&m_mutex);
        ++m_counts[cmd];
    }
    int count(int cmd) const
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_counts.find(cmd);
        return it == m_counts.end() ? 0 : it->second;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_counts.clear();
    }

private:
    mutable QMutex m_mutex;
    std::map<int, int> m_counts;
};

// Timers on two machines' clocks (the manager's record, the test's) and a
// busy machine's scheduling: what a bound on a span allows either way.
constexpr qint64 kToleranceMs = 1500;

} // namespace

class TestRenewal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void stalledCodeRenewsTheLink();

private:
    // A request of another code (the wall list, 1501) is answered on the
    // connection it went out on.
    void otherCodeAnswered();

    ReplyCounter m_replies;
    FakeManagerProcess m_manager;
};

void TestRenewal::initTestCase()
{
    CSender& sender = CSender::getInstance(); // first use on the GUI thread, as at start-up
    sender.setLinkTimings(fastLinkTimings());
    CObserverContainer::getInstance().addObserver(&m_replies);
}

void TestRenewal::init()
{
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    m_replies.clear();
}

void TestRenewal::cleanup()
{
    QVERIFY(closeSenderLink());
    COpenRequests::getInstance().forgetAll();
    m_manager.stop();
}

void TestRenewal::cleanupTestCase()
{
    CObserverContainer::getInstance().removeObserver(&m_replies);
    takeShutdownRoad();
}

void TestRenewal::otherCodeAnswered()
{
    const int links = m_manager.acceptedCount();
    const int before = m_replies.count(server_send2host_scrnlist);
    QCOMPARE(CSender::getInstance().getScrnList(1, false).kind(), COutcome::EKind::Unanswered); // handed over
    QTRY_VERIFY_WITH_TIMEOUT(m_replies.count(server_send2host_scrnlist) > before, kStateWaitMs);
    // Not freed by a renewal: answered while the stall went on.
    QCOMPARE(m_manager.acceptedCount(), links);
}

// The node poll, at the client's own pace (every 5 s), left unanswered for
// 20 s while every other code is answered at once: a poll waits behind the
// one unanswered before it is overdue, so the link is renewed 8 s after that
// poll was written, then once a gap (10 s) after each renewal, each new
// connection starting with the login. Once the manager answers polls again,
// the poll waiting behind the one it dropped is answered at the next
// renewal, within a gap or so. A longer stall by hand: KORVANE_STALL_S
// (e.g. 600), which also prints the memory and threads before and after.
void TestRenewal::stalledCodeRenewsTheLink()
{
    const qint64 kStallMs = 1000 * qMax(20, qEnvironmentVariableIntValue("KORVANE_STALL_S"));
    // Resident memory and threads, from the kernel's own account.
    auto usage = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        QStringList found;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:") || line.startsWith("Threads:"))
                    found << QString::fromLatin1(line.simplified());
        return found.join(QStringLiteral(", "));
    };
    static_assert(CTimingGetNode::kIntervalMs < COpenRequests::kRenewAfterMs,
                  "the next poll waits before the one unanswered is overdue");
    QVERIFY(m_manager.setReplyBody(host_get_scrnlist, QJsonObject{{"res", 0}, {"data", QJsonArray()}}));
    CSender& sender = CSender::getInstance();
    sUserInfo user;
    user.username = "operator";
    user.password = "secret";
    QCOMPARE(sender.managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
    QSignalSpy restored(sender.tcpClient(), &CTcpclient::sigLinkRestored);

    QVERIFY(m_manager.setNoReply(host_deviceNode));
    QElapsedTimer stall;
    stall.start();
    auto poller = std::make_unique<CTimingGetNode>();
    const auto stopPolling = qScopeGuard([&poller] { poller.reset(); });
    otherCodeAnswered();
    for (int links = 2; links <= 3; ++links) {
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), links, kStateWaitMs);
        qInfo("renewal %d at %lld ms into the stall", links - 1, stall.elapsed());
        otherCodeAnswered();
    }
    qInfo("at %lld ms into the stall: %s", stall.elapsed(), qPrintable(usage()));
    QTest::qWait(int(qMax<qint64>(0, kStallMs - stall.elapsed())));
    qInfo("at %lld ms into the stall: %s, %d connections", stall.elapsed(), qPrintable(usage()),
          m_manager.acceptedCount());

    // Answered again: the poll waiting behind the one the manager dropped
    // goes out at the next renewal.
    const int linksBeforeClearing = m_manager.acceptedCount();
    const int answeredBefore = m_replies.count(server_send2host_deviceNode);
    QVERIFY(m_manager.clearReply(host_deviceNode));
    QElapsedTimer cleared;
    cleared.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_replies.count(server_send2host_deviceNode) > answeredBefore, kStateWaitMs);
    const qint64 answeredAfterMs = cleared.elapsed();
    qInfo("the poll was answered %lld ms after the manager answered polls again", answeredAfterMs);
    QVERIFY2(answeredAfterMs <= COpenRequests::kRenewGapMs + 2 * kToleranceMs,
             qPrintable(QString::number(answeredAfterMs)));
    QCOMPARE(m_manager.acceptedCount(), linksBeforeClearing + 1);
    poller.reset();
    otherCodeAnswered();
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(host_deviceNode), 0, kStateWaitMs);

    // Each connection starts with the login. The first renewal came 8 s
    // after the first poll was written, each other one a gap after the one
    // before (the manager's clock).
    const int links = m_manager.acceptedCount();
    std::map<int, QJsonObject> firstFrame; // per connection, in the order they came
    qint64 firstPollMs = -1;
    for (const QJsonObject& frame : m_manager.frames(-1, QStringLiteral("tcp"))) {
        firstFrame.emplace(frame.value("conn").toInt(), frame);
        if (firstPollMs < 0 && frame.value("code").toInt() == host_deviceNode)
            firstPollMs = frame.value("timeMs").toVariant().toLongLong();
    }
    QCOMPARE(int(firstFrame.size()), links);
    QVERIFY(firstPollMs >= 0);
    qint64 previousMs = firstPollMs;
    qint64 expectedMs = COpenRequests::kRenewAfterMs;
    for (const auto& [conn, frame] : firstFrame) {
        QVERIFY2(frame.value("code").toInt() == host_manager_login,
                 qPrintable(QStringLiteral("connection %1 starts with %2").arg(conn).arg(frame.value("code").toInt())));
        if (conn == firstFrame.begin()->first)
            continue; // the login's own
        const qint64 loginMs = frame.value("timeMs").toVariant().toLongLong();
        const qint64 sinceMs = loginMs - previousMs;
        QVERIFY2(qAbs(sinceMs - expectedMs) <= kToleranceMs,
                 qPrintable(QStringLiteral("connection %1 came %2 ms after the %3, not %4 ms")
                                .arg(conn)
                                .arg(sinceMs)
                                .arg(previousMs == firstPollMs ? "first poll" : "renewal before")
                                .arg(expectedMs)));
        previousMs = loginMs;
        expectedMs = COpenRequests::kRenewGapMs;
    }
    // Renewed, each time told as a link that came back; never taken as lost.
    QTRY_COMPARE_WITH_TIMEOUT(restored.size(), links - 1, kStateWaitMs);
    QCOMPARE(m_replies.count(host_disconnect_state), 0);
}

QTEST_GUILESS_MAIN(TestRenewal)
#include "tst_renewal.moc"
