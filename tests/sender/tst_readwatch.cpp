// The read watch: the wall a list is kept for is the wall of the read it
// answers, as the book of open requests pairs them; reads left unanswered,
// refused or answered with a body that cannot be read are made again, one
// outage per wall shown.
#include "cprotocolDefine.h"
#include "net/parse/cscrnctrlparse.h"
#include "net/parse/replyrecord.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/copenrequests.h"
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
constexpr quint64 kLink = 3001;

sScrnInfo wall(qint64 scrnID)
{
    sScrnInfo info;
    info.scrnID = scrnID;
    return info;
}

sScrnSceneList presets(const std::vector<qint64>& ids)
{
    sScrnSceneList list;
    for (qint64 id : ids) {
        sScrnScene scene;
        scene.sceneID = id;
        list.vScrnScene.push_back(scene);
    }
    return list;
}

} // namespace

class tst_ReadWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listIsKeptForTheWallOfTheReadItAnswers();
    void listHoldingAnotherWallsIdIsKeptForNeither();
    void unansweredReadIsMadeAgainAtASteadyPace();
    void refusedReadIsReadAgainAfterABackOff();
    void outageEndsOnlyWhenItsWallIsAnsweredOrLeft();
    void attemptNotMadeIsAskedAgain();
    void endedOutagesAttemptNeverComesInTheNext();

private:
    // A read of that request and wall, as the sender makes it: asked of the
    // book, followed by the watch, and written on the test's connection
    // when it goes out (now or in its turn).
    void read(int requestCode, qint64 scrnID, int timeoutMs = kWaitMs);
    // A reply as the fan-out hands it: an observer's question (the wall it
    // is kept for), then the watch and the book.
    std::optional<qint64> answer(int cmd, const void* pData, int res);
    // Waits until no read is in its wait or armed.
    bool waitsPassed();

    CReadWatch* m_watch = CReadWatch::getInstance();
    LogCapture m_log;
    COpenRequests::Writer m_previousWriter;
};

void tst_ReadWatch::read(int requestCode, qint64 scrnID, int timeoutMs)
{
    COpenRequests::sAsk asked;
    asked.requestCode = requestCode;
    asked.scrnID = scrnID;
    asked.timeoutMs = timeoutMs;
    asked.command = false;
    asked.pairedByWall = true;
    asked.frame = FrameHeader::build(requestCode, 0, "{\"scrnID\":" + QByteArray::number(scrnID) + "}");
    const COpenRequests::sTicket ticket = COpenRequests::getInstance().ask(asked);
    m_watch->sent(requestCode, scrnID, ticket.serial, timeoutMs);
    if (ticket.handOverNow)
        COpenRequests::getInstance().written(ticket.serial, kLink);
}

std::optional<qint64> tst_ReadWatch::answer(int cmd, const void* pData, int res)
{
    const std::optional<qint64> wall = m_watch->answeredWall(cmd, pData, res);
    m_watch->replied(cmd, pData, res);
    COpenRequests::getInstance().replied(cmd, pData, res, false, kLink);
    return wall;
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
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    // What the book hands over in its turn is written at once.
    m_previousWriter = requests.setWriter(
        [](const QByteArray&, quint64 serial) { COpenRequests::getInstance().written(serial, kLink); });
    requests.linkUp(kLink);
    // Reads of walls the page does not show start no outage, so the waits
    // the tests let pass arm nothing.
    m_watch->wallShown(1000);
}

void tst_ReadWatch::cleanup()
{
    COpenRequests& requests = COpenRequests::getInstance();
    requests.setWriter(std::move(m_previousWriter));
    requests.forgetAll();
}

