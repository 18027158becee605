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

#include "benchapp.h"
#include "benchclient.h"
#include "benchinstallation.h"
#include "core/itemroles.h"
#include "dialog/ckvmclient.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnscenewidget.h"
#include "fakemanagerprocess.h"
#include "guipinger.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "statewait.h"
#include "ui/ctreeview.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kNorth = 11;
constexpr int kLateMs = 3000;
constexpr int kPresets = 6;
constexpr int kPressEveryMs = 500;
constexpr int kPingEveryMs = 150;

QJsonObject installation()
{
    using namespace bench;
    const QJsonObject north =
        wallRecord(kNorth, "north", {windowRecord(kNorth * 100 + 1, 301, QRect(0, 0, 480, 270), 1)});
    QJsonArray scenes;
    for (int i = 0; i < kPresets; ++i) {
        const qint64 id = 501 + i;
        scenes.append(QJsonObject{
            {"id", id},
            {"scrnID", kNorth},
            {"name", QStringLiteral("preset %1").arg(i + 1)},
            {"wndInfo", QJsonArray{windowRecord(id * 10, i % 2 ? 302 : 301, QRect(0, 0, 960 - 60 * i, 540), 1)}},
            {"splitLine", QJsonArray{}}});
    }
    return installationRecord({north}, scenes, {}, {inputRecord(301, "alpha"), inputRecord(302, "beta")});
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::BenchApp app;
    bench::BenchClient client;
    if (!app.start(argc, argv) || !client.start(installation(), {e_matrixPage, QSize(1920, 1080)}))
        return 1;
    FakeManagerProcess& manager = client.manager();
    MainWindow* main = client.mainWindow();
    CScrnCtrlWidget* page = client.page();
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
    bench::printLoadAverage();
    std::printf("longest ping wait per round (ms): %s\n", qPrintable(summary(longest)));
    std::printf("GUI thread blocked in all per round (ms): %s\n", qPrintable(summary(blocked)));
    std::printf("blocking waits per round: %s\n", qPrintable(summary(waits)));
    std::printf("rounds with every recall sent or withdrawn: %d of %d\n", allAccounted, rounds);
    return 0;
}
