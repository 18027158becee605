// The store-filling observers: what each reply stores and announces, and the
// preview check that keeps open previews in step (on local RTSP streams).

#include "core/cconfig.h"
#include "logger/clogger.h"
#include "core/cdevicenodedata.h"
#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "net/parse/replyrecord.h"
#include "observer/ccommonobserver.h"
#include "observer/cdevicectrlobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/clocalobserver.h"
#include "observer/cmanagerloginobserver.h"
#include "player/WebMediaStream.h"
#include "player/cframe.h"
#include "player/playutils.h"
#include "statewait.h"
#include "teststreams.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Two calls with the same arguments build equal records, and the tests that repeat a reply need
// that to show no change. Without a name the id makes one, so input(1, url) is named "input 1".
sSignalInfo input(qint64 id, const QByteArray& url, const std::string& name = std::string())
{
    sSignalInfo s;
    s.signalID = id;
    s.signalName = name.empty() ? "input " + std::to_string(id) : name;
    s.streamURL = url.toStdString();
    s.status = e_online;
    return s;
}

// The name defaults from the id as in input(), so 7 gives "camera 7". Either stream may be left
// out; the preview tests use that to choose which one a camera plays.
sIPCInfo camera(qint64 id, const QByteArray& mainUrl, const QByteArray& subUrl, const std::string& name = std::string())
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name.empty() ? "camera " + std::to_string(id) : name;
    c.mainStreamUrl = mainUrl.toStdString();
    c.subStreamUrl = subUrl.toStdString();
    return c;
}

// Hands the record straight to the observer on the calling thread, so the spies and stores can be
// checked as soon as this returns. The reply is a local that dies on return, so the pointer is
// good only during the call.
void sendSignals(const std::vector<sSignalInfo>& signalList, const std::vector<sSignalGroupInfo>& groups = {})
{
    sSignalAndGroupList reply;
    reply.vSignalInfo = signalList;
    reply.vSignalGroupInfo = groups;
    CCommonObserver::getInstanceObject()->responseData(server_send2host_signalInfo, &reply, 0);
}

// The camera counterpart of sendSignals(), through the other observer, so one kind of reply can be
// sent while the other store keeps its contents.
void sendCameras(const std::vector<sIPCInfo>& cameras)
{
    sIPCInfoList reply;
    reply.vIPCInfo = cameras;
    CIpcSignalSrcObserver::getInstanceObject()->responseData(server_send2host_IPCInfo, &reply, 0);
}

// Takes a copy and orders it, so comparisons say which previews are open without relying on the
// order in which getCurRenderSignal() lists them.
std::vector<long long> sorted(std::vector<long long> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A preview that was not restarted still has its picture; a restarted one
// has none for a while.
bool hasPicture(long long id)
{
    // Only the return value counts here; the image is a scratch target and its colours are not
    // looked at.
    QImage image(4, 4, QImage::Format_ARGB32);
    return CFrame::getInstance()->getImage(id, &image);
}

} // namespace

// The observers, stores, configuration and frame store are mostly singletons, so what one test
// leaves would reach the next. cleanup() therefore runs after each test and empties them; a test
// may assume empty signal and camera stores and no open preview.
class tst_storeobservers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void signalReplyAnnouncesOnlyChanges();
    void badIdsAnnounceOnce_data();
    void badIdsAnnounceOnce();
    void previewCheckFollowsSignals();
    void previewSwitchOnlyGatesOpening();
    void cameraReplyAnnouncesOnlyChanges();
    void cameraPreviewKeepsItsStream();
    void nodeReplyAnnouncesOnlyChanges();
    void loginStoredOnlyWhenAccepted();
    void linkLost();
    void ignoresOtherCodesAndNull();
    void extractIpFromUrl_data();
    void extractIpFromUrl();

private:
    RtspTestServer m_server;
};

void tst_storeobservers::initTestCase()
{
    // Type and level are set before the logger starts. Without the variable the logger is not
    // started at all.
    if (qEnvironmentVariableIsSet("KORVANE_TEST_LOG")) {
        setLogType(CLogger::SinkConsole);
        setLogLevel(0);
        startLogger();
    }
    // Both streams must be served before a test asks for their URLs. Their solid colours differ,
    // so "red" and "blue" stand for two distinct addresses when a test needs a changed URL.
    QVERIFY(m_server.start({"red=ff0000", "blue=0000ff"}));
    CWebMediaStream::setReopenDelayMs(300);
}

