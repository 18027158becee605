#pragma once
// Test helper: streams made at test time. RtspTestServer runs
// tests/common/rtspserver.py (Debian's GStreamer RTSP server) as a child
// process on 127.0.0.1; makeTestFile writes a short clip with the ffmpeg tool.
// Run only inside a private network namespace (scripts/test.sh).

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

#include "statewait.h"

#ifndef KORVANE_SOURCE_DIR
#error "KORVANE_SOURCE_DIR must be defined by the test build"
#endif

class RtspTestServer
{
public:
    RtspTestServer() = default;
    RtspTestServer(const RtspTestServer&) = delete;
    RtspTestServer& operator=(const RtspTestServer&) = delete;
    ~RtspTestServer() { stop(); }

    // mounts: "name=RRGGBB" each. port 0 picks a free port; a restart passes
    // the port it had so that clients find it again.
    bool start(const QStringList& mounts, int port = 0, const QString& size = QStringLiteral("160x120"),
               int timeoutMs = kStateWaitMs)
    {
        stop();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own interpreter: the GStreamer bindings are installed for it.
        m_process->start(QStringLiteral("/usr/bin/python3"),
                         QStringList{QStringLiteral(KORVANE_SOURCE_DIR "/tests/common/rtspserver.py"),
                                     QStringLiteral("--stdin-watch"), QStringLiteral("--port"), QString::number(port),
                                     QStringLiteral("--size"), size}
                             + mounts);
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
        const QByteArray line = m_process->readLine().trimmed();
        if (!line.startsWith("ready "))
            return false;
        m_port = line.mid(6).toInt();
        return m_port > 0;
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->closeWriteChannel();
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
        m_process.reset();
    }

    int port() const { return m_port; }
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    QByteArray url(const QString& mount) const
    {
        return QStringLiteral("rtsp://127.0.0.1:%1/%2").arg(m_port).arg(mount).toUtf8();
    }

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// Writes dir/name with the ffmpeg tool: the arguments between the global
// options and the output file. Empty on failure.
inline QString makeTestFile(const QDir& dir, const QString& name, const QStringList& args)
{
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                             QStringLiteral("-y")}
                     + args + QStringList{path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

// True when every pixel of image is within tolerance of colour.
inline bool isSolid(const QImage& image, QRgb colour, int tolerance = 24)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) > tolerance || qAbs(qGreen(p) - qGreen(colour)) > tolerance
                || qAbs(qBlue(p) - qBlue(colour)) > tolerance)
                return false;
        }
    }
    return true;
}
