// Wall canvas benchmark: 16 windows (4 x 4 on a 3840 x 2160 wall, about
// 1600 x 900 on screen) showing 16 live 1080p preview streams, on a private
// Xvfb. Reports the GL renderer and the drawing road, the GUI thread's busy
// time per 33 ms render tick (mean and 95th percentile), and the process's
// CPU per decoded frame against the ffmpeg tool decoding the same 16
// streams (-f null) side by side in the same window of time; a run where
// either side got less than 90 % of the stream's frames is flagged as
// fallen behind. Then the same busy time for the preview strip at 1920 px
// (8 live tiles). Run it through bench/canvas.sh, which serves the streams
// inside a private network namespace.
//
//   canvasbench URL SECONDS [FPS]     (FPS of the served clip, default 30)
//
// KORVANE_DRAWING=gl|painter forces a drawing road (default: chosen from
// the renderer as the client does). CANVAS_REFERENCE=after runs the ffmpeg
// reference after the canvas instead of beside it, for a stream server that
// cannot carry both at once (then "the same window of time" does not hold).

#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "player/cframe.h"
#include "player/crenderthread.h"
#include "dialog/cdrawroad.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kColumns = 4;
constexpr int kWindows = kColumns * kColumns;
constexpr int kTickMs = CRenderThread::renderInterVal;

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The reference beside the canvas: the ffmpeg tool decoding n copies of url
// (-f null) for the same seconds. Frames are read from its progress lines.
class DecodeOnly
{
public:
    void start(const QString& url, int n, int seconds)
    {
        m_cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        for (int i = 0; i < n; ++i) {
            auto tool = std::make_unique<QProcess>();
            tool->setProcessChannelMode(QProcess::SeparateChannels);
            tool->start(QStringLiteral("ffmpeg"),
                        {"-nostdin", "-v", "error", "-nostats", "-progress", "pipe:1", "-rtsp_transport", "tcp", "-i",
                         url, "-t", QString::number(seconds), "-f", "null", "-"});
            m_tools.push_back(std::move(tool));
        }
    }
    // Waits for the tools; CPU seconds of all of them, frames decoded.
    void finish(int waitMs, double* cpu, qint64* frames)
    {
        *frames = 0;
        for (auto& tool : m_tools) {
            tool->waitForFinished(waitMs);
            qint64 last = 0;
            for (const QByteArray& line : tool->readAllStandardOutput().split('\n')) {
                if (line.startsWith("frame="))
                    last = line.mid(6).trimmed().toLongLong();
            }
            *frames += last;
        }
        *cpu = cpuSeconds(RUSAGE_CHILDREN) - m_cpuBefore;
        m_tools.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_tools;
    double m_cpuBefore = 0;
};

// Counts the new frames the canvas's streams deliver (frame serial changes)
// on a thread of its own, polling faster than the clip's frame rate.
class FrameCounter
{
public:
    void start(std::vector<long long> ids)
    {
        m_stop = false;
        m_thread = std::thread([this, ids] {
            std::vector<quint64> last(ids.size(), 0);
            qint64 frames = 0;
            while (!m_stop.load()) {
                for (size_t i = 0; i < ids.size(); ++i) {
                    const quint64 serial = CFrame::getInstance()->frameSerial(ids[i]);
                    if (serial != last[i]) {
                        if (last[i] != 0)
                            ++frames;
                        last[i] = serial;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
            m_frames = frames;
        });
    }
    qint64 stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_frames;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    qint64 m_frames = 0;
};

// The calling thread's CPU time.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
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

    constexpr qint64 kScrn = 1;
    CScrnWidgetData data;
    sScrnBasicInfo wall;
    wall.scrnID = kScrn;
    wall.width = 3840;
    wall.height = 2160;
    data.addScrn(wall);
    data.setCurScrnID(kScrn);
    data.setCurScrnScale(1600.0 / 3840.0);
    for (int i = 0; i < kWindows; ++i) {
        sSignalInfo signal;
        signal.signalID = 1000 + i;
        signal.signalName = "bench " + std::to_string(i);
        signal.streamURL = url.toStdString();
        signal.status = e_online;
        CSignalSource::getInstance()->addSignal(signal);
        const QRect rect((i % kColumns) * 960, (i / kColumns) * 540, 960, 540);
        data.addScrnWnd(kScrn, sScrnWnd(2000 + i, signal.signalID, rect, rect, i + 1, i + 1));
    }

    CScrnViewWidget canvas(&data);
    canvas.scrnChanged(kScrn);
    canvas.refreshScale();
    canvas.show();
    CRenderThread::getInstance()->startRender();

    // Let the streams open and the first frames arrive, then measure.
    QElapsedTimer warmup;
    warmup.start();
    while (warmup.elapsed() < 3000)
        app.processEvents(QEventLoop::AllEvents, 50);
    const QString renderer = CDrawRoad::rendererName().isEmpty() ? QStringLiteral("none") : CDrawRoad::rendererName();

    // The canvas and the reference decode the same streams in the same
    // window of time.
    std::vector<long long> ids;
    for (int i = 0; i < kWindows; ++i)
        ids.push_back(1000 + i);
    FrameCounter canvasFrames;
    DecodeOnly reference;
    const bool referenceAfter = qEnvironmentVariable("CANVAS_REFERENCE") == QLatin1String("after");
    if (!referenceAfter)
        reference.start(url, kWindows, seconds);
    canvasFrames.start(ids);
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    app.startMeasuring(seconds);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double previewCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    const qint64 previewFrames = canvasFrames.stop();
    double decodeCpu = 0;
    qint64 decodeFrames = 0;
    if (referenceAfter) {
        CRenderThread::getInstance()->closeRender();
        canvas.deleteAllScrnWnd();
        CFrame::getInstance()->closeAll(5000);
        reference.start(url, kWindows, seconds);
        std::printf("reference: ffmpeg after the canvas, not beside it\n");
    }
    reference.finish(seconds * 1000 + 30000, &decodeCpu, &decodeFrames);

    std::vector<qint64> busy = app.busyNs();
    double sumMs = 0;
    for (qint64 ns : busy)
        sumMs += ns / 1e6;
    std::sort(busy.begin(), busy.end());
    const double meanMs = busy.empty() ? 0 : sumMs / busy.size();
    const double p95Ms = busy.empty() ? 0 : busy[std::min(busy.size() - 1, size_t(busy.size() * 0.95))] / 1e6;

    CRenderThread::getInstance()->closeRender();
    canvas.deleteAllScrnWnd();
    CFrame::getInstance()->closeAll(5000);

    std::printf("GL renderer: %s; drawing road: %s\n", qPrintable(renderer), CDrawRoad::name(road));
    std::printf("windows: %d on 3840x2160 at %dx%d px, %d s, %zu ticks of %d ms\n", kWindows, canvas.width(),
                canvas.height(), seconds, busy.size(), kTickMs);
    std::printf("GUI thread per tick: mean %.2f ms, p95 %.2f ms\n", meanMs, p95Ms);
    const double ticks = busy.empty() ? 1.0 : double(busy.size());
    std::printf("  of which item events %.2f ms, window composition %.2f ms per tick\n", app.itemNs() / 1e6 / ticks,
                app.windowNs() / 1e6 / ticks);
    std::printf("GUI thread CPU per tick: mean %.2f ms\n", app.cpuNs() / 1e6 / ticks);
    // Per decoded frame, so that a side that fell behind is not flattered.
    const qint64 expectedFrames = qint64(fps) * seconds * kWindows;
    const double canvasMsPerFrame = previewFrames > 0 ? previewCpu * 1000.0 / previewFrames : 0.0;
    const double decodeMsPerFrame = decodeFrames > 0 ? decodeCpu * 1000.0 / decodeFrames : 0.0;
    std::printf("CPU: canvas process %.1f %% of a core per stream, ffmpeg -f null beside it %.1f %%\n",
                100.0 * previewCpu / seconds / kWindows, 100.0 * decodeCpu / seconds / kWindows);
    std::printf("frames: canvas %lld, ffmpeg %lld of %lld expected\n", (long long)previewFrames,
                (long long)decodeFrames, (long long)expectedFrames);
    std::printf("CPU per decoded frame: canvas %.2f ms, ffmpeg %.2f ms (ratio %.2f)\n", canvasMsPerFrame,
                decodeMsPerFrame, decodeMsPerFrame > 0 ? canvasMsPerFrame / decodeMsPerFrame : 0.0);
    const bool canvasBehind = previewFrames < expectedFrames * 9 / 10;
    const bool decodeBehind = decodeFrames < expectedFrames * 9 / 10;
    if (canvasBehind || decodeBehind)
        std::printf("FELL BEHIND:%s%s (the ratio is not comparable)\n", canvasBehind ? " canvas" : "",
                    decodeBehind ? " ffmpeg" : "");

    // The preview strip as wide as a 1920-px screen: eight tiles per page.
    CPreviewListWidget strip;
    strip.resize(1920, 126);
    strip.show();
    strip.updateLayout();
    CRenderThread::getInstance()->startRender();
    warmup.restart();
    while (warmup.elapsed() < 3000)
        app.processEvents(QEventLoop::AllEvents, 50);
    app.startMeasuring(seconds);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    busy = app.busyNs();
    sumMs = 0;
    for (qint64 ns : busy)
        sumMs += ns / 1e6;
    std::sort(busy.begin(), busy.end());
    std::printf("preview strip: %d tiles at 1920 px, GUI thread per tick: mean %.2f ms, p95 %.2f ms\n",
                strip.countPerPage(), busy.empty() ? 0 : sumMs / busy.size(),
                busy.empty() ? 0 : busy[std::min(busy.size() - 1, size_t(busy.size() * 0.95))] / 1e6);
    CRenderThread::getInstance()->closeRender();
    CFrame::getInstance()->closeAll(5000);
    return 0;
}
