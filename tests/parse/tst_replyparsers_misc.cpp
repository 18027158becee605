// Matrix (CMatrixCtrlParse), device-node (CDeviceCtrlParse), central-control
// (CenterCtrlParse) and ONVIF camera (OnvifIpcParse) replies.

#include "tst_replyparsers_fixture.h"

#include "cprotocolDefine.h"

namespace {

// Pastes data into the envelope as it stands, so it must already be valid JSON text: reply("[]",
// 2) gives {"res":2,"data":[]}. Rows for replies that carry no data member spell out their body
// instead.
QByteArray reply(const QByteArray& data, int res = 0)
{
    return "{\"res\":" + QByteArray::number(res) + ",\"data\":" + data + "}";
}

} // namespace

// Qt Test pairs this slot with matrixReplies by the _data suffix, calls it first, and then runs
// matrixReplies once for each row added here. The checks run after this function has returned,
// which is why the lambdas capture nothing and take all they need from the notification.
void TestReplyParsers::matrixReplies_data()
{
    // The columns have to exist before the first row, because Qt Test fills a row by column order
    // and type.
    addReplyColumns();

    addReply("12501 route answered", server_send2host_videomatrixswitch,
             reply(R"({"streamAudioURL": "a", "streamURLForPreview": "p"})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sVideoMatrixSwitch>();
                 // as<T>() yields a pointer, and QVERIFY returns from the enclosing function on
                 // failure. Here that function is the lambda, so a record of the wrong type stops
                 // the check before the pointer is dereferenced below.
                 QVERIFY(r);
                 QCOMPARE(qs(r->streamAudioURL), QStringLiteral("a"));
                 QCOMPARE(qs(r->streamURLForPreview), QStringLiteral("p"));
             });
    // A missing data member with res 0 still counts as success: observers are to get a record of
    // the right type with its strings empty, not a failure.
    addReply("12501 without data", server_send2host_videomatrixswitch, R"({"res":0})", Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sVideoMatrixSwitch>());
                 QVERIFY(qs(n.as<sVideoMatrixSwitch>()->streamAudioURL).isEmpty());
             });
    addReply("12505 video scenes", server_send2host_videomatrixscene,
             reply(R"([{}, {"sceneID": 81, "sceneName": "全部"}, 2])"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sAudioOrVideoSceneList>();
                 QVERIFY(r);
                 // Of the three elements, {} and the bare number 2 are dropped. Scene 81 was
                 // second in the body and so moves to index 0.
                 QCOMPARE(count(r->vAudioOrVideoSceneList), 1);
                 QCOMPARE(qint64(r->vAudioOrVideoSceneList[0].sceneID), qint64(81));
                 QCOMPARE(qs(r->vAudioOrVideoSceneList[0].sceneName), QStringLiteral("全部"));
             });
    // The body holds a well-formed empty list, yet a nonzero res makes this a failure without a
    // record, so observers are not handed an empty scene list.
    addReply("12505 res 2", server_send2host_videomatrixscene, reply("[]", 2), Expect::Failure, 2);
    // Uses the same record type as the 12505 row, so the type alone does not tell video scenes
    // from audio scenes; the command code does.
    addReply("12506 audio scenes", server_send2host_audiomatrixscene,
             reply(R"([{"sceneID": 82, "sceneName": "a"}])"), Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sAudioOrVideoSceneList>());
                 QCOMPARE(count(n.as<sAudioOrVideoSceneList>()->vAudioOrVideoSceneList), 1);
             });
    addReply("12507 applied video scene", server_send2host_applymatrixvideoscene,
             reply(R"({"sceneID": 81, "videoMatrix": [{"decoderID": 31, "signalID": 7}, {}, 5]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sVideoSceneApplay>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->sceneID), qint64(81));
                 // The nested route list follows the same rule as a top-level one: {} and 5 are
                 // dropped, which leaves the single route from signal 7 to decoder 31.
                 QCOMPARE(count(r->videoMatrix), 1);
                 QCOMPARE(qint64(r->videoMatrix[0].decoderID), qint64(31));
                 QCOMPARE(qint64(r->videoMatrix[0].signalID), qint64(7));
             });
    // An absent route list gives an empty one and does not cost the reply its sceneID.
    addReply("12507 without routes", server_send2host_applymatrixvideoscene, reply(R"({"sceneID": 81})"),
             Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sVideoSceneApplay>());
                 QCOMPARE(qint64(n.as<sVideoSceneApplay>()->sceneID), qint64(81));
                 QCOMPARE(count(n.as<sVideoSceneApplay>()->videoMatrix), 0);
             });
    addReply("12508 applied audio scene", server_send2host_applymatrixaudioscene,
             reply(R"({"sceneID": 83, "audioMatrix": [{"decoderID": 31, "encoderID": 51}]})"), Expect::Record,
             0, [](const Notification& n) {
                 const auto* r = n.as<sAudioSceneApplay>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->sceneID), qint64(83));
                 QCOMPARE(count(r->audioMatrix), 1);
                 QCOMPARE(qint64(r->audioMatrix[0].decoderID), qint64(31));
                 QCOMPARE(qint64(r->audioMatrix[0].encoderID), qint64(51));
             });
    // Audio routes may also arrive under the videoMatrix key. They must land in audioMatrix just
    // as in the row above, so the parser has to accept both spellings.
    addReply("12508 routes under videoMatrix", server_send2host_applymatrixaudioscene,
             reply(R"({"sceneID": 83, "videoMatrix": [{"decoderID": 32, "encoderID": 52}]})"), Expect::Record,
             0, [](const Notification& n) {
                 QVERIFY(n.as<sAudioSceneApplay>());
                 QCOMPARE(count(n.as<sAudioSceneApplay>()->audioMatrix), 1);
                 QCOMPARE(qint64(n.as<sAudioSceneApplay>()->audioMatrix[0].encoderID), qint64(52));
             });
    addReply("12513 matrix nodes", server_send2host_get_videomatrix_nodeInfo, reply(R"([
        {"id": 31, "ip": "10.0.0.31", "name": "out-1", "isOnline": true, "model": 12, "signalID": 7},
        {"id": 32, "isOnline": 1},
        {}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sVideoMatrixNodeList>();
                 QVERIFY(r);
                 // The second element is kept although it has little more than an id, while {} is
                 // dropped, so three elements become two.
                 QCOMPARE(count(r->vVideoMatrixNodeList), 2);
                 const sVideoMatrixNodeInfo& node = r->vVideoMatrixNodeList[0];
                 QCOMPARE(qint64(node.id), qint64(31));
                 QCOMPARE(qs(node.ip), QStringLiteral("10.0.0.31"));
                 QCOMPARE(qs(node.name), QStringLiteral("out-1"));
                 QVERIFY(node.isOnline);
                 QCOMPARE(node.model, 12);
                 QCOMPARE(qint64(node.signalID), qint64(7));
                 // The second node sends the number 1, not true. Only a JSON boolean may switch
                 // the flag on, so the node has to read as offline.
                 QVERIFY(!r->vVideoMatrixNodeList[1].isOnline);
             });
    addReply("12503", server_send2host_setvideomatrixscene, R"({"res":0})", Expect::Placeholder, 0);
    // Unlike the list replies, where a nonzero res reaches only the waiter, a result-only reply is
    // passed to observers and waiter alike, with the 4 kept as its result.
    addReply("12509 res 4 still reaches observers", server_send2host_delete_videomatrix_scene, R"({"res":4})",
             Expect::Placeholder, 4);
    addReply("12510", server_send2host_rename_videomatrix_scene, R"({"res":0})", Expect::Placeholder, 0);
    addReply("12511", server_send2host_clear_videomatrix_output, R"({"res":0})", Expect::Placeholder, 0);
    addReply("12514", server_send2host_unbind_single_videomatrix, R"({"res":1})", Expect::Placeholder, 1);
}

