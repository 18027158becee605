#pragma once
// Starts the process's log into a file of a private folder and reads it
// back, for tests that check what the client logs. The log is written by a
// worker thread: reading logs a marker first and waits until it is in the
// file, so every message logged before the read is there.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "logger/clogger.h"
#include "statewait.h"

class LogCapture
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        setLogType(CLogger::SinkFile);
        setLogLevel(1);
        setLogPath(m_dir.path().toLocal8Bit().constData());
        setLogName("/test_log.txt");
        startLogger();
        return CLogger::getInstance()->isStarted();
    }

    // Every line written so far (the markers left out).
    QStringList lines()
    {
        const QString marker = QStringLiteral("log-capture-marker-%1").arg(++m_markers);
        logOutput("%s", 2, qPrintable(marker));
        QDeadlineTimer deadline(kStateWaitMs);
        QStringList all;
        do {
            all = readAll();
            if (!all.filter(marker).isEmpty())
                break;
            QTest::qWait(10);
        } while (!deadline.hasExpired());
        QStringList result;
        for (const QString& line : all) {
            if (!line.contains(QLatin1String("log-capture-marker-")))
                result << line;
        }
        return result;
    }

    // Lines at level "warning" that contain every one of the texts.
    int warnings(const QStringList& texts)
    {
        int count = 0;
        for (const QString& line : lines()) {
            bool all = line.contains(QLatin1String("[warning]"));
            for (const QString& text : texts)
                all = all && line.contains(text);
            count += all ? 1 : 0;
        }
        return count;
    }

private:
    QStringList readAll() const
    {
        QFile file(m_dir.filePath(QStringLiteral("test_log.txt")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    int m_markers = 0;
};
