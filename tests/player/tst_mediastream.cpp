// The stream decoder, the stream and the video device on real streams:
// clips made with the ffmpeg tool and RTSP served by GStreamer on 127.0.0.1.

#include "core/urlredaction.h"
#include "logger/clogger.h"
#include "player/WebMediaDecoder.h"
#include "player/WebMediaStream.h"
#include "player/cavlogrouter.h"
#include "player/cvideodevice.h"
#include "previewthreads.h"
#include "statewait.h"
#include "teststreams.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <sched.h>
#include <memory>
#include <thread>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
// Most tests here watch streams that nobody asks for a while (breaks,
// reopens, failures): those never stop for idleness. The stop has a test.
constexpr int kNeverIdleMs = 3600000;

// Polls a stream for a picture that satisfies test, at most timeoutMs.
template <typename Test>
bool waitForPicture(CWebMediaStream& stream, QImage& image, Test test, int timeoutMs = kStateWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        SVideoStreamFormat format;
        QImage picture = image.isNull() ? QImage() : QImage(image.size(), image.format());
        if (stream.GetVideo(&picture, format) == 0 && test(picture, format)) {
            image = picture;
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

} // namespace

class tst_mediastream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void redactsPasswords_data();
    void redactsPasswords();

    void emptyUrl();
    void onlyNetworkProtocolsOpen_data();
    void onlyNetworkProtocolsOpen();

    void clipReadsBack_data();
    void clipReadsBack();
    void audioOnlyShowsNothing();
    void sizeChangeMidStream();
    void oddWidthReachesRightEdge_data();
    void oddWidthReachesRightEdge();
    void readersMeetReopens();

    void rtspRedReadsBack();
    void reconnectsAfterServerRestart();
    void silentSourceCountsAsBroken();
    void closingNeverWaitsForADeadLink();
    void deviceChoosesSubStream();
    void deadStreamRetriesLessOften_data();
    void deadStreamRetriesLessOften();
    void idleStreamNeverPolls();
    void codecChatterStaysAtTrace();
    void sizesConvertOnTheStreamThread_data();
    void sizesConvertOnTheStreamThread();
    void unshownStreamStopsAndComesBack();
    void previewThreadsRunBelowTheGui();

private:
    QString logText() const;

    QTemporaryDir m_dir;
    QString m_red;
    QString m_stripe;
    QString m_sizes;
    QString m_audioOnly;
    QString m_withAac;
    QString m_badAudio;
};

void tst_mediastream::initTestCase()
{
    QVERIFY(m_dir.isValid());
    setLogType(CLogger::SinkFile);
    setLogLevel(0);
    setLogPath(m_dir.path().toUtf8().constData());
    setLogName("/basic_log.txt");
    startLogger();

    CWebMediaDecoder::setAllowLocalFilesForTesting(true);
    CWebMediaDecoder::setReadTimeoutMs(1000);
    CWebMediaStream::setReopenDelayMs(300);
    CWebMediaStream::setIdleAfterMs(kNeverIdleMs);

    const QDir dir(m_dir.path());
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    m_red = makeTestFile(dir, "red.mp4", QStringList{"-f", "lavfi", "-i", "color=c=red:s=320x240:r=30:d=2"} + x264);
    // Width 1918: not a multiple of 16; the blue band marks the right edge.
    m_stripe = makeTestFile(dir, "stripe.mp4",
                            QStringList{"-f", "lavfi", "-i", "color=c=red:s=1918x64:r=30:d=1", "-vf",
                                        "drawbox=x=1838:y=0:w=80:h=64:color=blue:t=fill"}
                                + x264);
    const QString small = makeTestFile(dir, "small.ts", QStringList{"-f", "lavfi", "-i", "color=c=red:s=64x48:r=30:d=1"} + x264);
    const QString large = makeTestFile(dir, "large.ts", QStringList{"-f", "lavfi", "-i", "color=c=blue:s=128x96:r=30:d=1"} + x264);
    QVERIFY(!small.isEmpty() && !large.isEmpty());
    m_sizes = makeTestFile(dir, "sizes.ts", QStringList{"-i", "concat:" + small + "|" + large, "-c", "copy"});
    m_audioOnly = makeTestFile(dir, "audio.m4a", QStringList{"-f", "lavfi", "-i", "sine=d=2", "-c:a", "aac"});
    m_withAac = makeTestFile(dir, "aac.mp4",
                             QStringList{"-f", "lavfi", "-i", "color=c=red:s=320x240:r=30:d=2", "-f", "lavfi", "-i",
                                         "sine=d=2", "-c:a", "aac"}
                                 + x264);
    // An audio stream under a tag no decoder knows: it cannot be opened.
    m_badAudio = makeTestFile(dir, "badaudio.avi",
                              QStringList{"-f", "lavfi", "-i", "color=c=red:s=320x240:r=30:d=2", "-f", "lavfi", "-i",
                                          "sine=d=2", "-c:a", "pcm_s16le", "-tag:a", "0x4321", "-strict", "-2"}
                                  + x264);
    for (const QString& file : {m_red, m_stripe, m_sizes, m_audioOnly, m_withAac, m_badAudio})
        QVERIFY2(!file.isEmpty(), "the ffmpeg tool could not make a test clip");
}

