// The read watch: which read a reply answers, and what it does with reads
// left unanswered, refused or answered with a body that cannot be read.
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
    void replyPairing_data();
    void replyPairing();
    void namedReplyAnswersOneRead();
    void droppedReadIsReadAgainOnce_data();
    void droppedReadIsReadAgainOnce();
    void pairingInDoubt_data();
    void pairingInDoubt();
    void listTakenForADroppedReadIsInDoubt();
    void refusedReadIsReadAgainAfterABackOff();
    void outageEndsWhenTheWallIsLeft();

private:
    // Replies to something else until the watch says a read is due: the
    // manager answers again after a read's wait passed.
    bool answerOtherUntilDue(QSignalSpy& due, int count);

    CReadWatch* m_watch = CReadWatch::getInstance();
    LogCapture m_log;
};

bool tst_ReadWatch::answerOtherUntilDue(QSignalSpy& due, int count)
{
    sScrnInfoList other;
    QDeadlineTimer deadline(kWaitMs);
    while (due.count() < count && !deadline.hasExpired()) {
        m_watch->replied(server_send2host_scrn_basic_list, &other, 0);
        QTest::qWait(5);
    }
    return due.count() == count;
}

void tst_ReadWatch::init()
{
    static const bool logging = m_log.start();
    QVERIFY(logging);
    // The link's loss forgets every read, refusal and back-off.
    m_watch->replied(host_disconnect_state, nullptr, 0);
}

// Reads of walls 1 and 2 are open (oldest first); one reply comes. Which
// read does it leave open?
void tst_ReadWatch::replyPairing_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<qint64>("named"); // the wall the reply's record names, 0 for no record
    QTest::addColumn<int>("res");
    QTest::addColumn<qint64>("leftOpen");
    QTest::addColumn<bool>("refused");
    QTest::newRow("wall 2's description") << kWall << qint64(2) << 0 << qint64(1) << false;
    QTest::newRow("wall 1's description") << kWall << qint64(1) << 0 << qint64(2) << false;
    QTest::newRow("refusal") << kWall << qint64(0) << -1 << qint64(2) << true;
    // A placeholder record naming wall 2 is no answer of wall 2's.
    QTest::newRow("unreadable description") << kWall << qint64(2) << -1 << qint64(2) << true;
    QTest::newRow("preset list") << kPresets << qint64(0) << 0 << qint64(2) << false;
    QTest::newRow("refused preset list") << kPresets << qint64(0) << 4 << qint64(2) << true;
}

void tst_ReadWatch::replyPairing()
{
    QFETCH(int, request);
    QFETCH(qint64, named);
    QFETCH(int, res);
    QFETCH(qint64, leftOpen);
    QFETCH(bool, refused);
    QSignalSpy refusals(m_watch, &CReadWatch::readRefused);
    m_watch->sent(request, 1, kWaitMs);
    m_watch->sent(request, 2, kWaitMs);
    QCOMPARE(m_watch->openReadWall(request), std::optional<qint64>(1));

    sScrnInfo description = wall(named);
    sScrnSceneList presets;
    const void* record = nullptr;
    if (request == kWall && named != 0)
        record = &description;
    else if (request == kPresets && res == 0)
        record = &presets;
    m_watch->replied(request + 10000, record, res);
    QCOMPARE(m_watch->openReadWall(request), std::optional<qint64>(leftOpen));
    QCOMPARE(refusals.count(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(refusals.first().at(1).toLongLong(), qint64(1));
        QVERIFY(m_watch->isRetryPending(request, 1));
    }
}

// A reply that names its wall answers one read of that wall, in request
// order: a refusal after it is charged to the next read, not to another wall.
void tst_ReadWatch::namedReplyAnswersOneRead()
{
    QSignalSpy refusals(m_watch, &CReadWatch::readRefused);
    m_watch->sent(kWall, 1, kWaitMs);
    m_watch->sent(kWall, 1, kWaitMs);
    m_watch->sent(kWall, 2, kWaitMs);
    const sScrnInfo answer = wall(1);
    m_watch->replied(server_send2host_onescrn, &answer, 0);
    QCOMPARE(m_watch->openReadCount(kWall), 2);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(refusals.count(), 1);
    QCOMPARE(refusals.first().at(1).toLongLong(), qint64(1));
    QCOMPARE(m_watch->openReadWall(kWall), std::optional<qint64>(2));
}

// The manager drops one read, or refuses it, and answers every later
// request: the read is made again once, its answer is taken, and nothing is
// left open to start another round. One warning.
void tst_ReadWatch::droppedReadIsReadAgainOnce_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("dropped") << false;
    QTest::newRow("refused") << true;
}

void tst_ReadWatch::droppedReadIsReadAgainOnce()
{
    QFETCH(bool, refused);
    const QStringList what{QStringLiteral("request 1503 for wall 4")};
    const int warningsBefore = m_log.warnings(what);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    m_watch->sent(kPresets, 4, kShortWaitMs);
    if (refused) {
        m_watch->replied(server_send2host_scrn_scenelist, nullptr, -1);
        QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kWaitMs); // after its back-off
    } else {
        QVERIFY(answerOtherUntilDue(due, 1));
    }
    QCOMPARE(due.last().at(0).toInt(), kPresets);
    QCOMPARE(due.last().at(1).toLongLong(), qint64(4));

    m_watch->sent(kPresets, 4, kShortWaitMs);
    sScrnSceneList presets;
    QCOMPARE(m_watch->answeredWall(server_send2host_scrn_scenelist, &presets, 0), std::optional<qint64>(4));
    m_watch->replied(server_send2host_scrn_scenelist, &presets, 0);
    // Whatever is still open was answered, and goes quietly when its wait
    // passes; the manager's later replies make nothing due.
    QTRY_COMPARE_WITH_TIMEOUT(m_watch->openReadCount(kPresets), 0, kWaitMs);
    sScrnInfoList other;
    for (int i = 0; i < 5; ++i)
        m_watch->replied(server_send2host_scrn_basic_list, &other, 0);
    QCoreApplication::processEvents();
    QCOMPARE(due.count(), 1);
    QCOMPARE(m_log.warnings(what) - warningsBefore, 1);
}