void TestReplyParsers::matrixReplies()
{
    runReplyCase();
}

// Covers two parsers in one table: the 11010 rows are device-node replies and the 156xx rows are
// central-control ones. Both are driven by the same runReplyCase.
void TestReplyParsers::deviceAndCenterReplies_data()
{
    addReplyColumns();

    addReply("11010 device nodes", server_send2host_deviceNode, reply(R"([
        {"deviceID": 31, "deviceIP": "10.0.0.31", "name": "dec-1", "type": 1, "deviceMode": 12,
         "isOnline": true, "ipint": 5},
        {},
        "x",
        {"deviceID": 51, "type": 2, "isOnline": 1}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sDeviceNodeList>();
                 QVERIFY(r);
                 // {} and the string "x" are dropped from the four elements, so device 51, last in
                 // the body, is found at index 1.
                 QCOMPARE(count(r->vDeviceNode), 2);
                 const sDeviceNodeInfo& d = r->vDeviceNode[0];
                 QCOMPARE(qint64(d.deviceID), qint64(31));
                 QCOMPARE(qs(d.deviceIP), QStringLiteral("10.0.0.31"));
                 QCOMPARE(qs(d.name), QStringLiteral("dec-1"));
                 QCOMPARE(d.type, 1);
                 QCOMPARE(d.devMode, 12);
                 QVERIFY(d.isOnline);
                 // The body sends ipint as 5, but the record must keep 0: this field is not taken
                 // from the reply.
                 QCOMPARE(quint32(d.ipint), 0u);
                 QCOMPARE(r->vDeviceNode[1].type, 2);
                 QVERIFY(!r->vDeviceNode[1].isOnline);
             });
    // An empty array with res 0 is a valid answer meaning no devices, so a record with an empty
    // list is expected. The next row sends the same array with res 1 and expects no record at all.
    addReply("11010 empty array", server_send2host_deviceNode, reply("[]"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sDeviceNodeList>());
                 QCOMPARE(count(n.as<sDeviceNodeList>()->vDeviceNode), 0);
             });
    addReply("11010 res 1", server_send2host_deviceNode, reply("[]", 1), Expect::Failure, 1);

    // Elements without a group id name no group (0 is the client's own
    // all-commands entry): they are dropped.
    addReply("15606 command groups drop elements without ids", server_send2host_get_ctrl_cmd_group,
             reply(R"([{"groupID": 91, "groupName": "空调"}, {}, 3, {"groupName": "x"}])"), Expect::Record, 0,
             [](const Notification& n) {
                 // The record type is itself the list here, not a struct holding one, hence the
                 // count and indexing on *r.
                 const auto* r = n.as<CenterCtrlCmdGroupList>();
                 QVERIFY(r);
                 QCOMPARE(count(*r), 1);
                 QCOMPARE(qint64((*r)[0].groupID), qint64(91));
                 QCOMPARE(qs((*r)[0].groupName), QStringLiteral("空调"));
             });
    addReply("15606 res 2", server_send2host_get_ctrl_cmd_group, reply("[]", 2), Expect::Failure, 2);
    addReply("15607 commands", server_send2host_get_ctrl_cmd_from_group, reply(R"([
        {"cmdID": 92, "cmdName": "开机", "controlDevice": 31, "cmdGroupID": 91, "cmdType": 1,
         "controlType": 2, "destIP": "10.0.0.9", "destPort": 5000, "lanType": 1,
         "destCom": 721554620928, "dataType": 0, "data": "AA55"},
        {"cmdID": 93}, {}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<CenterCtrlCmdList>();
                 QVERIFY(r);
                 QCOMPARE(count(*r), 2); // the empty element names no command
                 const CenterCtrlCmd& c = (*r)[0];
                 QCOMPARE(qint64(c.cmdID), qint64(92));
                 QCOMPARE(qs(c.cmdName), QStringLiteral("开机"));
                 QCOMPARE(qint64(c.controlDevice), qint64(31));
                 QCOMPARE(qint64(c.cmdGroupID), qint64(91));
                 QCOMPARE(c.cmdType, 1);
                 QCOMPARE(c.controlType, 2);
                 QCOMPARE(qs(c.destIP), QStringLiteral("10.0.0.9"));
                 QCOMPARE(c.destPort, 5000);
                 QCOMPARE(c.lanType, 1);
                 // The value needs 64 bits: it is 168 * 2^32 + 115200. The low 32 bits hold the
                 // baud rate and the 168 above them holds the remaining line settings, so reading
                 // it through a 32-bit integer would keep 115200 and lose the rest.
                 QCOMPARE(qint64(c.destCom), qint64(721554620928LL)); // 115200 baud, 8E2
                 QCOMPARE(c.dataType, 0);
                 QCOMPARE(qs(c.data), QStringLiteral("AA55"));
                 // Element with only its id: rule values, not the defaults (9600, 1, 1).
                 QCOMPARE(qint64((*r)[1].destCom), qint64(0));
                 QCOMPARE((*r)[1].cmdType, 0);
                 QCOMPARE((*r)[1].controlType, 0);
             });
    // The body spells the code as a decimal number (0xD00001) while the expected result uses the
    // constant, so the row also pins the constant to the value on the wire. The group variant in
    // 15603 is one lower, 0xD00000.
    addReply("15601 same name", server_send2host_set_ctrl_cmd, R"({"res":13631489})", Expect::Placeholder,
             KORV_CENTER_CTRL_SAME_NAME_CMD);
    addReply("15602", server_send2host_delete_ctrl_cmd, R"({"res":0})", Expect::Placeholder, 0);
    addReply("15603 same name", server_send2host_create_ctrl_cmd_group, R"({"res":13631488})",
             Expect::Placeholder, KORV_CENTER_CTRL_SAME_NAME_CMD_GROUP);
    addReply("15604", server_send2host_delete_ctrl_cmd_group, R"({"res":0})", Expect::Placeholder, 0);
    addReply("15605", server_send2host_rename_ctrl_cmd_group, R"({"res":0})", Expect::Placeholder, 0);
    addReply("15608", server_send2host_send_ctrl_cmd, R"({"res":1})", Expect::Placeholder, 1);
}

