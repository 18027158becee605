// A manager that stops answering one code while it answers every other,
// against the fake manager over real sockets, through the sender as the
// client runs it: logged in, the node poll (1010) asked at its pace. A poll
// left unanswered with the next one waiting behind it, passed by by the
// manager's answers to later requests, has the connection renewed: a new
// connection, the login written first on it, what waited sent after it; the
// code's patience doubles at each renewal, up to the most. Requests of other
// codes are answered all along, and once the manager answers the code again
// its waiting request is answered at the next renewal. What the client
// holds does not grow with renewals. A renewed connection whose login is
// refused, or left unanswered past the pace the manager showed on the last
// connection (at least the login's own wait), is a lost link; a slow but
// live manager's late login keeps the link.
// The book's figures are cut to a fraction here
// (COpenRequests::setRenewTimings), so that each case takes seconds.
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
#include "testshard.h"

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

// The allocator's count of the heap in use: glibc's own allocator only (a
// sanitizer puts its own in front of it).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANE_GLIBC_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVANE_GLIBC_HEAP 0
#endif
#endif
#if !defined(KORVANE_GLIBC_HEAP) && defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#define KORVANE_GLIBC_HEAP 1
#include <malloc.h>
#endif
#ifndef KORVANE_GLIBC_HEAP
#define KORVANE_GLIBC_HEAP 0
#endif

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

// The shell's local observer (a link lost, a login refused) in the
// observer container for as long as it lives.
class LocalObserverAdded
{
public:
    LocalObserverAdded() { CObserverContainer::getInstance().addObserver(CLocalObserver::getInstanceObject()); }
    ~LocalObserverAdded() { CObserverContainer::getInstance().removeObserver(CLocalObserver::getInstanceObject()); }
    LocalObserverAdded(const LocalObserverAdded&) = delete;
    LocalObserverAdded& operator=(const LocalObserverAdded&) = delete;
};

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
    void memoryStaysFlatOverRenewals();
    void refusedLoginOnARenewedLinkIsALostLink();
    void slowManagerKeepsTheRenewedLink_data();
    void slowManagerKeepsTheRenewedLink();
    void unansweredLoginOnARenewedLinkIsALostLink_data();
    void unansweredLoginOnARenewedLinkIsALostLink();

private:
    // Reads of several codes (and walls) asked at once, each answered on
    // the connection up: its answers show the manager's pace.
    void readsAnswered();
    // A request of another code (the wall list, 1501) is answered on the
    // connection it went out on.
    void otherCodeAnswered();
    // The operator's login on the fake manager, as the login dialog asks
    // it: its status (0 once logged in).
    int logIn();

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
    COpenRequests::getInstance().setRenewTimings(-1, -1, -1);
    COpenRequests::getInstance().forgetAll();
    m_manager.stop();
}

void TestRenewal::cleanupTestCase()
{
    CObserverContainer::getInstance().removeObserver(&m_replies);
    takeShutdownRoad();
}

int TestRenewal::logIn()
{
    sUserInfo user;
    user.username = "operator";
    user.password = "secret";
    return CSender::getInstance().managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort());
}

void TestRenewal::readsAnswered()
{
    CSender& sender = CSender::getInstance();
    (void)sender.getScrnBasicList(1, false);
    for (qint64 wall = 1; wall <= 3; ++wall)
        (void)sender.getOneScrn(1, wall, false);
    (void)sender.getSignalGroupInfo(1, false);
    (void)sender.getDeviceNodeInfo(false);
    const COpenRequests& requests = COpenRequests::getInstance();
    QTRY_VERIFY_WITH_TIMEOUT(requests.openCount(host_scrn_basic_list) == 0 && requests.openCount(host_get_onescrn) == 0
                                 && requests.openCount(host_get_signal_and_group) == 0
                                 && requests.openCount(host_deviceNode) == 0,
                             kStateWaitMs);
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

// The heap in use (the allocator's own count: what is handed out, whatever
// it holds from the system), threads and open sockets of this process.
struct Usage
{
    qint64 heapBytes = -1; // the allocator's bytes handed out (-1: unknown)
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
            if (fields.size() >= 2 && fields[0] == "Threads:")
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
#if KORVANE_GLIBC_HEAP
    const struct mallinfo2 heap = mallinfo2();
    now.heapBytes = qint64(heap.uordblks + heap.hblkhd);
#endif
    return now;
}

} // namespace

