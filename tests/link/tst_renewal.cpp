// A manager that stops answering one code while it answers every other,
// against the fake manager over real sockets, through the sender as the
// client runs it: logged in, the node poll (1010) asked at its pace. A poll
// left unanswered with the next one waiting behind it, passed by by the
// manager's answers to later requests, has the connection renewed: a new
// connection, the login written first on it, what waited sent after it; the
// code's patience doubles at each renewal, up to a minute. Requests of other
// codes are answered all along, and once the manager answers the code again
// its waiting request is answered within a minute or so. A renewed
// connection whose login is refused, or left unanswered past the login's own
// wait, is a lost link.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "observer/clocalobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "sender/ctiminggetnode.h"
#include "sender/ctiminggetsingal.h"
#include "statewait.h"
#include "testlink.h"

#include <QDir>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <memory>

#include <unistd.h>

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

    void stalledCodeBacksOff();
    void refusedLoginOnARenewedLinkIsALostLink();
    void unansweredLoginOnARenewedLinkIsALostLink();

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

namespace {

// Resident memory (KiB), threads and open sockets of this process, from the
// kernel's own account.
struct Usage
{
    qint64 residentKiB = 0;
    int threads = 0;
    int sockets = 0;
};

Usage usage()
{
    Usage now;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                now.residentKiB = fields[1].toLongLong();
            else if (fields.size() >= 2 && fields[0] == "Threads:")
                now.threads = fields[1].toInt();
        }
    }
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = descriptors.filePath(fd).toLocal8Bit();
        if (::readlink(path.constData(), target, sizeof target - 1) > 0 && qstrncmp(target, "socket:", 7) == 0)
            ++now.sockets;
    }
    return now;
}

} // namespace

