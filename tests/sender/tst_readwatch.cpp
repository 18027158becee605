// The read watch: which read a reply answers, which reads wait for another
// wall's, what it does with reads and loop commands left unanswered, refused
// or answered with a body that cannot be read, and with lists that answer no
// read.
#include "cprotocolDefine.h"
#include "net/parse/cscrnctrlparse.h"
#include "net/parse/replyrecord.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/creadwatch.h"

#include "logcapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <mutex>

namespace {

constexpr int kWall = host_get_onescrn;           // 1502, names its wall in the reply
constexpr int kPresets = host_get_scrn_scenelist; // 1503, names none
constexpr int kWaitMs = 60000;
// A wait the tests let pass: short, so the test is quick, but never waited
// for by the clock: the tests wait for the watch's own signals.
constexpr int kShortWaitMs = 50;

sScrnInfo wall(qint64 scrnID)
{
    sScrnInfo info;
    info.scrnID = scrnID;
    return info;
}

// A preset list reply body, as the manager sends it.
QByteArray presetsBody(const QList<qint64>& ids)
{
    QJsonArray scenes;
    for (qint64 id : ids)
        scenes.append(QJsonObject{{"id", id}, {"name", QStringLiteral("preset %1").arg(id)}});
    const QJsonObject data{{"sceneGroupInfo", QJsonArray{}}, {"sceneInfo", scenes}};
    return QJsonDocument(QJsonObject{{"res", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The link's side: parses reply bodies on its own thread and hands them to
// the observers and the watch, as the socket thread does.
class LinkThreadReplies : public QObject
{
public:
    void deliver(const QList<QByteArray>& bodies)
    {
        for (const QByteArray& body : bodies) {
            sCmdPack pack;
            pack.cmdType = server_send2host_scrn_scenelist;
            pack.pBuf = body.constData();
            pack.bufLen = size_t(body.size());
            m_parser.parseData(pack);
        }
    }

private:
    CScrnCtrlParse m_parser;
};

// A page's observer: keeps a preset list for the wall the watch says it
// surely answers.
class KeptLists : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        const auto* presets = recordOf<server_send2host_scrn_scenelist>(cmd, pData);
        if (!presets)
            return;
        const std::optional<qint64> wall = CReadWatch::getInstance()->answeredWall(cmd, pData, res);
        if (!wall)
            return;
        QList<qint64> ids;
        for (const sScrnScene& scene : presets->vScrnScene)
            ids << scene.sceneID;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kept[*wall] = ids;
    }
    QList<qint64> kept(qint64 scrnID) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_kept.value(scrnID);
    }

private:
    mutable std::mutex m_mutex;
    QHash<qint64, QList<qint64>> m_kept;
};

// The link's thread with its replies, and the observer they reach; gone with
// the test, however it ends.
struct LinkThread
{
    LinkThread()
    {
        CObserverContainer::getInstance().addObserver(&kept);
        link->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, link, &QObject::deleteLater);
        thread.start();
    }
    ~LinkThread()
    {
        CObserverContainer::getInstance().removeObserver(&kept);
        thread.quit();
        thread.wait();
    }
    // Hands the bodies to the link's thread, which delivers them in order.
    void deliver(const QList<QByteArray>& bodies)
    {
        LinkThreadReplies* replies = link;
        QMetaObject::invokeMethod(replies, [replies, bodies] { replies->deliver(bodies); }, Qt::QueuedConnection);
    }
    // Returns once everything handed over has been delivered.
    void drain() { QMetaObject::invokeMethod(link, [] {}, Qt::BlockingQueuedConnection); }

    KeptLists kept;
    QThread thread;
    LinkThreadReplies* link = new LinkThreadReplies;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<qint64>)

class tst_ReadWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void anotherWallsReadWaits_data();
    void anotherWallsReadWaits();
    void listIsKeptOnlyForACertainWall_data();
    void listIsKeptOnlyForACertainWall();
    void namedReplyClosesTheReadsAhead_data();
    void namedReplyClosesTheReadsAhead();
    void answerSettlesTheWallsDroppedReads_data();
    void answerSettlesTheWallsDroppedReads();
    void strayListIsReadAgainOnlyWhenItDiffers_data();
    void strayListIsReadAgainOnlyWhenItDiffers();
    void wallKeepsItsOwnListAfterAStrayOnTheLinkThread();
    void unansweredReadIsMadeAgainAtASteadyPace();
    void refusedReadIsReadAgainAfterABackOff();
    void outageEndsOnlyWhenItsWallIsAnsweredOrLeft();
    void readAskedAndNotMadeIsAskedAgain_data();
    void readAskedAndNotMadeIsAskedAgain();

private:
    // A preset list reply with presets of those ids, as the fan-out hands it:
    // the observers' question, then the watch's own turn.
    std::optional<qint64> replyPresets(const std::vector<qint64>& ids = {});
    // A usable reply to a read of that request: the wall's description, or a
    // preset list of those ids.
    std::optional<qint64> reply(int requestCode, qint64 scrnID, const std::vector<qint64>& ids = {});
    // Waits until no read is in its wait, held back or armed.
    bool waitsPassed();

