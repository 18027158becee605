#include "core/clayeroperation.h"
#include "core/cscrnwidgetdata.h"
#include "globaldef.h"
#include "observer/cscrnwidgetobserver.h"
#include "statewait.h"

#include <QElapsedTimer>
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

// A window created, moved or closed, then a description of its wall that
// lacks the change: answering a read asked before the change was settled,
// after it, or of no known read (0). The change stays laid over it until a
// read asked after it is settled (a move or close handed over, a creation
// answered or given up); a creation awaiting its answer is settled by no
// read, and one refused is taken off the wall, early or late.
void tst_WorkspaceModel::windowChangesOverADescription_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("read");   // -1 asked before the change was settled, 1 after, 0 not known
    QTest::addColumn<bool>("shown"); // the window changed is on the wall
    QTest::addColumn<int>("x");      // its left edge then
    QTest::newRow("created, awaited, read before") << "awaited" << -1 << true << 500;
    QTest::newRow("created, awaited, read after") << "awaited" << 1 << true << 500;
    QTest::newRow("created, answered, read before") << "answered" << -1 << true << 500;
    QTest::newRow("created, answered, read after") << "answered" << 1 << false << 0;
    QTest::newRow("created, answered, read not known") << "answered" << 0 << true << 500;
    QTest::newRow("created, given up, read before") << "given up" << -1 << true << 500;
    QTest::newRow("created, given up, read after") << "given up" << 1 << false << 0;
    QTest::newRow("created, refused late") << "refused" << -1 << false << 0;
    QTest::newRow("created, refused before bound") << "refused early" << -1 << false << 0;
    QTest::newRow("created then moved, read before") << "created, moved" << -1 << true << 700;
    QTest::newRow("moved, read before") << "moved" << -1 << true << 300;
    QTest::newRow("moved, read after") << "moved" << 1 << true << 0;
    QTest::newRow("moved, read not known") << "moved" << 0 << true << 300;
    QTest::newRow("closed, read before") << "closed" << -1 << false << 0;
    QTest::newRow("closed, read after") << "closed" << 1 << true << 0;
}

void tst_WorkspaceModel::windowChangesOverADescription()
{
    QFETCH(QString, change);
    QFETCH(int, read);
    QFETCH(bool, shown);
    QFETCH(int, x);
    constexpr qint64 kWall = 1;
    constexpr quint64 kRequest = 7; // the creation's serial
    constexpr quint64 kNext = 100;  // the next serial once the change is settled
    CScrnWidgetData model;
    const sScrnWnd held(10, 100, QRect(0, 0, 400, 300), QRect(0, 0, 400, 300), 1, 1);
    model.addScrnWnd(kWall, held);
    const bool created = change != QLatin1String("moved") && change != QLatin1String("closed");
    const qint64 wndID = created ? 20 : 10;
    if (created) {
        const sScrnWnd wnd(20, 101, QRect(500, 0, 400, 300), QRect(500, 0, 400, 300), 2, 2);
        model.addScrnWnd(kWall, wnd);
        model.noteWndCreateAsked(kWall, wnd);
        if (change == QLatin1String("refused early")) {
            QVERIFY(!model.wndCreateAnswered(kRequest, -1, kNext)); // not bound yet: kept for the bind
            QCOMPARE(model.bindWndCreate(kWall, 20, kRequest, kNext), std::optional<qint64>(20));
        } else {
            QCOMPARE(model.bindWndCreate(kWall, 20, kRequest, kNext), std::nullopt);
        }
        if (change == QLatin1String("answered")) {
            const auto answer = model.wndCreateAnswered(kRequest, 0, kNext);
            QVERIFY(answer && answer->wndID == 20 && !answer->refused);
        } else if (change == QLatin1String("refused")) {
            const auto answer = model.wndCreateAnswered(kRequest, -1, kNext);
            QVERIFY(answer && answer->wndID == 20 && answer->refused);
            QVERIFY(!model.getScrnWnd(kWall, 20));
        } else if (change == QLatin1String("given up")) {
            QVERIFY(model.wndCreateGivenUp(kRequest, kNext));
        } else if (change == QLatin1String("created, moved")) {
            model.setScrnWndPos(kWall, 20, QRectF(700, 0, 400, 300));
            model.noteWndMoved(kWall, 20, kNext);
        }
    } else if (change == QLatin1String("moved")) {
        model.setScrnWndPos(kWall, 10, QRectF(300, 0, 400, 300));
        model.noteWndMoved(kWall, 10, kNext);
    } else {
        model.deleteScrnWnd(kWall, 10);
        model.noteWndClosed(kWall, 10, kNext);
    }
    QCOMPARE(model.isWndAwaited(kWall, 20),
             created && change != QLatin1String("refused") && change != QLatin1String("refused early")
                 && change != QLatin1String("answered") && change != QLatin1String("given up"));

    // The manager's description, which lacks the change.
    {
        auto lock = model.lockBatch();
        model.deleteAllScrnWnd(kWall);
        model.addScrnWnd(kWall, held);
        model.overlayWndAsks(kWall, read < 0 ? kNext - 1 : read > 0 ? kNext : 0);
    }
    const std::optional<sScrnWnd> wnd = model.getScrnWnd(kWall, wndID);
    QCOMPARE(wnd.has_value(), shown);
    if (shown)
        QCOMPARE(qRound(wnd->curPos.x()), x);
    // The window held stays as the manager holds it unless it was changed.
    if (created)
        QVERIFY(model.getScrnWnd(kWall, 10));
    // A change settled is forgotten; one that is not stays for the next description.
    const bool settled = read > 0 && change != QLatin1String("awaited");
    if (settled || change.startsWith(QLatin1String("refused")))
        QCOMPARE(model.wndAskCount(kWall), 0);
    else
        QVERIFY(model.wndAskCount(kWall) > 0);
}

QTEST_GUILESS_MAIN(tst_WorkspaceModel)
#include "tst_workspacemodel.moc"