// The node poll, at the client's own pace (every 5 s), never answered while
// every other code is answered (the signal poll, every 5 s): the manager
// passes each poll by, so the link is renewed once the poll's patience has
// run out, least 8 s after the first was written; each renewal doubles the
// code's patience, up to a minute: after the first few, no more than one
// renewal a minute. Each new connection starts with the login; memory,
// threads and sockets stay flat; once the manager answers the poll again,
// the one waiting is answered at the next renewal, within about a minute.
// KORVANE_STALL_S (default 600) sets the stall's length.
void TestRenewal::stalledCodeBacksOff()
{
    const qint64 kStallMs = 1000 * qMax(120, qEnvironmentVariableIntValue("KORVANE_STALL_S") > 0
                                                 ? qEnvironmentVariableIntValue("KORVANE_STALL_S")
                                                 : 600);
    static_assert(CTimingGetNode::kIntervalMs < COpenRequests::kLeastPatienceMs,
                  "the next poll waits before the one unanswered is overdue");
    CSender& sender = CSender::getInstance();
    sUserInfo user;
    user.username = "operator";
    user.password = "secret";
    QCOMPARE(sender.managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
    QSignalSpy restored(sender.tcpClient(), &CTcpclient::sigLinkRestored);
    QSignalSpy renewed(sender.tcpClient(), &CTcpclient::sigLinkRenewed);

    QVERIFY(m_manager.setNoReply(host_deviceNode));
    QElapsedTimer stall;
    stall.start();
    auto poller = std::make_unique<CTimingGetNode>();
    auto answered = std::make_unique<CTimingGetSingal>();
    const auto stopPolling = qScopeGuard([&poller, &answered] {
        poller.reset();
        answered.reset();
    });
    // Past the first renewals, which double the patience from 8 s to 64 s,
    // what the client holds settles: measured then and at the stall's end.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.acceptedCount() >= 4, 3 * COpenRequests::kMostPatienceMs);
    const Usage settled = usage();
    QTest::qWait(int(qMax<qint64>(0, kStallMs - stall.elapsed())));
    const Usage atEnd = usage();
    QCOMPARE(atEnd.threads, settled.threads);
    QVERIFY2(atEnd.sockets <= settled.sockets, qPrintable(QStringLiteral("%1 sockets, %2 before")
                                                               .arg(atEnd.sockets)
                                                               .arg(settled.sockets)));
    // A few MiB of log lines and allocator slack, not a store per renewal.
    QVERIFY2(atEnd.residentKiB - settled.residentKiB < 16 * 1024,
             qPrintable(QStringLiteral("%1 KiB, %2 KiB before").arg(atEnd.residentKiB).arg(settled.residentKiB)));

    // Answered again: the poll waiting behind the one the manager dropped
    // goes out at the next renewal.
    const int linksBeforeClearing = m_manager.acceptedCount();
    const int answeredBefore = m_replies.count(server_send2host_deviceNode);
    QVERIFY(m_manager.clearReply(host_deviceNode));
    QElapsedTimer cleared;
    cleared.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_replies.count(server_send2host_deviceNode) > answeredBefore,
                             COpenRequests::kMostPatienceMs + kStateWaitMs);
    QVERIFY2(cleared.elapsed() <= COpenRequests::kMostPatienceMs + 2 * kToleranceMs,
             qPrintable(QString::number(cleared.elapsed())));
    QCOMPARE(m_manager.acceptedCount(), linksBeforeClearing + 1);
    poller.reset();
    answered.reset();
    otherCodeAnswered();
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(host_deviceNode), 0, kStateWaitMs);

    // Each connection starts with the login. The first renewal came the
    // least patience after the first poll was written, each other one twice
    // the patience before, up to the most (the manager's clock).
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
    qint64 expectedMs = COpenRequests::kLeastPatienceMs;
    int perMinuteOrLess = 0;
    for (const auto& [conn, frame] : firstFrame) {
        QVERIFY2(frame.value("code").toInt() == host_manager_login,
                 qPrintable(QStringLiteral("connection %1 starts with %2").arg(conn).arg(frame.value("code").toInt())));
        if (conn == firstFrame.begin()->first)
            continue; // the login's own
        const qint64 loginMs = frame.value("timeMs").toVariant().toLongLong();
        const qint64 sinceMs = loginMs - previousMs;
        // The last one came when the poll was answered again: its wait began
        // before, it may come sooner.
        const bool last = conn == firstFrame.rbegin()->first;
        QVERIFY2(sinceMs >= expectedMs - kToleranceMs || last,
                 qPrintable(QStringLiteral("connection %1 came %2 ms after the %3, not %4 ms")
                                .arg(conn)
                                .arg(sinceMs)
                                .arg(previousMs == firstPollMs ? "first poll" : "renewal before")
                                .arg(expectedMs)));
        QVERIFY2(sinceMs <= expectedMs + kToleranceMs,
                 qPrintable(QStringLiteral("connection %1 came %2 ms after the one before, not %3 ms")
                                .arg(conn)
                                .arg(sinceMs)
                                .arg(expectedMs)));
        if (expectedMs >= COpenRequests::kMostPatienceMs)
            ++perMinuteOrLess;
        previousMs = loginMs;
        expectedMs = qMin<qint64>(2 * expectedMs, COpenRequests::kMostPatienceMs);
    }
    qInfo("%d renewals in a stall of %lld s, %d of them a minute apart", links - 1, kStallMs / 1000,
          perMinuteOrLess);
    QCOMPARE(COpenRequests::getInstance().renewalCount(), links - 1);
    // Renewed, each time told as such; never taken as lost or returned.
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), links - 1, kStateWaitMs);
    QCOMPARE(restored.size(), 0);
    QCOMPARE(m_replies.count(host_disconnect_state), 0);
}

// A renewed connection whose login the manager refuses (the account was
// disabled meanwhile) is no link to work on: told as a lost one, with the
// login's status.
void TestRenewal::refusedLoginOnARenewedLinkIsALostLink()
{
    CSender& sender = CSender::getInstance();
    sUserInfo user;
    user.username = "operator";
    user.password = "secret";
    QCOMPARE(sender.managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
    CObserverContainer::getInstance().addObserver(CLocalObserver::getInstanceObject());
    const auto removeObserver = qScopeGuard(
        [] { CObserverContainer::getInstance().removeObserver(CLocalObserver::getInstanceObject()); });
    QSignalSpy refused(CLocalObserver::getInstanceObject(), &CLocalObserver::sigLoginRefused);
    QSignalSpy renewed(sender.tcpClient(), &CTcpclient::sigLinkRenewed);
    QVERIFY(m_manager.setReplyBody(host_manager_login,
                                   QJsonObject{{"res", 0}, {"data", QJsonObject{{"loginStatus", login_user_unactive}}}}));
    sender.tcpClient()->renewLink(QStringLiteral("the test"));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, kStateWaitMs);
    QCOMPARE(refused.at(0).at(0).toInt(), int(login_user_unactive));
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    // A login the client asked itself, refused, is its own request's answer.
    (void)sender.managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QVERIFY(m_manager.clearReply(host_manager_login));
    otherCodeAnswered();
    QCOMPARE(refused.size(), 1);
}

