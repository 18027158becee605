// The workspace jobs against the fake manager: what each request carries,
// taken from the workspace model, and how the job answers.
#include "core/cscrnwidgetdata.h"
#include "fakemanagerprocess.h"
#include "job/cscrndatagetjob.h"
#include "job/cscrnwidgetjob.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "testlink.h"

#include <QJsonArray>
#include <QtTest>

namespace {

constexpr qint64 kScrn = 5;
constexpr int kShortReplyMs = 300;

sScrnWnd window(qint64 wndID, qint64 signalID, const QRectF& pos, int index, int layer)
{
    sScrnWnd wnd;
    wnd.wndID = wndID;
    wnd.signalID = signalID;
    wnd.curPos = pos;
    wnd.index = index;
    wnd.layer = layer;
    return wnd;
}

} // namespace

class tst_ScrnWidgetJob : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void openWindowRollsBackOnFailure_data();
    void openWindowRollsBackOnFailure();
    void moveRoundsEdges_data();
    void moveRoundsEdges();
    void guideLinesInOrder();
    void replaceSignalSkipsTheSameSignal();
    void deletingPresetDropsWholeLoops();
    void unansweredLoopSaveHoldsListsBack();
    void syncOnRequest();
    void withoutModelNothingIsSent();

private:
    // Bodies of `code` once `count` of them were recorded.
    QList<QJsonObject> waitForBodies(int code, int count = 1)
    {
        QList<QJsonObject> bodies;
        QElapsedTimer timer;
        timer.start();
        while ((bodies = m_manager.bodies(code)).size() < count && timer.elapsed() < kStateWaitMs)
            QTest::qWait(10);
        return bodies;
    }

    // The model keeps the wall's loops as read from the manager now: a read
    // of them is made (and answered), so that a save answered later comes
    // after it.
    void holdLoopsAsRead(qint64 scrnID)
    {
        const quint64 serial = CScrnWidgetJob::nextReadSerial();
        const COutcome read = CScrnWidgetJob(&m_data).getScrnLoopList(scrnID, true);
        QVERIFY(read != COutcome::notSent() && !read.isUnanswered());
        m_data.setLoopListHeld(scrnID, serial);
    }

    FakeManagerProcess m_manager;
    CScrnWidgetData m_data;
};

void tst_ScrnWidgetJob::initTestCase()
{
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), m_manager.tcpPort()));
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
}

void tst_ScrnWidgetJob::init()
{
    // Awaited replies may be slow on a busy machine; only the tests of a
    // missing reply shorten the time-out.
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.clearFrames());
    m_data.deleteAllScrn();
    sScrnBasicInfo info;
    info.scrnID = kScrn;
    info.name = QStringLiteral("wall");
    m_data.addScrn(info);
    m_data.setCurScrnID(kScrn);
}

void tst_ScrnWidgetJob::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000);
    m_manager.stop();
}

void tst_ScrnWidgetJob::openWindowRollsBackOnFailure_data()
{
    QTest::addColumn<QJsonValue>("rule");
    QTest::addColumn<bool>("ok");
    QTest::newRow("accepted") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 0}}}}) << true;
    QTest::newRow("device code") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 0xA00003}}}}) << false;
    QTest::newRow("no reply") << QJsonValue(QStringLiteral("noreply")) << false;
}

// The canvas adds the window first and removes it again when the job says no.
void tst_ScrnWidgetJob::openWindowRollsBackOnFailure()
{
    QFETCH(QJsonValue, rule);
    QFETCH(bool, ok);
    if (rule == QJsonValue(QStringLiteral("noreply")))
        CSender::getInstance().setReplyTimeoutMs(kShortReplyMs);
    QVERIFY(m_manager.setReply(1522, rule));
    CScrnWidgetJob job(&m_data);
    const int index = m_data.genWndIndex(kScrn);
    m_data.addScrnWnd(kScrn, window(31, 4001, QRectF(0.5, 10, 640, 360), index, m_data.getScrnMaxLayer(kScrn) + 1));
    const bool answered = job.createWnd(31).isDone();
    if (!answered)
        m_data.deleteScrnWnd(kScrn, 31);
    QCOMPARE(answered, ok);
    QCOMPARE(m_data.getScrnWnd(kScrn, 31).has_value(), ok);

    const QList<QJsonObject> bodies = waitForBodies(1522);
    QCOMPARE(bodies.size(), 1);
    const QJsonObject& wnd = bodies[0];
    QCOMPARE(wnd.value("signalID").toVariant().toLongLong(), 4001LL);
    QCOMPARE(wnd.value("x").toInt(), 1);
    QCOMPARE(wnd.value("w").toInt(), 640);
    QCOMPARE(wnd.value("index").toInt(), 1);
    QCOMPARE(wnd.value("layer").toInt(), 1);
}

