/*
 * Drives the logger through its free functions and checks the text that reaches the log file, read
 * back from disk. Lines are written by a worker, so the checks poll the file until a late message
 * appears and then judge what stands before it. Tests logging in this process share one logger,
 * one growing file and one level, so a setting changed by one function stays in force for the
 * next. Cases that need a process exit or a logger of their own start this executable again with
 * KORVANE_LOGGER_CHILD set, and main then logs fixed messages instead of running tests.
 */
#include "logger/clogger.h"
#include "statewait.h"

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <vector>

#include <sys/stat.h>

// The logger is one per process, so the test functions run in order on the
// same log: nothing is started before keptUntilStart has run.
class tst_logger : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase before the others and runs the rest in the order declared here,
    // so moving a declaration moves the test.
    void initTestCase();
    void keptUntilStart();
    void firstLineIsStartLogger();
    void lineFormat_data();
    void lineFormat();
    void levelFiltering_data();
    void levelFiltering();
    void levelChangeAfterStart();
    void textIsNotAFormat();
    void longMessageIsCutAtCharacter();
    void fullQueueLosesNothing();
    void qtMessagesAreRouted();
    void restartAppends();
    void queuedLinesSurviveExit();
    void unopenableFileCostsOnlyItsSink();
    void filesAndFoldersAreOwnerOnly();

private:
    QString logText() const;
    QStringList logLines() const;
    QString lineWith(const QString& marker) const;

    QTemporaryDir m_dir;
    // Used only for reading. The logger gets the same place in two parts, through setLogPath and
    // setLogName, so the names must agree.
    QString m_logFile;
};

QString tst_logger::logText() const
{
    QFile file(m_logFile);
    // A file that does not exist yet reads as an empty log, which lets the polling checks start
    // before the logger has created it.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList tst_logger::logLines() const
{
    // The newline after the last line would otherwise give an empty piece at the end and raise the
    // counts taken from the list.
    return logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Returns the first match, so a marker must not occur in an earlier line of the shared log. An
// empty result means "not written yet" to the waiting callers.
QString tst_logger::lineWith(const QString& marker) const
{
    const QStringList lines = logLines();
    for (const QString& line : lines) {
        if (line.contains(marker))
            return line;
    }
    return QString();
}

void tst_logger::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_logFile = m_dir.path() + QStringLiteral("/basic_log.txt");
}

// What start-up logs before the log runs (the trouble with its own files)
// waits for the start and is written then.
void tst_logger::keptUntilStart()
{
    QVERIFY(!CLogger::getInstance()->isStarted());
    // LOG_OUTPUT takes the level first and adds file, function and line. logOutput takes the
    // format first, then the level, and writes no location.
    LOG_OUTPUT(2, "before start %d", 1);
    // The temporary string dies with this statement, long before the start, so the logger has to
    // take the text during the call.
    logOutput("%s", 5, std::string(5000, 'x').c_str());
    // The deciding level is set to 1 only later, by firstLineIsStartLogger: 0 is below it and 6 is
    // above critical (5). Both texts have a comma after "before start", which the kept message
    // lacks, so one search finds either.
    logOutput("before start, below the level", 0);
    logOutput("before start, no level", 6);
    QVERIFY(!QFile::exists(m_logFile));
}

void tst_logger::firstLineIsStartLogger()
{
    // The program's own configuration: file only here, level debug.
    setLogType(CLogger::SinkFile);
    setLogLevel(1);
    setLogPath(m_dir.path().toUtf8().constData());
    // The slash comes with the name because the path has none at its end; joined they give
    // m_logFile.
    setLogName("/basic_log.txt");
    startLogger();
    QVERIFY(CLogger::getInstance()->isStarted());

    QTRY_VERIFY_WITH_TIMEOUT(!logLines().isEmpty(), kStateWaitMs);
    const QRegularExpression first(QStringLiteral(
        R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[info\]startLogger$)"));
    QVERIFY2(first.match(logLines().constFirst()).hasMatch(), qPrintable(logLines().constFirst()));
    // The messages from before the start follow it, in their order, with
    // their own level; those below the level or without one are dropped.
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 3, kStateWaitMs);
    const QStringList lines = logLines();
    const QRegularExpression kept(
        QStringLiteral(R"(\]\[info\]\[<tst_logger.cpp> keptUntilStart:\d+\]before start 1$)"));
    QVERIFY2(kept.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(QStringLiteral("][critical]xxx")), qPrintable(lines.at(2)));
    // The time stamp takes 25 characters and [critical] 10, so with at most 1023 of text the line
    // stays near 1058. Uncut it would exceed 5000.
    QVERIFY(lines.at(2).size() < 1100); // cut to the buffer as any message
    QVERIFY(!logText().contains(QStringLiteral("before start,")));
}

void tst_logger::lineFormat_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    QTest::newRow("debug") << 1 << "debug";
    QTest::newRow("info") << 2 << "info";
    QTest::newRow("warning") << 3 << "warning";
    QTest::newRow("error") << 4 << "error";
    QTest::newRow("critical") << 5 << "critical";
}

