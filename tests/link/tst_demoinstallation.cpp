// The fake manager's demo installation, driven by the client's own sender and
// read back through its own reply parsers: requests change the state, later
// replies show the change, a second client gets the sync pushes, and the
// accounts log in as the demo promises. What the client's pages see in a
// try-out rests on this.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "net/parse/replyrecord.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMutex>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <any>
#include <utility>
#include <vector>

namespace {

// Copies every decoded record as its table type; safe against the socket thread.
class Recorder : public IObserver
{
public:
    // Copies the record out of pData before taking the lock, so the pointer is not used after the
    // call returns and the lock is held just for the appends. A code that visitReplyRecord does
    // not decode still goes into the list of codes.
    void responseData(int cmd, void* pData, int res) override
    {
        Q_UNUSED(res);
        // std::any lets records of different table types share one list; the generic lambda stores
        // whichever type the visitor passes it.
        std::any record;
        const bool decoded = visitReplyRecord(cmd, pData, [&record](const auto& r) { record = r; });
        QMutexLocker locker(&m_mutex);
        m_codes.append(cmd);
        if (decoded)
            m_seen.emplace_back(cmd, std::move(record));
    }

    // Every reply code handed on, records or not, in arrival order.
    QList<int> codes() const
    {
        QMutexLocker locker(&m_mutex);
        return m_codes;
    }

    // Returns copies in arrival order, or an empty list. The pointer form of any_cast gives null
    // on another type, so a record that does not hold T is skipped instead of throwing. Tests call
    // value(0) where a missing record should become a default one, and index after having waited
    // for the size.
    template<class T>
    QList<T> all(int cmd) const
    {
        QMutexLocker locker(&m_mutex);
        QList<T> out;
        for (const auto& [code, record] : m_seen) {
            if (code == cmd && std::any_cast<T>(&record))
                out.append(std::any_cast<T>(record));
        }
        return out;
    }

    // Both lists are emptied under one lock, and responseData fills both under the same lock, so a
    // reply is either dropped whole or kept whole.
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_seen.clear();
        m_codes.clear();
    }

private:
    // Mutable because the const readers lock it too: replies arrive on the socket thread while the
    // test thread reads.
    mutable QMutex m_mutex;
    std::vector<std::pair<int, std::any>> m_seen;
    QList<int> m_codes;
};