// The node poll never answered while every other code is answered (the
// signal poll): the manager passes each poll by, so the link is renewed once
// the poll's patience has run out, the least patience after the first was
// written; each renewal doubles the code's patience, up to the most: after
// the first few, one renewal per the most patience (a minute with the
// client's own figures). Each new connection starts with the login; once
// the manager answers the poll again, the one waiting is answered at the
// next renewal, within the most patience.
//
// The book's figures are shortened by the same measure (a tenth) and the
// polls made faster, so the back-off runs in seconds: what is checked is
// the rule, renewal by renewal, on the book's own clock (the renewer is
// called when a renewal is decided). With KORVANE_STALL_S set (e.g. 600),
// the client's own figures and polls instead, for that long (a soak by
// hand, not part of the suite).
void TestRenewal::stalledCodeBacksOff()
{
    const qint64 soakMs = 1000 * qMax(0, qEnvironmentVariableIntValue("KORVANE_STALL_S"));
    const bool soak = soakMs > 0;
    const int leastMs = soak ? COpenRequests::kLeastPatienceMs : COpenRequests::kLeastPatienceMs / 10;
    const int gapMs = soak ? COpenRequests::kRenewGapMs : COpenRequests::kRenewGapMs / 10;
    const int mostMs = soak ? COpenRequests::kMostPatienceMs : COpenRequests::kMostPatienceMs / 10;
    const int pollMs = soak ? CTimingGetNode::kIntervalMs : CTimingGetNode::kIntervalMs / 10;
    static_assert(CTimingGetNode::kIntervalMs < COpenRequests::kLeastPatienceMs,
                  "the next poll waits before the one unanswered is overdue");
    static_assert(CTimingGetSingal::kIntervalMs == CTimingGetNode::kIntervalMs, "both polls at one pace");
    COpenRequests& requests = COpenRequests::getInstance();
    requests.setRenewTimings(leastMs, gapMs, mostMs);
    // A renewal is decided on the GUI thread, as is every check below.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> decidedAtMs;
    const COpenRequests::Renewer renewer = requests.setRenewer(nullptr);
    requests.setRenewer([&decidedAtMs, &clock, renewer](const QString& cause) {
        decidedAtMs.push_back(clock.elapsed());
        renewer(cause);
    });
    const auto putBack = qScopeGuard([&requests, renewer] { requests.setRenewer(renewer); });

    CSender& sender = CSender::getInstance();
    QCOMPARE(logIn(), 0);
    QSignalSpy restored(sender.tcpClient(), &CTcpclient::sigLinkRestored);
    QSignalSpy renewed(sender.tcpClient(), &CTcpclient::sigLinkRenewed);
    QSignalSpy strays(&requests, &COpenRequests::strayAnswer);

    QVERIFY(m_manager.setNoReply(host_deviceNode));
    const qint64 stallBeganMs = clock.elapsed();
    auto poller = std::make_unique<CTimingGetNode>(pollMs);
    auto answered = std::make_unique<CTimingGetSingal>(pollMs);
    const auto stopPolling = qScopeGuard([&poller, &answered] {
        poller.reset();
        answered.reset();
    });
    // Renewal by renewal: the patience in effect for the next one doubles
    // from the least up to the most; none comes sooner than that patience
    // after the one before (the poll waiting goes out on the new connection
    // only then), nor much later (a signal poll answered after it passes it
    // by within a poll's interval).
    int expectedMs = leastMs;
    QCOMPARE(requests.patienceMs(host_deviceNode), expectedMs);
    int atTheMost = 0;
    QStringList paces;
    while (atTheMost < 2 || clock.elapsed() - stallBeganMs < soakMs) {
        const int before = renewed.size();
        QTRY_VERIFY_WITH_TIMEOUT(renewed.size() > before, mostMs + kStateWaitMs);
        QCOMPARE(renewed.size(), before + 1);
        QCOMPARE(int(decidedAtMs.size()), renewed.size());
        const qint64 sinceMs =
            decidedAtMs.back() - (decidedAtMs.size() == 1 ? stallBeganMs : decidedAtMs[decidedAtMs.size() - 2]);
        paces << QString::number(sinceMs);
        QVERIFY2(sinceMs >= expectedMs && sinceMs <= expectedMs + pollMs + kToleranceMs,
                 qPrintable(QStringLiteral("renewal %1 came %2 ms after the %3, its patience %4 ms")
                                .arg(renewed.size())
                                .arg(sinceMs)
                                .arg(decidedAtMs.size() == 1 ? "first poll" : "renewal before")
                                .arg(expectedMs)));
        if (expectedMs == mostMs)
            ++atTheMost;
        expectedMs = qMin(2 * expectedMs, mostMs);
        QCOMPARE(requests.patienceMs(host_deviceNode), expectedMs);
    }

    // Answered again: the poll waiting behind the one the manager dropped
    // goes out at the next renewal.
    const int linksBeforeClearing = m_manager.acceptedCount();
    const int answeredBefore = m_replies.count(server_send2host_deviceNode);
    QVERIFY(m_manager.clearReply(host_deviceNode));
    QElapsedTimer cleared;
    cleared.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_replies.count(server_send2host_deviceNode) > answeredBefore, mostMs + kStateWaitMs);
    QVERIFY2(cleared.elapsed() <= mostMs + pollMs + kToleranceMs, qPrintable(QString::number(cleared.elapsed())));
    QCOMPARE(m_manager.acceptedCount(), linksBeforeClearing + 1);
    poller.reset();
    answered.reset();
    otherCodeAnswered();
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(host_deviceNode), 0, kStateWaitMs);
    // Its answer came: back to what its answers measure.
    QVERIFY(requests.patienceMs(host_deviceNode) < mostMs);

    // Each connection starts with the login.
    const int links = m_manager.acceptedCount();
    std::map<int, QJsonObject> firstFrame; // per connection, in the order they came
    for (const QJsonObject& frame : m_manager.frames(-1, QStringLiteral("tcp")))
        firstFrame.emplace(frame.value("conn").toInt(), frame);
    QCOMPARE(int(firstFrame.size()), links);
    for (const auto& [conn, frame] : firstFrame)
        QVERIFY2(frame.value("code").toInt() == host_manager_login,
                 qPrintable(QStringLiteral("connection %1 starts with %2").arg(conn).arg(frame.value("code").toInt())));
    qInfo("%d renewals in %lld s, %d of them the most patience (%d ms) apart; ms between them: %s", links - 1,
          (clock.elapsed() - stallBeganMs) / 1000, atTheMost, mostMs, qPrintable(paces.join(QLatin1Char(' '))));
    QCOMPARE(COpenRequests::getInstance().renewalCount(), links - 1);
    // Renewed, each time told as such; never taken as lost or returned.
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), links - 1, kStateWaitMs);
    QCOMPARE(restored.size(), 0);
    QCOMPARE(m_replies.count(host_disconnect_state), 0);
    // The login each new connection starts with was answered as its own:
    // no stray, nothing of the code left open.
    QCOMPARE(m_replies.count(server_send2host_login), links);
    QCOMPARE(strays.size(), 0);
    QCOMPARE(requests.openCount(host_manager_login), 0);
}

