// One real restart: the restart road gives up the single-instance guard and
// starts a new copy of this program with the same arguments (argv[0] not
// repeated); the copy takes the guard, and the test finds it by the pid in
// the guard's lock file and ends it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "core/cconfig.h"
#include "core/csingleinstance.h"
#include "core/capprestart.h"
#include "statewait.h"

namespace {

const char* const kChildMode = "KORVANE_RESTART_TEST_CHILD";

QString guardKey()
{
    return CConfig::getInstance()->GetApplicationName() + QStringLiteral("_KEY");
}

QString lockFile()
{
    return QDir(CConfig::getInstance()->getConfigPath()).absoluteFilePath(guardKey() + QStringLiteral(".lock"));
}

// The new copy: takes the guard like the start-up does and waits to be ended.
int runChild()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (CSingleInstance::getInstance()->tryAcquire(CConfig::getInstance()->getConfigPath(), guardKey())) {
            QThread::sleep(60);
            return 0;
        }
        QThread::msleep(50);
    }
    return 3;
}

qint64 lockHolder()
{
    QLockFile lock(lockFile());
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}

QStringList nulSeparatedOf(qint64 pid, const char* what)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList args;
    for (const QByteArray& part : file.readAll().split('\0')) {
        if (!part.isEmpty()) {
            args << QString::fromLocal8Bit(part);
        }
    }
    return args;
}

} // namespace

class TestRestart : public QObject
{
    Q_OBJECT
private slots:
    void newCopyTakesTheGuard()
    {
        CSingleInstance* guard = CSingleInstance::getInstance();
        QVERIFY(guard->tryAcquire(CConfig::getInstance()->getConfigPath(), guardKey()));
        QCOMPARE(lockHolder(), qint64(getpid()));

        qputenv(kChildMode, "1");
        CAppRestart::resetForTest();
        CAppRestart::arm();
        QVERIFY(CAppRestart::restart());
        qunsetenv(kChildMode);
        QVERIFY(!guard->isHeld());
        QVERIFY(!CAppRestart::restart()); // once per process

        qint64 child = 0;
        QTRY_VERIFY_WITH_TIMEOUT((child = lockHolder()) != 0 && child != getpid(), kStateWaitMs);
        const QStringList expected = QStringList{QCoreApplication::applicationFilePath()}
                                     + QCoreApplication::arguments().mid(1);
        QCOMPARE(nulSeparatedOf(child, "cmdline"), expected);
        // It is told which copy started it, so that it waits for that one to
        // end should the lock outlive its release.
        const QString predecessor = QString::fromLatin1(CAppRestart::predecessorPidVariable()) + '=';
        QCOMPARE(nulSeparatedOf(child, "environ").filter(QRegularExpression('^' + predecessor)),
                 QStringList{predecessor + QString::number(getpid())});
        QCOMPARE(::kill(pid_t(child), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(child), 0) != 0, kStateWaitMs);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildMode)) {
        return runChild();
    }
    // Parent and child share one private home (the child inherits HOME).
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/korvane-restart-XXXXXX"));
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    TestRestart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restart.moc"
