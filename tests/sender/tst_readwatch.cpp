// The read watch: which read a reply answers, and what it does with reads
// left unanswered, refused or answered with a body that cannot be read.
#include "cprotocolDefine.h"
#include "net/parse/replyrecord.h"
#include "sender/creadwatch.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int kWall = host_get_onescrn;           // 1502, names its wall in the reply
constexpr int kPresets = host_get_scrn_scenelist; // 1503, names none
constexpr int kWaitMs = 60000;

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
    void lateReplyAnswersItsOwnRead();
    void refusedReadIsReadAgainAfterABackOff();

private:
    CReadWatch* m_watch = CReadWatch::getInstance();
};

void tst_ReadWatch::init()
{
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

// A list read whose wait passed while the operator went to another wall:
// its late reply answers it, not the other wall's read made meanwhile.
void tst_ReadWatch::lateReplyAnswersItsOwnRead()
{
    QSignalSpy due(m_watch, &CReadWatch::readDue);
    m_watch->sent(kPresets, 1, 1);
    sScrnInfoList other;
    // Any reply after the wait shows the manager answers again.
    QTRY_VERIFY_WITH_TIMEOUT((m_watch->replied(server_send2host_scrn_basic_list, &other, 0), due.count() == 1),
                             kWaitMs);
    QCOMPARE(due.first().at(0).toInt(), kPresets);
    QCOMPARE(due.first().at(1).toLongLong(), qint64(1));
    m_watch->sent(kPresets, 2, kWaitMs);
    QCOMPARE(m_watch->openReadWall(kPresets), std::optional<qint64>(1));
    sScrnSceneList presets;
    m_watch->replied(server_send2host_scrn_scenelist, &presets, 0);
    QCOMPARE(m_watch->openReadWall(kPresets), std::optional<qint64>(2));
    m_watch->replied(server_send2host_scrn_scenelist, &presets, 0);
    QCOMPARE(m_watch->openReadWall(kPresets), std::nullopt);
    QCOMPARE(due.count(), 1); // announced once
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

QTEST_MAIN(tst_ReadWatch)
#include "tst_readwatch.moc"
