// The main window with the real video-wall page against the fake manager,
// on a private Xvfb: what the page shows is read again when something may
// have changed. The manager drops the link after a change no push told the
// client of (a wall renamed, a wall added, a signal removed): the link's own
// reconnection brings the wall tabs, the current wall's windows and its
// presets up to date without any push. A burst of pushes in one write (a
// thousand of one kind, or a mix of kinds and walls) reads each kind and
// wall at most twice, and the page ends on the manager's latest state.
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/ckvmclient.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "pagetestfixture.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/cautofittextbutton.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <tuple>

#include "cprotocolDefine.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"

namespace {

constexpr qint64 kNorth = 11;
constexpr qint64 kSouth = 12;
constexpr qint64 kEast = 13;
constexpr qint64 kSignalA = 301;
constexpr qint64 kSignalB = 302;

QJsonObject window(qint64 id, qint64 signal, QRect r, int layer)
{
    return QJsonObject{{"wndID", id},       {"signalID", signal}, {"x", r.x()},           {"y", r.y()},
                       {"w", r.width()},    {"h", r.height()},    {"index", int(id % 100)}, {"layer", layer},
                       {"isLocked", false}, {"keepRatio", false}, {"isAudioOutput", false}, {"isSvep", false},
                       {"contrastLine", false}};
}

QJsonObject screen(qint64 id, const QString& name, QJsonArray windows)
{
    return QJsonObject{{"scrnID", id},           {"name", name},        {"width", 1920},
                       {"height", 1080},         {"splitLine", QJsonArray{}}, {"wndInfo", windows}};
}

QJsonObject signal(qint64 id, const QString& name)
{
    return QJsonObject{{"signalID", id},          {"sourceID", 0},         {"signalName", name},
                       {"signalType", 0},         {"status", 2},           {"streamUrl", ""},
                       {"sourceWidth", 1920},     {"sourceHeight", 1080},  {"clipEnable", false},
                       {"audioType", 0},          {"volume", 50}};
}

QJsonObject scene(qint64 id, const QString& name)
{
    return QJsonObject{{"id", id},
                       {"scrnID", kNorth},
                       {"name", name},
                       {"wndInfo", QJsonArray{window(1501, kSignalA, QRect(0, 0, 1920, 1080), 1)}},
                       {"splitLine", QJsonArray{}}};
}

// Before the drop: walls north and south, north with one window, one
// preset, two signals. After: north renamed with a second window and a
// second preset, a wall east added, signal B gone.
QJsonObject installation(bool changed)
{
    QJsonArray northWindows{window(1101, kSignalA, QRect(0, 0, 960, 540), 1)};
    QJsonArray screens;
    QJsonArray scenes{scene(501, "morning")};
    QJsonArray signalList{signal(kSignalA, "alpha")};
    if (changed) {
        northWindows.append(window(1102, kSignalA, QRect(960, 540, 960, 540), 2));
        screens = {screen(kNorth, "north hall", northWindows), screen(kSouth, "south", {}),
                   screen(kEast, "east", {})};
        scenes.append(scene(502, "evening"));
    } else {
        screens = {screen(kNorth, "north", northWindows), screen(kSouth, "south", {})};
        signalList.append(signal(kSignalB, "beta"));
    }
    return QJsonObject{{"screens", screens},         {"scenes", scenes},
                       {"sceneGroups", QJsonArray{}}, {"loops", QJsonArray{}},
                       {"osds", QJsonArray{}},        {"signals", signalList},
                       {"signalGroups", QJsonArray{}}, {"cameras", QJsonArray{}}};
}

// Counts the pushes the socket thread has handed on.
class PushCounter : public IObserver
{
public:
    void responseData(int cmd, void*, int) override
    {
        if (cmd == server_send2host_syncCommand)
            ++m_pushes;
    }
    int pushes() const { return m_pushes; }

private:
    std::atomic<int> m_pushes{0};
};

} // namespace

class tst_SyncReread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void reconnectionReadsTheWallsAgain();
    void burstReadsEachKindOnce_data();
    void burstReadsEachKindOnce();

