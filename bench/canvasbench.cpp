// Wall canvas benchmark: the workspace as an operator sees it, on a private
// Xvfb: one window holding the wall canvas (16 windows, 4 x 4 on a
// 3840 x 2160 wall, 1600 x 900 on screen) with 16 live 1080p preview
// streams and, below it, the preview strip at 1920 px (8 live tiles of the
// same streams). Three phases of SECONDS each:
//   wall and strip         the window as shown (the headline);
//   strip collapsed        the same wall, the strip hidden;
//   strip, empty wall      the wall's windows closed, the strip shown.
// For each: the GUI thread's busy time per 33 ms render tick (mean and 95th
// percentile; wall time, so it includes waits for a core), its CPU per tick,
// and the process's CPU per decoded frame against the ffmpeg tool decoding
// the same 16 streams (-f null). The tools start before the first phase and
// run through all three; both sides are measured inside each phase's window
// (CPU between two samples of each process, frames counted between the same
// two samples). A phase where either side got less than 90 % of its streams'
// frames is flagged as fallen behind. Run it through bench/canvas.sh, which
// serves the streams inside a private network namespace.
//
//   canvasbench URL SECONDS [FPS]     (FPS of the served clip, default 30)
//
// KORVANE_DRAWING=gl|painter forces a drawing road (default: chosen from
// the renderer as the client does).

#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "player/cframe.h"
#include "player/crenderthread.h"
#include "dialog/cdrawroad.h"
#include "xvfbdisplay.h"

#include "benchwall.h"
#include "decodetool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kColumns = 4;
constexpr int kWindows = kColumns * kColumns;
constexpr int kTickMs = CRenderThread::renderInterVal;

// Counts the new frames the canvas's streams deliver (frame serial changes)
// on a thread of its own, polling much faster than the clip's frame rate.
class FrameCounter
{
public:
    void start(std::vector<long long> ids)
    {
        m_stop = false;
        m_thread = std::thread([this, ids] {
            std::vector<quint64> last(ids.size(), 0);
            std::vector<bool> active(ids.size(), false);
            qint64 frames = 0;
            while (!m_stop.load()) {
                for (size_t i = 0; i < ids.size(); ++i) {
                    const quint64 serial = CFrame::getInstance()->frameSerial(ids[i]);
                    if (serial != last[i]) {
                        if (last[i] != 0) {
                            ++frames;
                            active[i] = true;
                        }
                        last[i] = serial;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
            m_frames = frames;
            m_activeStreams = int(std::count(active.begin(), active.end(), true));
        });
    }
    qint64 stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_frames;
    }
    // Streams that delivered a new frame between start and stop.
    int activeStreams() const { return m_activeStreams; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    qint64 m_frames = 0;
    int m_activeStreams = 0;
};

// The calling thread's CPU time.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Nanoseconds the calling thread has waited in the run queue for a core
// (second field of its schedstat), 0 where the kernel does not tell.
qint64 threadRunQueueWaitNs()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() : 0;
}

// Times every event the GUI thread handles (outermost dispatch only) and
// files the busy time under the render tick it falls in. Busy time is wall
// time and includes waits for the GL driver's threads; the thread's CPU time
// is kept beside it.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0 || !m_clock.isValid())
            return dispatch(receiver, event);
        // Classified before dispatching: a deferred delete ends the receiver.
        const bool isItem = qobject_cast<CScrnWndWidget*>(receiver) != nullptr;
        const bool isWindowUpdate = receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()
                                    && event->type() == QEvent::UpdateRequest;
        QElapsedTimer busy;
        busy.start();
        const qint64 cpuBefore = threadCpuNs();
        const bool handled = dispatch(receiver, event);
        const qint64 ns = busy.nsecsElapsed();
        m_cpuNs += threadCpuNs() - cpuBefore;
        const qint64 tick = m_clock.elapsed() / kTickMs;
        if (tick >= 0 && tick < qint64(m_busyNs.size())) {
            m_busyNs[size_t(tick)] += ns;
            // Where the time goes: the items' own paints (compose, upload,
            // draw into their buffers) and the window's composition of them.
            if (isItem)
                m_itemNs += ns;
            else if (isWindowUpdate)
                m_windowNs += ns;
        }
        return handled;
    }