// What the client holds does not grow with renewals: the heap in use, the
// threads and the sockets, over many renewals made as fast as the book
// allows with its figures cut to a fraction. The heap's growth per renewal
// (a least-squares slope over the renewals after a warm-up) stays far below
// a tenth of a MiB: a store, a socket or a log kept per renewal shows.
void TestRenewal::memoryStaysFlatOverRenewals()
{
    constexpr int kPatienceMs = 150;
    constexpr int kPollMs = 50;
    constexpr int kWarmUp = 16;
    constexpr int kMeasured = 64;
    // A leak of a tenth of a MiB a renewal is 100 KiB; a few hundred bytes
    // of spies and counters, and allocator noise, are far below this.
    constexpr double kMostGrowthKiBPerRenewal = 32;
    COpenRequests& requests = COpenRequests::getInstance();
    requests.setRenewTimings(kPatienceMs, kPatienceMs, kPatienceMs);
    CSender& sender = CSender::getInstance();
    QCOMPARE(logIn(), 0);
    QSignalSpy renewed(sender.tcpClient(), &CTcpclient::sigLinkRenewed);
    QVERIFY(m_manager.setNoReply(host_deviceNode));
    auto poller = std::make_unique<CTimingGetNode>(kPollMs);
    auto answered = std::make_unique<CTimingGetSingal>(kPollMs);
    const auto stopPolling = qScopeGuard([&poller, &answered] {
        poller.reset();
        answered.reset();
    });
    std::vector<Usage> samples; // one as each renewal is told, after the warm-up
    while (renewed.size() < kWarmUp + kMeasured) {
        const int before = renewed.size();
        QTRY_VERIFY_WITH_TIMEOUT(renewed.size() > before, kStateWaitMs);
        if (renewed.size() > kWarmUp)
            samples.push_back(usage());
    }
    poller.reset();
    answered.reset();

    // Threads and sockets: none more at the end than at the start.
    constexpr int kWindow = 8;
    int threadsFirst = 0, threadsLast = 0, socketsFirst = 0, socketsLast = 0;
    for (int i = 0; i < kWindow; ++i) {
        threadsFirst = qMax(threadsFirst, samples[i].threads);
        socketsFirst = qMax(socketsFirst, samples[i].sockets);
        threadsLast = qMax(threadsLast, samples[samples.size() - 1 - i].threads);
        socketsLast = qMax(socketsLast, samples[samples.size() - 1 - i].sockets);
    }
    QVERIFY2(threadsLast <= threadsFirst,
             qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadsLast).arg(threadsFirst)));
    QVERIFY2(socketsLast <= socketsFirst,
             qPrintable(QStringLiteral("%1 sockets, %2 before").arg(socketsLast).arg(socketsFirst)));
    if (samples.front().heapBytes < 0)
        QSKIP("the heap in use cannot be read in this build (a sanitizer's allocator, or no glibc)");
    // Least squares over (renewal, heap in use).
    const double n = double(samples.size());
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = double(i);
        const double y = double(samples[i].heapBytes) / 1024.0;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double slopeKiB = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
    qInfo("heap in use %.0f KiB after %d renewals, %.0f KiB after %d: %.2f KiB a renewal",
          double(samples.front().heapBytes) / 1024.0, kWarmUp + 1, double(samples.back().heapBytes) / 1024.0,
          kWarmUp + kMeasured, slopeKiB);
    QVERIFY2(slopeKiB < kMostGrowthKiBPerRenewal, qPrintable(QStringLiteral("%1 KiB a renewal").arg(slopeKiB)));
}

