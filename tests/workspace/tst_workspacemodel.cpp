#include "core/clayeroperation.h"
#include "core/cscrnwidgetdata.h"
#include "globaldef.h"
#include "net/parse/replyrecord.h"
#include "observer/cscrnwidgetobserver.h"
#include "sender/copenrequests.h"
#include "statewait.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

constexpr qint64 kScrn = 7;

sScrnWnd window(qint64 wndID, int layer, int index = 0)
{
    sScrnWnd wnd;
    wnd.wndID = wndID;
    wnd.layer = layer;
    wnd.index = index;
    return wnd;
}

std::vector<int> layersOf(const CScrnWidgetData& data)
{
    std::vector<int> layers;
    for (const sScrnWnd& wnd : data.getScrnWnd(kScrn))
        layers.push_back(wnd.layer);
    return layers;
}

sScrnBasicInfo screen(qint64 id, const QString& name, int rights = e_all_right)
{
    sScrnBasicInfo info;
    info.scrnID = id;
    info.name = name;
    info.rights = rights;
    return info;
}

// One screen's reply as the socket thread hands it to the observer: `layout`
// windows (ids layout*100+1.., stacked and numbered in order, x = 10 * id),
// a wall of layout * 1000 px and `layout` guide lines, so that every value a
// reader sees tells which reply it came from.
sScrnInfo screenReply(int layout)
{
    sScrnInfo reply;
    reply.scrnID = kScrn;
    reply.name = "wall";
    reply.width = layout * 1000;
    reply.height = 1000;
    for (int i = 1; i <= layout; ++i) {
        sScrnWndInfo wnd;
        wnd.wndID = layout * 100 + i;
        wnd.signalID = wnd.wndID + 5000;
        wnd.position = {int(wnd.wndID) * 10, 0, 400, 300};
        wnd.index = i;
        wnd.wndLayer = i;
        reply.vScrnWndInfo.push_back(wnd);
        reply.vLineInfo.push_back({e_direct_vert, i * 100});
    }
    return reply;
}

// What one read of the screen saw, checked against the reply it must come
// from; empty when it agrees. A screen list rebuild leaves the screen with no
// windows until its own reply comes (layout 0); its size stays the one a
// reply gave (the default before any).
QString disagreement(const QList<sScrnWnd>& windows, QSize size, int maxLayer, int lineCount)
{
    const int layout = windows.size();
    if (layout != 0 && layout != 3 && layout != 6)
        return QStringLiteral("%1 windows").arg(layout);
    const bool sizeFits = layout == 0
                              ? (size == QSize(1920, 1080) || size == QSize(3000, 1000) || size == QSize(6000, 1000))
                              : size == QSize(layout * 1000, 1000);
    if (size.isValid() && !sizeFits)
        return QStringLiteral("%1 windows on a %2x%3 wall").arg(layout).arg(size.width()).arg(size.height());
    if (maxLayer >= 0 && maxLayer != layout)
        return QStringLiteral("%1 windows, top layer %2").arg(layout).arg(maxLayer);
    if (lineCount >= 0 && lineCount != layout)
        return QStringLiteral("%1 windows, %2 guide lines").arg(layout).arg(lineCount);
    for (int i = 0; i < layout; ++i) {
        const sScrnWnd& wnd = windows.at(i);
        if (wnd.wndID != layout * 100 + i + 1 || wnd.signalID != wnd.wndID + 5000 || wnd.layer != i + 1
            || wnd.index != i + 1 || wnd.curPos != QRectF(wnd.wndID * 10, 0, 400, 300))
            return QStringLiteral("window %1 of %2 torn (id %3)").arg(i).arg(layout).arg(wnd.wndID);
    }
    return {};
}

} // namespace

class tst_WorkspaceModel : public QObject
{
    Q_OBJECT
private slots:
    void windowNumberIsSmallestFree();
    void layerOperations_data();
    void layerOperations();
    void resetLayersSortsStably();
    void defaultCurrentScreen();
    void unknownScreenDefaults();
    void presetRoundTrip();
    void loopListFitsOnlyAfterTheLastSavesAnswer();
    void guideLineCells();
    void evenGridNeedsARecord();
    void snappingDistance_data();
    void snappingDistance();
    void snapping_data();
    void snapping();
    void lookUpsReturnCopies();
    void readersSeeWholeReplies();
    void windowChangesOverADescription_data();
    void windowChangesOverADescription();
    void wallChangesOverADescription_data();
    void wallChangesOverADescription();
};

void tst_WorkspaceModel::windowNumberIsSmallestFree()
{
    CScrnWidgetData data;
    QCOMPARE(data.genWndIndex(kScrn), 1);
    data.addScrnWnd(kScrn, window(11, 1, 1));
    data.addScrnWnd(kScrn, window(12, 2, 2));
    data.addScrnWnd(kScrn, window(14, 3, 4));
    QCOMPARE(data.genWndIndex(kScrn), 3);
    data.deleteScrnWnd(kScrn, 11);
    QCOMPARE(data.genWndIndex(kScrn), 1);
}