// A second client on its own link, which hears what the first one changes.
class OtherClient
{
public:
    bool connectTo(int port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        return m_socket.waitForConnected(kStateWaitMs);
    }
    // Writes the request straight to the socket, without CSender, and does not wait for an answer;
    // look for that with frames(). The flush starts the sending before the event loop runs again.
    void send(int code, const QJsonObject& body)
    {
        m_socket.write(FrameHeader::build(code, 0, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        m_socket.flush();
    }
    // Bodies of the frames of `code` received so far (reads what has arrived).
    QList<QJsonObject> frames(int code)
    {
        // TCP may split or join frames, so bytes gather here and an incomplete frame stays in the
        // buffer for the next call.
        m_buffer += m_socket.readAll();
        while (m_buffer.size() >= kFrameHeaderSize) {
            // The length in the header counts the header itself: a body of 20 bytes gives
            // kFrameHeaderSize + 20, which is why the header size is subtracted below to get the
            // body.
            const int length = int(FrameHeader::frameLength(m_buffer.constData()));
            // Stops at a frame that is not fully in yet. The first condition also stops at a
            // length below the header size; with a length of 0 the removal below would take
            // nothing and the loop would never end.
            if (length < kFrameHeaderSize || m_buffer.size() < length)
                break;
            // Frames of every code are stored, not just those asked for, so a later call for
            // another code still finds them. A body that is not a JSON object is stored as an
            // empty one.
            m_frames.append({FrameHeader::code(m_buffer.constData()),
                             QJsonDocument::fromJson(m_buffer.mid(kFrameHeaderSize, length - kFrameHeaderSize)).object()});
            m_buffer.remove(0, length);
        }
        // The frames stay in m_frames, so asking again gives the same bodies plus the newer ones
        // until clear() is called. This lets a test poll the size and then index into the list.
        QList<QJsonObject> out;
        for (const auto& [frameCode, body] : m_frames) {
            if (frameCode == code)
                out.append(body);
        }
        return out;
    }
    // Gives, for each push since the last clear(), the request code that caused it and the ID of
    // the wall or group it concerns. JSON numbers are doubles, hence the detour for the 64-bit ID;
    // a missing field reads as 0.
    QList<QPair<int, qint64>> pushes()
    {
        QList<QPair<int, qint64>> out;
        for (const QJsonObject& body : frames(server_send2host_syncCommand)) {
            const QJsonObject data = body.value("data").toObject();
            out.append({data.value("syncType").toInt(), qint64(data.value("scrnID").toDouble())});
        }
        return out;
    }
    // Forgets what arrived so far; a round trip on this link makes sure that
    // everything the manager sent before is in.
    bool clear()
    {
        // This request is answered under its own code plus 10000, so 1001 comes back as 11001.
        // Counting the answers already in keeps an older one from being taken for the new one.
        const int before = frames(kRoundTripCode + 10000).size();
        send(kRoundTripCode, {});
        // The wait runs the event loop, without which the socket would not take in new bytes.
        const bool answered = QTest::qWaitFor([&] { return frames(kRoundTripCode + 10000).size() > before; }, kStateWaitMs);
        // Decoded frames go, but m_buffer stays: it may hold the start of a frame, and dropping
        // that would put the decoder out of step with the stream.
        m_frames.clear();
        return answered;
    }

private:
    static constexpr int kRoundTripCode = 1001; // the decoder list: read only, always answered

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QList<QPair<int, QJsonObject>> m_frames;
};

// These IDs, like the others written out in the tests, must match demo.json.
constexpr qint64 kAdminID = 1;
constexpr qint64 kOperatorID = 2;
constexpr qint64 kLcdWallID = 101;

sUserInfo account(const char* name, const char* password)
{
    sUserInfo user;
    user.username = name;
    user.password = password;
    return user;
}

// The result points into scrn, so the caller must keep that object alive: a test stores the wall
// in a local first instead of passing the temporary from wall(). Null means the wall has no such
// window.
const sScrnWndInfo* findWindow(const sScrnInfo& scrn, qint64 wndID)
{
    for (const sScrnWndInfo& wnd : scrn.vScrnWndInfo) {
        if (wnd.wndID == wndID)
            return &wnd;
    }
    return nullptr;
}

} // namespace

// The tests share one manager process, one client link and one recorder. They stay independent
// because init() reloads the installation, logs in again and empties both receivers before each
// test and each data row.
class tst_demoinstallation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void accountsLogIn_data();
    void accountsLogIn();
    void demoInstallationIsRealistic();
    void windowChangesAreReadBackAndPushed();
    void presetsAndCommandsKeepTheirEdits();
    void matrixRouteIsReadBack();
    void refusedChangesChangeNothing();
    void rightsChangePushesTheAccountsProfile();
    void savedRightsReachTheLoggedInAccount();
    void runningLoopRecallsItsPresets();
    void uploadedBackgroundPictureIsListed();
    void savedBannerKeepsItsBackground_data();
    void savedBannerKeepsItsBackground();
    void camerasAreFoundThroughTheManager();
    void scenarioRuleStillWins();

private:
    // True means that the login call returned 0, not that the account was let in: accountsLogIn
    // expects true for a wrong password as well and reads the verdict from the recorded reply.
    bool loginAs(const char* name, const char* password)
    {
        return CSender::getInstance().managerLogin(account(name, password), QStringLiteral("127.0.0.1"),
                                                   m_manager.tcpPort()) == 0;
    }
    // Reads one wall fresh from the manager. It empties the recorder first, so check whatever was
    // recorded earlier before calling it. If the request is not done, a default sScrnInfo comes
    // back.
    sScrnInfo wall(qint64 scrnID)
    {
        m_recorder.clear();
        if (!CSender::getInstance().getOneScrn(kAdminID, scrnID, true).isDone())
            return sScrnInfo();
        return m_recorder.all<sScrnInfo>(server_send2host_onescrn).value(0);
    }
    QList<QPair<int, qint64>> pushes() { return m_other.pushes(); }
    // One picture as the picture channel sends it: a single packet over UDP.
    void sendPicture(qint64 id, int picFunc, const QByteArray& bytes)
    {
        // The whole picture fits one packet, so the count is 1 and the index, which starts at 0,
        // is 0. The digest is what ties these bytes to the request that names the picture.
        const QJsonObject packet{{"id", id},
                                 {"md5", QString::fromStdString(plainDigest(bytes))},
                                 {"data", QString(bytes.toBase64())},
                                 {"packCount", 1},
                                 {"packIndex", 0},
                                 {"picFunc", picFunc}};
        // UDP confirms nothing, so a return from here does not mean the manager has the picture;
        // callers wait on its frame count or on the reply that depends on it.
        QUdpSocket udp;
        udp.writeDatagram(FrameHeader::build(host_pic_send, 0, QJsonDocument(packet).toJson(QJsonDocument::Compact)),
                          QHostAddress::LocalHost, quint16(m_manager.udpPort()));
    }
    // The picture digest of bytes below 0x80, where it is the plain MD5.
    static std::string plainDigest(const QByteArray& bytes)
    {
        // The result is lower-case hex. Test pictures must stay plain ASCII, as the bytes built
        // from letters below do, for this digest to be the one the client would name.
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
    }

