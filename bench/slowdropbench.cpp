// Slow drop benchmark: the main window with the real video-wall page against
// the fake manager on a private Xvfb, every answer 3 s late (past the 2 s
// wait of a window's creation), link timings at the product's values. Per
// round the operator drops a signal on the wall, and starts a second drop
// 2.5 s after the first, or SECOND_MS (a timer of the GUI thread, as an
// operator's drag needs the event loop: one due while the GUI thread is
// blocked starts as it is free again). A thread of its own pings the GUI thread every
// 150 ms (a call queued to it) and times each answer, as guiping does with a
// window manager's ping.
//
// A first drop with the manager quick warms the page up. Per round: the
// longest time the GUI thread left a ping unanswered from
// the first drop until every answer and re-read is in (the window's freeze
// per drop), how late the second drop started after its 2.5 s (a drag begun
// while the window does not answer is lost), and how many of the two
// windows the manager holds at the end. Also the blocking waits the GUI
// thread began from the first drop's return until all is in (the drops' own
// excepted): a late answer's re-read must start none.
// Run it through bench/slowdrop.sh (private network namespace).
//
//   slowdropbench [ROUNDS [SECOND_MS]]     (default 5, 2500)

#include "benchapp.h"
#include "benchclient.h"
#include "benchinstallation.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/ckvmclient.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "dialog/signalList/csignallistwidget.h"
#include "fakemanagerprocess.h"
#include "guipinger.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "statewait.h"
#include "ui/ctreeview.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 kNorth = 11;
constexpr int kLateMs = 3000;
constexpr int kPingEveryMs = 150;