// A renewed connection whose login the manager refuses (the account was
// disabled meanwhile) is no link to work on: told as a lost one, with the
// login's status.
void TestRenewal::refusedLoginOnARenewedLinkIsALostLink()
{
    CSender& sender = CSender::getInstance();
    QCOMPARE(logIn(), 0);
    const LocalObserverAdded localObserver;
    QSignalSpy refused(CLocalObserver::getInstanceObject(), &CLocalObserver::sigLoginRefused);
    QSignalSpy renewed(sender.tcpClient(), &CTcpclient::sigLinkRenewed);
    QVERIFY(m_manager.setReplyBody(host_manager_login,
                                   QJsonObject{{"res", 0}, {"data", QJsonObject{{"loginStatus", login_user_unactive}}}}));
    sender.tcpClient()->renewLink(QStringLiteral("the test"));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, kStateWaitMs);
    QCOMPARE(refused.at(0).at(0).toInt(), int(login_user_unactive));
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    // A login the client asked itself, refused, is its own request's answer.
    (void)logIn();
    QVERIFY(m_manager.clearReply(host_manager_login));
    otherCodeAnswered();
    QCOMPARE(refused.size(), 1);
}

// A slow but live manager that asks a login on every connection: every
// answer `delayMs` late, and one read of the wall list held, with another
// waiting behind it, while later requests are answered: the connection is
// renewed. The login on the new connection is answered as late as every
// other answer, and is waited for at the pace the manager's answers on the
// last connection showed: the link is kept (no loss, nothing refused for
// want of a login), and the read that waited behind the login is carried
// out and answered on the new connection.
void TestRenewal::slowManagerKeepsTheRenewedLink_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("0.8 s") << 800;
    QTest::newRow("2.5 s") << 2500;
    QTest::newRow("3 s") << 3000;
    QTest::newRow("5 s") << 5000;
}

