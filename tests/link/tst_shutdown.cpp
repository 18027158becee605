// The shutdown road, each case in a fresh child process (this executable run
// again), because it ends the program: it returns within a second even while
// the link reconnects to a manager that drops connection attempts or a
// request waits for its reply (the wait ends with -1 at once) or the
// allocator's trim thread waits for its next turn, no thread of
// ours is left, nothing reaches the log after it stopped, and the process
// then ends with status 0 and no crash dump.
#include "core/callocatortrim.h"
#include "core/ccrashhandler.h"
#include "fakemanagerprocess.h"
#include "logger/clogger.h"
#include "net/ctcpclient.h"
#include "sender/csender.h"
#include "testlink.h"
#include "teststreams.h"

#include "core/csignalsource.h"
#include "player/cframe.h"
#include "player/crenderthread.h"
#include "player/playutils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

const char kChildVariable[] = "KORVANE_SHUTDOWN_CASE";

// Names of the threads of this process (the kernel's view).
QStringList threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return names;
}

int childFails(int code, const QString& why)
{
    std::fprintf(stderr, "shutdown case failed: %s\n", qPrintable(why));
    return code;
}

// One case, in the child: returns the process status.
int runCase(const QString& name)
{
    CCrashHandler::install(); // a crash at exit leaves a dump in the working folder
    const QStringList threadsAtStart = threadNames();
    const QString logPath = QDir::currentPath();
    setLogType(CLogger::SinkFile);
    setLogLevel(0);
    setLogPath(logPath.toLocal8Bit().constData());
    setLogName("/case_log.txt");
    startLogger();
    installQtMessageRouting();
    // The allocator's trim thread: beside playing previews it trims every
    // 20 ms; elsewhere it waits an hour, which the road must cut short.
    const bool trimOften = name == QLatin1String("previews playing");
    CAllocatorTrim::getInstance()->start(trimOften ? 20 : 3600 * 1000);

    FakeManagerProcess manager;
    RtspTestServer streams;
    std::thread waiter;
    std::atomic<int> waitResult{-1}; // the outcome's kind
    std::atomic<qint64> waitEndedAtMs{-1};
    QElapsedTimer clock;
    clock.start();

    if (name != QLatin1String("nothing started")) {
        if (!manager.start())
            return childFails(2, manager.errorString());
        CSender& sender = CSender::getInstance();
        // Attempts far longer than the road may take: a road that waited
        // for the attempt under way would show.
        sLinkTimings timings;
        timings.attemptTimeoutMs = kStateWaitMs;
        timings.reconnectDelayMs = 50;
        sender.setLinkTimings(timings);
        sender.tcpClient()->ConnectTcpLink(QStringLiteral("127.0.0.1"), manager.tcpPort());
        if (!sender.tcpClient()->waitForLink(kStateWaitMs))
            return childFails(3, QStringLiteral("no link"));

        if (name == QLatin1String("reconnecting")) {
            manager.dropConnectionAttempts();
            manager.closeLinks();
            // The loss is seen, the pause passes and an attempt is under way.
            QDeadlineTimer lost(kStateWaitMs);
            while (sender.tcpClient()->GetLinkState() == e_link_successed && !lost.hasExpired())
                QThread::msleep(5);
            QThread::msleep(300);
            if (sender.tcpClient()->GetLinkState() == e_link_successed)
                return childFails(4, QStringLiteral("the link was not lost"));
        } else if (name == QLatin1String("waited request pending")) {
            manager.setNoReply(1502);
            sender.setReplyTimeoutMs(kStateWaitMs);
            waiter = std::thread([&] {
                waitResult = int(CSender::getInstance().getOneScrn(1, 1, true).kind());
                waitEndedAtMs = clock.elapsed();
            });
            QThread::msleep(300);
            if (waitEndedAtMs >= 0)
                return childFails(5, QStringLiteral("the request did not wait"));
        } else if (name == QLatin1String("previews playing")) {
            // The render tick runs and a preview's source froze mid-read.
            if (!streams.start({QStringLiteral("red=ff0000")}))
                return childFails(14, QStringLiteral("no test stream"));
            sSignalInfo input;
            input.signalID = 5;
            input.streamURL = streams.url(QStringLiteral("red")).toStdString();
            input.status = e_online;
            CSignalSource::getInstance()->refill({input}, {});
            CRenderThread::getInstance()->startRender();
            addSignal(5);
            QImage picture(4, 4, QImage::Format_ARGB32);
            QDeadlineTimer shown(kStateWaitMs);
            while (!CFrame::getInstance()->getImage(5, &picture) && !shown.hasExpired())
                QThread::msleep(20);
            if (shown.hasExpired())
                return childFails(15, QStringLiteral("the preview did not play"));
            QDeadlineTimer trimmed(kStateWaitMs);
            while (CAllocatorTrim::getInstance()->trimCount() < 2 && !trimmed.hasExpired())
                QThread::msleep(20);
            if (trimmed.hasExpired())
                return childFails(16, QStringLiteral("the allocator was not trimmed"));
            ::kill(pid_t(streams.pid()), SIGSTOP);
            QThread::msleep(200);
        }
    }

    const qint64 roadStartMs = clock.elapsed();
    const qint64 roadMs = takeShutdownRoad();
    if (streams.pid() > 0)
        ::kill(pid_t(streams.pid()), SIGCONT);
    // The road waits for no network time-out (the attempt, the reply and the
    // frozen source each would take far longer); the bounds are far above
    // the road's normal milliseconds, for a busy machine.
    if (roadMs > 5000)
        return childFails(6, QStringLiteral("the road took %1 ms").arg(roadMs));
    if (takeShutdownRoad() > 2000)
        return childFails(7, QStringLiteral("a second call took long"));
    if (CAllocatorTrim::getInstance()->isRunning())
        return childFails(17, QStringLiteral("the allocator's trim thread still runs"));
    if (waiter.joinable()) {
        waiter.join();
        if (waitResult != int(COutcome::EKind::NotSent))
            return childFails(8, QStringLiteral("the wait ended with %1").arg(waitResult.load()));
        if (waitEndedAtMs - roadStartMs > 5000)
            return childFails(9, QStringLiteral("the wait ended %1 ms after the road began")
                                     .arg(waitEndedAtMs - roadStartMs));
    }

    // A joined thread may take a moment more to leave the kernel's list.
    QStringList threadsLeft = threadNames();
    for (QDeadlineTimer gone(kStateWaitMs); threadsLeft.size() != threadsAtStart.size() && !gone.hasExpired();) {
        QThread::msleep(5);
        threadsLeft = threadNames();
    }
    if (threadsLeft.size() != threadsAtStart.size())
        return childFails(10, QStringLiteral("threads left: %1 (at start: %2)")
                                  .arg(threadsLeft.join(','), threadsAtStart.join(',')));

    QFile log(logPath + QStringLiteral("/case_log.txt"));
    if (!log.open(QIODevice::ReadOnly))
        return childFails(11, QStringLiteral("no log"));
    const QByteArray written = log.readAll();
    if (name == QLatin1String("reconnecting") && !written.contains("tcp is trying to link!"))
        return childFails(12, QStringLiteral("the link thread's lines are missing"));
    LOG_OUTPUT(2, "logged after the road");
    qWarning("a Qt warning after the road");
    QThread::msleep(100);
    if (log.readAll().size() != 0 || log.size() != written.size())
        return childFails(13, QStringLiteral("the log grew after it stopped"));

    manager.stop();
    return 0; // static destructors run next: no thread of ours may be left
}

} // namespace

class TestShutdown : public QObject
{
    Q_OBJECT
private slots:
    void roadEndsTheProgram_data();
    void roadEndsTheProgram();
};

void TestShutdown::roadEndsTheProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("nothing started") << QStringLiteral("nothing started");
    QTest::newRow("link up") << QStringLiteral("link up");
    QTest::newRow("reconnecting") << QStringLiteral("reconnecting");
    QTest::newRow("waited request pending") << QStringLiteral("waited request pending");
    QTest::newRow("previews playing") << QStringLiteral("previews playing");
}

void TestShutdown::roadEndsTheProgram()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), name);
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(folder.path());
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // The child's own waits end at kStateWaitMs; only a hang reaches this.
    QVERIFY(child.waitForFinished(3 * kStateWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("Dump_*")}, QDir::Files), QStringList());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        QCoreApplication app(argc, argv);
        return runCase(qEnvironmentVariable(kChildVariable));
    }
    QCoreApplication app(argc, argv);
    TestShutdown test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
