// The link watches its manager, against the fake manager over real sockets:
// a manager that hangs with its connection up leaves the pollers' requests
// unanswered, and after the silence limit the link is taken as lost (one
// warning, the link-lost event); late replies inside the limit keep it, and
// bytes of a frame that never completes are no answer. A frame that stops
// half way, comes too slowly, or announces more than its code may carry,
// resets the link with one warning, and replies are processed again after;
// a large reply that comes slowly but steadily arrives whole.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "faultframes.h"
#include "logger/clogger.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/csender.h"
#include "sender/ctiminggetnode.h"
#include "statewait.h"
#include "testlink.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Codes seen by the registered observers (link thread and GUI thread).
class Recorder : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        Q_UNUSED(res);
        if (!pData)
            return;
        QMutexLocker locker(&m_mutex);
        m_codes.append(cmd);
    }
    int count(int cmd) const
    {
        QMutexLocker locker(&m_mutex);
        return int(m_codes.count(cmd));
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_codes.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<int> m_codes;
};

QJsonObject syncPush(int syncType)
{
    return QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", syncType}, {"scrnID", 1}}}};
}

using faultframes::header;
using faultframes::paddedReply;
using faultframes::repeated;

const char kSilenceWarning[] = "has answered no poll";
const int kNever = 600000; // a watch limit that no test reaches

} // namespace

class TestLinkWatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void silentManagerIsTakenAsLost();
    void lateRepliesKeepTheLink();
    void stuckFrameResetsTheLink_data();
    void stuckFrameResetsTheLink();
    void overlongFrameResetsTheLink_data();
    void overlongFrameResetsTheLink();
    void slowSteadyReplyArrivesWhole();
    void partialFrameIsNoAnswer();

private:
    // Warning lines of the log that contain `text`, or match `pattern`.
    int warnings(const char* text) const;
    int warnings(const QRegularExpression& pattern) const;
    // Connects the sender's link; the manager answers the node poll after `replyDelayMs`.
    bool connectSender(const sLinkTimings& timings, int replyDelayMs = 0);

    QTemporaryDir m_logDir;
    Recorder m_recorder;
    FakeManagerProcess m_manager;
};

void TestLinkWatch::initTestCase()
{
    QVERIFY(m_logDir.isValid());
    setLogType(CLogger::SinkFile);
    setLogLevel(2);
    setLogPath(m_logDir.path().toLocal8Bit().constData());
    setLogName("/link_log.txt");
    startLogger();
    CObserverContainer::getInstance().addObserver(&m_recorder);
}

void TestLinkWatch::init()
{
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    m_recorder.clear();
}

void TestLinkWatch::cleanup()
{
    QVERIFY(closeSenderLink());
    m_manager.stop();
}

void TestLinkWatch::cleanupTestCase()
{
    CObserverContainer::getInstance().removeObserver(&m_recorder);
    takeShutdownRoad();
}

