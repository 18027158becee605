#pragma once
// Test helper: runs tests/fakemanager/fakemanager.py as a child process and
// steers it through its control socket (one JSON object per line, one answer
// line per command; see tests/fakemanager/README.md).
//
// Control calls block the calling thread until the answer line arrives (no
// event loop is entered); the fake manager answers at once, so this takes
// milliseconds. Header-only so that every test can include it without
// extra sources.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include "statewait.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

#ifndef KORVANE_FAKE_MANAGER
#error "KORVANE_FAKE_MANAGER (path of fakemanager.py) must be defined by the test build"
#endif

// How the fake manager is started.
struct FakeManagerOptions
{
    QString host = QStringLiteral("127.0.0.1"); // TCP bind address
    QString udpHost;                            // UDP bind address; empty = host
    int tcpPort = 0;                            // 0 = a free port
    int udpPort = 0;                            // 0 = a free port
    QString managerIp;                          // address in discovery answers; empty = automatic
    QString scenarioPath;                       // optional scenario file laid over the defaults
    QString netns;                              // run inside this named network namespace
    QStringList extraArgs;
};

class FakeManagerProcess
{
public:
    using Options = FakeManagerOptions;

    // Options for the manager side of the namespace pair made by
    // tests/fakemanager/netns.sh (env KORVANE_NETNS_MANAGER): the real ports
    // 18888/17799, UDP bound to 0.0.0.0 so the discovery broadcast arrives.
    static Options managerNamespaceOptions()
    {
        Options options;
        options.netns = qEnvironmentVariable("KORVANE_NETNS_MANAGER");
        options.host = QStringLiteral("0.0.0.0");
        options.udpHost = QStringLiteral("0.0.0.0");
        options.tcpPort = 18888;
        options.udpPort = 17799;
        options.managerIp = qEnvironmentVariable("KORVANE_NETNS_MANAGER_IP", QStringLiteral("192.0.2.1"));
        return options;
    }

    FakeManagerProcess() = default;
    FakeManagerProcess(const FakeManagerProcess&) = delete;
    FakeManagerProcess& operator=(const FakeManagerProcess&) = delete;
    ~FakeManagerProcess() { stop(); }