// Previews go first and the stores last: the switch is turned off, what is still listed is deleted
// by id, the streams are waited for, and only then are the signals and cameras dropped.
void tst_storeobservers::cleanup()
{
    CConfig::getInstance()->setScrnPreviewOpen(false);
    // Some tests open a preview by hand with the switch off, so turning the switch off is not
    // relied on alone to close everything.
    for (long long id : getCurRenderSignal())
        deleteSignal(id);
    QVERIFY(CWebMediaStream::waitForClosedStreams(kStateWaitMs));
    // With empty stores the first reply of the next test is a change again, which is why the
    // announcement counts there start at 1.
    CSignalSource::getInstance()->refill({}, {});
    CIpcSignalSource::getInstance()->refill({});
}

void tst_storeobservers::cleanupTestCase()
{
    // Runs once after the last cleanup() and fails the run if the frame store cannot close within
    // 5000 ms.
    QVERIFY(CFrame::getInstance()->closeAll(5000));
}

// Three replies show that signals and groups are compared apart. The signal count goes 1, 1, 1 and
// the group count 1, 1, 2, as only the last reply changes a group.
void tst_storeobservers::signalReplyAnnouncesOnlyChanges()
{
    CCommonObserver* observer = CCommonObserver::getInstanceObject();
    QSignalSpy signalsBack(observer, &CCommonObserver::signalDataBack);
    QSignalSpy groupsBack(observer, &CCommonObserver::signalGroupDataBack);
    sSignalGroupInfo group;
    group.groupID = 5;
    group.groupName = "hall";
    group.vSignalID = {1, 2};

    // Both stores start empty, so this one reply is news for signals and groups alike and each is
    // announced once.
    sendSignals({input(1, ""), input(2, "")}, {group});
    QCOMPARE(signalsBack.count(), 1);
    QCOMPARE(groupsBack.count(), 1);
    QCOMPARE(CSignalSource::getInstance()->getAllSignal()->size(), size_t(2));

    sendSignals({input(1, ""), input(2, "")}, {group});
    QCOMPARE(signalsBack.count(), 1);
    QCOMPARE(groupsBack.count(), 1);

    // Id and members stay as they were; the name alone must be enough to announce the groups
    // again, without announcing the signals.
    group.groupName = "lobby";
    sendSignals({input(1, ""), input(2, "")}, {group});
    QCOMPARE(signalsBack.count(), 1);
    QCOMPARE(groupsBack.count(), 2);
}

// A reply with ids that name nothing or repeat is announced once, like any
// other; repeated at the next polls it is no change, so the pages are not
// rebuilt every 5 s.
void tst_storeobservers::badIdsAnnounceOnce_data()
{
    QTest::addColumn<std::vector<sSignalInfo>>("signalList");
    QTest::addColumn<std::vector<sSignalGroupInfo>>("groups");
    QTest::addColumn<std::vector<qint64>>("stored");

    // This valid group is the base of the others, so each differs from it in one field only.
    sSignalGroupInfo hall;
    hall.groupID = 5;
    hall.groupName = "hall";
    hall.vSignalID = {1, 2};
    sSignalGroupInfo twice = hall;
    // Keeps group id 5 but lists member 0 and names 2 and 1 twice, which after cleaning leaves the
    // same two members in another order.
    twice.vSignalID = {2, 1, 0, 2, 1};
    sSignalGroupInfo noGroup = hall;
    noGroup.groupID = 0;

    // The record with id 0 stands first, so dropping it must not shift or lose the two valid ones
    // behind it.
    QTest::newRow("signal id 0") << std::vector<sSignalInfo>{input(0, "", "zero"), input(1, ""), input(2, "")}
                                 << std::vector<sSignalGroupInfo>{hall} << std::vector<qint64>{1, 2};
    // The second record with id 1 has another name. The expected list checks only that id 1
    // appears once, not which of the two names is kept.
    QTest::newRow("repeated signal") << std::vector<sSignalInfo>{input(1, ""), input(2, ""), input(1, "", "other")}
                                     << std::vector<sSignalGroupInfo>{hall} << std::vector<qint64>{1, 2};
    // Three groups go in and one comes out: the first two share id 5 and the third has id 0.
    QTest::newRow("repeated group and members")
        << std::vector<sSignalInfo>{input(1, ""), input(2, "")} << std::vector<sSignalGroupInfo>{twice, hall, noGroup}
        << std::vector<qint64>{1, 2};
}