private:
    // Requests recorded for `code`, those for wall `scrnID` only when given.
    int requests(int code, qint64 scrnID = 0)
    {
        int count = 0;
        for (const QJsonObject& body : m_manager.bodies(code))
            count += scrnID == 0 || body.value("scrnID").toVariant().toLongLong() == scrnID;
        return count;
    }
    CScrnCtrlWidget* page() const { return m_main->findChild<CScrnCtrlWidget*>(); }
    QStringList tabs() const
    {
        QStringList names;
        for (CAutoFitTextButton* button : page()->scrnWidget()->switchBar()->buttons())
            names << button->text();
        return names;
    }
    QStringList presetNames() const
    {
        QStringList names;
        for (const sScrnScene& s : page()->scrnData()->getScrnScene(kNorth))
            names << QString::fromStdString(s.name);
        names.sort();
        return names;
    }

    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<MainWindow> m_main;
};

void tst_SyncReread::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Only the video-wall page is real: the others would fetch their own data.
    for (int slot = 1; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    PageTestFixture::Options options;
    options.scenarioPath.clear();
    options.loginUserId = 0;
    options.observers.clear(); // the main window registers the sync observer
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    CConfig::getInstance()->setScrnPreviewOpen(false);
    KorvaneRights rights;
    rights.scrnRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
}

void tst_SyncReread::init()
{
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(false)}}));
    m_main = std::make_unique<MainWindow>();
    m_main->resize(1400, 900);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // Entering shows the wall twice (the entry, then the list's own notice);
    // each showing reads presets and loops at once and OSD and background
    // when its canvas is rebuilt. A timer of the canvas delay armed at the
    // second showing runs after all of that went out.
    int shown = 0;
    bool settled = false;
    QObject marks;
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, [&shown, &settled, &marks] {
        if (++shown == 2)
            QTimer::singleShot(CScrnMainWidget::kCanvasDelayMs, &marks, [&settled] { settled = true; });
    });
    m_main->showInitWidget();
    QTRY_VERIFY_WITH_TIMEOUT(settled, kStateWaitMs);
    QCOMPARE(tabs(), (QStringList{"north", "south"}));
    QCOMPARE(page()->scrnData()->getCurScrnID(), kNorth);
    QCOMPARE(int(page()->scrnData()->getScrnWnd(kNorth).size()), 1);
    QTRY_COMPARE_WITH_TIMEOUT(presetNames(), QStringList{"morning"}, kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
}