void tst_mediastream::cleanupTestCase()
{
    QVERIFY(CWebMediaStream::waitForClosedStreams(kStateWaitMs));
    stopLogger();
}

QString tst_mediastream::logText() const
{
    QFile file(m_dir.filePath("basic_log.txt"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void tst_mediastream::redactsPasswords_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("exported");
    QTest::newRow("password") << "rtsp://admin:secret@10.0.0.5:554/live" << "rtsp://admin:***@10.0.0.5:554/live" << "rtsp://10.0.0.5:554/live";
    QTest::newRow("at in password") << "rtsp://admin:p@ss@cam/s1" << "rtsp://admin:***@cam/s1" << "rtsp://cam/s1";
    QTest::newRow("percent-encoded") << "rtsp://u:p%40ss@cam/x" << "rtsp://u:***@cam/x" << "rtsp://cam/x";
    QTest::newRow("user only") << "rtsp://admin@cam/live" << "rtsp://admin@cam/live" << "rtsp://cam/live";
    QTest::newRow("no user") << "rtsp://127.0.0.1:8554/red" << "rtsp://127.0.0.1:8554/red" << "rtsp://127.0.0.1:8554/red";
    QTest::newRow("at in path") << "rtsp://cam/a:b@c" << "rtsp://cam/a:b@c" << "rtsp://cam/a:b@c";
    QTest::newRow("no scheme") << "admin:secret@cam" << "admin:***@cam" << "cam";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_mediastream::redactsPasswords()
{
    QFETCH(QString, url);
    QFETCH(QString, logged);
    QFETCH(QString, exported);
    QCOMPARE(redactUrl(url), logged);
    QCOMPARE(QString::fromStdString(urlWithoutUserInfo(url.toStdString())), exported);
}

void tst_mediastream::emptyUrl()
{
    CWebMediaDecoder decoder;
    QCOMPARE(decoder.Init(std::string(), 100), CWebMediaDecoder::kEmptyUrlResult);
    QVERIFY(!decoder.IsErrorOccur());
    QVERIFY(!decoder.HasVideo());
}

void tst_mediastream::onlyNetworkProtocolsOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("plain path") << m_red;
    QTest::newRow("file scheme") << "file:" + m_red;
    QTest::newRow("http") << "http://127.0.0.1:9/x.mp4";
    QTest::newRow("concat") << "concat:" + m_red + "|" + m_red;
    QTest::newRow("subfile") << "subfile,,start,0,end,0,,:" + m_red;
}

void tst_mediastream::onlyNetworkProtocolsOpen()
{
    QFETCH(QString, url);
    CWebMediaDecoder::setAllowLocalFilesForTesting(false);
    CWebMediaDecoder decoder;
    const int res = decoder.Init(url.toStdString(), 100);
    CWebMediaDecoder::setAllowLocalFilesForTesting(true);
    QCOMPARE(res, 0);
    QVERIFY(decoder.IsErrorOccur());
}

void tst_mediastream::clipReadsBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::newRow("argb32 tile") << m_red << QSize(16, 12) << int(QImage::Format_ARGB32);
    QTest::newRow("rgba8888 tile") << m_red << QSize(40, 30) << int(QImage::Format_RGBA8888);
    QTest::newRow("rgb888 becomes argb32") << m_red << QSize(8, 8) << int(QImage::Format_RGB888);
    QTest::newRow("video with aac") << m_withAac << QSize(16, 12) << int(QImage::Format_ARGB32);
    QTest::newRow("audio decoder cannot open") << m_badAudio << QSize(16, 12) << int(QImage::Format_ARGB32);
}

void tst_mediastream::clipReadsBack()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(int, format);
    CWebMediaStream stream(file.toStdString(), 100);
    QImage image(size, QImage::Format(format));
    SVideoStreamFormat streamFormat;
    QVERIFY(waitForPicture(stream, image, [&](const QImage&, const SVideoStreamFormat& f) {
        streamFormat = f;
        return true;
    }));
    QCOMPARE(image.size(), size);
    if (format == QImage::Format_RGB888)
        QCOMPARE(image.format(), QImage::Format_ARGB32);
    else
        QCOMPARE(int(image.format()), format);
    QVERIFY(isSolid(image, kRed));
    QCOMPARE(streamFormat.Width, 320);
    QCOMPARE(streamFormat.Height, 240);
    QVERIFY(qAbs(streamFormat.Fps - 30.0f) < 0.5f);
    // A file takes none of the RTSP options: the first one is named, and
    // opening goes on.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral(":0 not set"))
                                 || logText().contains(QStringLiteral(":tcp not set"))
                                 || logText().contains(QStringLiteral(":2000000 not set")),
                             kStateWaitMs);
    if (file == m_badAudio)
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("Open Audio Stream failed.")), kStateWaitMs);
}

