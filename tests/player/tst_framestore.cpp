// The frame store and the preview access functions, with the signal and
// camera stores filled as the observers fill them, on local RTSP streams.

#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "player/WebMediaStream.h"
#include "player/cframe.h"
#include "player/crenderthread.h"
#include "player/playutils.h"
#include "previewthreads.h"
#include "statewait.h"
#include "teststreams.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

#include <csignal>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

sSignalInfo input(qint64 id, const QByteArray& url, bool online = true)
{
    sSignalInfo s;
    s.signalID = id;
    s.signalName = "input " + std::to_string(id);
    s.streamURL = url.toStdString();
    s.status = online ? e_online : e_unLink;
    return s;
}

sIPCInfo camera(qint64 id, const QByteArray& mainUrl, const QByteArray& subUrl)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = "camera " + std::to_string(id);
    c.mainStreamUrl = mainUrl.toStdString();
    c.subStreamUrl = subUrl.toStdString();
    return c;
}

bool pictureIs(long long id, QRgb colour)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    return CFrame::getInstance()->getImage(id, &image) && isSolid(image, colour);
}

} // namespace

// What the render tick repaints: it calls a widget's update() slot by name,
// so a plain object with that slot stands in for a widget.
class RenderTarget : public QObject
{
    Q_OBJECT
public slots:
    void update() {}
};

class tst_framestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void opensOnePreviewPerId();
    void opensOnlyWhatCanPlay_data();
    void opensOnlyWhatCanPlay();
    void cameraPlaysSubStreamUnlessMainChosen();
    void changedCameraReopensOnNewUrls();
    void noPictureLeavesImageAlone();
    void deleteNeverWaits();
    void renderObjects();
    void previewDecodesOnlyWhileAsked();

private:
    RtspTestServer m_server;
};

void tst_framestore::initTestCase()
{
    QVERIFY(m_server.start({"red=ff0000", "blue=0000ff"}));
    CWebMediaStream::setReopenDelayMs(300);
}

void tst_framestore::cleanup()
{
    for (long long id : getCurRenderSignal())
        deleteSignal(id);
    QVERIFY(CWebMediaStream::waitForClosedStreams(kStateWaitMs));
    CSignalSource::getInstance()->refill({}, {});
    CIpcSignalSource::getInstance()->refill({});
}

void tst_framestore::cleanupTestCase()
{
    QVERIFY(CFrame::getInstance()->closeAll(kStateWaitMs));
}

void tst_framestore::opensOnePreviewPerId()
{
    CSignalSource::getInstance()->refill({input(11, m_server.url("red"))}, {});
    addSignal(11);
    addSignal(11);
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{11});
    QCOMPARE(GetSignalUrl(11), m_server.url("red").toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(11, kRed), kStateWaitMs);

    // Restarted with the store's current URL.
    CSignalSource::getInstance()->refill({input(11, m_server.url("blue"))}, {});
    SetSignalUrl(11);
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{11});
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(11, kBlue), kStateWaitMs);

    deleteSignal(11);
    QVERIFY(getCurRenderSignal().empty());
    QImage image(8, 6, QImage::Format_ARGB32);
    QVERIFY(!CFrame::getInstance()->getImage(11, &image));
    QVERIFY(GetSignalUrl(11).empty());
    deleteSignal(11); // no device: nothing
}

void tst_framestore::opensOnlyWhatCanPlay_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("opens");
    QTest::newRow("online input") << qint64(21) << true;
    QTest::newRow("offline input") << qint64(22) << false;
    QTest::newRow("camera, no online check") << qint64(23) << true;
    QTest::newRow("camera without main URL") << qint64(24) << false;
    QTest::newRow("unknown id") << qint64(25) << false;
    QTest::newRow("id 0") << qint64(0) << false;
    QTest::newRow("negative id") << qint64(-21) << false;
}

void tst_framestore::opensOnlyWhatCanPlay()
{
    QFETCH(qint64, id);
    QFETCH(bool, opens);
    CSignalSource::getInstance()->refill({input(21, m_server.url("red")), input(22, m_server.url("red"), false)}, {});
    CIpcSignalSource::getInstance()->refill({camera(23, m_server.url("red"), ""), camera(24, "", m_server.url("red"))});
    addSignal(id);
    QCOMPARE(getCurRenderSignal().size(), size_t(opens ? 1 : 0));
}

void tst_framestore::cameraPlaysSubStreamUnlessMainChosen()
{
    CIpcSignalSource::getInstance()->refill({camera(31, m_server.url("red"), m_server.url("blue"))});
    CSignalSource::getInstance()->refill({input(32, m_server.url("red"))}, {});
    addSignal(31);
    addSignal(32);
    QCOMPARE(GetSignalUrl(31), m_server.url("blue").toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(31, kBlue), kStateWaitMs);

    CFrame::getInstance()->SetUrlType(31, true);
    QCOMPARE(GetSignalUrl(31), m_server.url("red").toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(31, kRed), kStateWaitMs);
    CFrame::getInstance()->SetUrlType(31, false);
    QCOMPARE(GetSignalUrl(31), m_server.url("blue").toStdString());

    // An input has only its main stream.
    CFrame::getInstance()->SetUrlType(32, false);
    QCOMPARE(GetSignalUrl(32), m_server.url("red").toStdString());
}

