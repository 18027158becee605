// The camera tab of the environmental-control page: the direction pad's
// sectors and gestures, the zoom and restore buttons, the camera list the
// scan leaves, the preview's streams and size, and the camera login road,
// judged on the frames the fake manager receives.

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <spdlog/async_logger.h>

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/onvifipcctrldata.h"
#include "dialog/environmentalCtrl/IpcCtrl/ipccloudctrlbtn.h"
#include "dialog/environmentalCtrl/IpcCtrl/ipcctrllist.h"
#include "dialog/environmentalCtrl/IpcCtrl/ipcctrlsignalwidget.h"
#include "dialog/environmentalCtrl/IpcCtrl/ipcctrlwidget.h"
#include "dialog/environmentalCtrl/IpcCtrl/specialroundbtn.h"
#include "dialog/customUI/csignalrenderwidget.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/customUI/logindialog.h"
#include "logger/clogger.h"
#include "pagetestfixture.h"
#include "player/cframe.h"
#include "statewait.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"

namespace {

// Pad of 160 x 160: centre (79, 79), ring between radii 34 and 68.
const QPoint kCentre(79, 79);
// Each press point lies 49 pixels from the centre (79 - 30 = 49, 128 - 79 = 49), well inside the
// ring between 34 and 68, so a small change of the radii does not move it out of its sector.
const QPoint kUp(79, 30);
const QPoint kDown(79, 128);
const QPoint kLeft(30, 79);

// Builds one row of the camera table. The two stream addresses differ by camera id and by the
// ending "-main" or "-sub", which lets switchingCamerasMovesStreams tell which camera and which of
// its streams was chosen. The defaults describe a camera the user may fully control, so a row
// spells out only what makes it special.
sIPCInfo camera(qint64 id, const char* name, const char* ip, bool ptz, const char* password = "cam12345",
                int right = e_all_right)
{
    sIPCInfo info;
    info.signalID = id;
    info.name = name;
    info.ip = ip;
    info.protocolType = "onvif";
    info.isSupportPTZ = ptz;
    info.userName = "admin";
    info.password = password;
    info.right = right;
    info.mainStreamUrl = "rtsp://127.0.0.1:9/camera" + std::to_string(id) + "-main";
    info.subStreamUrl = "rtsp://127.0.0.1:9/camera" + std::to_string(id) + "-sub";
    return info;
}

// A pointer move with the left button held (or none), delivered directly.
void moveTo(QWidget* widget, const QPoint& point, bool held = true)
{
    // A move is not caused by a button, so the event names NoButton as its cause and carries the
    // held button in the state argument. sendEvent is synchronous: the widget has handled the move
    // when this function returns.
    QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Reads the whole set of module rights, changes the camera right and writes the set back, so the
// other modules keep theirs. The configuration is a singleton, so the new right outlives the
// calling test and must be put back by it.
void setCameraRight(int right)
{
    KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    rights.ipcCtrlRights = right;
    CConfig::getInstance()->setModuleRights(rights);
}

} // namespace

// The tests drive real widgets with mouse events and then count and inspect the frames the fake
// manager has recorded. In the gesture tests a short click shows up as one 2803 frame, while
// holding gives a 2804 frame with status true, followed by a second one with status false. Every
// "nothing more was sent" check therefore rests on exact counts, which init() resets.
class tst_ptzpanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void padSectors_data();
    void padSectors();
    void shortClicksSendOneStep_data();
    void shortClicksSendOneStep();
    void holdStartsAndReleaseStops();
    void leavingTheSectorStopsAtOnce();
    void stopLeavesWhileTheStartIsUnanswered();
    void restoreSendsTheAccountOnly();
    void zoomHoldLeftStopsOnce();

    void scanListsSteerableCameras();
    void previewSize_data();
    void previewSize();
    void switchingCamerasMovesStreams();
    void readOnlyKeepsThePanelDisabled();
    void refusedAccountLogsInAndSaves();

private:
    std::unique_ptr<IpcCtrlList> panelOn(const char* ip);
    QJsonObject onlyBody(int code);

    // Must stay declared before the two references below: members are initialised in declaration
    // order, and both references are taken from this object.
    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    const QTemporaryDir& m_home = m_fixture.home();
    // Shared by the panels that panelOn() builds. They receive its address, so it has to live
    // longer than they do; as a member it does, since each panel is a local of its test.
    OnvifIpcCtrlData m_data;
};

