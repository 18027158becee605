#include "logger/cstartuptrace.h"

#include "logger/clogger.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <QFile>

#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <ctime>
#include <unistd.h>
#endif

namespace {

struct TraceState
{
    QElapsedTimer clock;
    qint64 startOffsetMs = 0; // the process ran this long before the clock started
    qint64 lastMs = 0;
    // Steps marked before the log ran: (step, ms since start, ms since the step before).
    struct Pending
    {
        std::string step;
        qint64 atMs;
        qint64 deltaMs;
    };
    std::vector<Pending> pending;
};

// Milliseconds between the start of the process and now: loading the
// program and its libraries comes before main and is part of the wait.
qint64 msSinceProcessStart()
{
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start at ") ";
    // the start time is field 22, the 20th after it.
    const int close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (fields.size() < 20 || ticksPerSecond <= 0)
        return 0;
    const qint64 startMs = fields.at(19).toLongLong() * 1000 / ticksPerSecond;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs > startMs ? nowMs - startMs : 0;
#else
    return 0;
#endif
}

TraceState& state()
{
    static TraceState s;
    return s;
}

void write(const std::string& step, qint64 atMs, qint64 deltaMs)
{
    LOG_OUTPUT(1, "start-up: %s at %lld ms (+%lld ms)", step.c_str(), static_cast<long long>(atMs),
               static_cast<long long>(deltaMs));
}

} // namespace

void CStartupTrace::start()
{
    TraceState& s = state();
    s.clock.start();
    s.startOffsetMs = msSinceProcessStart();
    s.lastMs = s.startOffsetMs;
    s.pending.push_back({"main entered", s.startOffsetMs, s.startOffsetMs});
}

void CStartupTrace::mark(const char* step)
{
    TraceState& s = state();
    if (!s.clock.isValid())
        s.clock.start();
    const qint64 nowMs = s.startOffsetMs + s.clock.elapsed();
    const qint64 deltaMs = nowMs - s.lastMs;
    s.lastMs = nowMs;
    if (!CLogger::getInstance()->isStarted()) {
        s.pending.push_back({step, nowMs, deltaMs});
        return;
    }
    for (const TraceState::Pending& p : s.pending)
        write(p.step, p.atMs, p.deltaMs);
    s.pending.clear();
    write(step, nowMs, deltaMs);
}

void CStartupTrace::markAfterFirstPaint(QObject* window, const char* step)
{
    if (window)
        new CStartupTrace(window, step);
}

CStartupTrace::CStartupTrace(QObject* window, const char* step)
    : QObject(window)
    , m_step(step)
{
    window->installEventFilter(this);
}

bool CStartupTrace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued: runs once this paint (and the flush to the screen) is done.
        QTimer::singleShot(0, this, [this] {
            mark(m_step);
            deleteLater();
        });
    }
    return false;
}