void tst_storeobservers::badIdsAnnounceOnce()
{
    QFETCH(std::vector<sSignalInfo>, signalList);
    QFETCH(std::vector<sSignalGroupInfo>, groups);
    QFETCH(std::vector<qint64>, stored);

    CCommonObserver* observer = CCommonObserver::getInstanceObject();
    QSignalSpy signalsBack(observer, &CCommonObserver::signalDataBack);
    QSignalSpy groupsBack(observer, &CCommonObserver::signalGroupDataBack);
    // The comparison has to hold between the cleaned reply and the cleaned store. Comparing the
    // raw reply would find a difference at each poll and the counts would be 3 instead of 1.
    for (int poll = 0; poll < 3; ++poll)
        sendSignals(signalList, groups);
    QCOMPARE(signalsBack.count(), 1);
    QCOMPARE(groupsBack.count(), 1);

    std::vector<qint64> ids;
    for (const sSignalInfo& s : CSignalSource::getInstance()->getAllSignal())
        ids.push_back(s.signalID);
    QCOMPARE(ids, stored);
    QCOMPARE(CSignalSource::getInstance()->getAllGroup()->size(), size_t(1));
    // Id 0 must find no signal even after a reply that contained one.
    QCOMPARE(CSignalSource::getInstance()->GetClipSignalID(0), qint64(0));
}