void tst_logger::lineFormat()
{
    QFETCH(int, level);
    QFETCH(QString, name);
    const QByteArray marker = "format-" + name.toUtf8();
    // LOG_OUTPUT records the place where it stands, so the call must stay directly below this
    // statement. Even a comment put between the two would make the expected number wrong.
    const int line = __LINE__ + 1;
    LOG_OUTPUT(level, "%s value=%d", marker.constData(), 42);

    QTRY_VERIFY_WITH_TIMEOUT(!lineWith(QString::fromUtf8(marker)).isEmpty(), kStateWaitMs);
    // The arg calls fill %1, %2 and %3 in turn with level name, line number and marker. The info
    // row thus expects [info], the location, then "format-info value=42".
    const QString expected = QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[%1\]\[<tst_logger\.cpp> lineFormat:%2\]%3 value=42$)")
                                 .arg(name)
                                 .arg(line)
                                 .arg(QString::fromUtf8(marker));
    const QString written = lineWith(QString::fromUtf8(marker));
    QVERIFY2(QRegularExpression(expected).match(written).hasMatch(), qPrintable(written));
}

void tst_logger::levelFiltering_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("trace below debug") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("above critical") << 6;
    QTest::newRow("far above") << 100;
}

void tst_logger::levelFiltering()
{
    QFETCH(int, level);
    const QByteArray dropped = "dropped-" + QByteArray::number(level);
    const QByteArray fence = "fence-" + QByteArray::number(level);
    logOutput("%s", level, dropped.constData());
    // Level 1 is the lowest that passes while the log level is 1. With a higher log level the
    // fence itself would be dropped and the wait would time out.
    logOutput("%s", 1, fence.constData());
    // One worker writes in queue order: once the fence is there, the
    // message before it would be too.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QString::fromUtf8(fence)), kStateWaitMs);
    QVERIFY(!logText().contains(QString::fromUtf8(dropped)));
}

void tst_logger::levelChangeAfterStart()
{
    setLogLevel(3);
    logOutput("%s", 1, "quiet-debug");
    logOutput("%s", 2, "quiet-info");
    // A message at exactly the set level must pass. It also serves as the fence for the two quiet
    // ones queued before it.
    logOutput("%s", 3, "loud-warning");
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("loud-warning")), kStateWaitMs);
    QVERIFY(!logText().contains(QStringLiteral("quiet-")));
    // Later functions log at level 2 and, through qDebug, at level 1; left at 3, their waits would
    // time out.
    setLogLevel(1);
    logOutput("%s", 1, "debug-again");
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("debug-again")), kStateWaitMs);
}

void tst_logger::textIsNotAFormat()
{
    // Braces mean something to {}-style formatters and % to printf. Passed as an argument, both
    // must come out unchanged.
    const char* outside = "braces {} {0} and percent %s %n";
    LOG_OUTPUT(2, "text:%s", outside);
    QTRY_VERIFY_WITH_TIMEOUT(!lineWith(QStringLiteral("text:")).isEmpty(), kStateWaitMs);
    QVERIFY(lineWith(QStringLiteral("text:")).endsWith(QStringLiteral("]text:braces {} {0} and percent %s %n")));
}

