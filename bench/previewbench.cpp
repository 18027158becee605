// Preview benchmark: N RTSP streams through the preview pipeline, each asked
// for a tile-size picture 30 times a second like the wall and list tiles,
// side by side in the same window of time with N copies of the ffmpeg
// command-line tool that only decode the same stream (-f null). Both sides
// are measured per decoded frame: CPU time, frames decoded per second and
// stream, anonymous memory per stream, and decoding errors. A side that
// decoded less than 90 % of the source's frame rate fell behind real time
// and is flagged, as are decoding errors: their figures are not comparable.
// Run it through bench/run.sh, which serves the streams inside a private
// network namespace.
//
//   previewbench [--no-header] [--threads T] URL SECONDS N

#include "player/WebMediaDecoder.h"
#include "player/WebMediaStream.h"
#include "player/cavlogrouter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// The window opens once every stream of both sides decodes, plus a settling
// time in which a late starter catches up on what its server buffered.
constexpr int kSettleMs = 2000;
constexpr int kMaxStartMs = 60000;
constexpr int kPaintPeriodMs = 33;
constexpr double kBehindShare = 0.9;

double selfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of a whole process (all its threads), in seconds.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which may hold spaces: state is field 3.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

// Anonymous resident memory (heap, frame buffers; no mapped libraries), KiB.
long rssAnonKiB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// One ffmpeg tool decoding a stream; reports its progress on stdout.
struct DecodeTool
{
    std::unique_ptr<QProcess> process;
    qint64 frames = 0;
    qint64 errorLines = 0;
    QByteArray pendingOut;
    long rssPeakKiB = 0;

    void start(const QString& url)
    {
        process = std::make_unique<QProcess>();
        process->start(QStringLiteral("ffmpeg"),
                       {"-nostdin", "-hide_banner", "-v", "error", "-progress", "pipe:1", "-stats_period", "0.1",
                        "-rtsp_transport", "tcp", "-i", url, "-f", "null", "-"});
    }
    void poll()
    {
        pendingOut += process->readAllStandardOutput();
        int end;
        while ((end = pendingOut.indexOf('\n')) >= 0) {
            const QByteArray line = pendingOut.left(end).trimmed();
            pendingOut.remove(0, end + 1);
            if (line.startsWith("frame="))
                frames = line.mid(6).toLongLong();
        }
        errorLines += process->readAllStandardError().count('\n');
        rssPeakKiB = std::max(rssPeakKiB, rssAnonKiB(QString::number(process->processId())));
    }
};

struct Sample
{
    double cpu = 0;
    qint64 frames = 0;
    qint64 errors = 0;
};

