// Signal, camera, node, signal-OSD and binding replies (COtherCtrlParse).

#include "tst_replyparsers_fixture.h"

#include "cprotocolDefine.h"

namespace {

// Splices data into the reply envelope as raw text, so the caller must pass complete JSON. For
// example, reply("{}", 3) yields {"res":3,"data":{}}.
QByteArray reply(const QByteArray& data, int res = 0)
{
    return "{\"res\":" + QByteArray::number(res) + ",\"data\":" + data + "}";
}

} // namespace

// Qt Test runs this before signalListReplies and then calls that function once per row added here.
// A Record row carries a lambda that inspects the parsed notification; a Failure row gives just
// the result code expected with it.
void TestReplyParsers::signalListReplies_data()
{
    addReplyColumns();

    // Both lists mix full, empty and non-object elements on purpose. The checks below rely on the
    // positions that remain once the unusable ones are gone.
    addReply("13002 signals and groups", server_send2host_signalInfo, reply(R"({
        "groupInfo": [{"groupID": 1, "groupName": "大厅", "signalID": [7, "a", 9]}, {}, {"groupID": 2}, 4],
        "signalInfo": [{"signalID": 7, "sourceID": 0, "signalName": "HDMI-1", "signalType": 0, "right": 1,
                        "status": 2, "streamUrl": "rtsp://10.0.0.5/1", "sourceWidth": 1920,
                        "sourceHeight": 1080, "clipEnable": true, "x": 1, "y": 2, "w": 3, "h": 4,
                        "nodeName": "enc-1", "signalIP": "10.0.0.5", "audioType": 1, "volume": 80},
                       {},
                       {"signalID": 9.9, "clipEnable": 1}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSignalAndGroupList>();
                 // On failure QVERIFY returns from the lambda, so a null record ends the check
                 // here instead of being dereferenced below.
                 QVERIFY(r);
                 // Four elements go in and two groups come out: {} has no groupID and 4 is not an
                 // object. Group 2 carries nothing but its id and is still kept.
                 QCOMPARE(count(r->vSignalGroupInfo), 2);
                 const sSignalGroupInfo& g = r->vSignalGroupInfo[0];
                 // QCOMPARE wants both sides to have the same type, so ids are cast to qint64
                 // before they are compared.
                 QCOMPARE(qint64(g.groupID), qint64(1));
                 QCOMPARE(qs(g.groupName), QStringLiteral("大厅"));
                 // A member that is not a number names nothing and is dropped.
                 QCOMPARE(count(g.vSignalID), 2);
                 QCOMPARE(qint64(g.vSignalID[0]), qint64(7));
                 QCOMPARE(qint64(g.vSignalID[1]), qint64(9));
                 // This is the third element of the input. It moves up to index 1 because the {}
                 // before it was dropped.
                 QCOMPARE(qint64(r->vSignalGroupInfo[1].groupID), qint64(2));
                 QVERIFY(qs(r->vSignalGroupInfo[1].groupName).isEmpty());
                 QCOMPARE(count(r->vSignalGroupInfo[1].vSignalID), 0);
                 QCOMPARE(count(r->vSignalInfo), 2);
                 const sSignalInfo& s = r->vSignalInfo[0];
                 QCOMPARE(qint64(s.signalID), qint64(7));
                 QCOMPARE(qint64(s.sourceID), qint64(0));
                 QCOMPARE(qs(s.signalName), QStringLiteral("HDMI-1"));
                 QCOMPARE(s.signalType, 0);
                 QCOMPARE(s.right, 1);
                 QCOMPARE(s.status, 2);
                 // From here several fields have other names than their JSON keys: streamUrl fills
                 // streamURL, sourceWidth fills srcWidth, and x, y, w, h fill clipX, clipY, clipW,
                 // clipH.
                 QCOMPARE(qs(s.streamURL), QStringLiteral("rtsp://10.0.0.5/1"));
                 QCOMPARE(s.srcWidth, 1920);
                 QCOMPARE(s.srcHeight, 1080);
                 QVERIFY(s.clipEnable);
                 QCOMPARE(s.clipX, 1);
                 QCOMPARE(s.clipY, 2);
                 QCOMPARE(s.clipW, 3);
                 QCOMPARE(s.clipH, 4);
                 QCOMPARE(qs(s.nodeName), QStringLiteral("enc-1"));
                 QCOMPARE(qs(s.signalIP), QStringLiteral("10.0.0.5"));
                 QCOMPARE(s.audioType, 1);
                 QCOMPARE(s.volume, 80);
                 QCOMPARE(qint64(r->vSignalInfo[1].signalID), qint64(9)); // truncated
                 // The number 1 is not a JSON boolean, so clipEnable has to read as false rather
                 // than be converted to true.
                 QVERIFY(!r->vSignalInfo[1].clipEnable);
             });
    // Without its lists the reply says there is no signal and no group; lists
    // of another type cannot be read and must not empty the store.
    addReply("13002 empty data: no signals, no groups", server_send2host_signalInfo, reply("{}"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sSignalAndGroupList>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vSignalGroupInfo), 0);
                 QCOMPARE(count(r->vSignalInfo), 0);
             });
    // The envelope says res 0, yet the row expects a failure with -1: that code marks data that
    // could not be read and does not come from the reply.
    addReply("13002 lists of the wrong type cannot be read", server_send2host_signalInfo,
             reply(R"({"groupInfo": {"groupID": 1}, "signalInfo": "none"})"), Expect::Failure, -1);
    // With res 0 the same empty data is a valid, empty record. A non-zero res has to turn it into
    // a failure that carries the manager's own number.
    addReply("13002 res 3", server_send2host_signalInfo, reply("{}", 3), Expect::Failure, 3);

    // Here data is the camera array itself, not an object that holds lists. The first camera also
    // has keys whose values must not reach the record: mainStreamUrl, isOnline and right.
    addReply("11003 cameras", server_send2host_IPCInfo, reply(R"([
        {"signalID": 301, "name": "门口", "ip": "10.0.1.2", "protocolType": "rtsp",
         "mainStream": "rtsp://10.0.1.2/main", "subStream": "rtsp://10.0.1.2/sub", "manufactor": "M",
         "model": "X1", "isSupportPTZ": true, "userName": "admin", "password": "secret",
         "mainStreamUrl": "ignored", "isOnline": false, "right": 2},
        {},
        {"signalID": 302, "isSupportPTZ": 1}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sIPCInfoList>();
                 QVERIFY(r);
                 // The {} between the two cameras is dropped, so camera 302 is at index 1.
                 QCOMPARE(count(r->vIPCInfo), 2);
                 const sIPCInfo& c = r->vIPCInfo[0];
                 QCOMPARE(qint64(c.signalID), qint64(301));
                 QCOMPARE(qs(c.name), QStringLiteral("门口"));
                 QCOMPARE(qs(c.ip), QStringLiteral("10.0.1.2"));
                 QCOMPARE(qs(c.protocolType), QStringLiteral("rtsp"));
                 // The value comes from the key mainStream. The key mainStreamUrl, spelled like
                 // the field, is in the input with the text "ignored" to show that it is not used.
                 QCOMPARE(qs(c.mainStreamUrl), QStringLiteral("rtsp://10.0.1.2/main"));
                 QCOMPARE(qs(c.subStreamUrl), QStringLiteral("rtsp://10.0.1.2/sub"));
                 QCOMPARE(qs(c.manufactor), QStringLiteral("M"));
                 QCOMPARE(qs(c.model), QStringLiteral("X1"));
                 QVERIFY(c.isSupportPTZ);
                 QCOMPARE(qs(c.userName), QStringLiteral("admin"));
                 QCOMPARE(qs(c.password), QStringLiteral("secret"));
                 // Not read: record defaults stay.
                 QVERIFY(c.isOnline);
                 QCOMPARE(c.right, 0);
                 // A missing "protocolType" is empty, not "rtsp".
                 QVERIFY(qs(r->vIPCInfo[1].protocolType).isEmpty());
                 // Camera 302 sends the number 1 here, which does not count as true, just as with
                 // clipEnable in the 13002 reply.
                 QVERIFY(!r->vIPCInfo[1].isSupportPTZ);
             });
    // A single camera object in place of the array is not taken as a list of one; the whole reply
    // fails with -1.
    addReply("11003 data an object cannot be read", server_send2host_IPCInfo, reply(R"({"signalID": 301})"),
             Expect::Failure, -1);

    // Each list holds one usable decoder and one element to drop, {} in the first and the string
    // "x" in the second, so both must come out with a single entry.
    addReply("13019 decoders used and free", server_send2host_get_used_unused_node, reply(R"({
        "usedDecoder": [{"id": 31, "model": 12, "ip": "10.0.0.31", "name": "dec-1", "right": 2}, {}],
        "unusedDecoder": [{"id": 32, "name": "dec-2"}, "x"]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sNodeListInfo>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vUsedNode), 1);
                 QCOMPARE(qint64(r->vUsedNode[0].decoderID), qint64(31));
                 QCOMPARE(r->vUsedNode[0].model, 12);
                 QCOMPARE(qs(r->vUsedNode[0].ip), QStringLiteral("10.0.0.31"));
                 QCOMPARE(qs(r->vUsedNode[0].name), QStringLiteral("dec-1"));
                 // The input says right 2 for this decoder, but the value is not taken over and
                 // the field stays 0.
                 QCOMPARE(r->vUsedNode[0].right, 0);
                 QCOMPARE(count(r->vNotusedNode), 1);
                 QCOMPARE(qint64(r->vNotusedNode[0].decoderID), qint64(32));
                 QCOMPARE(r->vNotusedNode[0].model, 0); // not the default 12
             });
}

