// The wall canvas on the stand-in video-wall page against the fake manager,
// on a private Xvfb: drops, drags, the window menu, locks and closes, the
// window limit and the pictures the items draw.
#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "core/dragpayload.h"
#include "dialog/customUI/creplacesignaltips.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "statewait.h"
#include "tst_wallcanvas_page.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndmovingwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "dialog/scrn/scrndialog/wndvolumeslider.h"
#include "dialog/signalList/csignalclipdlg.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "fakemanagerprocess.h"
#include "previewthreads.h"
#include "player/WebMediaStream.h"
#include "player/crenderthread.h"
#include "player/playutils.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "testlink.h"
#include "teststreams.h"
#include "ui/ctreeview.h"
#include "ui/lineedit.h"
#include "ui/multiiconwidget.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QWidgetAction>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

constexpr qint64 kGuideWall = 11; // 3840 x 2160, 2 x 2 guides, two windows
constexpr qint64 kPlainWall = 12; // 3840 x 2160, no guides, one window
constexpr qint64 kEmptyWall = 13; // 1920 x 1080, empty
constexpr qint64 kSignalA = 301;
constexpr qint64 kSignalB = 302;
constexpr qint64 kCrop = 307; // crop of 301
constexpr qint64 kCamera = 401;
constexpr int kShortReplyMs = 300;

QJsonObject window(qint64 id, qint64 signal, QRect r, int index, int layer, bool locked = false)
{
    return QJsonObject{{"wndID", id},          {"signalID", signal}, {"x", r.x()},         {"y", r.y()},
                       {"w", r.width()},       {"h", r.height()},    {"index", index},     {"layer", layer},
                       {"isLocked", locked},   {"keepRatio", false}, {"isAudioOutput", false},
                       {"isSvep", false},      {"contrastLine", false}};
}

QJsonObject screen(qint64 id, int w, int h, QJsonArray lines, QJsonArray windows)
{
    return QJsonObject{{"scrnID", id}, {"name", QStringLiteral("wall %1").arg(id)}, {"width", w}, {"height", h},
                       {"splitLine", lines}, {"wndInfo", windows}};
}

QJsonObject signal(qint64 id, const QString& name, qint64 source = 0, const QString& url = QString())
{
    return QJsonObject{{"signalID", id},    {"sourceID", source},   {"signalName", name}, {"signalType", 0},
                       {"status", 2},       {"streamUrl", url},     {"sourceWidth", 1920}, {"sourceHeight", 1080},
                       {"clipEnable", source != 0}, {"x", 0}, {"y", 0}, {"w", 0}, {"h", 0}, {"audioType", 0}, {"volume", 50}};
}

QJsonObject installation(const QString& redUrl)
{
    const QJsonArray guides{QJsonObject{{"direction", 1}, {"pos", 1080}}, QJsonObject{{"direction", 0}, {"pos", 1920}}};
    return QJsonObject{
        {"screens",
         QJsonArray{screen(kGuideWall, 3840, 2160, guides,
                           {window(1101, kSignalA, QRect(0, 0, 1920, 1080), 1, 1),
                            window(1102, kSignalB, QRect(1920, 1080, 1920, 1080), 2, 2)}),
                    screen(kPlainWall, 3840, 2160, {}, {window(1201, kSignalA, QRect(1000, 600, 1600, 900), 1, 1)}),
                    screen(kEmptyWall, 1920, 1080, {}, {})}},
        {"signals", QJsonArray{signal(kSignalA, "alpha", 0, redUrl), signal(kSignalB, "beta"),
                               signal(kCrop, "cut-alpha", kSignalA), signal(303, "gamma")}},
        {"signalGroups", QJsonArray{}},
        {"cameras", QJsonArray{QJsonObject{{"signalID", kCamera}, {"name", "gate"}, {"mainStream", ""}, {"subStream", ""}}}}};
}

QMimeData* payload(qint64 signalID, int width = 164)
{
    auto* mime = new QMimeData;
    DragPayload::setSignalText(*mime, signalID);
    DragPayload::setSize(*mime, width);
    return mime;
}


// Columns of a picture's strip [top, bottom] that hold something bright:
// icon strokes and text on the menu's dark background.
QVector<bool> inkColumns(const QImage& image, int left, int right, int top, int bottom)
{
    QVector<bool> ink(right - left + 1, false);
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom && !ink[x - left]; ++y) {
            const QColor c = image.pixelColor(x, y);
            ink[x - left] = qGray(c.rgb()) * c.alphaF() > 110;
        }
    }
    return ink;
}

// The first column of ink, and the first column of ink after a gap of at
// least minGap empty columns behind it: an icon's and its text's left edge.
QPair<int, int> iconAndTextLeft(const QVector<bool>& ink, int minGap)
{
    int icon = ink.indexOf(true);
    if (icon < 0)
        return {-1, -1};
    int gap = 0;
    for (int x = icon; x < ink.size(); ++x) {
        if (!ink[x]) {
            ++gap;
        } else {
            if (gap >= minGap)
                return {icon, x};
            gap = 0;
        }
    }
    return {icon, -1};
}

QString toString(const QList<int>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}

// Left edge of the drawn part of an icon at 16 x 16.
int svgInkLeft(const QString& path)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(path).render(&painter, QRectF(0, 0, 16, 16));
    painter.end();
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            if (qAlpha(image.pixel(x, y)) > 110)
                return x;
        }
    }
    return -1;
}
} // namespace

class tst_WallCanvas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void treePayloadOpensWindow();
    void dropRectangles_data();
    void dropRectangles();
    void holdArmsAndReplaces();
    void refusedPayloads();
    void dragEndsWithoutMarks_data();
    void dragEndsWithoutMarks();
    void replaceTipGoesWithItsWindow();
    void dragSendsOneMoveAtRelease();
    void windowLimitAndLayers();
    void creationFollowsItsAnswer_data();
    void creationFollowsItsAnswer();
    void menuEntries_data();
    void menuEntries();
    void menuRequests();
    void menuRowsLineUp();
    void lockAndClose();
    void closeFromMenuAndTitleButton();
    void rebuildDuringLockAnimation_data();
    void rebuildDuringLockAnimation();
    void cropFromMenu();
    void volumeSliderPlacement();
    void itemShowsLiveRedFrame();
    void noSignalTextBesideItsIcon_data();
    void noSignalTextBesideItsIcon();
    void itemKeepsLastFrameWhileStreamReopens();
    void tickRepaintsOnlyChangedItems();
    void bannerStepsAtItsOwnRate_data();
    void bannerStepsAtItsOwnRate();
    void idleBannerLeavesPreviewsAlone();
    void bannerOverWindows_data();
    void bannerOverWindows();
    void bannerStepRepaintsOnlyItsText();

