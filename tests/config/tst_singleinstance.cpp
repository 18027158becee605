// The single-instance guard within one process (across processes it is
// covered by tst_startup).

#include <QtTest>

#include <QLockFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/csingleinstance.h"
#include "scratchmount.h"

class tst_singleinstance : public QObject
{
    Q_OBJECT
private slots:
    void holdsAndReleases();
    void staleLockIsTaken();
    void unusableFolderLocksInRuntimeFolder();
    void noUsableFolderRunsUnguarded();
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

QTEST_GUILESS_MAIN(tst_singleinstance)
#include "tst_singleinstance.moc"
