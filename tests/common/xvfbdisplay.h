#pragma once
// Test helper: a private X server for OpenGL tests. Xvfb picks a free display
// itself (-displayfd), so parallel tests never collide, and listens on no
// TCP port. Start it before the QApplication exists; it stops with the object.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

#include <dlfcn.h>
#include <link.h>

#include "statewait.h"
#include "testshard.h"

class XvfbDisplay
{
public:
    ~XvfbDisplay() { stop(); }

    // Starts Xvfb, points DISPLAY at it and selects Qt's xcb platform.
    // screen is Xvfb's WxHxDepth of screen 0; dpi, when above 0, its
    // resolution (96 is a screen at 100 %).
    bool start(int timeoutMs = kStateWaitMs, const QString& screen = QStringLiteral("1024x768x24"), int dpi = 0)
    {
        m_process = std::make_unique<QProcess>();
        const QStringList resolution =
            dpi > 0 ? QStringList{QStringLiteral("-dpi"), QString::number(dpi)} : QStringList();
        m_process->start(QStringLiteral("Xvfb"),
                         QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                     QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                     QStringLiteral("-nolisten"), QStringLiteral("unix"), QStringLiteral("-noreset")}
                             + resolution);
        if (!m_process->waitForStarted(timeoutMs))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!m_process->canReadLine()) {
            const int leftMs = int(timeoutMs - timer.elapsed());
            if (leftMs <= 0 || m_process->state() != QProcess::Running || !m_process->waitForReadyRead(leftMs)) {
                if (m_process->canReadLine())
                    break;
                return false;
            }
        }
        const QByteArray display = m_process->readLine().trimmed();
        if (display.isEmpty())
            return false;
        qputenv("DISPLAY", ":" + display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("XAUTHORITY");
        return true;
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
        m_process.reset();
    }

private:
    std::unique_ptr<QProcess> m_process;
};

// Mesa unloads its OpenGL driver (the *_dri.so) when the application closes
// its X connection, before LeakSanitizer looks for leaks at exit. What the
// driver still holds then looks leaked (its globals are gone) and cannot be
// named or suppressed (its module is gone). Opening the loaded driver once
// more keeps it, and what it holds, until the process ends.
inline void keepOpenGlDriversLoaded()
{
    std::vector<QByteArray> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const QByteArray path(info->dlpi_name);
            if (path.endsWith("_dri.so"))
                static_cast<std::vector<QByteArray>*>(found)->push_back(path);
            return 0;
        },
        &drivers);
    for (const QByteArray& path : drivers)
        dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
}

// main() for a test that draws with OpenGL: a private X server with screen 0
// of `screen` (Xvfb's WxHxDepth), then `prepare()` once the application
// exists, then the test runs like under QTEST_MAIN (or one part of it: see
// testshard.h). The test includes <QApplication> and <QtTest> itself
// (benchmarks use this header without them).
#define KORVANE_XVFB_TEST_MAIN_WITH(TestObject, screen, prepare)             \
    int main(int argc, char** argv)                                          \
    {                                                                        \
        XvfbDisplay display;                                                 \
        if (!display.start(kStateWaitMs, QStringLiteral(screen))) {          \
            std::fprintf(stderr, "cannot start Xvfb\n");                     \
            return 1;                                                        \
        }                                                                    \
        QApplication app(argc, argv);                                        \
        prepare();                                                           \
        TestObject test;                                                     \
        const QStringList arguments = testShardArguments(test, argc, argv);  \
        const int failures = QTest::qExec(&test, arguments);                 \
        keepOpenGlDriversLoaded();                                           \
        return failures;                                                     \
    }

#define KORVANE_XVFB_TEST_MAIN(TestObject) KORVANE_XVFB_TEST_MAIN_WITH(TestObject, "1024x768x24", [] {})
