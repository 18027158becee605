// The two picture dialogs of the wall: the OSD editor (screen group and
// signal logo) and the background-picture editor. Widgets are driven
// directly; requests and picture packets go to the fake manager over real
// sockets, and what it recorded and reassembled is checked.

#include "core/cosdsetdlgdata.h"
#include "core/cscrnbkpicdata.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "core/genmd5.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cbkimgitem.h"
#include "dialog/scrn/cscrnosdpreviewwidget.h"
#include "dialog/scrn/scrndialog/backgroundpiclabel.h"
#include "dialog/scrn/scrndialog/cbgpicsetdlg.h"
#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"
#include "dialog/scrn/scrndialog/osdbackgparamwidget.h"
#include "dialog/scrn/scrndialog/osdfontparamwidget.h"
#include "statewait.h"
#include "ui/cfontsizecombox.h"
#include "ui/cfontstylecombox.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "dialog/customUI/csignalrenderwidget.h"
#include "emissioncounter.h"
#include "fakemanagerprocess.h"
#include "job/cscrnbkpicsetwidgetjob.h"
#include "job/cscrnosdwidgetjob.h"
#include "job/picconverttodata.h"
#include "job/picsendjob.h"
#include "lateanswer.h"
#include "linksettle.h"
#include "logger/clogger.h"
#include "modalanswerer.h"
#include "observer/cscrnbgpicsetwidgetobserver.h"
#include "observer/cscrnosdsetwidgetobserver.h"
#include "sender/csender.h"
#include "testlink.h"
#include "toastprobe.h"
#include "ui/clineedit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <tuple>
#include <ctime>

namespace {

// CPU time the calling thread has used, in microseconds.
qint64 threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

constexpr qint64 kScrn = 4101;
constexpr qint64 kSignal = 4201;
constexpr qint64 kOtherSignal = 4202;

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray plainPng(int width, int height, QColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return pngOf(image);
}

// A picture that does not compress much: several packets.
QByteArray noisyPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    quint32 state = 12345;
    for (int y = 0; y < qMin(height, 240); ++y) {
        for (int x = 0; x < qMin(width, 240); ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state | 0xFF000000u);
        }
    }
    return pngOf(image);
}

QJsonObject picture(FakeManagerProcess& manager, qint64 id, int picFunc, bool withBytes = false)
{
    const QJsonObject answer = manager.command(QStringLiteral("pictures"), {{QStringLiteral("withBytes"), withBytes}});
    for (const QJsonValue& value : answer.value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject pic = value.toObject();
        if (pic.value("id").toVariant().toLongLong() == id && pic.value("picFunc").toInt() == picFunc)
            return pic;
    }
    return QJsonObject();
}

QJsonObject screenRecord(int width, int height)
{
    return QJsonObject{{"scrnID", double(kScrn)}, {"scrnName", "Hall"}, {"width", width}, {"height", height}};
}

QJsonObject backPicRecord(int index, const QByteArray& png)
{
    return QJsonObject{{"scrnID", double(kScrn)},
                       {"fileName", QStringLiteral("pic%1").arg(index)},
                       {"md5", QString::fromStdString(genMD5(png)) + QString::number(index)},
                       {"buf", QString::fromLatin1(png.toBase64())},
                       {"showType", index % 3}};
}

// A picture the manager holds whole, as the client's own upload would have
// left it: named, with its true digest.
QJsonObject heldPicRecord(const QString& name, const QByteArray& png)
{
    return QJsonObject{{"scrnID", double(kScrn)},
                       {"fileName", name},
                       {"md5", QString::fromStdString(genMD5(png))},
                       {"buf", QString::fromLatin1(png.toBase64())}};
}

// Releases the answers the manager holds for `code` from a thread of its
// own, as the GUI thread may be in a request's wait meanwhile. The client
// has one request of a code in flight: the first is released once the
// manager has it, `notBeforeMs` have passed on `clock` and the test said the
// next request is asked (nextAsked()); the others go out one by one as the
// one before is answered, and each is released once it came, the first of
// them when releaseRest() is called or kRestAfterMs after the first answer.
class HeldAnswerRelease
{
public:
    static constexpr int kRestAfterMs = 500;

    HeldAnswerRelease(const QString& controlPath, int code, int requests, QElapsedTimer clock, qint64 notBeforeMs)
        : m_thread(QThread::create([this, controlPath, code, requests, clock, notBeforeMs] {
            // A control connection of this thread's own.
            FakeManagerProcess manager;
            if (!manager.attach(controlPath))
                return;
            QElapsedTimer ceiling;
            ceiling.start();
            while (manager.frameCount(code) < 1 || clock.elapsed() < notBeforeMs || !m_nextAsked) {
                if (ceiling.hasExpired(kStateWaitMs))
                    return;
                QThread::msleep(5);
            }
            int released = manager.release(code, 1);
            QElapsedTimer since;
            since.start();
            while (!m_rest && !since.hasExpired(kRestAfterMs))
                QThread::msleep(5);
            for (int next = 2; next <= requests; ++next) {
                ceiling.restart();
                while (manager.frameCount(code) < next) {
                    if (ceiling.hasExpired(kStateWaitMs)) {
                        m_released = released;
                        return;
                    }
                    QThread::msleep(5);
                }
                released += manager.release(code, 1);
            }
            m_released = released;
        }))
    {
        m_thread->start();
    }
    ~HeldAnswerRelease() { m_thread->wait(); }
    HeldAnswerRelease(const HeldAnswerRelease&) = delete;
    HeldAnswerRelease& operator=(const HeldAnswerRelease&) = delete;

    void nextAsked() { m_nextAsked = true; }
    void releaseRest() { m_rest = true; }
    // The answers released; -1 when the requests never came.
    int waitReleased()
    {
        m_thread->wait();
        return m_released;
    }

private:
    std::atomic<bool> m_nextAsked{false};
    std::atomic<bool> m_rest{false};
    std::atomic<int> m_released{-1};
    std::unique_ptr<QThread> m_thread;
};

} // namespace

class tst_PictureDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // OSD editor
    void newGroupOsdApplied();
    void applyFailureWarns_data();
    void applyFailureWarns();
    void signalLogo_data();
    void signalLogo();
    void picturePick_data();
    void picturePick();
    void shownRecordKeepsItsFamily();
    void previewScaleAndTiles();
    void previewRequestsCollapse();
    void fontBoxShowsItsFamilyWhole();
    void previewTilesFollowSignalState();
    void previewWallCentredUnderItsOsd();
    void waitingDialogShowsNoFamily_data();
    void waitingDialogShowsNoFamily();
    void heldLogoReadAnsweredAfterTheNextRead_data();
    void heldLogoReadAnsweredAfterTheNextRead();
    void heldLogoReadsOfThreeDialogs();
    void strayNoLogoWritesNothing_data();
    void strayNoLogoWritesNothing();

    // Background pictures
    void basemapUploadDelivered();
    void basemapConfirmedAfterLostAnswer();
    void uploadFailureLogged_data();
    void uploadFailureLogged();
    void resendsServedAfterSuccess_data();
    void resendsServedAfterSuccess();
    void guiStaysLiveThroughLargeUpload();
    void tenTilesRefuseUpload();
    void currentPictureKeptWhileEnabled();
    void fitThenApply();
    void refusedSwitchRestored();
    void slowSwitchFollowsTheManager_data();
    void slowSwitchFollowsTheManager();
    void lateOsdFillsTheWaitingDialog_data();
    void lateOsdFillsTheWaitingDialog();
    void lateLogoAnswerStaysWithItsRead_data();
    void lateLogoAnswerStaysWithItsRead();
    void droppedOsdReadIsReadAgain_data();
    void droppedOsdReadIsReadAgain();
    void lateQuestionAnswerDecides_data();
    void lateQuestionAnswerDecides();
    void closedDialogUploadsNothing_data();
    void closedDialogUploadsNothing();
    void lateQuestionAnswerStaysWithItsQuestion_data();
    void lateQuestionAnswerStaysWithItsQuestion();
    void unansweredQuestionUploadsNothing();
    void heldQuestionDecidesUnlessRenewed_data();
    void heldQuestionDecidesUnlessRenewed();
    void slowListIsAwaitedOnTheTipLine();
    void relistKeepsUnsavedFitModes();
    void basemapOkWithSlowManagerSendsAll();

private:
    bool loadInstallation(const QJsonObject& installation, const QJsonObject& tcp = QJsonObject());
    void addScreen(int width, int height);
    QString writeFile(const QString& name, const QByteArray& bytes);
    QJsonObject waitForPicture(qint64 id, int picFunc, bool complete = true);
    // Lines of the program's log that hold `text`.
    QStringList logLines(const QString& text) const;
    // The records of one kind the manager holds.
    QJsonArray installed(const QString& kind);

    FakeManagerProcess m_manager;
    LinkSettle m_settle{m_manager};
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_main; // the dialogs belong to it
    std::unique_ptr<CScrnWidgetData> m_model;
};

void tst_PictureDialogs::initTestCase()
{
    // The manager keeps "Arial"; the installed metric twin draws it.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    m_main = std::make_unique<MainWindow>();
    FakeManagerProcess::Options options;
    options.udpPort = 17799; // where picture packets go
    QVERIFY2(m_manager.start(options), qPrintable(m_manager.errorString()));
    CSender& sender = CSender::getInstance();
    QVERIFY(connectBareLink(sender, m_manager.tcpPort()));
    QVERIFY(pointPictureChannelAtLoopback(sender));
    QVERIFY(m_dir.isValid());
    // The program's own log, into the test's folder: failures name their reason there.
    setLogType(CLogger::SinkFile);
    setLogLevel(2);
    setLogPath(m_dir.path().toUtf8().constData());
    setLogName("/basic_log.txt");
    startLogger();
}

void tst_PictureDialogs::init()
{
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.clearFrames());
    m_model = std::make_unique<CScrnWidgetData>();
    CSender::getInstance().setReplyTimeoutMs(CSender::kReplyTimeoutMs);
}

void tst_PictureDialogs::cleanup()
{
    closeToasts();
    m_model.reset();
    // What a test left unanswered is not the next one's to pair with.
    QVERIFY(m_manager.setReplyDelay(0));
    QVERIFY(m_settle.settle());
}

void tst_PictureDialogs::cleanupTestCase()
{
    m_settle.stop();
    m_main.reset();
    takeShutdownRoad();
}

bool tst_PictureDialogs::loadInstallation(const QJsonObject& installation, const QJsonObject& tcp)
{
    QJsonObject scenario{{"installation", installation}};
    if (!tcp.isEmpty())
        scenario.insert("tcp", tcp);
    return m_manager.loadScenario(scenario) && m_manager.clearFrames();
}

void tst_PictureDialogs::addScreen(int width, int height)
{
    sScrnBasicInfo info;
    info.scrnID = kScrn;
    info.width = width;
    info.height = height;
    m_model->addScrn(info);
    m_model->setCurScrnID(kScrn);
}

