// Start-up run for real: the program under a private X server (Xvfb), in a
// private network namespace, with HOME and the working folder in a temporary
// folder. Copies are ended with signals; nothing is clicked.

#include <QtTest>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "buildfolder.h"
#include "scratchmount.h"
#include "statewait.h"

class tst_startup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstCopyStartsAndLogs();
    void glDriverAskedOnceLoginDialogShown();
    void secondCopyShowsOnceAndExitsMinusOne();
    void crashWritesDump();
    void crashedCopyDoesNotBlock();
    void readOnlyConfigFolderToldOnceGuardElsewhere();
    void configFileThatIsAFolderIsLeftAlone();

private:
    // A copy of the client; home and runtime folder replace the test's own
    // when given.
    QProcess* startCopy(const QString& home = QString(), const QString& runtime = QString());
    QString configDir() const { return m_home.path() + "/Documents/Marrowin/Korvane/config"; }
    QString logFile() const { return configDir() + "/basic_log.txt"; }
    bool flagOpen() const;
    QStringList logLines() const;
    QStringList dumps() const;
    static void endWith(QProcess* process, int sig);

    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QProcess m_xvfb;
    QString m_display;
    QProcess* m_first = nullptr;
    QList<QProcess*> m_copies;
};

void tst_startup::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_work.isValid());
    // A private X server on a free display; it prints the display number.
    m_xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1920x1080x24"});
    QVERIFY2(m_xvfb.waitForStarted(kStateWaitMs), "Xvfb is missing (package xvfb)");
    QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), kStateWaitMs);
    m_display = ":" + QString::fromLatin1(m_xvfb.readLine()).trimmed();
}

void tst_startup::cleanupTestCase()
{
    for (QProcess* copy : m_copies) {
        if (copy->state() != QProcess::NotRunning) {
            endWith(copy, SIGKILL);
        }
        delete copy;
    }
    m_xvfb.terminate();
    m_xvfb.waitForFinished(5000);
}

QProcess* tst_startup::startCopy(const QString& home, const QString& runtime)
{
    auto* process = new QProcess();
    m_copies << process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.isEmpty() ? m_home.path() : home);
    if (!runtime.isEmpty()) {
        env.insert("XDG_RUNTIME_DIR", runtime);
    }
    env.insert("DISPLAY", m_display);
    env.insert("LANG", "C.UTF-8");
    env.remove("QT_QPA_PLATFORM"); // the real X platform, not offscreen
    env.remove("XDG_CONFIG_HOME");
    env.remove("XAUTHORITY");
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(m_work.path());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = buildFolder() + "/Korvane";
    if (geteuid() == 0) {
        // unshare executes the program in its own process: the pid stays.
        process->start("unshare", {"--net", "--", program});
    } else {
        process->start(program, QStringList());
    }
    process->waitForStarted(kStateWaitMs);
    return process;
}

void tst_startup::endWith(QProcess* process, int sig)
{
    ::kill(static_cast<pid_t>(process->processId()), sig);
    process->waitForFinished(kStateWaitMs);
}

bool tst_startup::flagOpen() const
{
    QFile file(configDir() + "/flag.json");
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return QJsonDocument::fromJson(file.readAll()).object().value("softIsOpen").toBool();
}

QStringList tst_startup::logLines() const
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList tst_startup::dumps() const
{
    return QDir(m_work.path()).entryList({"Dump_*.dmp"}, QDir::Files, QDir::Name);
}

static const QRegularExpression kStartLine(
    QStringLiteral("^\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]\\[info\\]startLogger$"));

void tst_startup::firstCopyStartsAndLogs()
{
    m_first = startCopy();
    QTRY_VERIFY_WITH_TIMEOUT(!logLines().isEmpty(), kStateWaitMs);
    QCOMPARE(m_first->state(), QProcess::Running);
    QVERIFY(QFileInfo(configDir()).isDir());
    QVERIFY2(kStartLine.match(logLines().first()).hasMatch(), qPrintable(logLines().first()));
    QVERIFY(!QFileInfo::exists(m_work.path() + "/softversion")); // nothing written into the working directory
    QVERIFY(QFile::exists(configDir() + "/flag.json"));
    QCOMPARE(flagOpen(), false);
}

