// The single-instance guard within one process (across processes it is
// covered by tst_startup).

#include <QtTest>

#include <QLockFile>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/csingleinstance.h"
#include "scratchmount.h"
#include "statewait.h"

namespace {

// A configuration folder that keeps a lock file written by hand and takes no
// file any more: a read-only file system when the test runs as root (the
// write right does not stop root), the write right taken away otherwise.
class UnwritableLockFolder
{
public:
    bool prepare(qint64 holderPid, const QString& program)
    {
        if (!m_dir.isValid()) {
            return false;
        }
        const bool asRoot = ::geteuid() == 0;
        if (asRoot && !m_scratch.mount(m_dir.path(), 64 * 1024)) {
            return false;
        }
        QFile lock(m_dir.path() + "/Korvane_KEY.lock");
        if (!lock.open(QIODevice::WriteOnly)) {
            return false;
        }
        // QLockFile's own format: pid, program, host.
        lock.write(QByteArray::number(holderPid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
                   + '\n');
        lock.close();
        return asRoot ? m_scratch.remountReadOnly()
                      : QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    QString path() const { return m_dir.path(); }

    ~UnwritableLockFolder()
    {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QTemporaryDir m_dir;
    ScratchMount m_scratch; // unmounted before the folder is removed
};

// A process of this program that waits until it is ended.
pid_t startWaitingCopy()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (;;) {
            ::pause();
        }
    }
    return pid;
}

pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

QString ownProgram()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Whether this process holds a handle that waits for a process to end.
bool waitsForAProcess()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("pidfd"))) {
            return true;
        }
    }
    return false;
}

} // namespace

class tst_singleinstance : public QObject
{
    Q_OBJECT
private slots:
    void holdsAndReleases();
    void staleLockIsTaken();
    void unusableFolderLocksInRuntimeFolder();
    void noUsableFolderRunsUnguarded();
    void lockInUnwritableFolder_data();
    void lockInUnwritableFolder();
    void restartWaitsForItsPredecessor();
};

void tst_singleinstance::holdsAndReleases()
{
    QTemporaryDir dir;
    CSingleInstance* guard = CSingleInstance::getInstance();
    QVERIFY(guard->tryAcquire(dir.path(), "Korvane_KEY"));
    QVERIFY(guard->isHeld());
    QVERIFY(QFile::exists(dir.path() + "/Korvane_KEY.lock"));
    // It names the host and the process: readable by its owner only.
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(dir.path() + "/Korvane_KEY.lock").constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QVERIFY(guard->tryAcquire(dir.path(), "Korvane_KEY")); // again while held

    QLockFile other(dir.path() + "/Korvane_KEY.lock");
    other.setStaleLockTime(0);
    QVERIFY(!other.tryLock(0)); // a live holder

    guard->release();
    QVERIFY(!guard->isHeld());
    QVERIFY(other.tryLock(0));
}

void tst_singleinstance::staleLockIsTaken()
{
    // A lock left by a process that no longer exists does not block.
    QTemporaryDir dir;
    QFile stale(dir.path() + "/Korvane_KEY.lock");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nKorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    CSingleInstance* guard = CSingleInstance::getInstance();
    QVERIFY(guard->tryAcquire(dir.path(), "Korvane_KEY"));
    QVERIFY(guard->isHeld());
    guard->release();
}

void tst_singleinstance::unusableFolderLocksInRuntimeFolder()
{
    // A configuration folder that takes no file does not switch the guard
    // off: the lock goes to the user's runtime folder.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    CSingleInstance* guard = CSingleInstance::getInstance();
    QVERIFY(guard->tryAcquire("/dev/null/not-a-folder", "Korvane_KEY"));
    QVERIFY(guard->isHeld());
    QCOMPARE(guard->lockPath(), runtime.path() + "/Korvane_KEY.lock");

    QLockFile other(runtime.path() + "/Korvane_KEY.lock");
    other.setStaleLockTime(0);
    QVERIFY(!other.tryLock(0)); // held for this process
    guard->release();
    QVERIFY(guard->lockPath().isEmpty());

    // Another copy holding the lock there is found there.
    QVERIFY(other.tryLock(0));
    QVERIFY(!guard->tryAcquire("/dev/null/not-a-folder", "Korvane_KEY"));
    QVERIFY(!guard->isHeld());
    other.unlock();
    qunsetenv("XDG_RUNTIME_DIR");
}