QString tst_PictureDialogs::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QStringList tst_PictureDialogs::logLines(const QString& text) const
{
    QFile file(m_dir.filePath(QStringLiteral("basic_log.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).filter(text);
}

QJsonArray tst_PictureDialogs::installed(const QString& kind)
{
    return m_manager.command(QStringLiteral("getInstallation"), {{QStringLiteral("kind"), kind}})
        .value(QStringLiteral("installation"))
        .toArray();
}

QJsonObject tst_PictureDialogs::waitForPicture(qint64 id, int picFunc, bool complete)
{
    QJsonObject pic;
    // The caller judges what arrived; the warning says why it is empty.
    const bool arrived = QTest::qWaitFor(
        [&] {
            pic = picture(m_manager, id, picFunc, complete);
            return !pic.isEmpty() && (!complete || pic.value("complete").toBool());
        },
        kStateWaitMs);
    if (!arrived)
        qWarning("picture %lld (function %d) did not arrive", qlonglong(id), picFunc);
    return pic;
}

// A group without an OSD: the defaults are shown and nothing is sent; OK
// sends the record, then the text picture (1) and the background (2), both
// white 1920 x 150 PNGs whose digests the record names.
void tst_PictureDialogs::newGroupOsdApplied()
{
    addScreen(1920, 1080);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}},
                             {{"1517", QJsonObject{{"reply", QJsonObject{{"res", 0}}}, {"delayMs", 400}}}}));
    CScrnOSDSetDlg dlg(m_model.get());
    QVERIFY(dlg.InitOSDParam(0));
    const sOSDParam osd = *dlg.osdData()->GetOSDParamData();
    QVERIFY(osd.osdID != 0);
    QCOMPARE(osd.scrnID, kScrn);
    QCOMPARE(osd.fontType, std::string("Arial"));
    QCOMPARE(osd.fontSize, 128);
    QCOMPARE(QSize(osd.w, osd.h), QSize(1920, 150));
    QVERIFY(!osd.enable);
    QCOMPARE(dlg.positionEdit(2)->text(), QStringLiteral("1920"));
    QCOMPARE(dlg.osdMaxSize(), QSize(1904, 1064));
    QTest::qWait(100);
    // Nothing but the main window's 5 s polls (which a slow run may meet).
    QStringList sent;
    for (const QJsonObject& frame : m_manager.frames(-1, QStringLiteral("tcp"))) {
        const int code = frame.value(QStringLiteral("code")).toInt();
        if (code != host_deviceNode && code != host_get_signal_and_group && code != host_IPCInfo)
            sent << QString::number(code);
    }
    QVERIFY2(sent.isEmpty(), qPrintable(sent.join(' ')));

    dlg.onOK();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1517), 1, kStateWaitMs);
    const QJsonObject body = m_manager.bodies(1517).first();
    QCOMPARE(body.keys().size(), 28);
    QCOMPARE(body.value("fontColor").toDouble(), 4294901760.0);
    QCOMPARE(body.value("osdID").toVariant().toLongLong(), osd.osdID);

    const QJsonObject text = waitForPicture(osd.osdID, e_scrn_osd);
    const QJsonObject back = waitForPicture(osd.osdID, e_scrn_osd_basemap);
    const QList<QJsonObject> packets = m_manager.bodies(201, QStringLiteral("udp"));
    QVERIFY(!packets.isEmpty());
    QCOMPARE(packets.first().value("picFunc").toInt(), int(e_scrn_osd));
    QCOMPARE(packets.last().value("picFunc").toInt(), int(e_scrn_osd_basemap));
    for (const QJsonObject& packet : packets)
        QCOMPARE(packet.value("id").toVariant().toLongLong(), osd.osdID);
    const QPair<QJsonObject, QString> pictures[] = {{text, QStringLiteral("osdPicMD5")},
                                                    {back, QStringLiteral("backPicMD5")}};
    for (const auto& [pic, key] : pictures) {
        QVERIFY2(pic.value("md5Matches").toBool(), qPrintable(key));
        const QByteArray bytes = QByteArray::fromBase64(pic.value("bytes").toString().toLatin1());
        QCOMPARE(QString::fromStdString(genMD5(bytes)), pic.value("md5").toString());
        QCOMPARE(body.value(key).toString(), pic.value("md5").toString());
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(1920, 150));
        QCOMPARE(image.pixelColor(960, 75), QColor(Qt::white));
    }
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("应用成功")), kStateWaitMs);
}

void tst_PictureDialogs::applyFailureWarns_data()
{
    QTest::addColumn<QJsonValue>("rule");
    QTest::newRow("refused") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 1}}}});
    QTest::newRow("silence") << QJsonValue(QStringLiteral("noreply"));
}

// Every OK ends in a message: a refusal or no answer in time is a failure.
void tst_PictureDialogs::applyFailureWarns()
{
    QFETCH(QJsonValue, rule);
    addScreen(1920, 1080);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}, {{"1517", rule}}));
    CScrnOSDSetDlg dlg(m_model.get());
    dlg.setSendTimeoutSeconds(0.3);
    QVERIFY(dlg.InitOSDParam(0));
    ModalAnswerer answerer;
    dlg.onOK();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.sawMessage(QStringLiteral("应用失败")), kStateWaitMs);
    QVERIFY(!toastTexts().contains(QStringLiteral("应用成功")));
    QCOMPARE(answerer.messages().size(), 1);
}

void tst_PictureDialogs::signalLogo_data()
{
    QTest::addColumn<QJsonValue>("rule3012");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("applies");
    QTest::newRow("unanswered") << QJsonValue(QStringLiteral("noreply")) << false << true << false;
    QTest::newRow("refused: defaults applied")
        << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 1}}}}) << false << true << true;
    QTest::newRow("no logo: defaults applied") << QJsonValue() << false << true << true;
    QTest::newRow("stored logo loaded") << QJsonValue() << true << true << false;
}

// Signal mode: only a manager's answer without a logo starts the automatic
// first apply (3013, pictures 3 and 4 named by the signal), silently; a
// stored logo is loaded, never overwritten; without an answer the dialog
// waits for it and applies nothing.
void tst_PictureDialogs::signalLogo()
{
    QFETCH(QJsonValue, rule3012);
    QFETCH(bool, stored);
    QFETCH(bool, opens);
    QFETCH(bool, applies);
    QJsonObject tcp{{"3013", QJsonObject{{"reply", QJsonObject{{"res", 0}}}, {"delayMs", 400}}}};
    if (!rule3012.isUndefined() && !rule3012.isNull())
        tcp.insert("3012", rule3012);
    QJsonObject installation;
    if (stored)
        installation.insert("signalOsds", QJsonArray{QJsonObject{{"signalID", double(kSignal)}, {"content", "LOGO"},
                                                                  {"fontType", "Arial"}, {"enable", true}}});
    QVERIFY(loadInstallation(installation, tcp));
    CSender::getInstance().setReplyTimeoutMs(300);
    ModalAnswerer answerer;
    CScrnOSDSetDlg dlg(nullptr);
    QCOMPARE(dlg.InitOSDParam(kSignal), opens);
    if (!applies && !stored) {
        dlg.show();
        // Not answered: told so, no failure; nothing can be applied.
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("管理设备尚未应答，请稍候")), kStateWaitMs);
        QVERIFY(answerer.messages().isEmpty());
        QVERIFY(dlg.isAwaitingOSD());
        QTest::qWait(300);
        QCOMPARE(m_manager.frameCount(3013), 0);
        return;
    }
    if (!applies) {
        QTRY_VERIFY_WITH_TIMEOUT(dlg.isInit(), kStateWaitMs);
        QCOMPARE(dlg.osdData()->GetOSDParamData()->content, std::string("LOGO"));
        QTest::qWait(300);
        QCOMPARE(m_manager.frameCount(3013), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3013), 1, kStateWaitMs);
    QCOMPARE(m_manager.bodies(3013).first().value("signalID").toVariant().toLongLong(), kSignal);
    QVERIFY(waitForPicture(kSignal, e_signal_osd).value("md5Matches").toBool());
    QVERIFY(waitForPicture(kSignal, e_signal_basemap).value("md5Matches").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isInit(), kStateWaitMs);
    QVERIFY(answerer.messages().isEmpty());
    QVERIFY(toastTexts().isEmpty()); // the automatic apply is silent on success
}

void tst_PictureDialogs::picturePick_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: taken
    const QByteArray small = plainPng(64, 48);
    QByteArray limit = small;
    limit.append(QByteArray(OsdBackgParamWidget::PIC_LIMIT - small.size(), '\0'));
    QTest::newRow("2 MiB exactly") << limit << QString();
    QTest::newRow("one byte more") << (limit + QByteArray(1, '\0')) << QStringLiteral("背景图片大小不超过2M");
    QTest::newRow("text named png") << QByteArray("not a picture at all") << QStringLiteral("图片无法读取");
    QTest::newRow("8193 wide") << plainPng(8193, 1) << QStringLiteral("背景图片宽/高不超过8192");
    QTest::newRow("good picture") << small << QString();
}

// A picked background picture is checked by size, content and header
// before anything is stored; a taken one is named by the digest of its bytes.
void tst_PictureDialogs::picturePick()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = writeFile(QStringLiteral("pick.png"), bytes);
    COSDSetDlgData data;
    OsdBackgParamWidget panel(&data);
    ModalAnswerer answerer;
    QSignalSpy changed(&panel, &OsdBackgParamWidget::SigBackgParamChanged);
    QCOMPARE(panel.takePictureFile(path), message.isEmpty());
    if (!message.isEmpty()) {
        QVERIFY2(answerer.sawMessage(message), qPrintable(answerer.messages().join('|')));
        QVERIFY(data.GetOSDParamData()->backPicMD5.empty());
        QVERIFY(data.GetOSDBackgData()->empty());
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(data.GetOSDParamData()->backPicMD5, genMD5(bytes));
    QCOMPARE(data.GetOSDParamData()->backPicName, std::string("pick"));
    QCOMPARE(*data.GetOSDBackgData(), bytes.toBase64().toStdString());
    QVERIFY(panel.pictureBox()->hasPicture());
    QCOMPARE(changed.count(), 1);
}

// Showing a record never rewrites its family, though the combo shows the
// installed twin; a size out of range is shown clamped and stored so.
void tst_PictureDialogs::shownRecordKeepsItsFamily()
{
    sOSDParam osd;
    osd.fontType = "Arial";
    osd.fontSize = 300;
    osd.alignType = (1 << e_align_right) | (1 << e_align_vcenter);
    OsdFontParamWidget panel(&osd);
    panel.InitOSDFontParam();
    QCOMPARE(osd.fontType, std::string("Arial"));
    QCOMPARE(osd.fontSize, 256);
    QVERIFY(panel.alignButton(e_align_right)->isChecked());
    QVERIFY(panel.alignButton(e_align_vcenter)->isChecked());
    QTest::mouseClick(panel.alignButton(e_align_left), Qt::LeftButton);
    QCOMPARE(osd.alignType, (1 << e_align_left) | (1 << e_align_vcenter));
}

// The wall is scaled to fit, never enlarged; a window becomes a tile at its
// scaled place, and refreshing keeps one tile per window.
void tst_PictureDialogs::previewScaleAndTiles()
{
    addScreen(1920, 1080);
    sScrnWnd wnd;
    wnd.wndID = 1;
    wnd.signalID = 0;
    wnd.curPos = QRectF(960, 540, 960, 540);
    m_model->addScrnWnd(kScrn, wnd);
    COSDSetDlgData data;
    CScrnOSDPreviewWidget preview(m_model.get(), &data);
    preview.setFixedSize(374, 266);
    preview.InitRenderParam(false);
    preview.InitRenderParam(false);
    QCOMPARE(preview.tiles().size(), 1);
    QCOMPARE(preview.tiles().first()->geometry(), QRect(187, 105, 187, 105));
    QCOMPARE(preview.scrnRectWidget()->size(), QSize(374, 210));
    QVERIFY(!preview.osdLayer());

    CScrnWidgetData small;
    sScrnBasicInfo info;
    info.scrnID = kScrn;
    info.width = 200;
    info.height = 100;
    small.addScrn(info);
    small.setCurScrnID(kScrn);
    CScrnOSDPreviewWidget oneToOne(&small, &data);
    oneToOne.setFixedSize(374, 266);
    oneToOne.InitRenderParam(false);
    QCOMPARE(oneToOne.scale(), 1.0);
    QCOMPARE(oneToOne.scrnRectWidget()->size(), QSize(200, 100));
}