// Windows 1, 2, 3 on layers 1, 2, 3 in list order; one operation on one window.
void tst_WorkspaceModel::layerOperations_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<qint64>("wndID");
    QTest::addColumn<int>("result");
    QTest::addColumn<std::vector<int>>("layers");
    QTest::newRow("top from bottom") << "top" << qint64(1) << 3 << std::vector<int>{3, 1, 2};
    QTest::newRow("top of the top one") << "top" << qint64(3) << 3 << std::vector<int>{1, 2, 3};
    QTest::newRow("up of the top one") << "up" << qint64(3) << 3 << std::vector<int>{1, 2, 3};
    QTest::newRow("up from the middle") << "up" << qint64(2) << 3 << std::vector<int>{1, 3, 2};
    QTest::newRow("down from the middle") << "down" << qint64(2) << 1 << std::vector<int>{2, 1, 3};
    QTest::newRow("down of the bottom one") << "down" << qint64(1) << 1 << std::vector<int>{1, 2, 3};
    QTest::newRow("bottom from the top") << "bottom" << qint64(3) << 1 << std::vector<int>{2, 3, 1};
    QTest::newRow("missing window") << "top" << qint64(99) << 0 << std::vector<int>{1, 2, 3};
    QTest::newRow("delete the middle") << "delete" << qint64(2) << 0 << std::vector<int>{1, 2};
    QTest::newRow("delete a missing id") << "delete" << qint64(99) << 0 << std::vector<int>{1, 2, 3};
}

void tst_WorkspaceModel::layerOperations()
{
    QFETCH(QString, op);
    QFETCH(qint64, wndID);
    QFETCH(int, result);
    QFETCH(std::vector<int>, layers);
    CScrnWidgetData data;
    for (int i = 1; i <= 3; ++i)
        data.addScrnWnd(kScrn, window(i, i, i));
    int got = 0;
    if (op == "top")
        got = data.wndMoveTop(kScrn, wndID);
    else if (op == "up")
        got = data.wndMoveUp(kScrn, wndID);
    else if (op == "down")
        got = data.wndMoveDown(kScrn, wndID);
    else if (op == "bottom")
        got = data.wndMoveBottom(kScrn, wndID);
    else
        data.deleteScrnWnd(kScrn, wndID);
    QCOMPARE(got, result);
    QCOMPARE(layersOf(data), layers);
}

void tst_WorkspaceModel::resetLayersSortsStably()
{
    CScrnWidgetData data;
    QCOMPARE(data.resetWndLayer(kScrn), 1);
    data.addScrnWnd(kScrn, window(1, 5));
    data.addScrnWnd(kScrn, window(2, 80));
    data.addScrnWnd(kScrn, window(3, 5));
    QCOMPARE(data.getScrnMaxLayer(kScrn), 80);
    QCOMPARE(data.resetWndLayer(kScrn), 4);
    const QList<sScrnWnd> windows = data.getScrnWnd(kScrn);
    QCOMPARE(windows.size(), 3);
    QCOMPARE(windows[0].wndID, qint64(1));
    QCOMPARE(windows[1].wndID, qint64(3));
    QCOMPARE(windows[2].wndID, qint64(2));
    QCOMPARE(layersOf(data), (std::vector<int>{1, 2, 3}));
}

void tst_WorkspaceModel::defaultCurrentScreen()
{
    CScrnWidgetData data;
    QVERIFY(!data.setDefCurScrn());
    data.addScrn(screen(1, "B"));
    data.addScrn(screen(2, "A"));
    data.addScrn(screen(3, "0", e_hide));
    data.SortScrnList();
    data.setCurScrnID(3);
    QVERIFY(data.setDefCurScrn());
    QCOMPARE(data.getCurScrnID(), qint64(2)); // first visible in name order
    QCOMPARE(data.getScrnCount(), 2);
    std::vector<sScrnSwitchBtn> buttons;
    data.getScrnList(buttons);
    QCOMPARE(int(buttons.size()), 2);
    QCOMPARE(buttons[0].name, QString("A"));

    CScrnWidgetData hidden;
    hidden.addScrn(screen(1, "A", e_hide));
    hidden.setCurScrnID(1);
    QVERIFY(hidden.setDefCurScrn());
    QCOMPARE(hidden.getCurScrnID(), qint64(0));
}

void tst_WorkspaceModel::unknownScreenDefaults()
{
    CScrnWidgetData data;
    data.addScrn(screen(1, "A"));
    QCOMPARE(data.getScrnSize(1), QSize(1920, 1080));
    QCOMPARE(data.getScrnRight(42), int(e_none));
    QCOMPARE(data.getScrnWndPos(1, 5), QRectF(0, 0, 0, 0));
    QVERIFY(!data.isCurLoopStart());
    QVERIFY(!data.getCurScrnOSDInfo(1).has_value());
}