struct Side
{
    Sample start;
    Sample end;
    double msPerFrame() const { return end.frames > start.frames ? 1000 * (end.cpu - start.cpu) / (end.frames - start.frames) : 0; }
    double fpsPerStream(int n, double seconds) const { return (end.frames - start.frames) / seconds / n; }
    qint64 errors() const { return end.errors - start.errors; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    bool header = true;
    if (!args.isEmpty() && args.first() == QLatin1String("--no-header")) {
        header = false;
        args.removeFirst();
    }
    if (args.size() >= 2 && args.first() == QLatin1String("--threads")) {
        CWebMediaDecoder::setDecoderThreads(args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: previewbench [--no-header] [--threads T] URL SECONDS N\n");
        return 2;
    }
    const QString url = args.at(0);
    const double seconds = args.at(1).toDouble();
    const int n = args.at(2).toInt();
    if (header) {
        std::printf("%7s | %8s %8s %6s | %13s | %13s | %13s | %s\n", "streams", "ffmpeg", "preview", "ratio",
                    "fps/stream", "MiB/stream", "decode errors", "flags");
        std::printf("%7s | %8s %8s %6s | %6s %6s | %6s %6s | %6s %6s |\n", "", "ms/frm", "ms/frm", "", "ffmpeg",
                    "prev.", "ffmpeg", "prev.", "ffmpeg", "prev.");
    }

    const QString self = QString::number(QCoreApplication::applicationPid());
    const long rssBeforeKiB = rssAnonKiB(self);
    // Both sides start together and run through the same window.
    std::vector<DecodeTool> tools(static_cast<size_t>(n));
    for (DecodeTool& tool : tools)
        tool.start(url);
    std::vector<std::shared_ptr<CWebMediaStream>> streams;
    for (int i = 0; i < n; ++i)
        streams.push_back(CWebMediaStream::start(url.toStdString(), 100));

    Side ffmpeg;
    Side preview;
    auto sample = [&](Side& ffmpegSide, Side& previewSide, bool atEnd) {
        Sample f;
        for (DecodeTool& tool : tools) {
            tool.poll();
            f.cpu += processCpuSeconds(tool.process->processId());
            f.frames += tool.frames;
            f.errors += tool.errorLines;
        }
        Sample p;
        p.cpu = selfCpuSeconds();
        for (const auto& stream : streams)
            p.frames += qint64(stream->decodedFrames());
        p.errors = qint64(CAvLogRouter::decodeErrorCount());
        (atEnd ? ffmpegSide.end : ffmpegSide.start) = f;
        (atEnd ? previewSide.end : previewSide.start) = p;
    };

    auto allDecoding = [&] {
        for (DecodeTool& tool : tools) {
            tool.poll();
            if (tool.frames == 0)
                return false;
        }
        for (const auto& stream : streams) {
            if (stream->decodedFrames() == 0)
                return false;
        }
        return true;
    };

    long previewPeakKiB = 0;
    double fps = 0;
    QElapsedTimer timer;
    timer.start();
    qint64 nextMs = 0;
    bool started = false;
    bool allStarted = false;
    qint64 windowStartMs = -1;
    qint64 endMs = kMaxStartMs + qint64(seconds * 1000);
    while (timer.elapsed() < endMs) {
        // One "paint" per stream every 33 ms at a typical tile size.
        for (auto& stream : streams) {
            QImage tile(320, 180, QImage::Format_RGBA8888);
            SVideoStreamFormat format;
            if (stream->GetVideo(&tile, format) == 0 && fps == 0)
                fps = format.Fps;
        }
        QCoreApplication::processEvents();
        if (windowStartMs < 0 && allDecoding()) {
            allStarted = true;
            windowStartMs = timer.elapsed() + kSettleMs;
        }
        const bool due = windowStartMs >= 0 ? timer.elapsed() >= windowStartMs : timer.elapsed() >= kMaxStartMs;
        if (!started && due) {
            sample(ffmpeg, preview, false);
            started = true;
            windowStartMs = timer.elapsed();
            endMs = windowStartMs + qint64(seconds * 1000);
        }
        if (started) {
            previewPeakKiB = std::max(previewPeakKiB, rssAnonKiB(self));
            for (DecodeTool& tool : tools)
                tool.poll();
        }
        nextMs += kPaintPeriodMs;
        const qint64 leftMs = nextMs - timer.elapsed();
        if (leftMs > 0)
            QThread::msleep(quint64(leftMs));
    }
    sample(ffmpeg, preview, true);
    const double windowSeconds = (timer.elapsed() - windowStartMs) / 1000.0;

    streams.clear();
    for (DecodeTool& tool : tools) {
        tool.process->terminate();
        if (!tool.process->waitForFinished(5000))
            tool.process->kill();
    }
    CWebMediaStream::waitForClosedStreams(10000);

    long ffmpegRssKiB = 0;
    for (const DecodeTool& tool : tools)
        ffmpegRssKiB += tool.rssPeakKiB;
    if (fps <= 0)
        fps = 30;
    const double ffmpegFps = ffmpeg.fpsPerStream(n, windowSeconds);
    const double previewFps = preview.fpsPerStream(n, windowSeconds);
    QStringList flags;
    if (!allStarted)
        flags << QStringLiteral("not every stream started");
    if (ffmpegFps < kBehindShare * fps)
        flags << QStringLiteral("ffmpeg behind");
    if (previewFps < kBehindShare * fps)
        flags << QStringLiteral("preview behind");
    if (ffmpeg.errors() > 0 || preview.errors() > 0)
        flags << QStringLiteral("decode errors");
    const double ratio = ffmpeg.msPerFrame() > 0 ? preview.msPerFrame() / ffmpeg.msPerFrame() : 0;
    std::printf("%7d | %8.2f %8.2f %6.2f | %6.1f %6.1f | %6.1f %6.1f | %6lld %6lld | %s\n", n, ffmpeg.msPerFrame(),
                preview.msPerFrame(), ratio, ffmpegFps, previewFps, ffmpegRssKiB / 1024.0 / n,
                (previewPeakKiB - rssBeforeKiB) / 1024.0 / n, static_cast<long long>(ffmpeg.errors()),
                static_cast<long long>(preview.errors()), flags.isEmpty() ? "ok" : qPrintable(flags.join(", ")));
    std::fflush(stdout);
    return 0;
}
