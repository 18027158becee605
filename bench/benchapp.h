#pragma once
// The benchmarks' application: a private Xvfb first, so that no window of a
// run reaches the operator's display and every run paints on the same
// screen, then the application on it, with test paths so that no run reads
// or writes the operator's settings.

#include "statewait.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <memory>

namespace bench {

class BenchApp
{
public:
    // False, having said so, when Xvfb does not start. `argc` is main's: the
    // application keeps a reference to it.
    bool start(int& argc, char** argv, const QString& screen = QStringLiteral("1920x1080x24"))
    {
        if (!m_display.start(kStateWaitMs, screen)) {
            std::fprintf(stderr, "cannot start Xvfb\n");
            return false;
        }
        m_app = std::make_unique<QApplication>(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        return true;
    }
    QApplication& app() { return *m_app; }

private:
    XvfbDisplay m_display;
    std::unique_ptr<QApplication> m_app; // declared after the display: it goes first
};

// The machine's load when a run ends, beside its figures: a busy machine
// explains slow ones.
inline void printLoadAverage()
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    std::printf("load average at the end: %s",
                loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().constData() : "?\n");
    std::fflush(stdout);
}

} // namespace bench