    CReadWatch* m_watch = CReadWatch::getInstance();
    LogCapture m_log;
};

std::optional<qint64> tst_ReadWatch::replyPresets(const std::vector<qint64>& ids)
{
    sScrnSceneList presets;
    for (qint64 id : ids) {
        sScrnScene scene;
        scene.sceneID = id;
        presets.vScrnScene.push_back(scene);
    }
    const std::optional<qint64> wall = m_watch->answeredWall(server_send2host_scrn_scenelist, &presets, 0);
    m_watch->replied(server_send2host_scrn_scenelist, &presets, 0);
    return wall;
}

std::optional<qint64> tst_ReadWatch::reply(int requestCode, qint64 scrnID, const std::vector<qint64>& ids)
{
    if (requestCode == kPresets)
        return replyPresets(ids);
    const sScrnInfo answer = wall(scrnID);
    const std::optional<qint64> answered = m_watch->answeredWall(server_send2host_onescrn, &answer, 0);
    m_watch->replied(server_send2host_onescrn, &answer, 0);
    return answered;
}

bool tst_ReadWatch::waitsPassed()
{
    return QTest::qWaitFor([this] { return m_watch->isIdle(); }, kWaitMs);
}

void tst_ReadWatch::init()
{
    static const bool logging = m_log.start();
    QVERIFY(logging);
    // The link's loss forgets every read, refusal and back-off.
    m_watch->replied(host_disconnect_state, nullptr, 0);
    m_watch->setUnansweredPaceMs(CReadWatch::kUnansweredPaceMs);
    // Reads of walls the page does not show start no outage, so the waits
    // the tests let pass arm nothing.
    m_watch->wallShown(1000);
}

// While wall 1's read is in its wait, reads of other walls are held back,
// the latest one asked winning; another read of wall 1 leaves it held back.
// It is asked for once nothing of the request is in its wait: wall 1's reads
// answered, their wait passed, or never sent (the link was down).
void tst_ReadWatch::anotherWallsReadWaits_data()
{
    QTest::addColumn<QString>("settled");
    QTest::newRow("answered") << "answered";
    QTest::newRow("wait passed") << "wait passed";
    QTest::newRow("never sent") << "never sent";
}

void tst_ReadWatch::anotherWallsReadWaits()
{
    QFETCH(QString, settled);
    const int waitMs = settled == "wait passed" ? kShortWaitMs : kWaitMs;
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    const quint64 first = m_watch->sent(kPresets, 1, waitMs);
    QVERIFY(first != 0);
    QCOMPARE(m_watch->sent(kPresets, 2, kWaitMs), quint64(0));
    QCOMPARE(m_watch->sent(kPresets, 3, kWaitMs), quint64(0));
    // The same wall's read is never held back, and lets the other wait on.
    const quint64 second = m_watch->sent(kPresets, 1, waitMs);
    QVERIFY(second != 0);
    QCOMPARE(m_watch->openReadCount(kPresets), 2);
    QVERIFY(!m_watch->isIdle());
    QCOMPARE(due.count(), 0);
    if (settled == "answered") {
        QCOMPARE(replyPresets(), std::optional<qint64>(1)); // both of wall 1's reads
        QCOMPARE(due.count(), 1);
        QCOMPARE(replyPresets(), std::nullopt); // the second read's own answer: a copy
    } else if (settled == "never sent") {
        m_watch->cancel(first);
        QCOMPARE(due.count(), 0); // the other is in its wait still
        m_watch->cancel(second);
    }
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs);
    QCOMPARE(due.first().at(0).toInt(), kPresets);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(3));
    QVERIFY(m_watch->sent(kPresets, 3, kWaitMs) != 0);
}