// Text scrolling over a still background asks for two pictures, anything
// else for one; requests made while the renderer works collapse to the newest.
void tst_PictureDialogs::previewRequestsCollapse()
{
    addScreen(1920, 1080);
    COSDSetDlgData data;
    data.GetOSDParamData()->bAnimate = true;
    data.GetOSDParamData()->backScroll = 0;
    CScrnOSDPreviewWidget preview(m_model.get(), &data);
    preview.setFixedSize(374, 266);
    QSignalSpy back(&preview, &CScrnOSDPreviewWidget::sigGetBackClrPmp);
    QSignalSpy text(&preview, &CScrnOSDPreviewWidget::sigGetOSDPmp);
    QSignalSpy whole(&preview, &CScrnOSDPreviewWidget::sigGetOSDBackPmp);
    preview.InitRenderParam(true);
    QVERIFY(preview.osdLayer());
    QCOMPARE(back.count(), 1);
    QCOMPARE(text.count(), 1);
    QCOMPARE(whole.count(), 0);

    data.GetOSDParamData()->bAnimate = false;
    for (int i = 0; i < 5; ++i) {
        data.GetOSDParamData()->content = std::to_string(i);
        preview.updateOSDParam();
    }
    // The first answers free the renderer: only the newest record follows.
    QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, kStateWaitMs);
    QCOMPARE(whole.first().first().value<sOSDParam>().content, std::string("4"));
    QTest::qWait(100);
    QCOMPARE(preview.renderRequests(), 2);
    preview.setOSDEanble(false);
    QVERIFY(!preview.osdLayer());
}

// The family box shows the family it holds whole, "Liberation Sans" (the
// installed twin of the record's "Arial") included.
void tst_PictureDialogs::fontBoxShowsItsFamilyWhole()
{
    sOSDParam osd;
    osd.fontType = "Arial";
    OsdFontParamWidget panel(&osd);
    panel.setFixedSize(694, 152);
    panel.InitOSDFontParam();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QComboBox* box = panel.fontTypeBox();
    QCOMPARE(box->currentText(), QStringLiteral("Liberation Sans"));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = true;
    option.currentText = box->currentText();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QVERIFY2(field.width() >= box->fontMetrics().horizontalAdvance(box->currentText()),
             qPrintable(QStringLiteral("field %1 px").arg(field.width())));
    QCOMPARE(box->height(), 32);
    // The tool row still holds all nine controls inside the panel.
    QVERIFY(panel.fontSizeBox()->geometry().right() < panel.width());
}

// A window's tile shows its live picture while the signal is on line (no
// placeholder over it) and the offline picture only when it is not.
void tst_PictureDialogs::previewTilesFollowSignalState()
{
    addScreen(1920, 1080);
    const qint64 online = kSignal + 50;
    const qint64 offline = kSignal + 51;
    for (const qint64 id : {online, offline}) {
        sSignalInfo signal;
        signal.signalID = id;
        signal.status = id == online ? e_online : e_offline;
        CSignalSource::getInstance()->addSignal(signal);
        sScrnWnd wnd;
        wnd.wndID = id;
        wnd.signalID = id;
        wnd.curPos = QRectF(id == online ? 0 : 960, 0, 960, 540);
        m_model->addScrnWnd(kScrn, wnd);
    }
    COSDSetDlgData data;
    CScrnOSDPreviewWidget preview(m_model.get(), &data);
    preview.setFixedSize(374, 266);
    preview.InitRenderParam(false);
    QCOMPARE(preview.tiles().size(), 2);
    for (CSignalRenderWidget* tile : preview.tiles())
        QCOMPARE(tile->isOnline(), tile->getSignalID() == online);
}

// The wall is centred in the preview (no block of the preview left empty on
// one side only) and the OSD layer lies on the wall at its scaled place.
void tst_PictureDialogs::previewWallCentredUnderItsOsd()
{
    addScreen(1920, 1080);
    COSDSetDlgData data;
    sOSDParam* osd = data.GetOSDParamData();
    osd->x = 0;
    osd->y = 0;
    osd->w = 960;
    osd->h = 150;
    CScrnOSDPreviewWidget preview(m_model.get(), &data);
    preview.setFixedSize(374, 266);
    preview.InitRenderParam(true);
    QCOMPARE(preview.scrnRectWidget()->geometry(), QRect(0, 28, 374, 210));
    QVERIFY(preview.osdLayer());
    QCOMPARE(preview.osdLayer()->geometry(), QRect(0, 28, 187, 29));
}

// a.b.png is announced under "a.b" with its size; the query, the
// announcement and the packets share one digest; a lost packet is served
// again on request; the manager reassembles exactly the file.
void tst_PictureDialogs::basemapUploadDelivered()
{
    addScreen(1920, 1080);
    const QByteArray bytes = noisyPng(1920, 1080);
    const QString path = writeFile(QStringLiteral("a.b.png"), bytes);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}, {{"1527", "noreply"}}));
    const int packCount = PicSendJob::packCount(bytes.toBase64().size());
    QVERIFY(packCount > 2);
    QVERIFY(m_manager.ok(QStringLiteral("dropPackets"),
                         {{"id", double(kScrn)}, {"picFunc", int(e_scrn_basemap)}, {"indexes", QJsonArray{1}}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs); // the (empty) list is in
    EmissionCounter sent(dlg.observer()->picJob(), &PicSendJob::sendFinished);
    dlg.uploadFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1527), 1, kStateWaitMs);
    const QString md5 = QString::fromStdString(genMD5(bytes));
    const QJsonObject query = m_manager.bodies(1528).first();
    QCOMPARE(query.value("fileName").toString(), QStringLiteral("a.b"));
    QCOMPARE(query.value("md5").toString(), md5);
    const QJsonObject announce = m_manager.bodies(1527).first();
    for (const auto& [key, value] : {QPair<QString, QJsonValue>{"fileName", "a.b"}, {"format", 0}, {"width", 1920},
                                     {"height", 1080}, {"md5", md5}})
        QCOMPARE(announce.value(key), value);
    QCOMPARE(announce.value("scrnID").toVariant().toLongLong(), kScrn);

    QVERIFY(sent.waitFor(1));
    QTRY_COMPARE_WITH_TIMEOUT(picture(m_manager, kScrn, e_scrn_basemap).value("missing").toArray(), QJsonArray{1},
                              kStateWaitMs);
    QVERIFY(m_manager.requestResend(kScrn, e_scrn_basemap));
    const QJsonObject pic = waitForPicture(kScrn, e_scrn_basemap);
    QVERIFY(pic.value("md5Matches").toBool());
    QCOMPARE(pic.value("md5").toString(), md5);
    QCOMPARE(pic.value("bytes").toString().toLatin1(), bytes.toBase64());

    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    QVERIFY(m_manager.sendFrame(11527, QJsonObject{{"res", 0}}));
    QVERIFY(handled.wait(kStateWaitMs));
    QCOMPARE(handled.first().first().toBool(), true);
    QCOMPARE(dlg.tiles().size(), size_t(1));
    QCOMPARE(dlg.tiles().front()->getName(), std::string("a.b"));
    QCOMPARE(QString::fromStdString(dlg.tiles().front()->getMD5()), md5);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("上传成功")), kStateWaitMs);
}

// The answer to the picture's description is lost and most packets with
// it; the manager asks for the missing ones and then confirms the picture
// (10201): the upload is reported done, with its tile, and nothing warns.
void tst_PictureDialogs::basemapConfirmedAfterLostAnswer()
{
    addScreen(1920, 1080);
    const QByteArray bytes = noisyPng(1600, 900); // a picture of its own: the manager keeps what it got
    const QString path = writeFile(QStringLiteral("lost.png"), bytes);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}, {{"1527", "noreply"}}));
    const int packCount = PicSendJob::packCount(bytes.toBase64().size());
    QVERIFY(packCount > 3);
    QJsonArray lost;
    for (int i = 2; i < packCount; ++i)
        lost.append(i);
    QVERIFY(m_manager.ok(QStringLiteral("dropPackets"),
                         {{"id", double(kScrn)}, {"picFunc", int(e_scrn_basemap)}, {"indexes", lost}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs);
    EmissionCounter sent(dlg.observer()->picJob(), &PicSendJob::sendFinished);
    EmissionCounter resent(dlg.observer()->picJob(), &PicSendJob::appendFinished);
    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    ModalAnswerer answerer;
    dlg.uploadFile(path);
    QVERIFY(sent.waitFor(1));
    // Every dropped packet is missing (a busy manager may miss more: asked for too).
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QJsonArray missing = picture(m_manager, kScrn, e_scrn_basemap).value("missing").toArray();
            return std::all_of(lost.begin(), lost.end(),
                               [&missing](const QJsonValue& i) { return missing.contains(i); });
        }(),
        kStateWaitMs);

    QVERIFY(m_manager.requestResend(kScrn, e_scrn_basemap));
    QVERIFY(resent.waitFor(1));
    QVERIFY(waitForPicture(kScrn, e_scrn_basemap).value("md5Matches").toBool());
    QVERIFY(handled.isEmpty()); // nothing is decided before the manager's word
    QVERIFY(m_manager.confirmPicture(0));
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kStateWaitMs);
    QVERIFY2(handled.first().first().toBool(), qPrintable(logLines(QStringLiteral("BackgroundPic_Upload")).join('\n')));
    QCOMPARE(dlg.tiles().size(), size_t(1));
    QCOMPARE(QString::fromStdString(dlg.tiles().front()->getMD5()), QString::fromStdString(genMD5(bytes)));
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("上传成功")), kStateWaitMs);
    QVERIFY2(answerer.messages().isEmpty(), qPrintable(answerer.messages().join('|')));
}

void tst_PictureDialogs::uploadFailureLogged_data()
{
    QTest::addColumn<QJsonValue>("rule1527");
    QTest::addColumn<int>("confirmResult"); // -1: no confirmation
    QTest::addColumn<QString>("reason");
    QTest::newRow("description refused") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 1}}}}) << -1
                                         << "the manager refused the picture's description (reply 11527)";
    QTest::newRow("picture refused") << QJsonValue(QStringLiteral("noreply")) << 2
                                     << "the manager refused the picture (reply 10201, result 2)";
    QTest::newRow("no answer") << QJsonValue(QStringLiteral("noreply")) << -1
                               << "no answer from the manager within 0.5 s of the last packet";
}

// An upload that fails says so once and logs why, as a warning.
void tst_PictureDialogs::uploadFailureLogged()
{
    QFETCH(QJsonValue, rule1527);
    QFETCH(int, confirmResult);
    QFETCH(QString, reason);
    addScreen(1920, 1080);
    const QString path = writeFile(QStringLiteral("refused.png"), plainPng(320, 180, Qt::darkRed));
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}, {{"1527", rule1527}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs);
    if (confirmResult < 0 && rule1527.isString())
        dlg.setSendTimeoutSeconds(0.5);
    EmissionCounter sent(dlg.observer()->picJob(), &PicSendJob::sendFinished);
    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    ModalAnswerer answerer;
    dlg.uploadFile(path);
    QVERIFY(sent.waitFor(1));
    if (confirmResult >= 0)
        QVERIFY(m_manager.confirmPicture(confirmResult));
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kStateWaitMs);
    QCOMPARE(handled.first().first().toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.sawMessage(QStringLiteral("上传失败")), kStateWaitMs);
    QCOMPARE(answerer.messages().size(), 1);
    QVERIFY(dlg.tiles().empty());
    QTRY_VERIFY_WITH_TIMEOUT(!logLines(reason).isEmpty(), kStateWaitMs);
    QVERIFY2(logLines(reason).first().contains(QStringLiteral("[warning]")), qPrintable(logLines(reason).first()));
}

void tst_PictureDialogs::resendsServedAfterSuccess_data()
{
    QTest::addColumn<bool>("osd");
    QTest::newRow("basemap") << false;
    QTest::newRow("OSD") << true;
}