private:
    bool showWall(qint64 scrnID);
    // Makes a scrolling banner across the top 160 wall pixels of the guide
    // wall the current OSD and lays the canvas out again.
    void putBanner(qint64 osdID, int alpha);
    QList<QJsonObject> waitForBodies(int code, int count = 1)
    {
        QList<QJsonObject> bodies;
        // The caller judges what arrived; the warning says why it is short.
        if (!QTest::qWaitFor([&] { return (bodies = m_manager.bodies(code)).size() >= count; }, kStateWaitMs))
            qWarning("%d of %d requests %d arrived", int(bodies.size()), count, code);
        return bodies;
    }
    CScrnViewWidget* canvas() const { return m_page->canvas(); }
    CScrnWidgetData* data() const { return m_page->scrnData(); }
    void dragTo(const QPoint& pos, QMimeData* mime, bool drop);
    // A drag event as the window system hands it over: to the page's window,
    // which gives it to the widget under pos (page pixels) that takes drops,
    // and sends that widget its leave when the pointer goes elsewhere.
    void windowDrag(QEvent::Type type, const QPoint& pos, QMimeData* mime);

    FakeManagerProcess m_manager;
    RtspTestServer m_streams; // signal 301 plays solid red
    std::unique_ptr<MainWindow> m_main; // the kit's dialogs attach to it
    std::unique_ptr<WallCanvasPage> m_page;
};

void tst_WallCanvas::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The test drives its own page; the main window's pages would fetch the
    // same walls and stores and rebuild the items under the test's feet.
    for (int slot = 0; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    m_main = std::make_unique<MainWindow>();
    QVERIFY(m_streams.start({"signal301=ff0000"}));
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), m_manager.tcpPort()));
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
}

void tst_WallCanvas::init()
{
    // Awaited replies may be slow on a busy machine; only the tests of a
    // missing reply shorten the time-out.
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
    CConfig::getInstance()->setScrnPreviewOpen(false);
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(m_streams.url("signal301"))}}));
    m_page = std::make_unique<WallCanvasPage>();
    m_page->resize(1200, 700); // the canvas viewport fits 3840 x 2160 at 0.25
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QSignalSpy shown(m_page.get(), &WallCanvasPage::scrnShown);
    m_page->updateWidget();
    QVERIFY(shown.wait(kStateWaitMs));
    QCOMPARE(shown[0][0].toLongLong(), kGuideWall);
    QTRY_VERIFY_WITH_TIMEOUT(CSignalSource::getInstance()->IsSignalID(kSignalA), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(CIpcSignalSource::getInstance()->ipcSignalIsExist(kCamera), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
}

void tst_WallCanvas::cleanup()
{
    m_page.reset();
    // A move the manager never answers has its wall read again once its
    // patience passed, which would build the next case's items anew under it.
    COpenRequests::getInstance().forgetChanges();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_WallCanvas::cleanupTestCase()
{
    m_manager.stop();
    takeShutdownRoad(); // the link would otherwise still be reconnecting at exit
    m_main.reset();
}

bool tst_WallCanvas::showWall(qint64 scrnID)
{
    data()->setCurScrnID(scrnID);
    QSignalSpy shown(m_page.get(), &WallCanvasPage::scrnShown);
    if (CSender::getInstance().getOneScrn(0, scrnID, false) == COutcome::notSent() || !shown.wait(kStateWaitMs))
        return false;
    data()->setCurScrnScale(0.25);
    canvas()->scrnChanged(scrnID);
    canvas()->refreshScale();
    return canvas()->wndItems().size() == data()->getScrnWnd(scrnID).size();
}

void tst_WallCanvas::dragTo(const QPoint& pos, QMimeData* mime, bool drop)
{
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    if (drop) {
        QDropEvent dropEvent(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &dropEvent);
    }
}

void tst_WallCanvas::windowDrag(QEvent::Type type, const QPoint& pos, QMimeData* mime)
{
    QWindow* window = m_page->windowHandle();
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    } else if (type == QEvent::DragMove) {
        QDragMoveEvent event(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    } else if (type == QEvent::Drop) {
        QDropEvent event(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    } else {
        QDragLeaveEvent event;
        QApplication::sendEvent(window, &event);
    }
}

// The signal tree's own payload dropped on an empty wall opens a window over
// the whole wall: one 1522 with the window's 14 keys.
void tst_WallCanvas::treePayloadOpensWindow()
{
    QVERIFY(showWall(kEmptyWall));
    CTreeView* tree = m_page->signalTree();
    QModelIndex row;
    QTRY_VERIFY_WITH_TIMEOUT(tree->model()->rowCount() > 0, kStateWaitMs);
    const QModelIndex all = tree->model()->index(0, 0);
    for (int i = 0; i < tree->model()->rowCount(all); ++i) {
        const QModelIndex child = tree->model()->index(i, 0, all);
        if (child.data(Qt::UserRole + 1).toLongLong() == kSignalB)
            row = child;
    }
    QVERIFY(row.isValid());
    std::unique_ptr<QMimeData> mime(tree->dragDataFor(row));
    QVERIFY(mime);
    dragTo(QPoint(100, 100), mime.get(), true);
    const QList<QJsonObject> bodies = waitForBodies(1522);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0].size(), 14);
    QCOMPARE(bodies[0].value("signalID").toVariant().toLongLong(), kSignalB);
    QCOMPARE(canvas()->wndItems().size(), 1);
    const qint64 wndID = canvas()->wndItems().first()->getWndID();
    QCOMPARE(data()->getScrnWndPos(kEmptyWall, wndID), QRectF(0, 0, 1920, 1080));
    QCOMPARE(data()->getWndLayer(kEmptyWall, wndID), 1);
    QVERIFY(!canvas()->movingWidget()); // the outline goes with the drop
}

void tst_WallCanvas::dropRectangles_data()
{
    QTest::addColumn<qint64>("wall");
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<QRect>("opened");
    QTest::newRow("empty 2 x 2 cell") << kGuideWall << QPoint(700, 100) << QRect(1920, 0, 1920, 1080);
    QTest::newRow("window in the wall") << kPlainWall << QPoint(400, 300) << QRect(640, 660, 1920, 1080);
    QTest::newRow("near top left") << kPlainWall << QPoint(100, 100) << QRect(0, 0, 1360, 940);
    QTest::newRow("near bottom right") << kPlainWall << QPoint(900, 500) << QRect(2640, 1460, 1200, 700);
}

void tst_WallCanvas::dropRectangles()
{
    QFETCH(qint64, wall);
    QFETCH(QPoint, drop);
    QFETCH(QRect, opened);
    QVERIFY(showWall(wall));
    const int before = canvas()->wndItems().size();
    std::unique_ptr<QMimeData> mime(payload(303));
    dragTo(drop, mime.get(), true);
    QCOMPARE(canvas()->wndItems().size(), before + 1);
    const qint64 wndID = canvas()->wndItems().last()->getWndID();
    QCOMPARE(data()->getScrnWndPos(wall, wndID).toRect(), opened);
    const QList<QJsonObject> bodies = waitForBodies(1522);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(QRect(bodies[0].value("x").toInt(), bodies[0].value("y").toInt(), bodies[0].value("w").toInt(),
                   bodies[0].value("h").toInt()),
             opened);
}

// Holding still 800 ms over an unlocked window arms the replacement (green
// outline, tip); the third move disarms; a locked window never arms; the
// higher layer is the candidate; the same signal sends nothing.
void tst_WallCanvas::holdArmsAndReplaces()
{
    QVERIFY(showWall(kGuideWall));
    // Window 1102 (layer 2) overlaps a new window on top of 1101 here.
    std::unique_ptr<QMimeData> mime(payload(303));
    const QPoint overB(600, 400);
    dragTo(overB, mime.get(), false);
    QVERIFY(canvas()->movingWidget());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isDragArmed(), kStateWaitMs);
    QCOMPARE(canvas()->movingWidget()->borderColor(), QColor(42, 192, 75));
    QCOMPARE(canvas()->movingWidget()->geometry(), QRect(480, 270, 480, 270));
    // Two moves keep it, the third disarms.
    for (int i = 0; i < 2; ++i) {
        QDragMoveEvent move(overB, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        QVERIFY(canvas()->isDragArmed());
    }
    QDragMoveEvent third(overB, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &third);
    QVERIFY(!canvas()->isDragArmed());
    QCOMPARE(canvas()->movingWidget()->borderColor(), QColor(51, 137, 238));
    // Armed again, the drop replaces: 1550 and the window becomes current.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isDragArmed(), kStateWaitMs);
    QDropEvent drop(overB, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &drop);
    const QList<QJsonObject> bodies = waitForBodies(1550);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0].value("wndID").toVariant().toLongLong(), 1102LL);
    QCOMPARE(data()->getSignalID(kGuideWall, 1102), qint64(303));
    QCOMPARE(data()->getCurWndID(), qint64(1102));
    QCOMPARE(m_manager.bodies(1522).size(), 0);

    // The same signal again: armed, but nothing is sent.
    QVERIFY(m_manager.clearFrames());
    dragTo(overB, mime.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isDragArmed(), kStateWaitMs);
    QDropEvent again(overB, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &again);
    QTest::qWait(100);
    QCOMPARE(m_manager.frameCount(1550), 0);

    // Locked: never armed; a drop opens a new window.
    data()->setScrnWndLock(kGuideWall, 1102, true);
    dragTo(overB, mime.get(), false);
    QTest::qWait(1100);
    QVERIFY(!canvas()->isDragArmed());
}