int TestLinkWatch::warnings(const char* text) const
{
    QFile log(m_logDir.filePath(QStringLiteral("link_log.txt")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.contains("[warning]") && line.contains(text))
            ++count;
    return count;
}

int TestLinkWatch::warnings(const QRegularExpression& pattern) const
{
    QFile log(m_logDir.filePath(QStringLiteral("link_log.txt")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.contains("[warning]") && pattern.match(QString::fromUtf8(line)).hasMatch())
            ++count;
    return count;
}

bool TestLinkWatch::connectSender(const sLinkTimings& timings, int replyDelayMs)
{
    // A node list the observers take (an answer without "data" reaches only the waiter).
    if (!m_manager.setReplyBody(host_deviceNode, QJsonObject{{"res", 0}, {"data", QJsonArray()}}, replyDelayMs))
        return false;
    CSender& sender = CSender::getInstance();
    if (!connectBareLink(sender, m_manager.tcpPort()))
        return false;
    sender.setLinkTimings(timings);
    return true;
}

// A manager that hangs keeps its connection: only the silence after the
// polls shows it. Each time that happens, one warning and one link-lost
// event; once the manager answers again, so does the link.
void TestLinkWatch::silentManagerIsTakenAsLost()
{
    sLinkTimings timings = fastLinkTimings();
    timings.silenceLimitMs = 1500;
    QVERIFY(connectSender(timings));
    const int warningsBefore = warnings(kSilenceWarning);

    auto poller = std::make_unique<CTimingGetNode>(200);
    // Answered while the manager works.
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(server_send2host_deviceNode) > 0, kStateWaitMs);
    QCOMPARE(m_recorder.count(host_disconnect_state), 0);

    QVERIFY(m_manager.setPaused(true));
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(host_disconnect_state) > 0, kStateWaitMs);
    poller.reset();
    QVERIFY(m_manager.setPaused(false));

    // Every alarm (the pollers kept asking a manager that still hung) is one
    // warning and one event.
    QTRY_COMPARE_WITH_TIMEOUT(warnings(kSilenceWarning) - warningsBefore, m_recorder.count(host_disconnect_state),
                              kStateWaitMs);

    CTcpclient* link = CSender::getInstance().tcpClient();
    link->ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QVERIFY(link->waitForLink(kStateWaitMs));
    // The manager has taken the new connection once it answers a poll on it;
    // only then does a push reach the client.
    const int answeredBefore = m_recorder.count(server_send2host_deviceNode);
    poller = std::make_unique<CTimingGetNode>(200);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(server_send2host_deviceNode) > answeredBefore, kStateWaitMs);
    poller.reset();
    QVERIFY(m_manager.sendFrame(server_send2host_syncCommand, syncPush(1506)));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.count(server_send2host_syncCommand), 1, kStateWaitMs);
}

// A loaded manager answers every poll late, but well inside the limit: each
// late answer counts, though newer polls are still waiting, so there is no
// alarm.
void TestLinkWatch::lateRepliesKeepTheLink()
{
    sLinkTimings timings = fastLinkTimings();
    timings.silenceLimitMs = 6000;
    QVERIFY(connectSender(timings, 3000));
    const int warningsBefore = warnings(kSilenceWarning);

    auto poller = std::make_unique<CTimingGetNode>(1000);
    // Six late answers: the polls have kept waiting for longer than the limit
    // in all, never one of them alone.
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(server_send2host_deviceNode) >= 6, kStateWaitMs);
    poller.reset();
    QCOMPARE(m_recorder.count(host_disconnect_state), 0);
    QCOMPARE(CSender::getInstance().tcpClient()->GetLinkState(), e_link_successed);
    QCOMPARE(warnings(kSilenceWarning), warningsBefore);
    QCOMPARE(m_manager.acceptedCount(), 1);
}

void TestLinkWatch::stuckFrameResetsTheLink_data()
{
    QTest::addColumn<int>("askedFor");      // request the client sends first (0: none)
    QTest::addColumn<QByteArray>("sent");   // what the manager sends, and then nothing
    QTest::addColumn<QByteArray>("warning");

    const QByteArray push = FrameHeader::build(server_send2host_syncCommand, 0, QJsonDocument(syncPush(1)).toJson());
    QTest::newRow("picture reply of 300 MB that nobody asked for")
        << 0 << header(server_send2host_get_curscrn_curbgpic, 300000000)
        << QByteArray("announces 300000000 bytes, more than the 16777216 allowed for it");
    QTest::newRow("picture reply asked for, stopped after its header")
        << int(host_get_curscrn_curbgpic) << header(server_send2host_get_curscrn_curbgpic, 300000000) + "{\"res\""
        << QByteArray("stalled at 24 of 300000000 bytes");
    QTest::newRow("push stopped half way") << 0 << push.left(25) << QByteArray("stalled at 25 of");
    QTest::newRow("header stopped half way") << 0 << push.left(10) << QByteArray("stalled at 10 of 18 bytes");
}

