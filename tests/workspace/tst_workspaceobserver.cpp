// The workspace observer: replies rebuild the model, and preset and loop
// lists land on the screen they were asked for or nowhere.
#include "core/cscrnrightsdata.h"
#include "core/cscrnwidgetdata.h"
#include "emissioncounter.h"
#include "fakemanagerprocess.h"
#include "job/cscrnwidgetjob.h"
#include "net/parse/replyrecord.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnwidgetobserver.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace {

sScrnInfo screen(qint64 id, const std::string& name, int width = 0, int height = 0)
{
    sScrnInfo info;
    info.scrnID = id;
    info.name = name;
    info.width = width;
    info.height = height;
    return info;
}

// Preset ids are the manager's, unique across walls: a list holding an id
// kept under another wall is taken for neither.
QJsonObject sceneListReply(const QString& presetName, qint64 presetID = 21)
{
    return QJsonObject{
        {"res", 0},
        {"data", QJsonObject{{"sceneGroupInfo", QJsonArray{}},
                             {"sceneInfo", QJsonArray{QJsonObject{{"name", presetName}, {"id", double(presetID)}}}}}}};
}

// One step of a loop-answer case: a start or stop sent (shown as done), the
// manager's answer to the oldest open one, or a description of a wall that
// names its running loop.
struct LoopStep
{
    enum Kind { start, stop, answer, described } kind;
    qint64 scrnID = 0;
    qint64 loopID = 0; // the loop started or stopped, or the one described
    int res = 0;       // of an answer
};
using LoopSteps = QList<LoopStep>;

constexpr qint64 kLoopA = 11;
constexpr qint64 kLoopB = 12;
constexpr qint64 kLoopC = 13;

} // namespace

Q_DECLARE_METATYPE(LoopSteps)

class tst_WorkspaceObserver : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void screenListOrderAndDefaults();
    void oneScreenReplaces();
    void listKeepsDescribedSizes();
    void loopPresetOnlyForCurrentScreen();
    void listsWithoutRequestAreNotKept();
    // Before the tests that use a link: a link lost late would forget the
    // loop requests in the middle of it.
    void loopAnswersTakeBackRefusals_data();
    void loopAnswersTakeBackRefusals();
    void staleListsAreDropped();
    void failedListDoesNotShiftLaterOnes();
    void waitedLoopListFailureLeavesNoNote();
};

namespace {

// As the wall page does: a preset read the watch asks for is made when it is
// of the current screen.
void readAgainAsThePageDoes(CScrnWidgetData& data, CScrnWidgetJob& job, QObject& context)
{
    QObject::connect(CReadWatch::getInstance(), &CReadWatch::readDue, &context,
                     [&data, &job](int requestCode, qint64 scrnID) {
                         if (requestCode == host_get_scrn_scenelist && scrnID == data.getCurScrnID())
                             job.getScrnSceneList(scrnID);
                     });
}

} // namespace

void tst_WorkspaceObserver::init()
{
    // Reads noted by an earlier test must not take this test's replies: the
    // watch starts clean, as after a lost link.
    CReadWatch::getInstance()->replied(host_disconnect_state, nullptr, 0);
}

void tst_WorkspaceObserver::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000); // the link was started by the list tests
}

void tst_WorkspaceObserver::screenListOrderAndDefaults()
{
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    QSignalSpy rebuilt(&observer, &CScrnWidgetObserver::allScrnListDataBack);
    sScrnInfoList list;
    list.vScrnInfo = {screen(1, "B", 3840, 2160), screen(2, "A"), screen(3, "B")};
    list.vScrnInfo[0].rights = e_read_only;
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    QCOMPARE(rebuilt.count(), 1);
    std::vector<sScrnSwitchBtn> buttons;
    data.getScrnList(buttons);
    QCOMPARE(int(buttons.size()), 3);
    QCOMPARE(buttons[0].scrnID, qint64(2));
    QCOMPARE(buttons[1].scrnID, qint64(3)); // equal names: later in the reply first
    QCOMPARE(buttons[2].scrnID, qint64(1));
    QCOMPARE(data.getScrnSize(1), QSize(1920, 1080)); // sizes wait for the screen's own reply
    QCOMPARE(data.getScrnRight(1), int(e_read_only));
    QVERIFY(!CScrnRightsData::getInstance()->scrnRights(1, e_read_only));

    observer.responseData(server_send2host_scrn_basic_list, nullptr, 5); // failure: nothing
    QCOMPARE(rebuilt.count(), 1);
}