// Data that is not the text form of an id above 0 is refused at move and
// drop: the outline never shows and nothing opens.
void tst_WallCanvas::refusedPayloads()
{
    QVERIFY(showWall(kEmptyWall));
    const QByteArray refused[] = {DragPayload::signalRecord(kSignalA), QByteArray("0"), QByteArray("12ab"), QByteArray(40, '9')};
    for (const QByteArray& bytes : refused) {
        QMimeData mime;
        mime.setData(DragPayload::kSignalDrag, bytes);
        QDragEnterEvent enter(QPoint(50, 50), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        QDragMoveEvent move(QPoint(50, 50), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        QVERIFY(!move.isAccepted());
        QVERIFY(!canvas()->movingWidget());
        QDropEvent drop(QPoint(50, 50), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &drop);
    }
    QTest::qWait(100);
    QCOMPARE(canvas()->wndItems().size(), 0);
    QCOMPARE(m_manager.frameCount(1522), 0);
}

void tst_WallCanvas::dragEndsWithoutMarks_data()
{
    // What happens once the outline shows over the window, step by step:
    // "arm" holds still until the replacement is armed, "free" moves to the
    // empty part of the view beside the wall, "leave" ends the drag (a
    // cancel, or a release where nothing takes the drop), "over" moves back
    // over the window, "drop" releases there, "loop" starts a preset loop
    // on the wall, "disable" disables the canvas (rights or a wall switch).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("cancelled") << QStringList{"leave"};
    QTest::newRow("released beside the wall") << QStringList{"free", "leave"};
    QTest::newRow("armed, released beside the wall") << QStringList{"arm", "free", "leave"};
    QTest::newRow("loop started, released beside the wall") << QStringList{"loop", "free", "leave"};
    QTest::newRow("loop started, dropped") << QStringList{"loop", "drop"};
    QTest::newRow("armed, loop started, dropped") << QStringList{"arm", "loop", "drop"};
    QTest::newRow("canvas disabled") << QStringList{"disable", "free", "leave"};
    QTest::newRow("canvas disabled, dropped") << QStringList{"disable", "drop"};
    QTest::newRow("canvas disabled, moved") << QStringList{"disable", "over", "leave"};
}

// However a drag ends, nothing it showed stays on the wall: no outline, no
// replace tip, and no hover timer left to arm one afterwards.
void tst_WallCanvas::dragEndsWithoutMarks()
{
    QFETCH(QStringList, steps);
    QVERIFY(showWall(kPlainWall));
    std::unique_ptr<QMimeData> mime(payload(kSignalB));
    CScrnWndWidget* item = canvas()->findWnd(1201);
    QVERIFY(item);
    const QPoint over = item->mapTo(m_page.get(), item->rect().center());
    const QPoint free = canvas()->mapTo(m_page.get(), QPoint(canvas()->width() / 2, canvas()->height() + 20));
    QWidget* beside = m_page->childAt(free);
    QVERIFY(beside && beside != canvas() && !canvas()->isAncestorOf(beside));

    windowDrag(QEvent::DragEnter, over, mime.get());
    windowDrag(QEvent::DragMove, over, mime.get());
    QVERIFY(canvas()->movingWidget());
    QVERIFY(canvas()->isHoverTimerRunning());
    for (const QString& step : steps) {
        if (step == "arm") {
            QTRY_VERIFY_WITH_TIMEOUT(canvas()->isDragArmed(), kStateWaitMs);
        } else if (step == "free") {
            windowDrag(QEvent::DragMove, free, mime.get());
        } else if (step == "leave") {
            windowDrag(QEvent::DragLeave, QPoint(), mime.get());
        } else if (step == "drop") {
            windowDrag(QEvent::Drop, over, mime.get());
        } else if (step == "loop") {
            data()->setCurLoop(kPlainWall, 77);
            QVERIFY(data()->isCurLoopStart());
        } else if (step == "over") {
            windowDrag(QEvent::DragMove, over, mime.get());
        } else if (step == "disable") {
            canvas()->setEnabled(false);
        }
    }
    QVERIFY(!canvas()->movingWidget());
    QVERIFY(!canvas()->isDragArmed());
    QVERIFY(!canvas()->isHoverTimerRunning());
    QCOMPARE(m_manager.frameCount(1522), 0);
    QCOMPARE(m_manager.frameCount(1550), 0);
}

// A drag sends one 1524 at the release, with the total travel; snapping at
// scale 0.5 (12 wall pixels) pulls the window onto its neighbour's edge.
void tst_WallCanvas::replaceTipGoesWithItsWindow()
{
    // The replace tip sits on the main window. A canvas that outlives that
    // window (a page built anew while an old window is still going) neither
    // takes the gone tip for armed nor deletes it a second time.
    QPointer<CReplaceSignalTips> tip = canvas()->replaceTips();
    QVERIFY(tip);
    QCOMPARE(tip->parentWidget(), static_cast<QWidget*>(m_main.get()));
    m_main.reset();
    QVERIFY(!tip);
    QVERIFY(!canvas()->isDragArmed());
    m_page.reset();
    m_main = std::make_unique<MainWindow>();
}

void tst_WallCanvas::dragSendsOneMoveAtRelease()
{
    QVERIFY(showWall(kGuideWall));
    CScrnWndWidget* item = canvas()->findWnd(1101);
    QVERIFY(item);
    const QPoint start(200, 150);
    // Global positions from the press point: the item moves under the pointer.
    const QPoint origin = item->mapToGlobal(start);
    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, start, origin + QPoint(5 * step, 0), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(item, &move);
    }
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(1524), 0);
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, start);
    const QList<QJsonObject> bodies = waitForBodies(1524);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0].value("x").toInt(), 80);
    QCOMPARE(bodies[0].value("y").toInt(), 0);
    QCOMPARE(item->geometry(), QRect(20, 0, 480, 270));

    // Scale 0.5: a window 20 wall px left of the other's left edge snaps onto it.
    data()->setCurScrnScale(0.5);
    data()->setScrnWndPos(kGuideWall, 1101, QRectF(100, 1080, 1806, 1080));
    canvas()->refreshScale();
    const QPoint origin2 = item->mapToGlobal(start);
    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, start);
    // 3 canvas px are 6 wall px: 8 px from the edge, inside the 12 px pull.
    QMouseEvent move(QEvent::MouseMove, start, origin2 + QPoint(3, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(item, &move);
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, start);
    QCOMPARE(data()->getScrnWndPos(kGuideWall, 1101).right(), 1920.0);
}