    FakeManagerProcess m_manager;
    OtherClient m_other;
    Recorder m_recorder;
};

void tst_demoinstallation::initTestCase()
{
    // The manager must run first, since it supplies the port for both links. The client's link is
    // only connected here; the login is left to init().
    FakeManagerProcess::Options options;
    options.scenarioPath = QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json");
    QVERIFY2(m_manager.start(options), qPrintable(m_manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), m_manager.tcpPort()));
    QVERIFY(m_other.connectTo(m_manager.tcpPort()));
    CObserverContainer::getInstance().addObserver(&m_recorder);
}

void tst_demoinstallation::init()
{
    // Each test starts from the demo file as it stands.
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"),
                         {{QStringLiteral("path"), QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json")}}));
    // The previous test may have left this link logged in as another account or refused, and the
    // reload may have changed the account's rights, so the administrator logs in anew. Clearing
    // the recorder afterwards keeps this login out of the test's own records.
    QVERIFY(loginAs("admin", "admin123"));
    m_recorder.clear();
    QVERIFY(m_other.clear());
}

void tst_demoinstallation::cleanupTestCase()
{
    // The container holds a plain pointer to the recorder, which is a member of this object, so it
    // is taken out before the link is shut down and the object goes away.
    CObserverContainer::getInstance().removeObserver(&m_recorder);
    QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
    m_manager.stop();
}

void tst_demoinstallation::accountsLogIn_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("status");
    // A role of -1 marks a refused login, for which the role is not compared.
    QTest::addColumn<int>("role");
    QTest::newRow("admin") << QByteArray("admin") << QByteArray("admin123") << int(login_successed) << 0;
    QTest::newRow("operator") << QByteArray("operator") << QByteArray("operator123") << int(login_successed) << 3;
    QTest::newRow("wrong password") << QByteArray("admin") << QByteArray("admin12") << int(login_psw_error) << -1;
    QTest::newRow("unknown account") << QByteArray("nobody") << QByteArray("admin123") << int(login_psw_error) << -1;
    // The password is right here, so the row shows that a disabled account has a status of its
    // own, while an unknown name gets the same status as a wrong password.
    QTest::newRow("disabled account") << QByteArray("guest") << QByteArray("guest123") << int(login_user_unactive) << -1;
}

void tst_demoinstallation::accountsLogIn()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, password);
    QFETCH(int, status);
    QFETCH(int, role);
    QVERIFY(loginAs(name.constData(), password.constData()));
    // Exactly one record is expected because init() emptied the recorder after its own login.
    const QList<sManagerLoginInfo> logins = m_recorder.all<sManagerLoginInfo>(server_send2host_login);
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins[0].loginStatus, status);
    if (role >= 0)
        QCOMPARE(logins[0].role, role);
    if (name == "operator") {
        // The matrix right of 2 is also the starting point of savedRightsReachTheLoggedInAccount,
        // which changes it to 0.
        const KorvaneRights& rights = logins[0].moduleRights;
        QCOMPARE(rights.scrnRights, 1);
        QCOMPARE(rights.matrixRights, 2);
        QCOMPARE(rights.signalRights, 3);
        QCOMPARE(rights.deviceStatusRights, 1);
        QCOMPARE(rights.permissionRights, 2);
    }
}

void tst_demoinstallation::demoInstallationIsRealistic()
{
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.getScrnBasicList(kAdminID, true), COutcome::done());
    // With value(0) a missing reply becomes an empty list, so the size check below fails with a
    // message instead of an index going out of range.
    const sScrnInfoList walls = m_recorder.all<sScrnInfoList>(server_send2host_scrn_basic_list).value(0);
    QCOMPARE(int(walls.vScrnInfo.size()), 4);
    for (const sScrnInfo& scrn : walls.vScrnInfo) {
        QVERIFY(!scrn.name.empty());
        QVERIFY(scrn.width > 0 && scrn.height > 0);
        // The third wall is read only for the administrator, the others fully his.
        QCOMPARE(scrn.rights, scrn.scrnID == 103 ? 1 : 0);
    }

    QCOMPARE(sender.getSignalGroupInfo(kAdminID, true), COutcome::done());
    const sSignalAndGroupList signalList = m_recorder.all<sSignalAndGroupList>(server_send2host_signalInfo).value(0);
    QVERIFY(signalList.vSignalGroupInfo.size() >= 2);
    QVERIFY(signalList.vSignalInfo.size() >= 4);
    for (const sSignalInfo& signal : signalList.vSignalInfo)
        QVERIFY2(QString::fromStdString(signal.streamURL).startsWith("rtsp://127.0.0.1:"), signal.streamURL.c_str());

    QCOMPARE(sender.getDeviceNodeInfo(true), COutcome::done());
    const sDeviceNodeList nodes = m_recorder.all<sDeviceNodeList>(server_send2host_deviceNode).value(0);
    QCOMPARE(int(nodes.vDeviceNode.size()), 23);
    // A set, so several decoders of one mode count once; the comparison below needs modes 0, 1 and
    // 2 all present and no other.
    QSet<int> decoderModes;
    int encoders = 0;
    int offline = 0;
    for (const sDeviceNodeInfo& node : nodes.vDeviceNode) {
        if (node.type == e_decoderNode)
            decoderModes.insert(node.devMode);
        // The comparisons yield 0 or 1, so adding them counts the matching nodes.
        encoders += node.type == e_encoderNode;
        offline += !node.isOnline;
    }
    QCOMPARE(decoderModes, (QSet<int>{0, 1, 2}));
    QVERIFY(encoders > 0);
    QCOMPARE(offline, 1);
}