void tst_mediastream::audioOnlyShowsNothing()
{
    CWebMediaDecoder decoder;
    QCOMPARE(decoder.Init(m_audioOnly.toStdString(), 100), 1);
    QVERIFY(!decoder.HasVideo());
    QVERIFY(decoder.HasAudio());
    QVERIFY(decoder.GetDuration() > 0);
    QTest::qWait(200);
    QVERIFY(decoder.GetVideoFrame() == nullptr);
    decoder.UnInit();
    decoder.UnInit(); // a second call returns at once

    CWebMediaStream stream(m_audioOnly.toStdString(), 100);
    QTest::qWait(300);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    SVideoStreamFormat format;
    QCOMPARE(stream.GetVideo(&image, format), -1);
    QCOMPARE(format.Width, 0);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
}

void tst_mediastream::sizeChangeMidStream()
{
    // A clip is read at full speed and reopened at its end, so both sizes
    // come round again and again; each picture has its source's size and colour.
    CWebMediaStream stream(m_sizes.toStdString(), 100);
    bool sawSmall = false;
    bool sawLarge = false;
    QImage image;
    QVERIFY(waitForPicture(stream, image, [&](const QImage& picture, const SVideoStreamFormat& format) {
        if (picture.size() != QSize(format.Width, format.Height))
            return false;
        if (format.Width == 64 && isSolid(picture, kRed))
            sawSmall = true;
        if (format.Width == 128 && format.Height == 96 && isSolid(picture, kBlue))
            sawLarge = true;
        return sawSmall && sawLarge;
    }));
}

void tst_mediastream::oddWidthReachesRightEdge_data()
{
    QTest::addColumn<int>("width");
    // Odd widths are converted one column wider and cut back: the picture
    // keeps the asked size, its lines the wider stride.
    QTest::newRow("odd, wall window") << 959;
    QTest::newRow("even") << 960;
    QTest::newRow("odd, small tile") << 161;
}

void tst_mediastream::oddWidthReachesRightEdge()
{
    // Source width 1918, its last 80 columns blue: at any asked width every
    // line is the same (none shifted against the others), red up to where
    // the band starts and blue from there to the right edge, with no padding
    // column. The fast scaler itself places the edge up to two pixels early.
    QFETCH(int, width);
    CWebMediaStream stream(m_stripe.toStdString(), 100);
    QImage image(width, 8, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage&, const SVideoStreamFormat&) { return true; }));
    QCOMPARE(image.size(), QSize(width, 8));
    const int bandStart = int(width * 1838.0 / 1918.0);
    const QImage firstLine = image.copy(0, 0, width, 1);
    QVERIFY(isSolid(firstLine.copy(0, 0, bandStart - 3, 1), kRed));
    QVERIFY(isSolid(firstLine.copy(bandStart + 2, 0, width - bandStart - 2, 1), kBlue));
    auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 24 && qAbs(qGreen(a) - qGreen(b)) <= 24 && qAbs(qBlue(a) - qBlue(b)) <= 24;
    };
    for (int y = 1; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x)
            QVERIFY2(near(image.pixel(x, y), firstLine.pixel(x, 0)), qPrintable(QStringLiteral("line %1, column %2").arg(y).arg(x)));
    }

    SVideoStreamFormat format;
    QImage probe(10, 10, QImage::Format_ARGB32);
    QCOMPARE(stream.GetVideo(&probe, format), 0);
    QCOMPARE(format.Width, 1918);
    QCOMPARE(format.Height, 64);
}