// The manager answers the description (or the OSD record) at once, before
// it has every packet; it may still ask for packets afterwards, and gets them.
void tst_PictureDialogs::resendsServedAfterSuccess()
{
    QFETCH(bool, osd);
    addScreen(1920, 1080);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}));
    qint64 id = kScrn;
    const int picFunc = osd ? e_scrn_osd : e_scrn_basemap;
    std::unique_ptr<CBgPicSetDlg> basemap;
    std::unique_ptr<CScrnOSDSetDlg> osdDlg;
    if (osd) {
        osdDlg = std::make_unique<CScrnOSDSetDlg>(m_model.get());
        QVERIFY(osdDlg->InitOSDParam(0));
        id = osdDlg->osdData()->GetOSDParamData()->osdID;
    } else {
        basemap = std::make_unique<CBgPicSetDlg>(m_model.get());
        QTRY_VERIFY_WITH_TIMEOUT(basemap->progressDialog()->ProgressIsStop(), kStateWaitMs);
    }
    QVERIFY(m_manager.ok(QStringLiteral("dropPackets"), {{"id", double(id)}, {"picFunc", picFunc}, {"indexes", QJsonArray{0}}}));
    if (osd)
        osdDlg->onOK();
    else
        basemap->uploadFile(writeFile(QStringLiteral("quick.png"), noisyPng(640, 360)));
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(osd ? QStringLiteral("应用成功") : QStringLiteral("上传成功")),
                             kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(picture(m_manager, id, picFunc).value("missing").toArray(), QJsonArray{0}, kStateWaitMs);
    QVERIFY(m_manager.requestResend(id, picFunc));
    QVERIFY(waitForPicture(id, picFunc).value("md5Matches").toBool());
}

// A 20 MiB picture is read, digested and streamed off the GUI thread: a
// GUI timer keeps firing all along.
void tst_PictureDialogs::guiStaysLiveThroughLargeUpload()
{
    addScreen(1920, 1080);
    QByteArray bytes = plainPng(800, 600);
    bytes.append(QByteArray(CBgPicSetDlg::PIC_LIMIT - bytes.size(), '\x5a'));
    const QString path = writeFile(QStringLiteral("large.png"), bytes);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}, {{"1527", "noreply"}}));
    // One packet lost keeps the manager from digesting 20 MiB (slow in Python).
    QVERIFY(m_manager.ok(QStringLiteral("dropPackets"),
                         {{"id", double(kScrn)}, {"picFunc", int(e_scrn_basemap)}, {"indexes", QJsonArray{0}}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs);
    EmissionCounter sent(dlg.observer()->picJob(), &PicSendJob::sendFinished);

    // Between two ticks the GUI thread spends little CPU (reading, hashing
    // and cutting 20 MiB there would take hundreds of milliseconds of it),
    // and it never stays away long; a busy machine may leave it unscheduled
    // for a while, which costs no CPU, so the wall-clock bound is far above
    // the normal 10 ms.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 widestGapMs = 0;
    qint64 lastCpuUs = threadCpuUs();
    qint64 widestCpuGapUs = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, this, [&] {
        widestGapMs = qMax(widestGapMs, clock.elapsed() - last);
        last = clock.elapsed();
        const qint64 cpuUs = threadCpuUs();
        widestCpuGapUs = qMax(widestCpuGapUs, cpuUs - lastCpuUs);
        lastCpuUs = cpuUs;
    });
    // A failure warning is closed and fails the test instead of waiting for
    // a click for ever.
    ModalAnswerer answerer;
    clock.start();
    tick.start();
    dlg.uploadFile(path);
    // The GUI thread is measured here, not the dialog's time limit: a slow
    // machine (a sanitizer build beside other work) may take more than its
    // 20 s to send 20 MiB, so the limit is the readiness ceiling instead.
    dlg.progressDialog()->startProgress(kStateWaitMs / 1000.0);
    QVERIFY(sent.waitFor(1));
    tick.stop();
    QVERIFY2(answerer.messages().isEmpty(), qPrintable(answerer.messages().join(' ')));
    QCOMPARE(m_manager.frameCount(1527), 1);
    QVERIFY2(widestCpuGapUs <= 100 * 1000, qPrintable(QString::number(widestCpuGapUs)));
    QVERIFY2(widestGapMs <= 2000, qPrintable(QString::number(widestGapMs)));
}

// Ten tiles are the most: the tip comes before any file dialog.
void tst_PictureDialogs::tenTilesRefuseUpload()
{
    addScreen(1920, 1080);
    QJsonArray pictures;
    const QByteArray png = plainPng(320, 180);
    for (int i = 0; i < 10; ++i)
        pictures.append(backPicRecord(i, png));
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}, {"backPics", pictures}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(10), kStateWaitMs);
    ModalAnswerer answerer;
    QMetaObject::invokeMethod(&dlg, "onUploadBkPic");
    QVERIFY(answerer.sawMessage(QStringLiteral("上传底图已到达上限10")));
    QCOMPARE(answerer.fileDialogsSeen(), 0);
}

// While the background picture is on, the wall's current picture cannot be
// deleted (nothing is sent); another one can.
void tst_PictureDialogs::currentPictureKeptWhileEnabled()
{
    addScreen(1920, 1080);
    const QByteArray png = plainPng(320, 180);
    const QJsonArray pictures{backPicRecord(0, png), backPicRecord(1, png), backPicRecord(2, png)};
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}, {"backPics", pictures}}));
    m_model->setScrnBgpicEnable(kScrn, true);
    sPicInfo current;
    current.fileName = "pic0";
    current.md5 = pictures[0].toObject().value("md5").toString().toStdString();
    m_model->setScrnCurScrnBgpic(current);
    CBgPicSetDlg dlg(m_model.get());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(3), kStateWaitMs);
    QVERIFY(dlg.tiles()[0]->isChecked()); // the current picture is selected
    ModalAnswerer answerer;
    QMetaObject::invokeMethod(&dlg, "onDeleteBkImgWidget", Q_ARG(CBkImgItem*, dlg.tiles()[0]));
    QVERIFY(answerer.sawMessage(QStringLiteral("当前底图应用中，不允许被删除")));
    QCOMPARE(m_manager.frameCount(1529), 0);
    QMetaObject::invokeMethod(&dlg, "onDeleteBkImgWidget", Q_ARG(CBkImgItem*, dlg.tiles()[2]));
    QCOMPARE(m_manager.frameCount(1529), 1);
    QCOMPARE(dlg.tiles().size(), size_t(2));
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("删除成功")), kStateWaitMs);
}

// Pressing a tile shows its fit; "平铺" then OK sends the fit list (that
// picture 2, the others unchanged) and then the choice.
void tst_PictureDialogs::fitThenApply()
{
    addScreen(1920, 1080);
    m_model->setScrnBgpicEnable(kScrn, true);
    const QByteArray png = plainPng(320, 180);
    const QJsonArray pictures{backPicRecord(0, png), backPicRecord(1, png), backPicRecord(3, png)};
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}, {"backPics", pictures}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(3), kStateWaitMs);
    QTest::mousePress(dlg.tiles()[1], Qt::LeftButton);
    QVERIFY(dlg.tiles()[1]->isChecked());
    QVERIFY(dlg.fitButton(e_show_src)->isChecked()); // stored fit of pic1
    dlg.fitButton(e_show_tile)->click();
    dlg.onOK();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1539), 1, kStateWaitMs);
    const QList<QJsonObject> frames = m_manager.frames();
    int at1540 = -1;
    int at1539 = -1;
    for (int i = 0; i < frames.size(); ++i) {
        if (frames[i].value("code").toInt() == 1540)
            at1540 = i;
        if (frames[i].value("code").toInt() == 1539)
            at1539 = i;
    }
    QVERIFY(at1540 >= 0 && at1540 < at1539);
    const QJsonArray types = frames[at1540].value("body").toObject().value("picShowType").toArray();
    QCOMPARE(types.size(), 3);
    const int expected[] = {0, e_show_tile, 0};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(types[i].toObject().value("MD5").toString(), pictures[i].toObject().value("md5").toString());
        QCOMPARE(types[i].toObject().value("showType").toInt(), expected[i]);
    }
    QCOMPARE(frames[at1539].value("body").toObject().value("MD5").toString(),
             pictures[1].toObject().value("md5").toString());
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("应用成功")), kStateWaitMs);
}

// A refused switch is told and undone on screen, with nothing more sent.
void tst_PictureDialogs::refusedSwitchRestored()
{
    addScreen(1920, 1080);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}},
                             {{"1541", QJsonObject{{"reply", QJsonObject{{"res", 1}}}}}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs);
    auto* box = dlg.findChild<QCheckBox*>();
    QVERIFY(box && !box->isChecked());
    ModalAnswerer answerer;
    box->setChecked(true);
    QVERIFY(answerer.sawMessage(QStringLiteral("底图启用设置失败")));
    QVERIFY(!box->isChecked());
    QTest::qWait(100);
    QCOMPARE(m_manager.frameCount(1541), 1);
    QCOMPARE(m_manager.frameCount(1543), 0);
}

void tst_PictureDialogs::slowSwitchFollowsTheManager_data()
{
    QTest::addColumn<bool>("osd");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("readOut"); // a read of the switch taken by the manager before the press
    QTest::newRow("OSD switch done late") << true << false << false;
    QTest::newRow("OSD switch refused late") << true << true << false;
    QTest::newRow("basemap switch done late") << false << false << false;
    QTest::newRow("basemap switch refused late") << false << true << false;
    QTest::newRow("OSD switch done late, older read out") << true << false << true;
    QTest::newRow("basemap switch done late, older read out") << false << false << true;
}

// A switch answered after its wait: "not answered yet", no failure box, the
// switch shows what was asked; the late answer reads the wall's switch
// again and the dialog shows the manager's: on when done, off (told by
// name) when refused. A read of the switch the manager took before the
// press, answered after it, never draws over what was asked.
void tst_PictureDialogs::slowSwitchFollowsTheManager()
{
    QFETCH(bool, osd);
    QFETCH(bool, refused);
    QFETCH(bool, readOut);
    addScreen(1920, 1080);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}));
    std::unique_ptr<CScrnOSDSetDlg> osdDlg;
    std::unique_ptr<CBgPicSetDlg> picDlg;
    QCheckBox* box = nullptr;
    std::unique_ptr<QSignalSpy> readBack;
    if (osd) {
        osdDlg = std::make_unique<CScrnOSDSetDlg>(m_model.get());
        QVERIFY(osdDlg->InitOSDParam(0));
        for (QCheckBox* candidate : osdDlg->findChildren<QCheckBox*>()) {
            if (candidate->text() == QStringLiteral("OSD设置"))
                box = candidate;
        }
        readBack = std::make_unique<QSignalSpy>(osdDlg->observer(), &CScrnOSDSetWidgetObserver::SigScrnOSDEnableBack);
    } else {
        picDlg = std::make_unique<CBgPicSetDlg>(m_model.get());
        QTRY_VERIFY_WITH_TIMEOUT(picDlg->progressDialog()->ProgressIsStop(), kStateWaitMs);
        box = picDlg->findChild<QCheckBox*>();
        readBack = std::make_unique<QSignalSpy>(picDlg->observer(), &CScrnBgPicSetWidgetObserver::bkPicEnableBack);
    }
    QVERIFY(box && !box->isChecked());
    const int code = osd ? 1537 : 1541;
    const int readCode = osd ? 1542 : 1543;
    if (refused)
        QVERIFY(m_manager.queueReply(code, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    // The 2000 ms wait and the manager's delay, both shortened.
    CSender::getInstance().setReplyTimeoutMs(300);
    QVERIFY(m_manager.setReplyDelay(1000));
    const auto restore = qScopeGuard([this] { m_manager.setReplyDelay(0); });

    if (readOut) {
        // As the wall page reads the switch on another client's change.
        if (osd)
            QVERIFY(CScrnOSDWidgetJob().getScrnOSDEnable(kScrn));
        else
            QVERIFY(CScrnBkPicSetWidgetJob().getCurScrnBkPicEnable(kScrn));
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(readCode) >= 1, kStateWaitMs);
    }

    ModalAnswerer boxes;
    box->click();
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("管理设备尚未应答，请稍候")), kStateWaitMs);
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
    QVERIFY(box->isChecked());
    // Looked at every few milliseconds from the press on.
    int uncheckedSeen = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!box->isChecked())
            ++uncheckedSeen;
    });
    if (!refused)
        watch.start(5);

    // The switch is read again once the wait has passed and again after the
    // late answer; until that answer the switch keeps what was asked, after
    // it the manager's word is what shows.
    QTRY_VERIFY_WITH_TIMEOUT(readBack->count() >= 1, kStateWaitMs);
    QVERIFY(m_manager.frameCount(readCode) >= 1);
    if (refused) {
        const QString text = osd ? QStringLiteral("OSD设置失败") : QStringLiteral("底图启用设置失败");
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(text), kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!box->isChecked(), kStateWaitMs);
    } else {
        // Every answer handled (the older read's, the late one), then the
        // reads they brought.
        QVERIFY(m_settle.settle());
        QVERIFY(m_settle.settle());
        QVERIFY(box->isChecked());
        QCOMPARE(uncheckedSeen, 0);
    }
    QVERIFY(boxes.messages().isEmpty());
    QCOMPARE(m_manager.frameCount(code), 1);
}

