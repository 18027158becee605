// Preset burst benchmark: the main window with the real video-wall page
// against the fake manager on a private Xvfb, every answer 3 s late (past
// the 2 s wait of a recall), link timings at the product's values. Per
// round the operator double-clicks six presets of the preset tree within
// 3 s (one every 500 ms, timers of the GUI thread: a double-click due while
// the GUI thread is blocked comes as it is free again, as the window
// system's queued clicks do). A thread of its own pings the GUI thread
// every 150 ms (GuiPinger). Per round: the longest ping wait and the
// waits of 100 ms or more added up, from the first double-click until every
// recall is answered or withdrawn; the blocking waits begun
// (CAutoSync::waitCount); how many recalls reached the manager and how many
// were withdrawn unsent (told "Not sent").
// Run it through bench/presetburst.sh (private network namespace).
//
//   presetburstbench [ROUNDS]     (default 3)

#include "core/cconfig.h"
#include "core/itemroles.h"
#include "dialog/cpageregistry.h"
#include "dialog/ckvmclient.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnscenewidget.h"
#include "fakemanagerprocess.h"
#include "guipinger.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/ctreeview.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kNorth = 11;
constexpr int kLateMs = 3000;
constexpr int kPresets = 6;
constexpr int kPressEveryMs = 500;
constexpr int kPingEveryMs = 150;

QJsonObject window(qint64 id, qint64 signalID, QRect r, int layer)
{
    return QJsonObject{{"wndID", id},       {"signalID", signalID}, {"x", r.x()},           {"y", r.y()},
                       {"w", r.width()},    {"h", r.height()},      {"index", int(id % 100)}, {"layer", layer},
                       {"isLocked", false}, {"keepRatio", false},   {"isAudioOutput", false}, {"isSvep", false},
                       {"contrastLine", false}};
}