// The 65th window is refused with the toast and no 1522; a wall whose top
// layer is 79 is renumbered (1525) and the new window takes n + 1.
void tst_WallCanvas::windowLimitAndLayers()
{
    QVERIFY(showWall(kEmptyWall));
    for (int i = 1; i <= 64; ++i)
        data()->addScrnWnd(kEmptyWall, sScrnWnd(5000 + i, kSignalA, QRect(0, 0, 192, 144), QRect(0, 0, 192, 144), i, i));
    canvas()->scrnChanged(kEmptyWall);
    canvas()->addScrnWnd(kSignalB, QRect(0, 0, 400, 300));
    const QList<ToastDialog*> toasts = m_main->findChildren<ToastDialog*>();
    QVERIFY(!toasts.isEmpty());
    QVERIFY(toasts.last()->findChildren<QLabel*>().first()->text().startsWith(QStringLiteral("开窗数量最大为64")));
    QTest::qWait(100);
    QCOMPARE(m_manager.frameCount(1522), 0);
    QCOMPARE(canvas()->wndItems().size(), 64);

    data()->deleteAllScrnWnd(kEmptyWall);
    data()->addScrnWnd(kEmptyWall, sScrnWnd(6001, kSignalA, QRect(0, 0, 192, 144), QRect(0, 0, 192, 144), 1, 79));
    data()->addScrnWnd(kEmptyWall, sScrnWnd(6002, kSignalA, QRect(0, 0, 192, 144), QRect(0, 0, 192, 144), 2, 40));
    canvas()->scrnChanged(kEmptyWall);
    QVERIFY(m_manager.clearFrames());
    canvas()->addScrnWnd(kSignalB, QRect(0, 0, 400, 300));
    const QList<QJsonObject> layers = waitForBodies(1525);
    QVERIFY(!layers.isEmpty());
    QCOMPARE(layers[0].value("wndLayer").toArray().size(), 2);
    QCOMPARE(data()->getWndLayer(kEmptyWall, 6001), 2);
    QCOMPARE(data()->getWndLayer(kEmptyWall, 6002), 1);
    const QList<QJsonObject> created = waitForBodies(1522);
    QCOMPARE(created.size(), 1);
    QCOMPARE(created[0].value("layer").toInt(), 3);
}

// A window whose creation the manager refuses goes again, and the layers
// of the others are sent back; one left unanswered past its wait (the
// manager may still open it) stays as asked, marked as awaited, and counts
// for the next window's index and layer.
void tst_WallCanvas::creationFollowsItsAnswer_data()
{
    QTest::addColumn<QJsonValue>("rule");
    QTest::addColumn<bool>("kept");
    QTest::newRow("refused") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 5}}}}) << false;
    QTest::newRow("silence") << QJsonValue(QStringLiteral("noreply")) << true;
}

void tst_WallCanvas::creationFollowsItsAnswer()
{
    QFETCH(QJsonValue, rule);
    QFETCH(bool, kept);
    QVERIFY(showWall(kGuideWall));
    if (rule == QJsonValue(QStringLiteral("noreply")))
        CSender::getInstance().setReplyTimeoutMs(kShortReplyMs);
    QVERIFY(m_manager.setReply(1522, rule));
    canvas()->addScrnWnd(kSignalB, QRect(0, 0, 400, 300));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(canvas()->wndItems().size(), kept ? 3 : 2);
    QCOMPARE(data()->getScrnWnd(kGuideWall).size(), kept ? 3 : 2);
    if (!kept) {
        const QList<QJsonObject> layers = waitForBodies(1525);
        QCOMPARE(layers.size(), 1);
        return;
    }
    QCOMPARE(m_manager.frameCount(1525), 0);
    qint64 created = 0;
    for (const sScrnWnd& wnd : data()->getScrnWnd(kGuideWall)) {
        if (wnd.wndID != 1101 && wnd.wndID != 1102)
            created = wnd.wndID;
    }
    QVERIFY(created != 0);
    QVERIFY(data()->isWndAwaited(kGuideWall, created));
    QCOMPARE(data()->genWndIndex(kGuideWall), 4);
    QCOMPARE(data()->getScrnMaxLayer(kGuideWall), 3);
}

void tst_WallCanvas::menuEntries_data()
{
    QTest::addColumn<qint64>("wnd");
    QTest::addColumn<qint64>("signalID");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("edition");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("enabled");
    const QStringList layersAndMore{"关闭窗口", "上一层", "下一层", "置顶", "置底", "窗口属性"};
    QTest::newRow("bottom window, signal with crop")
        << qint64(1101) << kSignalA << false << int(E_Main_Ver)
        << QStringList{"锁定窗口", "关闭窗口", "上一层", "下一层", "置顶", "置底", "窗口属性", "新增裁剪", "音频输出", "视频超分"}
        << QStringList{"锁定窗口", "关闭窗口", "上一层", "置顶", "窗口属性", "音频输出", "视频超分"};
    QTest::newRow("locked")
        << qint64(1101) << kSignalB << true << int(E_Main_Ver)
        << QStringList{"解锁窗口", "关闭窗口", "上一层", "下一层", "置顶", "置底", "窗口属性", "新增裁剪", "音频输出", "视频超分"}
        << QStringList{"解锁窗口", "音频输出", "视频超分"};
    QTest::newRow("camera") << qint64(1101) << kCamera << false << int(E_Main_Ver)
                            << QStringList{"锁定窗口", "关闭窗口", "上一层", "下一层", "置顶", "置底", "窗口属性"}
                            << QStringList{"锁定窗口", "关闭窗口", "上一层", "置顶", "窗口属性"};
    QTest::newRow("crop signal, top window")
        << qint64(1102) << kCrop << false << int(E_Main_Ver)
        << QStringList{"锁定窗口", "关闭窗口", "上一层", "下一层", "置顶", "置底", "窗口属性", "裁剪", "音频输出", "视频超分"}
        << QStringList{"锁定窗口", "关闭窗口", "下一层", "置底", "窗口属性", "裁剪", "音频输出", "视频超分"};
    for (int edition : {int(E_G_Ver), int(E_H_Ver)}) {
        QTest::newRow(qPrintable(QStringLiteral("edition %1").arg(edition)))
            << qint64(1102) << kSignalB << false << edition
            << QStringList{"锁定窗口", "关闭窗口", "上一层", "下一层", "置顶", "置底", "窗口属性", "新增裁剪", "音频输出"}
            << QStringList{"锁定窗口", "关闭窗口", "下一层", "置底", "窗口属性", "新增裁剪", "音频输出"};
    }
}