void TestRenewal::slowManagerKeepsTheRenewedLink()
{
    QFETCH(int, delayMs);
    COpenRequests& requests = COpenRequests::getInstance();
    // A wall list left unanswered a second, passed by, is renewed at once.
    requests.setRenewTimings(1000, 1000);
    CSender& sender = CSender::getInstance();
    QCOMPARE(logIn(), 0);
    const LocalObserverAdded localObserver;
    QSignalSpy lost(CLocalObserver::getInstanceObject(), &CLocalObserver::sigDisconnect);
    QSignalSpy renewed(sender.tcpClient(), &CTcpclient::sigLinkRenewed);
    QVERIFY(m_manager.requireLogin());
    QVERIFY(m_manager.setReplyDelay(delayMs));
    readsAnswered();
    readsAnswered();

    const int links = m_manager.acceptedCount();
    const int answeredBefore = m_replies.count(server_send2host_scrnlist);
    QVERIFY(m_manager.queueReply(host_get_scrnlist, QJsonObject{{"reply", QJsonObject{{"res", 0}}}, {"hold", true}}));
    QCOMPARE(sender.getScrnList(1, false).kind(), COutcome::EKind::Unanswered);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_get_scrnlist), 1, kStateWaitMs);
    QCOMPARE(sender.getScrnList(1, false).kind(), COutcome::EKind::Unanswered); // waits behind it
    QElapsedTimer sinceHeld;
    sinceHeld.start();
    readsAnswered(); // written after it: the manager passes it by
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    QCOMPARE(m_manager.acceptedCount(), links + 1);
    // The read that waited goes out behind the login and is answered on
    // the new connection, as late as any.
    QTRY_VERIFY_WITH_TIMEOUT(m_replies.count(server_send2host_scrnlist) > answeredBefore || !lost.isEmpty(),
                             kStateWaitMs);
    QVERIFY2(lost.isEmpty(), "the renewed link was taken as lost");
    QCOMPARE(requests.openCount(host_get_scrnlist), 0);
    QCOMPARE(requests.openCount(host_manager_login), 0);
    qInfo("every answer %d ms late: renewed and answered %lld ms after the hold", delayMs, sinceHeld.elapsed());
    // The link is the one renewed: never taken as lost, nothing refused for
    // want of a login.
    readsAnswered();
    QCOMPARE(lost.size(), 0);
    QCOMPARE(m_replies.count(host_disconnect_state), 0);
    QCOMPARE(m_manager.refusedForLogin(), 0);
    QCOMPARE(m_manager.acceptedCount(), links + 1);
    QCOMPARE(sender.tcpClient()->GetLinkState(), e_link_successed);
    QVERIFY(m_manager.setReplyDelay(0));
}