// Wall A's read is dropped (or its reply comes late), and the operator has
// chosen wall B: the next reply may be either's. It is kept for no wall, B
// is read again at once, and from then on B's list is certain. Answers that
// come after the wall's reads were settled are copies: they ask for nothing.
void tst_ReadWatch::listIsKeptOnlyForACertainWall_data()
{
    QTest::addColumn<qint64>("wallA");
    QTest::addColumn<qint64>("wallB");
    QTest::addColumn<int>("laterReplies"); // after the first: 0 when A's read was dropped
    QTest::newRow("A dropped, B chosen") << qint64(1) << qint64(2) << 0;
    QTest::newRow("A late, B chosen") << qint64(1) << qint64(2) << 1;
    QTest::newRow("A dropped, A again") << qint64(1) << qint64(1) << 0;
    QTest::newRow("A late, A again") << qint64(1) << qint64(1) << 1;
}

void tst_ReadWatch::listIsKeptOnlyForACertainWall()
{
    QFETCH(qint64, wallA);
    QFETCH(qint64, wallB);
    QFETCH(int, laterReplies);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    if (wallA != wallB)
        m_watch->wallShown(wallB); // the operator has chosen B
    QVERIFY(m_watch->sent(kPresets, wallA, kShortWaitMs) != 0);
    QCOMPARE(m_watch->sent(kPresets, wallB, kShortWaitMs) != 0, wallA == wallB);
    QVERIFY(waitsPassed());
    if (wallA != wallB) {
        QCOMPARE(due.count(), 1); // the read held back goes now
        QVERIFY(m_watch->sent(kPresets, wallB, kWaitMs) != 0);
        due.clear();
        QCOMPARE(replyPresets(), std::nullopt);
        QCOMPARE(due.count(), 1); // B is read again at once
        QCOMPARE(due.first().at(1).toLongLong(), wallB);
        QVERIFY(!m_watch->isIdle()); // until that read is made
        QVERIFY(m_watch->sent(kPresets, wallB, kWaitMs) != 0);
    }
    QCOMPARE(replyPresets(), std::optional<qint64>(wallB));
    for (int i = 0; i < laterReplies; ++i)
        QCOMPARE(replyPresets(), std::nullopt);
    QCOMPARE(due.count(), wallA != wallB ? 1 : 0);
    QCOMPARE(m_watch->openReadCount(kPresets), 0);
    QVERIFY(m_watch->isIdle());
}

// A description names its wall: it answers that wall's read, and the reads
// ahead of it were dropped. One still in its wait is made again at once; one
// whose wait passed is made again at its outage's pace, one attempt at a time.
void tst_ReadWatch::namedReplyClosesTheReadsAhead_data()
{
    QTest::addColumn<bool>("waitPassed");
    QTest::newRow("in its wait") << false;
    QTest::newRow("wait passed") << true;
}

void tst_ReadWatch::namedReplyClosesTheReadsAhead()
{
    QFETCH(bool, waitPassed);
    m_watch->setUnansweredPaceMs(kWaitMs); // no attempt comes during the test
    m_watch->wallShown(1);
    const QStringList what{QStringLiteral("no answer to request 1502 for wall 1")};
    const int before = m_log.warnings(what);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    QVERIFY(m_watch->sent(kWall, 1, waitPassed ? kShortWaitMs : kWaitMs) != 0);
    if (waitPassed)
        QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings(what) > before, kWaitMs);
    QVERIFY(m_watch->sent(kWall, 2, kWaitMs) != 0); // a change notice of wall 2
    QCOMPARE(reply(kWall, 2), std::optional<qint64>(2));
    QCOMPARE(m_watch->openReadCount(kWall), 0);
    QCOMPARE(due.count(), waitPassed ? 0 : 1);
    if (!waitPassed)
        QCOMPARE(due.first().at(1).toLongLong(), qint64(1));
    QCOMPARE(m_watch->isRetryPending(kWall, 1), waitPassed);
}

// The shown wall's read is dropped once, or left unanswered for several
// attempts (a stall); then the manager answers again: the next attempt at
// once, or every held answer at once. The first answer settles every read of
// the wall made before it: nothing is in its wait, armed or asked for any
// more, and nothing more is told unanswered.
void tst_ReadWatch::answerSettlesTheWallsDroppedReads_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("attempts"); // left unanswered
    QTest::addColumn<bool>("heldAnswersCome");
    QTest::newRow("description dropped once") << kWall << 1 << false;
    QTest::newRow("description stalled") << kWall << 4 << false;
    QTest::newRow("description stalled, held answers come") << kWall << 4 << true;
    QTest::newRow("presets dropped once") << kPresets << 1 << false;
    QTest::newRow("presets stalled, held answers come") << kPresets << 4 << true;
}