void tst_ptzpanel::initTestCase()
{
    qputenv("HOME", m_home.path().toUtf8()); // before the logger starts
    // The trailing slash is added here because the home path comes without one. The resulting file
    // is the one refusedAccountLogsInAndSaves reads back to look for passwords.
    CLogger::getInstance()->setLogPath((m_home.path() + QLatin1Char('/')).toLocal8Bit().constData());
    CLogger::getInstance()->setLogName("ptz.log");
    CLogger::getInstance()->setLogType(CLogger::SinkFile);
    CLogger::getInstance()->setLogLevel(0);
    CLogger::getInstance()->startLogger();
    // The panel needs neither a login record nor the sync observer.
    PageTestFixture::Options options;
    options.loginUserId = 0;
    options.observers.clear();
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    // The rows differ in one respect each, so that a test can tell why a camera is listed or left
    // out: no PTZ support (403), a hidden right (406), an address outside the scan's answer (407).
    // Camera 405 has its own stored password, the one the login test expects to be refused.
    CIpcSignalSource::getInstance()->refill({
        camera(401, "东门球机", "192.168.20.31", true),
        camera(402, "dome-north", "192.168.20.32", true),
        camera(403, "一楼大厅半球", "192.168.20.33", false),
        camera(405, "南门球机", "192.168.20.36", true, "cam0000"),
        camera(406, "机房云台", "192.168.20.37", true, "vqm804917", e_hide),
        camera(407, "未扫描球机", "192.168.99.7", true),
    });
    // The baseline for all tests: with full rights a selected camera enables the panel.
    // readOnlyKeepsThePanelDisabled lowers the right and returns to this value.
    setCameraRight(e_all_right);
}

void tst_ptzpanel::cleanupTestCase()
{
    m_fixture.cleanup();
}

void tst_ptzpanel::init()
{
    // Runs before each test function and each data row, so frame counts start at zero every time.
    // Without it the second row of shortClicksSendOneStep would already find the first row's 2803
    // frame.
    QVERIFY(m_manager.clearFrames());
}

// Narrows the shared camera data to one address, makes the camera found there the current one and
// builds a panel on it without the surrounding page. The caller owns the panel, which dies with
// the test's local variable.
std::unique_ptr<IpcCtrlList> tst_ptzpanel::panelOn(const char* ip)
{
    m_data.UpdateOnvifIpcIp({ip});
    const std::vector<sIPCInfo> list = m_data.getOnvifIpcList();
    // The camera is chosen before the panel is built. If no camera matches the address, the id
    // becomes 0 instead of front() being called on an empty list.
    m_data.SetCurIpcId(list.empty() ? 0 : list.front().signalID);
    auto panel = std::make_unique<IpcCtrlList>(&m_data, nullptr);
    // 40 differs from the 30 that the page sets when a camera is selected, so a stepLength of 40
    // in a frame proves that the panel's current value was sent.
    panel->SetDefaultSteplen(40);
    panel->show();
    return panel;
}

// Returns the body only if exactly one frame with this code arrived, otherwise an empty object. A
// missing number reads as 0, so a comparison with 0 would pass on that empty object; callers wait
// for a count of 1 first.
QJsonObject tst_ptzpanel::onlyBody(int code)
{
    const QList<QJsonObject> frames = m_manager.frames(code);
    return frames.size() == 1 ? frames.front().value(QStringLiteral("body")).toObject() : QJsonObject();
}

void tst_ptzpanel::padSectors_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("sector");
    QTest::newRow("up") << kUp << int(SHAPE_UP);
    QTest::newRow("down") << kDown << int(SHAPE_DOWN);
    QTest::newRow("left") << kLeft << int(SHAPE_LEFT);
    QTest::newRow("right") << QPoint(128, 79) << int(SHAPE_RIGHT);
    // Exact diagonals through the hit test's centre, (78, 78) as integer rectangles give it.
    QTest::newRow("up-right diagonal") << QPoint(78 + 35, 78 - 35) << int(SHAPE_UP);
    // Ties are settled unevenly: left takes both of its diagonals, up and down take the ones on
    // the right side, and right gets neither. The point (43, 43) is 35 pixels off in both
    // directions, about 49.5 from the centre, so it lies in the ring and only the angle decides.
    QTest::newRow("up-left diagonal") << QPoint(78 - 35, 78 - 35) << int(SHAPE_LEFT);
    QTest::newRow("down-left diagonal") << QPoint(78 - 35, 78 + 35) << int(SHAPE_LEFT);
    QTest::newRow("down-right diagonal") << QPoint(78 + 35, 78 + 35) << int(SHAPE_DOWN);
    QTest::newRow("centre disc") << kCentre << int(SHAPE_NONE);
    // About 109 pixels from the centre, far beyond the outer radius of 68.
    QTest::newRow("outside the ring") << QPoint(2, 2) << int(SHAPE_NONE);
}