void TestLinkWatch::stuckFrameResetsTheLink()
{
    QFETCH(int, askedFor);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, warning);

    CTcpclient link;
    sLinkTimings timings = fastLinkTimings();
    timings.stallLimitMs = 1000;
    link.setTimings(timings);
    link.ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QVERIFY(link.waitForLink(kStateWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 1, kStateWaitMs);
    const int warningsBefore = warnings(warning.constData());

    if (askedFor != 0) {
        QVERIFY(m_manager.setReply(askedFor, QJsonObject{{"rawHex", QString::fromLatin1(sent.toHex())}}));
        const QByteArray request = FrameHeader::build(askedFor, 0, "{}");
        QCOMPARE(link.SendData(request.constData(), request.size()), e_send_successed);
    } else {
        QVERIFY(m_manager.sendRaw(sent));
    }

    // The link is dropped and rebuilt, with one warning that says why.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 2, kStateWaitMs);
    QVERIFY(link.waitForLink(kStateWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(warnings(warning.constData()) - warningsBefore, 1, kStateWaitMs);
    // Replies are processed again on the new connection.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 1, kStateWaitMs);
    QVERIFY(m_manager.sendFrame(server_send2host_syncCommand, syncPush(7)));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.count(server_send2host_syncCommand), 1, kStateWaitMs);
    QCOMPARE(warnings(warning.constData()) - warningsBefore, 1);
    QCOMPARE(m_recorder.count(host_disconnect_state), 0); // reset, not lost
}

// A header that announces more than follows, or a frame that drips, held
// every reply behind it for as long as bytes kept coming. Such a frame resets
// the link, with one warning that names it: at once when its code may not
// carry that much (what the manager sends unasked is small), else when it
// has fallen below the minimum rate after the grace period. Replies and
// pushes are processed again on the new connection.
void TestLinkWatch::overlongFrameResetsTheLink_data()
{
    QTest::addColumn<QByteArray>("sent");     // what the manager sends first
    QTest::addColumn<int>("chunkBytes");      // written in pieces of this size (0: at once)
    QTest::addColumn<int>("chunkDelayMs");    // that far apart
    QTest::addColumn<bool>("polling");        // a poller keeps asking meanwhile
    QTest::addColumn<int>("graceMs");         // kNever: only the cap can reset it
    QTest::addColumn<QString>("warning");     // pattern of the one warning

    const QByteArray tail(64, ' ');
    QTest::newRow("sync push announcing 16,000,000 bytes, poll replies behind it")
        << header(server_send2host_syncCommand, 16000000) + tail << 0 << 0 << true << kNever
        << QStringLiteral("frame 21000 from the server ip: 127.0.0.1 announces 16000000 bytes, more than the 4096 "
                          "allowed for it \\(18 bytes received in \\d+ ms\\)");
    QTest::newRow("re-send request announcing more than its cap")
        << header(host_pic_send_append_packet, 70000) + tail << 0 << 0 << false << kNever
        << QStringLiteral("frame 202 from the server ip: 127.0.0.1 announces 70000 bytes, more than the 65536 ");
    QTest::newRow("list reply announcing 16,000,000 bytes, poll replies behind it")
        << header(server_send2host_signalInfo, 16000000) + tail << 0 << 0 << true << 1000
        << QStringLiteral("frame 13002 from the server ip: 127.0.0.1 came too slowly: \\d+ of 16000000 bytes in "
                          "\\d+ ms after its first byte");
    // Its header is whole after 0.9 s, the frame would be after 10 s.
    QTest::newRow("200-byte reply, a byte every 50 ms")
        << paddedReply(server_send2host_deviceNode, 200) << 1 << 50 << false << 3000
        << QStringLiteral("frame 11010 from the server ip: 127.0.0.1 came too slowly: \\d+ of 200 bytes in "
                          "\\d+ ms after its first byte");
}

void TestLinkWatch::overlongFrameResetsTheLink()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, chunkBytes);
    QFETCH(int, chunkDelayMs);
    QFETCH(bool, polling);
    QFETCH(int, graceMs);
    QFETCH(QString, warning);
    const QRegularExpression pattern(warning);
    QVERIFY(pattern.isValid());

    sLinkTimings timings = fastLinkTimings();
    timings.frameGraceMs = graceMs;
    if (graceMs == kNever)
        timings.stallLimitMs = kNever;
    QVERIFY(connectSender(timings));
    const int warningsBefore = warnings(pattern);

    std::unique_ptr<CTimingGetNode> poller;
    if (polling) {
        poller = std::make_unique<CTimingGetNode>(200);
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(server_send2host_deviceNode) > 0, kStateWaitMs);
    }
    QList<int> chunks;
    if (chunkBytes > 0)
        for (int i = 0; i < sent.size(); i += chunkBytes)
            chunks << chunkBytes;
    // The client may be connected before the manager has taken the link in.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 1, kStateWaitMs);
    QVERIFY2(m_manager.sendRaw(sent, chunks, chunkDelayMs), qPrintable(m_manager.errorString()));

    // One warning, and the link is rebuilt.
    QTRY_COMPARE_WITH_TIMEOUT(warnings(pattern) - warningsBefore, 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 2, kStateWaitMs);
    CTcpclient* link = CSender::getInstance().tcpClient();
    QVERIFY(link->waitForLink(kStateWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 1, kStateWaitMs);

    // Replies and pushes are processed again.
    const int answeredBefore = m_recorder.count(server_send2host_deviceNode);
    if (!poller)
        poller = std::make_unique<CTimingGetNode>(200);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(server_send2host_deviceNode) > answeredBefore, kStateWaitMs);
    poller.reset();
    QVERIFY(m_manager.sendFrame(server_send2host_syncCommand, syncPush(1506)));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.count(server_send2host_syncCommand), 1, kStateWaitMs);
    QCOMPARE(warnings(pattern) - warningsBefore, 1);
    QCOMPARE(m_recorder.count(host_disconnect_state), 0); // reset, not lost
    QCOMPARE(m_manager.acceptedCount(), 2);
}