    // Starts the fake manager and waits for its ready line (it listens then).
    // Starting the interpreter alone can take seconds on a busy machine; only
    // a hang reaches the ceiling. False on failure (see errorString(); the
    // tool's own messages go to this test's stderr).
    bool start(const Options& options = Options(), int timeoutMs = kStateWaitMs)
    {
        stop();
        m_error.clear();
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-fm-XXXXXX"));
        if (!m_dir->isValid())
            return fail(QStringLiteral("cannot create a temporary directory"));
        const QString controlPath = m_dir->filePath(QStringLiteral("control.sock"));

        QString python = qEnvironmentVariable("KORVANE_PYTHON");
        if (python.isEmpty())
            python = QStringLiteral("python3");
        QStringList args{QStringLiteral(KORVANE_FAKE_MANAGER),
                         QStringLiteral("--host"), options.host,
                         QStringLiteral("--tcp-port"), QString::number(options.tcpPort),
                         QStringLiteral("--udp-port"), QString::number(options.udpPort),
                         QStringLiteral("--control-port"), QStringLiteral("-1"),
                         QStringLiteral("--control-socket"), controlPath,
                         QStringLiteral("--exit-on-stdin-eof")};
        if (!options.udpHost.isEmpty())
            args << QStringLiteral("--udp-host") << options.udpHost;
        if (!options.managerIp.isEmpty())
            args << QStringLiteral("--manager-ip") << options.managerIp;
        if (!options.scenarioPath.isEmpty())
            args << QStringLiteral("--scenario") << options.scenarioPath;
        args << options.extraArgs;
        QString program = python;
        if (!options.netns.isEmpty()) {
            args.prepend(python);
            args = QStringList{QStringLiteral("netns"), QStringLiteral("exec"), options.netns} + args;
            program = QStringLiteral("ip");
        }

        m_process = std::make_unique<QProcess>();
        // The tool's log lines end up in the test output, which helps on failure.
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(program, args);
        if (!m_process->waitForStarted(timeoutMs))
            return fail(QStringLiteral("cannot start %1: %2").arg(program, m_process->errorString()));

        QElapsedTimer timer;
        timer.start();
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (m_process->canReadLine()) {
                line = m_process->readLine();
                break;
            }
            const int leftMs = int(timeoutMs - timer.elapsed());
            if (leftMs <= 0 || m_process->state() != QProcess::Running
                || !m_process->waitForReadyRead(leftMs)) {
                if (m_process->canReadLine())
                    continue;
                return fail(QStringLiteral("fake manager did not get ready"));
            }
        }
        const QJsonObject ready = QJsonDocument::fromJson(line).object();
        if (!ready.value(QStringLiteral("ready")).toBool())
            return fail(QStringLiteral("unexpected first line: %1").arg(QString::fromUtf8(line)));
        m_tcpPort = quint16(ready.value(QStringLiteral("tcpPort")).toInt());
        m_udpPort = quint16(ready.value(QStringLiteral("udpPort")).toInt());
        return connectControl(controlPath, timeoutMs);
    }

    // Steers a fake manager that someone else started (for example netns.sh,
    // which exports KORVANE_FAKEMGR_CONTROL).
    bool attach(const QString& controlSocketPath, int timeoutMs = kStateWaitMs)
    {
        stop();
        m_error.clear();
        if (!connectControl(controlSocketPath, timeoutMs))
            return false;
        const QJsonObject info = command(QStringLiteral("ping"));
        m_tcpPort = quint16(info.value(QStringLiteral("tcpPort")).toInt());
        m_udpPort = quint16(info.value(QStringLiteral("udpPort")).toInt());
        return info.value(QStringLiteral("ok")).toBool();
    }

    // Stops a started fake manager (closing its stdin ends it) or detaches.
    void stop()
    {
        if (m_control) {
            m_control->abort();
            m_control.reset();
        }
        if (m_process) {
            m_process->closeWriteChannel();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
            m_process.reset();
        }
        m_dir.reset();
    }

    bool isRunning() const { return m_control && m_control->state() == QLocalSocket::ConnectedState; }
    QString errorString() const { return m_error; }
    quint16 tcpPort() const { return m_tcpPort; }
    quint16 udpPort() const { return m_udpPort; }
    // For another thread, which steers the manager through a connection of
    // its own (attach()): a connection belongs to the thread that made it.
    QString controlSocketPath() const { return m_controlPath; }

    // ------------------------------------------------------------------ control

    // Sends one command object and returns the answer ({"ok":false,...} on any failure).
    QJsonObject request(const QJsonObject& commandObject, int timeoutMs = kStateWaitMs)
    {
        if (!isRunning())
            return errorAnswer(QStringLiteral("fake manager not running"));
        m_control->write(QJsonDocument(commandObject).toJson(QJsonDocument::Compact) + '\n');
        QElapsedTimer timer;
        timer.start();
        while (m_control->bytesToWrite() > 0) {
            const int leftMs = int(timeoutMs - timer.elapsed());
            if (leftMs <= 0 || !m_control->waitForBytesWritten(leftMs))
                return errorAnswer(QStringLiteral("control write failed"));
        }
        while (!m_control->canReadLine()) {
            const int leftMs = int(timeoutMs - timer.elapsed());
            if (leftMs <= 0 || !m_control->waitForReadyRead(leftMs))
                return errorAnswer(QStringLiteral("no answer from the fake manager"));
        }
        const QJsonObject answer = QJsonDocument::fromJson(m_control->readLine()).object();
        if (!answer.value(QStringLiteral("ok")).toBool())
            m_error = answer.value(QStringLiteral("error")).toString();
        return answer;
    }

    QJsonObject command(const QString& name, QJsonObject fields = QJsonObject())
    {
        fields.insert(QStringLiteral("cmd"), name);
        return request(fields);
    }

    bool ok(const QString& name, const QJsonObject& fields = QJsonObject())
    {
        return command(name, fields).value(QStringLiteral("ok")).toBool();
    }

    // Reply rule for a request code: "noreply" or an object with "reply",
    // "replies", "replyText", "delayMs", "code", "hold", "close" (README).
    // A null rule removes the code's rule (the default rule answers again).
    bool setReply(int code, const QJsonValue& rule, const QString& transport = QStringLiteral("tcp"))
    {
        return ok(QStringLiteral("setReply"), {{QStringLiteral("code"), code},
                                               {QStringLiteral("rule"), rule},
                                               {QStringLiteral("transport"), transport}});
    }
    bool setReplyBody(int code, const QJsonObject& body, int delayMs = 0)
    {
        return setReply(code, QJsonObject{{QStringLiteral("reply"), body}, {QStringLiteral("delayMs"), delayMs}});
    }
    bool setNoReply(int code, const QString& transport = QStringLiteral("tcp"))
    {
        return setReply(code, QStringLiteral("noreply"), transport);
    }
    bool clearReply(int code, const QString& transport = QStringLiteral("tcp"))
    {
        return setReply(code, QJsonValue(QJsonValue::Null), transport);
    }
    // One-shot rule, used before the standing rule of the code.
    bool queueReply(int code, const QJsonValue& rule, const QString& transport = QStringLiteral("tcp"))
    {
        return ok(QStringLiteral("queueReply"), {{QStringLiteral("code"), code},
                                                 {QStringLiteral("rule"), rule},
                                                 {QStringLiteral("transport"), transport}});
    }
    // Reads of one wall (`code` 1502 description, 1503 presets, 1504 loops,
    // 1542 OSD in use, 1543 background switch) refused with `res`, or with
    // `unreadable` answered res 0 with data the client cannot read, until
    // acceptReads(). Before the installation, after a queued or set rule.
    static constexpr qint64 kEveryWall = -1;
    bool refuseReads(int code, qint64 scrnID = kEveryWall, bool unreadable = false, int res = -1)
    {
        QJsonObject fields{{QStringLiteral("code"), code},
                           {QStringLiteral("mode"), unreadable ? QStringLiteral("unreadable") : QStringLiteral("refused")},
                           {QStringLiteral("res"), res}};
        if (scrnID != kEveryWall)
            fields.insert(QStringLiteral("scrnID"), double(scrnID));
        return ok(QStringLiteral("refuseReads"), fields);
    }
    // Ends refuseReads() of exactly that code and wall (kEveryWall: the every-wall one).
    bool acceptReads(int code, qint64 scrnID = kEveryWall)
    {
        QJsonObject fields{{QStringLiteral("code"), code}, {QStringLiteral("enabled"), false}};
        if (scrnID != kEveryWall)
            fields.insert(QStringLiteral("scrnID"), double(scrnID));
        return ok(QStringLiteral("refuseReads"), fields);
    }
    bool acceptAllReads() { return ok(QStringLiteral("refuseReads"), {{QStringLiteral("clear"), true}}); }
    bool setDiscoveryReply(const QJsonValue& rule) { return setReply(60, rule, QStringLiteral("udp")); }
    bool loadScenario(const QJsonObject& scenario, bool replace = false)
    {
        return ok(QStringLiteral("loadScenario"), {{QStringLiteral("scenario"), scenario},
                                                   {QStringLiteral("replace"), replace}});
    }
    bool resetScenario() { return ok(QStringLiteral("resetScenario")); }
    // Sends replies withheld by rules with "hold": of `code`, or all for -1;
    // only the oldest `count` of them when it is not negative.
    int release(int code = -1, int count = -1)
    {
        QJsonObject fields;
        if (code >= 0)
            fields.insert(QStringLiteral("code"), code);
        if (count >= 0)
            fields.insert(QStringLiteral("count"), count);
        return command(QStringLiteral("release"), fields).value(QStringLiteral("released")).toInt(-1);
    }

    // A manager that sends one answer too many: the next answer to a request
    // of `code` goes out twice, the copy right behind it, or (`beforeNext`)
    // just before the answer to the next request of `code`.
    bool answerTwice(int code, bool beforeNext = false)
    {
        return ok(QStringLiteral("answerTwice"),
                  {{QStringLiteral("code"), code},
                   {QStringLiteral("copy"), beforeNext ? QStringLiteral("beforeNext") : QStringLiteral("now")}});
    }
    // The same, the copy held until release(code): it comes after the
    // manager's state may have moved on.
    bool answerTwiceHeld(int code)
    {
        return ok(QStringLiteral("answerTwice"), {{QStringLiteral("code"), code}, {QStringLiteral("copy"), QStringLiteral("held")}});
    }
    // A manager that refuses ({"res": res}) every request but the login on a
    // connection no login was accepted on; `enabled` false ends it.
    bool requireLogin(bool enabled = true, int res = -1)
    {
        return ok(QStringLiteral("requireLogin"),
                  {{QStringLiteral("enabled"), enabled}, {QStringLiteral("res"), res}});
    }
    // One frame with a JSON body to every client link (a push such as 21000,
    // or a reply nobody asked for).
    bool sendFrame(int code, const QJsonValue& body)
    {
        return ok(QStringLiteral("send"), {{QStringLiteral("code"), code}, {QStringLiteral("body"), body}});
    }
    // Frames and raw pieces written back to back (README, "send"): one write,
    // or split at `chunkSizes` into writes `chunkDelayMs` apart.
    bool sendFrames(const QJsonArray& frames, const QList<int>& chunkSizes = {}, int chunkDelayMs = 10)
    {
        QJsonObject fields{{QStringLiteral("frames"), frames}, {QStringLiteral("chunkDelayMs"), chunkDelayMs}};
        if (!chunkSizes.isEmpty()) {
            QJsonArray chunks;
            for (int size : chunkSizes)
                chunks.append(size);
            fields.insert(QStringLiteral("chunks"), chunks);
        }
        return ok(QStringLiteral("send"), fields);
    }
    bool sendRaw(const QByteArray& bytes, const QList<int>& chunkSizes = {}, int chunkDelayMs = 10)
    {
        return sendFrames(QJsonArray{QJsonObject{{QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())}}},
                          chunkSizes, chunkDelayMs);
    }
    bool closeLinks(bool reset = false) { return ok(QStringLiteral("close"), {{QStringLiteral("reset"), reset}}); }
    // false: new connections are refused (the listening socket is closed).
    bool setListening(bool enabled) { return ok(QStringLiteral("listen"), {{QStringLiteral("enabled"), enabled}}); }
    // Connection attempts go unanswered and time out (a manager that is down).
    bool dropConnectionAttempts()
    {
        return ok(QStringLiteral("listen"), {{QStringLiteral("enabled"), false}, {QStringLiteral("drop"), true}});
    }
    // true: the manager hangs with its connections up (nothing read or
    // answered); false: it reads and answers what came meanwhile.
    // A slow manager: every answer `delayMs` late, in request order (0 ends it).
    bool setReplyDelay(int delayMs) { return ok(QStringLiteral("setReplyDelay"), {{QStringLiteral("delayMs"), delayMs}}); }
    // Each link's answers leave in the order of their requests: one late
    // answer holds back all behind it.
    bool setOrdered(bool enabled) { return ok(QStringLiteral("setOrdered"), {{QStringLiteral("enabled"), enabled}}); }
    // The late answers of the lossy mode (setLossy) not written yet, -1 when
    // the manager could not be asked. They still come after the mode ends.
    int lossyLate()
    {
        const QJsonObject answer = command(QStringLiteral("lossyLate"));
        return answer.value(QStringLiteral("ok")).toBool() ? answer.value(QStringLiteral("late")).toInt() : -1;
    }
    bool setPaused(bool paused) { return ok(QStringLiteral("pause"), {{QStringLiteral("paused"), paused}}); }
    int linkCount() { return command(QStringLiteral("connections")).value(QStringLiteral("links")).toArray().size(); }
    int acceptedCount() { return command(QStringLiteral("connections")).value(QStringLiteral("accepted")).toInt(); }
    // Requests refused so far for want of a login (requireLogin).
    int refusedForLogin()
    {
        return command(QStringLiteral("connections")).value(QStringLiteral("refusedForLogin")).toInt();
    }

    // 202 for picture `id`/`picFunc`; an empty list asks for the packets still missing.
    bool requestResend(qint64 id, int picFunc, const QList<int>& indexes = {}, const QString& md5 = QString())
    {
        QJsonObject fields{{QStringLiteral("id"), double(id)}, {QStringLiteral("picFunc"), picFunc}};
        if (!indexes.isEmpty()) {
            QJsonArray list;
            for (int index : indexes)
                list.append(index);
            fields.insert(QStringLiteral("indexes"), list);
        }
        if (!md5.isEmpty())
            fields.insert(QStringLiteral("md5"), md5);
        return ok(QStringLiteral("resend"), fields);
    }
    bool confirmPicture(int res = 0) { return ok(QStringLiteral("confirm"), {{QStringLiteral("res"), res}}); }
    QJsonArray pictures() { return command(QStringLiteral("pictures")).value(QStringLiteral("pictures")).toArray(); }

    // Recorded frames (oldest first): {"transport","code","body",...}; code -1 = all.
    QList<QJsonObject> frames(int code = -1, const QString& transport = QString())
    {
        QJsonObject fields;
        if (code >= 0)
            fields.insert(QStringLiteral("code"), code);
        if (!transport.isEmpty())
            fields.insert(QStringLiteral("transport"), transport);
        QList<QJsonObject> out;
        for (const QJsonValue& value : command(QStringLiteral("frames"), fields).value(QStringLiteral("frames")).toArray())
            out.append(value.toObject());
        return out;
    }
    // Bodies of the recorded frames of `code`.
    QList<QJsonObject> bodies(int code, const QString& transport = QString())
    {
        QList<QJsonObject> out;
        for (const QJsonObject& frame : frames(code, transport))
            out.append(frame.value(QStringLiteral("body")).toObject());
        return out;
    }
    int frameCount(int code = -1, const QString& transport = QString()) { return frames(code, transport).size(); }
    bool clearFrames() { return ok(QStringLiteral("clear")); }

    // ------------------------------------------------------------------ namespace pair

    // True inside the client namespace made by tests/fakemanager/netns.sh.
    static bool inNamespacePair() { return qEnvironmentVariableIsSet("KORVANE_NETNS_MANAGER"); }

    // Replaces this process by `netns.sh --no-manager -- <this test> <args>`,
    // which runs the test again inside a client namespace joined by a veth
    // pair to a manager namespace. Returns only on failure.
    static int rerunInNamespacePair(int argc, char** argv)
    {
        static const QByteArray script = QByteArray(KORVANE_FAKE_MANAGER).replace("fakemanager.py", "netns.sh");
        std::vector<char*> args;
        args.push_back(const_cast<char*>("bash"));
        args.push_back(const_cast<char*>(script.constData()));
        args.push_back(const_cast<char*>("--no-manager"));
        args.push_back(const_cast<char*>("--"));
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        std::fflush(nullptr);
        ::execvp("bash", args.data());
        std::perror("cannot run netns.sh");
        return 127;
    }