// A manager that asks a login on every connection and refuses all else on
// one with none accepted, and leaves the login on a renewed connection
// unanswered: within the login's own wait the link is taken as lost (the
// login dialog's road), nothing more is written on that connection, and once
// the manager answers logins again the client's next connection is logged in
// and no request is refused for want of a login.
void TestRenewal::unansweredLoginOnARenewedLinkIsALostLink()
{
    CSender& sender = CSender::getInstance();
    sUserInfo user;
    user.username = "operator";
    user.password = "secret";
    QCOMPARE(sender.managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
    QVERIFY(m_manager.requireLogin());
    otherCodeAnswered();
    QCOMPARE(m_manager.refusedForLogin(), 0);
    CObserverContainer::getInstance().addObserver(CLocalObserver::getInstanceObject());
    const auto removeObserver = qScopeGuard(
        [] { CObserverContainer::getInstance().removeObserver(CLocalObserver::getInstanceObject()); });
    QSignalSpy lost(CLocalObserver::getInstanceObject(), &CLocalObserver::sigDisconnect);
    QSignalSpy refused(CLocalObserver::getInstanceObject(), &CLocalObserver::sigLoginRefused);
    QVERIFY(m_manager.setNoReply(host_manager_login));
    QVERIFY(m_manager.clearFrames());
    const int links = m_manager.acceptedCount();
    QElapsedTimer sinceRenewal;
    sinceRenewal.start();
    sender.tcpClient()->renewLink(QStringLiteral("the test"));
    // What the pages ask meanwhile goes out behind the login.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), links + 1, kStateWaitMs);
    (void)sender.getScrnList(1, false);
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, kStateWaitMs);
    const qint64 lostMs = sinceRenewal.elapsed();
    qInfo("the renewed login unanswered: the link taken as lost %lld ms after the renewal", lostMs);
    QVERIFY2(lostMs >= CSender::kReplyTimeoutMs - 50, qPrintable(QString::number(lostMs)));
    QVERIFY2(lostMs < CSender::kReplyTimeoutMs + kToleranceMs, qPrintable(QString::number(lostMs)));
    QCOMPARE(refused.size(), 0);
    QCOMPARE(m_replies.count(host_disconnect_state), 1);
    QCOMPARE(sender.tcpClient()->GetLinkState(), e_link_failed);
    // The renewed connection is closed; nothing was written on it after the
    // login's wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 0, kStateWaitMs);
    const QList<QJsonObject> written = m_manager.frames();
    QVERIFY(!written.isEmpty());
    QCOMPARE(written.first().value("code").toInt(), int(host_manager_login));
    const double loginMs = written.first().value("timeMs").toDouble();
    for (const QJsonObject& frame : written)
        QVERIFY2(frame.value("timeMs").toDouble() - loginMs < CSender::kReplyTimeoutMs + kToleranceMs,
                 qPrintable(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    // The manager answers logins again: the next connection is logged in,
    // and what the client asks is answered, none refused.
    QVERIFY(m_manager.setReplyBody(host_manager_login,
                                   QJsonObject{{"res", 0}, {"data", QJsonObject{{"loginStatus", login_successed}}}}));
    const int refusedBefore = m_manager.refusedForLogin();
    QVERIFY(m_manager.clearFrames());
    (void)sender.getScrnList(1, false); // brings the link back
    QVERIFY(sender.tcpClient()->waitForLink(kStateWaitMs));
    const int before = m_replies.count(server_send2host_scrnlist);
    (void)sender.getScrnList(1, false);
    // One code's answers come in order: the one before, if sent, came first.
    QTRY_VERIFY_WITH_TIMEOUT(m_replies.count(server_send2host_scrnlist) > before, kStateWaitMs);
    QCOMPARE(m_manager.frameCount(host_manager_login), 1);
    QCOMPARE(m_manager.frames().first().value("code").toInt(), int(host_manager_login));
    QCOMPARE(m_manager.refusedForLogin(), refusedBefore);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(refused.size(), 0);
}

QTEST_GUILESS_MAIN(TestRenewal)
#include "tst_renewal.moc"