void tst_PictureDialogs::lateOsdFillsTheWaitingDialog_data()
{
    QTest::addColumn<qint64>("signalID"); // 0: the wall's OSD
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("wall OSD") << qint64(0) << true << false;
    QTest::newRow("signal logo") << kSignal << true << false;
    QTest::newRow("signal without a logo") << kSignal << false << false;
    QTest::newRow("signal logo read refused") << kSignal << false << true;
}

// The OSD read at the dialog's opening answered after its wait: "not
// answered yet", no failure box; the dialog opens with nothing to edit or
// apply, and the late answer fills it with the manager's OSD (or, for a
// signal without a logo or a refused read, starts the first apply).
void tst_PictureDialogs::lateOsdFillsTheWaitingDialog()
{
    QFETCH(qint64, signalID);
    QFETCH(bool, stored);
    QFETCH(bool, refused);
    constexpr qint64 kOsdID = 4711;
    QJsonObject installation;
    if (signalID == 0) {
        addScreen(1920, 1080);
        m_model->setCurScrnOSDID(kScrn, kOsdID);
        installation.insert("screens", QJsonArray{screenRecord(1920, 1080)});
        installation.insert("osds", QJsonArray{QJsonObject{{"osdID", double(kOsdID)}, {"scrnID", double(kScrn)},
                                                           {"content", "LATE"}, {"fontType", "Arial"}}});
    } else if (stored) {
        installation.insert("signalOsds", QJsonArray{QJsonObject{{"signalID", double(signalID)}, {"content", "LATE"},
                                                                 {"fontType", "Arial"}, {"enable", true}}});
    }
    QVERIFY(loadInstallation(installation, {{"3013", QJsonObject{{"reply", QJsonObject{{"res", 0}}}}}}));
    if (refused)
        QVERIFY(m_manager.queueReply(3012, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    // The 2000 ms wait and the manager's delay, both shortened.
    CSender::getInstance().setReplyTimeoutMs(300);
    QVERIFY(m_manager.setReplyDelay(1000));
    const auto restore = qScopeGuard([this] { m_manager.setReplyDelay(0); });
    ModalAnswerer boxes;
    CScrnOSDSetDlg dlg(signalID == 0 ? m_model.get() : nullptr);
    QVERIFY(dlg.InitOSDParam(signalID));
    QVERIFY(dlg.isAwaitingOSD());
    dlg.show();
    QVERIFY(!dlg.isInit());
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("管理设备尚未应答，请稍候")), kStateWaitMs);
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
    QPushButton* ok = nullptr;
    for (QPushButton* button : dlg.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("确定"))
            ok = button;
    QVERIFY(ok && !ok->isEnabled());
    QVERIFY(dlg.GetTipsIsVisible());

    QTRY_VERIFY_WITH_TIMEOUT(dlg.isInit(), kStateWaitMs);
    QVERIFY(!dlg.isAwaitingOSD());
    QVERIFY(ok->isEnabled());
    QVERIFY(!dlg.GetTipsIsVisible());
    if (stored && !refused) {
        QCOMPARE(dlg.osdData()->GetOSDParamData()->content, std::string("LATE"));
        QCOMPARE(m_manager.frameCount(3013), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3013), 1, kStateWaitMs);
    }
    QVERIFY(boxes.messages().isEmpty());
}

void tst_PictureDialogs::lateLogoAnswerStaysWithItsRead_data()
{
    QTest::addColumn<bool>("refused");  // the first signal's read: refused, or answered "no logo"
    QTest::addColumn<int>("waitMs");    // the second dialog's wait for its read
    QTest::newRow("no logo, inside the next read's wait") << false << 2000;
    QTest::newRow("no logo, while the next dialog waits") << false << 300;
    QTest::newRow("refusal, inside the next read's wait") << true << 2000;
    QTest::newRow("refusal, while the next dialog waits") << true << 300;
}