// A large reply to a poll that comes slowly, but above the minimum rate and
// for longer than the grace period and the silence limit, arrives whole:
// the manager is answering. (The minimum rate is a tenth of its rate, so a
// busy machine does not bring it below.)
void TestLinkWatch::slowSteadyReplyArrivesWhole()
{
    sLinkTimings timings = fastLinkTimings();
    timings.silenceLimitMs = 3000;
    timings.frameGraceMs = 1000;
    timings.frameMinBytesPerSecond = 8 * 1024;
    QVERIFY(connectSender(timings));
    // One poll; its reply, 480 kB, comes at 80 kB/s: 6 s.
    const QByteArray reply = paddedReply(server_send2host_deviceNode, 480000);
    QVERIFY(m_manager.setReply(host_deviceNode, QJsonObject{{"rawHex", QString::fromLatin1(reply.toHex())},
                                                            {"chunkSize", 8000},
                                                            {"chunkDelayMs", 100}}));
    const int resetsBefore = warnings("the link is reset");
    const int silencesBefore = warnings(kSilenceWarning);
    auto poller = std::make_unique<CTimingGetNode>(kNever);

    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.count(server_send2host_deviceNode), 1, kStateWaitMs);
    poller.reset();
    QCOMPARE(warnings("the link is reset"), resetsBefore);
    QCOMPARE(warnings(kSilenceWarning), silencesBefore);
    QCOMPARE(m_recorder.count(host_disconnect_state), 0);
    QCOMPARE(m_manager.acceptedCount(), 1);
}

// The manager answers no poll while the bytes of a frame keep coming that
// never completes (here far longer than any wait of the test): that is no
// answer, so after the silence limit the link is taken as lost.
void TestLinkWatch::partialFrameIsNoAnswer()
{
    sLinkTimings timings = fastLinkTimings();
    timings.silenceLimitMs = 1500;
    timings.stallLimitMs = kNever;
    timings.frameGraceMs = kNever;
    QVERIFY(connectSender(timings));
    QVERIFY(m_manager.setNoReply(host_deviceNode));
    const int warningsBefore = warnings(kSilenceWarning);

    auto poller = std::make_unique<CTimingGetNode>(200);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(host_deviceNode) > 0, kStateWaitMs);
    // A screen list of 100,000 bytes, 100 bytes every 100 ms: 100 s.
    const QByteArray screens = paddedReply(server_send2host_scrnlist, 100000);
    QVERIFY(m_manager.sendRaw(screens, repeated(1000, 100), 100));

    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.count(host_disconnect_state) > 0, kStateWaitMs);
    poller.reset();
    QVERIFY(warnings(kSilenceWarning) > warningsBefore);
    QCOMPARE(m_recorder.count(server_send2host_scrnlist), 0);
}

QTEST_GUILESS_MAIN(TestLinkWatch)
#include "tst_linkwatch.moc"