QJsonObject installation()
{
    using namespace bench;
    const QJsonObject north =
        wallRecord(kNorth, "north", {windowRecord(kNorth * 100 + 1, 301, QRect(0, 0, 480, 270), 1)});
    return installationRecord({north}, {}, {}, {inputRecord(301, "alpha"), inputRecord(302, "beta")});
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int secondDropAtMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 2500;
    bench::BenchApp app;
    bench::BenchClient client;
    if (!app.start(argc, argv) || !client.start(installation(), {e_matrixPage, QSize(1920, 1080)}))
        return 1;
    FakeManagerProcess& manager = client.manager();
    MainWindow* main = client.mainWindow();
    CScrnCtrlWidget* page = client.page();
    CScrnWidgetData* data = page->scrnData();
    CScrnViewWidget* canvas = page->scrnWidget()->mainWidget()->canvas();
    CTreeView* tree = page->signalListWidget()->signalTree();
    const auto payload = [tree](qint64 signalID) -> std::unique_ptr<QMimeData> {
        const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0), Qt::UserRole + 1,
                                                          QVariant::fromValue(signalID), 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
        if (rows.isEmpty())
            return nullptr;
        return std::unique_ptr<QMimeData>(tree->dragDataFor(rows.first()));
    };
    const auto drop = [&](qint64 signalID, QPoint wallPos) {
        std::unique_ptr<QMimeData> mime = payload(signalID);
        if (!mime)
            return false;
        const double scale = data->getCurScrnScale();
        const QPoint pos(int(wallPos.x() * scale), int(wallPos.y() * scale));
        QDragEnterEvent enter(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QDropEvent dropped(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &dropped);
        return true;
    };
    const auto heldOnNorth = [&manager] {
        const QJsonArray screens =
            manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}}).value("installation").toArray();
        for (const QJsonValue& value : screens) {
            if (value.toObject().value("scrnID").toVariant().toLongLong() == kNorth)
                return value.toObject().value("wndInfo").toArray().size();
        }
        return -1;
    };
    const auto settled = [&] {
        return COpenRequests::getInstance().openCount(1522) == 0 && COpenRequests::getInstance().openCount(1554) == 0
               && COpenRequests::getInstance().openCount(1502) == 0 && data->wndAskCount(kNorth) == 0
               && CReadWatch::getInstance()->isIdle();
    };

    // A first drop with the manager quick: the first window's widgets cost
    // more to make than later ones, which no round should count.
    main->kvmClient()->switch2ScrnCtrl();
    if (!QTest::qWaitFor([&] { return canvas->wndItems().size() == 1 && payload(301) && settled(); }, kStateWaitMs)) {
        std::fprintf(stderr, "the wall did not come up\n");
        return 1;
    }
    if (!drop(301, QPoint(1400, 200))
        || !QTest::qWaitFor([&] { return heldOnNorth() == 2 && canvas->wndItems().size() == 2; }, kStateWaitMs)) {
        std::fprintf(stderr, "the warm-up drop did not come through: %d windows held\n", heldOnNorth());
        return 1;
    }

    GuiPinger pinger(page, kPingEveryMs);
    std::vector<qint64> freezes;
    std::vector<qint64> blocked;
    std::vector<qint64> secondLate;
    std::vector<qint64> rereadWaits;
    int bothHeld = 0;
    for (int round = 1; round <= rounds; ++round) {
        manager.setReplyDelay(0);
        manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}});
        main->kvmClient()->switch2ScrnCtrl();
        if (!QTest::qWaitFor([&] { return canvas->wndItems().size() == 1 && payload(302) && settled(); }, kStateWaitMs)) {
            std::fprintf(stderr, "the wall did not come up\n");
            return 1;
        }
        QTest::qWait(500); // the page's own reads are over
        manager.setReplyDelay(kLateMs);
        pinger.reset();
        QElapsedTimer clock;
        clock.start();
        qint64 secondAtMs = -1;
        quint64 waitsOfSecond = 0;
        QTimer::singleShot(secondDropAtMs, Qt::PreciseTimer, page, [&] {
            secondAtMs = clock.elapsed();
            const quint64 before = CAutoSync::getInstance().waitCount();
            drop(302, QPoint(200, 800));
            // The second drop's own wait is no re-read's.
            waitsOfSecond = CAutoSync::getInstance().waitCount() - before;
        });
        const quint64 beforeFirst = CAutoSync::getInstance().waitCount();
        drop(301, QPoint(1400, 200));
        const qint64 firstReturnedMs = clock.elapsed();
        const quint64 afterFirst = CAutoSync::getInstance().waitCount();
        if (!QTest::qWaitFor([&] { return secondAtMs >= 0; }, kStateWaitMs)) {
            std::fprintf(stderr, "the second drop never started\n");
            return 1;
        }
        const bool done = QTest::qWaitFor([&] { return heldOnNorth() == 3 && settled(); }, 30000);
        QTest::qWait(500);
        const quint64 waitsAll = CAutoSync::getInstance().waitCount() - afterFirst;
        freezes.push_back(pinger.longestMs());
        blocked.push_back(pinger.blockedMs());
        secondLate.push_back(secondAtMs - secondDropAtMs);
        rereadWaits.push_back(qint64(waitsAll - waitsOfSecond));
        if (done)
            ++bothHeld;
        std::printf("round %d: first drop returned after %lld ms (%llu waits), longest ping wait %lld ms (blocked %lld ms in all), second drop "
                    "%lld ms late, blocking waits besides the drops' own %lld, windows held %d of 3\n",
                    round, static_cast<long long>(firstReturnedMs),
                    static_cast<unsigned long long>(afterFirst - beforeFirst), static_cast<long long>(freezes.back()),
                    static_cast<long long>(blocked.back()), static_cast<long long>(secondLate.back()), static_cast<long long>(rereadWaits.back()),
                    heldOnNorth());
        std::fflush(stdout);
    }
    manager.setReplyDelay(0);
    bench::printLoadAverage();
    std::printf("longest ping wait per round (ms): %s\n", qPrintable(summary(freezes)));
    std::printf("GUI thread blocked in all per round (ms): %s\n", qPrintable(summary(blocked)));
    std::printf("second drop started late by (ms): %s\n", qPrintable(summary(secondLate)));
    std::printf("blocking waits besides the drops' own: %s\n", qPrintable(summary(rereadWaits)));
    std::printf("rounds with both windows on the manager: %d of %d\n", bothHeld, rounds);
    return 0;
}