void tst_logger::longMessageIsCutAtCharacter()
{
    // 4 bytes and 1000 two-byte characters: the 1023-byte cut falls inside one.
    QString text = QStringLiteral("cut:");
    for (int i = 0; i < 1000; ++i)
        text += QChar(0x00E9);
    // 2004 bytes go in. After the 4 bytes of "cut:" 1019 remain, which is room for 509 characters
    // and one odd byte.
    logOutput("%s", 2, text.toUtf8().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!lineWith(QStringLiteral("cut:")).isEmpty(), kStateWaitMs);
    const QString line = lineWith(QStringLiteral("cut:"));
    const QString message = line.mid(line.indexOf(QStringLiteral("cut:")));
    // logText decodes with fromUtf8, which turns a broken sequence into U+FFFD, so half a
    // character at the cut would show here.
    QVERIFY(!message.contains(QChar(QChar::ReplacementCharacter)));
    QVERIFY(message.toUtf8().size() <= 1023);
    // 4 + 2 * 509 = 1022 bytes: the split character is left out.
    QCOMPARE(message.size(), 4 + 509);
}

void tst_logger::fullQueueLosesNothing()
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 400; // far more than the 128 queue slots
    std::vector<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.push_back(QThread::create([t] {
            for (int i = 0; i < kPerThread; ++i)
                logOutput("burst %d-%d", 2, t, i);
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    // Sent after all threads have been joined, so it stands behind their 1600 messages in the
    // queue.
    logOutput("%s", 2, "burst-done");
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("burst-done")), kStateWaitMs);
    const QString text = logText();
    // The blank after "]burst" keeps "]burst-done" out of the count, and a lost or doubled line
    // changes it.
    QCOMPARE(text.count(QStringLiteral("]burst ")), kThreads * kPerThread);
    QVERIFY(text.contains(QStringLiteral("]burst 3-399\n")));
}

void tst_logger::qtMessagesAreRouted()
{
    // Installing nullptr is a way to read the current handler: the call returns it but puts Qt's
    // default in place, hence the reinstall right after.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);

    installQtMessageRouting();
    qWarning("qt-warning %s", "routed");
    qDebug("qt-debug %d", 7);
    qInstallMessageHandler(testHandler);

    // The debug message was sent second, so once it is in the file the warning is there too.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("qt-debug 7")), kStateWaitMs);
    QVERIFY(lineWith(QStringLiteral("qt-warning routed")).contains(QStringLiteral("][warning][<")));
    QVERIFY(lineWith(QStringLiteral("qt-debug 7")).contains(QStringLiteral("][debug][<")));
}

void tst_logger::restartAppends()
{
    // Also the index of the first line written after the restart, since the list counts from 0.
    const int linesBefore = logLines().size();
    startLogger();
    QTRY_VERIFY_WITH_TIMEOUT(logLines().size() > linesBefore, kStateWaitMs);
    const QStringList lines = logLines();
    QVERIFY(lines.constFirst().endsWith(QStringLiteral("[info]startLogger")));
    QVERIFY(lines.at(linesBefore).endsWith(QStringLiteral("[info]startLogger")));
    // One from firstLineIsStartLogger and one from here. A truncated file would give 1, and
    // another start in this process would change the number.
    QCOMPARE(logText().count(QStringLiteral("]startLogger\n")), 2);
}

void tst_logger::queuedLinesSurviveExit()
{
    const QString childLog = m_dir.path() + QStringLiteral("/child_log.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_LOGGER_CHILD"), m_dir.path());
    // A lost tail shows up only in some runs, so run the child a few times.
    for (int run = 0; run < 3; ++run) {
        // The logger appends to an existing file, so lines left by the previous run would raise
        // the count to 2000.
        QFile::remove(childLog);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(kStateWaitMs));
        QCOMPARE(child.exitCode(), 0);

        QFile file(childLog);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QStringLiteral("]last words ")), 1000);
        QVERIFY(text.endsWith(QStringLiteral("]last words 999\n")));
    }
}