QJsonObject installation()
{
    const QJsonObject north{{"scrnID", kNorth},
                            {"name", "north"},
                            {"width", 1920},
                            {"height", 1080},
                            {"splitLine", QJsonArray{}},
                            {"wndInfo", QJsonArray{window(kNorth * 100 + 1, 301, QRect(0, 0, 480, 270), 1)}}};
    QJsonArray scenes;
    for (int i = 0; i < kPresets; ++i) {
        const qint64 id = 501 + i;
        scenes.append(QJsonObject{
            {"id", id},
            {"scrnID", kNorth},
            {"name", QStringLiteral("preset %1").arg(i + 1)},
            {"wndInfo", QJsonArray{window(id * 10, i % 2 ? 302 : 301, QRect(0, 0, 960 - 60 * i, 540), 1)}},
            {"splitLine", QJsonArray{}}});
    }
    const auto signal = [](qint64 id, const char* name) {
        return QJsonObject{{"signalID", id}, {"signalName", name}, {"status", 2}, {"sourceWidth", 1920}, {"sourceHeight", 1080}};
    };
    return QJsonObject{{"screens", QJsonArray{north}},
                       {"scenes", scenes},
                       {"sceneGroups", QJsonArray{}},
                       {"loops", QJsonArray{}},
                       {"osds", QJsonArray{}},
                       {"signals", QJsonArray{signal(301, "alpha"), signal(302, "beta")}},
                       {"signalGroups", QJsonArray{}},
                       {"cameras", QJsonArray{}}};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    XvfbDisplay display;
    if (!display.start(kStateWaitMs, QStringLiteral("1920x1080x24"))) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    for (int slot = e_matrixPage; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    FakeManagerProcess manager;
    if (!manager.start(FakeManagerProcess::Options(), kStateWaitMs)
        || !connectBareLink(CSender::getInstance(), manager.tcpPort(), kStateWaitMs)) {
        std::fprintf(stderr, "no fake manager\n");
        return 1;
    }
    CSender::getInstance().tcpClient()->setTimings(sLinkTimings()); // the product's timings
    CConfig::getInstance()->setScrnPreviewOpen(false);
    KorvaneRights rights;
    rights.scrnRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
    manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}});

    auto main = std::make_unique<MainWindow>();
    main->resize(1920, 1080);
    main->show();
    main->showInitWidget();
    auto* page = main->findChild<CScrnCtrlWidget*>();
    if (!page) {
        std::fprintf(stderr, "the pages are missing\n");
        return 1;
    }
    CTreeView* tree = page->sceneWidget()->treeView();
    const auto presetIndex = [tree](qint64 sceneID) {
        const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0), ItemIdRole,
                                                          QVariant::fromValue(sceneID), 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
        return rows.isEmpty() ? QModelIndex() : rows.first();
    };
    int presses = 0;
    const auto doubleClick = [&](qint64 sceneID) {
        const QModelIndex index = presetIndex(sceneID);
        if (!index.isValid())
            return;
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        ++presses;
        if (rect.isValid()) {
            // As the window system delivers it: a click, then a second press
            // that comes as a double-click.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        } else {
            emit tree->doubleClicked(index); // folded away: what a double-click on it does
        }
    };
    int withdrawn = 0;
    QObject::connect(&COpenRequests::getInstance(), &COpenRequests::withdrawn, page,
                     [&withdrawn](int requestCode) { withdrawn += requestCode == 1505 ? 1 : 0; });
    const auto settled = [&] {
        return COpenRequests::getInstance().openCount(1505) == 0 && COpenRequests::getInstance().openCount(1502) == 0
               && CReadWatch::getInstance()->isIdle();
    };

    GuiPinger pinger(page, kPingEveryMs);
    std::vector<qint64> longest;
    std::vector<qint64> blocked;
    std::vector<qint64> waits;
    int allAccounted = 0;
    for (int round = 1; round <= rounds; ++round) {
        manager.setReplyDelay(0);
        manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}});
        main->kvmClient()->switch2ScrnCtrl();
        tree->expandAll();
        if (!QTest::qWaitFor([&] { return presetIndex(500 + kPresets).isValid() && settled(); }, kStateWaitMs)) {
            std::fprintf(stderr, "the presets did not come up\n");
            return 1;
        }
        tree->expandAll();
        QTest::qWait(500); // the page's own reads are over
        manager.clearFrames();
        manager.setReplyDelay(kLateMs);
        withdrawn = 0;
        presses = 0;
        pinger.reset();
        const quint64 waitsBefore = CAutoSync::getInstance().waitCount();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kPresets; ++i)
            QTimer::singleShot(i * kPressEveryMs, Qt::PreciseTimer, page, [&doubleClick, i] { doubleClick(501 + i); });
        const bool pressed = QTest::qWaitFor([&] { return presses == kPresets; }, kStateWaitMs);
        const qint64 lastPressMs = clock.elapsed();
        const bool done = pressed && QTest::qWaitFor([&] { return settled(); }, 60000);
        QTest::qWait(300);
        const int sent = manager.frameCount(1505);
        longest.push_back(pinger.longestMs());
        blocked.push_back(pinger.blockedMs());
        waits.push_back(qint64(CAutoSync::getInstance().waitCount() - waitsBefore));
        if (done && sent + withdrawn == kPresets)
            ++allAccounted;
        std::printf("round %d: last press at %lld ms, longest ping wait %lld ms, blocked in all %lld ms, blocking "
                    "waits %lld, recalls sent %d, withdrawn %d, all settled after %lld ms\n",
                    round, static_cast<long long>(lastPressMs), static_cast<long long>(longest.back()),
                    static_cast<long long>(blocked.back()), static_cast<long long>(waits.back()), sent, withdrawn,
                    static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
    }
    manager.setReplyDelay(0);
    std::printf("load average at the end: %s", qPrintable(QString::fromLatin1([] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?\n");
                }())));
    std::printf("longest ping wait per round (ms): %s\n", qPrintable(summary(longest)));
    std::printf("GUI thread blocked in all per round (ms): %s\n", qPrintable(summary(blocked)));
    std::printf("blocking waits per round: %s\n", qPrintable(summary(waits)));
    std::printf("rounds with every recall sent or withdrawn: %d of %d\n", allAccounted, rounds);
    main.reset();
    takeShutdownRoad();
    manager.stop();
    return 0;
}
