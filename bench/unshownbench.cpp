// Cost of previews that no page shows: an installation of inputs, every one
// with its preview open (the preview switch on), of which only SHOWN are
// painted, each asked for a tile-size picture 30 times a second like a tile
// or a wall window. UNSHOWN further inputs play URL as well (what they would
// cost if they decoded); DEAD inputs point at a port where nothing listens
// (a dead camera). Reports over SECONDS, after a settling time, the process's
// CPU (% of one core), its threads and its anonymous memory, and the pictures
// the shown previews got. Run it through bench/unshown.sh, which serves the
// stream inside a private network namespace.
//
//   unshownbench URL DEADURL SECONDS SHOWN UNSHOWN DEAD

#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "player/cframe.h"
#include "decodetool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kSettleMs = 5000;
constexpr int kPaintPeriodMs = 33;

double selfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: unshownbench URL DEADURL SECONDS SHOWN UNSHOWN DEAD\n");
        return 2;
    }
    const std::string url = argv[1];
    const std::string deadUrl = argv[2];
    const int seconds = std::max(1, std::atoi(argv[3]));
    const int shown = std::atoi(argv[4]);
    const int unshown = std::atoi(argv[5]);
    const int dead = std::atoi(argv[6]);

    std::vector<sSignalInfo> inputs;
    std::vector<long long> shownIds;
    for (int i = 0; i < shown + unshown + dead; ++i) {
        sSignalInfo input;
        input.signalID = 1000 + i;
        input.signalName = "bench " + std::to_string(i);
        input.streamURL = i < shown + unshown ? url : deadUrl;
        input.status = e_online;
        inputs.push_back(input);
        if (i < shown)
            shownIds.push_back(input.signalID);
    }
    CSignalSource::getInstance()->refill(inputs, {});
    // Opens every input's preview, as the preview switch does.
    CConfig::getInstance()->setScrnPreviewOpen(true);

    QElapsedTimer timer;
    timer.start();
    qint64 nextMs = 0;
    qint64 pictures = 0;
    double cpuStart = 0;
    long rssPeakKiB = 0;
    int threadsPeak = 0;
    const qint64 endMs = kSettleMs + seconds * 1000;
    bool measuring = false;
    while (timer.elapsed() < endMs) {
        if (!measuring && timer.elapsed() >= kSettleMs) {
            measuring = true;
            cpuStart = selfCpuSeconds();
            pictures = 0;
        }
        for (long long id : shownIds) {
            QImage tile(320, 180, QImage::Format_RGBA8888);
            pictures += CFrame::getInstance()->getImage(id, &tile);
        }
        if (measuring) {
            threadsPeak = std::max(threadsPeak, threadCount());
            rssPeakKiB = std::max(rssPeakKiB, bench::rssAnonKiB(QCoreApplication::applicationPid()));
        }
        QCoreApplication::processEvents();
        nextMs += kPaintPeriodMs;
        const qint64 leftMs = nextMs - timer.elapsed();
        if (leftMs > 0)
            QThread::msleep(quint64(leftMs));
    }
    const double cpu = selfCpuSeconds() - cpuStart;
    std::printf("shown %d, unshown %d, dead %d | CPU %.1f %% of a core | threads %d (peak) | anon %.0f MiB | "
                "pictures per shown preview and second %.1f\n",
                shown, unshown, dead, 100.0 * cpu / seconds, threadsPeak, rssPeakKiB / 1024.0,
                shown > 0 ? double(pictures) / shown / seconds : 0.0);
    std::fflush(stdout);
    CFrame::getInstance()->closeAll(10000);
    return 0;
}
