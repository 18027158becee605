// Replies end to end: the fake manager sends real frames over loopback, the
// link's socket thread cuts and dispatches them, and a registered observer
// receives the decoded records; a waiting caller is released after it.

#include "tst_replyparsers_recorder.h"

#include "core/cscrnwidgetdata.h"
#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnwidgetobserver.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "testlink.h"

#include <QScopeGuard>
#include <QtTest>

namespace {

std::vector<Notification> of(const RecordingObserver& observer, int code)
{
    std::vector<Notification> found;
    for (const Notification& n : observer.snapshot()) {
        if (n.cmd == code)
            found.push_back(n);
    }
    return found;
}

} // namespace

class TestReplyDelivery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pushedListReachesObserver();
    void waiterResumesAfterObserversHaveTheRecord();
    void failedResultReachesOnlyTheWaiter();
    void cameraSignalReplyReleasesOneWait();
    void unreadableReplyReleasesNobody();
    void misshapenWallKeepsItsWindows();
    void nullListsEmptyTheWall();
    void presetsDeletedElsewhereAreCleared_data();
    void presetsDeletedElsewhereAreCleared();

private:
    // Sends request `code` with an empty body and waits for its reply.
    // Sends a request of that code and waits for its answer; `wallRead`: a
    // read of that wall's list, followed by the read watch as the sender's
    // reads are.
    int requestAndWait(int code, int timeoutMs = 2000, qint64 wallRead = 0);

    FakeManagerProcess m_manager;
    CTcpclient* m_link = nullptr;
    RecordingObserver m_observer;
};

void TestReplyDelivery::initTestCase()
{
    CAutoSync::getInstance(); // installs the sync observer that releases waits
    CObserverContainer::getInstance().addObserver(&m_observer);
}

void TestReplyDelivery::init()
{
    // Reads noted by an earlier test must not take this test's replies: the
    // watch starts clean, as after a lost link.
    CReadWatch::getInstance()->replied(host_disconnect_state, nullptr, 0);
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    m_link = new CTcpclient;
    m_link->setTimings(fastLinkTimings());
    m_link->ConnectTcpLink(QStringLiteral("127.0.0.1"), m_manager.tcpPort());
    QVERIFY(m_link->waitForLink(3000));
    m_observer.clear();
}

void TestReplyDelivery::cleanup()
{
    delete m_link;
    m_link = nullptr;
    m_manager.stop();
}

int TestReplyDelivery::requestAndWait(int code, int timeoutMs, qint64 wallRead)
{
    sSyncInfo sync;
    sync.cmd = replyCode(code);
    sync.timeout = timeoutMs;
    if (wallRead != 0) {
        sync.scrnID = wallRead;
        sync.command = false;
        sync.pairedByWall = true;
    }
    const QByteArray body = wallRead != 0 ? "{\"scrnID\":" + QByteArray::number(wallRead) + "}" : QByteArray("{}");
    const QByteArray frame = FrameHeader::build(code, 0, body);
    // Armed before sending, so a fast reply is not missed.
    const COpenRequests::sTicket ticket = CAutoSync::getInstance().arm(sync, frame);
    if (wallRead != 0)
        CReadWatch::getInstance()->sent(code, wallRead, ticket.serial, timeoutMs);
    if (ticket.handOverNow && m_link->SendData(frame.constData(), frame.size(), ticket.serial) != e_send_successed)
        return -2;
    return CAutoSync::getInstance().wait();
}