void tst_ptzpanel::padSectors()
{
    QFETCH(QPoint, point);
    QFETCH(int, sector);
    IpcCloudCtrlBtn pad;
    // The hit test works from the widget's size, and the points above were worked out for 160 x
    // 160. The pad need not be shown for this.
    pad.setFixedSize(160, 160);
    QCOMPARE(int(pad.sectorAt(point)), sector);
}

void tst_ptzpanel::shortClicksSendOneStep_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::addColumn<int>("zoom");
    // Up is tilt +1 and left is pan -1; the plus button gives zoom +1. A row with three zeros
    // stands for "no frame at all", not for a frame full of zeros.
    QTest::newRow("up") << "pad" << kUp << 0 << 1 << 0;
    QTest::newRow("down") << "pad" << kDown << 0 << -1 << 0;
    QTest::newRow("left") << "pad" << kLeft << -1 << 0 << 0;
    QTest::newRow("plus") << "plus" << QPoint(30, 14) << 0 << 0 << 1;
    QTest::newRow("minus") << "minus" << QPoint(30, 14) << 0 << 0 << -1;
    QTest::newRow("centre: nothing") << "pad" << kCentre << 0 << 0 << 0;
}

void tst_ptzpanel::shortClicksSendOneStep()
{
    QFETCH(QString, control);
    QFETCH(QPoint, point);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    QFETCH(int, zoom);
    auto panel = panelOn("192.168.20.31");
    // The plus control is reached through zoomOutButton() and the minus control through
    // zoomInButton(), although plus sends zoom +1. The cast gives the branches a common type,
    // since the pad and the round buttons are different classes.
    QWidget* target = control == QLatin1String("pad")     ? static_cast<QWidget*>(panel->directionPad())
                      : control == QLatin1String("plus") ? panel->zoomOutButton()
                                                          : panel->zoomInButton();
    // The release follows the press directly, before the long-press timer can fire, so the gesture
    // counts as a click.
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
    if (pan == 0 && tilt == 0 && zoom == 0) {
        // The absence of a frame cannot be polled for, so the test waits a fixed time and then
        // checks both the step code and the hold code.
        QTest::qWait(300);
        QCOMPARE(m_manager.frameCount(2803) + m_manager.frameCount(2804), 0);
        return;
    }
    // Also guards the zero comparisons below, which an empty body would satisfy.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2803), 1, kStateWaitMs);
    const QJsonObject body = onlyBody(2803);
    QCOMPARE(body.value("pan").toInt(), pan);
    QCOMPARE(body.value("tilt").toInt(), tilt);
    QCOMPARE(body.value("zoom").toInt(), zoom);
    QCOMPARE(body.value("stepLength").toInt(), 40);
    QCOMPARE(body.value("ip").toString(), QStringLiteral("192.168.20.31"));
    QCOMPARE(body.value("username").toString(), QStringLiteral("admin"));
    QTest::qWait(250); // the long-press timer was stopped by the release
    QCOMPARE(m_manager.frameCount(2804), 0);
}

// The other half of the click test: a press that lasts past the long-press time sends a start, and
// the release sends a stop, with no single step in addition.
void tst_ptzpanel::holdStartsAndReleaseStops()
{
    auto panel = panelOn("192.168.20.31");
    IpcCloudCtrlBtn* pad = panel->directionPad();
    QTest::mousePress(pad, Qt::LeftButton, {}, kUp);
    // Waiting here is what makes the press long: the macro runs the event loop while the button
    // stays down, which lets the timer fire.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 1, kStateWaitMs);
    QJsonObject start = m_manager.frames(2804).front().value("body").toObject();
    QCOMPARE(start.value("tilt").toInt(), 1);
    QCOMPARE(start.value("status").toBool(), true);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, kUp);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 2, kStateWaitMs);
    // The stop is the later of the two frames, hence back(). It carries zero for all three axes
    // but still has the step length.
    const QJsonObject stop = m_manager.frames(2804).back().value("body").toObject();
    QCOMPARE(stop.value("pan").toInt(), 0);
    QCOMPARE(stop.value("tilt").toInt(), 0);
    QCOMPARE(stop.value("zoom").toInt(), 0);
    QCOMPARE(stop.value("status").toBool(), false);
    QCOMPARE(stop.value("stepLength").toInt(), 40);
    QCOMPARE(m_manager.frameCount(2803), 0);
}

