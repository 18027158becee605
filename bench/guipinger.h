#pragma once
// Pings the GUI thread from a thread of its own, as a window manager pings a
// window (guiping): every interval a call is queued to `target` (one at a
// time), and the time until it runs is kept. A GUI thread blocked for S ms
// leaves the ping sent at the start of that time unanswered for about S ms.

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class GuiPinger
{
public:
    // Pings left unanswered at least this long count as blocked time.
    static constexpr qint64 kBlockedFromMs = 100;

    GuiPinger(QObject* target, int everyMs)
        : m_target(target)
        , m_everyMs(everyMs)
    {
        m_clock.start();
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }
    ~GuiPinger()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread->wait();
    }
    GuiPinger(const GuiPinger&) = delete;
    GuiPinger& operator=(const GuiPinger&) = delete;

    // Counts only the pings sent from now on.
    void reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_longestMs = 0;
        m_blockedMs = 0;
        m_fromMs = m_clock.elapsed();
    }
    // The longest wait of a ping sent since reset (or still unanswered).
    qint64 longestMs()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        qint64 longest = m_longestMs;
        if (m_pendingSince >= m_fromMs && m_pendingSince >= 0)
            longest = std::max(longest, m_clock.elapsed() - m_pendingSince);
        return longest;
    }
    // The waits of kBlockedFromMs or more since reset, added up.
    qint64 blockedMs()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blockedMs;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_pendingSince < 0) {
                const qint64 sentMs = m_clock.elapsed();
                m_pendingSince = sentMs;
                QMetaObject::invokeMethod(
                    m_target,
                    [this, sentMs] {
                        std::lock_guard<std::mutex> answered(m_mutex);
                        if (sentMs >= m_fromMs) {
                            const qint64 waitedMs = m_clock.elapsed() - sentMs;
                            m_longestMs = std::max(m_longestMs, waitedMs);
                            if (waitedMs >= kBlockedFromMs)
                                m_blockedMs += waitedMs;
                        }
                        m_pendingSince = -1;
                    },
                    Qt::QueuedConnection);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(m_everyMs));
        }
    }

    QObject* m_target;
    int m_everyMs;
    QElapsedTimer m_clock;
    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    qint64 m_pendingSince = -1; // the ping on its way (one at a time, as a window manager's)
    qint64 m_longestMs = 0;
    qint64 m_blockedMs = 0;
    qint64 m_fromMs = 0;
};

// One line of a round's figures in ms: median, max and every figure.
inline QString summary(std::vector<qint64> v)
{
    if (v.empty())
        return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    QStringList all;
    for (qint64 x : v)
        all << QString::number(x);
    return QStringLiteral("median %1, max %2 (%3)").arg(v[v.size() / 2]).arg(v.back()).arg(all.join(QStringLiteral(", ")));
}
