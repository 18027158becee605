// Picture upload against the fake manager: slicing, pacing, re-sends in the
// requested order, the digest the manager checks, and the OSD save that
// draws, names and streams both pictures. Packets go by UDP to port 17799 of
// the manager found; the test's private network namespace has the port free.
#include "core/cosdsetdlgdata.h"
#include "emissioncounter.h"
#include "core/genmd5.h"
#include "fakemanagerprocess.h"
#include "job/picconverttodata.h"
#include "job/picsendjob.h"
#include "net/cmanagerdetect.h"
#include "core/cscrnwidgetdata.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnbgpicobserver.h"
#include "observer/cscrnbgpicsetwidgetobserver.h"
#include "observer/cscrnosdsetwidgetobserver.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>

namespace {

constexpr qint64 kScrn = 42;

// Packet indices of the recorded 201 frames for a picture, in arrival order.
QList<int> packetIndices(FakeManagerProcess& manager, qint64 id, int picFunc)
{
    QList<int> indices;
    for (const QJsonObject& body : manager.bodies(201, QStringLiteral("udp"))) {
        if (body.value("id").toVariant().toLongLong() == id && body.value("picFunc").toInt() == picFunc)
            indices.append(body.value("packIndex").toInt());
    }
    return indices;
}

QJsonObject pictureSummary(FakeManagerProcess& manager, qint64 id, int picFunc)
{
    for (const QJsonValue& value : manager.pictures()) {
        const QJsonObject picture = value.toObject();
        if (picture.value("id").toVariant().toLongLong() == id && picture.value("picFunc").toInt() == picFunc)
            return picture;
    }
    return QJsonObject();
}

// Binary bytes, most of them 0x80 and above, as in real pictures.
QByteArray binaryBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0x80 | ((i * 37) & 0x7f));
    return bytes;
}

// Registers an observer for one test and removes it however the test ends.
class Registration
{
public:
    explicit Registration(IObserver* observer)
        : m_observer(observer)
    {
        CObserverContainer::getInstance().addObserver(observer);
    }
    ~Registration() { CObserverContainer::getInstance().removeObserver(m_observer); }

private:
    IObserver* m_observer;
};

} // namespace

class tst_PicUpload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void chunking_data();
    void chunking();
    void repackIndices_data();
    void repackIndices();
    void packetsArePaced();
    void backgroundUploadAndResends();
    void resendRefusals();
    void osdSaveStreamsBothPictures();
    void pictureReplyAboveTheCommonCap();

private:
    bool waitForPackets(qint64 id, int picFunc, int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (packetIndices(m_manager, id, picFunc).size() < count && timer.elapsed() < kStateWaitMs)
            QTest::qWait(10);
        return packetIndices(m_manager, id, picFunc).size() >= count;
    }

    FakeManagerProcess m_manager;
    QTemporaryDir m_dir;
};

void tst_PicUpload::initTestCase()
{
    FakeManagerProcess::Options options;
    options.udpPort = 17799; // where picture packets go
    QVERIFY2(m_manager.start(options), qPrintable(m_manager.errorString()));
    CSender& sender = CSender::getInstance();
    QVERIFY(connectBareLink(sender, m_manager.tcpPort()));

    // The picture channel sends to the manager found; a heartbeat names it.
    QVERIFY(pointPictureChannelAtLoopback(sender));
    QVERIFY(m_dir.isValid());
}

void tst_PicUpload::init()
{
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.clearFrames());
}

void tst_PicUpload::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000);
    m_manager.stop();
}

void tst_PicUpload::chunking_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("packets");
    QTest::addColumn<int>("lastSlice");
    QTest::newRow("empty") << 0 << 0 << 0;
    QTest::newRow("one character") << 1 << 1 << 1;
    QTest::newRow("exactly one packet") << 30000 << 1 << 30000;
    QTest::newRow("60000") << 60000 << 2 << 30000;
    QTest::newRow("60001") << 60001 << 3 << 1;
}

void tst_PicUpload::chunking()
{
    QFETCH(int, length);
    QFETCH(int, packets);
    QFETCH(int, lastSlice);
    const QByteArray text(length, 'A');
    QCOMPARE(PicSendJob::packCount(length), packets);
    QCOMPARE(PicSendJob::packSlice(text, packets - 1).size(), lastSlice);
    QVERIFY(PicSendJob::packSlice(text, packets).isEmpty());
}

void tst_PicUpload::repackIndices_data()
{
    QTest::addColumn<std::vector<int>>("requested");
    QTest::addColumn<std::vector<int>>("sent");
    QTest::newRow("requested order kept") << std::vector<int>{2, 0} << std::vector<int>{2, 0};
    QTest::newRow("each index once") << std::vector<int>{1, 1, 2, 1} << std::vector<int>{1, 2};
    QTest::newRow("never past the count") << std::vector<int>{3, 0, 99, -1} << std::vector<int>{0};
}

void tst_PicUpload::repackIndices()
{
    QFETCH(std::vector<int>, requested);
    QFETCH(std::vector<int>, sent);
    QCOMPARE(PicSendJob::validRepackIndices(requested, 3), sent);
}