void tst_mediastream::readersMeetReopens()
{
    // A stream is shared with readers on other threads (paints, the frame
    // store); every accessor stays safe while the stream's own thread closes
    // and reopens its decoder. A clip is reopened at its end, so a short one
    // reopens again and again. Meant for ThreadSanitizer, which reports any
    // unguarded access; a plain build checks that pictures keep coming.
    const QString reopened = m_withAac + QStringLiteral("-----Init success.");
    const int before = logText().count(reopened);
    CWebMediaStream stream(m_withAac.toStdString(), 100);
    std::atomic<bool> stop{false};
    std::atomic<int> pictures{0};
    std::thread reader([&] {
        while (!stop.load()) {
            SVideoStreamFormat format;
            QImage image(8, 6, QImage::Format_ARGB32);
            if (stream.GetVideo(&image, format) == 0 && isSolid(image, kRed))
                ++pictures;
            // Both false for a moment between a close and the reopen.
            (void)stream.HasVideo();
            (void)stream.HasAudio();
            (void)stream.initStatus();
            (void)stream.frameSerial();
            (void)stream.decodedFrames();
        }
    });
    auto joinReader = qScopeGuard([&] {
        stop.store(true);
        reader.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(logText().count(reopened) >= before + 3, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(pictures.load() > 0, kStateWaitMs);
}

void tst_mediastream::rtspRedReadsBack()
{
    RtspTestServer server;
    QVERIFY(server.start({"red=ff0000"}));
    CWebMediaStream stream(server.url("red").toStdString(), 100);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage& picture, const SVideoStreamFormat&) {
        return isSolid(picture, kRed);
    }));
    QCOMPARE(stream.initStatus(), ESIS_InitSuccess);

    // The same frame at the same size is handed out again without a new
    // conversion (same cacheKey), so painters can skip the upload. Frames
    // come every 33 ms: some pair of quick reads meets the same one (on a
    // busy machine perhaps only after many pairs).
    bool shared = false;
    for (QDeadlineTimer deadline(kStateWaitMs); !shared && !deadline.hasExpired();) {
        SVideoStreamFormat format;
        QImage first(10, 10, QImage::Format_ARGB32);
        QImage second(10, 10, QImage::Format_ARGB32);
        QCOMPARE(stream.GetVideo(&first, format), 0);
        QCOMPARE(stream.GetVideo(&second, format), 0);
        shared = first.cacheKey() == second.cacheKey();
        QTest::qWait(7);
    }
    QVERIFY(shared);
}

void tst_mediastream::reconnectsAfterServerRestart()
{
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    const int port = server.port();
    // The URL carries user information, as cameras' URLs do: every line that
    // writes it to the log shows the user and hides the password.
    const QString url = QStringLiteral("rtsp://viewer:s3cr3t@127.0.0.1:%1/cam").arg(port);
    const QString logged = QStringLiteral("rtsp://viewer:***@127.0.0.1:%1/cam").arg(port);
    CWebMediaStream stream(url.toStdString(), 100);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));

    // The server goes away: the stream breaks and reopens every reopen delay.
    const int before = logText().count(QStringLiteral("---decoder IsErrorOccur with error code."));
    server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(logText().count(QStringLiteral("---decoder IsErrorOccur with error code.")) >= before + 3,
                             kStateWaitMs);
    QVERIFY(logText().contains(logged + "---decoder IsErrorOccur"));
    QVERIFY(logText().contains("avformat_open_input < 0: " + logged));

    // Back, in another colour: pictures resume.
    QVERIFY(server.start({"cam=0000ff"}, port));
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kBlue); }));
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(logged + "-----Init success."), kStateWaitMs);
    QVERIFY(!logText().contains(QStringLiteral("s3cr3t")));
}