// A slow manager: the logo dialog of a signal without a logo is closed
// before the manager answers its read, and another signal's dialog opens.
// The first read's late answer ("no logo", or a refusal) comes while the
// second dialog waits; it names no signal and answers the first read, not
// the second: the second dialog shows its own signal's logo, applies
// nothing, and the logo on the manager stays as it was.
void tst_PictureDialogs::lateLogoAnswerStaysWithItsRead()
{
    QFETCH(bool, refused);
    QFETCH(int, waitMs);
    const QJsonObject logo{{"signalID", double(kOtherSignal)}, {"content", "OTHER"}, {"fontType", "Arial"},
                           {"enable", true}};
    QVERIFY(loadInstallation({{"signalOsds", QJsonArray{logo}}}));
    if (refused)
        QVERIFY(m_manager.queueReply(3012, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    // Every answer 1 s late, in request order; the first wait shortened.
    QVERIFY(m_manager.setReplyDelay(1000));
    CSender::getInstance().setReplyTimeoutMs(300);
    ModalAnswerer boxes;
    {
        CScrnOSDSetDlg first(nullptr);
        QVERIFY(first.InitOSDParam(kSignal));
        QVERIFY(first.isAwaitingOSD());
    }
    CSender::getInstance().setReplyTimeoutMs(waitMs);
    CScrnOSDSetDlg second(nullptr);
    QVERIFY(second.InitOSDParam(kOtherSignal));
    second.show();
    // Its own answer comes after the first read's (the manager keeps their order).
    QTRY_VERIFY_WITH_TIMEOUT(second.isInit(), kStateWaitMs);
    QVERIFY(!second.isAwaitingOSD());
    QCOMPARE(second.osdData()->GetOSDParamData()->signalID, kOtherSignal);
    QCOMPARE(second.osdData()->GetOSDParamData()->content, std::string("OTHER"));
    // Past the late answer: an apply it started would have left the
    // picture worker and reached the manager by now.
    QVERIFY(QMetaObject::invokeMethod(second.observer()->converter(), [] {}, Qt::BlockingQueuedConnection));
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(3013), 0);
    const QJsonArray logos = installed(QStringLiteral("signalOsds"));
    QCOMPARE(logos.size(), 1);
    QCOMPARE(logos.first().toObject().value("signalID").toVariant().toLongLong(), kOtherSignal);
    QCOMPARE(logos.first().toObject().value("content").toString(), QStringLiteral("OTHER"));
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

void tst_PictureDialogs::droppedOsdReadIsReadAgain_data()
{
    QTest::addColumn<qint64>("signalID"); // 0: the wall's OSD
    QTest::newRow("wall OSD") << qint64(0);
    QTest::newRow("signal logo") << kSignal;
}

// The manager drops the OSD read of a dialog being opened and answers
// everything else at once: the dialog opens waiting, told so, reads again
// at the pages' pace, and shows the manager's OSD within about 12 s.
void tst_PictureDialogs::droppedOsdReadIsReadAgain()
{
    QFETCH(qint64, signalID);
    constexpr qint64 kOsdID = 4712;
    QJsonObject installation;
    if (signalID == 0) {
        addScreen(1920, 1080);
        m_model->setCurScrnOSDID(kScrn, kOsdID);
        installation.insert("screens", QJsonArray{screenRecord(1920, 1080)});
        installation.insert("osds", QJsonArray{QJsonObject{{"osdID", double(kOsdID)}, {"scrnID", double(kScrn)},
                                                           {"content", "AGAIN"}, {"fontType", "Arial"}}});
    } else {
        installation.insert("signalOsds", QJsonArray{QJsonObject{{"signalID", double(signalID)}, {"content", "AGAIN"},
                                                                 {"fontType", "Arial"}, {"enable", true}}});
    }
    QVERIFY(loadInstallation(installation));
    const int code = signalID == 0 ? 1521 : 3012;
    QVERIFY(m_manager.queueReply(code, QStringLiteral("noreply")));
    ModalAnswerer boxes;
    QElapsedTimer opened;
    opened.start();
    CScrnOSDSetDlg dlg(signalID == 0 ? m_model.get() : nullptr);
    QVERIFY(dlg.InitOSDParam(signalID));
    QVERIFY(dlg.isAwaitingOSD());
    dlg.show();
    QTRY_VERIFY_WITH_TIMEOUT(toldNotAnsweredYet(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isInit() && !dlg.isAwaitingOSD(), kStateWaitMs);
    const qint64 filledAfterMs = opened.elapsed();
    qInfo("the OSD showed %lld ms after the dialog opened", filledAfterMs);
    // The read asked again waits behind the dropped one until the
    // connection is renewed, 8 s after that one was written.
    QVERIFY2(filledAfterMs <= 14000, qPrintable(QString::number(filledAfterMs)));
    QCOMPARE(dlg.osdData()->GetOSDParamData()->content, std::string("AGAIN"));
    QVERIFY(m_manager.frameCount(code) >= 2);
    QCOMPARE(m_manager.frameCount(signalID == 0 ? 1517 : 3013), 0);
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

void tst_PictureDialogs::waitingDialogShowsNoFamily_data()
{
    QTest::addColumn<qint64>("signalID");  // 0: the wall's OSD
    QTest::addColumn<QString>("stored");   // the family of the OSD the manager holds; empty: no logo
    QTest::addColumn<QString>("shown");    // the family box once the wait has ended
    QTest::newRow("wall OSD") << qint64(0) << QStringLiteral("DejaVu Serif") << QStringLiteral("DejaVu Serif");
    QTest::newRow("signal logo") << kSignal << QStringLiteral("DejaVu Serif") << QStringLiteral("DejaVu Serif");
    // The defaults applied: "Arial", drawn by its installed twin.
    QTest::newRow("signal without a logo") << kSignal << QString() << QStringLiteral("Liberation Sans");
}

// While the dialog waits for its OSD (the read held past its wait), the
// family box shows no family, none of this machine's as if it were the
// OSD's, and nothing can be chosen or applied. When the wait ends it shows
// the OSD's family (or the defaults' when the signal has no logo), and the
// record keeps the name the manager holds.
void tst_PictureDialogs::waitingDialogShowsNoFamily()
{
    QFETCH(qint64, signalID);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    constexpr qint64 kOsdID = 4713;
    QJsonObject installation;
    if (signalID == 0) {
        addScreen(1920, 1080);
        m_model->setCurScrnOSDID(kScrn, kOsdID);
        installation.insert("screens", QJsonArray{screenRecord(1920, 1080)});
        installation.insert("osds", QJsonArray{QJsonObject{{"osdID", double(kOsdID)}, {"scrnID", double(kScrn)},
                                                           {"content", "WAIT"}, {"fontType", stored}}});
    } else if (!stored.isEmpty()) {
        installation.insert("signalOsds", QJsonArray{QJsonObject{{"signalID", double(signalID)}, {"content", "WAIT"},
                                                                 {"fontType", stored}, {"enable", true}}});
    }
    QVERIFY(loadInstallation(installation));
    const int code = signalID == 0 ? int(host_get_scrnosd) : int(host_get_signal_osd);
    QVERIFY(m_manager.queueReply(code, QJsonObject{{"installation", true}, {"hold", true}}));
    // The 2000 ms wait, shortened.
    CSender::getInstance().setReplyTimeoutMs(300);
    ModalAnswerer boxes;
    CScrnOSDSetDlg dlg(signalID == 0 ? m_model.get() : nullptr);
    QVERIFY(dlg.InitOSDParam(signalID));
    QVERIFY(dlg.isAwaitingOSD());
    dlg.show();
    QComboBox* box = dlg.fontWidget()->fontTypeBox();
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->currentText(), QString());
    QVERIFY(!box->isEnabled());

    QCOMPARE(m_manager.release(code), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isAwaitingOSD(), kStateWaitMs);
    QCOMPARE(box->currentText(), shown);
    QVERIFY(box->isEnabled());
    QCOMPARE(QString::fromStdString(dlg.osdData()->GetOSDParamData()->fontType),
             stored.isEmpty() ? QStringLiteral("Arial") : stored);
    if (stored.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_set_signal_osd), 1, kStateWaitMs);
        QCOMPARE(m_manager.bodies(host_set_signal_osd).first().value("fontType").toString(), QStringLiteral("Arial"));
    }
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

void tst_PictureDialogs::heldLogoReadAnsweredAfterTheNextRead_data()
{
    QTest::addColumn<bool>("refused");   // the first signal's read: refused, or answered "no logo"
    QTest::addColumn<int>("closeAtMs");  // from the first dialog's opening (0: once its wait has run out)
    QTest::addColumn<int>("openAtMs");   // the second dialog opened (0: right after)
    QTest::addColumn<int>("answerAtMs"); // the held answers sent (0: promptly after the second read)
    QTest::newRow("refusal, answered right after the next read") << true << 0 << 0 << 0;
    QTest::newRow("no logo, answered right after the next read") << false << 0 << 0 << 0;
    QTest::newRow("no logo at 5 s, next dialog opened at 4.6 s") << false << 2600 << 4600 << 5000;
    QTest::newRow("refusal at 5 s, next dialog opened at 4.6 s") << true << 2600 << 4600 << 5000;
}

// A manager that holds only the logo reads (every other code answered at
// once), with the client's own 2 s wait: the logo dialog of a signal
// without a logo waits past it and is closed; another signal's dialog
// opens, and the first read's answer ("no logo", or a refusal, which name
// no signal) comes while the second read waits, followed by the second
// signal's logo. The second dialog shows its signal's logo, no logo save
// (3013) goes out, and the manager keeps that logo as it was.
void tst_PictureDialogs::heldLogoReadAnsweredAfterTheNextRead()
{
    QFETCH(bool, refused);
    QFETCH(int, closeAtMs);
    QFETCH(int, openAtMs);
    QFETCH(int, answerAtMs);
    const QJsonObject logo{{"signalID", double(kOtherSignal)}, {"content", "OTHER"}, {"fontType", "Arial"},
                           {"enable", true}};
    QVERIFY(loadInstallation({{"signalOsds", QJsonArray{logo}}}));
    // Each read answered with what the manager holds when it comes, sent
    // when released.
    const QJsonObject heldRead{{"installation", true}, {"readNow", true}, {"hold", true}};
    QVERIFY(m_manager.queueReply(
        host_get_signal_osd, refused ? QJsonObject{{"reply", QJsonObject{{"res", -1}}}, {"hold", true}} : heldRead));
    QVERIFY(m_manager.queueReply(host_get_signal_osd, heldRead));
    QElapsedTimer clock;
    clock.start();
    HeldAnswerRelease release(m_manager.controlSocketPath(), host_get_signal_osd, 2, clock, answerAtMs);
    // The operator's pace: the steps of the run come at set times.
    const auto until = [&clock](int atMs) { QTest::qWait(int(qMax<qint64>(0, atMs - clock.elapsed()))); };
    ModalAnswerer boxes;
    {
        CScrnOSDSetDlg first(nullptr);
        QVERIFY(first.InitOSDParam(kSignal));
        QVERIFY(first.isAwaitingOSD());
        first.show();
        until(closeAtMs);
        first.onReject();
    }
    until(openAtMs);
    CScrnOSDSetDlg second(nullptr);
    // Its read waits behind the first, held one: that one's answer comes
    // while the second dialog waits, and the second read goes out after it.
    release.nextAsked();
    QVERIFY(second.InitOSDParam(kOtherSignal));
    // Its logo comes after the first answer, once the read's wait has
    // returned (or half a second after that answer): what the dialog made
    // of the first answer is queued before its logo comes.
    release.releaseRest();
    second.show();
    QCOMPARE(release.waitReleased(), 2);
    // Past both answers and what they started: an apply would have left the
    // picture worker and reached the manager by the second settle.
    QVERIFY(m_settle.settle());
    QVERIFY(QMetaObject::invokeMethod(second.observer()->converter(), [] {}, Qt::BlockingQueuedConnection));
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(host_set_signal_osd), 0);
    const QJsonArray logos = installed(QStringLiteral("signalOsds"));
    QCOMPARE(logos.size(), 1);
    QCOMPARE(logos.first().toObject().value("signalID").toVariant().toLongLong(), kOtherSignal);
    QCOMPARE(logos.first().toObject().value("content").toString(), QStringLiteral("OTHER"));
    QVERIFY(second.isInit());
    QVERIFY(!second.isAwaitingOSD());
    QCOMPARE(second.osdData()->GetOSDParamData()->signalID, kOtherSignal);
    QCOMPARE(QString::fromStdString(second.osdData()->GetOSDParamData()->content), QStringLiteral("OTHER"));
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

void tst_PictureDialogs::strayNoLogoWritesNothing_data()
{
    QTest::addColumn<bool>("twice"); // A's "no logo" sent twice; else a "no logo" sent unasked
    QTest::newRow("no logo sent unasked during a held read") << false;
    QTest::newRow("another signal's no logo sent twice") << true;
}

// Signal C holds a logo. A "no logo" that is not C's (one sent unasked while
// C's read is held, or the copy of signal A's answer written just before
// C's) is taken by C's read: the dialog shows the defaults and reads C once
// more; that read's answer, C's logo, fills it. No logo save (3013) goes
// out, and the manager's logos stay as they were.
void tst_PictureDialogs::strayNoLogoWritesNothing()
{
    QFETCH(bool, twice);
    const QJsonObject logo{{"signalID", double(kSignal)}, {"content", "CEE"}, {"fontType", "Arial"}, {"enable", true}};
    QVERIFY(loadInstallation({{"signalOsds", QJsonArray{logo}}}));
    const QJsonArray logosBefore = installed(QStringLiteral("signalOsds"));
    // What the dialog logs when a "no logo" reaches one of its reads.
    const QString confirming = QStringLiteral("signal %1: the manager said it has no logo; read once more").arg(kSignal);
    const int confirmsBefore = logLines(confirming).size();
    ModalAnswerer boxes;
    if (twice) {
        QVERIFY(m_manager.answerTwice(host_get_signal_osd, true));
        // A has no logo; its dialog closes before it acts on the answer.
        CScrnOSDSetDlg first(nullptr);
        QVERIFY(first.InitOSDParam(kOtherSignal));
    } else {
        QVERIFY(m_manager.queueReply(host_get_signal_osd,
                                     QJsonObject{{"installation", true}, {"readNow", true}, {"hold", true}}));
        CSender::getInstance().setReplyTimeoutMs(300);
    }
    CScrnOSDSetDlg dlg(nullptr);
    QVERIFY(dlg.InitOSDParam(kSignal));
    dlg.show();
    if (!twice) {
        QVERIFY(dlg.isAwaitingOSD());
        QVERIFY(m_manager.sendFrame(server_send2host_signalosd, QJsonObject{{"res", 0}, {"data", QJsonObject()}}));
    }
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isInit(), kStateWaitMs);
    QVERIFY(!dlg.isAwaitingOSD());
    QCOMPARE(dlg.osdData()->GetOSDParamData()->signalID, kSignal);
    QCOMPARE(QString::fromStdString(dlg.osdData()->GetOSDParamData()->content), QStringLiteral("CEE"));
    if (!twice)
        QCOMPARE(m_manager.release(host_get_signal_osd), 1);
    // Past every answer and what it started: an apply would have left the
    // picture worker and reached the manager by the second settle.
    QVERIFY(m_settle.settle());
    QVERIFY(QMetaObject::invokeMethod(dlg.observer()->converter(), [] {}, Qt::BlockingQueuedConnection));
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(host_set_signal_osd), 0);
    QCOMPARE(installed(QStringLiteral("signalOsds")), logosBefore);
    QCOMPARE(QString::fromStdString(dlg.osdData()->GetOSDParamData()->content), QStringLiteral("CEE"));
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
    // The stray did reach the dialog's read (else nothing above was put to
    // the test): it was taken as C's "no logo" once, and C was read once more.
    QTRY_COMPARE_WITH_TIMEOUT(logLines(confirming).size(), confirmsBefore + 1, kStateWaitMs);
    int readsOfC = 0;
    for (const QJsonObject& read : m_manager.bodies(host_get_signal_osd))
        readsOfC += read.value("signalID").toVariant().toLongLong() == kSignal ? 1 : 0;
    QVERIFY2(readsOfC >= 2, qPrintable(QString::number(readsOfC)));
}

// A manager that carries out each logo read (3012) 6 s after it came and
// answers every other code at once. The operator opens the logo dialogs of
// signals C, A (no logo) and D 4.6 s apart, closing each, told "not answered
// yet", when the next opens. Each read goes out once the one before is
// answered, so A's "no logo", which names no signal, comes after D's dialog
// has waited for its own read in vain, and D's read made again waits behind
// D's first. Only the operator applies a logo: no logo save (3013) goes out,
// the manager's logos stay as they were, and D's dialog shows D's logo once
// its own read is answered.
void tst_PictureDialogs::heldLogoReadsOfThreeDialogs()
{
    constexpr int kOpenEveryMs = 4600;
    constexpr int kHeldMs = 6000;
    constexpr qint64 kSignalC = kSignal;
    constexpr qint64 kSignalA = 4203;
    constexpr qint64 kSignalD = kOtherSignal;
    const auto logo = [](qint64 signalID, const char* content) {
        return QJsonObject{
            {"signalID", double(signalID)}, {"content", content}, {"fontType", "Arial"}, {"enable", true}};
    };
    QVERIFY(loadInstallation({{"signalOsds", QJsonArray{logo(kSignalC, "CEE"), logo(kSignalD, "DEE")}}},
                             {{"3012", QJsonObject{{"installation", true}, {"delayMs", kHeldMs}}}}));
    const QJsonArray logosBefore = installed(QStringLiteral("signalOsds"));
    QCOMPARE(logosBefore.size(), 2);
    QElapsedTimer clock;
    clock.start();
    // The operator's pace: each dialog opens at its set time.
    const auto until = [&clock](qint64 atMs) { QTest::qWait(int(qMax<qint64>(0, atMs - clock.elapsed()))); };
    ModalAnswerer boxes;
    int opened = 0;
    for (const qint64 signalID : {kSignalC, kSignalA}) {
        CScrnOSDSetDlg dlg(nullptr);
        QVERIFY(dlg.InitOSDParam(signalID));
        QVERIFY(dlg.isAwaitingOSD());
        dlg.show();
        until(qint64(++opened) * kOpenEveryMs);
        dlg.onReject();
    }
    CScrnOSDSetDlg last(nullptr);
    QVERIFY(last.InitOSDParam(kSignalD));
    QVERIFY(last.isAwaitingOSD());
    last.show();
    QTRY_VERIFY_WITH_TIMEOUT(last.isInit() && !last.isAwaitingOSD(), kStateWaitMs);
    QCOMPARE(last.osdData()->GetOSDParamData()->signalID, kSignalD);
    QCOMPARE(QString::fromStdString(last.osdData()->GetOSDParamData()->content), QStringLiteral("DEE"));
    qInfo("D's logo showed %lld ms after C's dialog opened", clock.elapsed());

    // Every read answered, those made again too, and past what the answers
    // started: an apply would have left the picture worker and reached the
    // manager by the second settle.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(host_get_signal_osd), 0, kStateWaitMs);
    QVERIFY(m_settle.settle());
    QVERIFY(QMetaObject::invokeMethod(last.observer()->converter(), [] {}, Qt::BlockingQueuedConnection));
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(host_set_signal_osd), 0);
    QCOMPARE(installed(QStringLiteral("signalOsds")), logosBefore);
    QVERIFY(!last.isAwaitingOSD());
    QCOMPARE(QString::fromStdString(last.osdData()->GetOSDParamData()->content), QStringLiteral("DEE"));
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