void tst_framestore::changedCameraReopensOnNewUrls()
{
    CIpcSignalSource* cameras = CIpcSignalSource::getInstance();
    cameras->refill({camera(41, m_server.url("red"), ""), camera(42, m_server.url("red"), "")});
    addSignal(41);
    addSignal(42);
    cameras->refill({camera(41, m_server.url("blue"), ""), camera(42, m_server.url("blue"), "")});

    // Another id's marker: the open device is left alone.
    cameras->setDefIpcInfol(42);
    addSignal(41);
    QCOMPARE(GetSignalUrl(41), m_server.url("red").toStdString());

    addSignal(42);
    QCOMPARE(GetSignalUrl(42), m_server.url("blue").toStdString());
    qint64 marker = 0;
    cameras->getIpcChangeInfo(marker);
    QCOMPARE(marker, qint64(-1));
}

void tst_framestore::noPictureLeavesImageAlone()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QByteArray url = QStringLiteral("rtsp://127.0.0.1:%1/x").arg(silent.serverPort()).toUtf8();
    CSignalSource::getInstance()->refill({input(51, url)}, {});
    addSignal(51);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(!CFrame::getInstance()->getImage(51, &image));
    QVERIFY(!CFrame::getInstance()->getImage(51, nullptr));
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(image.size(), QSize(4, 4));
}

void tst_framestore::deleteNeverWaits()
{
    // A source that froze in the middle of a read, and one that never answers.
    RtspTestServer frozen;
    QVERIFY(frozen.start({"red=ff0000"}));
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    CSignalSource::getInstance()->refill(
        {input(61, frozen.url("red")), input(62, QStringLiteral("rtsp://127.0.0.1:%1/x").arg(silent.serverPort()).toUtf8())},
        {});
    CIpcSignalSource::getInstance()->refill({camera(63, frozen.url("red"), frozen.url("red"))});
    addSignal(61);
    addSignal(62);
    addSignal(63);
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(61, kRed) && pictureIs(63, kRed), kStateWaitMs);
    ::kill(pid_t(frozen.pid()), SIGSTOP);
    QTest::qWait(200);

    // Switching streams and reopening a changed camera swap the stream; the
    // old one closes off-thread, so the store's lock is never held for it.
    // Closing a frozen stream in place would take until the 2 s socket
    // time-out; the bound lies below that, far above the normal millisecond,
    // for a busy machine.
    constexpr int kNoWaitBoundMs = 1500;
    QElapsedTimer timer;
    timer.start();
    CFrame::getInstance()->SetUrlType(63, true);
    CIpcSignalSource::getInstance()->setDefIpcInfol(63);
    addSignal(63);
    QVERIFY2(timer.elapsed() < kNoWaitBoundMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(CFrame::getInstance()->getImage(63, nullptr) == false);
    timer.restart();
    deleteSignal(61);
    deleteSignal(62);
    deleteSignal(63);
    QVERIFY2(timer.elapsed() < kNoWaitBoundMs, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(getCurRenderSignal().empty());
    // And the streams do close, without waiting for any network time-out.
    QVERIFY(CWebMediaStream::waitForClosedStreams(kNoWaitBoundMs));
    ::kill(pid_t(frozen.pid()), SIGCONT);
}

void tst_framestore::renderObjects()
{
    CSignalSource::getInstance()->refill({input(71, m_server.url("red"))}, {});
    RenderTarget widget;
    addRenderObject(&widget, 71);
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{71});
    removeRenderObject(&widget, 71);
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{71});
}

void tst_framestore::previewDecodesOnlyWhileAsked()
{
    // An open preview that no widget asks for holds no thread; a widget's ask
    // opens its stream, which stops again a while after the last ask. Which
    // previews are open, and their addresses, never change meanwhile.
    CWebMediaStream::setIdleAfterMs(500);
    auto restoreIdle = qScopeGuard([] { CWebMediaStream::setIdleAfterMs(3000); });
    CSignalSource::getInstance()->refill({input(81, m_server.url("red")), input(82, m_server.url("blue"))}, {});
    addSignal(81);
    addSignal(82);
    // Threads of earlier streams may still be returning; these two start none.
    QTRY_COMPARE_WITH_TIMEOUT(decodingThreadCount(), 0, kStateWaitMs);
    QVERIFY(getCurRenderSignal().size() == 2);
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(81, kRed), kStateWaitMs);
    QVERIFY(decodingThreadCount() >= 3);

    QTRY_COMPARE_WITH_TIMEOUT(decodingThreadCount(), 0, kStateWaitMs);
    QCOMPARE(getCurRenderSignal(), (std::vector<long long>{81, 82}));
    QCOMPARE(GetSignalUrl(81), m_server.url("red").toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(81, kRed), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(82, kBlue), kStateWaitMs);
}

QTEST_MAIN(tst_framestore)
#include "tst_framestore.moc"