// A list sent back replaces all the wall's loops: it fits only when it
// answers a read made after the answer of this client's last loop save of
// the wall. A save left unanswered holds every list back until it is
// settled (answered late, or given up); each save is counted.
void tst_WorkspaceModel::loopListFitsOnlyAfterTheLastSavesAnswer()
{
    using Clock = CScrnWidgetData::SaveClock;
    constexpr qint64 kOther = kScrn + 1;
    const Clock::time_point now = Clock::now();
    const Clock::time_point giveUp = now + std::chrono::seconds(30);
    CScrnWidgetData data;
    QVERIFY(data.loopListReadAfterLastSave(kScrn)); // no save: any list
    data.setLoopListHeld(kScrn, 5);
    QCOMPARE(data.loopListReadSerial(kScrn), quint64(5));

    // Answered: a list read before its answer lacks what it saved.
    data.noteLoopSave(kScrn, 10);
    QVERIFY(!data.loopListReadAfterLastSave(kScrn));
    data.setLoopListHeld(kScrn, 10);
    QVERIFY(data.loopListReadAfterLastSave(kScrn));
    QVERIFY(data.loopListReadAfterLastSave(kOther)); // saves are per wall

    // Unanswered: no list is known to hold it, whenever it was read.
    data.noteLoopSaveUnanswered(kScrn, giveUp);
    data.noteLoopSaveUnanswered(kScrn, giveUp + std::chrono::seconds(5));
    QCOMPARE(data.loopSaveCount(kScrn), quint64(3));
    QVERIFY(data.hasUnansweredLoopSave(kScrn));
    data.setLoopListHeld(kScrn, 20);
    QVERIFY(!data.loopListReadAfterLastSave(kScrn));
    QCOMPARE(data.nextLoopSaveGiveUp(), std::optional<Clock::time_point>(giveUp));
    QCOMPARE(data.settleLoopSaves(false, now, 30), std::vector<qint64>());
    // The first given up, the second still unanswered: held back still.
    QCOMPARE(data.settleLoopSaves(false, giveUp, 30), std::vector<qint64>());
    QVERIFY(!data.loopListReadAfterLastSave(kScrn));
    // No loop save open any more: settled, and read after from now on.
    QCOMPARE(data.settleLoopSaves(true, now, 40), std::vector<qint64>{kScrn});
    QVERIFY(!data.hasUnansweredLoopSave(kScrn));
    QCOMPARE(data.nextLoopSaveGiveUp(), std::nullopt);
    QVERIFY(!data.loopListReadAfterLastSave(kScrn)); // read at 20
    data.setLoopListHeld(kScrn, 40);
    QVERIFY(data.loopListReadAfterLastSave(kScrn));
    QCOMPARE(data.loopSaveCount(kScrn), quint64(3));
}

void tst_WorkspaceModel::presetRoundTrip()
{
    CScrnWidgetData data;
    data.addScrn(screen(kScrn, "wall"));
    data.setCurScrnID(kScrn);
    sScrnWnd wnd = window(5, 2, 1);
    wnd.signalID = 900;
    wnd.curPos = QRectF(10.5, 20, 100.4, 50);
    wnd.bMax = true;
    wnd.bLock = true;
    wnd.isSvep = true;
    data.addScrnWnd(kScrn, wnd);
    sScrnSpliteline lines;
    lines.onOff = false;
    lines.vHoriPos = {100, 200};
    lines.vVertiPos = {50};
    data.setScrnSpliteline(kScrn, lines);

    const sScrnScene scene = data.genCurScrnScene(77, QStringLiteral("预设"));
    QCOMPARE(scene.name, QStringLiteral("预设").toStdString());
    QCOMPARE(int(scene.vWndInfo.size()), 1);
    const sScrnWndInfo& info = scene.vWndInfo[0];
    // Edges round as QRectF::toRect: x 11, right round(110.9) = 111, so w 100.
    QCOMPARE(info.position.x, 11);
    QCOMPARE(info.position.w, 100);
    QVERIFY(info.bLocked && info.isSvep);
    QCOMPARE(int(scene.vSplitLine.size()), 3); // off lines are still saved
    QCOMPARE(scene.vSplitLine[0].direction, int(e_direct_hori));
    QCOMPARE(scene.vSplitLine[2].direction, int(e_direct_vert));

    data.setScrnScene(kScrn, scene);
    data.deleteAllScrnWnd(kScrn);
    QVERIFY(data.setSceneData2Scrn(77, kScrn));
    const auto opened = data.getScrnWnd(kScrn, 5);
    QVERIFY(opened.has_value());
    QCOMPARE(opened->curPos, QRectF(11, 20, 100, 50));
    QCOMPARE(opened->lastPos, opened->curPos);
    QVERIFY(!opened->bMax);
    QVERIFY(opened->bLock);
    QCOMPARE(opened->signalID, qint64(900));

    QVERIFY(data.setSceneData2Scrn(12345, kScrn));
    QVERIFY(data.getScrnWnd(kScrn).isEmpty());

    CScrnWidgetData fresh;
    fresh.setCurScrnID(3);
    QVERIFY(fresh.genCurScrnScene(1, "x").vSplitLine.empty());
    QVERIFY(fresh.isOpenSpliteline(3)); // the preset made a default record
}