void tst_mediastream::silentSourceCountsAsBroken()
{
    // A server that stops sending (frozen, link still up) breaks the stream
    // after the read time-out; the stream reopens by itself once it is back.
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    CWebMediaStream stream(server.url("cam").toStdString(), 100);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));

    // The stream counts as broken and tries to reopen (which fails while the
    // server stays frozen).
    const QString failedReopen = QStringLiteral("---decoder IsErrorOccur with error code.");
    const int before = logText().count(failedReopen);
    QVERIFY(server.pid() > 0);
    ::kill(pid_t(server.pid()), SIGSTOP);
    QTRY_VERIFY_WITH_TIMEOUT(logText().count(failedReopen) > before, kStateWaitMs);
    const int reopened = logText().count(QStringLiteral("-----Init success."));
    ::kill(pid_t(server.pid()), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(logText().count(QStringLiteral("-----Init success.")) > reopened, kStateWaitMs);
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));
}

void tst_mediastream::closingNeverWaitsForADeadLink()
{
    // A server that accepts and never answers: the open blocks.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const std::string url = QStringLiteral("rtsp://127.0.0.1:%1/x").arg(silent.serverPort()).toStdString();

    auto opening = std::make_unique<CWebMediaStream>(url, 100);
    QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections() || silent.waitForNewConnection(50), kStateWaitMs);
    QCOMPARE(opening->initStatus(), ESIS_Initing);
    // A close that waited for the link would take until the 2 s socket
    // time-out; an interrupted one takes about one 100 ms network poll. The
    // bound lies between, far above the normal figure for a busy machine.
    constexpr int kNoWaitBoundMs = 1500;
    QElapsedTimer timer;
    timer.start();
    opening.reset();
    QVERIFY2(timer.elapsed() < kNoWaitBoundMs, qPrintable(QString::number(timer.elapsed())));

    // A stream whose server froze in the middle of a read.
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    auto reading = std::make_unique<CWebMediaStream>(server.url("cam").toStdString(), 100);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(*reading, image, [](const QImage&, const SVideoStreamFormat&) { return true; }));
    ::kill(pid_t(server.pid()), SIGSTOP);
    QTest::qWait(200);
    timer.restart();
    reading.reset();
    QVERIFY2(timer.elapsed() < kNoWaitBoundMs, qPrintable(QString::number(timer.elapsed())));
    ::kill(pid_t(server.pid()), SIGCONT);

    // Handing a stream to a closer returns at once.
    auto shared = CWebMediaStream::start(url, 100);
    QTest::qWait(100);
    timer.restart();
    shared.reset();
    QVERIFY2(timer.elapsed() < kNoWaitBoundMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(CWebMediaStream::waitForClosedStreams(kStateWaitMs));
}

void tst_mediastream::deviceChoosesSubStream()
{
    RtspTestServer server;
    QVERIFY(server.start({"main=ff0000", "sub=0000ff"}));
    const std::string mainUrl = server.url("main").toStdString();
    const std::string subUrl = server.url("sub").toStdString();

    CVideoDevice camera(7);
    QVERIFY(camera.GetUrl().empty());
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(!camera.getFrame(&image));
    camera.openDevice(mainUrl, subUrl);
    QCOMPARE(camera.GetUrl(), subUrl);
    QTRY_VERIFY_WITH_TIMEOUT(camera.getFrame(&image) && isSolid(image, kBlue), kStateWaitMs);

    // The operator's choice of the main stream is kept when URLs are compared.
    camera.SetUrlType(true);
    QCOMPARE(camera.GetUrl(), mainUrl);
    QCOMPARE(camera.urlFor(mainUrl, subUrl), mainUrl);
    QTRY_VERIFY_WITH_TIMEOUT(camera.getFrame(&image) && isSolid(image, kRed), kStateWaitMs);
    camera.SetUrlType(false);
    QCOMPARE(camera.GetUrl(), subUrl);

    // An input has no sub stream: it plays its main one whatever is asked.
    CVideoDevice input(8);
    input.openDevice(mainUrl, std::string());
    QCOMPARE(input.GetUrl(), mainUrl);
    input.SetUrlType(false);
    QCOMPARE(input.GetUrl(), mainUrl);
    QCOMPARE(input.urlFor(mainUrl, std::string()), mainUrl);
}