void tst_ReadWatch::answerSettlesTheWallsDroppedReads()
{
    QFETCH(int, code);
    QFETCH(int, attempts);
    QFETCH(bool, heldAnswersCome);
    m_watch->setUnansweredPaceMs(4 * kShortWaitMs);
    m_watch->wallShown(5);
    const QStringList unanswered{QStringLiteral("no answer to request %1 for wall 5").arg(code)};
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    // Each attempt is made when the watch asks for it, and left unanswered.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QVERIFY(m_watch->sent(code, 5, kShortWaitMs) != 0);
        QTRY_COMPARE_WITH_TIMEOUT(due.count(), attempt, kWaitMs);
    }
    QVERIFY(m_watch->sent(code, 5, kShortWaitMs) != 0);
    const int warnings = m_log.warnings(unanswered);
    QCOMPARE(reply(code, 5, {51}), std::optional<qint64>(5));
    for (int i = 0; heldAnswersCome && i < attempts; ++i)
        QCOMPARE(reply(code, 5, {51}), std::nullopt);
    QCOMPARE(m_watch->openReadCount(code), 0);
    QVERIFY(waitsPassed());
    QCOMPARE(due.count(), attempts);
    QCOMPARE(m_log.warnings(unanswered), warnings);
    QVERIFY(!m_watch->listInDoubt(code, 5));
}

// Wall 4 keeps its presets (41, 42); then lists that answer no read come. A
// copy of it changes nothing and asks for nothing. Another list (another
// wall's, or the wall's own renewed) puts wall 4's in doubt and has it read
// once, however many come before that read is made; the read's answer ends
// the doubt. One warning for them all.
void tst_ReadWatch::strayListIsReadAgainOnlyWhenItDiffers_data()
{
    QTest::addColumn<std::vector<qint64>>("stray");
    QTest::addColumn<bool>("differs");
    QTest::newRow("a copy") << std::vector<qint64>{41, 42} << false;
    QTest::newRow("another wall's") << std::vector<qint64>{51} << true;
    QTest::newRow("the wall's own, one preset less") << std::vector<qint64>{41} << true;
    QTest::newRow("empty") << std::vector<qint64>{} << true;
}

void tst_ReadWatch::strayListIsReadAgainOnlyWhenItDiffers()
{
    QFETCH(std::vector<qint64>, stray);
    QFETCH(bool, differs);
    m_watch->wallShown(4);
    const QStringList what{QStringLiteral("reply 11503 answers no open read")};
    const int before = m_log.warnings(what);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    QVERIFY(m_watch->sent(kPresets, 4, kWaitMs) != 0);
    QCOMPARE(replyPresets({41, 42}), std::optional<qint64>(4));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(replyPresets(stray), std::nullopt);
    QCOMPARE(m_log.warnings(what) - before, 1);
    QCOMPARE(m_watch->listInDoubt(kPresets, 4), differs);
    QCOMPARE(due.count(), differs ? 1 : 0);
    // The read asked for counts until it is made.
    QCOMPARE(m_watch->isIdle(), !differs);
    if (!differs)
        return;
    QCOMPARE(due.first().at(0).toInt(), kPresets);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(4));
    QVERIFY(m_watch->sent(kPresets, 4, kWaitMs) != 0);
    QVERIFY(m_watch->listInDoubt(kPresets, 4)); // until its answer
    QCOMPARE(replyPresets({41, 42}), std::optional<qint64>(4));
    QVERIFY(!m_watch->listInDoubt(kPresets, 4));
    QVERIFY(m_watch->isIdle());
    QCOMPARE(due.count(), 1);
}