void tst_WorkspaceModel::guideLineCells()
{
    CScrnWidgetData data;
    QVERIFY(data.getSplitRect(kScrn).empty());
    sScrnSpliteline lines;
    lines.vVertiPos = {640, 1280};
    data.setScrnSpliteline(kScrn, lines);
    const std::vector<QRect> cells = data.getSplitRect(kScrn);
    const std::vector<QRect> expected{QRect(0, 0, 640, 1080), QRect(640, 0, 640, 1080), QRect(1280, 0, 640, 1080)};
    QCOMPARE(cells, expected);

    lines.vHoriPos = {540};
    data.setScrnSpliteline(kScrn, lines);
    QCOMPARE(data.getSplitRect(kScrn)[1], QRect(0, 540, 640, 540)); // column-major

    QVERIFY(data.moveSplitelinePos(kScrn, 5, false, 10));
    QCOMPARE(data.getSplitlineCount(kScrn), 3);
    QVERIFY(!data.moveSplitelinePos(99, 0, false, 10));

    lines.onOff = false;
    data.setScrnSpliteline(kScrn, lines);
    QVERIFY(data.getSplitRect(kScrn).empty());
}

void tst_WorkspaceModel::evenGridNeedsARecord()
{
    CScrnWidgetData data;
    sScrnBasicInfo info = screen(kScrn, "wall");
    info.width = 1000;
    info.height = 1080;
    data.addScrn(info);
    data.setScrnSpliteline(kScrn, QSize(3, 2));
    QCOMPARE(data.getSplitlineCount(kScrn), 0);
    QVERIFY(data.isOpenSpliteline(kScrn));
    data.setScrnSpliteline(kScrn, QSize(3, 2));
    std::vector<int> verti;
    std::vector<int> hori;
    data.getSplitLinePos(kScrn, verti, hori);
    QCOMPARE(verti, (std::vector<int>{333, 666}));
    QCOMPARE(hori, (std::vector<int>{540}));
}

void tst_WorkspaceModel::snappingDistance_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("distance");
    QTest::newRow("half") << 0.5f << 12;
    QTest::newRow("one") << 1.0f << 6;
    QTest::newRow("double") << 2.0f << 3;
    QTest::newRow("twenty: never 0") << 20.0f << 1;
    QTest::newRow("zero counts as one") << 0.0f << 6;
    QTest::newRow("negative counts as one") << -2.0f << 6;
}

void tst_WorkspaceModel::snappingDistance()
{
    QFETCH(float, scale);
    QFETCH(int, distance);
    g_dpi = 1.0f;
    CLayerOperation op;
    op.initBackupLayerData({}, scale);
    QCOMPARE(op.attractionPixel(), distance);
}

// A fixed window at (100, 100, 200, 200); the dragged one starts at
// (400, 130, 100, 100), no horizontal edge near any other, and is moved to
// the proposed left edge.
void tst_WorkspaceModel::snapping_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("wallWidth");
    QTest::addColumn<qreal>("proposedX");
    QTest::addColumn<bool>("snapped");
    QTest::addColumn<qreal>("resultX");
    QTest::newRow("4 px right of the edge snaps") << 1.0f << 1920 << qreal(304) << true << qreal(300);
    QTest::newRow("4 px left of the edge snaps") << 1.0f << 1920 << qreal(296) << true << qreal(300);
    QTest::newRow("6 px is near but not close enough") << 1.0f << 1920 << qreal(306) << false << qreal(306);
    QTest::newRow("10 px at half scale snaps") << 0.5f << 1920 << qreal(310) << true << qreal(300);
    QTest::newRow("4 px at double scale stays") << 2.0f << 1920 << qreal(304) << false << qreal(304);
    QTest::newRow("2 px at double scale snaps") << 2.0f << 1920 << qreal(302) << true << qreal(300);
    QTest::newRow("snap past the wall is refused") << 1.0f << 390 << qreal(304) << false << qreal(304);
    QTest::newRow("wall edge itself") << 1.0f << 1920 << qreal(1823) << true << qreal(1820);
}

void tst_WorkspaceModel::snapping()
{
    QFETCH(float, scale);
    QFETCH(int, wallWidth);
    QFETCH(qreal, proposedX);
    QFETCH(bool, snapped);
    QFETCH(qreal, resultX);
    g_dpi = 1.0f;
    CLayerOperation op;
    op.setBackWidth(wallWidth);
    op.setBackHeight(1080);
    op.initBackupLayerData({QRectF(100, 100, 200, 200), QRectF(400, 130, 100, 100)}, scale);
    QRectF rect(proposedX, 130, 100, 100);
    QCOMPARE(op.moveLayerAttraction(0, 0, 1, rect), snapped);
    QCOMPARE(rect.x(), resultX);
    QCOMPARE(rect.y(), qreal(130));
}

