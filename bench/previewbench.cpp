// Preview benchmark: opens N RTSP streams of the preview pipeline and pulls
// a tile-size picture of each 30 times a second, like the wall and list
// tiles do, and compares the CPU this costs with what the ffmpeg command-line
// tool spends only decoding the same streams for the same time (-f null).
// Also reports the memory per stream. Run it through bench/run.sh, which
// serves the streams inside a private network namespace.
//
//   previewbench URL SECONDS N [N ...]

#include "player/WebMediaStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// CPU seconds the ffmpeg tool spends decoding n copies of url for seconds.
double decodeOnlyCpu(const QString& url, int n, int seconds)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    std::vector<std::unique_ptr<QProcess>> tools;
    for (int i = 0; i < n; ++i) {
        auto tool = std::make_unique<QProcess>();
        tool->start(QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-rtsp_transport", "tcp", "-i", url, "-t", QString::number(seconds),
                     "-f", "null", "-"});
        tools.push_back(std::move(tool));
    }
    for (auto& tool : tools)
        tool->waitForFinished(seconds * 1000 + 30000);
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

struct PreviewRun
{
    double cpu = 0;
    long rssPerStreamKiB = 0;
    int pictures = 0;
};

PreviewRun previewCpu(const std::string& url, int n, int seconds)
{
    const long rssBefore = rssKiB();
    const double before = cpuSeconds(RUSAGE_SELF);
    std::vector<std::shared_ptr<CWebMediaStream>> streams;
    for (int i = 0; i < n; ++i)
        streams.push_back(CWebMediaStream::start(url, 100));

    PreviewRun run;
    long rssPeak = 0;
    QElapsedTimer timer;
    timer.start();
    qint64 nextMs = 0;
    // One "paint" per stream every 33 ms at a typical tile size.
    while (timer.elapsed() < seconds * 1000) {
        for (auto& stream : streams) {
            QImage tile(320, 180, QImage::Format_RGBA8888);
            SVideoStreamFormat format;
            if (stream->GetVideo(&tile, format) == 0)
                ++run.pictures;
        }
        rssPeak = std::max(rssPeak, rssKiB());
        nextMs += 33;
        const qint64 leftMs = nextMs - timer.elapsed();
        if (leftMs > 0)
            QThread::msleep(quint64(leftMs));
    }
    streams.clear();
    CWebMediaStream::waitForClosedStreams(10000);
    run.cpu = cpuSeconds(RUSAGE_SELF) - before;
    run.rssPerStreamKiB = (rssPeak - rssBefore) / n;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: previewbench URL SECONDS N [N ...]\n");
        return 2;
    }
    const QString url = args.at(1);
    const int seconds = args.at(2).toInt();
    std::printf("%8s %14s %14s %8s %14s %12s\n", "streams", "decode-only", "preview", "ratio", "pictures/s", "MiB/stream");
    for (int i = 3; i < args.size(); ++i) {
        const int n = args.at(i).toInt();
        const double decodeCpu = decodeOnlyCpu(url, n, seconds);
        const PreviewRun run = previewCpu(url.toStdString(), n, seconds);
        std::printf("%8d %12.2f s %12.2f s %8.2f %14.1f %12.1f\n", n, decodeCpu, run.cpu, run.cpu / decodeCpu,
                    run.pictures / double(seconds), run.rssPerStreamKiB / 1024.0);
        std::fflush(stdout);
    }
    return 0;
}