void TestReplyDelivery::pushedListReachesObserver()
{
    const QJsonObject screen{{"scrnID", 3}, {"name", "大屏"}, {"width", 3840},
                             {"wndInfo", QJsonArray{QJsonObject{{"wndID", 101}, {"isLocked", true}}}}};
    QVERIFY(m_manager.sendFrame(server_send2host_scrnlist,
                                QJsonObject{{"res", 0}, {"data", QJsonArray{QJsonObject(), screen}}}));
    QTRY_COMPARE_WITH_TIMEOUT(int(of(m_observer, server_send2host_scrnlist).size()), 1, kStateWaitMs);
    const Notification n = of(m_observer, server_send2host_scrnlist).front();
    QCOMPARE(n.res, 0);
    const auto* list = n.as<sScrnInfoList>();
    QVERIFY(list);
    QCOMPARE(count(list->vScrnInfo), 1);
    QCOMPARE(qint64(list->vScrnInfo[0].scrnID), qint64(3));
    QCOMPARE(qs(list->vScrnInfo[0].name), QStringLiteral("大屏"));
    QCOMPARE(count(list->vScrnInfo[0].vScrnWndInfo), 1);
    QVERIFY(list->vScrnInfo[0].vScrnWndInfo[0].bLocked);
}

void TestReplyDelivery::waiterResumesAfterObserversHaveTheRecord()
{
    const QJsonObject camera{{"signalID", 301}, {"name", "门口"}, {"mainStream", "rtsp://10.0.1.2/main"}};
    QVERIFY(m_manager.setReplyBody(host_IPCInfo, QJsonObject{{"res", 0}, {"data", QJsonArray{camera}}}));
    QCOMPARE(requestAndWait(host_IPCInfo), 0);
    // No QTRY: the observers ran before the waiter was released.
    const auto seen = of(m_observer, server_send2host_IPCInfo);
    QCOMPARE(int(seen.size()), 1);
    const auto* cameras = seen.front().as<sIPCInfoList>();
    QVERIFY(cameras);
    QCOMPARE(count(cameras->vIPCInfo), 1);
    QCOMPARE(qint64(cameras->vIPCInfo[0].signalID), qint64(301));
    QCOMPARE(qs(cameras->vIPCInfo[0].mainStreamUrl), QStringLiteral("rtsp://10.0.1.2/main"));
}

void TestReplyDelivery::failedResultReachesOnlyTheWaiter()
{
    QVERIFY(m_manager.setReplyBody(host_get_scrnlist, QJsonObject{{"res", 3}}));
    QCOMPARE(requestAndWait(host_get_scrnlist), 3);
    QCOMPARE(int(of(m_observer, server_send2host_scrnlist).size()), 0);

    // A result-only reply reaches the observers whatever its result.
    QVERIFY(m_manager.setReplyBody(host_delete_scrn, QJsonObject{{"res", 7}}));
    QCOMPARE(requestAndWait(host_delete_scrn), 7);
    const auto seen = of(m_observer, server_send2host_delete_screen);
    QCOMPARE(int(seen.size()), 1);
    QCOMPARE(seen.front().res, 7);
    QVERIFY(seen.front().as<sResultOnly>());
}

void TestReplyDelivery::cameraSignalReplyReleasesOneWait()
{
    QVERIFY(m_manager.setReplyBody(host_create_ipcSignal, QJsonObject{{"res", 0}}));
    QCOMPARE(requestAndWait(host_create_ipcSignal), 0);
    // A second copy of the same frame would release this next wait at once.
    sSyncInfo next;
    next.cmd = server_send2host_create_ipcSignal;
    next.timeout = 300;
    CAutoSync::getInstance().arm(next);
    QCOMPARE(CAutoSync::getInstance().wait(), CAutoSync::kNoAnswer);
    QCOMPARE(int(of(m_observer, server_send2host_create_ipcSignal).size()), 1);
}

void TestReplyDelivery::unreadableReplyReleasesNobody()
{
    QVERIFY(m_manager.setReply(host_deviceNode, QJsonObject{{"replyText", "{\"res\":0,"}}));
    QCOMPARE(requestAndWait(host_deviceNode, 300), -1);
    QCOMPARE(int(of(m_observer, server_send2host_deviceNode).size()), 0);
}