void TestReplyParsers::deviceAndCenterReplies()
{
    runReplyCase();
}

void TestReplyParsers::onvifReplies_data()
{
    addReplyColumns();

    addReply("12801 scan", server_send2host_scan_ipc,
             reply(R"([{"ip": "10.0.1.2"}, {}, {"ip": "10.0.1.3"}, {"model": "x"}])"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<OnvifIpcAddressList>();
                 QVERIFY(r);
                 // Only {} is dropped. The element with just a model is not empty, so it stays and
                 // contributes an empty address, giving three entries from four elements.
                 QCOMPARE(count(*r), 3);
                 QCOMPARE(qs((*r)[0]), QStringLiteral("10.0.1.2"));
                 QCOMPARE(qs((*r)[1]), QStringLiteral("10.0.1.3"));
                 QVERIFY(qs((*r)[2]).isEmpty());
             });
    addReply("12801 nothing found", server_send2host_scan_ipc, reply("[]"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<OnvifIpcAddressList>());
                 QCOMPARE(count(*n.as<OnvifIpcAddressList>()), 0);
             });
    // Two results are in play: res 0 says the request was answered, while result 1 inside data
    // carries the camera's outcome. The outer one picks record or failure, so a failed login still
    // arrives as a full record.
    addReply("12802 camera details, login failed", server_send2host_input_username_psw, reply(R"({
        "ip": "10.0.1.2", "isSupportPTZ": true, "manufacturer": "M", "model": "X1", "firmwareVersion": "1.0",
        "serialNumber": "SN", "rtspUrl1": "rtsp://a", "rtspUrl2": "rtsp://b", "stepLength": 5, "result": 1,
        "state": 2})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sOnvifIpcInfo>();
                 QVERIFY(r);
                 QCOMPARE(qs(r->ip), QStringLiteral("10.0.1.2"));
                 QVERIFY(r->isSupportPTZ);
                 QCOMPARE(qs(r->manufacturer), QStringLiteral("M"));
                 QCOMPARE(qs(r->model), QStringLiteral("X1"));
                 QCOMPARE(qs(r->firmwareVersion), QStringLiteral("1.0"));
                 QCOMPARE(qs(r->serialNumber), QStringLiteral("SN"));
                 QCOMPARE(qs(r->rtspUrl1), QStringLiteral("rtsp://a"));
                 QCOMPARE(qs(r->rtspUrl2), QStringLiteral("rtsp://b"));
                 QCOMPARE(r->stepLength, 5);
                 QCOMPARE(r->result, 1);
                 QCOMPARE(int(r->state), 0); // not read from the body
             });
    addReply("12802 res 3", server_send2host_input_username_psw, reply("{}", 3), Expect::Failure, 3);
    addReply("12803 step without result", server_send2host_PTZ_motion, reply("{}"), Expect::Record, 0,
             [](const Notification& n) {
                 // Tests the pointer, not the number: the record must exist even though the value
                 // it holds is 0, the default for a missing result.
                 QVERIFY(n.as<int>());
                 QCOMPARE(*n.as<int>(), 0);
             });
    // The inner result 2 travels as the record's value, while the notification's own result stays
    // 0.
    addReply("12803 step failed", server_send2host_PTZ_motion, reply(R"({"result": 2})"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<int>());
                 QCOMPARE(*n.as<int>(), 2);
             });
    addReply("12805 zoom reset", server_send2host_restore_scele, reply(R"({"result": 1})"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<int>());
                 QCOMPARE(*n.as<int>(), 1);
             });
    // The reverse case: the inner result is 0 but res is 1, and the outer code wins, so no record
    // is delivered.
    addReply("12805 res 1", server_send2host_restore_scele, reply(R"({"result": 0})", 1), Expect::Failure, 1);
    addReply("12804 res 2", server_send2host_keep_PTZ_motion, R"({"res":2})", Expect::Placeholder, 2);
}