void tst_demoinstallation::windowChangesAreReadBackAndPushed()
{
    CSender& sender = CSender::getInstance();
    // The client picks the window's ID, and the manager has to keep it: the move and the read-back
    // below both look for 7001.
    sScrnWndInfo wnd;
    wnd.wndID = 7001;
    wnd.signalID = 302;
    wnd.position = {100, 200, 960, 540};
    QCOMPARE(sender.createScrnWnd(kLcdWallID, wnd), COutcome::done());
    // The push travels on the other client's link and may arrive after this client has its reply,
    // so it is waited for rather than read at once.
    QTRY_COMPARE_WITH_TIMEOUT(pushes().size(), 1, kStateWaitMs);
    QCOMPARE(pushes()[0], qMakePair(int(host_create_scrnwnd), kLcdWallID));

    sMoveWndInfo move;
    move.scrnID = kLcdWallID;
    move.wndID = wnd.wndID;
    move.postion = {1920, 1080, 1920, 1080};
    QCOMPARE(sender.moveScrnWnd(move), 0);
    QTRY_COMPARE_WITH_TIMEOUT(pushes().size(), 2, kStateWaitMs); // 1524 has no reply, only the push
    QCOMPARE(pushes()[1], qMakePair(int(host_set_wndpos), kLcdWallID));

    const sScrnInfo moved = wall(kLcdWallID);
    const sScrnWndInfo* found = findWindow(moved, wnd.wndID);
    QVERIFY(found);
    // The move request carried no signal, so 302 must still be there from the creation, while the
    // position must be the moved one.
    QCOMPARE(found->signalID, qint64(302));
    QCOMPARE(found->position.x, 1920);
    QCOMPARE(found->position.h, 1080);
    // The client that made the changes is not told of them: the pushes
    // would reach it before the reply it waited for.
    QVERIFY(m_recorder.all<sSyncCmdType>(server_send2host_syncCommand).isEmpty());

    QCOMPARE(sender.clearScrn(kLcdWallID), COutcome::done());
    QVERIFY(wall(kLcdWallID).vScrnWndInfo.empty());
}

