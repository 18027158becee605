#pragma once
// The benchmarks' reference: the ffmpeg command-line tool decoding a stream
// and throwing the pictures away (-f null), started before a measuring
// window and read inside it: its CPU between two samples of /proc and its
// frames from the progress lines it prints, so that its start, RTSP set-up
// and probing are not charged to the window. Also the process figures the
// benchmarks read for their own side.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

// utime + stime of the calling process (all its threads), in seconds.
inline double selfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of a whole process (all its threads), in seconds; 0 once it
// has ended.
inline double processCpuSeconds(qint64 pid)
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
inline long rssAnonKiB(qint64 pid)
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

// One ffmpeg tool decoding a stream until stopped; poll() reads its progress.
struct DecodeTool
{
    std::unique_ptr<QProcess> process;
    qint64 frames = 0; // decoded so far, as of the last poll
    qint64 errorLines = 0;
    QByteArray pendingOut;
    long rssPeakKiB = 0;

    // threads: the decoder's threads (0: ffmpeg's default, about one per core).
    void start(const QString& url, int threads)
    {
        QStringList args{"-nostdin", "-hide_banner", "-v", "error", "-progress", "pipe:1", "-stats_period", "0.1",
                         "-rtsp_transport", "tcp"};
        if (threads > 0)
            args << "-threads" << QString::number(threads);
        args << "-i" << url << "-f" << "null" << "-";
        process = std::make_unique<QProcess>();
        process->start(QStringLiteral("ffmpeg"), args);
    }
    void stop()
    {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    bool running() const { return process && process->state() == QProcess::Running; }
    double cpuSeconds() const { return processCpuSeconds(process->processId()); }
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
        rssPeakKiB = std::max(rssPeakKiB, rssAnonKiB(process->processId()));
    }
};

} // namespace bench