void tst_WallCanvas::menuEntries()
{
    QFETCH(qint64, wnd);
    QFETCH(qint64, signalID);
    QFETCH(bool, locked);
    QFETCH(int, edition);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, enabled);
    QVERIFY(showWall(kGuideWall));
    data()->setScrnWndSignal(kGuideWall, wnd, signalID);
    data()->setScrnWndLock(kGuideWall, wnd, locked);
    std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(wnd, edition));
    QStringList texts;
    QStringList on;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        if (action->isEnabled())
            on << action->text();
    }
    QCOMPARE(texts, entries);
    QCOMPARE(on, enabled);
}

// 置顶 sends 1525 listing every window; audio output on the audio window
// sends window 0; super-resolution repeats the other flag.
void tst_WallCanvas::menuRequests()
{
    QVERIFY(showWall(kGuideWall));
    auto trigger = [&](qint64 wnd, const QString& text, const QString& sub = QString()) {
        std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(wnd, E_Main_Ver));
        for (QAction* action : menu->actions()) {
            if (action->text() != text)
                continue;
            if (sub.isEmpty()) {
                action->trigger();
                return true;
            }
            for (QAction* row : action->menu()->actions()) {
                if (row->text() == sub) {
                    row->trigger();
                    return true;
                }
            }
        }
        return false;
    };
    QVERIFY(trigger(1101, "置顶"));
    const QList<QJsonObject> layers = waitForBodies(1525);
    QCOMPARE(layers.size(), 1);
    QCOMPARE(layers[0].value("wndLayer").toArray().size(), 2);
    QCOMPARE(data()->getWndLayer(kGuideWall, 1101), 2);
    QVERIFY(canvas()->findWnd(1101)->isAncestorOf(canvas()->childAt(canvas()->findWnd(1101)->geometry().center()))
            || canvas()->childAt(canvas()->findWnd(1101)->geometry().center()) == canvas()->findWnd(1101));

    QVERIFY(m_manager.clearFrames());
    QVERIFY(trigger(1102, "音频输出"));
    // The 1502 reload brought it.
    QTRY_COMPARE_WITH_TIMEOUT(data()->IsAudioOutputWnd(kGuideWall, 1102), true, kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    QVERIFY(trigger(1102, "音频输出"));
    const QList<QJsonObject> audioBodies = waitForBodies(3048);
    QCOMPARE(audioBodies.size(), 1);
    QCOMPARE(audioBodies[0].value("wndID").toVariant().toLongLong(), 0LL);
    QTRY_COMPARE_WITH_TIMEOUT(data()->IsAudioOutputWnd(kGuideWall, 1102), false, kStateWaitMs);

    QVERIFY(m_manager.clearFrames());
    QVERIFY(trigger(1101, "视频超分", "对比线"));
    const QList<QJsonObject> svep = waitForBodies(1555);
    QCOMPARE(svep.size(), 1);
    QCOMPARE(svep[0].value("isSvep").toBool(), false);
    QCOMPARE(svep[0].value("contrastLine").toBool(), true);
}

// In the application's look, the audio row (a row widget) puts its icon and
// its text where the menu's own entries put theirs.
void tst_WallCanvas::menuRowsLineUp()
{
    QFile qss(QStringLiteral(":/res/res/stylesheet/stylesheet.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    const QFont oldFont = QApplication::font();
    QFont font = oldFont;
    font.setPixelSize(12);
    QApplication::setFont(font);
    qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
    const auto restore = qScopeGuard([oldFont] {
        qApp->setStyleSheet(QString());
        QApplication::setFont(oldFont);
    });
    QVERIFY(showWall(kGuideWall));
    data()->setScrnWndSignal(kGuideWall, 1102, kSignalB);
    std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(1102, E_Main_Ver));
    QCursor::setPos(0, 0); // no row hovered
    menu->popup(QPoint(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    menu->close();

    const QHash<QString, QString> kMenuIcons{{"锁定窗口", "menu_lock"},     {"关闭窗口", "menu_close"},
                                             {"上一层", "menu_up"},         {"下一层", "menu_down"},
                                             {"置顶", "menu_top"},          {"置底", "menu_bottom"},
                                             {"窗口属性", "menu_property"}, {"新增裁剪", "menu_copy"}};
    QList<int> iconLefts;
    QList<int> textLefts;
    int audioIcon = -1;
    int audioText = -1;
    for (QAction* action : menu->actions()) {
        if (!action->isEnabled() || action->menu())
            continue; // dimmed entries, and the submenu with its arrow
        const QRect r = menu->actionGeometry(action);
        const QVector<bool> ink = inkColumns(shot, r.left(), r.right(), r.top(), r.bottom());
        const QPair<int, int> at = iconAndTextLeft(ink, 4);
        QVERIFY2(at.first >= 0 && at.second >= 0, qPrintable(action->text()));
        if (auto* row = qobject_cast<QWidgetAction*>(action)) {
            const QString path = QStringLiteral(":/res/res/image/menu/menu_audio_output.svg");
            QVERIFY(dynamic_cast<MultiIconWidget*>(row->defaultWidget()));
            audioIcon = r.left() + at.first - svgInkLeft(path);
            audioText = r.left() + at.second;
        } else {
            const QString path = QStringLiteral(":/res/res/image/menu/%1.svg").arg(kMenuIcons.value(action->text()));
            QVERIFY2(svgInkLeft(path) >= 0, qPrintable(action->text()));
            iconLefts << r.left() + at.first - svgInkLeft(path);
            textLefts << r.left() + at.second;
        }
    }
    QVERIFY(audioIcon >= 0);
    QVERIFY(!iconLefts.isEmpty());
    const QString seen = QStringLiteral("entries: icons at %1, texts at %2; audio row: icon at %3, text at %4")
                             .arg(toString(iconLefts), toString(textLefts))
                             .arg(audioIcon)
                             .arg(audioText);
    // One pixel for the glyphs' own side bearings.
    for (int i = 0; i < iconLefts.size(); ++i) {
        QVERIFY2(qAbs(audioIcon - iconLefts[i]) <= 1, qPrintable(seen));
        QVERIFY2(qAbs(audioText - textLefts[i]) <= 1, qPrintable(seen));
    }
}

// Lock sends 1526 without scrnID and flips the flag once sent; close sends
// 1523 then 1525.
void tst_WallCanvas::lockAndClose()
{
    QVERIFY(showWall(kGuideWall));
    canvas()->onCurWndChanged(1102);
    canvas()->onWndLockChanged(); // plays the animation in its own loop
    const QList<QJsonObject> locks = waitForBodies(1526);
    QCOMPARE(locks.size(), 1);
    QVERIFY(!locks[0].contains("scrnID"));
    QCOMPARE(locks[0].value("isLocked").toBool(), true);
    QVERIFY(data()->isScrnWndLock(kGuideWall, 1102));

    QVERIFY(m_manager.clearFrames());
    canvas()->onDeleteWnd(1101);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1525), 1, kStateWaitMs);
    const QList<QJsonObject> frames = m_manager.frames();
    int closeAt = -1;
    int layerAt = -1;
    for (int i = 0; i < frames.size(); ++i) {
        const int code = frames[i].value("code").toInt();
        if (code == 1523 && closeAt < 0)
            closeAt = i;
        if (code == 1525 && layerAt < 0)
            layerAt = i;
    }
    QVERIFY(closeAt >= 0 && closeAt < layerAt);
    QVERIFY(!canvas()->findWnd(1101));
    QVERIFY(!data()->getScrnWnd(kGuideWall, 1101).has_value());
}

// The window closed from its own menu and from its title button: the item
// goes while the menu's or its own handler is still on the stack.
void tst_WallCanvas::closeFromMenuAndTitleButton()
{
    QVERIFY(showWall(kGuideWall));
    QPointer<CScrnWndWidget> item = canvas()->findWnd(1101);
    QTimer::singleShot(200, this, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("关闭窗口"))
                action->trigger();
        }
        menu->close();
    });
    QTest::mouseClick(item, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QTRY_VERIFY_WITH_TIMEOUT(item.isNull(), kStateWaitMs);
    QCOMPARE(waitForBodies(1523).size(), 1); // sent, not awaited: it may still be on its way

    QPointer<CScrnWndWidget> other = canvas()->findWnd(1102);
    const QPoint close = other->zones().closeBtn.center();
    QTest::mouseMove(other, close);
    QMouseEvent hover(QEvent::MouseMove, close, other->mapToGlobal(close), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(other, &hover);
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, close);
    QTRY_VERIFY_WITH_TIMEOUT(other.isNull(), kStateWaitMs);
    QCOMPARE(waitForBodies(1523, 2).size(), 2);
    QCOMPARE(canvas()->wndItems().size(), 0);
}