void tst_WorkspaceModel::lookUpsReturnCopies()
{
    CScrnWidgetData data;
    data.addScrnWnd(kScrn, window(1, 1));
    QList<sScrnWnd> held = data.getScrnWnd(kScrn);
    data.setScrnWndPos(kScrn, 1, QRectF(1, 2, 3, 4));
    data.deleteAllScrnWnd(kScrn);
    QCOMPARE(held.size(), 1);
    QCOMPARE(held[0].curPos, QRectF(0, 0, 400, 400));
}

void tst_WorkspaceModel::readersSeeWholeReplies()
{
    // The observer rebuilds the model on a thread of its own, as on the
    // socket thread: the screen list, then the screen's reply, alternating
    // between two layouts. The reader (the page's thread) must see either
    // one whole reply or the other, never a mix or a half-built list.
    CScrnWidgetData data;
    CScrnWidgetObserver observer(&data);
    sScrnInfoList list;
    list.vScrnInfo = {screenReply(0), screenReply(0)};
    list.vScrnInfo[1].scrnID = kScrn + 1;
    const sScrnInfo replies[] = {screenReply(3), screenReply(6)};
    observer.responseData(server_send2host_scrn_basic_list, &list, 0);

    std::atomic<bool> stop{false};
    std::atomic<int> rebuilds{0};
    std::thread socketThread([&] {
        for (int round = 0; !stop.load(); ++round) {
            if (round % 4 == 0)
                observer.responseData(server_send2host_scrn_basic_list, &list, 0);
            sScrnInfo reply = replies[round % 2];
            observer.responseData(server_send2host_onescrn, &reply, 0);
            ++rebuilds;
        }
    });

    QStringList faults;
    QSet<int> layoutsSeen;
    QElapsedTimer clock;
    clock.start();
    // At least 100 ms, longer until both layouts were read over a few
    // rebuilds (a busy machine may run the rebuilding thread seldom; only a
    // hang reaches the ceiling).
    while (faults.size() < 5
           && (clock.elapsed() < 100
               || ((layoutsSeen.size() < 2 || rebuilds.load() < 20) && clock.elapsed() < kStateWaitMs))) {
        // Single calls each see one whole state.
        const QList<sScrnWnd> windows = data.getScrnWnd(kScrn);
        QString fault = disagreement(windows, QSize(), -1, -1);
        std::vector<sScrnSwitchBtn> buttons;
        data.getScrnList(buttons);
        if (buttons.size() != 2 || data.getScrnCount() != 2)
            fault += QStringLiteral(" screen list of %1").arg(buttons.size());
        // A sequence of reads under the batch lock agrees with itself.
        {
            auto lock = data.lockBatch();
            const QList<sScrnWnd> held = data.getScrnWnd(kScrn);
            fault += disagreement(held, data.getScrnSize(kScrn), data.getScrnMaxLayer(kScrn),
                                  data.getSplitlineCount(kScrn));
            for (const sScrnWnd& wnd : held) {
                if (data.getScrnWndPos(kScrn, wnd.wndID) != wnd.curPos
                    || data.getWndLayer(kScrn, wnd.wndID) != wnd.layer)
                    fault += QStringLiteral(" window %1 changed under the lock").arg(wnd.wndID);
            }
            if (!held.isEmpty())
                layoutsSeen.insert(held.size());
        }
        if (!fault.isEmpty())
            faults << fault;
        std::this_thread::yield(); // lets the rebuilds in
    }
    stop = true;
    socketThread.join();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Both layouts were read, so the reads really ran between rebuilds.
    QCOMPARE(layoutsSeen, (QSet<int>{3, 6}));
}