void tst_demoinstallation::presetsAndCommandsKeepTheirEdits()
{
    CSender& sender = CSender::getInstance();
    sScrnScene scene;
    scene.sceneID = 5901;
    scene.name = "夜间值守";
    QCOMPARE(sender.saveScene(kLcdWallID, scene), COutcome::done());
    QCOMPARE(sender.renameScene(scene.sceneID, "夜班"), COutcome::done());
    // Pushes add up from the start of the test: index 0 belongs to the save and index 1 to the
    // rename.
    QTRY_COMPARE_WITH_TIMEOUT(pushes().size(), 2, kStateWaitMs);
    QCOMPARE(pushes()[1], qMakePair(int(host_rename_scene), kLcdWallID)); // the preset's group

    // The 0 does not yet bring the list, unlike the done outcomes above; the reply is waited for
    // in the recorder.
    QCOMPARE(sender.getScrnSceneList(kLcdWallID), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sScrnSceneList>(server_send2host_scrn_scenelist).size(), 1, kStateWaitMs);
    const sScrnSceneList scenes = m_recorder.all<sScrnSceneList>(server_send2host_scrn_scenelist)[0];
    QStringList names;
    for (const sScrnScene& s : scenes.vScrnScene)
        names << QString::fromStdString(s.name);
    QVERIFY2(names.contains("夜班") && !names.contains("夜间值守"), qPrintable(names.join(',')));

    // Central control refuses a second group of the same name with its own code.
    CenterCtrlCmdGroup group;
    // The ID is new and the name is one the demo already has, so the refusal rests on the name
    // alone.
    group.groupID = 5902;
    group.groupName = "灯光控制";
    QCOMPARE(sender.CreateCmdGroup(group), COutcome::refused(KORV_CENTER_CTRL_SAME_NAME_CMD_GROUP));
    group.groupName = "空调";
    QCOMPARE(sender.CreateCmdGroup(group), COutcome::done());
    CenterCtrlCmd cmd;
    cmd.cmdID = 5903;
    cmd.cmdName = "空调开机";
    cmd.cmdGroupID = group.groupID;
    QCOMPARE(sender.SetCenterCtrlCmd(cmd), COutcome::done());
    QCOMPARE(sender.SetCenterCtrlCmd(cmd), COutcome::done()); // saving the same command again is no clash
    // Same name under another ID: 5903 could be saved twice because it clashed with itself only,
    // but 5904 is a second command and is refused.
    cmd.cmdID = 5904;
    QCOMPARE(sender.SetCenterCtrlCmd(cmd), COutcome::refused(KORV_CENTER_CTRL_SAME_NAME_CMD));
    QCOMPARE(sender.GetCmdFromGroupID(group.groupID), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<CenterCtrlCmdList>(server_send2host_get_ctrl_cmd_from_group).size(), 1,
                              kStateWaitMs);
    const CenterCtrlCmdList commands = m_recorder.all<CenterCtrlCmdList>(server_send2host_get_ctrl_cmd_from_group)[0];
    // One entry shows two things: saving 5903 twice did not double it, and the refused 5904 was
    // not stored.
    QCOMPARE(int(commands.size()), 1);
    QCOMPARE(commands[0].cmdName, std::string("空调开机"));
}

void tst_demoinstallation::matrixRouteIsReadBack()
{
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.getVideoMatrixNodeInfo(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sVideoMatrixNodeList>(server_send2host_get_videomatrix_nodeInfo).size(), 1,
                              kStateWaitMs);
    const sVideoMatrixNodeInfo output =
        m_recorder.all<sVideoMatrixNodeList>(server_send2host_get_videomatrix_nodeInfo)[0].vVideoMatrixNodeList.at(0);

    // The route is addressed by the ID of the first node in the list just read, and the same
    // position is read again afterwards to find signal 304 there.
    sVideoMatrixInfo routeInfo;
    routeInfo.decoderID = output.id;
    routeInfo.signalID = 304;
    QCOMPARE(sender.videoMatrixSwitch(routeInfo), COutcome::done());
    QTRY_COMPARE_WITH_TIMEOUT(pushes().size(), 1, kStateWaitMs);
    QCOMPARE(pushes()[0].first, int(host_video_switch));

    // Without this the first list would still satisfy the wait for one record, and the old signal
    // would be compared.
    m_recorder.clear();
    QCOMPARE(sender.getVideoMatrixNodeInfo(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sVideoMatrixNodeList>(server_send2host_get_videomatrix_nodeInfo).size(), 1,
                              kStateWaitMs);
    QCOMPARE(m_recorder.all<sVideoMatrixNodeList>(server_send2host_get_videomatrix_nodeInfo)[0].vVideoMatrixNodeList.at(0).signalID,
             qint64(304));
}

void tst_demoinstallation::refusedChangesChangeNothing()
{
    CSender& sender = CSender::getInstance();
    // The layout names wall 102 but carries another wall's name and a width of 1920. After the
    // refusal both the old name and the old width of 3840 must be read back, so no part of the
    // request was applied.
    sScrnLayoutInfo layout;
    layout.scrnID = 102;
    layout.scrnName = "指挥大厅拼接墙"; // the other wall's name
    layout.scrnWidth = 1920;
    layout.scrnHeight = 1080;
    QCOMPARE(sender.createSaveScrn(layout), COutcome::refused(KORV_ERR_ITEM_EXIST));
    QCOMPARE(sender.deleteScene(424242), COutcome::refused(-1));
    QCOMPARE(wall(102).name, std::string("会商室LED屏"));
    QCOMPARE(wall(102).width, 3840);

    // With a free name the same request goes through and changes wall 102 in place.
    layout.scrnName = "会商室LED屏（新）";
    QCOMPARE(sender.createSaveScrn(layout), COutcome::done());
    QCOMPARE(wall(102).name, layout.scrnName);
    // Only the change that was made is pushed.
    QTRY_COMPARE_WITH_TIMEOUT(pushes().size(), 1, kStateWaitMs);
    QCOMPARE(pushes()[0].first, int(host_createSave_scrn));
}

void tst_demoinstallation::rightsChangePushesTheAccountsProfile()
{
    // Another administrator takes the matrix page away from this account.
    QVERIFY(m_manager.ok(QStringLiteral("setRights"),
                         {{QStringLiteral("username"), QStringLiteral("admin")},
                          {QStringLiteral("rights"), QJsonObject{{QStringLiteral("matrixRights"), 2}}}}));
    // Nothing was requested on this link: the push arrives under the same code as the answer to
    // getSingleUserInfo and is decoded into the same record.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sUserAllProfile>(server_send2host_getSingleUserInfo).size(), 1,
                              kStateWaitMs);
    const sUserAllProfile pushed = m_recorder.all<sUserAllProfile>(server_send2host_getSingleUserInfo)[0];
    QCOMPARE(pushed.basicInfo.userID, kAdminID);
    QCOMPARE(pushed.managerRights.matrixRights, 2);
    // The command named the matrix right alone, so the wall right must keep its value.
    QCOMPARE(pushed.managerRights.scrnRights, 0);

    // 527 answers the changed account, and the next login carries the change.
    m_recorder.clear();
    QCOMPARE(CSender::getInstance().getSingleUserInfo(kAdminID), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sUserAllProfile>(server_send2host_getSingleUserInfo).size(), 1,
                              kStateWaitMs);
    QCOMPARE(m_recorder.all<sUserAllProfile>(server_send2host_getSingleUserInfo)[0].managerRights.matrixRights, 2);
    // The recorder was emptied before the read above, so the first login record is the one from
    // this call.
    QVERIFY(loginAs("admin", "admin123"));
    QCOMPARE(m_recorder.all<sManagerLoginInfo>(server_send2host_login).value(0).moduleRights.matrixRights, 2);

    // An account logged in on no link gets no push.
    const QJsonObject answer = m_manager.command(
        QStringLiteral("setRights"), {{QStringLiteral("username"), QStringLiteral("operator")},
                                      {QStringLiteral("rights"), QJsonObject{{QStringLiteral("scrnRights"), 0}}}});
    // The default of -1 keeps a missing field from passing as a count of 0.
    QCOMPARE(answer.value(QStringLiteral("pushed")).toInt(-1), 0);
}

