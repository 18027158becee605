// The try-out's previews: scripts/teststreams.sh serves a stream for every
// stream URL the demo installation hands out (every input signal, every
// camera's main and sub stream, the cameras a scan finds), so that no tile of
// a try-out stays black and no preview keeps failing. The URLs are read from
// demo.json by a walk over all its values, independent of the script's own
// reading. Runs in a namespace of its own (netns.sh): the streams take the
// demo's fixed port, which other tests' clients may try.

#include "fakemanagerprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kReadyTimeoutMs = 60000;

void collectStreamUrls(const QJsonValue& value, const QString& streamBase, QStringList* urls)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStreamUrls(it.value(), streamBase, urls);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectStreamUrls(item, streamBase, urls);
    } else if (value.isString()) {
        QString text = value.toString();
        if (!text.startsWith(QLatin1String("${streamBase}")) && !text.startsWith(QLatin1String("rtsp://")))
            return;
        text.replace(QLatin1String("${streamBase}"), streamBase);
        if (!urls->contains(text))
            urls->append(text);
    }
}

// Every stream URL anywhere in the demo installation.
QStringList demoStreamUrls()
{
    QFile file(QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject installation = QJsonDocument::fromJson(file.readAll()).object().value("installation").toObject();
    QJsonObject records = installation;
    records.remove(QStringLiteral("streamBase"));
    QStringList urls;
    collectStreamUrls(records, installation.value("streamBase").toString(), &urls);
    return urls;
}

// An RTSP DESCRIBE for url (without its account, as a player sends it) on a
// connection of its own; answered() once the whole reply is in.
class Describe
{
public:
    explicit Describe(const QString& url)
    {
        QUrl parsed(url);
        parsed.setUserInfo(QString());
        m_request = "DESCRIBE " + parsed.toEncoded() + " RTSP/1.0\r\nCSeq: 1\r\nAccept: application/sdp\r\n\r\n";
        QObject::connect(&m_socket, &QTcpSocket::connected, &m_socket, [this] { m_socket.write(m_request); });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { m_reply += m_socket.readAll(); });
        m_socket.connectToHost(parsed.host(), quint16(parsed.port(554)));
    }

    bool answered() const
    {
        const int headerEnd = m_reply.indexOf("\r\n\r\n");
        return headerEnd >= 0 && m_reply.size() >= headerEnd + 4 + contentLength();
    }
    int status() const
    {
        const QList<QByteArray> statusLine = m_reply.left(m_reply.indexOf("\r\n")).split(' ');
        return statusLine.size() >= 2 ? statusLine.at(1).toInt() : -1;
    }
    QByteArray sdp() const { return m_reply.mid(m_reply.indexOf("\r\n\r\n") + 4, contentLength()); }
    QString state() const
    {
        return m_reply.isEmpty() ? m_socket.errorString() : QString::fromLatin1(m_reply.left(m_reply.indexOf("\r\n")));
    }

private:
    int contentLength() const
    {
        const int headerEnd = m_reply.indexOf("\r\n\r\n");
        const QRegularExpression lengthHeader(QStringLiteral("(?:^|\\r\\n)Content-Length:\\s*(\\d+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto match = lengthHeader.match(QString::fromLatin1(m_reply.left(headerEnd)));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_reply;
};

} // namespace

class tst_demostreams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyDemoStreamIsServed();
    void unknownStreamIsRefused();

private:
    QProcess m_streams;
};

void tst_demostreams::initTestCase()
{
    QVERIFY(FakeManagerProcess::inNamespacePair());
    // The script serves while its command runs: `cat` ends when the test
    // closes its input.
    m_streams.setProcessChannelMode(QProcess::SeparateChannels);
    m_streams.setReadChannel(QProcess::StandardError); // where the script says it is ready
    m_streams.start(QStringLiteral("bash"),
                    {QStringLiteral(KORVANE_SOURCE_DIR "/scripts/teststreams.sh"), QStringLiteral("cat")});
    QVERIFY(m_streams.waitForStarted(kReadyTimeoutMs));
    QByteArray said;
    QElapsedTimer timer;
    timer.start();
    while (!said.contains("Test streams at") && !said.contains("teststreams.sh:")
           && timer.elapsed() < kReadyTimeoutMs && m_streams.state() == QProcess::Running) {
        m_streams.waitForReadyRead(int(kReadyTimeoutMs - timer.elapsed()));
        said += m_streams.readAllStandardError();
    }
    QVERIFY2(said.contains("Test streams at rtsp://127.0.0.1:8554/"), said.constData());
}

void tst_demostreams::cleanupTestCase()
{
    m_streams.closeWriteChannel();
    if (!m_streams.waitForFinished(kReadyTimeoutMs)) {
        m_streams.kill();
        m_streams.waitForFinished(kReadyTimeoutMs);
    }
}

// All asked at once: the server prepares each stream on its own.
void tst_demostreams::everyDemoStreamIsServed()
{
    const QStringList urls = demoStreamUrls();
    // The demo's inputs 301-330, its six cameras and the cameras a scan finds.
    QVERIFY(urls.size() >= 30);
    std::vector<std::unique_ptr<Describe>> asked;
    for (const QString& url : urls)
        asked.push_back(std::make_unique<Describe>(url));
    auto allAnswered = [&asked] {
        return std::all_of(asked.begin(), asked.end(), [](const auto& d) { return d->answered(); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allAnswered(), kReadyTimeoutMs);
    QStringList unserved;
    for (size_t i = 0; i < asked.size(); ++i) {
        if (asked[i]->status() != 200 || !asked[i]->sdp().contains("H264"))
            unserved << urls.at(int(i)) + QStringLiteral(": ") + asked[i]->state();
    }
    QVERIFY2(unserved.isEmpty(), qPrintable(unserved.join(QLatin1Char('\n'))));
}

void tst_demostreams::unknownStreamIsRefused()
{
    Describe unknown(QStringLiteral("rtsp://127.0.0.1:8554/no-such-stream"));
    QTRY_VERIFY_WITH_TIMEOUT(unknown.answered(), kReadyTimeoutMs);
    QCOMPARE(unknown.status(), 404);
}

KORVANE_NETNS_TEST_MAIN(tst_demostreams)
#include "tst_demostreams.moc"