void tst_ScrnWidgetJob::moveRoundsEdges_data()
{
    QTest::addColumn<QRectF>("pos");
    QTest::addColumn<qint64>("wndID");
    QTest::addColumn<QList<int>>("sent");
    // Edges round as QRectF::toRect: w = round(left + width) - round(left).
    QTest::newRow("left 10.5 width 100.4") << QRectF(10.5, 20.4, 100.4, 50.5) << qint64(1) << QList<int>{11, 20, 100, 51};
    QTest::newRow("whole pixels") << QRectF(0, 0, 1920, 1080) << qint64(1) << QList<int>{0, 0, 1920, 1080};
    QTest::newRow("unknown window") << QRectF(3, 3, 3, 3) << qint64(99) << QList<int>{0, 0, 0, 0};
}

void tst_ScrnWidgetJob::moveRoundsEdges()
{
    QFETCH(QRectF, pos);
    QFETCH(qint64, wndID);
    QFETCH(QList<int>, sent);
    m_data.addScrnWnd(kScrn, window(1, 7, pos, 1, 1));
    CScrnWidgetJob job(&m_data);
    QVERIFY(job.moveWnd(wndID));
    const QList<QJsonObject> bodies = waitForBodies(1524);
    QCOMPARE(bodies.size(), 1);
    const QJsonObject& body = bodies[0];
    QCOMPARE((QList<int>{body.value("x").toInt(), body.value("y").toInt(), body.value("w").toInt(),
                         body.value("h").toInt()}),
             sent);
    QCOMPARE(body.value("wndID").toVariant().toLongLong(), wndID);
}

void tst_ScrnWidgetJob::guideLinesInOrder()
{
    sScrnSpliteline lines;
    lines.onOff = false; // the flag itself is not sent
    lines.vHoriPos = {100, 200};
    lines.vVertiPos = {50};
    m_data.setScrnSpliteline(kScrn, lines);
    CScrnWidgetJob job(&m_data);
    QVERIFY(job.setScrnSplitLine(kScrn));
    const QList<QJsonObject> bodies = waitForBodies(1530);
    QCOMPARE(bodies.size(), 1);
    const QJsonArray sent = bodies[0].value("splitLine").toArray();
    QList<QPair<int, int>> got;
    for (const QJsonValue& line : sent)
        got.append({line.toObject().value("direction").toInt(), line.toObject().value("pos").toInt()});
    QCOMPARE(got, (QList<QPair<int, int>>{{1, 100}, {1, 200}, {0, 50}}));
}

void tst_ScrnWidgetJob::replaceSignalSkipsTheSameSignal()
{
    m_data.addScrnWnd(kScrn, window(1, 700, QRectF(0, 0, 10, 10), 1, 1));
    CScrnWidgetJob job(&m_data);
    QVERIFY(!job.replaceSignal(1, 700));
    QVERIFY(job.replaceSignal(1, 701));
    const QList<QJsonObject> bodies = waitForBodies(1550);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0].value("signalID").toVariant().toLongLong(), 701LL);
}

void tst_ScrnWidgetJob::deletingPresetDropsWholeLoops()
{
    sSceneLoop twice;
    twice.loopID = 1;
    twice.vSceneID = {9, 3, 9};
    sSceneLoop other;
    other.loopID = 2;
    other.vSceneID = {3};
    m_data.clearScrnLoop(kScrn);
    m_data.addScrnLoop(kScrn, twice);
    m_data.addScrnLoop(kScrn, other);
    CScrnWidgetJob job(&m_data);
    // Loops not read from the manager are never sent back: the empty
    // placeholder would delete them all.
    const qint64 unread = kScrn + 1;
    m_data.clearScrnLoop(unread);
    m_data.setCurScrnID(unread);
    QCOMPARE(job.DeleteContainThisSceneLoop(9), COutcome::notSent());
    m_data.setCurScrnID(kScrn);
    QCOMPARE(job.DeleteContainThisSceneLoop(9), COutcome::notSent()); // the list stored, but not as read
    holdLoopsAsRead(kScrn);
    QVERIFY(job.DeleteContainThisSceneLoop(9).isDone());
    // The list held was read before that save's answer: sent back, it
    // would undo that save. One read after it is sent.
    QCOMPARE(job.DeleteContainThisSceneLoop(42), COutcome::notSent());
    holdLoopsAsRead(kScrn);
    QVERIFY(job.DeleteContainThisSceneLoop(42).isDone()); // used by none: sent unchanged
    const QList<QJsonObject> bodies = waitForBodies(1534, 2);
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(bodies[0].value("sceneLoop").toArray().size(), 1);
    QCOMPARE(bodies[0].value("sceneLoop").toArray()[0].toObject().value("loopID").toVariant().toLongLong(), 2LL);
    QCOMPARE(bodies[1].value("sceneLoop").toArray().size(), 2);
    QCOMPARE(m_data.getScrnLoop(kScrn).size(), size_t(2)); // the model is left alone
}