// Loading the GL driver to choose the drawing road is the longest step
// before the login dialog; it waits until the dialog is on screen.
void tst_startup::glDriverAskedOnceLoginDialogShown()
{
    QVERIFY(m_first);
    auto indexOf = [this](const char* text) {
        const QStringList lines = logLines();
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(QLatin1String(text)))
                return i;
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(indexOf("GL renderer: ") >= 0, kStateWaitMs);
    const int painted = indexOf("start-up: login dialog painted");
    QVERIFY2(painted >= 0, "the GL driver was asked before the login dialog was painted");
    QVERIFY(painted < indexOf("GL renderer: "));
    QCOMPARE(m_first->state(), QProcess::Running);
}

void tst_startup::secondCopyShowsOnceAndExitsMinusOne()
{
    QVERIFY(m_first && m_first->state() == QProcess::Running);

    // The second copy shows its box and marks that in flag.json.
    QProcess* second = startCopy();
    QTRY_VERIFY_WITH_TIMEOUT(flagOpen(), kStateWaitMs);
    QCOMPARE(second->state(), QProcess::Running);

    // A third copy meanwhile leaves at once, silently, with -1.
    QProcess* third = startCopy();
    QVERIFY(third->waitForFinished(kStateWaitMs));
    QCOMPARE(third->exitStatus(), QProcess::NormalExit);
    QCOMPARE(third->exitCode(), 255); // -1

    // A copy killed while its box is open leaves the flag set: later copies
    // stay silent and still leave with -1.
    endWith(second, SIGKILL);
    QCOMPARE(flagOpen(), true);
    QProcess* fourth = startCopy();
    QVERIFY(fourth->waitForFinished(kStateWaitMs));
    QCOMPARE(fourth->exitCode(), 255);

    // Only one start line so far: no second copy got as far as the log.
    QCOMPARE(logLines().filter(kStartLine).size(), 1);
    QCOMPARE(m_first->state(), QProcess::Running);
}

void tst_startup::crashWritesDump()
{
    QVERIFY(m_first && m_first->state() == QProcess::Running);
    QVERIFY(dumps().isEmpty());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    endWith(m_first, SIGSEGV);
    QCOMPARE(m_first->exitStatus(), QProcess::CrashExit); // ended as the signal would

    const QStringList files = dumps();
    QCOMPARE(files.size(), 1);
    const QDateTime stamp = QDateTime::fromString(files.first(), "'Dump_'yyyy_MM_dd_hh_mm_ss'.dmp'");
    QVERIFY2(stamp.isValid(), qPrintable(files.first()));
    QVERIFY(stamp >= before.addSecs(-1) && stamp <= QDateTime::currentDateTime().addSecs(1)); // local time

    const QString path = m_work.path() + "/" + files.first();
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QFile dump(path);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    QVERIFY2(text.startsWith("signal 11 (SIGSEGV)\n"), text.constData());
    QVERIFY(text.contains("fault address 0x"));
    QVERIFY(text.contains("backtrace:\n"));
    QVERIFY(text.count('\n') > 6); // frames follow
}

void tst_startup::crashedCopyDoesNotBlock()
{
    // The crashed copy's lock is stale: the next start runs, clears the flag
    // and logs again (appended to the same file).
    QProcess* next = startCopy();
    QTRY_COMPARE_WITH_TIMEOUT(logLines().filter(kStartLine).size(), 2, kStateWaitMs);
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(flagOpen(), false);

    for (const QString& old : dumps()) {
        QFile::remove(m_work.path() + "/" + old);
    }
    endWith(next, SIGABRT);
    QCOMPARE(next->exitStatus(), QProcess::CrashExit);
    QCOMPARE(dumps().size(), 1);
    QFile dump(m_work.path() + "/" + dumps().first());
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QVERIFY(dump.readAll().startsWith("signal 6 (SIGABRT)\n"));
}