void tst_WorkspaceObserver::oneScreenReplaces()
{
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    QSignalSpy single(&observer, &CScrnWidgetObserver::singleScrnDataBack);
    sScrnInfoList list;
    list.vScrnInfo = {screen(1, "A"), screen(2, "B")};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    data.setCurScrnID(1);
    data.setScrnInitScale(2, 0.5);
    sScrnWnd old;
    old.wndID = 99;
    data.addScrnWnd(2, old);

    sScrnInfo detail = screen(2, "B", 3840, 2160); // not the current screen
    detail.vLineInfo = {sCusSplitLine{e_direct_vert, 960}, sCusSplitLine{e_direct_hori, 540}};
    sScrnWndInfo wnd;
    wnd.wndID = 5;
    wnd.position = sPosition{10, 20, 300, 200};
    wnd.wndLayer = 2;
    detail.vScrnWndInfo = {wnd};
    observer.responseData(server_send2host_onescrn, &detail, 0);

    QCOMPARE(single.count(), 1);
    QCOMPARE(single[0][0].toLongLong(), 2LL);
    QCOMPARE(data.getScrnSize(2), QSize(3840, 2160));
    QCOMPARE(data.getScrnInitScale(2), 1.0); // a new wall size drops the fit scale
    QVERIFY(!data.getScrnWnd(2, 99).has_value());
    QCOMPARE(data.getScrnWndPos(2, 5), QRectF(10, 20, 300, 200));
    QCOMPARE(data.getScrnWndLastPos(2, 5), QRectF(10, 20, 300, 200));
    std::vector<int> verti;
    std::vector<int> hori;
    data.getSplitLinePos(2, verti, hori);
    QCOMPARE(verti, std::vector<int>{960});
    QCOMPARE(hori, std::vector<int>{540});
}

// The list carries no sizes: a wall described before keeps its size, and
// its fit, through a later list; a wall new to the list reads the default.
void tst_WorkspaceObserver::listKeepsDescribedSizes()
{
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    sScrnInfoList list;
    list.vScrnInfo = {screen(1, "A"), screen(2, "B")};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    sScrnInfo detail = screen(2, "B", 3840, 2160);
    observer.responseData(server_send2host_onescrn, &detail, 0);
    data.setScrnInitScale(2, 0.25);

    list.vScrnInfo = {screen(1, "A"), screen(2, "B"), screen(3, "C", 5760, 2160)};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    QCOMPARE(data.getScrnSize(2), QSize(3840, 2160));
    QCOMPARE(data.getScrnSize(1), QSize(1920, 1080));
    QCOMPARE(data.getScrnSize(3), QSize(1920, 1080)); // sizes wait for the screen's own reply
    observer.responseData(server_send2host_onescrn, &detail, 0);
    QCOMPARE(data.getScrnInitScale(2), 0.25); // the same size: the fit stays

    // A wall that left the list and comes back has no size known any more.
    list.vScrnInfo = {screen(1, "A")};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    list.vScrnInfo = {screen(1, "A"), screen(2, "B")};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    QCOMPARE(data.getScrnSize(2), QSize(1920, 1080));
}

void tst_WorkspaceObserver::loopPresetOnlyForCurrentScreen()
{
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    QSignalSpy opened(&observer, &CScrnWidgetObserver::loopSceneOpened);
    data.setCurScrnID(3);
    sScrnLoopScene other{4, 31, 22};
    observer.responseData(server_send2host_update_loop_scene, &other, 0);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(data.getScrnLoopScene().sceneID, qint64(0));
    sScrnLoopScene mine{3, 31, 22};
    observer.responseData(server_send2host_update_loop_scene, &mine, 0);
    observer.responseData(server_send2host_update_loop_scene, &mine, 0);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(data.getScrnLoopScene().sceneID, qint64(22));
}

