// The callback players: pictures pushed through a CDecoderDevice.

#include "player/WebMediaDecoder.h"
#include "player/cdecoder.h"
#include "player/cdecoderdevice.h"
#include "player/ffplaycore.h"
#include "statewait.h"
#include "teststreams.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace {

// Plays a local RTSP stream through CDecoder into a recording device, and starts and stops
// CStreamPlayer without a server. The device keeps a count, the size and one pixel of the pictures
// handed to it; the test thread polls the count and then checks the rest under the mutex. Each
// device must outlive the decoder that holds its pointer.
class RecordingDevice : public CDecoderDevice
{
public:
    bool openDevice(std::string, std::string) override { return true; }
    void writeToDeviceBuffer(unsigned char* data, int width, int height) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The count rises before size and firstPixel are written, so a reader that has seen it
        // must still take the mutex to get a complete picture.
        ++pictures;
        size = QSize(width, height);
        firstPixel = qRgb(data[0], data[1], data[2]);
    }

    std::mutex mutex;
    std::atomic<int> pictures{0}; // polled by the test thread without the lock
    QSize size;
    QRgb firstPixel = 0;
};

} // namespace

class tst_callbackplayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decoderPushesRgbPictures();
    void decoderRefusesWhatItCannotShow_data();
    void decoderRefusesWhatItCannotShow();
    void decoderClosesWhileTheSourceIsFrozen();
    void streamPlayerStartsAndStops();

private:
    QTemporaryDir m_dir;
    QString m_audioOnly;
};

void tst_callbackplayers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_audioOnly = makeTestFile(QDir(m_dir.path()), "audio.m4a", {"-f", "lavfi", "-i", "sine=d=1", "-c:a", "aac"});
    QVERIFY(!m_audioOnly.isEmpty());
}

void tst_callbackplayers::decoderPushesRgbPictures()
{
    RtspTestServer server;
    QVERIFY(server.start({"red=ff0000"}));
    // Declared before the decoder, so it is destroyed after it and the callback pointer stays
    // valid until the decoder is gone.
    RecordingDevice device;
    CDecoder decoder;
    decoder.setVideoDeviceCallBack(&device);
    QCOMPARE(decoder.openURL(server.url("red").toStdString()), 1);
    QTRY_VERIFY_WITH_TIMEOUT(device.pictures >= 3, kStateWaitMs);
    // Released before the decoder's destructor runs, as locals die in reverse order; a callback
    // waiting for the mutex can then finish.
    std::lock_guard<std::mutex> lock(device.mutex);
    QCOMPARE(device.size, QSize(160, 120));
    // The margins allow for lossy video coding, while swapped red and blue bytes would still fail.
    QVERIFY(qRed(device.firstPixel) > 230 && qGreen(device.firstPixel) < 25 && qBlue(device.firstPixel) < 25);
}

void tst_callbackplayers::decoderRefusesWhatItCannotShow_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowFiles");
    // Files are allowed here, so the refusal cannot come from the ban on local files.
    QTest::newRow("audio only") << m_audioOnly << true;
    QTest::newRow("local file from a stream URL") << m_audioOnly << false;
    QTest::newRow("nothing listens") << "rtsp://127.0.0.1:9/x" << false;
}

void tst_callbackplayers::decoderRefusesWhatItCannotShow()
{
    QFETCH(QString, url);
    QFETCH(bool, allowFiles);
    // The switch is static and outlasts a row, so every row sets it before opening.
    CWebMediaDecoder::setAllowLocalFilesForTesting(allowFiles);
    CDecoder decoder;
    QCOMPARE(decoder.openURL(url.toStdString()), 0);
    CWebMediaDecoder::setAllowLocalFilesForTesting(false);
}

void tst_callbackplayers::decoderClosesWhileTheSourceIsFrozen()
{
    RtspTestServer server;
    QVERIFY(server.start({"red=ff0000"}));
    RecordingDevice device;
    auto decoder = std::make_unique<CDecoder>();
    decoder->setVideoDeviceCallBack(&device);
    QCOMPARE(decoder->openURL(server.url("red").toStdString()), 1);
    QTRY_VERIFY_WITH_TIMEOUT(device.pictures >= 1, kStateWaitMs);
    ::kill(pid_t(server.pid()), SIGSTOP);
    // About two network polls, time for the decoder to use up what had already arrived and wait on
    // the silent socket.
    QTest::qWait(200);
    // Closing in place would wait for the 2 s socket time-out; an
    // interrupted close takes about one 100 ms network poll. The bound lies
    // between, far above the normal figure for a busy machine.
    QElapsedTimer timer;
    timer.start();
    decoder.reset();
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    ::kill(pid_t(server.pid()), SIGCONT);
}

void tst_callbackplayers::streamPlayerStartsAndStops()
{
    CStreamPlayer player;
    player.StartPlay(nullptr);
    QVERIFY(!player.isPlaying());
    const std::string longUrl = "rtsp://127.0.0.1/" + std::string(400, 'a');
    player.StartPlay(longUrl.c_str());
    QVERIFY(player.isPlaying());
    // The URL has 17 + 400 = 417 characters, of which the player keeps the first 255.
    QCOMPARE(std::strlen(player.url()), size_t(255));
    QElapsedTimer timer;
    timer.start();
    player.StopPlay();
    // Woken at once: a bound far above the normal microseconds that catches
    // a stop left to a poll or a hang.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!player.isPlaying());
    player.StopPlay(); // a second stop does nothing
    player.StartPlay("rtsp://127.0.0.1/b");
    // The player is left playing, so its destructor has to cope with a running one.
    QVERIFY(player.isPlaying());
}

QTEST_GUILESS_MAIN(tst_callbackplayers)
#include "tst_callbackplayers.moc"
