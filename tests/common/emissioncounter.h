#pragma once
// Counts the emissions of a signal that another thread emits. QSignalSpy is
// not made for that: its list is filled on the emitting thread, and a signal
// emitted before wait() is entered is missed. Tests wait with waitFor(),
// which keeps the test's event loop running meanwhile.

#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include <atomic>

#include "statewait.h"

class EmissionCounter
{
public:
    template <typename Sender, typename Signal>
    EmissionCounter(const Sender* sender, Signal signal)
    {
        m_connection = QObject::connect(sender, signal, [this] { ++m_count; });
    }
    ~EmissionCounter() { QObject::disconnect(m_connection); }
    EmissionCounter(const EmissionCounter&) = delete;
    EmissionCounter& operator=(const EmissionCounter&) = delete;

    int count() const { return m_count; }

    // True once at least `count` emissions were seen.
    bool waitFor(int count, int timeoutMs = kStateWaitMs) const
    {
        QElapsedTimer timer;
        timer.start();
        while (m_count < count && timer.elapsed() < timeoutMs)
            QTest::qWait(5);
        return m_count >= count;
    }

private:
    std::atomic<int> m_count{0};
    QMetaObject::Connection m_connection;
};