private:
    bool connectControl(const QString& path, int timeoutMs)
    {
        m_controlPath = path;
        m_control = std::make_unique<QLocalSocket>();
        m_control->connectToServer(path);
        if (!m_control->waitForConnected(timeoutMs))
            return fail(QStringLiteral("cannot reach the control socket %1: %2").arg(path, m_control->errorString()));
        return true;
    }

    bool fail(const QString& text)
    {
        m_error = text;
        std::fprintf(stderr, "FakeManagerProcess: %s\n", qPrintable(text));
        return false;
    }

    QJsonObject errorAnswer(const QString& text)
    {
        fail(text);
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QLocalSocket> m_control;
    QString m_controlPath;
    QString m_error;
    quint16 m_tcpPort = 0;
    quint16 m_udpPort = 0;
};

// main() for a test that must run inside the namespace pair (discovery across
// the veth pair): re-runs itself through netns.sh, then runs like QTEST_MAIN.
#define KORVANE_NETNS_TEST_MAIN(TestObject)                                  \
    int main(int argc, char** argv)                                          \
    {                                                                        \
        if (!FakeManagerProcess::inNamespacePair())                          \
            return FakeManagerProcess::rerunInNamespacePair(argc, argv);     \
        QApplication app(argc, argv);                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                             \
        TestObject tc;                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                           \
        return QTest::qExec(&tc, argc, argv);                                \
    }