void tst_WallCanvas::rebuildDuringLockAnimation_data()
{
    QTest::addColumn<bool>("windowLeft"); // else the wall described again, holding it
    QTest::newRow("window left the wall") << true;
    QTest::newRow("wall described again") << false;
}

// A description of the wall while the lock animation runs: one that no
// longer holds the window frees the item under its own exec, and nothing
// touches it afterwards; one that holds it keeps the item, still current.
void tst_WallCanvas::rebuildDuringLockAnimation()
{
    QFETCH(bool, windowLeft);
    QVERIFY(showWall(kGuideWall));
    QPointer<CScrnWndWidget> item = canvas()->findWnd(1101);
    canvas()->onCurWndChanged(1101);
    QTimer::singleShot(60, this, [this, windowLeft] {
        if (windowLeft)
            data()->deleteScrnWnd(kGuideWall, 1101);
        canvas()->scrnChanged(kGuideWall);
    });
    canvas()->onWndLockChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (windowLeft) {
        QTRY_VERIFY_WITH_TIMEOUT(item.isNull(), kStateWaitMs);
        QCOMPARE(canvas()->wndItems().size(), 1);
        QCOMPARE(data()->getCurWndID(), qint64(0));
    } else {
        QVERIFY(item);
        QCOMPARE(canvas()->findWnd(1101), item.data());
        QCOMPARE(canvas()->wndItems().size(), 2);
        QCOMPARE(data()->getCurWndID(), qint64(1101));
        QVERIFY(item->isSelected());
    }
}

// 新增裁剪 from the menu: the dialog sends 3007 and the groups are read again.
void tst_WallCanvas::cropFromMenu()
{
    QVERIFY(showWall(kGuideWall));
    data()->setScrnWndSignal(kGuideWall, 1102, kSignalB);
    QTimer::singleShot(200, this, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dlg = qobject_cast<CSignalClipDlg*>(w)) {
                QCOMPARE(dlg->nameEdit()->text(), QStringLiteral("cut-beta"));
                dlg->onOK();
            }
        }
    });
    std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(1102, E_Main_Ver));
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("新增裁剪"))
            action->trigger();
    }
    const QList<QJsonObject> bodies = waitForBodies(3007);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0].value("sourceSignalID").toVariant().toLongLong(), kSignalB);
    QCOMPARE(bodies[0].value("copySignalId").toVariant().toLongLong(), 0LL);
    QCOMPARE(bodies[0].value("w").toInt(), 1920);
    QVERIFY(!waitForBodies(3002).isEmpty());
}

void tst_WallCanvas::volumeSliderPlacement()
{
    QVERIFY(showWall(kGuideWall));
    canvas()->OnSetWndSignalVolume(1101);
    WndVolumeSlider* slider = canvas()->volumeSlider();
    QVERIFY(slider->isVisible());
    QCOMPARE(slider->signalID(), kSignalA);
    // view (0, 0, 480, 270): volume right 480 - 64 = 416; the slider is 24 wide,
    // x = trunc(416 - 18 - (24 - 18) / 2) = 395
    QCOMPARE(slider->pos(), QPoint(395, 24));
    // Title bar less than 112 px above the canvas's bottom edge: above the window.
    data()->setScrnWndPos(kGuideWall, 1102, QRectF(1920, 1700, 1920, 460));
    canvas()->OnSetWndSignalVolume(1102);
    QCOMPARE(slider->pos().y(), 425 - 112);
    canvas()->onCurWndChanged(1101);
    QVERIFY(!slider->isVisible());
}

// With the preview on, an item on a solid red stream reads back red; the
// same item locked reads back dimmed.
void tst_WallCanvas::itemShowsLiveRedFrame()
{
    CConfig::getInstance()->setScrnPreviewOpen(true);
    QVERIFY(showWall(kGuideWall));
    QVERIFY(canvas()->findWnd(1101));
    const QPoint probe(240, 200);
    // Looked up at every look: a read of the wall may build the item anew.
    auto colourAt = [&] {
        CScrnWndWidget* item = canvas()->findWnd(1101);
        return item ? item->grabFramebuffer().pixelColor(probe) : QColor(Qt::black);
    };
    QTRY_VERIFY_WITH_TIMEOUT(colourAt().red() > 200 && colourAt().green() < 40, kStateWaitMs);
    // Locked and selected (an unselected item with the preview on paints no overlay).
    data()->setScrnWndLock(kGuideWall, 1101, true);
    canvas()->onCurWndChanged(1101);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(colourAt().red() - 127) < 20, kStateWaitMs);
    CConfig::getInstance()->setScrnPreviewOpen(false);
}