// As the link delivers them, on its own thread: wall 4's read is open when
// wall 5's list comes unasked, and is taken for its answer (nothing in a list
// names its wall). Then the manager answers every read twice. Wall 4's own
// answer, which then answers no read, differs from what it kept: its list is
// in doubt and read once; from that read's answer on it keeps its own list.
// Twenty reads more, each answered twice, ask for nothing more.
void tst_ReadWatch::wallKeepsItsOwnListAfterAStrayOnTheLinkThread()
{
    const QList<qint64> own{41, 42};
    const QByteArray ownList = presetsBody(own);
    LinkThread link;

    // The page: reads the shown wall when asked, and the manager answers twice.
    int asked = 0;
    int reads = 0;
    QObject page;
    connect(
        m_watch, &CReadWatch::readDue, &page,
        [&](int requestCode, qint64 scrnID) {
            ++asked;
            if (requestCode != kPresets || scrnID != 4 || m_watch->sent(kPresets, 4, kWaitMs) == 0)
                return;
            ++reads;
            link.deliver({ownList, ownList});
        },
        Qt::QueuedConnection);
    // Everything handed to the link has been delivered, and what the watch
    // asked for meanwhile has reached the page.
    auto linkDrained = [&link] {
        link.drain();
        QCoreApplication::processEvents();
    };

    m_watch->wallShown(4);
    QVERIFY(m_watch->sent(kPresets, 4, kWaitMs) != 0);
    link.deliver({presetsBody({51}), ownList, ownList});
    QTRY_VERIFY_WITH_TIMEOUT(link.kept.kept(4) == own && m_watch->isIdle(), kWaitMs);
    linkDrained();
    QCOMPARE(asked, 1);
    QCOMPARE(reads, 1);
    QVERIFY(m_watch->isIdle());
    QVERIFY(!m_watch->listInDoubt(kPresets, 4));

    // A manager answering every list twice: no read is asked for.
    for (int i = 0; i < 20; ++i) {
        QVERIFY(m_watch->sent(kPresets, 4, kWaitMs) != 0);
        link.deliver({ownList, ownList});
        QTRY_VERIFY_WITH_TIMEOUT(m_watch->openReadCount(kPresets) == 0, kWaitMs);
    }
    linkDrained();
    QCOMPARE(asked, 1);
    QVERIFY(m_watch->isIdle());
    QCOMPARE(link.kept.kept(4), own);
    QVERIFY(!m_watch->listInDoubt(kPresets, 4));
}

// A read left unanswered is made again at a steady pace from attempt to
// attempt, whatever else the manager answers meanwhile; one warning for the
// outage; its answer ends it, and nothing more is armed.
void tst_ReadWatch::unansweredReadIsMadeAgainAtASteadyPace()
{
    constexpr int kPaceMs = 400;
    m_watch->setUnansweredPaceMs(kPaceMs);
    m_watch->wallShown(5);
    const QStringList what{QStringLiteral("no answer to request 1502 for wall 5")};
    const int warningsBefore = m_log.warnings(what);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(m_watch->sent(kWall, 5, kShortWaitMs) != 0);
        // Replies of other requests say nothing of this read.
        sScrnInfoList other;
        while (due.count() < attempt && !clock.hasExpired(kWaitMs)) {
            m_watch->replied(server_send2host_scrn_basic_list, &other, 0);
            QTest::qWait(5);
        }
        QCOMPARE(due.count(), attempt);
        QVERIFY(clock.elapsed() >= kPaceMs - 20); // timers may fire a little early
        QCOMPARE(due.last().at(1).toLongLong(), qint64(5));
    }
    QCOMPARE(m_log.warnings(what) - warningsBefore, 1);
    QVERIFY(m_watch->sent(kWall, 5, kWaitMs) != 0);
    const sScrnInfo answer = wall(5);
    m_watch->replied(server_send2host_onescrn, &answer, 0);
    QVERIFY(!m_watch->isRetryPending(kWall, 5));
}

// A refused read is due again after its back-off, one attempt at a time
// however many reads of it were refused meanwhile; a usable answer ends it.
void tst_ReadWatch::refusedReadIsReadAgainAfterABackOff()
{
    m_watch->wallShown(7);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    QSignalSpy refusals(m_watch, &CReadWatch::readRefused);
    QElapsedTimer clock;
    clock.start();
    m_watch->sent(kWall, 7, kWaitMs);
    m_watch->sent(kWall, 7, kWaitMs);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(refusals.count(), 2);
    QVERIFY(m_watch->isRetryPending(kWall, 7));
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs);
    QVERIFY(clock.elapsed() >= CReadWatch::kRetryFirstMs - 20);
    QCOMPARE(due.first().at(0).toInt(), kWall);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(7));
    QVERIFY(!m_watch->isRetryPending(kWall, 7));

    // Read again and refused again: the next attempt waits longer.
    m_watch->sent(kWall, 7, kWaitMs);
    clock.restart();
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 2, kWaitMs);
    QVERIFY(clock.elapsed() >= 2 * CReadWatch::kRetryFirstMs - 20);

    // Refused once more, then answered before the attempt: none is made.
    m_watch->sent(kWall, 7, kWaitMs);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QVERIFY(m_watch->isRetryPending(kWall, 7));
    m_watch->sent(kWall, 7, kWaitMs);
    const sScrnInfo answer = wall(7);
    m_watch->replied(server_send2host_onescrn, &answer, 0);
    QVERIFY(!m_watch->isRetryPending(kWall, 7));
    QCOMPARE(m_watch->openReadCount(kWall), 0);
}