void tst_SyncReread::cleanup()
{
    closeToasts();
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_SyncReread::cleanupTestCase()
{
    m_fixture.cleanup();
}

void tst_SyncReread::reconnectionReadsTheWallsAgain()
{
    const int accepted = m_manager.acceptedCount();

    // The changes come with no push: they were made while this client's
    // link was about to drop, and the pushes went with it.
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true)}}));
    QVERIFY(m_manager.closeLinks());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), accepted + 1, kStateWaitMs);

    QTRY_COMPARE_WITH_TIMEOUT(tabs(), (QStringList{"east", "north hall", "south"}), kStateWaitMs);
    QCOMPARE(page()->scrnData()->getCurScrnID(), kNorth);
    QTRY_COMPARE_WITH_TIMEOUT(int(page()->scrnData()->getScrnWnd(kNorth).size()), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(page()->scrnWidget()->mainWidget()->canvas()->wndItems().size(), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(presetNames(), (QStringList{"evening", "morning"}), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(21000), 0);
}

// Each row: pushes (sync type, wall) repeated round-robin to `count` frames
// in one write, then the re-reads each may cause at most: request code, wall
// (0 any), most requests.
using Pushes = QList<QPair<int, qint64>>;
using Bounds = QList<std::tuple<int, qint64, int>>;
Q_DECLARE_METATYPE(Pushes)
Q_DECLARE_METATYPE(Bounds)

void tst_SyncReread::burstReadsEachKindOnce_data()
{
    QTest::addColumn<Pushes>("pushes");
    QTest::addColumn<int>("count");
    QTest::addColumn<Bounds>("bounds");
    // A new window: the list of walls, each list then the current wall.
    QTest::newRow("1522 x 1000") << Pushes{{1522, kNorth}} << 1000 << Bounds{{1554, 0, 2}, {1502, kNorth, 2}};
    // Window edits on two walls: each wall read at most twice.
    QTest::newRow("1524 x 1000 on two walls")
        << Pushes{{1524, kNorth}, {1524, kSouth}} << 1000 << Bounds{{1502, kNorth, 2}, {1502, kSouth, 2}};
    QTest::newRow("1506 x 1000") << Pushes{{1506, kNorth}} << 1000 << Bounds{{1503, 0, 2}};
    // Every kind of the wall page and the other modules' pushes, on two
    // walls. The current wall is read by the list, window, background,
    // loop and applied-preset kinds, at most twice each; each reading of it
    // reads its presets and OSD again, beside the preset and OSD kinds.
    QTest::newRow("a mix of kinds and walls")
        << Pushes{{1522, kNorth}, {1524, kNorth}, {1524, kSouth}, {1506, kNorth}, {1505, kNorth}, {1518, kNorth},
                  {1539, kNorth},  {1546, kNorth}, {506, 0},       {1513, 0},      {2020, 0},      {2501, 0},
                  {3018, 0}}
        << 1300 << Bounds{{1554, 0, 2}, {1502, kNorth, 10}, {1502, kSouth, 2}, {1503, 0, 12}, {1542, 0, 12}};
}

void tst_SyncReread::burstReadsEachKindOnce()
{
    QFETCH(Pushes, pushes);
    QFETCH(int, count);
    QFETCH(Bounds, bounds);
    // The latest state, which no re-read has seen yet.
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true)}}));
    QJsonArray frames;
    for (int i = 0; i < count; ++i) {
        const auto& push = pushes[i % pushes.size()];
        frames.append(QJsonObject{{"code", 21000},
                                  {"body", QJsonObject{{"res", 0},
                                                       {"data", QJsonObject{{"syncType", push.first},
                                                                            {"scrnID", push.second}}}}}});
    }
    // Last in the same write: a window push for a wall nothing else names.
    // Its read goes out once every push before it was handed on.
    frames.append(QJsonObject{
        {"code", 21000},
        {"body", QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 1524}, {"scrnID", kEast}}}}}});
    // The bounds hold for a burst that is in before the page's first
    // re-read: the GUI thread waits, without taking events, until the socket
    // thread has handed on every push. Otherwise a loaded machine may run a
    // re-read between two reads of the socket, and a push after it rightly
    // queues one more.
    PushCounter counter;
    CObserverContainer::getInstance().addObserver(&counter);
    QVERIFY(m_manager.sendFrames(frames));
    QElapsedTimer waited;
    waited.start();
    while (counter.pushes() < frames.size() && waited.elapsed() < kStateWaitMs)
        QThread::msleep(1);
    CObserverContainer::getInstance().removeObserver(&counter);
    QCOMPARE(counter.pushes(), frames.size());
    QTRY_COMPARE_WITH_TIMEOUT(requests(1502, kEast), 1, kStateWaitMs);

    // The page ends on the latest state of what the pushes named.
    const QSet<int> types = [&] {
        QSet<int> set;
        for (const auto& push : pushes)
            set << push.first;
        return set;
    }();
    if (types.contains(1522))
        QTRY_COMPARE_WITH_TIMEOUT(tabs(), (QStringList{"east", "north hall", "south"}), kStateWaitMs);
    if (types.contains(1524))
        QTRY_COMPARE_WITH_TIMEOUT(page()->scrnWidget()->mainWidget()->canvas()->wndItems().size(), 2, kStateWaitMs);
    if (types.contains(1506))
        QTRY_COMPARE_WITH_TIMEOUT(presetNames(), (QStringList{"evening", "morning"}), kStateWaitMs);
    for (const auto& [code, scrnID, most] : bounds)
        QVERIFY2(requests(code, scrnID) <= most, qPrintable(QStringLiteral("%1 for wall %2: %3 requests, at most %4")
                                                                .arg(code)
                                                                .arg(scrnID)
                                                                .arg(requests(code, scrnID))
                                                                .arg(most)));
}

KORVANE_XVFB_TEST_MAIN_WITH(tst_SyncReread, "1920x1080x24", [] {})

#include "tst_syncreread.moc"
