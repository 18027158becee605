// Preview benchmark: N RTSP streams through the preview pipeline, each asked
// for a tile-size picture 30 times a second like the wall and list tiles,
// side by side in the same window of time with N copies of the ffmpeg
// command-line tool that only decode the same stream (-f null). Two windows
// follow each other, one per reference: ffmpeg with its default decoder
// threads (about one per core) and ffmpeg with one decoder thread, as the
// preview decodes. Both sides are measured per decoded frame inside the
// window (CPU between two samples of each process, frames counted between
// the same two samples): CPU time, frames decoded per second and stream,
// anonymous memory per stream, and decoding errors. A side that decoded
// less than 90 % of the source's frame rate fell behind real time and is
// flagged, as are decoding errors: their figures are not comparable. Run it
// through bench/run.sh, which serves the streams inside a private network
// namespace.
//
//   previewbench [--no-header] [--threads T] URL SECONDS N

#include "player/WebMediaDecoder.h"
#include "player/WebMediaStream.h"
#include "player/cavlogrouter.h"

#include "decodetool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::DecodeTool;
using bench::rssAnonKiB;

// The window opens once every stream of both sides decodes, plus a settling
// time in which a late starter catches up on what its server buffered.
constexpr int kSettleMs = 2000;
constexpr int kMaxStartMs = 60000;
constexpr int kPaintPeriodMs = 33;
constexpr double kBehindShare = 0.9;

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
        std::printf("%7s | %-9s | %8s %8s %6s | %13s | %13s | %13s | %s\n", "streams", "ffmpeg", "ffmpeg", "preview",
                    "ratio", "fps/stream", "MiB/stream", "decode errors", "flags");
        std::printf("%7s | %-9s | %8s %8s %6s | %6s %6s | %6s %6s | %6s %6s |\n", "", "threads", "ms/frm", "ms/frm", "",
                    "ffmpeg", "prev.", "ffmpeg", "prev.", "ffmpeg", "prev.");
    }

    const qint64 self = QCoreApplication::applicationPid();
    const long rssBeforeKiB = rssAnonKiB(self);
    std::vector<std::shared_ptr<CWebMediaStream>> streams;
    for (int i = 0; i < n; ++i)
        streams.push_back(CWebMediaStream::start(url.toStdString(), 100));

    long previewPeakKiB = 0;
    double fps = 0;
    QElapsedTimer timer;
    timer.start();
    qint64 nextMs = 0;
    // One "paint" per stream every 33 ms at a typical tile size, until endMs
    // or until done() says so.
    auto paintUntil = [&](qint64 endMs, const std::function<bool()>& done) {
        while (timer.elapsed() < endMs && !done()) {
            for (auto& stream : streams) {
                QImage tile(320, 180, QImage::Format_RGBA8888);
                SVideoStreamFormat format;
                if (stream->GetVideo(&tile, format) == 0 && fps == 0)
                    fps = format.Fps;
            }
            QCoreApplication::processEvents();
            previewPeakKiB = std::max(previewPeakKiB, rssAnonKiB(self));
            nextMs += kPaintPeriodMs;
            const qint64 leftMs = nextMs - timer.elapsed();
            if (leftMs > 0)
                QThread::msleep(quint64(leftMs));
        }
    };

    // One window per reference: 0 = ffmpeg's default decoder threads, 1 = one.
    for (const int referenceThreads : {0, 1}) {
        std::vector<DecodeTool> tools(static_cast<size_t>(n));
        for (DecodeTool& tool : tools)
            tool.start(url, referenceThreads);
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
        // The window opens once every stream of both sides decodes, plus a
        // settling time in which a late starter catches up.
        const qint64 startMs = timer.elapsed();
        paintUntil(startMs + kMaxStartMs, allDecoding);
        const bool allStarted = allDecoding();
        paintUntil(timer.elapsed() + kSettleMs, [] { return false; });

        Side ffmpeg;
        Side preview;
        auto sample = [&](bool atEnd) {
            Sample f;
            for (DecodeTool& tool : tools) {
                tool.poll();
                f.cpu += tool.cpuSeconds();
                f.frames += tool.frames;
                f.errors += tool.errorLines;
            }
            Sample p;
            p.cpu = bench::selfCpuSeconds();
            for (const auto& stream : streams)
                p.frames += qint64(stream->decodedFrames());
            p.errors = qint64(CAvLogRouter::decodeErrorCount());
            (atEnd ? ffmpeg.end : ffmpeg.start) = f;
            (atEnd ? preview.end : preview.start) = p;
        };
        sample(false);
        const qint64 windowStartMs = timer.elapsed();
        paintUntil(windowStartMs + qint64(seconds * 1000), [&] {
            for (DecodeTool& tool : tools)
                tool.poll();
            return false;
        });
        sample(true);
        const double windowSeconds = (timer.elapsed() - windowStartMs) / 1000.0;
        long ffmpegRssKiB = 0;
        for (DecodeTool& tool : tools) {
            ffmpegRssKiB += tool.rssPeakKiB;
            tool.stop();
        }

        const double streamFps = fps > 0 ? fps : 30;
        const double ffmpegFps = ffmpeg.fpsPerStream(n, windowSeconds);
        const double previewFps = preview.fpsPerStream(n, windowSeconds);
        QStringList flags;
        if (!allStarted)
            flags << QStringLiteral("not every stream started");
        if (ffmpegFps < kBehindShare * streamFps)
            flags << QStringLiteral("ffmpeg behind");
        if (previewFps < kBehindShare * streamFps)
            flags << QStringLiteral("preview behind");
        if (ffmpeg.errors() > 0 || preview.errors() > 0)
            flags << QStringLiteral("decode errors");
        const double ratio = ffmpeg.msPerFrame() > 0 ? preview.msPerFrame() / ffmpeg.msPerFrame() : 0;
        std::printf("%7d | %-9s | %8.2f %8.2f %6.2f | %6.1f %6.1f | %6.1f %6.1f | %6lld %6lld | %s\n", n,
                    referenceThreads == 0 ? "default" : "1", ffmpeg.msPerFrame(), preview.msPerFrame(), ratio,
                    ffmpegFps, previewFps, ffmpegRssKiB / 1024.0 / n, (previewPeakKiB - rssBeforeKiB) / 1024.0 / n,
                    static_cast<long long>(ffmpeg.errors()), static_cast<long long>(preview.errors()),
                    flags.isEmpty() ? "ok" : qPrintable(flags.join(", ")));
        std::fflush(stdout);
    }

    streams.clear();
    CWebMediaStream::waitForClosedStreams(10000);
    return 0;
}