void tst_logger::unopenableFileCostsOnlyItsSink()
{
    // The plain file sink's name is taken by a folder; the daily sink puts
    // the date into the name and can still write.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocked")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_LOGGER_CHILD"), dir.path());
    env.insert(QStringLiteral("KORVANE_LOGGER_CHILD_CASE"), QStringLiteral("blocked file"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(kStateWaitMs));
    QCOMPARE(child.exitCode(), 0);

    const QStringList daily = QDir(dir.path()).entryList({QStringLiteral("blocked_*")}, QDir::Files);
    QCOMPARE(daily.size(), 1);
    QFile file(dir.filePath(daily.constFirst()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("[info]startLogger\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("]daily sink still writes\n")), qPrintable(text));
}

// The mask strips the file type from st_mode, so folders and files compare with plain values such
// as 0700. If stat fails the result is -1, which equals none of the expected modes.
static mode_t modeOf(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

void tst_logger::filesAndFoldersAreOwnerOnly()
{
    // The log names accounts and addresses. The child logs into a folder
    // that does not exist yet (plain and daily file), then into a file an
    // older version left readable by everyone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("old_log.txt"));
    QFile oldFile(old);
    QVERIFY(oldFile.open(QIODevice::WriteOnly));
    oldFile.close();
    // Set explicitly because the mode a new file gets depends on the umask. Without a known 0644
    // the later 0600 would prove nothing.
    QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther));
    QCOMPARE(modeOf(old), mode_t(0644));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_LOGGER_CHILD"), dir.path());
    env.insert(QStringLiteral("KORVANE_LOGGER_CHILD_CASE"), QStringLiteral("modes"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);

    const QString logs = dir.filePath(QStringLiteral("new/logs"));
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("new"))), mode_t(0700));
    QCOMPARE(modeOf(logs), mode_t(0700));
    const QStringList files = QDir(logs).entryList(QDir::Files);
    QCOMPARE(files.size(), 2); // basic_log.txt and the daily basic_log_<date>.txt
    for (const QString& name : files)
        QCOMPARE(modeOf(QDir(logs).filePath(name)), mode_t(0600));
    QCOMPARE(modeOf(old), mode_t(0600));
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("]into the old file\n")));
}

// Child mode: log a burst and leave main at once; the queue must still be
// written before the process ends.
static int runLoggerChild(const QByteArray& dir)
{
    if (qgetenv("KORVANE_LOGGER_CHILD_CASE") == "modes") {
        setLogType(CLogger::SinkFile | CLogger::SinkDailyFile);
        setLogLevel(1);
        setLogPath((dir + "/new/logs").constData());
        setLogName("/basic_log.txt");
        startLogger();
        logOutput("%s", 2, "into a new folder");
        // The logger is still running on the first folder here. The new type, path and name are
        // followed by a second startLogger, after which the message is expected in old_log.txt.
        setLogType(CLogger::SinkFile);
        setLogPath(dir.constData());
        setLogName("/old_log.txt");
        startLogger();
        logOutput("%s", 2, "into the old file");
        return 0;
    }
    if (qgetenv("KORVANE_LOGGER_CHILD_CASE") == "blocked file") {
        setLogType(CLogger::SinkFile | CLogger::SinkDailyFile);
        setLogLevel(1);
        setLogPath(dir.constData());
        setLogName("/blocked");
        startLogger();
        logOutput("%s", 2, "daily sink still writes");
        return 0;
    }
    setLogType(CLogger::SinkFile);
    setLogLevel(1);
    setLogPath(dir.constData());
    setLogName("/child_log.txt");
    startLogger();
    for (int i = 0; i < 1000; ++i)
        logOutput("last words %d", 2, i);
    // A flush or a sleep before this return would hide the very loss queuedLinesSurviveExit looks
    // for.
    return 0;
}

int main(int argc, char* argv[])
{
    const QByteArray childDir = qgetenv("KORVANE_LOGGER_CHILD");
    // Decided before Qt Test runs; otherwise a child would run the tests and start children of its
    // own.
    if (!childDir.isEmpty())
        return runLoggerChild(childDir);
    QCoreApplication app(argc, argv);
    tst_logger test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_logger.moc"