void tst_ptzpanel::leavingTheSectorStopsAtOnce()
{
    auto panel = panelOn("192.168.20.31");
    IpcCloudCtrlBtn* pad = panel->directionPad();
    // Puts the pointer over the up sector without a button first, as a real pointer would arrive,
    // so the press starts from a hovered sector.
    moveTo(pad, kUp, false);
    QTest::mousePress(pad, Qt::LeftButton, {}, kUp);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 1, kStateWaitMs);
    // The button is still down. Crossing into the left sector ends the upward movement at once,
    // without waiting for the release.
    moveTo(pad, kLeft);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 2, kStateWaitMs);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, kLeft);
    // Gives a wrong third frame time to arrive: neither a start for the left sector nor a second
    // stop on release may follow.
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(2804), 2);
    QCOMPARE(m_manager.frameCount(2803), 0);
}

void tst_ptzpanel::stopLeavesWhileTheStartIsUnanswered()
{
    auto panel = panelOn("192.168.20.31");
    // The manager records the start but holds back its answer. This has to be set before the
    // press, otherwise the start would be answered normally and the test would prove nothing about
    // an unanswered one.
    QVERIFY(m_manager.setReply(2804, QJsonObject{{"hold", true}, {"reply", QJsonObject{{"res", 0}}}}));
    IpcCloudCtrlBtn* pad = panel->directionPad();
    QTest::mousePress(pad, Qt::LeftButton, {}, kDown);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 1, kStateWaitMs);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, kDown);
    // Recorded while the start's reply is still held back.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 2, kStateWaitMs);
    // Removes the scripted reply so that later 2804 frames are answered as usual, then lets the
    // held answer go.
    QVERIFY(m_manager.clearReply(2804));
    m_manager.release();
}

void tst_ptzpanel::restoreSendsTheAccountOnly()
{
    auto panel = panelOn("192.168.20.31");
    SpecialRoundBtn* restore = panel->restoreButton();
    QTest::mouseClick(restore, Qt::LeftButton, {}, QPoint(30, 14));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2805), 1, kStateWaitMs);
    const QJsonObject body = onlyBody(2805);
    const QStringList keys = body.keys();
    // Comparing the whole set of keys, not just the expected ones, makes an extra field such as a
    // step length fail. The parentheses around the second set keep its commas from being read as
    // macro arguments.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
             (QSet<QString>{QStringLiteral("ip"), QStringLiteral("username"), QStringLiteral("password")}));
    QCOMPARE(body.value("ip").toString(), QStringLiteral("192.168.20.31"));

    // Released outside the button: nothing.
    QTest::mousePress(restore, Qt::LeftButton, {}, QPoint(30, 14));
    // With the button held, the pointer leaves sideways before the release. The count of 1 checked
    // below is the frame from the click above.
    moveTo(restore, QPoint(200, 14));
    QTest::mouseRelease(restore, Qt::LeftButton, {}, QPoint(200, 14));
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(2805), 1);
}

void tst_ptzpanel::zoomHoldLeftStopsOnce()
{
    auto panel = panelOn("192.168.20.31");
    SpecialRoundBtn* plus = panel->zoomOutButton();
    QTest::mousePress(plus, Qt::LeftButton, {}, QPoint(30, 14));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 1, kStateWaitMs);
    QCOMPARE(m_manager.frames(2804).front().value("body").toObject().value("zoom").toInt(), 1);
    // Leaving the button while holding it stops the zoom, like leaving a sector on the pad. The
    // release outside must then add neither a second stop nor a click, and the button must return
    // to its normal look.
    moveTo(plus, QPoint(200, 14));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2804), 2, kStateWaitMs);
    QTest::mouseRelease(plus, Qt::LeftButton, {}, QPoint(200, 14));
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(2804), 2);
    QCOMPARE(m_manager.frameCount(2803), 0);
    QCOMPARE(int(plus->state()), int(e_toolNormal));
}

