// How long a frame that never ends holds the link, with the product's link
// timings and the product's node poller (every 5 s), against the fake
// manager on loopback. Each fault is sent on a working link; the figures are
// measured from the moment the fault is sent (its header or first byte):
//   warning: the log's warning that names the frame (the log line's time);
//   link:    the link connected again (the log line's time);
//   reply:   the next poll reply processed on the new connection (observer).
// Run it through bench/linkfaults.sh, which gives it a private network
// namespace.
//
//   linkfaultbench [RUNS]     (default 3 per fault)

#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "faultframes.h"
#include "logger/clogger.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/csender.h"
#include "sender/ctiminggetnode.h"
#include "shutdown/cshutdown.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr int kCeilingMs = 180000; // a figure not reached by then is reported as missing

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// When the poll replies were processed (socket thread).
class ReplyClock : public IObserver
{
public:
    void responseData(int cmd, void* pData, int) override
    {
        if (cmd != server_send2host_deviceNode || !pData)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_times.push_back(nowMs());
    }
    // The first reply processed at or after `sinceMs`, or 0.
    qint64 firstSince(qint64 sinceMs) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (qint64 t : m_times)
            if (t >= sinceMs)
                return t;
        return 0;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<qint64> m_times;
};

// The time of the first log line at or after `sinceMs` that matches, or 0.
qint64 logLineSince(const QString& path, const QRegularExpression& pattern, qint64 sinceMs, QString* text = nullptr)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression stamp(QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})\\]"));
    for (const QByteArray& raw : log.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch at = stamp.match(line);
        if (!at.hasMatch() || !pattern.match(line).hasMatch())
            continue;
        const qint64 t =
            QDateTime::fromString(at.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toMSecsSinceEpoch();
        if (t >= sinceMs) {
            if (text)
                *text = line;
            return t;
        }
    }
    return 0;
}

// Waits (event loop running) until `probe` gives a time, or the ceiling.
template <typename Probe>
qint64 waitForTime(Probe probe)
{
    qint64 t = 0;
    (void)QTest::qWaitFor([&] { return (t = probe()) != 0; }, kCeilingMs);
    return t;
}

using faultframes::header;
using faultframes::paddedReply;
using faultframes::repeated;

struct Fault
{
    const char* name;
    QByteArray bytes;
    QList<int> chunks; // empty: one write
    int chunkDelayMs;
    const char* warning; // pattern of its warning
    // The poll replies wait until the fault is over (else the manager would
    // write them into the dripping frame's header).
    bool holdPolls;
};

QString figure(qint64 t, qint64 t0)
{
    return t ? QString::number((t - t0) / 1000.0, 'f', 2) : QStringLiteral("none");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir logDir;
    setLogType(CLogger::SinkFile);
    setLogLevel(2);
    setLogPath(logDir.path().toLocal8Bit().constData());
    setLogName("/link_log.txt");
    startLogger();
    const QString logPath = logDir.filePath(QStringLiteral("link_log.txt"));

    FakeManagerProcess manager;
    if (!manager.start()
        || !manager.setReplyBody(host_deviceNode, QJsonObject{{"res", 0}, {"data", QJsonArray()}})) {
        std::fprintf(stderr, "fake manager: %s\n", qPrintable(manager.errorString()));
        return 1;
    }
    ReplyClock replies;
    CObserverContainer::getInstance().addObserver(&replies);
    CTcpclient* link = CSender::getInstance().tcpClient(); // the product's timings
    link->ConnectTcpLink(QStringLiteral("127.0.0.1"), manager.tcpPort());
    if (!link->waitForLink(kCeilingMs)) {
        std::fprintf(stderr, "no link to the fake manager\n");
        return 1;
    }
    CTimingGetNode poller; // every 5 s, as in the product

    const QByteArray tail(64, ' ');
    const QList<int> oneKbPerSecond = QList<int>{18 + 64} + repeated(60, 1000);
    const QByteArray listHeaderAndTrickle = header(server_send2host_signalInfo, 16000000) + tail
                                            + QByteArray(60 * 1000, ' ');
    const std::vector<Fault> faults{
        {"sync push announcing 16,000,000 bytes, 64 bytes after it", header(server_send2host_syncCommand, 16000000) + tail,
         {}, 0, "frame 21000 .*announces 16000000 bytes", false},
        {"list reply announcing 16,000,000 bytes, then 1 kB/s", listHeaderAndTrickle, oneKbPerSecond, 1000,
         "frame 13002 .*came too slowly", false},
        {"200-byte frame, one byte a second", paddedReply(server_send2host_deviceNode, 200), repeated(200, 1), 1000,
         "frame 11010 .*came too slowly", true},
    };

    std::printf("fault | run | warning s | link s | next reply s | warning\n");
    for (const Fault& fault : faults) {
        for (int run = 1; run <= runs; ++run) {
            // A working link: a poll answered on the connection the manager holds now.
            (void)QTest::qWaitFor([&] { return manager.linkCount() == 1; }, kCeilingMs);
            const qint64 before = nowMs();
            waitForTime([&] { return replies.firstSince(before); });

            const QJsonObject nodes{{"res", 0}, {"data", QJsonArray()}};
            if (fault.holdPolls)
                manager.setReply(host_deviceNode, QJsonObject{{"reply", nodes}, {"hold", true}});
            const qint64 t0 = nowMs();
            if (!manager.sendRaw(fault.bytes, fault.chunks, fault.chunkDelayMs)) {
                std::fprintf(stderr, "cannot send the fault: %s\n", qPrintable(manager.errorString()));
                return 1;
            }
            QString text;
            const QRegularExpression warning(QString::fromLatin1(fault.warning));
            const qint64 warned = waitForTime([&] { return logLineSince(logPath, warning, t0, &text); });
            if (fault.holdPolls) {
                manager.setReplyBody(host_deviceNode, nodes);
                manager.release(); // to the connection that was reset: dropped
            }
            const QRegularExpression connected(QStringLiteral("QTcpSocket::connected success"));
            const qint64 linked = warned ? waitForTime([&] { return logLineSince(logPath, connected, warned); }) : 0;
            const qint64 replied = linked ? waitForTime([&] { return replies.firstSince(linked); }) : 0;
            const int at = text.indexOf(QStringLiteral("frame "));
            std::printf("%s | %d | %s | %s | %s | %s\n", fault.name, run, qPrintable(figure(warned, t0)),
                        qPrintable(figure(linked, t0)), qPrintable(figure(replied, t0)),
                        qPrintable(at >= 0 ? text.mid(at) : text));
            std::fflush(stdout);
        }
    }

    CObserverContainer::getInstance().removeObserver(&replies);
    manager.stop();
    CShutdown::run();
    return 0;
}