    void startMeasuring(int seconds)
    {
        m_busyNs.assign(size_t(seconds * 1000 / kTickMs), 0);
        m_itemNs = 0;
        m_windowNs = 0;
        m_cpuNs = 0;
        m_clock.start();
    }
    const std::vector<qint64>& busyNs() const { return m_busyNs; }
    qint64 itemNs() const { return m_itemNs; }
    qint64 windowNs() const { return m_windowNs; }
    qint64 cpuNs() const { return m_cpuNs; }

private:
    bool dispatch(QObject* receiver, QEvent* event)
    {
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        return handled;
    }

    int m_depth = 0;
    QElapsedTimer m_clock;
    std::vector<qint64> m_busyNs;
    qint64 m_itemNs = 0;
    qint64 m_windowNs = 0;
    qint64 m_cpuNs = 0;
};

// Waits in the event loop for ms.
void runEvents(QApplication& app, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, 50);
}

struct Sides
{
    double clientCpu = 0;
    double referenceCpu = 0;
    qint64 referenceFrames = 0;
};

Sides sample(std::vector<bench::DecodeTool>& tools)
{
    Sides sides;
    sides.clientCpu = bench::selfCpuSeconds();
    for (bench::DecodeTool& tool : tools) {
        tool.poll();
        sides.referenceCpu += tool.cpuSeconds();
        sides.referenceFrames += tool.frames;
    }
    return sides;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: canvasbench URL SECONDS [FPS]\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const int seconds = std::max(2, std::atoi(argv[2]));
    const int fps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    XvfbDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    TimedApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const CDrawRoad::Road road = CDrawRoad::initialise();
    CConfig::getInstance()->setScrnPreviewOpen(true);

    CScrnWidgetData data;
    const std::vector<long long> ids = bench::fillBenchWall(data, url, kColumns);

    // One window, as the workspace shows them: the canvas, the strip below.
    QWidget window;
    auto* wallArea = new QWidget(&window);
    wallArea->setGeometry(0, 0, 1920, 900);
    auto* canvas = new CScrnViewWidget(&data, wallArea);
    auto* strip = new CPreviewListWidget(&window);
    strip->setGeometry(0, 900, 1920, 126);
    window.resize(1920, 1026);
    canvas->scrnChanged(bench::kBenchScrn);
    canvas->refreshScale();
    window.show();
    strip->updateLayout();
    CRenderThread::getInstance()->startRender();

    // The reference runs from before the first phase to after the last.
    std::vector<bench::DecodeTool> tools(static_cast<size_t>(kWindows));
    for (bench::DecodeTool& tool : tools)
        tool.start(url, 0);
    QElapsedTimer startClock;
    startClock.start();
    auto allDecoding = [&] {
        for (bench::DecodeTool& tool : tools) {
            tool.poll();
            if (tool.frames == 0)
                return false;
        }
        for (long long id : ids) {
            if (CFrame::getInstance()->frameSerial(id) == 0)
                return false;
        }
        return true;
    };
    while (!allDecoding() && startClock.elapsed() < 60000)
        app.processEvents(QEventLoop::AllEvents, 50);
    const bool allStarted = allDecoding();
    const QString renderer = CDrawRoad::rendererName().isEmpty() ? QStringLiteral("none") : CDrawRoad::rendererName();
    std::printf("GL renderer: %s; drawing road: %s\n", qPrintable(renderer), CDrawRoad::name(road));
    std::printf("window 1920x1026: wall of %d windows on 3840x2160 at %dx%d px, strip of %d tiles at 1920 px; "
                "%d s per phase, ticks of %d ms%s\n",
                kWindows, canvas->width(), canvas->height(), strip->countPerPage(), seconds, kTickMs,
                allStarted ? "" : "; NOT EVERY STREAM STARTED");
    std::printf("reference: ffmpeg -f null on the same %d streams (default threads), beside every phase\n", kWindows);

    struct Phase
    {
        const char* name;
        std::function<void()> enter;
    };
    const Phase phases[] = {
        {"wall and strip", [] {}},
        {"strip collapsed", [strip] { strip->hide(); }},
        {"strip, empty wall",
         [strip, canvas] {
             strip->show();
             canvas->deleteAllScrnWnd();
         }},
    };
    for (const Phase& phase : phases) {
        phase.enter();
        runEvents(app, 3000); // settles: streams opened or closed, caches warm
        FrameCounter clientFrames;
        clientFrames.start(ids);
        const Sides before = sample(tools);
        const qint64 waitBeforeNs = threadRunQueueWaitNs();
        app.startMeasuring(seconds);
        QElapsedTimer window;
        window.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        app.exec();
        const Sides after = sample(tools);
        const qint64 waitNs = threadRunQueueWaitNs() - waitBeforeNs;
        const double windowSeconds = window.elapsed() / 1000.0;
        const qint64 frames = clientFrames.stop();
        const int activeStreams = clientFrames.activeStreams();

        std::vector<qint64> busy = app.busyNs();
        double sumMs = 0;
        for (qint64 ns : busy)
            sumMs += ns / 1e6;
        std::sort(busy.begin(), busy.end());
        const double ticks = busy.empty() ? 1.0 : double(busy.size());
        const double p95Ms = busy.empty() ? 0 : busy[std::min(busy.size() - 1, size_t(busy.size() * 0.95))] / 1e6;
        std::printf("%s:\n", phase.name);
        std::printf("  GUI thread per tick: busy mean %.2f ms, p95 %.2f ms; CPU mean %.2f ms\n", sumMs / ticks, p95Ms,
                    app.cpuNs() / 1e6 / ticks);
        std::printf("  of the busy time: wall windows' events %.2f ms, window composition %.2f ms per tick\n",
                    app.itemNs() / 1e6 / ticks, app.windowNs() / 1e6 / ticks);
        std::printf("  GUI thread waiting for a core (run queue): %.2f ms per tick\n", waitNs / 1e6 / ticks);
        const double clientCpu = after.clientCpu - before.clientCpu;
        const double referenceCpu = after.referenceCpu - before.referenceCpu;
        const qint64 referenceFrames = after.referenceFrames - before.referenceFrames;
        const double clientMsPerFrame = frames > 0 ? clientCpu * 1000.0 / frames : 0.0;
        const double referenceMsPerFrame = referenceFrames > 0 ? referenceCpu * 1000.0 / referenceFrames : 0.0;
        const qint64 clientExpected = qint64(fps * windowSeconds * activeStreams);
        const qint64 referenceExpected = qint64(fps * windowSeconds * kWindows);
        std::printf("  CPU: benchmark process %.1f %% of a core, ffmpeg %.1f %%\n", 100.0 * clientCpu / windowSeconds,
                    100.0 * referenceCpu / windowSeconds);
        std::printf("  frames: client %lld from %d streams (%lld expected), ffmpeg %lld (%lld expected)\n",
                    (long long)frames, activeStreams, (long long)clientExpected, (long long)referenceFrames,
                    (long long)referenceExpected);
        std::printf("  CPU per decoded frame: client %.2f ms, ffmpeg %.2f ms (ratio %.2f)\n", clientMsPerFrame,
                    referenceMsPerFrame, referenceMsPerFrame > 0 ? clientMsPerFrame / referenceMsPerFrame : 0.0);
        const bool clientBehind = frames < clientExpected * 9 / 10;
        const bool referenceBehind = referenceFrames < referenceExpected * 9 / 10;
        if (clientBehind || referenceBehind)
            std::printf("  FELL BEHIND:%s%s (the ratio is not comparable)\n", clientBehind ? " client" : "",
                        referenceBehind ? " ffmpeg" : "");
        std::fflush(stdout);
    }

    for (bench::DecodeTool& tool : tools)
        tool.stop();
    CRenderThread::getInstance()->closeRender();
    CFrame::getInstance()->closeAll(5000);
    return 0;
}