// A manager that asks a login on every connection and refuses all else on
// one with none accepted, and leaves the login on a renewed connection
// unanswered: the login is waited for at the pace the manager's answers
// showed on the last connection (`delayMs` late each; the book's
// greetingWaitMs), at least the login's own wait, at most the link's
// silence watch, and no longer: a 3 s-late manager's login is given up
// well before the silence watch would end the link. Then the link is taken
// as lost (the login dialog's road), nothing more is written on that
// connection, and the requests written behind the login are given up with
// it. Once the manager answers logins again the client's next connection is
// logged in and no request is refused for want of a login.
void TestRenewal::unansweredLoginOnARenewedLinkIsALostLink_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("quick manager") << 0;
    QTest::newRow("every answer 3 s late") << 3000;
}

void TestRenewal::unansweredLoginOnARenewedLinkIsALostLink()
{
    QFETCH(int, delayMs);
    CSender& sender = CSender::getInstance();
    QCOMPARE(logIn(), 0);
    QVERIFY(m_manager.requireLogin());
    QVERIFY(m_manager.setReplyDelay(delayMs));
    otherCodeAnswered();
    if (delayMs > 0)
        readsAnswered();
    QCOMPARE(m_manager.refusedForLogin(), 0);
    const LocalObserverAdded localObserver;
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
    (void)sender.getOneScrn(1, 7, false);
    const quint64 behind = COpenRequests::getInstance().nextSerial() - 1;
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(host_get_onescrn) >= 1, kStateWaitMs);
    const sLinkTimings timings = sender.tcpClient()->timings();
    // The pace the last connection's answers showed, as the login's wait
    // takes it: a quick manager's is the login's own wait; a 3 s-late one's
    // at least its lateness, and short of the silence watch by more than
    // the margin the bound below allows, so that a flat wait of the watch
    // fails.
    const int pacedMs = COpenRequests::getInstance().greetingWaitMs(CSender::kReplyTimeoutMs, timings.silenceLimitMs);
    if (delayMs == 0)
        QCOMPARE(pacedMs, CSender::kReplyTimeoutMs);
    QVERIFY2(pacedMs >= delayMs && pacedMs + kToleranceMs < timings.silenceLimitMs,
             qPrintable(QString::number(pacedMs)));
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, timings.silenceLimitMs + kStateWaitMs);
    const qint64 lostMs = sinceRenewal.elapsed();
    qInfo("the renewed login unanswered, every answer %d ms late before: waited for %d ms, the link taken as lost "
          "%lld ms after the renewal",
          delayMs, pacedMs, lostMs);
    // Waited for the pace the manager showed, and no longer.
    QVERIFY2(lostMs >= pacedMs - 50 && lostMs < pacedMs + kToleranceMs,
             qPrintable(QStringLiteral("%1 ms, paced %2 ms").arg(lostMs).arg(pacedMs)));
    QCOMPARE(refused.size(), 0);
    QCOMPARE(m_replies.count(host_disconnect_state), 1);
    QCOMPARE(sender.tcpClient()->GetLinkState(), e_link_failed);
    // The read written behind the login went with its connection (or was
    // refused by the manager for want of a login): nothing of it is open.
    QVERIFY(!COpenRequests::getInstance().isOpen(behind));
    // The renewed connection is closed; nothing was written on it after the
    // login's wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 0, kStateWaitMs);
    const QList<QJsonObject> written = m_manager.frames();
    QVERIFY(!written.isEmpty());
    QCOMPARE(written.first().value("code").toInt(), int(host_manager_login));
    const double loginMs = written.first().value("timeMs").toDouble();
    for (const QJsonObject& frame : written)
        QVERIFY2(frame.value("timeMs").toDouble() - loginMs < lostMs + kToleranceMs,
                 qPrintable(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    // The manager answers logins again: the next connection is logged in,
    // and what the client asks is answered, none refused.
    QVERIFY(m_manager.setReplyDelay(0));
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

// Two parts side by side (tests/CMakeLists.txt): the slow manager's cases
// wait for its late answers.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRenewal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, testShardArguments(test, argc, argv));
}
#include "tst_renewal.moc"
