// Wall return benchmark: how long a wall shown again waits for its first new
// pictures. On a private Xvfb, the wall canvas with a 2 x 2 wall (four
// 1920 x 1080 windows on 3840 x 2160, each its own live 1080p stream) is
// shown until every window has a picture, then hidden (as when the operator
// shows another page) for AWAY seconds, longer than the streams' idle time,
// so that they close, and shown again. Per return and window: the time from
// showing the wall to the window's first new picture, and where it went:
// the input's open (connection and RTSP set-up), the stream probe, the first
// decoded frame after the probe, and the rest (the stream's start and the
// conversion). Beside each return, one ffmpeg tool opens the same stream at
// the same moment and decodes one frame (-frames:v 1 -f null), with its
// default probing: its time to the end, process start included, is the
// reference. Run it through bench/wallreturn.sh, which serves the clip
// inside a private network namespace.
//
//   wallreturnbench URL RETURNS [AWAY_SECONDS]

#include "benchapp.h"
#include "benchwall.h"
#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "dialog/cdrawroad.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "player/WebMediaStream.h"
#include "player/cframe.h"
#include "player/crenderthread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 2;
constexpr int kWindows = kColumns * kColumns;
constexpr int kMaxWaitMs = 60000;
constexpr int kSlowMs = 1500;

void runEvents(QApplication& app, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, 20);
}

struct Figures
{
    std::vector<int> values;
    void add(int v)
    {
        if (v >= 0)
            values.push_back(v);
    }
    int at(double share) const
    {
        if (values.empty())
            return -1;
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(share * sorted.size()))];
    }
    int over(int ms) const { return int(std::count_if(values.begin(), values.end(), [ms](int v) { return v > ms; })); }
    void print(const char* name) const
    {
        std::printf("  %-26s n %3d  min %5d  median %5d  p90 %5d  max %5d  over %d ms: %d\n", name, int(values.size()),
                    at(0), at(0.5), at(0.9), at(1.0), kSlowMs, over(kSlowMs));
    }
};

// One ffmpeg tool opening url now and decoding a single frame.
struct FirstFrameTool
{
    QProcess process;
    QElapsedTimer clock;
    int doneMs = -1;
    void start(const QString& url)
    {
        clock.start();
        process.start(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-v", "error", "-rtsp_transport", "tcp",
                                                 "-i", url, "-frames:v", "1", "-f", "null", "-"});
    }
    void poll()
    {
        if (doneMs < 0 && process.state() == QProcess::NotRunning)
            doneMs = process.exitCode() == 0 ? int(clock.elapsed()) : -2;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: wallreturnbench URL RETURNS [AWAY_SECONDS]\n");
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const int returns = std::max(1, std::atoi(argv[2]));
    const double awaySeconds = argc > 3 ? std::atof(argv[3]) : 5.5;
    bench::BenchApp benchApp;
    if (!benchApp.start(argc, argv, QStringLiteral("1024x768x24")))
        return 1;
    QApplication& app = benchApp.app();
    const CDrawRoad::Road road = CDrawRoad::initialise();
    CConfig::getInstance()->setScrnPreviewOpen(true);

    CScrnWidgetData data;
    const std::vector<long long> ids = bench::fillBenchWall(data, url, kColumns);
    QWidget window;
    CScrnViewWidget* canvas = bench::showBenchWall(window, data, QSize(1920, 1026));
    CRenderThread::getInstance()->startRender();

    auto serials = [&] {
        std::vector<quint64> s;
        for (long long id : ids) {
            const std::shared_ptr<CWebMediaStream> stream = CFrame::getInstance()->stream(id);
            s.push_back(stream ? stream->readySerial() : 0);
        }
        return s;
    };
    auto anyStreamRunning = [&] {
        for (long long id : ids) {
            const std::shared_ptr<CWebMediaStream> stream = CFrame::getInstance()->stream(id);
            if (stream && stream->isRunning())
                return true;
        }
        return false;
    };

    const QString renderer = CDrawRoad::rendererName().isEmpty() ? QStringLiteral("none") : CDrawRoad::rendererName();
    std::printf("GL renderer: %s; drawing road: %s\n", qPrintable(renderer), CDrawRoad::name(road));
    std::printf("wall of %d windows (1920x1080 each on 3840x2160), %d returns after %.1f s away (idle time %d ms)\n",
                kWindows, returns, awaySeconds, CWebMediaStream::idleAfterMs());
    std::printf("return window   total  open probe first  rest   ffmpeg\n");
    std::fflush(stdout);

    Figures total, open, probe, first, rest, reference;
    // The first showing opens the streams as a return does; it is not counted.
    for (int round = 0; round <= returns; ++round) {
        const std::vector<quint64> before = serials();
        std::vector<int> gotMs(kWindows, -1);
        QElapsedTimer shown;
        canvas->show();
        shown.start();
        FirstFrameTool tool;
        if (round > 0)
            tool.start(url);
        for (;;) {
            const std::vector<quint64> now = serials();
            bool all = true;
            for (int i = 0; i < kWindows; ++i) {
                if (gotMs[i] < 0 && now[i] != before[i])
                    gotMs[i] = int(shown.elapsed());
                all = all && gotMs[i] >= 0;
            }
            tool.poll();
            if ((all && (round == 0 || tool.doneMs != -1)) || shown.elapsed() > kMaxWaitMs)
                break;
            app.processEvents(QEventLoop::AllEvents, 2);
        }
        if (round > 0) {
            reference.add(tool.doneMs);
            for (int i = 0; i < kWindows; ++i) {
                const std::shared_ptr<CWebMediaStream> stream = CFrame::getInstance()->stream(ids[size_t(i)]);
                const CWebMediaDecoder::OpenTimes times = stream ? stream->lastOpenTimes() : CWebMediaDecoder::OpenTimes{};
                const int restMs = gotMs[i] >= 0 && times.firstFrameMs >= 0
                                       ? gotMs[i] - times.openMs - times.probeMs - times.firstFrameMs
                                       : -1;
                total.add(gotMs[i] >= 0 ? gotMs[i] : kMaxWaitMs);
                open.add(times.openMs);
                probe.add(times.probeMs);
                first.add(times.firstFrameMs);
                rest.add(restMs);
                std::printf("%6d %6d %7d %5d %5d %5d %5d %8d\n", round, i, gotMs[i], times.openMs, times.probeMs,
                            times.firstFrameMs, restMs, i == 0 ? tool.doneMs : -1);
            }
            std::fflush(stdout);
        }
        runEvents(app, 1000); // shown a while, as an operator looks at it
        canvas->hide();
        runEvents(app, int(awaySeconds * 1000));
        if (anyStreamRunning())
            std::printf("  a stream still runs after %.1f s away: the return does not reopen it\n", awaySeconds);
    }
    std::printf("distribution over %d returns x %d windows (ms):\n", returns, kWindows);
    total.print("show -> first new picture");
    open.print("input open (RTSP set-up)");
    probe.print("stream probe");
    first.print("probe end -> first frame");
    rest.print("rest (start, conversion)");
    reference.print("ffmpeg tool, one frame");
    bench::printLoadAverage();
    CRenderThread::getInstance()->closeRender();
    CFrame::getInstance()->closeAll(5000);
    return 0;
}