void tst_demoinstallation::savedRightsReachTheLoggedInAccount()
{
    // The second client logs in as the operator on its own link, which makes it the one to be told
    // when the administrator edits that account.
    m_other.send(host_manager_login, {{"username", "operator"}, {"password", "operator123"}});
    QTRY_COMPARE_WITH_TIMEOUT(m_other.frames(server_send2host_login).size(), 1, kStateWaitMs);

    // The administrator gives the operator the matrix page.
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.getSingleUserInfo(kOperatorID), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sUserAllProfile>(server_send2host_getSingleUserInfo).size(), 1,
                              kStateWaitMs);
    // The edit starts from the profile as read, because the whole record is sent back; a fresh one
    // would overwrite the fields this test wants to see unchanged.
    sUserAllProfile profile = m_recorder.all<sUserAllProfile>(server_send2host_getSingleUserInfo)[0];
    QCOMPARE(profile.managerRights.matrixRights, 2);
    profile.managerRights.matrixRights = 0;
    QCOMPARE(sender.SetUserAndRightsInfo(kAdminID, profile), COutcome::done());

    QTRY_COMPARE_WITH_TIMEOUT(m_other.frames(server_send2host_getSingleUserInfo).size(), 1, kStateWaitMs);
    const QJsonObject pushed = m_other.frames(server_send2host_getSingleUserInfo)[0].value("data").toObject();
    QCOMPARE(pushed.value("basicInfo").toObject().value("username").toString(), QStringLiteral("operator"));
    // The changed right is 0, which is also what a missing field would read as, so -1 stands in
    // for a missing one. The wall right of 1 and the password below show that the rest of the
    // profile came through the save.
    QCOMPARE(pushed.value("KorvaneResRights").toObject().value("matrixRights").toInt(-1), 0);
    QCOMPARE(pushed.value("KorvaneResRights").toObject().value("scrnRights").toInt(-1), 1);
    QCOMPARE(pushed.value("basicInfo").toObject().value("password").toString(), QStringLiteral("operator123"));
}