// A wall reply whose windows and split lines each arrive as one object
// instead of a list must not blank the wall: the waiting read fails and the
// workspace keeps what it shows.
void TestReplyDelivery::misshapenWallKeepsItsWindows()
{
    CScrnWidgetData wall;
    CScrnWidgetObserver wallObserver(&wall);
    CObserverContainer::getInstance().addObserver(&wallObserver);
    const auto unregister = qScopeGuard([&wallObserver] {
        CObserverContainer::getInstance().removeObserver(&wallObserver);
    });
    const QJsonObject group{{"scrnID", 3}, {"name", "A"}};
    QVERIFY(m_manager.sendFrame(server_send2host_scrn_basic_list,
                                QJsonObject{{"res", 0}, {"data", QJsonArray{group}}}));
    QTRY_COMPARE_WITH_TIMEOUT(int(of(m_observer, server_send2host_scrn_basic_list).size()), 1, kStateWaitMs);

    const QJsonObject window{{"wndID", 101}, {"signalID", 7}, {"x", 0}, {"y", 0}, {"w", 1920}, {"h", 1080}};
    const QJsonObject line{{"direction", 0}, {"pos", 1920}};
    QJsonObject screen = group;
    screen["width"] = 3840;
    screen["height"] = 2160;
    screen["wndInfo"] = QJsonArray{window};
    screen["splitLine"] = QJsonArray{line};
    QVERIFY(m_manager.setReplyBody(host_get_onescrn, QJsonObject{{"res", 0}, {"data", screen}}));
    QCOMPARE(requestAndWait(host_get_onescrn, 2000, 3), 0);
    QCOMPARE(wall.getScrnWndPos(3, 101), QRectF(0, 0, 1920, 1080));

    screen["wndInfo"] = window;
    screen["splitLine"] = line;
    QVERIFY(m_manager.setReplyBody(host_get_onescrn, QJsonObject{{"res", 0}, {"data", screen}}));
    QCOMPARE(requestAndWait(host_get_onescrn, 2000, 3), int(KORV_FAILED));
    QCOMPARE(wall.getScrnWnd(3).size(), 1);
    QCOMPARE(wall.getScrnWndPos(3, 101), QRectF(0, 0, 1920, 1080));
    std::vector<int> verti;
    std::vector<int> hori;
    wall.getSplitLinePos(3, verti, hori);
    QCOMPARE(verti, std::vector<int>{1920});
}