// A list that answers no read (unasked, or a duplicate) cannot be told
// whose it is: it is not kept, whichever wall is current; one that answers a
// read of the current wall is.
void tst_WorkspaceObserver::listsWithoutRequestAreNotKept()
{
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    data.setCurScrnID(3);
    sScrnSceneList scenes;
    sScrnScene b;
    b.sceneID = 1;
    b.name = "b";
    sScrnScene a;
    a.sceneID = 2;
    a.name = "a";
    scenes.vScrnScene = {b, a};
    sSceneLoopList loops;
    sSceneLoop loop;
    loop.loopID = 8;
    loops.vSceneLoop = {loop};
    observer.responseData(server_send2host_scrn_scenelist, &scenes, 0);
    observer.responseData(server_send2host_scrn_looplist, &loops, 0);
    QVERIFY(data.getSceneNameList(3).isEmpty());
    QVERIFY(data.getScrnLoop(3).empty());

    // As the sender and the sync observer do around a read of wall 3.
    CReadWatch* watch = CReadWatch::getInstance();
    COpenRequests& requests = COpenRequests::getInstance();
    for (int code : {host_get_scrn_scenelist, host_get_scrn_looplist}) {
        COpenRequests::sAsk read;
        read.requestCode = code;
        read.scrnID = 3;
        read.command = false;
        read.pairedByWall = true;
        read.frame = FrameHeader::build(code, 0, "{\"scrnID\":3}");
        watch->sent(code, 3, requests.ask(read).serial, 2000);
    }
    observer.responseData(server_send2host_scrn_scenelist, &scenes, 0);
    watch->replied(server_send2host_scrn_scenelist, &scenes, 0);
    requests.replied(server_send2host_scrn_scenelist, &scenes, 0, false, 0);
    observer.responseData(server_send2host_scrn_looplist, &loops, 0);
    watch->replied(server_send2host_scrn_looplist, &loops, 0);
    requests.replied(server_send2host_scrn_looplist, &loops, 0, false, 0);
    QCOMPARE(data.getSceneNameList(3), (QStringList{"a", "b"}));
    QCOMPARE(data.getScrnLoop(3).size(), size_t(1));
}

// Presets of screen 1 are asked for, the operator switches to screen 2 and
// asks again; the answer for screen 1 arrives first and must not be taken
// for screen 2's.
void tst_WorkspaceObserver::staleListsAreDropped()
{
    FakeManagerProcess manager;
    QVERIFY2(manager.start(), qPrintable(manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), manager.tcpPort()));

    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    CObserverContainer::getInstance().addObserver(&observer);
    EmissionCounter presets(&observer, &CScrnWidgetObserver::scrnSceneListDataBack);
    CScrnWidgetJob job(&data);

    readAgainAsThePageDoes(data, job, observer);
    QVERIFY(manager.queueReply(1503, QJsonObject{{"reply", sceneListReply("of screen 1")}, {"hold", true}}));
    QVERIFY(manager.queueReply(1503, QJsonObject{{"reply", sceneListReply("of screen 2", 22)}}));
    data.setCurScrnID(1);
    QVERIFY(job.getScrnSceneList(1));
    data.setCurScrnID(2);
    QVERIFY(job.getScrnSceneList(2)); // waits for screen 1's read
    QTRY_COMPARE_WITH_TIMEOUT(manager.frameCount(1503), 1, kStateWaitMs);
    QCOMPARE(manager.release(1503), 1);

    // Screen 1's list came for a screen no longer current: dropped; then
    // screen 2 is read.
    QVERIFY(presets.waitFor(1));
    QCOMPARE(presets.count(), 1);
    QCOMPARE(manager.frameCount(1503), 2);
    QCOMPARE(data.getSceneNameList(2), QStringList{"of screen 2"});
    QVERIFY(data.getSceneNameList(1).isEmpty());

    CObserverContainer::getInstance().removeObserver(&observer);
    manager.stop();
}

// A refused list reply reaches no observer, but it answers its read: the
// next screen's list is not taken for the refused one.
void tst_WorkspaceObserver::failedListDoesNotShiftLaterOnes()
{
    FakeManagerProcess manager;
    QVERIFY2(manager.start(), qPrintable(manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), manager.tcpPort()));

    // The previous link's loss, queued to this thread, would forget the
    // reads in the middle of this test: let it land first.
    QCoreApplication::processEvents();

    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    CObserverContainer::getInstance().addObserver(&observer);
    EmissionCounter presets(&observer, &CScrnWidgetObserver::scrnSceneListDataBack);
    CScrnWidgetJob job(&data);

    readAgainAsThePageDoes(data, job, observer);
    QVERIFY(manager.queueReply(1503, QJsonObject{{"reply", QJsonObject{{"res", 4}}}}));
    QVERIFY(manager.queueReply(1503, QJsonObject{{"reply", sceneListReply("of screen 2")}}));
    data.setCurScrnID(1);
    QVERIFY(job.getScrnSceneList(1));
    data.setCurScrnID(2);
    QVERIFY(job.getScrnSceneList(2));
    QVERIFY(presets.waitFor(1));
    QCOMPARE(data.getSceneNameList(2), QStringList{"of screen 2"});

    CObserverContainer::getInstance().removeObserver(&observer);
    manager.stop();
}