void tst_demoinstallation::runningLoopRecallsItsPresets()
{
    constexpr int kTickMs = 2; // one unit of a loop's speed: 60 ms a preset for its speed 30
    // Loads the demo again, this time with the short tick; the load in init() sets none, so the
    // next test does not inherit it.
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"),
                         {{QStringLiteral("path"), QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json")},
                          {QStringLiteral("loopTickMs"), kTickMs}}));
    constexpr qint64 kLoopID = 701; // presets 501, 502
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.setStartOpenLoop(kLcdWallID, kLoopID, true), 0);
    // Reads the recorder at each call, so the wait below sees notes that arrive while it runs.
    auto notes = [this] { return m_recorder.all<sScrnLoopScene>(server_send2host_update_loop_scene); };
    // Two notes would show the order of the presets; the third shows that the loop starts over:
    // 501, 502, 501.
    QTRY_VERIFY_WITH_TIMEOUT(notes().size() >= 3, kStateWaitMs);
    QCOMPARE(notes()[0].sceneID, qint64(501));
    QCOMPARE(notes()[1].sceneID, qint64(502));
    QCOMPARE(notes()[2].sceneID, qint64(501));
    QCOMPARE(notes()[0].loopID, kLoopID);
    QCOMPARE(notes()[0].scrnID, kLcdWallID);
    // This comes after the checks on the notes because wall() empties the recorder.
    QCOMPARE(wall(kLcdWallID).loopID, kLoopID);

    QCOMPARE(sender.setStartOpenLoop(kLcdWallID, kLoopID, false), 0);
    const sScrnInfo stopped = wall(kLcdWallID); // a round trip: the stop is in
    QCOMPARE(stopped.loopID, qint64(0));
    // wall() emptied the recorder before its request, so a note sent just before the stop may have
    // come in since. It is dropped here, and the wait of 3 * 2 * 30 = 180 ms starts from nothing.
    m_recorder.clear();
    QTest::qWait(3 * kTickMs * 30); // three periods: no preset follows a stop
    QVERIFY(notes().isEmpty());
}

void tst_demoinstallation::uploadedBackgroundPictureIsListed()
{
    const QByteArray picture = QByteArray("BM") + QByteArray(60, 'k');
    const std::string md5 = QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex().toStdString();
    // The upload request carries the name, size and digest but no bytes; those follow in the
    // packet with the same digest.
    sPicInfo info;
    info.fileName = "夜景";
    info.md5 = md5;
    info.srcWidth = 4;
    info.srcHeight = 4;
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.uploadScrnBackPicture(kLcdWallID, info), 0);

    // The picture's bytes come as one packet over UDP, as the picture channel sends them.
    const QJsonObject packet{{"id", 77}, {"md5", QString::fromStdString(md5)}, {"data", QString(picture.toBase64())},
                             {"packCount", 1}, {"packIndex", 0}, {"picFunc", 0}};
    QUdpSocket udp;
    udp.writeDatagram(FrameHeader::build(host_pic_send, 0, QJsonDocument(packet).toJson(QJsonDocument::Compact)),
                      QHostAddress::LocalHost, quint16(m_manager.udpPort()));
    // TCP and UDP keep no order between them, so the list is asked for only once the manager has
    // counted the packet.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_pic_send, QStringLiteral("udp")), 1, kStateWaitMs);

    QCOMPARE(sender.getScrnBackPicture(kLcdWallID), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<sScrnBkPic>(server_send2host_get_scrnbackpic).size(), 1, kStateWaitMs);
    const sScrnBkPic pictures = m_recorder.all<sScrnBkPic>(server_send2host_get_scrnbackpic)[0];
    QCOMPARE(int(pictures.vPicData.size()), 1);
    QCOMPARE(pictures.vPicData[0].picInfo.fileName, info.fileName);
    // The listed picture holds its bytes as base64, so it is decoded before being compared with
    // what was sent.
    QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(pictures.vPicData[0].picInfo.picBuf)), picture);
}

void tst_demoinstallation::savedBannerKeepsItsBackground_data()
{
    QTest::addColumn<bool>("picturesFirst");
    QTest::newRow("pictures after the save") << false;
    QTest::newRow("pictures before the save") << true;
}