// One warning per outage. Reading and answering another wall (a change
// notice) leaves the shown wall's outage and its next attempt; choosing
// another wall ends it, so the wall refused again later is logged again. A
// wall not shown has no outage.
void tst_ReadWatch::outageEndsOnlyWhenItsWallIsAnsweredOrLeft()
{
    m_watch->wallShown(9);
    const QStringList what{QStringLiteral("request 1502 for wall 9 refused")};
    const int before = m_log.warnings(what);
    for (int i = 0; i < 2; ++i) {
        m_watch->sent(kWall, 9, kWaitMs);
        m_watch->replied(server_send2host_onescrn, nullptr, -1);
    }
    QCOMPARE(m_log.warnings(what) - before, 1);
    QVERIFY(m_watch->sent(kWall, 8, kWaitMs) != 0);
    const sScrnInfo other = wall(8);
    m_watch->replied(server_send2host_onescrn, &other, 0);
    QVERIFY(m_watch->isRetryPending(kWall, 9));
    m_watch->wallShown(8);
    QVERIFY(!m_watch->isRetryPending(kWall, 9));
    m_watch->wallShown(9);
    m_watch->sent(kWall, 9, kWaitMs);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(m_log.warnings(what) - before, 2);

    // A refusal of a wall not shown starts no outage: it is read when chosen.
    m_watch->wallShown(8);
    QSignalSpy refusals(m_watch, &CReadWatch::readRefused);
    m_watch->sent(kWall, 9, kWaitMs);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(refusals.count(), 1);
    QVERIFY(!m_watch->isRetryPending(kWall, 9));
    QCOMPARE(m_log.warnings(what) - before, 2);
}

QTEST_MAIN(tst_ReadWatch)
#include "tst_readwatch.moc"

// The page does not make a read the watch asks for: one asked after the
// shown wall's read was closed unanswered (another wall's description came
// first), or an attempt of an unanswered read. It no longer stands for a
// later read of the wall: the read is asked for again, until it is made and
// answered.
void tst_ReadWatch::readAskedAndNotMadeIsAskedAgain_data()
{
    QTest::addColumn<bool>("attempt"); // else an ask
    QTest::newRow("asked, not made") << false;
    QTest::newRow("attempt not made") << true;
}

void tst_ReadWatch::readAskedAndNotMadeIsAskedAgain()
{
    QFETCH(bool, attempt);
    m_watch->setUnansweredPaceMs(4 * kShortWaitMs);
    m_watch->setAskWaitMs(kShortWaitMs);
    const auto restore = qScopeGuard([this] { m_watch->setAskWaitMs(-1); });
    m_watch->wallShown(1);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    if (attempt) {
        QVERIFY(m_watch->sent(kWall, 1, kShortWaitMs) != 0);
    } else {
        QVERIFY(m_watch->sent(kWall, 1, kWaitMs) != 0);
        QVERIFY(m_watch->sent(kWall, 2, kWaitMs) != 0); // a change notice of wall 2
        QCOMPARE(reply(kWall, 2), std::optional<qint64>(2));
    }
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs);
    // Not made: asked for again, and again.
    QTRY_VERIFY_WITH_TIMEOUT(due.count() >= 3, kWaitMs);
    for (const QList<QVariant>& read : due)
        QCOMPARE(read.at(1).toLongLong(), qint64(1));
    // Made and answered: the outage ends.
    QVERIFY(m_watch->sent(kWall, 1, kWaitMs) != 0);
    QCOMPARE(reply(kWall, 1), std::optional<qint64>(1));
    QVERIFY(waitsPassed());
    QVERIFY(!m_watch->isRetryPending(kWall, 1));
}