void tst_ptzpanel::scanListsSteerableCameras()
{
    IpcCtrlWidget page;
    page.resize(1200, 700);
    page.show();
    // Starts the scan whose request is checked next; the list is filled from the answer, so the
    // rows have to be waited for.
    page.GetWidgetData();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2801), 1, kStateWaitMs);
    QCOMPARE(onlyBody(2801), (QJsonObject{{"firstIp", ""}, {"netmask", ""}, {"netSegmentNum", 0}}));
    // Fetched again on each poll, as the list may have no model yet. The loop below may use it
    // because the wait succeeds only with a model of three rows.
    QAbstractItemModel* model = nullptr;
    // Not PTZ (403), hidden (406) and not reported by the scan (407) stay out.
    QTRY_VERIFY_WITH_TIMEOUT((model = page.cameraList()->listView()->model()) && model->rowCount() == 3, kStateWaitMs);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    // Compared as sets: the order of the rows is not part of what is checked.
    QCOMPARE(QSet<QString>(names.begin(), names.end()), (QSet<QString>{"东门球机", "dome-north", "南门球机"}));

    // The search respects case, so "Dome" finds nothing while "dome" finds one camera. It also
    // looks at addresses: the third term is the common start of .31, .32 and .36 and brings all
    // three back.
    page.OnResearchFinish(QStringLiteral("Dome"));
    QCOMPARE(page.cameraList()->listView()->model()->rowCount(), 0);
    page.OnResearchFinish(QStringLiteral("dome"));
    QCOMPARE(page.cameraList()->listView()->model()->rowCount(), 1);
    page.OnResearchFinish(QStringLiteral("192.168.20.3"));
    QCOMPARE(page.cameraList()->listView()->model()->rowCount(), 3);

    // Selecting sets the step to 30; hiding clears the selection.
    page.OnSwitchCurIpc(401);
    QCOMPARE(page.preview()->ipcName(), QStringLiteral("东门球机"));
    QCOMPARE(page.ptzPanel()->stepSlider()->value(), 30);
    QVERIFY(page.ptzPanel()->isEnabled());
    // 55 is neither the default nor a value the page sets, so it survives only if selecting the
    // same camera again is ignored; a real selection would put 30 back.
    page.ptzPanel()->SetDefaultSteplen(55);
    page.OnSwitchCurIpc(401); // the same camera again changes nothing
    QCOMPARE(page.ptzPanel()->stepSlider()->value(), 55);
    // Hiding the page drops the selection everywhere: in the preview, where the name turns into
    // dashes, in the panel and in the shared camera data.
    page.hide();
    QCOMPARE(page.preview()->ipcName(), QStringLiteral("---"));
    QVERIFY(!page.ptzPanel()->isEnabled());
    QCOMPARE(page.cameraData()->GetCurIpcId(), 0);
}

void tst_ptzpanel::previewSize_data()
{
    QTest::addColumn<QSize>("column");
    QTest::addColumn<QSize>("picture");
    // The picture keeps 16:9, rounded down. Here the width is the limit: 904 * 9 / 16 = 508.5,
    // giving 508. In the next row it is the height: 532 * 16 / 9 = 945.8, giving 945.
    QTest::newRow("narrow: full width") << QSize(1000, 700) << QSize(904, 508);
    QTest::newRow("wide: full height") << QSize(1600, 600) << QSize(945, 532);
}

void tst_ptzpanel::previewSize()
{
    QFETCH(QSize, column);
    QFETCH(QSize, picture);
    IpcCtrlSignalWidget preview;
    // Pins the label's height so that the expected sizes do not depend on the font of the machine.
    preview.findChild<QLabel*>()->setFixedHeight(20);
    preview.resize(column);
    preview.show();
    QTRY_COMPARE_WITH_TIMEOUT(preview.renderWidget()->size(), picture, kStateWaitMs);
}

void tst_ptzpanel::switchingCamerasMovesStreams()
{
    IpcCtrlSignalWidget preview;
    // This switch decides what happens to a camera that is left: with the overview open it falls
    // back to its sub stream, with it closed its address is emptied. The selected camera gets the
    // main stream in both cases.
    CConfig::getInstance()->setScrnPreviewOpen(true);
    CFrame::getInstance()->addSignal(401);
    CFrame::getInstance()->addSignal(402);
    preview.SetSignalID(401);
    preview.SetSignalID(402);
    QCOMPARE(CFrame::getInstance()->GetSignalUrl(401), std::string("rtsp://127.0.0.1:9/camera401-sub"));
    QCOMPARE(CFrame::getInstance()->GetSignalUrl(402), std::string("rtsp://127.0.0.1:9/camera402-main"));

    // Flipped while 402 is selected, so the next switch leaves 402 under the new setting and must
    // clear it instead of giving it the sub stream.
    CConfig::getInstance()->setScrnPreviewOpen(false);
    preview.SetSignalID(401);
    QVERIFY(CFrame::getInstance()->GetSignalUrl(402).empty());
    QCOMPARE(CFrame::getInstance()->GetSignalUrl(401), std::string("rtsp://127.0.0.1:9/camera401-main"));
    // Id 0 means no camera, so 401 is left without a successor and loses its stream too.
    preview.SetSignalID(0);
    QVERIFY(CFrame::getInstance()->GetSignalUrl(401).empty());
}