// A loop list asked for while waiting is answered with a failure: the next
// screen's list lands on that screen.
void tst_WorkspaceObserver::waitedLoopListFailureLeavesNoNote()
{
    FakeManagerProcess manager;
    QVERIFY2(manager.start(), qPrintable(manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), manager.tcpPort()));
    // The previous link's loss, queued to this thread, would forget the
    // reads in the middle of this test: let it land first.
    QCoreApplication::processEvents();

    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    CObserverContainer::getInstance().addObserver(&observer);
    EmissionCounter loops(&observer, &CScrnWidgetObserver::scrnloopListDataBack);
    CScrnWidgetJob job(&data);

    const QJsonArray loopList{QJsonObject{{"loopID", 8}, {"name", "of screen 2"}, {"sceneID", QJsonArray{21}}}};
    QVERIFY(manager.queueReply(1504, QJsonObject{{"reply", QJsonObject{{"res", 4}}}}));
    QVERIFY(manager.queueReply(1504, QJsonObject{{"reply", QJsonObject{{"res", 0}, {"data", loopList}}}}));
    data.setCurScrnID(1);
    QCOMPARE(job.getScrnLoopList(1, true), COutcome::refused(4));
    data.setCurScrnID(2);
    QVERIFY(job.getScrnLoopList(2, false) != COutcome::notSent());
    QVERIFY(loops.waitFor(1));
    QCOMPARE(data.getScrnLoop(2).size(), size_t(1));
    QVERIFY(data.getScrnLoop(1).empty());

    CObserverContainer::getInstance().removeObserver(&observer);
    manager.stop();
}

// Loop starts and stops are shown as done when sent; their answers name no
// wall and come in request order, so each answers the oldest open request
// (COpenRequests), whatever its wall. A refusal puts back the loop of the
// wall the request was for, as it was before the request, unless the wall's
// own description has said since what runs; other walls keep theirs.
void tst_WorkspaceObserver::loopAnswersTakeBackRefusals_data()
{
    QTest::addColumn<LoopSteps>("steps");
    QTest::addColumn<qint64>("loopOfOne"); // wall 1 runs loop A at first
    QTest::addColumn<qint64>("loopOfTwo"); // wall 2 runs none at first
    QTest::addColumn<int>("unsettled");
    const auto start = [](qint64 scrn, qint64 loop) { return LoopStep{LoopStep::start, scrn, loop, 0}; };
    const auto stop = [](qint64 scrn, qint64 loop) { return LoopStep{LoopStep::stop, scrn, loop, 0}; };
    const auto answer = [](int res) { return LoopStep{LoopStep::answer, 0, 0, res}; };
    // The loops panel stops the running loop before it starts another.
    QTest::newRow("A to B taken") << LoopSteps{stop(1, kLoopA), start(1, kLoopB), answer(0), answer(0)} << kLoopB
                                  << qint64(0) << 0;
    QTest::newRow("A to B, start refused")
        << LoopSteps{stop(1, kLoopA), start(1, kLoopB), answer(0), answer(-1)} << qint64(0) << qint64(0) << 0;
    QTest::newRow("A to B, both refused")
        << LoopSteps{stop(1, kLoopA), start(1, kLoopB), answer(-1), answer(-1)} << kLoopA << qint64(0) << 0;
    QTest::newRow("A to B, both refused, answers before the start is shown")
        << LoopSteps{stop(1, kLoopA), answer(-1), start(1, kLoopB), answer(-1)} << kLoopA << qint64(0) << 0;
    QTest::newRow("stop refused") << LoopSteps{stop(1, kLoopA), answer(5)} << kLoopA << qint64(0) << 0;
    QTest::newRow("B started and stopped again, all but the first refused")
        << LoopSteps{stop(1, kLoopA), start(1, kLoopB), stop(1, kLoopB), answer(0), answer(-1), answer(-1)}
        << qint64(0) << qint64(0) << 0;
    QTest::newRow("requests of two walls open, the first refused")
        << LoopSteps{start(2, kLoopC), stop(1, kLoopA), answer(-1), answer(0)} << qint64(0) << qint64(0) << 0;
    QTest::newRow("a stop on one wall and a start on another, both taken")
        << LoopSteps{stop(1, kLoopA), start(2, kLoopC), answer(0), answer(0)} << qint64(0) << kLoopC << 0;
    QTest::newRow("one wall's answered before the other's is sent")
        << LoopSteps{stop(1, kLoopA), answer(-1), start(2, kLoopC), answer(0)} << kLoopA << kLoopC << 0;
    QTest::newRow("a description read since has the last word")
        << LoopSteps{stop(1, kLoopA), LoopStep{LoopStep::described, 1, kLoopC, 0}, answer(-1)} << kLoopC << qint64(0)
        << 0;
    QTest::newRow("an answer with nothing open changes nothing") << LoopSteps{answer(-1)} << kLoopA << qint64(0) << 0;
}