void tst_storeobservers::previewCheckFollowsSignals()
{
    // The switch must be on before the reply arrives, since the preview check opens new previews
    // only then.
    CConfig::getInstance()->setScrnPreviewOpen(true);
    sendSignals({input(1, m_server.url("red")), input(2, m_server.url("red"))});
    // The preview is listed as soon as the reply is handled, so this is checked at once; its
    // picture arrives later over RTSP and has to be waited for.
    QCOMPARE(sorted(getCurRenderSignal()), (std::vector<long long>{1, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(hasPicture(1) && hasPicture(2), kStateWaitMs);

    // A vanished input closes its preview; a changed URL restarts it.
    sendSignals({input(2, m_server.url("blue"))});
    // Input 1 is absent from the reply and goes; input 2 stays listed, now with the blue address
    // instead of the red one.
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{2});
    QCOMPARE(GetSignalUrl(2), m_server.url("blue").toStdString());

    // A camera's preview is not the signal observer's to close.
    sendCameras({camera(9, m_server.url("red"), "")});
    QCOMPARE(sorted(getCurRenderSignal()), (std::vector<long long>{2, 9}));
    // Camera 9 is not in this signal list, yet only the signal observer's own previews are matched
    // against it: 2 stays, 3 opens and 9 is left alone.
    sendSignals({input(2, m_server.url("blue")), input(3, m_server.url("red"))});
    QCOMPARE(sorted(getCurRenderSignal()), (std::vector<long long>{2, 3, 9}));
}

// The switch decides whether new previews open, not whether existing ones are kept in step with
// their URL.
void tst_storeobservers::previewSwitchOnlyGatesOpening()
{
    CConfig::getInstance()->setScrnPreviewOpen(true);
    sendSignals({input(1, m_server.url("red"))});
    CConfig::getInstance()->setScrnPreviewOpen(false);
    QVERIFY(getCurRenderSignal().empty()); // switching off closes them
    // Reopens input 1 by hand, since turning the switch off has just closed it. The next reply
    // then finds one open preview while the switch is off.
    addSignal(1);

    // Off: a new input gets no preview, a changed URL still restarts.
    sendSignals({input(1, m_server.url("blue")), input(4, m_server.url("red"))});
    // Input 4 is new and stays closed, while input 1 remains open and has moved from the red
    // address to the blue one.
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{1});
    QCOMPARE(GetSignalUrl(1), m_server.url("blue").toStdString());
}

void tst_storeobservers::cameraReplyAnnouncesOnlyChanges()
{
    CIpcSignalSrcObserver* observer = CIpcSignalSrcObserver::getInstanceObject();
    QSignalSpy back(observer, &CIpcSignalSrcObserver::ipcSignalDataBack);
    // The shared name makes the order of the stored list depend on the tie rule alone.
    sendCameras({camera(7, "", "", "same"), camera(8, "", "", "same")});
    QCOMPARE(back.count(), 1);
    // Equal names stand in the reverse of the reply's order.
    const auto list = CIpcSignalSource::getInstance()->getIpcSignalSrcList();
    QCOMPARE(list->size(), size_t(2));
    QCOMPARE(list->at(0).signalID, qint64(8));

    sendCameras({camera(7, "", "", "same"), camera(8, "", "", "same")});
    QCOMPARE(back.count(), 1);
    // The ids are unchanged, so this shows that a new name by itself counts as a change.
    sendCameras({camera(7, "", "", "renamed"), camera(8, "", "", "same")});
    QCOMPARE(back.count(), 2);
}

// Follows two cameras through four replies to show when a preview is restarted. A kept picture
// right after a reply means no restart; GetSignalUrl() tells which stream is played.
void tst_storeobservers::cameraPreviewKeepsItsStream()
{
    CConfig::getInstance()->setScrnPreviewOpen(true);
    // 11: main and sub stream; 12: main only.
    sendCameras({camera(11, m_server.url("red"), m_server.url("blue")), camera(12, m_server.url("red"), "")});
    QCOMPARE(sorted(getCurRenderSignal()), (std::vector<long long>{11, 12}));
    // The sub stream is preferred, and camera 12, which has none, falls back to its main stream.
    QCOMPARE(GetSignalUrl(11), m_server.url("blue").toStdString());
    QCOMPARE(GetSignalUrl(12), m_server.url("red").toStdString());
    // Camera 11 moves from blue to red here. The choice has to outlive later replies, which still
    // list blue as its sub stream.
    CFrame::getInstance()->SetUrlType(11, true); // the operator chose the main stream
    QTRY_VERIFY_WITH_TIMEOUT(hasPicture(11) && hasPicture(12), kStateWaitMs);

    // Another camera changes: neither preview restarts (both keep their picture).
    sendCameras({camera(11, m_server.url("red"), m_server.url("blue")), camera(12, m_server.url("red"), ""),
                 camera(13, "", "")});
    // Checked straight after the reply, while a restarted preview would still be without a
    // picture.
    QVERIFY(hasPicture(11));
    QVERIFY(hasPicture(12));
    QCOMPARE(GetSignalUrl(11), m_server.url("red").toStdString());

    // A changed main stream restarts a camera that plays it; a changed sub
    // stream leaves a camera alone whose operator chose the main one.
    sendCameras({camera(11, m_server.url("red"), m_server.url("red")), camera(12, m_server.url("blue"), "")});
    // Camera 12 plays its main stream, which went from red to blue, so it restarts and has no
    // picture yet. Only the sub stream of camera 11 changed, and that is not what it plays.
    QCOMPARE(GetSignalUrl(12), m_server.url("blue").toStdString());
    QVERIFY(!hasPicture(12));
    QCOMPARE(GetSignalUrl(11), m_server.url("red").toStdString());
    QVERIFY(hasPicture(11));
    // A vanished camera closes.
    sendCameras({camera(11, m_server.url("red"), m_server.url("red"))});
    // The list still holds 11 with the same streams, so only 12 closes.
    QCOMPARE(getCurRenderSignal(), std::vector<long long>{11});
}

void tst_storeobservers::nodeReplyAnnouncesOnlyChanges()
{
    // A local observer is enough here; the spy must be connected before the first reply to catch
    // its announcement.
    CDeviceCtrlObserver observer;
    QSignalSpy back(&observer, &CDeviceCtrlObserver::deviceNodeDataBack);
    sDeviceNodeList reply;
    sDeviceNodeInfo node;
    node.deviceID = 3;
    node.deviceIP = "192.0.2.3";
    node.name = "decoder";
    reply.vDeviceNode = {node};
    observer.responseData(server_send2host_deviceNode, &reply, 0);
    QCOMPARE(back.count(), 1);
    observer.responseData(server_send2host_deviceNode, &reply, 0);
    QCOMPARE(back.count(), 1);
    // The record is changed in place after the call, and the observer must notice, so it has to
    // compare against what it stored and not against this same object.
    reply.vDeviceNode.front().name = "renamed";
    observer.responseData(server_send2host_deviceNode, &reply, 0);
    QCOMPARE(back.count(), 2);
}

// Both answers are announced so that the login page can react, but only the accepted one may
// replace the stored login.
void tst_storeobservers::loginStoredOnlyWhenAccepted()
{
    CManagerLoginObserver observer;
    QSignalSpy back(&observer, &CManagerLoginObserver::sigLoginReturn);
    sManagerLoginInfo accepted;
    accepted.loginStatus = login_successed;
    accepted.userID = 77;
    accepted.role = e_operator;
    observer.responseData(server_send2host_login, &accepted, 0);
    QCOMPARE(CConfig::getInstance()->getUserID(), qint64(77));

    // A refusal (with role 0, which would grant every right) changes nothing.
    sManagerLoginInfo refused;
    refused.loginStatus = login_psw_error;
    refused.userID = 0;
    refused.role = 0;
    // The result argument is 0 here too: the refusal stands only in loginStatus, so the observer
    // has to look at that field before storing.
    observer.responseData(server_send2host_login, &refused, 0);
    // Had the refusal been stored, the user id would now be 0.
    QCOMPARE(CConfig::getInstance()->getUserID(), qint64(77));
    QCOMPARE(back.count(), 2);
    QCOMPARE(back.at(0).at(0).toInt(), int(login_successed));
    QCOMPARE(back.at(1).at(0).toInt(), int(login_psw_error));
}

void tst_storeobservers::linkLost()
{
    QSignalSpy lost(CLocalObserver::getInstanceObject(), &CLocalObserver::sigDisconnect);
    // The event carries no data of its own, but a null record is ignored, so some record has to be
    // passed along.
    sResultOnly placeholder;
    CLocalObserver::getInstanceObject()->responseData(host_disconnect_state, &placeholder, 0);
    QCOMPARE(lost.count(), 1);
}

// Each observer gets its own code with a null record and a foreign code with a real one. Neither
// may be announced, and the record under the foreign code must not be read as if it were the
// observer's own type.
void tst_storeobservers::ignoresOtherCodesAndNull()
{
    QSignalSpy signalsBack(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack);
    QSignalSpy lost(CLocalObserver::getInstanceObject(), &CLocalObserver::sigDisconnect);
    sSignalAndGroupList reply;
    reply.vSignalInfo = {input(1, "")};
    CCommonObserver::getInstanceObject()->responseData(server_send2host_signalInfo, nullptr, 0);
    CCommonObserver::getInstanceObject()->responseData(server_send2host_IPCInfo, &reply, 0);
    CLocalObserver::getInstanceObject()->responseData(server_send2host_login, &reply, 0);
    CLocalObserver::getInstanceObject()->responseData(host_disconnect_state, nullptr, 0);
    QCOMPARE(signalsBack.count(), 0);
    QCOMPARE(lost.count(), 0);
    QVERIFY(CSignalSource::getInstance()->getAllSignal()->empty());
}

void tst_storeobservers::extractIpFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("ip");
    // The user part in front and the port behind are cut off.
    QTest::newRow("rtsp") << "rtsp://admin:x@192.0.2.10:554/s" << "192.0.2.10";
    // An address outside a URL is not recognised, so the result is empty and not the text itself.
    QTest::newRow("only an address") << "192.0.2.10" << "";
    // A host name is not resolved; only a numeric address is returned.
    QTest::newRow("none") << "rtsp://camera/s" << "";
}

void tst_storeobservers::extractIpFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, ip);
    // Called without an observer object, as the function is static; the text is converted to
    // std::string and back around it.
    QCOMPARE(QString::fromStdString(CIpcSignalSrcObserver::extractIpFromUrl(url.toStdString())), ip);
}

// A core application is enough, as the tests use QImage but no windows, and it provides the event
// loop that the timed waits need.
QTEST_GUILESS_MAIN(tst_storeobservers)
#include "tst_storeobservers.moc"