void tst_ptzpanel::readOnlyKeepsThePanelDisabled()
{
    // Set before the page is built, so that the page finds the lower right from the start.
    setCameraRight(e_read_only);
    IpcCtrlWidget page;
    page.show();
    // Supplies the address directly, so this test needs no scan. The camera can still be selected
    // and previewed; only steering is barred.
    page.cameraData()->UpdateOnvifIpcIp({"192.168.20.31"});
    page.OnSwitchCurIpc(401);
    QCOMPARE(page.preview()->ipcName(), QStringLiteral("东门球机"));
    QVERIFY(!page.ptzPanel()->isEnabled());
    QTest::mouseClick(page.ptzPanel()->directionPad(), Qt::LeftButton, {}, kUp);
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(2803), 0);
    // The right is global, so the tests that follow need it back.
    setCameraRight(e_all_right);
}

void tst_ptzpanel::refusedAccountLogsInAndSaves()
{
    IpcCtrlWidget page;
    page.resize(1200, 700);
    page.show();
    page.GetWidgetData();
    QTRY_VERIFY_WITH_TIMEOUT(page.cameraList()->listView()->model()
                                 && page.cameraList()->listView()->model()->rowCount() == 3,
                             kStateWaitMs);
    page.OnSwitchCurIpc(405);

    // The camera refuses the stored account: the login dialog asks for it.
    int logins = 0;
    QTimer closer;
    // The click below can lead into the dialog's own event loop. A timer still fires there, so it
    // finds the open dialog, fills it in and accepts it. It has to be running before the click.
    // Ticks without a login dialog do nothing, and the counter shows that the user was asked just
    // once.
    connect(&closer, &QTimer::timeout, this, [&logins] {
        auto* login = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
        if (!login)
            return;
        ++logins;
        login->accountEdit()->setText(QStringLiteral("admin"));
        login->passwordEdit()->setText(QStringLiteral("cam12345"));
        login->done(QDialog::Accepted);
    });
    closer.start(10);
    QTest::mouseClick(page.ptzPanel()->directionPad(), Qt::LeftButton, {}, kUp);
    // The order of the road: the step goes out with the stored account, the refusal opens the
    // dialog, 2802 tries the new account and 3035 saves it to the camera's record.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2803), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2802), 1, kStateWaitMs);
    QCOMPARE(logins, 1);
    const QJsonObject login = onlyBody(2802);
    QCOMPARE(login.value("ip").toString(), QStringLiteral("192.168.20.36"));
    QCOMPARE(login.value("password").toString(), QStringLiteral("cam12345"));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3035), 1, kStateWaitMs);
    const QJsonObject saved = onlyBody(3035);
    // Going through QVariant reads the 64-bit id whether it was sent as a JSON number or as a
    // string.
    QCOMPARE(saved.value("signalID").toVariant().toLongLong(), 405);
    QCOMPARE(saved.value("password").toString(), QStringLiteral("cam12345"));

    // Neither password reaches the log.
    // The log is written asynchronously: wait for the login's line.
    QByteArray text;
    // Each poll flushes the logger and reads the file anew. A file that cannot be opened counts as
    // empty, so the wait goes on. Requiring the success line keeps the two checks below from
    // passing on a log that has not been written yet; they look at the text of the last poll.
    QTRY_VERIFY_WITH_TIMEOUT(([this, &text] {
                                 CLogger::getInstance()->logger()->flush();
                                 QFile log(m_home.path() + QStringLiteral("/ptz.log"));
                                 text = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
                                 return text.contains("Onvif_Ipc_Ctrl_Login_Success");
                             }()),
                             kStateWaitMs);
    QVERIFY(!text.contains("cam12345"));
    QVERIFY(!text.contains("cam0000"));
}

QTEST_MAIN(tst_ptzpanel)
#include "tst_ptzpanel.moc"