// A window created, moved or closed, and a description of its wall that
// lacks the change (or, `held`, holds it as asked), each request going
// through the book of open requests as the sender and the link hand it:
// written in the order `steps` names, the change answered or not, its code's
// patience passed or not when the description comes. Only a read written
// after the change, and after its own answer or past its patience, decides
// what is drawn; a read written before it, or a change not written yet,
// leaves the change as asked, and a refusal takes a window off at once. A
// change given up with its connection stays as asked, a creation awaited,
// until a read on the next connection written past its patience.
// A change settled by the wrong read shows in what the wall holds.
void tst_WorkspaceModel::windowChangesOverADescription_data()
{
    QTest::addColumn<QString>("change"); // created, moved, closed
    // R read written, C change written, c change asked but not written,
    // A its answer (done), F its refusal, X the connection ended (the next
    // comes up), K the book no longer keeps it; the description answers
    // the read.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("patient"); // the change's patience has not passed
    QTest::addColumn<bool>("held");    // the description holds the change
    QTest::addColumn<bool>("shown");   // the window changed is on the wall
    QTest::addColumn<int>("x");        // its left edge then
    QTest::addColumn<bool>("settled"); // no change of the wall is left
    QTest::addColumn<bool>("notHeld"); // told: the manager does not hold the window

    QTest::newRow("created, read before it") << "created" << "RC" << false << false << true << 500 << false << false;
    QTest::newRow("created, unanswered, read after it, patient")
        << "created" << "CR" << true << false << true << 500 << false << false;
    QTest::newRow("created, unanswered, read after its patience, not held")
        << "created" << "CR" << false << false << false << 0 << true << true;
    QTest::newRow("created, unanswered, read after its patience, held")
        << "created" << "CR" << false << true << true << 500 << true << false;
    QTest::newRow("created, not written, read after")
        << "created" << "cR" << false << false << true << 500 << false << false;
    QTest::newRow("created, read before its answer") << "created" << "CRA" << true << false << true << 500 << false
                                                     << false;
    QTest::newRow("created, answer before the read written before it")
        << "created" << "RCA" << false << false << true << 500 << false << false;
    QTest::newRow("created, read written after its answer")
        << "created" << "CAR" << true << false << false << 0 << true << false;
    QTest::newRow("created, refused late") << "created" << "CRF" << true << false << false << 0 << true << false;
    // Given up with its connection, the manager may carry it out still: a
    // read on the next connection decides only once its patience passed.
    QTest::newRow("created, connection ended, read on the next, patient")
        << "created" << "CXR" << true << false << true << 500 << false << false;
    QTest::newRow("created, connection ended, read on the next after its patience, not held")
        << "created" << "CXR" << false << false << false << 0 << true << true;
    QTest::newRow("created, connection ended, read on the next after its patience, held")
        << "created" << "CXR" << false << true << true << 500 << true << false;
    QTest::newRow("moved, read before it") << "moved" << "RC" << false << false << true << 300 << false << false;
    QTest::newRow("moved, read after it, patient") << "moved" << "CR" << true << false << true << 300 << false << false;
    QTest::newRow("moved, read after its patience") << "moved" << "CR" << false << false << true << 0 << true << false;
    // K: the book no longer keeps the change (later ones pushed it out): the
    // next read settles it, never laid over the wall for good.
    QTest::newRow("moved, no longer kept, read after it") << "moved" << "CKR" << true << false << true << 0 << true
                                                          << false;
    // No answer of a close reaches the client: its patience alone settles it.
    QTest::newRow("closed, read before it") << "closed" << "RC" << false << false << false << 0 << false << false;
    QTest::newRow("closed, read after it, patient") << "closed" << "CR" << true << false << false << 0 << false
                                                    << false;
    QTest::newRow("closed, read after its patience") << "closed" << "CR" << false << false << true << 0 << true
                                                     << false;
}