// Replies that may answer reads of different walls, or none: stored for no
// wall, and the newest wall's list is read again, once per read made.
void tst_ReadWatch::pairingInDoubt_data()
{
    QTest::addColumn<bool>("leftBehind"); // a read of wall 1 timed out, then wall 2 is read
    QTest::addColumn<int>("copies");      // how often the manager sends each reply
    QTest::newRow("late reply of a wall left") << true << 1;
    QTest::newRow("every reply sent twice") << false << 2;
}

void tst_ReadWatch::pairingInDoubt()
{
    QFETCH(bool, leftBehind);
    QFETCH(int, copies);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    sScrnSceneList presets;
    auto reply = [this, &presets] {
        const std::optional<qint64> wall = m_watch->answeredWall(server_send2host_scrn_scenelist, &presets, 0);
        m_watch->replied(server_send2host_scrn_scenelist, &presets, 0);
        return wall;
    };
    int dueBefore = 0;
    if (leftBehind) {
        m_watch->sent(kPresets, 1, kShortWaitMs);
        QVERIFY(answerOtherUntilDue(due, 1));
        dueBefore = 1;
    } else {
        m_watch->sent(kPresets, 1, kWaitMs);
        QCOMPARE(reply(), std::optional<qint64>(1));
    }
    m_watch->sent(kPresets, 2, kWaitMs);
    // Wall 1's late reply, or the copy of its answer: either way it is not
    // wall 2's for sure, and wall 2 is read again.
    QCOMPARE(reply(), leftBehind ? std::nullopt : std::optional<qint64>(2));
    if (!leftBehind)
        QCOMPARE(reply(), std::nullopt); // wall 2's own answer finds no read
    QCOMPARE(due.count(), dueBefore + 1);
    QCOMPARE(due.last().at(1).toLongLong(), qint64(2));
    m_watch->sent(kPresets, 2, kWaitMs);
    // What comes now is wall 2's, however many copies: no further read.
    for (int i = 0; i < 2 * copies; ++i) {
        const std::optional<qint64> wall = reply();
        QVERIFY(!wall || *wall == 2);
    }
    QCOMPARE(due.count(), dueBefore + 1);
}

// The manager drops wall 1's read and the operator reads wall 2 before its
// wait passed: wall 2's list is taken for wall 1's (nothing tells them
// apart yet). Once wall 2's read is found unanswered, wall 1's list is in
// doubt and read again.
void tst_ReadWatch::listTakenForADroppedReadIsInDoubt()
{
    QSignalSpy doubts(m_watch, &CReadWatch::listInDoubt);
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    const int loops = host_get_scrn_looplist;
    sSceneLoopList list;
    m_watch->sent(loops, 1, kWaitMs);
    m_watch->sent(loops, 2, kShortWaitMs);
    QCOMPARE(m_watch->answeredWall(server_send2host_scrn_looplist, &list, 0), std::optional<qint64>(1));
    m_watch->replied(server_send2host_scrn_looplist, &list, 0);
    QTRY_COMPARE_WITH_TIMEOUT(doubts.count(), 1, kWaitMs);
    QCOMPARE(doubts.first().at(0).toInt(), loops);
    QCOMPARE(doubts.first().at(1).toLongLong(), qint64(1));
    QVERIFY(due.count() >= 1);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(1));
}

// A refused read is due again after its back-off, one attempt at a time
// however many reads of it were refused meanwhile; a usable answer ends it.
void tst_ReadWatch::refusedReadIsReadAgainAfterABackOff()
{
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
    QVERIFY(clock.elapsed() >= CReadWatch::kRetryFirstMs);
    QCOMPARE(due.first().at(0).toInt(), kWall);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(7));
    QVERIFY(!m_watch->isRetryPending(kWall, 7));

    // Read again and refused again: the next attempt waits longer.
    m_watch->sent(kWall, 7, kWaitMs);
    clock.restart();
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 2, kWaitMs);
    QVERIFY(clock.elapsed() >= 2 * CReadWatch::kRetryFirstMs);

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

// One warning per outage; reading another wall ends it, so the same wall
// refused again later is logged again.
void tst_ReadWatch::outageEndsWhenTheWallIsLeft()
{
    const QStringList what{QStringLiteral("request 1502 for wall 9 refused")};
    const int before = m_log.warnings(what);
    for (int i = 0; i < 2; ++i) {
        m_watch->sent(kWall, 9, kWaitMs);
        m_watch->replied(server_send2host_onescrn, nullptr, -1);
    }
    QCOMPARE(m_log.warnings(what) - before, 1);
    m_watch->sent(kWall, 8, kWaitMs);
    const sScrnInfo other = wall(8);
    m_watch->replied(server_send2host_onescrn, &other, 0);
    QVERIFY(!m_watch->isRetryPending(kWall, 9));
    m_watch->sent(kWall, 9, kWaitMs);
    m_watch->replied(server_send2host_onescrn, nullptr, -1);
    QCOMPARE(m_log.warnings(what) - before, 2);
}

QTEST_MAIN(tst_ReadWatch)
#include "tst_readwatch.moc"
