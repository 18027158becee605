// Wall canvas benchmark: 16 windows (4 x 4 on a 3840 x 2160 wall, about
// 1600 x 900 on screen) showing 16 live 1080p preview streams, on a private
// Xvfb. Reports the GUI thread's busy time per 33 ms render tick (mean and
// 95th percentile), the CPU per preview stream against what the ffmpeg tool
// spends only decoding the same streams, and the GL renderer; then the same
// busy time for the preview strip at 1920 px (8 live tiles). Run it
// through bench/canvas.sh, which serves the streams inside a private
// network namespace.
//
//   canvasbench URL SECONDS

#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "player/cframe.h"
#include "player/crenderthread.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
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

// CPU seconds the ffmpeg tool spends only decoding n copies of url.
double decodeOnlyCpu(const QString& url, int n, int seconds)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    std::vector<std::unique_ptr<QProcess>> tools;
    for (int i = 0; i < n; ++i) {
        auto tool = std::make_unique<QProcess>();
        tool->start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-rtsp_transport", "tcp", "-i", url, "-t",
                                               QString::number(seconds), "-f", "null", "-"});
        tools.push_back(std::move(tool));
    }
    for (auto& tool : tools)
        tool->waitForFinished(seconds * 1000 + 30000);
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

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
        std::fprintf(stderr, "usage: canvasbench URL SECONDS\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const int seconds = std::max(2, std::atoi(argv[2]));
    XvfbDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    TimedApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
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
    QString renderer = QStringLiteral("unknown");
    if (CScrnWndWidget* item = canvas.wndItems().value(0)) {
        item->makeCurrent();
        if (QOpenGLContext* context = QOpenGLContext::currentContext())
            renderer = QString::fromLatin1(reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER)));
        item->doneCurrent();
    }

    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    app.startMeasuring(seconds);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double previewCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;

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

    const double decodeCpu = decodeOnlyCpu(url, kWindows, seconds);
    std::printf("GL renderer: %s\n", qPrintable(renderer));
    std::printf("windows: %d on 3840x2160 at %dx%d px, %d s, %zu ticks of %d ms\n", kWindows, canvas.width(),
                canvas.height(), seconds, busy.size(), kTickMs);
    std::printf("GUI thread per tick: mean %.2f ms, p95 %.2f ms\n", meanMs, p95Ms);
    const double ticks = busy.empty() ? 1.0 : double(busy.size());
    std::printf("  of which item events %.2f ms, window composition %.2f ms per tick\n", app.itemNs() / 1e6 / ticks,
                app.windowNs() / 1e6 / ticks);
    std::printf("GUI thread CPU per tick: mean %.2f ms\n", app.cpuNs() / 1e6 / ticks);
    std::printf("CPU per stream: canvas %.1f %% of a core, decode only %.1f %% (ratio %.2f)\n",
                100.0 * previewCpu / seconds / kWindows, 100.0 * decodeCpu / seconds / kWindows,
                decodeCpu > 0 ? previewCpu / decodeCpu : 0.0);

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