void tst_PictureDialogs::lateQuestionAnswerDecides_data()
{
    QTest::addColumn<bool>("held");              // the manager holds the picture already
    QTest::addColumn<bool>("onlyQuestionLate");  // only the duplicate question is answered late
    QTest::newRow("a new picture, every answer 3 s late") << false << false;
    QTest::newRow("a held picture, every answer 3 s late") << true << false;
    QTest::newRow("a new picture, only the question 3 s late") << false << true;
    QTest::newRow("a held picture, only the question 3 s late") << true << true;
}

// A slow manager answers the duplicate question after the 2 s wait: the
// operator is told once that the answer is awaited, and the late answer
// decides as one in time would. A new picture is uploaded and reaches the
// manager's list within about 10 s of the press; a held one is warned about
// and not uploaded.
void tst_PictureDialogs::lateQuestionAnswerDecides()
{
    QFETCH(bool, held);
    QFETCH(bool, onlyQuestionLate);
    addScreen(1920, 1080);
    const QByteArray png = plainPng(320, 180, held ? Qt::darkBlue : Qt::darkYellow);
    const QString path = writeFile(QStringLiteral("late.png"), png);
    const QString md5 = QString::fromStdString(genMD5(png));
    QJsonArray pictures;
    if (held)
        pictures.append(heldPicRecord(QStringLiteral("late"), png));
    QJsonObject rules;
    if (onlyQuestionLate)
        rules.insert("1528", QJsonObject{{"installation", true}, {"readNow", true}, {"delayMs", kLateAnswerMs}});
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}, {"backPics", pictures}}, rules));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs); // the list is in
    QCOMPARE(dlg.tiles().size(), size_t(held ? 1 : 0));
    if (!onlyQuestionLate)
        QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    ToastLog toasts;
    ModalAnswerer boxes;
    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    QElapsedTimer pressed;
    pressed.start();
    dlg.uploadFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(toldNotAnsweredYet(), kStateWaitMs);
    QVERIFY(dlg.isAwaitingQuestion());
    QCOMPARE(m_manager.frameCount(1527), 0);
    if (held) {
        QTRY_VERIFY_WITH_TIMEOUT(boxes.sawMessage(QStringLiteral("上传底图重复")), kStateWaitMs);
        QVERIFY(m_settle.settle());
        QCOMPARE(m_manager.frameCount(1527), 0);
        QCOMPARE(m_manager.frames(201, QStringLiteral("udp")).size(), 0);
        QCOMPARE(installed(QStringLiteral("backPics")).size(), 1);
        QCOMPARE(dlg.tiles().size(), size_t(1));
        QVERIFY(handled.isEmpty());
    } else {
        // In the manager's list, with its bytes whole.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QJsonValue& value : installed(QStringLiteral("backPics"))) {
                    const QJsonObject pic = value.toObject();
                    if (pic.value("md5").toString() == md5 && !pic.value("buf").toString().isEmpty())
                        return true;
                }
                return false;
            }(),
            kStateWaitMs);
        const qint64 listedAfterMs = pressed.elapsed();
        qInfo("the picture was in the manager's list %lld ms after the press", listedAfterMs);
        QVERIFY2(listedAfterMs <= 10000, qPrintable(QString::number(listedAfterMs)));
        QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kStateWaitMs);
        QVERIFY(handled.first().first().toBool());
        QTRY_VERIFY_WITH_TIMEOUT(toasts.told(QStringLiteral("上传成功")) == 1, kStateWaitMs);
        QCOMPARE(m_manager.frameCount(1527), 1);
        QCOMPARE(m_manager.bodies(1527).first().value("md5").toString(), md5);
        QCOMPARE(dlg.tiles().size(), size_t(1));
    }
    QVERIFY(!dlg.isAwaitingQuestion());
    QCOMPARE(m_manager.frameCount(1528), 1);
    QCOMPARE(toasts.told(CUnansweredTip::tr("管理设备尚未应答，请稍候")), 1);
    QCOMPARE(boxes.messages().size(), held ? 1 : 0);
}

void tst_PictureDialogs::closedDialogUploadsNothing_data()
{
    QTest::addColumn<bool>("destroyed"); // else closed with Cancel and kept past the answer
    QTest::newRow("every answer 3 s late, Cancel") << false;
    QTest::newRow("the question held, the dialog gone") << true;
}

// The operator closes the dialog while the duplicate question of a new
// picture awaits its late answer: the answer, "not held", uploads nothing.
void tst_PictureDialogs::closedDialogUploadsNothing()
{
    QFETCH(bool, destroyed);
    addScreen(1920, 1080);
    const QString path = writeFile(QStringLiteral("closed.png"), plainPng(320, 180, Qt::darkGray));
    QJsonObject rules;
    if (destroyed)
        rules.insert("1528", QJsonObject{{"installation", true}, {"readNow", true}, {"hold", true}});
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}}, rules));
    auto dlg = std::make_unique<CBgPicSetDlg>(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg->progressDialog()->ProgressIsStop(), kStateWaitMs);
    if (!destroyed)
        QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    ModalAnswerer boxes;
    dlg->uploadFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(toldNotAnsweredYet(), kStateWaitMs);
    QVERIFY(dlg->isAwaitingQuestion());
    if (destroyed) {
        dlg.reset();
        QCOMPARE(m_manager.release(1528), 1);
    } else {
        dlg->onReject();
        QVERIFY(!dlg->isAwaitingQuestion());
    }
    // Past the late answer: the settle's marker is answered after it.
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(1528), 1);
    QCOMPARE(m_manager.frameCount(1527), 0);
    QCOMPARE(m_manager.frames(201, QStringLiteral("udp")).size(), 0);
    QVERIFY(installed(QStringLiteral("backPics")).isEmpty());
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

void tst_PictureDialogs::lateQuestionAnswerStaysWithItsQuestion_data()
{
    QTest::addColumn<bool>("firstHeld");  // the manager holds the picture asked about first
    QTest::addColumn<bool>("secondHeld"); // and the one asked about next
    QTest::newRow("a new picture's question, then a held one's") << false << true;
    QTest::newRow("a held picture's question, then a new one's") << true << false;
}

// The manager holds the answers to the duplicate questions: the first
// picture's question passes its wait, then the operator uploads a second
// picture, whose question waits for the first one's answer and passes its
// wait too. The manager answers the first question, then the second, which
// went out after that answer. Only the second one's own answer
// decides: a held second picture is warned about and never uploaded (the
// first's "not held" uploads nothing), a new one is uploaded without a
// false "already exists" (the first's "held").
void tst_PictureDialogs::lateQuestionAnswerStaysWithItsQuestion()
{
    QFETCH(bool, firstHeld);
    QFETCH(bool, secondHeld);
    addScreen(1920, 1080);
    const QByteArray firstPng = plainPng(320, 180, Qt::darkGreen);
    const QByteArray secondPng = plainPng(320, 180, Qt::darkMagenta);
    const QString firstPath = writeFile(QStringLiteral("first.png"), firstPng);
    const QString secondPath = writeFile(QStringLiteral("second.png"), secondPng);
    QJsonArray held;
    for (const auto& [isHeld, png, name] : {std::make_tuple(firstHeld, firstPng, QStringLiteral("first")),
                                            std::make_tuple(secondHeld, secondPng, QStringLiteral("second"))}) {
        if (isHeld)
            held.append(heldPicRecord(name, png));
    }
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}, {"backPics", held}},
                             {{"1528", QJsonObject{{"installation", true}, {"readNow", true}, {"hold", true}}}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(1), kStateWaitMs);
    // The answers are held: the waits need not be long.
    CSender::getInstance().setReplyTimeoutMs(300);
    ToastLog toasts;
    const QString awaited = CUnansweredTip::tr("管理设备尚未应答，请稍候");
    ModalAnswerer boxes;
    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    dlg.uploadFile(firstPath);
    QTRY_COMPARE_WITH_TIMEOUT(toasts.told(awaited), 1, kStateWaitMs);
    dlg.uploadFile(secondPath);
    QTRY_COMPARE_WITH_TIMEOUT(toasts.told(awaited), 2, kStateWaitMs);
    // The second question waits for the first one's answer.
    QCOMPARE(m_manager.frameCount(1528), 1);
    QCOMPARE(COpenRequests::getInstance().waitingCount(host_query_samepic), 1);

    // The first answer reaches the dialog; the second question goes out.
    QSignalSpy answers(dlg.observer(), &CScrnBgPicSetWidgetObserver::samePictureBack);
    QCOMPARE(m_manager.release(1528, 1), 1);
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, kStateWaitMs);
    QCoreApplication::sendPostedEvents(&dlg, QEvent::MetaCall);
    QVERIFY(dlg.isAwaitingQuestion());
    // Whatever it says, nothing is sent on it.
    QCOMPARE(m_manager.frameCount(1527), 0);
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));

    // The second question went out once the first was answered.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1528), 2, kStateWaitMs);
    QCOMPARE(m_manager.release(1528, 1), 1);
    const QString secondMD5 = QString::fromStdString(genMD5(secondPng));
    if (secondHeld) {
        QTRY_VERIFY_WITH_TIMEOUT(boxes.sawMessage(QStringLiteral("上传底图重复")), kStateWaitMs);
        QVERIFY(m_settle.settle());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kStateWaitMs);
        QVERIFY(handled.first().first().toBool());
        QVERIFY(toastTexts().contains(QStringLiteral("上传成功")));
        QVERIFY2(!boxes.sawMessage(QStringLiteral("上传底图重复")), qPrintable(boxes.messages().join('\n')));
        QCOMPARE(m_manager.bodies(1527).first().value("md5").toString(), secondMD5);
    }
    QCOMPARE(m_manager.frameCount(1528), 2);
    QCOMPARE(m_manager.frameCount(1527), secondHeld ? 0 : 1);
    QStringList stored;
    for (const QJsonValue& pic : installed(QStringLiteral("backPics")))
        stored << pic.toObject().value("md5").toString();
    QStringList expected{secondMD5};
    if (firstHeld)
        expected << QString::fromStdString(genMD5(firstPng));
    stored.sort();
    expected.sort();
    QCOMPARE(stored, expected);
    QCOMPARE(boxes.messages().size(), secondHeld ? 1 : 0);
    QVERIFY(!dlg.isAwaitingQuestion());
}

// The manager never answers the duplicate question: the operator is told
// once that the answer is awaited and, once no answer can be paired with
// the question any more, once that the manager did not answer; nothing is
// uploaded, also when the answer comes after all. Asked again and answered
// in time, the picture is uploaded.
void tst_PictureDialogs::unansweredQuestionUploadsNothing()
{
    addScreen(1920, 1080);
    const QByteArray png = plainPng(320, 180, Qt::darkRed);
    const QString path = writeFile(QStringLiteral("mute.png"), png);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}},
                             {{"1528", QJsonObject{{"installation", true}, {"readNow", true}, {"hold", true}}}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs);
    CSender::getInstance().setReplyTimeoutMs(300);
    dlg.setQuestionPatienceMs(500);
    ToastLog toasts;
    ModalAnswerer boxes;
    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    dlg.uploadFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(boxes.sawMessage(QStringLiteral("管理设备未应答，底图未上传，请重试")), kStateWaitMs);
    QVERIFY(!dlg.isAwaitingQuestion());
    QCOMPARE(m_manager.release(1528), 1);
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(1527), 0);
    QCOMPARE(boxes.messages().size(), 1);
    QCOMPARE(toasts.told(CUnansweredTip::tr("管理设备尚未应答，请稍候")), 1);

    QVERIFY(m_manager.clearReply(1528));
    CSender::getInstance().setReplyTimeoutMs(CSender::kReplyTimeoutMs);
    dlg.uploadFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kStateWaitMs);
    QVERIFY(handled.first().first().toBool());
    QCOMPARE(m_manager.frameCount(1528), 2);
    QCOMPARE(m_manager.bodies(1527).first().value("md5").toString(), QString::fromStdString(genMD5(png)));
    QCOMPARE(boxes.messages().size(), 1);
}