// The OSD dialog's apply: the save (1517) names the rendered caption and its
// background by digest, and their bytes follow as picture packets. The save
// is answered once both arrived (the client ends its upload on the answer),
// and the caption read back (1521) carries the new background, as the wall's
// banner draws it after the apply.
void tst_demoinstallation::savedBannerKeepsItsBackground()
{
    QFETCH(bool, picturesFirst);
    constexpr qint64 kBannerID = 801; // the LED wall's banner, with a picture background
    constexpr qint64 kLedWallID = 102;
    // The two pictures differ in content and so in digest, which lets the read-back tell the
    // background from the caption.
    const QByteArray text = QByteArray("PNGtext") + QByteArray(40, 't');
    const QByteArray back = QByteArray("PNGback") + QByteArray(40, 'b');
    // The waits below compare exact frame counts, so frames from earlier tests and from the other
    // data row must not be counted.
    QVERIFY(m_manager.clearFrames());
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.getScrnOSD(kBannerID), COutcome::done());
    // The banner is edited from its current state, so that the save changes just the two digests.
    // The checks below make sure that it is the LED wall's banner and has a picture background to
    // replace.
    sOSDParam osd = m_recorder.all<sScrnOSDWithPic>(server_send2host_get_screenosd).value(0).scrnOSD;
    QCOMPARE(osd.scrnID, kLedWallID);
    QCOMPARE(osd.backType, 1);
    osd.osdPicMD5 = plainDigest(text);
    osd.backPicMD5 = plainDigest(back);
    m_recorder.clear();

    if (picturesFirst) {
        sendPicture(kBannerID, e_scrn_osd, text);
        sendPicture(kBannerID, e_scrn_osd_basemap, back);
        // Waiting for both packets before saving is what makes this the pictures-first case; sent
        // back to back, the save could overtake them.
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_pic_send, QStringLiteral("udp")), 2, kStateWaitMs);
        QCOMPARE(sender.setScrnOSD(&osd), 0);
    } else {
        QCOMPARE(sender.setScrnOSD(&osd), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_set_scrnosd), 1, kStateWaitMs);
        // A read behind the save on the same link: the save's answer would
        // have come first, had it not waited for the pictures.
        QCOMPARE(sender.getScrnOSD(kBannerID), COutcome::done());
        // The exact list matters: it holds the read's code and nothing else, so the save, although
        // received earlier, is still unanswered.
        QCOMPARE(m_recorder.codes(), QList<int>{server_send2host_get_screenosd});
        sendPicture(kBannerID, e_scrn_osd, text);
        sendPicture(kBannerID, e_scrn_osd_basemap, back);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder.codes().contains(server_send2host_set_screenosd), kStateWaitMs);
    // In the other order the recorder already holds a read with the old background, which value(0)
    // below would return.
    m_recorder.clear();

    QCOMPARE(sender.getScrnOSD(kBannerID), COutcome::done());
    const sScrnOSDWithPic read = m_recorder.all<sScrnOSDWithPic>(server_send2host_get_screenosd).value(0);
    QCOMPARE(read.scrnOSD.osdID, kBannerID);
    QCOMPARE(read.scrnOSD.backPicMD5, osd.backPicMD5);
    QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(read.backPic)), back);
}

void tst_demoinstallation::camerasAreFoundThroughTheManager()
{
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.ScanOnvifIpc(QStringLiteral("192.168.20.1"), QStringLiteral("255.255.255.0"), 1), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.all<OnvifIpcAddressList>(server_send2host_scan_ipc).size(), 1, kStateWaitMs);
    const OnvifIpcAddressList found = m_recorder.all<OnvifIpcAddressList>(server_send2host_scan_ipc)[0];
    QCOMPARE(int(found.size()), 7);

    sAccountPsw account;
    // An address taken from the scan's own result, so the login below is tried on a camera the
    // manager has just reported.
    account.ip = found.back();
    account.username = "admin";
    account.password = "wrong";
    QCOMPARE(sender.InputAccountPsw(account), COutcome::done()); // a refused account still answers "res" 0
    account.password = "cam12345";
    QCOMPARE(sender.InputAccountPsw(account), COutcome::done());
    // The recorder was not emptied between the two tries, so both answers are here in order:
    // result 1 for the wrong password, 0 for the right one.
    const QList<sOnvifIpcInfo> answers = m_recorder.all<sOnvifIpcInfo>(server_send2host_input_username_psw);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0].result, 1);
    QCOMPARE(answers[1].result, 0);
    QCOMPARE(answers[1].ip, account.ip);
    QVERIFY(QString::fromStdString(answers[1].rtspUrl1).startsWith("rtsp://127.0.0.1:"));
}

void tst_demoinstallation::scenarioRuleStillWins()
{
    CSender& sender = CSender::getInstance();
    // A reply set by a rule replaces the one made from the installation: the client sees code 5
    // although the walls are there. Once the rule is cleared, the same request lists the four
    // walls again.
    QVERIFY(m_manager.setReplyBody(host_scrn_basic_list, {{"res", 5}}));
    QCOMPARE(sender.getScrnBasicList(kAdminID, true), COutcome::refused(5));
    QVERIFY(m_manager.clearReply(host_scrn_basic_list));
    QCOMPARE(sender.getScrnBasicList(kAdminID, true), COutcome::done());
    QCOMPARE(int(m_recorder.all<sScrnInfoList>(server_send2host_scrn_basic_list).value(0).vScrnInfo.size()), 4);
}

// The macro also creates the application object, whose event loop the timed waits above rely on.
QTEST_MAIN(tst_demoinstallation)
#include "tst_demoinstallation.moc"