void tst_WorkspaceModel::windowChangesOverADescription()
{
    QFETCH(QString, change);
    QFETCH(QString, steps);
    QFETCH(bool, patient);
    QFETCH(bool, held);
    QFETCH(bool, shown);
    QFETCH(int, x);
    QFETCH(bool, settled);
    QFETCH(bool, notHeld);
    constexpr qint64 kWall = 1;
    constexpr quint64 kLink = 8001;
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    // Frames handed over are written by the test, in the order of the case.
    COpenRequests::Writer writer = requests.setWriter([](const QByteArray&, quint64) {});
    requests.setRenewTimings(patient ? 600000 : 0, -1);
    const auto restore = qScopeGuard([&requests, &writer] {
        requests.setWriter(std::move(writer));
        requests.setRenewTimings(-1, -1);
        requests.forgetAll();
    });
    quint64 link = kLink;
    requests.linkUp(link);
    const QByteArray body = QByteArrayLiteral("{\"scrnID\":1}");

    CScrnWidgetData model;
    CScrnWidgetObserver observer(&model);
    QSignalSpy toldNotHeld(&observer, &CScrnWidgetObserver::wndCreateNotHeld);
    const sScrnWnd kept(10, 100, QRect(0, 0, 400, 300), QRect(0, 0, 400, 300), 1, 1);
    model.addScrnWnd(kWall, kept);
    const bool created = change == QLatin1String("created");
    const qint64 wndID = created ? 20 : 10;
    const sScrnWnd asked(20, 101, QRect(500, 0, 400, 300), QRect(500, 0, 400, 300), 2, 2);
    const int code = created ? host_create_scrnwnd : change == QLatin1String("moved") ? host_set_wndpos
                                                                                     : host_delete_scrnwnd;
    quint64 read = 0;
    quint64 asking = 0;
    auto answerChange = [&](int res) {
        sResultOnly placeholder;
        observer.responseData(code + kReplyCodeOffset, &placeholder, res);
        requests.replied(code + kReplyCodeOffset, &placeholder, res, false, 0);
        QCoreApplication::processEvents();
    };
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'R': {
            COpenRequests::sAsk ask;
            ask.requestCode = host_get_onescrn;
            ask.scrnID = kWall;
            ask.command = false;
            ask.pairedByWall = true;
            ask.frame = FrameHeader::build(host_get_onescrn, 0, body);
            read = requests.ask(ask).serial;
            requests.written(read, link);
            break;
        }
        case 'C':
        case 'c': {
            // As the canvas and the sender do.
            COpenRequests::sAsk ask;
            ask.requestCode = code;
            ask.scrnID = kWall;
            if (created)
                ask.answerTo = COpenRequests::EAnswerTo::Waiter; // its wait has passed
            ask.frame = FrameHeader::build(code, 0, body);
            asking = requests.ask(ask).serial;
            if (created) {
                model.addScrnWnd(kWall, asked);
                model.noteWndCreateAsked(kWall, asked);
                QCOMPARE(model.bindWndCreate(kWall, 20, asking), std::nullopt);
            } else if (change == QLatin1String("moved")) {
                model.setScrnWndPos(kWall, 10, QRectF(300, 0, 400, 300));
                model.noteWndMoved(kWall, 10, asking);
            } else {
                model.deleteScrnWnd(kWall, 10);
                model.noteWndClosed(kWall, 10, asking);
            }
            if (step == QLatin1Char('C'))
                requests.written(asking, link);
            break;
        }
        case 'A':
            answerChange(0);
            break;
        case 'F':
            answerChange(-1);
            break;
        case 'K':
            requests.forgetChanges();
            break;
        case 'X':
            requests.linkEnded(link);
            requests.linkUp(++link);
            QCoreApplication::processEvents(); // the give-up comes queued
            break;
        }
    }
    if (created)
        QCOMPARE(model.isWndAwaited(kWall, 20), !steps.contains(QLatin1Char('A')) && !steps.contains(QLatin1Char('F')));

    // The manager's description, answering the read.
    sScrnInfo described;
    described.scrnID = kWall;
    described.name = "wall";
    auto windowInfo = [](const sScrnWnd& wnd) {
        sScrnWndInfo info;
        info.wndID = wnd.wndID;
        info.signalID = wnd.signalID;
        info.index = wnd.index;
        info.wndLayer = wnd.layer;
        info.position = {int(wnd.curPos.x()), int(wnd.curPos.y()), int(wnd.curPos.width()), int(wnd.curPos.height())};
        return info;
    };
    if (!(held && change == QLatin1String("closed")))
        described.vScrnWndInfo.push_back(windowInfo(kept));
    if (held && created)
        described.vScrnWndInfo.push_back(windowInfo(asked));
    observer.responseData(server_send2host_onescrn, &described, 0);
    requests.replied(server_send2host_onescrn, &described, 0, false, 0);

    const std::optional<sScrnWnd> wnd = model.getScrnWnd(kWall, wndID);
    QCOMPARE(wnd.has_value(), shown);
    if (shown)
        QCOMPARE(qRound(wnd->curPos.x()), x);
    // The window held stays as the manager holds it unless it was changed.
    if (created)
        QVERIFY(model.getScrnWnd(kWall, 10));
    QCOMPARE(model.wndAskCount(kWall) == 0, settled);
    QCOMPARE(toldNotHeld.count(), notHeld ? 1 : 0);
    if (created)
        QVERIFY(!model.isWndAwaited(kWall, 20) || !settled);
}

// The stacking, a window's lock, kept ratio or signal, the guide lines, and
// the whole wall after a recall or a clear, as the canvas and the job note
// them: a description read before the change never draws over it; one
// read after its patience passed is the manager's word.
void tst_WorkspaceModel::wallChangesOverADescription_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("readAfter"); // else read before the change
    for (const char* change : {"stacking", "lock", "kept ratio", "signal", "guide lines", "recall", "clear"}) {
        QTest::addRow("%s, read before it", change) << QString::fromLatin1(change) << false;
        QTest::addRow("%s, read after its patience", change) << QString::fromLatin1(change) << true;
    }
}