// Many managers send null for an empty list. A wall whose windows were closed
// elsewhere comes back with no windows and null split lines: the workspace
// clears both; a window opened later beside null split lines is shown.
void TestReplyDelivery::nullListsEmptyTheWall()
{
    CScrnWidgetData wall;
    CScrnWidgetObserver wallObserver(&wall);
    CObserverContainer::getInstance().addObserver(&wallObserver);
    const auto unregister =
        qScopeGuard([&wallObserver] { CObserverContainer::getInstance().removeObserver(&wallObserver); });
    const QJsonObject group{{"scrnID", 3}, {"name", "A"}};
    QVERIFY(
        m_manager.sendFrame(server_send2host_scrn_basic_list, QJsonObject{{"res", 0}, {"data", QJsonArray{group}}}));
    QTRY_COMPARE_WITH_TIMEOUT(int(of(m_observer, server_send2host_scrn_basic_list).size()), 1, kStateWaitMs);

    const QJsonObject window{{"wndID", 101}, {"signalID", 7}, {"x", 0}, {"y", 0}, {"w", 1920}, {"h", 1080}};
    QJsonObject screen = group;
    screen["width"] = 3840;
    screen["height"] = 2160;
    screen["wndInfo"] = QJsonArray{window};
    screen["splitLine"] =
        QJsonArray{QJsonObject{{"direction", 0}, {"pos", 1920}}, QJsonObject{{"direction", 1}, {"pos", 1080}}};
    QVERIFY(m_manager.setReplyBody(host_get_onescrn, QJsonObject{{"res", 0}, {"data", screen}}));
    QCOMPARE(requestAndWait(host_get_onescrn, 2000, 3), 0);
    QCOMPARE(wall.getScrnWnd(3).size(), 1);
    std::vector<int> verti;
    std::vector<int> hori;
    wall.getSplitLinePos(3, verti, hori);
    QCOMPARE(verti, std::vector<int>{1920});
    QCOMPARE(hori, std::vector<int>{1080});

    screen["wndInfo"] = QJsonArray();
    screen["splitLine"] = QJsonValue(QJsonValue::Null);
    QVERIFY(m_manager.setReplyBody(host_get_onescrn, QJsonObject{{"res", 0}, {"data", screen}}));
    QCOMPARE(requestAndWait(host_get_onescrn, 2000, 3), 0);
    QVERIFY(wall.getScrnWnd(3).isEmpty());
    verti.clear();
    hori.clear();
    wall.getSplitLinePos(3, verti, hori);
    QVERIFY(verti.empty());
    QVERIFY(hori.empty());

    screen["wndInfo"] = QJsonArray{QJsonObject{{"wndID", 102}, {"signalID", 8}, {"w", 960}, {"h", 540}}};
    QVERIFY(m_manager.setReplyBody(host_get_onescrn, QJsonObject{{"res", 0}, {"data", screen}}));
    QCOMPARE(requestAndWait(host_get_onescrn, 2000, 3), 0);
    QCOMPARE(wall.getScrnWnd(3).size(), 1);
    QCOMPARE(wall.getScrnWndPos(3, 102), QRectF(0, 0, 960, 540));
}

// Every preset of the shown wall deleted elsewhere: the manager's preset list
// comes back without its lists, or with them null; the wall then shows no
// presets and no preset groups.
void TestReplyDelivery::presetsDeletedElsewhereAreCleared_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::newRow("lists left out") << QJsonValue(QJsonObject());
    QTest::newRow("lists null") << QJsonValue(
        QJsonObject{{"sceneGroupInfo", QJsonValue(QJsonValue::Null)}, {"sceneInfo", QJsonValue(QJsonValue::Null)}});
}

void TestReplyDelivery::presetsDeletedElsewhereAreCleared()
{
    QFETCH(QJsonValue, data);

    CScrnWidgetData wall;
    CScrnWidgetObserver wallObserver(&wall);
    CObserverContainer::getInstance().addObserver(&wallObserver);
    const auto unregister =
        qScopeGuard([&wallObserver] { CObserverContainer::getInstance().removeObserver(&wallObserver); });
    wall.setCurScrnID(3);

    const QJsonObject presets{
        {"sceneGroupInfo", QJsonArray{QJsonObject{{"groupID", 8}, {"name", "g"}, {"sceneID", QJsonArray{5}}}}},
        {"sceneInfo", QJsonArray{QJsonObject{{"id", 5}, {"name", "p"}}}}};
    // A preset list belongs to the wall whose read it answers: noted as the
    // sender notes its reads.
    QVERIFY(m_manager.setReplyBody(host_get_scrn_scenelist, QJsonObject{{"res", 0}, {"data", presets}}));
    QCOMPARE(requestAndWait(host_get_scrn_scenelist, 2000, 3), 0);
    QCOMPARE(wall.getSceneNameList(3), QStringList{"p"});
    QCOMPARE(wall.getSceneGroupNameList(3), QStringList{"g"});

    QVERIFY(m_manager.setReplyBody(host_get_scrn_scenelist, QJsonObject{{"res", 0}, {"data", data}}));
    QCOMPARE(requestAndWait(host_get_scrn_scenelist, 2000, 3), 0);
    QVERIFY(wall.getScrnScene(3).empty());
    QVERIFY(wall.getScrnSceneGroup(3).empty());
}

QTEST_MAIN(TestReplyDelivery)
#include "tst_replydelivery.moc"
