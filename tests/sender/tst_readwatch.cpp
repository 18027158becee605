// The read watch: which read a reply answers, which reads wait for another
// wall's, and what it does with reads and loop commands left unanswered,
// refused or answered with a body that cannot be read.
#include "cprotocolDefine.h"
#include "net/parse/replyrecord.h"
#include "sender/creadwatch.h"

#include "logcapture.h"

#include <QSignalSpy>
#include <QtTest>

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

} // namespace

class tst_ReadWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void anotherWallsReadWaits_data();
    void anotherWallsReadWaits();
    void listIsKeptOnlyForACertainWall_data();
    void listIsKeptOnlyForACertainWall();
    void namedReplyClosesTheReadsAhead();
    void duplicateIsMendedOnce();
    void unansweredReadIsMadeAgainAtASteadyPace();
    void refusedReadIsReadAgainAfterABackOff();
    void outageEndsOnlyWhenItsWallIsAnsweredOrLeft();
    void loopCommandAnswers_data();
    void loopCommandAnswers();

private:
    // A preset list reply, as the fan-out hands it: the observers' question,
    // then the watch's own turn.
    std::optional<qint64> replyPresets(int res = 0);
    // Waits until no read is in its wait, held back or armed.
    bool waitsPassed();

    CReadWatch* m_watch = CReadWatch::getInstance();
    LogCapture m_log;
};

std::optional<qint64> tst_ReadWatch::replyPresets(int res)
{
    sScrnSceneList presets;
    const void* record = res == 0 ? &presets : nullptr;
    const std::optional<qint64> wall = m_watch->answeredWall(server_send2host_scrn_scenelist, record, res);
    m_watch->replied(server_send2host_scrn_scenelist, record, res);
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
    // Reads of walls the page does not show start no outage, so the waits
    // the tests let pass arm nothing.
    m_watch->wallShown(1000);
}

// While wall 1's read is in its wait, reads of other walls are held back,
// the latest one asked winning; it is asked for once wall 1's read settles.
void tst_ReadWatch::anotherWallsReadWaits_data()
{
    QTest::addColumn<bool>("answered"); // wall 1's read answered, or its wait passes
    QTest::newRow("answered") << true;
    QTest::newRow("wait passed") << false;
}

void tst_ReadWatch::anotherWallsReadWaits()
{
    QFETCH(bool, answered);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    QVERIFY(m_watch->sent(kPresets, 1, answered ? kWaitMs : kShortWaitMs) != 0);
    QCOMPARE(m_watch->sent(kPresets, 2, kWaitMs), quint64(0));
    QCOMPARE(m_watch->sent(kPresets, 3, kWaitMs), quint64(0));
    // The same wall's read is never held back; the latest ask wins.
    QVERIFY(m_watch->sent(kPresets, 1, answered ? kWaitMs : kShortWaitMs) != 0);
    QCOMPARE(m_watch->sent(kPresets, 3, kWaitMs), quint64(0));
    QCOMPARE(m_watch->openReadCount(kPresets), 2);
    QCOMPARE(due.count(), 0);
    if (answered) {
        QCOMPARE(replyPresets(), std::optional<qint64>(1));
        QCOMPARE(replyPresets(), std::optional<qint64>(1));
    }
    if (answered)
        QCOMPARE(due.count(), 1);
    else
        QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs);
    QCOMPARE(due.first().at(0).toInt(), kPresets);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(3));
    QVERIFY(m_watch->sent(kPresets, 3, kWaitMs) != 0);
}

// Wall A's read is dropped (or its reply comes late), and the operator has
// chosen wall B: the next reply may be either's. It is kept for no wall, B
// is read again at once, and from then on B's list is certain.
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
        QVERIFY(m_watch->sent(kPresets, wallB, kWaitMs) != 0);
    } else {
        QCOMPARE(replyPresets(), std::optional<qint64>(wallA));
    }
    for (int i = 0; i < laterReplies + (wallA != wallB ? 1 : 0); ++i)
        QCOMPARE(replyPresets(), std::optional<qint64>(wallB));
    QCOMPARE(due.count(), wallA != wallB ? 1 : 0);
}

// A description names its wall: it answers that wall's read, and the reads
// ahead of it were dropped.
void tst_ReadWatch::namedReplyClosesTheReadsAhead()
{
    m_watch->wallShown(1);
    const QStringList what{QStringLiteral("no answer to request 1502 for wall 1")};
    const int before = m_log.warnings(what);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    QVERIFY(m_watch->sent(kWall, 1, kShortWaitMs) != 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings(what) > before, kWaitMs);
    QVERIFY(m_watch->sent(kWall, 2, kWaitMs) != 0); // a change notice of wall 2
    const sScrnInfo answer = wall(2);
    QCOMPARE(m_watch->answeredWall(server_send2host_onescrn, &answer, 0), std::optional<qint64>(2));
    m_watch->replied(server_send2host_onescrn, &answer, 0);
    QCOMPARE(m_watch->openReadCount(kWall), 0);
    // Wall 1's read was dropped: the wall shown is read again at once.
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(1));
}