void tst_WorkspaceObserver::loopAnswersTakeBackRefusals()
{
    QFETCH(LoopSteps, steps);
    QFETCH(qint64, loopOfOne);
    QFETCH(qint64, loopOfTwo);
    QFETCH(int, unsettled);
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll(); // nothing left open by earlier tests
    // The link as the test plays it: what the book hands over is written at
    // once on one connection.
    constexpr quint64 kLink = 7001;
    COpenRequests::Writer writer = requests.setWriter(
        [](const QByteArray&, quint64 serial) { COpenRequests::getInstance().written(serial, kLink); });
    const auto restore = qScopeGuard([&requests, &writer] {
        requests.setWriter(std::move(writer));
        requests.forgetAll();
    });
    requests.linkUp(kLink);
    auto askLoop = [&requests](qint64 scrnID) {
        COpenRequests::sAsk loop;
        loop.requestCode = host_start_close_loop;
        loop.scrnID = scrnID;
        loop.timeoutMs = kStateWaitMs;
        loop.answerTo = COpenRequests::EAnswerTo::Signal;
        loop.frame = FrameHeader::build(host_start_close_loop, 0, "{}");
        const COpenRequests::sTicket ticket = requests.ask(loop);
        if (ticket.handOverNow)
            requests.written(ticket.serial, kLink);
        return ticket.serial;
    };
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    sScrnInfoList list;
    list.vScrnInfo = {screen(1, "A"), screen(2, "B")};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);
    data.setCurScrnID(1);
    data.setCurLoop(1, kLoopA);
    QSignalSpy answered(&observer, &CScrnWidgetObserver::loopRequestAnswered);
    QSignalSpy leftToTheWall(&observer, &CScrnWidgetObserver::loopRequestUnsettled);

    QList<LoopStep> open; // sent, not answered yet
    int answers = 0;
    for (const LoopStep& step : steps) {
        sResultOnly placeholder;
        switch (step.kind) {
        case LoopStep::start:
        case LoopStep::stop: {
            // As the loop panel and the sender do.
            const quint64 serial = data.beginLoopRequest(step.scrnID, step.loopID, step.kind == LoopStep::start);
            QCOMPARE(data.getCurLoop(step.scrnID), step.kind == LoopStep::start ? step.loopID : 0);
            data.bindLoopRequest(serial, askLoop(step.scrnID));
            open << step;
            break;
        }
        case LoopStep::answer:
            observer.responseData(server_send2host_start_close_loop, &placeholder, step.res);
            requests.replied(server_send2host_start_close_loop, &placeholder, step.res, false, 0);
            QCoreApplication::processEvents(); // the verdict comes queued
            if (open.isEmpty() || unsettled > 0)
                break;
            ++answers;
            QCOMPARE(answered.count(), answers);
            QCOMPARE(answered.last().at(0).toLongLong(), open.first().scrnID);
            QCOMPARE(answered.last().at(1).toLongLong(), open.first().loopID);
            QCOMPARE(answered.last().at(2).toBool(), open.first().kind == LoopStep::start);
            QCOMPARE(answered.last().at(3).toInt(), step.res);
            open.removeFirst();
            break;
        case LoopStep::described: {
            sScrnInfo detail = screen(step.scrnID, "A");
            detail.loopID = step.loopID;
            observer.responseData(server_send2host_onescrn, &detail, 0);
            break;
        }
        }
    }
    QCOMPARE(answered.count(), answers);
    QCOMPARE(leftToTheWall.count(), unsettled);
    QCOMPARE(data.getCurLoop(1), loopOfOne);
    QCOMPARE(data.getCurLoop(2), loopOfTwo);

    // A request the link took with it is never answered: a later answer is
    // not paired with it.
    data.bindLoopRequest(data.beginLoopRequest(1, kLoopB, true), askLoop(1));
    sResultOnly placeholder;
    observer.responseData(host_disconnect_state, &placeholder, 0);
    requests.linkEnded(kLink);
    requests.replied(server_send2host_start_close_loop, &placeholder, -1, false, 0);
    QCoreApplication::processEvents();
    QCOMPARE(answered.count(), answers);
    QCOMPARE(data.getCurLoop(1), kLoopB);
}

QTEST_MAIN(tst_WorkspaceObserver)
#include "tst_workspaceobserver.moc"