// Called once for each row above. The fixture's runReplyCase takes no arguments, because Qt Test
// keeps track of the current row.
void TestReplyParsers::signalListReplies()
{
    runReplyCase();
}

// These rows cover replies with different rules for bad list elements: the audio/video lists drop
// them, while the KVM lists keep them as default entries.
void TestReplyParsers::signalOsdAndBindingReplies_data()
{
    addReplyColumns();

    // One full body shared by the 13012, 13025 and res 2 rows. It ends with osdID, osdName and
    // scrnID, which the check expects to be left out of the record.
    const QByteArray fullOsd = R"({
        "signalID": 7, "enable": true, "content": "直播", "fontType": "Arial", "fontSize": 32,
        "alignType": 2, "bBold": true, "bItalic": false, "fontColor": 4294901760.0, "backColor": 16777215,
        "backPicName": "bg", "backPicMD5": "md5", "alpha": 200, "bAnimate": true, "direction": 1,
        "speed": 3, "backScroll": 1, "backType": 1, "x": 5, "y": 6, "w": 700, "h": 80,
        "backPic": "QUJD", "osdID": 55, "osdName": "n", "scrnID": 3})";
    // Used for two reply codes, so both have to give the same record type with the same contents.
    // It captures nothing and can be passed to several rows.
    auto checkOsd = [](const Notification& n) {
        const auto* r = n.as<sScrnOSDWithPic>();
        QVERIFY(r);
        const sOSDParam& o = r->scrnOSD;
        QCOMPARE(qint64(o.signalID), qint64(7));
        QVERIFY(o.enable);
        QCOMPARE(qs(o.content), QStringLiteral("直播"));
        QCOMPARE(qs(o.fontType), QStringLiteral("Arial"));
        QCOMPARE(o.fontSize, 32);
        QCOMPARE(o.alignType, 2);
        QVERIFY(o.bBold);
        QVERIFY(!o.bItalic);
        // 4294901760 is 0xFFFF0000, above the largest signed 32-bit value 2147483647, and the
        // input writes it with a decimal point. The colour must come through as unsigned without
        // clipping; 16777215 on the next line is 0x00FFFFFF.
        QCOMPARE(quint32(o.fontColor), 0xFFFF0000u);
        QCOMPARE(quint32(o.backColor), 0x00FFFFFFu);
        QCOMPARE(qs(o.backPicName), QStringLiteral("bg"));
        QCOMPARE(qs(o.backPicMD5), QStringLiteral("md5"));
        QCOMPARE(o.alpha, 200);
        QVERIFY(o.bAnimate);
        QCOMPARE(o.direction, 1);
        QCOMPARE(o.speed, 3);
        QCOMPARE(o.backScroll, 1);
        QCOMPARE(o.backType, 1);
        QCOMPARE(o.x, 5);
        QCOMPARE(o.y, 6);
        QCOMPARE(o.w, 700);
        QCOMPARE(o.h, 80);
        // The picture text is carried exactly as received, not decoded, and sits beside scrnOSD in
        // the record rather than inside it.
        QCOMPARE(qs(r->backPic), QStringLiteral("QUJD"));
        // Screen-OSD fields are not this reply's: defaults stay.
        QCOMPARE(qint64(o.osdID), qint64(0));
        QCOMPARE(qint64(o.scrnID), qint64(0));
        QVERIFY(qs(o.osdName).isEmpty());
    };
    addReply("13012 signal OSD", server_send2host_signalosd, reply(fullOsd), Expect::Record, 0, checkOsd);
    // The reply to the enable request brings the whole OSD back, so it goes through the same check
    // as the 13012 reply.
    addReply("13025 signal OSD after enabling", server_send2host_set_signal_osdenable, reply(fullOsd),
             Expect::Record, 0, checkOsd);
    // Leaving out backPic and fontColor is not an error: the text ends up empty and the colour 0,
    // even though backType is given.
    addReply("13012 without picture and colour", server_send2host_signalosd,
             reply(R"({"signalID": 7, "backType": 1})"), Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnOSDWithPic>();
                 QVERIFY(r);
                 QVERIFY(qs(r->backPic).isEmpty());
                 QCOMPARE(quint32(r->scrnOSD.fontColor), 0u);
             });
    // The data is complete and readable here, but res 2 still has to win, so no record may be
    // produced from it.
    addReply("13012 res 2", server_send2host_signalosd, reply(fullOsd, 2), Expect::Failure, 2);

    // JSON keys are case-sensitive. This reply is read from streamURL, while the 13002 list above
    // reads streamUrl, so the second key holds a different address to catch a mix-up.
    addReply("13008 crop-copy preview", server_send2host_openclipstream,
             reply(R"({"streamURL": "rtsp://10.0.0.5/clip", "streamUrl": "other"})"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sStartPreviewStream>());
                 QCOMPARE(qs(n.as<sStartPreviewStream>()->streamURL), QStringLiteral("rtsp://10.0.0.5/clip"));
             });

    addReply("13022 audio/video bindings", server_send2host_get_videoaudio_bindInfo, reply(R"({
        "deviceInfo": [{"id": 51, "ip": "10.0.0.51", "name": "enc-a"}, {}, {"id": 52}, 0],
        "bindInfo": [{"audioEncoderID": 51, "videoEncoderID": 52, "audioEncoderIP": "10.0.0.51",
                      "videoEncoderIP": "10.0.0.52"}, []]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sAudioVideoBindInfoList>();
                 QVERIFY(r);
                 // An id alone is enough to keep a device, so {"id": 52} stays with an empty ip,
                 // while {} and the bare 0 are dropped.
                 QCOMPARE(count(r->vDeviceBsInfo), 2);
                 QCOMPARE(qint64(r->vDeviceBsInfo[0].id), qint64(51));
                 QCOMPARE(qs(r->vDeviceBsInfo[0].ip), QStringLiteral("10.0.0.51"));
                 QCOMPARE(qs(r->vDeviceBsInfo[0].name), QStringLiteral("enc-a"));
                 QCOMPARE(qint64(r->vDeviceBsInfo[1].id), qint64(52));
                 QVERIFY(qs(r->vDeviceBsInfo[1].ip).isEmpty());
                 // The second element is an empty array, not an object, and adds no binding.
                 QCOMPARE(count(r->vAudioVideoBind), 1);
                 QCOMPARE(qint64(r->vAudioVideoBind[0].audioEncoderID), qint64(51));
                 QCOMPARE(qint64(r->vAudioVideoBind[0].videoEncoderID), qint64(52));
                 QCOMPARE(qs(r->vAudioVideoBind[0].audioEncoderIP), QStringLiteral("10.0.0.51"));
                 QCOMPARE(qs(r->vAudioVideoBind[0].videoEncoderIP), QStringLiteral("10.0.0.52"));
             });

    addReply("13030 KVM bindings", server_send2host_get_kvm_bind_list, reply(R"({
        "kvmInfo": [{"kvmID": 71, "name": "K1", "column": 2, "row": 1,
                     "bindInfo": [{"signalID": 7, "index": 0}, {}, 3]},
                    {"kvmID": 72},
                    "x"]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sKvmListInfo>();
                 QVERIFY(r);
                 // Unlike the lists above, this one drops nothing: the string "x" still takes up
                 // an entry, checked below as a record with kvmID 0.
                 QCOMPARE(count(r->vkvmInfo), 3);
                 const sKvmInfo& k = r->vkvmInfo[0];
                 QCOMPARE(qint64(k.kvmID), qint64(71));
                 QCOMPARE(qs(k.name), QStringLiteral("K1"));
                 QCOMPARE(k.column, 2);
                 QCOMPARE(k.row, 1);
                 QCOMPARE(count(k.vKvmBindInfo), 3); // every cell element counts
                 QCOMPARE(qint64(k.vKvmBindInfo[0].signalID), qint64(7));
                 // The third cell is the bare number 3 in the input. It keeps its place as a cell
                 // with signal 0 instead of being removed.
                 QCOMPARE(qint64(k.vKvmBindInfo[2].signalID), qint64(0));
                 // KVM 72 has no bindInfo key, which means no cells and is not a failure.
                 QCOMPARE(count(r->vkvmInfo[1].vKvmBindInfo), 0);
                 QCOMPARE(qint64(r->vkvmInfo[2].kvmID), qint64(0));
             });
    // A kvmInfo of the wrong type gives an empty list and still counts as a record, whereas
    // wrong-typed lists in the 13002 reply are a failure.
    addReply("13030 kvmInfo an object", server_send2host_get_kvm_bind_list,
             reply(R"({"kvmInfo": {"kvmID": 71}})"), Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sKvmListInfo>());
                 QCOMPARE(count(n.as<sKvmListInfo>()->vkvmInfo), 0);
             });

    // Replies to requests that change something, where the result code is all that gets reported.
    // New codes of this kind can simply be added to the array.
    const int resultOnly[] = {server_send2host_createsignalgroup, server_send2host_setsignalgroup,
                              server_send2host_deletesignalgroup, server_send2host_rename_signalgroup,
                              server_sendhost_add_clip_signal, server_send2host_delete_copy_signal,
                              server_send2host_setsignalosd, server_send2host_bind_videoaudio,
                              server_send2host_unbind_videoaudio, server_send2host_reset_videoaudio_bindInfo,
                              server_send2host_create_ipcSignal, server_send2host_delete_ipcSignal,
                              server_send2host_set_ipcSignal, server_send2host_create_kvm_bind,
                              server_send2host_save_kvm_bind, server_send2host_delete_kvm_bind,
                              server_send2host_rename_kvm_bind};
    for (int code : resultOnly) {
        // The code number goes into the row name, so a failing row shows which reply it was.
        const QByteArray name = QByteArray::number(code);
        addReply(name + " res 0", code, R"({"res":0})", Expect::Placeholder, 0);
        // A non-zero res is expected as a Placeholder carrying 5, not as a Failure as in the
        // record rows above, and the lack of a data key must not matter.
        addReply(name + " res 5 without data", code, R"({"res":5})", Expect::Placeholder, 5);
    }
}

// Runs the shared reply check once for each OSD, binding and result-only row added above.
void TestReplyParsers::signalOsdAndBindingReplies()
{
    runReplyCase();
}