// A manager that sends every reply twice: the copy answers no read, and the
// wall is read again once, never in a loop.
void tst_ReadWatch::duplicateIsMendedOnce()
{
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    m_watch->wallShown(4);
    QVERIFY(m_watch->sent(kPresets, 4, kWaitMs) != 0);
    QCOMPARE(replyPresets(), std::optional<qint64>(4));
    QCOMPARE(replyPresets(), std::nullopt);
    QCOMPARE(due.count(), 1);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(4));
    QVERIFY(m_watch->sent(kPresets, 4, kWaitMs) != 0);
    QCOMPARE(replyPresets(), std::optional<qint64>(4));
    QCOMPARE(replyPresets(), std::nullopt);
    QCOMPARE(due.count(), 1);
    QVERIFY(m_watch->isIdle());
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
    QCOMPARE(m_watch->openReadWall(kWall), std::nullopt);
}

// One warning per outage. Reading and answering another wall (a change
// notice) leaves the shown wall's outage and its next attempt; choosing
// another wall ends it, so the wall refused again later is logged again.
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
}

// Loop starts on walls 102 and then 103; the first one's answer is given or
// not, then 103's answer is a refusal. 102 is settled once, and 103's
// refusal is taken for 103's only when nothing else is open.
void tst_ReadWatch::loopCommandAnswers_data()
{
    QTest::addColumn<QString>("first"); // what becomes of 102's answer
    QTest::addColumn<bool>("firstUnsettled");
    QTest::addColumn<qint64>("second"); // the wall of the next start
    QTest::addColumn<bool>("refusalCertain");
    QTest::newRow("answered") << "answered" << false << qint64(103) << true;
    QTest::newRow("refused") << "refused" << false << qint64(103) << true;
    QTest::newRow("unreadable") << "unreadable" << true << qint64(103) << true;
    QTest::newRow("none at all") << "none" << true << qint64(103) << false;
    QTest::newRow("none at all, same wall") << "none" << true << qint64(102) << false;
}

void tst_ReadWatch::loopCommandAnswers()
{
    QFETCH(QString, first);
    QFETCH(bool, firstUnsettled);
    QFETCH(qint64, second);
    QFETCH(bool, refusalCertain);
    constexpr int kLoop = host_start_close_loop;
    QSignalSpy answered(m_watch, &CReadWatch::commandAnswered);
    QSignalSpy unsettled(m_watch, &CReadWatch::commandUnsettled);
    const quint64 start102 = m_watch->sent(kLoop, 102, first == "none" ? kShortWaitMs : kWaitMs,
                                           CReadWatch::EKind::Command);
    QVERIFY(start102 != 0);
    sResultOnly result;
    if (first == "answered")
        m_watch->replied(server_send2host_start_close_loop, &result, 0);
    else if (first == "refused")
        m_watch->replied(server_send2host_start_close_loop, &result, -1);
    else if (first == "unreadable")
        m_watch->replied(server_send2host_start_close_loop, nullptr, -1);
    else
        QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kWaitMs);
    QCOMPARE(unsettled.count(), firstUnsettled ? 1 : 0);
    QCOMPARE(answered.count(), firstUnsettled ? 0 : 1);
    if (firstUnsettled)
        QCOMPARE(unsettled.first().at(2).value<quint64>(), start102);
    else
        QCOMPARE(answered.first().at(3).toInt(), first == "answered" ? 0 : -1);

    answered.clear();
    unsettled.clear();
    const quint64 start2 = m_watch->sent(kLoop, second, kWaitMs, CReadWatch::EKind::Command);
    QVERIFY(start2 != 0); // commands are never held back
    m_watch->replied(server_send2host_start_close_loop, &result, -1);
    if (refusalCertain) {
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.first().at(1).toLongLong(), second);
        QCOMPARE(answered.first().at(2).value<quint64>(), start2);
        QCOMPARE(unsettled.count(), 0);
    } else {
        // 102's late answer or the second start's: the second is settled by
        // the manager's word, 102 was settled already and is not told again.
        QCOMPARE(answered.count(), 0);
        QCOMPARE(unsettled.count(), 1);
        QCOMPARE(unsettled.first().at(1).toLongLong(), second);
        QCOMPARE(unsettled.first().at(2).value<quint64>(), start2);
    }
    QCOMPARE(m_watch->openReadCount(kLoop), 0);

    // Nothing is left to take the next start's answer.
    answered.clear();
    unsettled.clear();
    const quint64 start3 = m_watch->sent(kLoop, 102, kWaitMs, CReadWatch::EKind::Command);
    m_watch->replied(server_send2host_start_close_loop, &result, 0);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.first().at(2).value<quint64>(), start3);
    QCOMPARE(unsettled.count(), 0);
}

QTEST_MAIN(tst_ReadWatch)
#include "tst_readwatch.moc"
