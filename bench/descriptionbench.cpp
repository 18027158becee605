// Wall description benchmark: what one description of the shown wall costs
// the GUI thread when a single window of it changed. On a private Xvfb, the
// wall canvas of the benchmarks' 16-window wall (4 x 4 on 3840 x 2160, 1600
// px wide on screen, no live previews, so that only the canvas's own work
// counts) with one window selected. Each round writes the wall's windows
// into the model as a read's answer does (all of them replaced, one moved
// by 8 wall pixels) and hands the canvas the description; the time runs
// from the hand-over until the posted events it caused (repaints, deferred
// deletions) are done. Two phases of ROUNDS each:
//   description   scrnChanged of the wall shown (every read of the wall);
//   wall anew     clearWall, then scrnChanged (what a wall shown afresh costs).
// For each: wall time per description (mean, median, 95th percentile) and
// the GUI thread's CPU per description, the paints of window items per
// description, and whether the selection outlived the phase. Run it through
// bench/description.sh.
//
//   descriptionbench ROUNDS

#include "core/cconfig.h"
#include "dialog/cdrawroad.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"

#include "benchapp.h"
#include "benchwall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kColumns = 4;
constexpr qint64 kSelected = 2000; // the first window
constexpr qint64 kMoved = 2005;    // the window each description moves
constexpr int kWarmRounds = 20;

// Counts the paint events of every window item (items come and go: the
// filter sits on the application).
class ItemPaints : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<CScrnWndWidget*>(watched))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void flushEvents()
{
    // Deferred deletions are posted with the loop level: sendPostedEvents
    // with DeferredDelete runs them, processEvents the repaints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// The wall's windows as a read's answer writes them: every one replaced,
// window kMoved shifted by `shift` wall pixels.
void writeDescription(CScrnWidgetData& data, const QList<sScrnWnd>& base, int shift)
{
    auto lock = data.lockBatch();
    data.deleteAllScrnWnd(bench::kBenchScrn);
    for (sScrnWnd wnd : base) {
        if (wnd.wndID == kMoved)
            wnd.curPos.translate(shift, 0);
        data.addScrnWnd(bench::kBenchScrn, wnd);
    }
}

struct Figures
{
    double meanMs = 0;
    double medianMs = 0;
    double p95Ms = 0;
    double cpuMs = 0;
    double paints = 0;
    bool selectionKept = false;
};

Figures run(QWidget& window, CScrnViewWidget* canvas, CScrnWidgetData& data, const QList<sScrnWnd>& base, int rounds,
            bool anew)
{
    canvas->onCurWndChanged(kSelected);
    flushEvents();
    std::vector<double> times;
    double cpu = 0;
    ItemPaints paints;
    qApp->installEventFilter(&paints);
    for (int round = 0; round < kWarmRounds + rounds; ++round) {
        writeDescription(data, base, round % 2 == 0 ? 8 : 0);
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        if (anew)
            canvas->clearWall();
        canvas->scrnChanged(bench::kBenchScrn);
        flushEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        if (round >= kWarmRounds) {
            times.push_back(ms);
            cpu += cpuMs;
        } else {
            paints.count = 0;
        }
    }
    Q_UNUSED(window);
    Figures figures;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    figures.meanMs = sum / times.size();
    figures.medianMs = times[times.size() / 2];
    figures.p95Ms = times[std::min(times.size() - 1, size_t(times.size() * 0.95))];
    figures.cpuMs = cpu / rounds;
    figures.paints = double(paints.count) / rounds;
    qApp->removeEventFilter(&paints);
    figures.selectionKept = data.getCurWndID() == kSelected;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bench::BenchApp app;
    if (!app.start(argc, argv))
        return 1;
    const CDrawRoad::Road road = CDrawRoad::initialise();
    CConfig::getInstance()->setScrnPreviewOpen(false);

    CScrnWidgetData data;
    bench::fillBenchWall(data, QString(), kColumns);
    const QList<sScrnWnd> base = data.getScrnWnd(bench::kBenchScrn);
    QWidget window;
    CScrnViewWidget* canvas = bench::showBenchWall(window, data, QSize(1600, 900));
    for (int i = 0; i < 20; ++i)
        flushEvents();

    std::printf("drawing: %s; %d windows, one moved per description; %d rounds per phase\n",
                CDrawRoad::name(road), int(base.size()), rounds);
    std::printf("%-12s %10s %10s %10s %10s %12s %10s\n", "phase", "mean ms", "median ms", "p95 ms", "cpu ms",
                "item paints", "selection");
    const struct {
        const char* name;
        bool anew;
    } phases[] = {{"description", false}, {"wall anew", true}};
    for (const auto& phase : phases) {
        const Figures f = run(window, canvas, data, base, rounds, phase.anew);
        std::printf("%-12s %10.3f %10.3f %10.3f %10.3f %12.1f %10s\n", phase.name, f.meanMs, f.medianMs, f.p95Ms,
                    f.cpuMs, f.paints, f.selectionKept ? "kept" : "lost");
    }
    return 0;
}