// A loop save whose answer does not come within its wait: no list, even one
// read after it was sent, is sent back until the save is settled, which
// its late answer does (the sender holds no loop save any more); then only
// a list read after that.
void tst_ScrnWidgetJob::unansweredLoopSaveHoldsListsBack()
{
    QVERIFY(m_manager.setReply(1534, QJsonObject{{"hold", true}, {"reply", QJsonObject{{"res", 0}}}}));
    sSceneLoop loop;
    loop.loopID = 1;
    loop.vSceneID = {9};
    m_data.clearScrnLoop(kScrn);
    m_data.addScrnLoop(kScrn, loop);
    m_data.setCurScrnID(kScrn);
    CScrnWidgetJob job(&m_data);
    CSender::getInstance().setReplyTimeoutMs(kShortReplyMs);
    QVERIFY(job.setLoop(kScrn, {loop}).isUnanswered());
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
    QVERIFY(m_data.hasUnansweredLoopSave(kScrn));
    holdLoopsAsRead(kScrn); // read after it was sent
    QCOMPARE(job.DeleteContainThisSceneLoop(9), COutcome::notSent());
    QCOMPARE(CScrnWidgetJob::settleLoopSaves(m_data), std::vector<qint64>()); // its answer may still come

    QCOMPARE(m_manager.release(1534), 1);
    std::vector<qint64> settled;
    QVERIFY(QTest::qWaitFor([this, &settled] { return !(settled = CScrnWidgetJob::settleLoopSaves(m_data)).empty(); },
                            kStateWaitMs));
    QCOMPARE(settled, std::vector<qint64>{kScrn});
    QCOMPARE(job.DeleteContainThisSceneLoop(9), COutcome::notSent()); // read before the answer
    holdLoopsAsRead(kScrn);
    QVERIFY(m_manager.clearReply(1534));
    QVERIFY(job.DeleteContainThisSceneLoop(9).isDone());
    const QList<QJsonObject> bodies = waitForBodies(1534, 2);
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(bodies[1].value("sceneLoop").toArray().size(), 0);
}

void tst_ScrnWidgetJob::syncOnRequest()
{
    CSender::getInstance().setReplyTimeoutMs(kShortReplyMs);
    QVERIFY(m_manager.setNoReply(1504));
    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.setNoReply(1554));
    CScrnWidgetJob job(&m_data);
    // Without the wait a read handed over is not answered yet; with it, the
    // wait runs out unanswered.
    QVERIFY(job.getScrnLoopList(kScrn, false).isUnanswered());
    QVERIFY(job.getSingleScrnInfo(kScrn, false).isUnanswered());
    QVERIFY(job.getScrnLoopList(kScrn, true).isUnanswered());
    QVERIFY(job.getSingleScrnInfo(kScrn, true).isUnanswered());
    CScrnDataGetJob getter;
    QVERIFY(getter.getScrnBasicList(false).isUnanswered());
    QVERIFY(getter.getScrnBasicList(true).isUnanswered());
    // Answered with a readable (empty) loop list, the waiter hears success.
    // The reads left unanswered stay open for their own answers, which would
    // come first: forgotten, as a new connection forgets them.
    COpenRequests::getInstance().forgetAll();
    QVERIFY(m_manager.setReplyBody(1504, QJsonObject{{"res", 0}, {"data", QJsonArray{}}}));
    QVERIFY(job.getScrnLoopList(kScrn, true).isDone());
}

void tst_ScrnWidgetJob::withoutModelNothingIsSent()
{
    CScrnWidgetJob job(nullptr);
    QCOMPARE(job.createWnd(1), COutcome::notSent());
    QVERIFY(!job.deleteWnd(1));
    QVERIFY(!job.moveWnd(1));
    QVERIFY(!job.replaceSignal(1, 2));
    QVERIFY(!job.setWndLayer());
    QVERIFY(!job.setScrnSplitLine(kScrn));
    QCOMPARE(job.saveScene(1, "p", false, false), COutcome::notSent());
    QCOMPARE(job.replaceSaveScene(1), COutcome::notSent());
    QCOMPARE(job.openScene(1), COutcome::notSent());
    QCOMPARE(job.newSceneGroup("g"), COutcome::notSent());
    QCOMPARE(job.DeleteContainThisSceneLoop(1), COutcome::notSent());
    // A request that is sent afterwards arrives first: nothing came before it.
    QVERIFY(job.setWndLock(1, true));
    const QList<QJsonObject> frames = [this] {
        waitForBodies(1526);
        return m_manager.frames(-1, QStringLiteral("tcp"));
    }();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].value("code").toInt(), 1526);
}

QTEST_MAIN(tst_ScrnWidgetJob)
#include "tst_scrnwidgetjob.moc"