namespace {

// The bounding box of the pixels of `area` of `picture` for which `inside`
// holds at the pixel and its eight neighbours: the strokes of what was drawn
// in that colour, without the edges where another drawing's smoothing passes
// through it.
QRect coreBox(const QImage& picture, const QRect& area, const std::function<bool(QColor)>& inside)
{
    QRect box;
    const QRect within = area.adjusted(1, 1, -1, -1) & picture.rect().adjusted(1, 1, -1, -1);
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            bool core = true;
            for (int dy = -1; dy <= 1 && core; ++dy)
                for (int dx = -1; dx <= 1 && core; ++dx)
                    core = inside(picture.pixelColor(x + dx, y + dy));
            if (core)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

void tst_WallCanvas::noSignalTextBesideItsIcon_data()
{
    QTest::addColumn<QSize>("itemSize");
    QTest::newRow("wide") << QSize(480, 270);
    QTest::newRow("narrow") << QSize(130, 220);
}

// A window whose signal is off line draws the monitor icon and "No signal"
// beside it: the strokes of the text never fall within the icon's.
void tst_WallCanvas::noSignalTextBesideItsIcon()
{
    QFETCH(QSize, itemSize);
    sSignalInfo offLine;
    QVERIFY(CSignalSource::getInstance()->getDefSignal(kSignalB, offLine));
    const sSignalInfo onLine = offLine;
    offLine.status = e_unLink;
    CSignalSource::getInstance()->deleteSignal(kSignalB);
    CSignalSource::getInstance()->addSignal(offLine);
    const auto restore = qScopeGuard([&onLine] {
        CSignalSource::getInstance()->deleteSignal(kSignalB);
        CSignalSource::getInstance()->addSignal(onLine);
    });
    QVERIFY(showWall(kGuideWall));
    CScrnWndWidget* item = canvas()->findWnd(1102);
    QVERIFY(item);
    item->resize(itemSize);
    const QImage picture = item->composePicture();
    QCOMPARE(picture.size(), itemSize);
    // The icon's strokes (#5A5F66) and the text's (white, the preview off),
    // below the title strip.
    QRect below = picture.rect();
    below.setTop(item->zones().title.bottom() + 1);
    const QRect icon = coreBox(picture, below, [](QColor c) {
        return qAbs(c.red() - 0x5A) <= 2 && qAbs(c.green() - 0x5F) <= 2 && qAbs(c.blue() - 0x66) <= 2;
    });
    const QRect text =
        coreBox(picture, below, [](QColor c) { return qMin(c.red(), qMin(c.green(), c.blue())) >= 240; });
    QVERIFY2(!icon.isEmpty() && !text.isEmpty(), "the icon or the text is not drawn");
    QVERIFY2(!icon.intersects(text), qPrintable(QStringLiteral("icon %1,%2 %3x%4, text %5,%6 %7x%8")
                                                    .arg(icon.x()).arg(icon.y()).arg(icon.width()).arg(icon.height())
                                                    .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())));
}

// A wall shown again after its streams closed for idleness: each window
// keeps its last picture while its stream opens again, and shows the first
// new frame when it comes. The stream's source is down meanwhile, so the
// reopen lasts as long as the test looks.
void tst_WallCanvas::itemKeepsLastFrameWhileStreamReopens()
{
    CConfig::getInstance()->setScrnPreviewOpen(true);
    const int idleMs = CWebMediaStream::idleAfterMs();
    const int port = m_streams.port();
    auto restore = qScopeGuard([&] {
        CWebMediaStream::setIdleAfterMs(idleMs);
        CConfig::getInstance()->setScrnPreviewOpen(false);
        if (m_streams.port() != port || !m_streams.pid())
            m_streams.start({"signal301=ff0000"}, port);
    });
    QVERIFY(showWall(kGuideWall));
    QVERIFY(canvas()->findWnd(1101));
    const QPoint probe(240, 200);
    // Looked up at every look: a read of the wall (the earlier tests' commands
    // left unanswered have it read again once their patience passed) may
    // build the window's item anew.
    auto colourAt = [&] {
        CScrnWndWidget* item = canvas()->findWnd(1101);
        return item ? item->grabFramebuffer().pixelColor(probe) : QColor(Qt::black);
    };
    QTRY_VERIFY_WITH_TIMEOUT(colourAt().red() > 200 && colourAt().green() < 40, kStateWaitMs);

    // Another page is shown long enough for the streams to close.
    CWebMediaStream::setIdleAfterMs(200);
    m_streams.stop();
    m_page->hide();
    QTRY_VERIFY_WITH_TIMEOUT(previewThreads(QStringLiteral("preview stream")).isEmpty(), kStateWaitMs);

    // The wall again: the stream is opening (and cannot yet), the window
    // shows its last picture, not black.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!previewThreads(QStringLiteral("preview stream")).isEmpty(), kStateWaitMs);
    const QColor kept = colourAt();
    QVERIFY2(kept.red() > 200 && kept.green() < 40, qPrintable(kept.name()));

    // The source is back with another picture: the first new frame replaces
    // the kept one.
    CWebMediaStream::setIdleAfterMs(idleMs);
    QVERIFY(m_streams.start({"signal301=00ff00"}, port));
    QTRY_VERIFY_WITH_TIMEOUT(colourAt().green() > 200 && colourAt().red() < 40, kStateWaitMs);
    QVERIFY(m_streams.start({"signal301=ff0000"}, port));
}

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The render tick repaints an item only when a new frame came or its look
// changed: an item whose signal sends no frames is left alone by the ticks,
// and a change in the model shows without anyone asking for a repaint.
void tst_WallCanvas::tickRepaintsOnlyChangedItems()
{
    CConfig::getInstance()->setScrnPreviewOpen(true);
    QVERIFY(showWall(kGuideWall));
    // Reads of the wall come meanwhile (one asked here, and an earlier
    // test's move, which the manager never answers, has the wall read again
    // once its patience passed): they keep the window's item, and an item
    // whose window they leave as it was is not painted again.
    QPointer<CScrnWndWidget> item = canvas()->findWnd(1102); // its signal has no stream
    QVERIFY(item);
    PaintCounter counter;
    item->installEventFilter(&counter);
    item->update();
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, kStateWaitMs);
    // The paints the new wall asked for pass, however late a busy machine
    // delivers them.
    QTest::qWait(100);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
    counter.paints = 0;
    QSignalSpy shown(m_page.get(), &WallCanvasPage::scrnShown);
    QVERIFY(CSender::getInstance().getOneScrn(0, kGuideWall, false) != COutcome::notSent());
    QVERIFY(shown.wait(kStateWaitMs));
    QTest::qWait(10 * CRenderThread::renderInterVal);
    QCOMPARE(canvas()->findWnd(1102), item.data());
    QCOMPARE(counter.paints, 0);
    data()->setScrnWndLock(kGuideWall, 1102, true);
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, kStateWaitMs);
    QCOMPARE(canvas()->findWnd(1102), item.data());
    CConfig::getInstance()->setScrnPreviewOpen(false);
}

