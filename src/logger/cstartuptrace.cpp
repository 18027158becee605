#include "logger/cstartuptrace.h"

#include "logger/clogger.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <string>
#include <vector>

namespace {

struct TraceState
{
    QElapsedTimer clock;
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
    s.lastMs = 0;
}

void CStartupTrace::mark(const char* step)
{
    TraceState& s = state();
    if (!s.clock.isValid())
        s.clock.start();
    const qint64 nowMs = s.clock.elapsed();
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