void TestReplyParsers::onvifReplies()
{
    runReplyCase();
}

// Login, sync push and local events: their parsers have tests of their own;
// these rows only hold them to the reply table.
void TestReplyParsers::loginSyncAndLocalReplies_data()
{
    addReplyColumns();

    // Only the type and userID are checked here; loginStatus and role are in the body but not
    // compared.
    addReply("13001 login", server_send2host_login,
             reply(R"({"loginStatus": 0, "userID": 12, "role": 1})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sManagerLoginInfo>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->userID), qint64(12));
             });
    addReply("21000 sync push", server_send2host_syncCommand, reply(R"({"syncType": 1506, "scrnID": 12})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSyncCmdType>();
                 QVERIFY(r);
                 QCOMPARE(r->syncType, 1506);
                 QCOMPARE(qint64(r->scrnID), qint64(12));
             });
    // The body is empty and so has no res to read, yet the placeholder must carry -1.
    addReply("9000 link lost", host_disconnect_state, QByteArray(), Expect::Placeholder, -1);
    addReply("10201 upload complete", server_send2host_pic_send, R"({"res":0})", Expect::Placeholder, 0);
    // This body has no res or data envelope: its fields sit at the top level, so it is not wrapped
    // with reply(), and the expected result is 0 although none is sent. The check covers how many
    // packet indexes arrive, not their values.
    addReply("202 re-send request", host_pic_send_append_packet, R"({"id": 5, "repackIndex": [3, 7]})",
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<PicRepackInfo>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->id), qint64(5));
                 QCOMPARE(count(r->repackIndex), 2);
             });
}

void TestReplyParsers::loginSyncAndLocalReplies()
{
    runReplyCase();
}