void tst_startup::readOnlyConfigFolderToldOnceGuardElsewhere()
{
    // A configuration folder on a read-only file system: the client runs,
    // tells the operator once that nothing is kept, and keeps its
    // single-instance guard with a lock in the runtime folder.
    QTemporaryDir home;
    QTemporaryDir runtime;
    QVERIFY(home.isValid() && runtime.isValid());
    const QString folder = home.path() + "/Documents/Marrowin/Korvane/config";
    QVERIFY(QDir().mkpath(folder));
    ScratchMount scratch;
    if (!scratch.mount(folder, 64 * 1024)) {
        QSKIP(qPrintable("no private file system: " + scratch.error()));
    }
    // Left set by an earlier copy: a refused copy then leaves at once with
    // -1 instead of showing its box (the flag cannot be cleared now).
    QFile flag(folder + "/flag.json");
    QVERIFY(flag.open(QIODevice::WriteOnly));
    flag.write("{\"softIsOpen\": true}\n");
    flag.close();
    QVERIFY(scratch.remountReadOnly());

    QProcess* first = startCopy(home.path(), runtime.path());
    QByteArray output;
    auto outputHas = [&](const char* text) {
        output += first->readAllStandardOutput();
        return output.contains(text);
    };
    QTRY_VERIFY_WITH_TIMEOUT(outputHas("start-up: login dialog painted"), kStateWaitMs);
    QCOMPARE(first->state(), QProcess::Running);
    const QList<QByteArray> lines = output.split('\n');
    int notices = 0;
    for (const QByteArray& line : lines) {
        if (line.contains("settings are not kept")) {
            ++notices;
            QVERIFY2(line.contains(folder.toUtf8()) && line.contains("Read-only file system"), line.constData());
            QVERIFY2(line.contains(runtime.path().toUtf8() + "/Korvane_KEY.lock"), line.constData());
        }
    }
    QCOMPARE(notices, 1);
    QVERIFY(QFile::exists(runtime.path() + "/Korvane_KEY.lock"));

    QProcess* second = startCopy(home.path(), runtime.path());
    QVERIFY(second->waitForFinished(kStateWaitMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 255); // -1
    QVERIFY(!second->readAllStandardOutput().contains("startLogger"));

    // Still running, and still told only once.
    QCOMPARE(first->state(), QProcess::Running);
    output += first->readAllStandardOutput();
    QCOMPARE(output.count("settings are not kept"), 1);
    endWith(first, SIGKILL);
}

void tst_startup::configFileThatIsAFolderIsLeftAlone()
{
    // A folder named config.json: the client runs on defaults and leaves the
    // folder as it was (mode and content); what the start-up found before
    // the log ran is in the log once it runs.
    QTemporaryDir home;
    QTemporaryDir runtime;
    QVERIFY(home.isValid() && runtime.isValid());
    const QString folder = home.path() + "/Documents/Marrowin/Korvane/config";
    const QString odd = folder + "/config.json";
    QVERIFY(QDir().mkpath(odd));
    QVERIFY(QFile::setPermissions(odd, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QFile inside(odd + "/inside.txt");
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();

    QProcess* copy = startCopy(home.path(), runtime.path());
    QFile log(folder + "/basic_log.txt");
    auto logged = [&log] {
        if (!log.isOpen() && !log.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return QString();
        }
        log.seek(0);
        return QString::fromUtf8(log.readAll());
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged().contains("start-up: login dialog painted"), kStateWaitMs);
    QCOMPARE(copy->state(), QProcess::Running);
    const QStringList lines = logged().split('\n', Qt::SkipEmptyParts);
    QVERIFY2(kStartLine.match(lines.first()).hasMatch(), qPrintable(lines.first()));
    const QStringList notAFile = lines.filter(odd + " is not a file");
    QCOMPARE(notAFile.size(), 1);
    QVERIFY2(notAFile.first().contains("][error][<cconfig.cpp> loadJsonFile:"), qPrintable(notAFile.first()));

    QVERIFY(QFileInfo(odd).isDir());
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(odd).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    QVERIFY(inside.open(QIODevice::ReadOnly));
    QCOMPARE(inside.readAll(), QByteArray("kept"));
    QCOMPARE(QDir(folder).entryList({"config.json.bad*"}, QDir::AllEntries), QStringList());
    endWith(copy, SIGKILL);
}

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