// The banner steps only as often as it moves by a screen pixel, never more
// often than the render period.
void tst_WallCanvas::bannerStepsAtItsOwnRate_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("frames");
    QTest::newRow("fast") << 12 << 0.4 << 1;
    QTest::newRow("exactly one pixel") << 4 << 0.25 << 1;
    QTest::newRow("slow") << 2 << 0.4 << 2;
    QTest::newRow("very slow is capped") << 1 << 0.01 << 8;
    QTest::newRow("still") << 0 << 0.4 << 0;
    QTest::newRow("no size") << 12 << 0.0 << 0;
}

void tst_WallCanvas::bannerStepsAtItsOwnRate()
{
    QFETCH(int, step);
    QFETCH(double, scale);
    QFETCH(int, frames);
    QCOMPARE(COSDRenderWidget::framesPerMove(step, scale), frames);
}

// A scrolling banner on an idle wall (the render tick running, no new
// frames): the banner repaints on the tick and only its own rectangle,
// the window items outside it are not repainted, and a still banner does not
void tst_WallCanvas::putBanner(qint64 osdID, int alpha)
{
    sOSDParam osd;
    osd.osdID = osdID;
    osd.scrnID = kGuideWall;
    osd.content = "banner";
    osd.bAnimate = true;
    osd.speed = 5;
    osd.alpha = alpha;
    osd.x = 0;
    osd.y = 0;
    osd.w = 3840;
    osd.h = 160;
    data()->setScrnOSD(osd);
    data()->setCurScrnOSDUsedInfo(sScrnCurOSDInfo{kGuideWall, osdID, true});
    canvas()->refreshScale();
    canvas()->updateCurOSD();
}

// repaint at all.
void tst_WallCanvas::idleBannerLeavesPreviewsAlone()
{
    QVERIFY(CRenderThread::getInstance()->isRunning()); // the main window's
    QVERIFY(showWall(kGuideWall));
    // Windows below the banner (which covers the top 40 canvas pixels).
    data()->setScrnWndPos(kGuideWall, 1101, QRectF(0, 400, 1920, 680));
    putBanner(801, 255);
    COSDRenderWidget* banner = canvas()->osdWidget();
    QVERIFY(banner);
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), kStateWaitMs);
    QCOMPARE(banner->geometry(), QRect(0, 0, 960, 40));
    QTRY_VERIFY_WITH_TIMEOUT(banner->ticksPerMove() > 0, kStateWaitMs);

    PaintCounter bannerPaints;
    banner->installEventFilter(&bannerPaints);
    std::vector<std::unique_ptr<PaintCounter>> itemPaints;
    for (CScrnWndWidget* item : canvas()->wndItems()) {
        itemPaints.push_back(std::make_unique<PaintCounter>());
        item->installEventFilter(itemPaints.back().get());
    }
    QTRY_VERIFY_WITH_TIMEOUT(bannerPaints.paints > 0, kStateWaitMs);
    QTest::qWait(100); // the paints of the new wall pass
    for (auto& counter : itemPaints)
        counter->paints = 0;
    const quint64 moved = banner->movedPos();
    const int paints = bannerPaints.paints;
    QTRY_VERIFY_WITH_TIMEOUT(bannerPaints.paints >= paints + 5, kStateWaitMs);
    QVERIFY(banner->movedPos() > moved);
    for (auto& counter : itemPaints)
        QCOMPARE(counter->paints, 0);

    // Still: it stops moving and nothing repaints.
    banner->setAnimate(false);
    QTRY_COMPARE_WITH_TIMEOUT(banner->ticksPerMove(), 0, kStateWaitMs);
    QTest::qWait(100);
    const int stillPaints = bannerPaints.paints;
    QTest::qWait(10 * CRenderThread::renderInterVal);
    QCOMPARE(bannerPaints.paints, stillPaints);
}

// A window under the banner: an opaque banner covers it, so the banner's
// steps do not repaint it; through a translucent one it shows, so it must
// be painted again below each step.
void tst_WallCanvas::bannerOverWindows_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("windowRepaints");
    QTest::newRow("opaque") << 255 << false;
    QTest::newRow("translucent") << 128 << true;
}

void tst_WallCanvas::bannerOverWindows()
{
    QFETCH(int, alpha);
    QFETCH(bool, windowRepaints);
    QVERIFY(showWall(kGuideWall));
    // Under the whole banner: a step repaints only where its text moves.
    data()->setScrnWndPos(kGuideWall, 1101, QRectF(0, 0, 3840, 1080));
    putBanner(802, alpha);
    COSDRenderWidget* banner = canvas()->osdWidget();
    QVERIFY(banner);
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(banner->ticksPerMove() > 0, kStateWaitMs);
    CScrnWndWidget* below = canvas()->findWnd(1101);
    QVERIFY(below);
    QVERIFY(below->geometry().intersects(banner->geometry()));

    PaintCounter bannerPaints;
    banner->installEventFilter(&bannerPaints);
    PaintCounter windowPaints;
    below->installEventFilter(&windowPaints);
    QTRY_VERIFY_WITH_TIMEOUT(bannerPaints.paints > 0, kStateWaitMs);
    // The wall's own first paints pass before counting.
    QTRY_VERIFY_WITH_TIMEOUT(bannerPaints.paints >= 3, kStateWaitMs);
    windowPaints.paints = 0;
    const int paints = bannerPaints.paints;
    QTRY_VERIFY_WITH_TIMEOUT(bannerPaints.paints >= paints + 5, kStateWaitMs);
    if (windowRepaints)
        QVERIFY(windowPaints.paints > 0);
    else
        QCOMPARE(windowPaints.paints, 0);
}

namespace {

// The widths of the regions a widget is asked to paint.
class PaintRegions : public QObject
{
public:
    std::vector<int> widths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            widths.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect().width());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A step of a scrolling banner repaints the columns where its text was and
// where it goes, not the whole banner (its scrolling picture is as wide as
// the banner, the text a part of it).
void tst_WallCanvas::bannerStepRepaintsOnlyItsText()
{
    QVERIFY(showWall(kGuideWall));
    putBanner(803, 255);
    COSDRenderWidget* banner = canvas()->osdWidget();
    QVERIFY(banner);
    QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(banner->ticksPerMove() > 0, kStateWaitMs);
    if (banner->drawsWithGL())
        QSKIP("the OpenGL road composes the whole banner at each step");

    PaintRegions regions;
    banner->installEventFilter(&regions);
    QTRY_VERIFY_WITH_TIMEOUT(regions.widths.size() >= 15, kStateWaitMs);
    // The first paints of the new wall cover the banner whole; the last
    // five are steps.
    for (size_t i = regions.widths.size() - 5; i < regions.widths.size(); ++i)
        QVERIFY2(regions.widths[i] < banner->width() / 2, qPrintable(QString::number(regions.widths[i])));
}

KORVANE_XVFB_TEST_MAIN(tst_WallCanvas)

#include "tst_wallcanvas.moc"