void tst_WorkspaceModel::wallChangesOverADescription()
{
    QFETCH(QString, change);
    QFETCH(bool, readAfter);
    constexpr qint64 kWall = 1;
    constexpr quint64 kLink = 8101;
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    COpenRequests::Writer writer = requests.setWriter([](const QByteArray&, quint64) {});
    requests.setRenewTimings(0, -1); // a read written after a change shows it
    const auto restore = qScopeGuard([&requests, &writer] {
        requests.setWriter(std::move(writer));
        requests.setRenewTimings(-1, -1);
        requests.forgetAll();
    });
    requests.linkUp(kLink);
    const QByteArray body = QByteArrayLiteral("{\"scrnID\":1}");
    CScrnWidgetData model;
    CScrnWidgetObserver observer(&model);
    const sScrnWnd lower(10, 100, QRect(0, 0, 400, 300), QRect(0, 0, 400, 300), 1, 1);
    const sScrnWnd upper(11, 101, QRect(200, 100, 400, 300), QRect(200, 100, 400, 300), 2, 2);
    model.addScrnWnd(kWall, lower);
    model.addScrnWnd(kWall, upper);
    sScrnSpliteline held;
    held.vHoriPos = {540};
    model.setScrnSpliteline(kWall, held);
    // What the case changes, as the page draws it.
    const auto drawn = [&]() -> QString {
        QStringList wnds;
        std::vector<sScrnWnd> byLayer;
        for (const sScrnWnd& wnd : model.getScrnWnd(kWall))
            byLayer.push_back(wnd);
        std::sort(byLayer.begin(), byLayer.end(), [](const sScrnWnd& a, const sScrnWnd& b) { return a.layer < b.layer; });
        for (const sScrnWnd& wnd : byLayer)
            wnds << QStringLiteral("%1:%2%3%4").arg(wnd.wndID).arg(wnd.signalID).arg(wnd.bLock ? "L" : "").arg(wnd.bKeepRatio ? "R" : "");
        std::vector<int> vertical;
        std::vector<int> horizontal;
        model.getSplitLinePos(kWall, vertical, horizontal);
        QStringList lines;
        for (int y : horizontal)
            lines << QString::number(y);
        return wnds.join(QLatin1Char(' ')) + QStringLiteral(" | ") + lines.join(QLatin1Char(' '));
    };
    const QString before = drawn();

    const auto readWall = [&] {
        COpenRequests::sAsk ask;
        ask.requestCode = host_get_onescrn;
        ask.scrnID = kWall;
        ask.command = false;
        ask.pairedByWall = true;
        ask.frame = FrameHeader::build(host_get_onescrn, 0, body);
        const quint64 read = requests.ask(ask).serial;
        requests.written(read, kLink);
    };
    if (!readAfter)
        readWall();
    // The change, noted before it is sent and bound once sent (a recall and a
    // clear once done), as the page and the job do.
    int code = 0;
    quint64 noteId = 0;
    if (change == QLatin1String("stacking")) {
        code = host_set_wndlayer;
        model.wndMoveUp(kWall, 10);
        noteId = model.noteWndLayersAsked(kWall, {{10, model.getWndLayer(kWall, 10)}, {11, model.getWndLayer(kWall, 11)}});
    } else if (change == QLatin1String("lock")) {
        code = host_set_wndlock;
        noteId = model.noteWndLookAsked(kWall, 10, CScrnWidgetData::EWndLook::Lock, 1);
        model.setScrnWndLock(kWall, 10, true);
    } else if (change == QLatin1String("kept ratio")) {
        code = host_set_wnd_keep_whRatio;
        noteId = model.noteWndLookAsked(kWall, 10, CScrnWidgetData::EWndLook::KeepRatio, 1);
        model.SetWndIsKeepWHRatio(kWall, 10, true);
    } else if (change == QLatin1String("signal")) {
        code = host_replace_wnd_signal;
        noteId = model.noteWndLookAsked(kWall, 10, CScrnWidgetData::EWndLook::Signal, 555);
        model.setScrnWndSignal(kWall, 10, 555);
    } else if (change == QLatin1String("guide lines")) {
        code = host_set_scrnspliteline;
        sScrnSpliteline asked;
        asked.vHoriPos = {200, 800};
        model.setScrnSpliteline(kWall, asked);
        noteId = model.noteLinesAsked(kWall, asked);
    } else {
        code = change == QLatin1String("recall") ? host_apply_scrn_scene : host_clear_scrn;
        model.deleteAllScrnWnd(kWall);
        if (change == QLatin1String("recall"))
            model.addScrnWnd(kWall, sScrnWnd(30, 102, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1, 1));
    }
    COpenRequests::sAsk ask;
    ask.requestCode = code;
    ask.scrnID = kWall;
    ask.frame = FrameHeader::build(code, 0, body);
    const quint64 serial = requests.ask(ask).serial;
    requests.written(serial, kLink);
    if (noteId != 0) {
        model.bindWndAsk(noteId, serial);
    } else {
        sResultOnly placeholder; // done
        requests.replied(code + kReplyCodeOffset, &placeholder, 0, false, 0);
        model.noteWallReplaced(kWall, serial);
    }
    const QString asked = drawn();
    QVERIFY(asked != before);
    if (readAfter)
        readWall();

    // The manager's description, as it was before the change, answers the read.
    sScrnInfo described;
    described.scrnID = kWall;
    described.name = "wall";
    for (const sScrnWnd& wnd : {lower, upper}) {
        sScrnWndInfo info;
        info.wndID = wnd.wndID;
        info.signalID = wnd.signalID;
        info.index = wnd.index;
        info.wndLayer = wnd.layer;
        info.position = {int(wnd.curPos.x()), int(wnd.curPos.y()), int(wnd.curPos.width()), int(wnd.curPos.height())};
        described.vScrnWndInfo.push_back(info);
    }
    described.vLineInfo.push_back(sCusSplitLine{e_direct_hori, 540});
    observer.responseData(server_send2host_onescrn, &described, 0);
    requests.replied(server_send2host_onescrn, &described, 0, false, 0);

    QCOMPARE(drawn(), readAfter ? before : asked);
    QCOMPARE(model.wndAskCount(kWall), readAfter ? 0 : 1);
}

QTEST_GUILESS_MAIN(tst_WorkspaceModel)
#include "tst_workspacemodel.moc"