void tst_PictureDialogs::heldQuestionDecidesUnlessRenewed_data()
{
    QTest::addColumn<int>("heldMs");       // each duplicate question answered this long after it came
    QTest::addColumn<int>("renewAfterMs"); // unanswered this long with another behind it: the link is renewed
    QTest::addColumn<int>("patienceMs");   // the dialog's patience for its question's answer after the wait
    QTest::newRow("held 8 s, answered before a renewal") << 8000 << 10000 << 15000;
    // The patience far past the test's ceiling: told by the renewal itself.
    QTest::newRow("held 8 s, the link renewed at 5 s first") << 8000 << 5000 << 600000;
}

// The manager answers every duplicate question (1528) 8 s after it came,
// every other code at once. The operator uploads a new picture; while its
// question is awaited, another question (of another picture) is asked and
// waits behind it. Answered before any renewal, the picture's own "not
// held" decides: told once "not answered yet", then uploaded once, never
// dropped; the other question's "not held" uploads nothing more. When a
// renewal ends the question's connection first, its answer can no longer
// come: the operator is told at once that the manager did not answer, and
// nothing is uploaded, not on the other question's "not held".
void tst_PictureDialogs::heldQuestionDecidesUnlessRenewed()
{
    QFETCH(int, heldMs);
    QFETCH(int, renewAfterMs);
    QFETCH(int, patienceMs);
    const bool renewedFirst = renewAfterMs < heldMs;
    COpenRequests& requests = COpenRequests::getInstance();
    requests.setRenewTimings(renewAfterMs, COpenRequests::kRenewGapMs);
    const auto restoreTimings = qScopeGuard([&requests] { requests.setRenewTimings(-1, -1); });
    addScreen(1920, 1080);
    const QByteArray png = plainPng(320, 180, Qt::darkCyan);
    const QString path = writeFile(QStringLiteral("held8.png"), png);
    const QString md5 = QString::fromStdString(genMD5(png));
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}},
                             {{"1528", QJsonObject{{"installation", true}, {"readNow", true}, {"delayMs", heldMs}}}}));
    CBgPicSetDlg dlg(m_model.get());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.progressDialog()->ProgressIsStop(), kStateWaitMs); // the list is in
    dlg.setQuestionPatienceMs(patienceMs);
    const int linksBefore = m_manager.acceptedCount();
    ToastLog toasts;
    ModalAnswerer boxes;
    QSignalSpy handled(&dlg, &CBgPicSetDlg::uploadHandled);
    dlg.uploadFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(toldNotAnsweredYet(), kStateWaitMs);
    QVERIFY(dlg.isAwaitingQuestion());
    // Another question, of a picture the manager does not hold either: it
    // waits behind the dialog's, and its own wait runs out too.
    sQuerySameScrnPicInfo other;
    other.scrnID = kScrn;
    other.fileName = "other";
    other.MD5 = genMD5(plainPng(320, 180, Qt::darkMagenta));
    bool repeated = true;
    QCOMPARE(CSender::getInstance().querySameScrnBackPicture(other, repeated).kind(), COutcome::EKind::Unanswered);
    QVERIFY(!repeated);
    QCOMPARE(requests.waitingCount(host_query_samepic), 1);
    // The manager answers what is asked after the question: it passes the
    // question by (a renewal needs that).
    QVERIFY(CSender::getInstance().getDeviceNodeInfo(false) != COutcome::notSent());

    if (renewedFirst) {
        QTRY_VERIFY_WITH_TIMEOUT(boxes.sawMessage(QStringLiteral("管理设备未应答，底图未上传，请重试")), kStateWaitMs);
        QVERIFY(!dlg.isAwaitingQuestion());
        QCOMPARE(m_manager.acceptedCount(), linksBefore + 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, kStateWaitMs);
        QVERIFY(handled.first().first().toBool());
        QTRY_COMPARE_WITH_TIMEOUT(toasts.told(QStringLiteral("上传成功")), 1, kStateWaitMs);
        QCOMPARE(m_manager.bodies(1527).first().value("md5").toString(), md5);
    }
    // Past the other question's answer and what it could start.
    QTRY_COMPARE_WITH_TIMEOUT(requests.openCount(host_query_samepic), 0, kStateWaitMs);
    QVERIFY(m_settle.settle());
    QCOMPARE(m_manager.frameCount(1528), 2);
    QCOMPARE(m_manager.frameCount(1527), renewedFirst ? 0 : 1);
    QStringList stored;
    for (const QJsonValue& pic : installed(QStringLiteral("backPics")))
        stored << pic.toObject().value("md5").toString();
    QCOMPARE(stored, renewedFirst ? QStringList() : QStringList{md5});
    if (renewedFirst)
        QCOMPARE(m_manager.frames(201, QStringLiteral("udp")).size(), 0);
    QCOMPARE(m_manager.acceptedCount(), linksBefore + (renewedFirst ? 1 : 0));
    QCOMPARE(handled.size(), renewedFirst ? 0 : 1);
    QCOMPARE(toasts.told(CUnansweredTip::tr("管理设备尚未应答，请稍候")), 1);
    QCOMPARE(boxes.messages().size(), renewedFirst ? 1 : 0);
    QVERIFY(!dlg.isAwaitingQuestion());
}

// Opened while every answer comes 3 s late, the dialog says on its tip line
// that the picture list has not come; when it comes, the tip goes and the
// wall's current picture is chosen with its fit mode.
void tst_PictureDialogs::slowListIsAwaitedOnTheTipLine()
{
    addScreen(1920, 1080);
    const QByteArray png = plainPng(320, 180);
    const QJsonArray pictures{backPicRecord(0, png), backPicRecord(2, png)};
    const QString currentMD5 = pictures[1].toObject().value("md5").toString();
    QJsonObject screen = screenRecord(1920, 1080);
    screen.insert("curBgPic", currentMD5);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screen}}, {"backPics", pictures}}));
    sPicInfo current;
    current.fileName = "pic2";
    current.md5 = currentMD5.toStdString();
    m_model->setScrnCurScrnBgpic(current);
    QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    CBgPicSetDlg dlg(m_model.get());
    dlg.show();
    QCOMPARE(dlg.tipShown(), QStringLiteral("底图列表尚未从管理设备返回"));
    QVERIFY(dlg.tiles().empty());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(2), kStateWaitMs);
    QVERIFY(dlg.tipShown().isEmpty());
    QVERIFY(dlg.getCurItem() && dlg.getCurItem()->getMD5() == currentMD5.toStdString());
    QVERIFY(dlg.fitButton(e_show_tile)->isChecked());
}

// The operator changes the fit modes of two pictures without saving, the
// second one chosen; another client then changes the third picture's mode,
// and the list is read again. The operator's modes and choice stay, the
// third picture shows the manager's new mode, and OK saves them all.
void tst_PictureDialogs::relistKeepsUnsavedFitModes()
{
    addScreen(1920, 1080);
    const QByteArray png = plainPng(320, 180);
    // Fit modes 0, 1 and 2 on the manager.
    const QJsonArray pictures{backPicRecord(0, png), backPicRecord(1, png), backPicRecord(2, png)};
    std::vector<std::string> md5s;
    for (const QJsonValue& pic : pictures)
        md5s.push_back(pic.toObject().value("md5").toString().toStdString());
    QVERIFY(loadInstallation({{"screens", QJsonArray{screenRecord(1920, 1080)}}, {"backPics", pictures}}));
    CBgPicSetDlg dlg(m_model.get());
    QSignalSpy lists(dlg.observer(), &CScrnBgPicSetWidgetObserver::scrnBkPicBack);
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(3), kStateWaitMs);
    QTest::mousePress(dlg.tiles()[1], Qt::LeftButton);
    QVERIFY(dlg.fitButton(e_show_src)->isChecked());
    dlg.fitButton(e_show_tile)->click();
    QTest::mousePress(dlg.tiles()[2], Qt::LeftButton);
    QVERIFY(dlg.fitButton(e_show_tile)->isChecked());
    dlg.fitButton(e_show_src)->click();

    QJsonObject changed = pictures[0].toObject();
    changed.insert("showType", int(e_show_src));
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "backPics"},
                                                       {"record", changed},
                                                       {"syncType", 1539},
                                                       {"scrnID", double(kScrn)}}));
    QTRY_VERIFY_WITH_TIMEOUT(lists.size() >= 2, kStateWaitMs);
    QCOMPARE(dlg.tiles().size(), size_t(3));
    QCOMPARE(dlg.picData()->getPicShowType(md5s[0]), int(e_show_src));
    QCOMPARE(dlg.picData()->getPicShowType(md5s[1]), int(e_show_tile));
    QCOMPARE(dlg.picData()->getPicShowType(md5s[2]), int(e_show_src));
    QVERIFY(dlg.getCurItem() && dlg.getCurItem()->getMD5() == md5s[2]);
    QVERIFY(dlg.fitButton(e_show_src)->isChecked());

    ModalAnswerer boxes;
    dlg.onOK();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1539), 1, kStateWaitMs);
    std::map<std::string, int> sent;
    for (const QJsonValue& item : m_manager.bodies(1540).first().value("picShowType").toArray())
        sent[item.toObject().value("MD5").toString().toStdString()] = item.toObject().value("showType").toInt();
    const std::map<std::string, int> expected{
        {md5s[0], int(e_show_src)}, {md5s[1], int(e_show_tile)}, {md5s[2], int(e_show_src)}};
    QCOMPARE(sent, expected);
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

// A slow manager (every answer 3 s late, past the 2 s wait): OK on another
// picture with another fit saves the fit modes, which are not answered in
// time ("not answered yet", no failure), and chooses the picture all the
// same. The manager ends with both; the choice stays shown through the
// pictures read again after the late answers.
void tst_PictureDialogs::basemapOkWithSlowManagerSendsAll()
{
    addScreen(1920, 1080);
    m_model->setScrnBgpicEnable(kScrn, true);
    const QByteArray png = plainPng(320, 180);
    const QJsonArray pictures{backPicRecord(0, png), backPicRecord(1, png)};
    const QString currentMD5 = pictures[0].toObject().value("md5").toString();
    const QString chosenMD5 = pictures[1].toObject().value("md5").toString();
    QJsonObject screen = screenRecord(1920, 1080);
    screen.insert("curBgPic", currentMD5);
    screen.insert("bgPicEnable", true);
    QVERIFY(loadInstallation({{"screens", QJsonArray{screen}}, {"backPics", pictures}}));
    sPicInfo current;
    current.fileName = "pic0";
    current.md5 = currentMD5.toStdString();
    m_model->setScrnCurScrnBgpic(current);
    CBgPicSetDlg dlg(m_model.get());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.tiles().size(), size_t(2), kStateWaitMs);
    QVERIFY(dlg.tiles()[0]->isChecked());
    QTest::mousePress(dlg.tiles()[1], Qt::LeftButton);
    dlg.fitButton(e_show_tile)->click();

    QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    ModalAnswerer boxes;
    dlg.onOK();
    QTRY_VERIFY_WITH_TIMEOUT(toldNotAnsweredYet(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("应用成功")), kStateWaitMs);
    // Past every late answer and the reads they brought.
    QVERIFY(m_settle.settle());
    QJsonObject wall;
    for (const QJsonValue& value : installed(QStringLiteral("screens")))
        if (value.toObject().value("scrnID").toVariant().toLongLong() == kScrn)
            wall = value.toObject();
    QCOMPARE(wall.value("curBgPic").toString(), chosenMD5);
    for (const QJsonValue& value : installed(QStringLiteral("backPics"))) {
        const QJsonObject pic = value.toObject();
        QCOMPARE(pic.value("showType").toInt(), pic.value("md5").toString() == chosenMD5 ? int(e_show_tile) : 0);
    }
    QCOMPARE(m_manager.frameCount(1540), 1);
    QCOMPARE(m_manager.frameCount(1539), 1);
    QCOMPARE(dlg.tiles().size(), size_t(2));
    QVERIFY(dlg.getCurItem() && dlg.getCurItem()->getMD5() == chosenMD5.toStdString());
    QVERIFY(dlg.fitButton(e_show_tile)->isChecked());
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_PictureDialogs)
#include "tst_picturedialogs.moc"
