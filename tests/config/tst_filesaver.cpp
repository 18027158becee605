// The one road by which the client writes its files: a save that cannot be
// completed (full disk, read-only folder) leaves the old file byte for byte,
// reports failure and logs one warning; a save that can, replaces the file.

#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "core/cfilesaver.h"
#include "logcapture.h"
#include "scratchmount.h"
#include "statewait.h"

class tst_filesaver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void save_data();
    void save();
    void missingFolderUnderReadOnlyFolder();
    void permissionsBeforeTheFirstByte();
    void failedSyncOrCloseKeepsOldFile_data();
    void failedSyncOrCloseKeepsOldFile();

private:
    LogCapture m_log;
};

void tst_filesaver::initTestCase()
{
    QVERIFY(m_log.start());
}

enum class EDisk { Ok, Full, ReadOnly };
Q_DECLARE_METATYPE(EDisk)

void tst_filesaver::save_data()
{
    QTest::addColumn<EDisk>("disk");
    QTest::addColumn<QByteArray>("bytes");
    // A small file stays in Qt's write buffer until the flush, a large one
    // goes to the disk while it is written: both must fail whole.
    QTest::newRow("ok") << EDisk::Ok << QByteArray("{\"new\": true}\n");
    QTest::newRow("full disk, buffered") << EDisk::Full << QByteArray("{\"new\": true}\n");
    QTest::newRow("full disk, large") << EDisk::Full << QByteArray(256 * 1024, 'n');
    QTest::newRow("read-only folder") << EDisk::ReadOnly << QByteArray("{\"new\": true}\n");
}

void tst_filesaver::save()
{
    QFETCH(EDisk, disk);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScratchMount scratch;
    if (!scratch.mount(dir.path(), 64 * 1024)) {
        QSKIP(qPrintable("no private file system: " + scratch.error()));
    }
    const QString name = QStringLiteral("%1.json").arg(QTest::currentDataTag()).replace(' ', '-');
    const QString path = dir.filePath(name);
    const QByteArray old = "{\"old\": true}\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    if (disk == EDisk::Full) {
        QVERIFY(scratch.fill());
    } else if (disk == EDisk::ReadOnly) {
        QVERIFY(scratch.remountReadOnly());
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    QString reason;
    const bool saved = CFileSaver::save(path, bytes, {}, &reason);

    QCOMPARE(saved, disk == EDisk::Ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), disk == EDisk::Ok ? bytes : old);
    // No temporary file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(m_log.warnings({path, "not saved"}), disk == EDisk::Ok ? 0 : 1);
    if (disk != EDisk::Ok) {
        QVERIFY(!reason.isEmpty());
        QCOMPARE(m_log.warnings({path, reason}), 1); // the reason is in the warning
    }
    // A folder that takes no file says so; a full one still takes an empty file.
    QString probeReason;
    QCOMPARE(CFileSaver::canCreateIn(dir.path(), &probeReason), disk != EDisk::ReadOnly);
    QCOMPARE(probeReason.isEmpty(), disk != EDisk::ReadOnly);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

void tst_filesaver::missingFolderUnderReadOnlyFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScratchMount scratch;
    if (!scratch.mount(dir.path(), 64 * 1024)) {
        QSKIP(qPrintable("no private file system: " + scratch.error()));
    }
    QVERIFY(scratch.remountReadOnly());
    QString readOnly;
    QVERIFY(!CFileSaver::canCreateIn(dir.filePath("a/b/config"), &readOnly));
    QString direct;
    QVERIFY(!CFileSaver::canCreateIn(dir.path(), &direct));
    QCOMPARE(readOnly, direct); // the reason of the folder that refused, not "missing"

    QTemporaryDir writable;
    QString missing;
    QVERIFY(!CFileSaver::canCreateIn(writable.filePath("not-made"), &missing));
    QVERIFY(!missing.isEmpty());
    QVERIFY(CFileSaver::canCreateIn(writable.path()));
    QVERIFY(QDir(writable.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void tst_filesaver::permissionsBeforeTheFirstByte()
{
    // A file that holds accounts is its owner's only, whatever the file it
    // replaces allowed.
    QTemporaryDir dir;
    const QString path = dir.filePath("accounts.json");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    QVERIFY(CFileSaver::save(path, "{}", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // Without a request the mode of the replaced file stays.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QVERIFY(CFileSaver::save(path, "{}"));
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
}

void tst_filesaver::failedSyncOrCloseKeepsOldFile_data()
{
    QTest::addColumn<QString>("failingCalls");
    QTest::newRow("nothing fails") << QString();
    QTest::newRow("sync fails") << "sync";
    QTest::newRow("close fails") << "close";
}

// A disk that reports an I/O error when the bytes are synced or the file is
// closed may have lost them: the save is not done. A child saves under a
// preloaded library that makes those calls fail for the file.
void tst_filesaver::failedSyncOrCloseKeepsOldFile()
{
    QFETCH(QString, failingCalls);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config.json");
    const QByteArray old = "{\"old\": true}\n";
    const QByteArray bytes = "{\"new\": true}\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", KORVANE_FAILING_SYNC_LIB);
    env.insert("FAILING_SYNC_PREFIX", path);
    env.insert("FAILING_SYNC_CALLS", failingCalls);
    // A sanitizer build's runtime would refuse to come after the library.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(KORVANE_FILESAVER_CHILD, {path, QString::fromUtf8(bytes), dir.path()});
    QVERIFY(child.waitForFinished(kStateWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const bool fails = !failingCalls.isEmpty();
    QCOMPARE(child.exitCode(), fails ? 1 : 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), fails ? old : bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("config.json"), before);
    QFile log(dir.filePath("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList warnings = QString::fromUtf8(log.readAll()).split('\n').filter("[warning]");
    const QString expected =
        path + " not saved, the previous file is kept: " + QString::fromLocal8Bit(std::strerror(EIO));
    QCOMPARE(warnings.size(), fails ? 1 : 0);
    if (fails) {
        QVERIFY2(warnings.first().endsWith(expected), qPrintable(warnings.first()));
    }
}

QTEST_GUILESS_MAIN(tst_filesaver)
#include "tst_filesaver.moc"