namespace {

struct LogLine
{
    QDateTime time;
    bool trace = false;
    QString text;
};

// The log's lines after the first skipLines ones: "[date time.ms][level]text".
QVector<LogLine> logLinesAfter(const QString& text, int skipLines)
{
    QVector<LogLine> lines;
    const QStringList all = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = skipLines; i < all.size(); ++i) {
        const QString& line = all.at(i);
        LogLine entry;
        entry.time = QDateTime::fromString(line.mid(1, 23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        entry.trace = line.midRef(25).startsWith(QLatin1String("[trace]"));
        entry.text = line;
        lines.push_back(entry);
    }
    return lines;
}

// Voluntary context switches of every thread but the calling one, by thread id.
QHash<QString, qint64> threadSwitches()
{
    QHash<QString, qint64> switches;
    const QString self = QString::number(qint64(::gettid()));
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (tid == self)
            continue;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                switches.insert(tid, line.mid(24).trimmed().toLongLong());
        }
    }
    return switches;
}

} // namespace

void tst_mediastream::deadStreamRetriesLessOften_data()
{
    QTest::addColumn<QString>("dead");
    QTest::newRow("nothing listens") << "refused";
    QTest::newRow("hangs up at once") << "hangup";
    QTest::newRow("no such path") << "404";
}

void tst_mediastream::deadStreamRetriesLessOften()
{
    // A stream that cannot open tries again after a pause that doubles up to
    // the longest one; the log gets one line when it starts failing and one
    // when it plays again, whatever the number of attempts in between
    // (those are written at trace level only).
    QFETCH(QString, dead);
    CWebMediaStream::setReopenDelayMs(200);
    CWebMediaStream::setMaxReopenDelayMs(1600);
    // A slow machine must not break the stream once it plays: that would
    // rightly add lines.
    CWebMediaDecoder::setReadTimeoutMs(60000);
    auto restoreDelays = qScopeGuard([] {
        CWebMediaStream::setReopenDelayMs(300);
        CWebMediaStream::setMaxReopenDelayMs(30000);
        CWebMediaDecoder::setReadTimeoutMs(1000);
    });

    RtspTestServer server;
    QTcpServer hangUp;
    int port = 0;
    if (dead == QLatin1String("404")) {
        QVERIFY(server.start({"other=00ff00"}));
        port = server.port();
    } else {
        QVERIFY(hangUp.listen(QHostAddress::LocalHost));
        port = hangUp.serverPort();
        if (dead == QLatin1String("refused"))
            hangUp.close();
        connect(&hangUp, &QTcpServer::newConnection, &hangUp, [&hangUp] {
            while (QTcpSocket* socket = hangUp.nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
            }
        });
    }
    const QString url = QStringLiteral("rtsp://127.0.0.1:%1/cam").arg(port);
    const int skip = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    // Lines of this stream, of its decoder and of FFmpeg.
    auto ours = [&](bool trace) {
        QVector<LogLine> lines;
        for (const LogLine& line : logLinesAfter(logText(), skip)) {
            if (line.trace == trace
                && (line.text.contains(url) || line.text.contains(QLatin1String("[ffmpeg]"))
                    || line.text.contains(QLatin1String("<WebMediaDecoder.cpp>"))))
                lines.push_back(line);
        }
        return lines;
    };
    auto attempts = [&] {
        QVector<QDateTime> times;
        for (const LogLine& line : ours(true)) {
            if (line.text.contains(url + QLatin1String("---decoder IsErrorOccur with error code.")))
                times.push_back(line.time);
        }
        for (const LogLine& line : ours(false)) {
            if (line.text.contains(url + QLatin1String("---decoder IsErrorOccur with error code.")))
                times.push_back(line.time);
        }
        std::sort(times.begin(), times.end());
        return times;
    };

    {
        CWebMediaStream stream(url.toStdString(), 100);
        // Pauses 200, 400, 800, 1600, 1600 ms.
        QTRY_VERIFY_WITH_TIMEOUT(attempts().size() >= 6, kStateWaitMs);
        const QVector<QDateTime> times = attempts();
        const qint64 firstGapMs = times.at(0).msecsTo(times.at(1));
        const qint64 cappedGapMs = times.at(4).msecsTo(times.at(5));
        QVERIFY2(cappedGapMs > 2 * firstGapMs, qPrintable(QStringLiteral("%1 then %2 ms").arg(firstGapMs).arg(cappedGapMs)));
        for (int i = 1; i + 1 < times.size(); ++i)
            QVERIFY(times.at(i).msecsTo(times.at(i + 1)) >= 100);

        // One line at the operator's levels for all these attempts, naming the stream.
        const QVector<LogLine> failing = ours(false);
        QCOMPARE(failing.size(), 1);
        QVERIFY(failing.first().text.contains(url + QLatin1String("---decoder IsErrorOccur with error code.")));

        // The stream appears: it plays, and the log gets one more line.
        if (dead == QLatin1String("404"))
            server.stop();
        hangUp.close();
        QVERIFY(server.start({"cam=ff0000"}, port));
        QImage image(8, 6, QImage::Format_ARGB32);
        QVERIFY(waitForPicture(
            stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }, kStateWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(ours(false).size(), 2, kStateWaitMs);
        QVERIFY(ours(false).last().text.contains(url + QLatin1String("-----Init success.")));
    }
    // Closing the stream adds nothing at the operator's levels.
    const QVector<LogLine> afterClose = ours(false);
    QStringList texts;
    for (const LogLine& line : afterClose)
        texts << line.text;
    QVERIFY2(afterClose.size() == 2, qPrintable(texts.join(QLatin1Char('\n'))));
}

void tst_mediastream::idleStreamNeverPolls()
{
    // A stream whose server has gone quiet (frozen, link up) sleeps: its
    // threads wait on conditions, not in short sleeps. FFmpeg's own wait for
    // the socket wakes its read about ten times a second; polling the queues
    // every few milliseconds would wake two threads hundreds of times.
    CWebMediaDecoder::setReadTimeoutMs(60000);
    auto restoreTimeout = qScopeGuard([] { CWebMediaDecoder::setReadTimeoutMs(1000); });
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    CWebMediaStream stream(server.url("cam").toStdString(), 100);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));
    ::kill(pid_t(server.pid()), SIGSTOP);
    auto resume = qScopeGuard([&server] { ::kill(pid_t(server.pid()), SIGCONT); });
    // What was in flight is decoded first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const QHash<QString, qint64> before = threadSwitches();
    QElapsedTimer timer;
    timer.start();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const QHash<QString, qint64> after = threadSwitches();
    const qint64 elapsedMs = timer.elapsed();
    qint64 wakeUps = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        wakeUps += it.value() - before.value(it.key(), it.value());
    QVERIFY2(wakeUps * 1000 / elapsedMs < 100, qPrintable(QStringLiteral("%1 wake-ups in %2 ms").arg(wakeUps).arg(elapsedMs)));
}


