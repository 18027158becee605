// Restarts hand on no descriptor. Each copy of this program takes the
// client's start-up (single-instance guard, configuration, the log file
// basic_log.txt, the link to the manager) and then the restart road, which
// starts the next copy; five restarts in a row. Every descriptor the start-up
// opens is close-on-exec, a restarted copy inherits nothing but the standard
// streams (not even what a library opened without close-on-exec), and every
// copy holds its log file once.
#include "core/capprestart.h"
#include "core/cconfig.h"
#include "core/csingleinstance.h"
#include "fakemanagerprocess.h"
#include "logger/clogger.h"
#include "sender/csender.h"
#include "shutdown/cshutdown.h"
#include "testlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char kReportVariable[] = "KORVANE_DESCRIPTOR_REPORT";
const char kRestartsLeftVariable[] = "KORVANE_DESCRIPTOR_RESTARTS_LEFT";
const char kManagerPortVariable[] = "KORVANE_DESCRIPTOR_MANAGER_PORT";
constexpr int kRestarts = 5;

struct Descriptor
{
    int fd = -1;
    QString target;
    bool closeOnExec = false;
};

// This process's descriptors above the standard streams.
QList<Descriptor> openDescriptors()
{
    QList<Descriptor> out;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return out;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd <= STDERR_FILENO || fd == own)
            continue;
        Descriptor d;
        d.fd = int(fd);
        char target[4096];
        const ssize_t length = ::readlink(QByteArray("/proc/self/fd/").append(entry->d_name).constData(), target,
                                          sizeof target);
        d.target = length > 0 ? QString::fromLocal8Bit(target, int(length)) : QString();
        d.closeOnExec = (::fcntl(d.fd, F_GETFD) & FD_CLOEXEC) != 0;
        out.append(d);
    }
    ::closedir(folder);
    return out;
}

QList<Descriptor>& inheritedAtStart()
{
    static QList<Descriptor> inherited;
    return inherited;
}

QJsonArray targets(const QList<Descriptor>& descriptors)
{
    QJsonArray out;
    for (const Descriptor& d : descriptors)
        out.append(d.target);
    return out;
}

// The client's start-up as far as it opens files and sockets, then the
// restart road while restarts are left; one report line per copy.
bool runCopy(int restartsLeft, quint16 managerPort)
{
    CConfig* config = CConfig::getInstance();
    if (!CSingleInstance::getInstance()->tryAcquire(config->getConfigPath(),
                                                    config->GetApplicationName() + QStringLiteral("_KEY")))
        return false;
    config->loadConfig();
    const QString logPath = config->getConfigPath();
    setLogType(CLogger::SinkConsole | CLogger::SinkFile);
    setLogLevel(1);
    setLogPath(logPath.toLocal8Bit().constData());
    setLogName("/basic_log.txt");
    startLogger();
    installQtMessageRouting();
    if (!connectBareLink(CSender::getInstance(), managerPort))
        return false;
    // What a library may do: a descriptor without close-on-exec.
    const int libraryDescriptor = ::open("/dev/null", O_RDONLY);

    const QString logFile = QDir(logPath).absoluteFilePath(QStringLiteral("basic_log.txt"));
    QList<int> inheritedNumbers;
    for (const Descriptor& d : inheritedAtStart())
        inheritedNumbers.append(d.fd);
    int logDescriptors = 0;
    QList<Descriptor> openedWithoutCloseOnExec;
    for (const Descriptor& d : openDescriptors()) {
        if (d.target == logFile)
            ++logDescriptors;
        if (!d.closeOnExec && d.fd != libraryDescriptor && !inheritedNumbers.contains(d.fd))
            openedWithoutCloseOnExec.append(d);
    }
    QFile report(qEnvironmentVariable(kReportVariable));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QJsonObject line{{"generation", kRestarts - restartsLeft},
                           {"inherited", targets(inheritedAtStart())},
                           {"logDescriptors", logDescriptors},
                           {"openedWithoutCloseOnExec", targets(openedWithoutCloseOnExec)}};
    report.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    report.close();

    bool restarted = true;
    if (restartsLeft > 0) {
        qputenv(kRestartsLeftVariable, QByteArray::number(restartsLeft - 1));
        CAppRestart::arm();
        restarted = CAppRestart::restart();
    }
    if (libraryDescriptor >= 0)
        ::close(libraryDescriptor);
    return restarted;
}

QList<QJsonObject> reportLines(const QString& path)
{
    QList<QJsonObject> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    return out;
}

} // namespace

class TestRestartDescriptors : public QObject
{
    Q_OBJECT
private slots:
    void restartsHandOnNoDescriptor();
    void cleanupTestCase() { takeShutdownRoad(); }
};

void TestRestartDescriptors::restartsHandOnNoDescriptor()
{
    FakeManagerProcess manager;
    QVERIFY2(manager.start(), qPrintable(manager.errorString()));
    const QString report = QDir(qEnvironmentVariable("HOME")).absoluteFilePath(QStringLiteral("descriptors.jsonl"));
    qputenv(kReportVariable, report.toLocal8Bit());
    qputenv(kManagerPortVariable, QByteArray::number(manager.tcpPort()));

    QVERIFY(runCopy(kRestarts, manager.tcpPort())); // this test is the first copy
    QTRY_COMPARE_WITH_TIMEOUT(reportLines(report).size(), kRestarts + 1, kStateWaitMs);

    const QList<QJsonObject> lines = reportLines(report);
    for (const QJsonObject& line : lines) {
        const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
        QCOMPARE(line.value("logDescriptors").toInt(), 1);
        if (line.value("generation").toInt() == 0)
            continue; // started by the test runner, not by a restart
        QVERIFY2(line.value("inherited").toArray().isEmpty(), text.constData());
        QVERIFY2(line.value("openedWithoutCloseOnExec").toArray().isEmpty(), text.constData());
    }
}

int main(int argc, char** argv)
{
    inheritedAtStart() = openDescriptors(); // before anything of this copy is opened
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kRestartsLeftVariable)) {
        // A restarted copy; the chain ends with the last one.
        const bool ok = runCopy(qEnvironmentVariableIntValue(kRestartsLeftVariable),
                                quint16(qEnvironmentVariableIntValue(kManagerPortVariable)));
        CShutdown::run();
        return ok ? 0 : 1;
    }
    // Every copy shares one private home (configuration, log, guard).
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/korvane-descriptors-XXXXXX"));
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    TestRestartDescriptors test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restartdescriptors.moc"