void tst_singleinstance::noUsableFolderRunsUnguarded()
{
    // The runtime folder exists but takes no file either (read-only).
    QTemporaryDir runtime;
    ScratchMount scratch;
    if (!scratch.mount(runtime.path(), 64 * 1024)) {
        QSKIP(qPrintable("no private file system: " + scratch.error()));
    }
    QVERIFY(scratch.remountReadOnly());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    CSingleInstance* guard = CSingleInstance::getInstance();
    QVERIFY(guard->tryAcquire("/dev/null/not-a-folder", "Korvane_KEY"));
    QVERIFY2(!guard->isHeld(), qPrintable(guard->lockPath()));
    QVERIFY(guard->lockPath().isEmpty());
    qunsetenv("XDG_RUNTIME_DIR");
}

void tst_singleinstance::lockInUnwritableFolder_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("restartOfAnother"); // started by another process's restart
    QTest::addColumn<bool>("taken");
    QTest::newRow("ended holder") << "ended" << false << true;
    QTest::newRow("pid runs another program now") << "reused" << false << true;
    QTest::newRow("live holder") << "live" << false << false;
    QTest::newRow("live holder, restart of another copy") << "live" << true << false;
}

void tst_singleinstance::lockInUnwritableFolder()
{
    // The lock file cannot be removed there (QLockFile needs to create a file
    // beside it for that). A holder that is gone does not block the start:
    // the guard goes to the runtime folder as for a folder that takes no
    // file. A live holder still refuses.
    QFETCH(QString, holder);
    QFETCH(bool, restartOfAnother);
    QFETCH(bool, taken);
    pid_t live = 0;
    qint64 holderPid = 0;
    QString program = ownProgram();
    if (holder == "ended") {
        holderPid = endedProcess();
    } else if (holder == "reused") {
        holderPid = ::getpid();
        program = QStringLiteral("Korvane");
    } else {
        holderPid = live = startWaitingCopy();
    }
    QVERIFY(holderPid > 0);
    UnwritableLockFolder folder;
    const bool prepared = folder.prepare(holderPid, program);
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    CSingleInstance* guard = CSingleInstance::getInstance();
    const bool acquired =
        prepared && guard->tryAcquire(folder.path(), "Korvane_KEY", restartOfAnother ? ::getpid() : 0);
    const QString lockPath = guard->lockPath();
    guard->release();
    qunsetenv("XDG_RUNTIME_DIR");
    if (live) {
        ::kill(live, SIGKILL);
        ::waitpid(live, nullptr, 0);
    }
    QVERIFY(prepared);
    QCOMPARE(acquired, taken);
    QCOMPARE(lockPath, taken ? runtime.path() + "/Korvane_KEY.lock" : QString());
}

void tst_singleinstance::restartWaitsForItsPredecessor()
{
    // A log-out restart in an unwritable folder: the copy that restarts could
    // not remove its lock file and is still quitting when its successor
    // starts. The successor waits for it to end and then takes the guard.
    const pid_t predecessor = startWaitingCopy();
    QVERIFY(predecessor > 0);
    UnwritableLockFolder folder;
    const bool prepared = folder.prepare(predecessor, ownProgram());
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    // The predecessor ends once the successor waits for it.
    std::atomic<bool> sawWait{false};
    std::atomic<bool> answered{false};
    std::thread quitting([&] {
        QDeadlineTimer ceiling(kStateWaitMs);
        while (!answered && !(sawWait = waitsForAProcess()) && !ceiling.hasExpired()) {
            std::this_thread::yield();
        }
        ::kill(predecessor, SIGKILL);
    });
    CSingleInstance* guard = CSingleInstance::getInstance();
    const bool acquired = prepared && guard->tryAcquire(folder.path(), "Korvane_KEY", predecessor);
    answered = true;
    quitting.join();
    ::waitpid(predecessor, nullptr, 0);
    const QString lockPath = guard->lockPath();
    guard->release();
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(prepared);
    QVERIFY(acquired);
    QVERIFY(sawWait);
    QCOMPARE(lockPath, runtime.path() + "/Korvane_KEY.lock");
}

QTEST_GUILESS_MAIN(tst_singleinstance)
#include "tst_singleinstance.moc"