// The parser of a live stream joined mid-picture complains on a codec
// context that has no codec yet; like the decoder's, that is trace, not
// a line for the operator (it once made a playing stream's log grow).
void tst_mediastream::codecChatterStaysAtTrace()
{
    CAvLogRouter::install();
    const int skip = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    AVCodecContext* parserContext = avcodec_alloc_context3(nullptr);
    QVERIFY(parserContext);
    av_log(parserContext, AV_LOG_ERROR, "missing picture in access unit with size 6\n");
    avcodec_free_context(&parserContext);
    QVector<LogLine> lines;
    QTRY_VERIFY_WITH_TIMEOUT(!(lines = logLinesAfter(logText(), skip)).isEmpty(), kStateWaitMs);
    QVERIFY2(lines.last().text.contains(QLatin1String("missing picture in access unit")), qPrintable(lines.last().text));
    QVERIFY2(lines.last().trace, qPrintable(lines.last().text));
}

void tst_mediastream::sizesConvertOnTheStreamThread_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    // A signal on the wall and in the strip; and also in the crop dialog.
    QTest::newRow("wall and strip") << QList<QSize>{QSize(160, 90), QSize(48, 27)};
    QTest::newRow("wall, strip and crop") << QList<QSize>{QSize(160, 90), QSize(48, 27), QSize(96, 54)};
}