// Few packets, so a slow fake manager cannot lose datagrams to a full
// receive buffer; the count is the 60001-character case of the table above.
void tst_PicUpload::packetsArePaced()
{
    QThread worker;
    PicSendJob job;
    job.moveToThread(&worker);
    worker.start();
    // However the test ends, the job's thread ends before the job.
    const auto stopWorker = qScopeGuard([&worker] {
        worker.quit();
        worker.wait();
    });
    EmissionCounter finished(&job, &PicSendJob::sendFinished);
    PicPackInfo picture;
    picture.id = 7;
    picture.picFunc = e_scrn_basemap;
    picture.md5 = "00";
    picture.base64Buf = QByteArray(60001, 'Q');
    QElapsedTimer timer;
    timer.start();
    job.BasicSendPicData(picture);
    QVERIFY(finished.waitFor(1));
    QVERIFY2(timer.elapsed() >= 2 * PicSendJob::INTERVAL_MS, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(waitForPackets(7, e_scrn_basemap, 3));
    QCOMPARE(packetIndices(m_manager, 7, e_scrn_basemap), (QList<int>{0, 1, 2}));
    const QList<QJsonObject> bodies = m_manager.bodies(201, QStringLiteral("udp"));
    QCOMPARE(bodies.last().value("packCount").toInt(), 3);
    QCOMPARE(bodies.last().value("data").toString().size(), 1);
}

// A picture file is streamed from the dialog's observer; the manager's
// digest check passes; a 202 is served in the requested order, each index
// once, on the observer's worker thread.
void tst_PicUpload::backgroundUploadAndResends()
{
    const QByteArray bytes = binaryBytes(70000); // 93336 base64 characters: 4 packets
    const QString path = m_dir.filePath("back.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    CScrnBgPicSetWidgetObserver observer(nullptr);
    const Registration registration(&observer);
    QThread* resendThread = nullptr;
    connect(observer.picJob(), &PicSendJob::appendFinished, observer.picJob(),
            [&resendThread] { resendThread = QThread::currentThread(); }, Qt::DirectConnection);
    EmissionCounter sent(observer.picJob(), &PicSendJob::sendFinished);
    EmissionCounter resent(observer.picJob(), &PicSendJob::appendFinished);

    observer.SendPicData(kScrn, e_scrn_basemap, path);
    QVERIFY(sent.waitFor(1));
    QVERIFY(waitForPackets(kScrn, e_scrn_basemap, 4));
    const QJsonObject summary = pictureSummary(m_manager, kScrn, e_scrn_basemap);
    QCOMPARE(summary.value("md5").toString(), QString::fromStdString(genMD5(bytes)));
    QVERIFY(summary.value("complete").toBool());
    QVERIFY(summary.value("md5Matches").toBool());

    // The file may change after it was read: re-sends use what was sent.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("changed");
    file.close();

    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.requestResend(kScrn, e_scrn_basemap, {3, 0, 3, 9}, summary.value("md5").toString()));
    QVERIFY(resent.waitFor(1));
    QVERIFY(waitForPackets(kScrn, e_scrn_basemap, 2));
    QCOMPARE(packetIndices(m_manager, kScrn, e_scrn_basemap), (QList<int>{3, 0}));
    const QList<QJsonObject> bodies = m_manager.bodies(201, QStringLiteral("udp"));
    QCOMPARE(bodies[0].value("packCount").toInt(), 4);
    QCOMPARE(bodies[0].value("data").toString().size(), 93336 - 3 * 30000);
    QVERIFY(resendThread && resendThread != QThread::currentThread());
    QVERIFY(resendThread != CSender::getInstance().tcpClient()->thread());

}

void tst_PicUpload::resendRefusals()
{
    const QString path = m_dir.filePath("other.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(binaryBytes(40000));
    file.close();

    CScrnBgPicSetWidgetObserver observer(nullptr);
    const Registration registration(&observer);
    EmissionCounter sent(observer.picJob(), &PicSendJob::sendFinished);
    EmissionCounter resent(observer.picJob(), &PicSendJob::appendFinished);
    observer.SendPicData(kScrn + 1, e_scrn_basemap, path);
    QVERIFY(sent.waitFor(1));
    QVERIFY(waitForPackets(kScrn + 1, e_scrn_basemap, 2)); // the upload itself is in
    QVERIFY(m_manager.clearFrames());

    // Another picture's digest: logged, nothing sent.
    QVERIFY(m_manager.requestResend(kScrn + 1, e_scrn_basemap, {0}, QStringLiteral("not-this-picture")));
    QVERIFY(resent.waitFor(1));
    // An empty list ends the upload; later requests find no picture.
    QVERIFY(m_manager.sendFrame(202, QJsonObject{{"id", kScrn + 1}, {"md5", ""}, {"picFunc", 0},
                                                 {"protocalType", 0}, {"repackCount", 0}, {"repackIndex", QJsonArray()}}));
    QTRY_VERIFY_WITH_TIMEOUT(!observer.picJob()->isRetransmis(), kStateWaitMs);
    QVERIFY(m_manager.requestResend(kScrn + 1, e_scrn_basemap, {0}, QString::fromStdString(genMD5(binaryBytes(40000)))));
    QTest::qWait(200); // nothing may arrive: give a wrongly sent packet the time to show
    QCOMPARE(m_manager.frameCount(201, QStringLiteral("udp")), 0);
}

// A screen OSD that does not scroll, with a colour background and no text:
// both pictures show the colour rectangle; the text picture (function 1)
// goes before the background (function 2); the save request names both.
void tst_PicUpload::osdSaveStreamsBothPictures()
{
    COSDSetDlgData data;
    sOSDParam& osd = *data.GetOSDParamData();
    osd.osdID = 77;
    osd.scrnID = kScrn;
    osd.content.clear();
    osd.fontType = "Liberation Sans";
    osd.backType = e_pure_color;
    osd.backColor = 0xFF00FF00u;
    osd.alpha = 200;
    osd.w = 400;
    osd.h = 60;
    CScrnOSDSetWidgetObserver observer(&data);
    const Registration registration(&observer);
    std::atomic<bool> savedOk{false};
    // Connected before the counter, so the flag is set when the count shows.
    connect(&observer, &CScrnOSDSetWidgetObserver::SigSaveOsdBack, &observer, [&savedOk](bool ok) { savedOk = ok; },
            Qt::DirectConnection);
    EmissionCounter saved(&observer, &CScrnOSDSetWidgetObserver::SigSaveOsdBack);
    observer.SetOsdData(true);
    osd.backColor = 0xFFFF0000u; // a change after the call does not reach the save

    QVERIFY(saved.waitFor(1));
    QVERIFY(savedOk);
    QVERIFY(waitForPackets(77, e_scrn_osd, 1));
    QVERIFY(waitForPackets(77, e_scrn_osd_basemap, 1));
    const QList<QJsonObject> packets = m_manager.bodies(201, QStringLiteral("udp"));
    QCOMPARE(packets.first().value("picFunc").toInt(), int(e_scrn_osd));
    const QJsonObject text = pictureSummary(m_manager, 77, e_scrn_osd);
    const QJsonObject back = pictureSummary(m_manager, 77, e_scrn_osd_basemap);
    QVERIFY(text.value("md5Matches").toBool());
    QVERIFY(back.value("md5Matches").toBool());
    const QList<QJsonObject> saves = m_manager.bodies(1517);
    QCOMPARE(saves.size(), 1);
    const QString saveText = QString::fromUtf8(QJsonDocument(saves[0]).toJson(QJsonDocument::Compact));
    QVERIFY2(saveText.contains(back.value("md5").toString()), qPrintable(saveText));
    QVERIFY2(saveText.contains(text.value("md5").toString()), qPrintable(saveText));
    // Same colour rectangle: the two PNGs are identical.
    QCOMPARE(text.value("md5").toString(), back.value("md5").toString());

}

// The current background picture of a screen arrives whole in one reply; a
// 20 MiB picture makes a frame far above the 16 MiB every other reply is
// held to.
void tst_PicUpload::pictureReplyAboveTheCommonCap()
{
    CScrnWidgetData data;
    sScrnBasicInfo info;
    info.scrnID = kScrn;
    data.addScrn(info);
    data.setCurScrnID(kScrn);
    CScrnBgpicObserver observer(&data);
    const Registration registration(&observer);
    EmissionCounter enabled(&observer, &CScrnBgpicObserver::scrnCurbgpicEnableBack);
    EmissionCounter picture(&observer, &CScrnBgpicObserver::scrnCurbgpicDataBack);

    QVERIFY(m_manager.sendFrame(11543, QJsonObject{{"res", 0}, {"data", QJsonObject{{"scrnID", kScrn}, {"enable", true}}}}));
    QVERIFY(enabled.waitFor(1));
    // The picture allowance holds for a reply the client asked for: the
    // request goes out unanswered, and the large frame answers it.
    QVERIFY(m_manager.setNoReply(1544));
    const auto answerRule = qScopeGuard([this] { m_manager.clearReply(1544); });
    const int askedBefore = m_manager.bodies(1544).size();
    CSender::getInstance().getScrnCurBackPic(kScrn);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.bodies(1544).size() > askedBefore, kStateWaitMs);
    const QString buf(17 * 1024 * 1024, QLatin1Char('Q'));
    const QJsonObject pic{{"fileName", "large"}, {"md5", "m"}, {"buf", buf}};
    QVERIFY(m_manager.sendFrame(11544, QJsonObject{{"res", 0}, {"data", QJsonObject{{"picInfo", pic}}}}));
    QVERIFY(picture.waitFor(1));
    const std::optional<sPicInfo> held = data.getCurScrnBgpicInfo(kScrn);
    QVERIFY(held.has_value());
    QCOMPARE(held->picBuf.size(), size_t(buf.size()));
    QVERIFY(CSender::getInstance().tcpClient()->waitForLink(100)); // the link stayed up
}

QTEST_MAIN(tst_PicUpload)
#include "tst_picupload.moc"