// Preset lists of walls 1 and 2 read one after the other: the second read
// waits for the first's answer, and each list is kept for its own read's
// wall, whatever their names and members; a list that then comes unasked
// answers no read and is kept for no wall, nor read again.
void tst_ReadWatch::listIsKeptForTheWallOfTheReadItAnswers()
{
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    read(kPresets, 1);
    read(kPresets, 2);
    QCOMPARE(COpenRequests::getInstance().waitingCount(kPresets), 1);
    const sScrnSceneList first = presets({501});
    const sScrnSceneList second = presets({502});
    QCOMPARE(answer(server_send2host_scrn_scenelist, &first, 0), std::optional<qint64>(1));
    QCOMPARE(answer(server_send2host_scrn_scenelist, &second, 0), std::optional<qint64>(2));
    const sScrnSceneList other = presets({601});
    QCOMPARE(answer(server_send2host_scrn_scenelist, &other, 0), std::nullopt);
    QVERIFY(!m_watch->listInDoubt(kPresets, 2));
    QVERIFY(waitsPassed());
    QCOMPARE(due.count(), 0);
}

// A list answering wall 2's read that holds a preset the watch keeps under
// wall 1 is another wall's list taken for wall 2's: kept for neither, both
// walls' lists are in doubt and wall 2's is read again; its own list, read
// then, is kept and ends its doubt.
void tst_ReadWatch::listHoldingAnotherWallsIdIsKeptForNeither()
{
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    read(kPresets, 1);
    const sScrnSceneList first = presets({501});
    QCOMPARE(answer(server_send2host_scrn_scenelist, &first, 0), std::optional<qint64>(1));
    read(kPresets, 2);
    const sScrnSceneList firstAgain = presets({501, 503});
    QCOMPARE(answer(server_send2host_scrn_scenelist, &firstAgain, 0), std::nullopt);
    QVERIFY(m_watch->listInDoubt(kPresets, 2));
    QVERIFY(m_watch->listInDoubt(kPresets, 1));
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.first().value(0).toInt(), kPresets);
    QCOMPARE(due.first().value(1).toLongLong(), qint64(2));
    read(kPresets, 2);
    const sScrnSceneList second = presets({502});
    QCOMPARE(answer(server_send2host_scrn_scenelist, &second, 0), std::optional<qint64>(2));
    QVERIFY(!m_watch->listInDoubt(kPresets, 2));
    QVERIFY(waitsPassed());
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
        read(kWall, 5, kShortWaitMs);
        // Replies of other requests say nothing of this read.
        sScrnInfoList other;
        while (due.count() < attempt && !clock.hasExpired(kWaitMs)) {
            answer(server_send2host_scrn_basic_list, &other, 0);
            QTest::qWait(5);
        }
        QCOMPARE(due.count(), attempt);
        QVERIFY(clock.elapsed() >= kPaceMs * 95 / 100 - 20); // timers of the default kind may fire up to 5 % early
        QCOMPARE(due.last().at(1).toLongLong(), qint64(5));
    }
    QCOMPARE(m_log.warnings(what) - warningsBefore, 1);
    read(kWall, 5);
    const sScrnInfo own = wall(5);
    answer(server_send2host_onescrn, &own, 0);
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
    read(kWall, 7);
    read(kWall, 7);
    answer(server_send2host_onescrn, nullptr, -1);
    answer(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(refusals.count(), 2);
    QVERIFY(m_watch->isRetryPending(kWall, 7));
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs);
    QVERIFY(clock.elapsed() >= CReadWatch::kRetryFirstMs * 95 / 100 - 20); // up to 5 % early
    QCOMPARE(due.first().at(0).toInt(), kWall);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(7));
    QVERIFY(!m_watch->isRetryPending(kWall, 7));

    // Read again and refused again: the next attempt waits longer.
    read(kWall, 7);
    clock.restart();
    answer(server_send2host_onescrn, nullptr, -1);
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 2, kWaitMs);
    QVERIFY(clock.elapsed() >= 2 * CReadWatch::kRetryFirstMs * 95 / 100 - 20);

    // Refused once more, then answered before the attempt: none is made.
    read(kWall, 7);
    answer(server_send2host_onescrn, nullptr, -1);
    QVERIFY(m_watch->isRetryPending(kWall, 7));
    read(kWall, 7);
    const sScrnInfo own = wall(7);
    answer(server_send2host_onescrn, &own, 0);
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
        read(kWall, 9);
        answer(server_send2host_onescrn, nullptr, -1);
    }
    QCOMPARE(m_log.warnings(what) - before, 1);
    read(kWall, 8);
    const sScrnInfo other = wall(8);
    answer(server_send2host_onescrn, &other, 0);
    QVERIFY(m_watch->isRetryPending(kWall, 9));
    m_watch->wallShown(8);
    QVERIFY(!m_watch->isRetryPending(kWall, 9));
    m_watch->wallShown(9);
    read(kWall, 9);
    answer(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(m_log.warnings(what) - before, 2);

    // A refusal of a wall not shown starts no outage: it is read when chosen.
    m_watch->wallShown(8);
    QSignalSpy refusals(m_watch, &CReadWatch::readRefused);
    read(kWall, 9);
    answer(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(refusals.count(), 1);
    QVERIFY(!m_watch->isRetryPending(kWall, 9));
    QCOMPARE(m_log.warnings(what) - before, 2);
}

// An attempt of an unanswered read that the page does not make: asked for
// again one pace later, and again, until it is made and answered.
void tst_ReadWatch::attemptNotMadeIsAskedAgain()
{
    m_watch->setUnansweredPaceMs(4 * kShortWaitMs);
    m_watch->wallShown(1);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    read(kWall, 1, kShortWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(due.count() >= 3, kWaitMs);
    for (const QList<QVariant>& asked : due)
        QCOMPARE(asked.at(1).toLongLong(), qint64(1));
    // Made (it waits behind the unanswered one, and goes out when that one
    // is answered): both answered, the outage ends.
    read(kWall, 1);
    const sScrnInfo own = wall(1);
    QCOMPARE(answer(server_send2host_onescrn, &own, 0), std::optional<qint64>(1));
    QCOMPARE(answer(server_send2host_onescrn, &own, 0), std::optional<qint64>(1));
    QVERIFY(waitsPassed());
    QVERIFY(!m_watch->isRetryPending(kWall, 1));
}

// A refusal's back-off still pending when its outage ends (the read answered)
// asks for nothing in the next outage of the same read: that one's first
// attempt comes its own pace after the read that began it, not when the
// ended outage's back-off runs out.
void tst_ReadWatch::endedOutagesAttemptNeverComesInTheNext()
{
    // Far above the refusal's back-off, so that the two are told apart.
    constexpr int kPaceMs = 3 * CReadWatch::kRetryFirstMs;
    m_watch->setUnansweredPaceMs(kPaceMs);
    m_watch->wallShown(4);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    read(kWall, 4);
    answer(server_send2host_onescrn, nullptr, -1);
    QVERIFY(m_watch->isRetryPending(kWall, 4));
    read(kWall, 4);
    const sScrnInfo own = wall(4);
    QCOMPARE(answer(server_send2host_onescrn, &own, 0), std::optional<qint64>(4));
    QVERIFY(!m_watch->isRetryPending(kWall, 4));

    QElapsedTimer clock;
    clock.start();
    read(kWall, 4, kShortWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs);
    // A timer of the default kind may fire up to 5 % early: still far
    // above the back-off.
    QVERIFY2(clock.elapsed() >= kPaceMs * 95 / 100 - 20, "the ended outage's back-off asked for the attempt");
    // Made and answered (with the unanswered one before it): the outage ends.
    read(kWall, 4);
    QCOMPARE(answer(server_send2host_onescrn, &own, 0), std::optional<qint64>(4));
    QCOMPARE(answer(server_send2host_onescrn, &own, 0), std::optional<qint64>(4));
    QVERIFY(waitsPassed());
    QVERIFY(!m_watch->isRetryPending(kWall, 4));
}

QTEST_MAIN(tst_ReadWatch)
#include "tst_readwatch.moc"