void tst_mediastream::sizesConvertOnTheStreamThread()
{
    // Painters of one signal at several sizes each find their picture ready:
    // once each size has been asked, every new frame is converted at every
    // size on the stream's thread, and the asking thread only picks it up.
    QFETCH(QList<QSize>, sizes);
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    CWebMediaStream stream(server.url("cam").toStdString(), 100);
    auto askAll = [&] {
        bool all = true;
        for (const QSize& size : sizes) {
            QImage picture(size, QImage::Format_RGBA8888);
            SVideoStreamFormat format;
            all = stream.GetVideo(&picture, format) == 0 && picture.size() == size && isSolid(picture, kRed) && all;
        }
        return all;
    };
    QTRY_VERIFY_WITH_TIMEOUT(askAll(), kStateWaitMs);

    // A size nobody asked for within half a second is dropped, and asked
    // again it is converted once by the asker: a test thread held up that
    // long by a busy machine starts counting afresh.
    constexpr int kHeldUpMs = 300;
    const uint64_t aheadBefore = stream.aheadConversions();
    uint64_t askerBaseline = stream.askerConversions();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    QDeadlineTimer deadline(kStateWaitMs);
    // Twenty frames at each size.
    while (stream.aheadConversions() < aheadBefore + 20 * uint64_t(sizes.size()) && !deadline.hasExpired()) {
        const bool heldUp = sinceAsked.elapsed() > kHeldUpMs;
        QVERIFY(askAll());
        sinceAsked.restart();
        if (heldUp)
            askerBaseline = stream.askerConversions();
        QCOMPARE(stream.askerConversions(), askerBaseline);
        QTest::qWait(5);
    }
    QVERIFY(!deadline.hasExpired());
}

void tst_mediastream::unshownStreamStopsAndComesBack()
{
    // A stream nobody asks for stops: no decoding, no thread. The next ask
    // opens it again and a picture comes with the next key frame.
    CWebMediaStream::setIdleAfterMs(500);
    auto restoreIdle = qScopeGuard([] { CWebMediaStream::setIdleAfterMs(kNeverIdleMs); });
    QVERIFY(CWebMediaStream::waitForClosedStreams(kStateWaitMs));
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    CWebMediaStream stream(server.url("cam").toStdString(), 100, CWebMediaStream::Start::WhenAsked);
    QVERIFY(!stream.isRunning());
    // Threads of earlier streams may still be returning.
    QTRY_COMPARE_WITH_TIMEOUT(decodingThreadCount(), 0, kStateWaitMs);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));
    QVERIFY(stream.isRunning());
    QVERIFY(decodingThreadCount() >= 3);

    QTRY_VERIFY_WITH_TIMEOUT(!stream.isRunning(), kStateWaitMs);
    // The thread has done its last work; it may still be returning.
    QTRY_COMPARE_WITH_TIMEOUT(decodingThreadCount(), 0, kStateWaitMs);
    const uint64_t decoded = stream.decodedFrames();
    QTest::qWait(100);
    QCOMPARE(stream.decodedFrames(), decoded);

    // Asked again: the first picture. Normally within half a second here
    // (key frames every 15 frames); the bound only catches a stream that
    // waits for something else (a read time-out, a reopen pause).
    constexpr int kFirstPictureBoundMs = 15000;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));
    QVERIFY2(timer.elapsed() < kFirstPictureBoundMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(stream.decodedFrames() > decoded);
}

void tst_mediastream::previewThreadsRunBelowTheGui()
{
    // Every thread that reads, decodes or converts runs at a lower priority
    // than the GUI thread, which started the program.
    RtspTestServer server;
    QVERIFY(server.start({"cam=ff0000"}));
    CWebMediaStream stream(server.url("cam").toStdString(), 100);
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(waitForPicture(stream, image, [](const QImage& p, const SVideoStreamFormat&) { return isSolid(p, kRed); }));
    QStringList names;
    const int guiNice = mainThreadNice();
    for (const PreviewThreadInfo& thread : previewThreads()) {
        names << thread.name;
        QVERIFY2(thread.nice > guiNice && thread.policy == SCHED_BATCH,
                 qPrintable(QStringLiteral("%1 at %2, policy %3").arg(thread.name).arg(thread.nice).arg(thread.policy)));
    }
    for (const char* name : {"preview stream", "preview read", "preview decode"})
        QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(QLatin1String(", "))));
}

QTEST_GUILESS_MAIN(tst_mediastream)
#include "tst_mediastream.moc"
