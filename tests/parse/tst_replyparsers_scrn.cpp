// Screen-wall replies: screen groups, windows, layouts, outputs, presets,
// loops, OSD captions and background pictures (CScrnCtrlParse).

#include "tst_replyparsers_fixture.h"

#include "cprotocolDefine.h"

namespace {

// Shared by the 11501 and 11502 rows, so a change here must be matched in checkFullScreen. The {}
// and the 5 in "splitLine" and the {} in "wndInfo" are there to be dropped, and both lists keep a
// good element after a dropped one to show that reading goes on.
const QByteArray kFullScreen = R"({
    "scrnID": 3, "name": "大屏 A", "width": 7680, "height": 2160, "horiSpace": 8, "vertSpace": 4,
    "rights": 1, "bgPicEnable": true, "osdEnable": true, "curOSDID": 11, "loopID": 12,
    "splitLine": [{}, {"direction": 1, "pos": 540}, 5],
    "wndInfo": [{"wndID": 101, "signalID": 201, "x": 10, "y": 20, "w": 1920, "h": 1080, "index": 1,
                 "layer": 2, "isLocked": true, "keepRatio": true, "isAudioOutput": true,
                 "isSvep": true, "contrastLine": true},
                {},
                {"wndID": 102, "isLocked": 1}]
})";

// Checks a record against kFullScreen field by field. A failing QCOMPARE or QVERIFY returns from
// this function only, not from the lambda that called it, so callers make this their last step.
void checkFullScreen(const sScrnInfo& s)
{
    // Ids are cast to qint64 on both sides because QCOMPARE wants matching types; the check then
    // does not depend on the declared width of the id field.
    QCOMPARE(qint64(s.scrnID), qint64(3));
    QCOMPARE(qs(s.name), QStringLiteral("大屏 A"));
    QCOMPARE(s.width, 7680);
    QCOMPARE(s.height, 2160);
    QCOMPARE(s.horiSpace, 8);
    QCOMPARE(s.vertSpace, 4);
    QCOMPARE(s.rights, 1);
    QVERIFY(s.bgPicEnable);
    QVERIFY(s.osdEnable);
    QCOMPARE(qint64(s.curOSDID), qint64(11));
    QCOMPARE(qint64(s.loopID), qint64(12));
    // Three elements were sent: {} and 5 are dropped, so the one real line sits at index 0. The
    // size is compared first because a mismatch returns before the index below could run past the
    // end.
    QCOMPARE(count(s.vLineInfo), 1);
    QCOMPARE(s.vLineInfo[0].direction, 1);
    QCOMPARE(s.vLineInfo[0].pos, 540);
    // The empty object between the two windows leaves no gap: window 102 was third in the JSON and
    // is index 1 here.
    QCOMPARE(count(s.vScrnWndInfo), 2);
    const sScrnWndInfo& w = s.vScrnWndInfo[0];
    QCOMPARE(qint64(w.wndID), qint64(101));
    QCOMPARE(qint64(w.signalID), qint64(201));
    // The flat keys "x", "y", "w" and "h" end up in the nested position, and "layer" in wndLayer.
    QCOMPARE(w.position.x, 10);
    QCOMPARE(w.position.y, 20);
    QCOMPARE(w.position.w, 1920);
    QCOMPARE(w.position.h, 1080);
    QCOMPARE(w.index, 1);
    QCOMPARE(w.wndLayer, 2);
    QVERIFY(w.bLocked);
    QVERIFY(w.keepRatio);
    QVERIFY(w.isAudioOutput);
    QVERIFY(w.isSvep);
    QVERIFY(w.contrastLine);
    // "isLocked" 1 is not JSON true: the window is not locked.
    QCOMPARE(qint64(s.vScrnWndInfo[1].wndID), qint64(102));
    QVERIFY(!s.vScrnWndInfo[1].bLocked);
}

// Builds the envelope round a reply's payload: reply("{}", 4) gives {"res":4,"data":{}}. The data
// is pasted in as it stands, so it must already be JSON text. Rows that need a reply without
// "data" write the envelope by hand.
QByteArray reply(const QByteArray& data, int res = 0)
{
    return "{\"res\":" + QByteArray::number(res) + ",\"data\":" + data + "}";
}

} // namespace

// Builds the table for screenReplies(). Qt Test pairs the two by name, the data function being the
// test's name plus "_data", so they must be renamed together. Each row gives the reply code, the
// raw reply, the kind of outcome, the expected result and, for records, a lambda that checks the
// fields.
void TestReplyParsers::screenReplies_data()
{
    // Qt Test needs the columns of a table defined before its first row is added.
    addReplyColumns();

    addReply("11501 list skips empty and non-object elements", server_send2host_scrnlist,
             reply("[{}, 17, " + kFullScreen + "]"), Expect::Record, 0, [](const Notification& n) {
                 const auto* list = n.as<sScrnInfoList>();
                 // as() gives null when the record holds any other type. QVERIFY then leaves the
                 // lambda, so the pointer is not followed.
                 QVERIFY(list);
                 QCOMPARE(count(list->vScrnInfo), 1);
                 checkFullScreen(list->vScrnInfo[0]);
             });
    // Uses the same record type as 11501 but sends only an id and a name; the keys left out must
    // read as 0, false or an empty list, and the entry is still kept.
    addReply("11554 basic list", server_send2host_scrn_basic_list,
             reply(R"([{"scrnID": 9, "name": "B"}])"), Expect::Record, 0, [](const Notification& n) {
                 const auto* list = n.as<sScrnInfoList>();
                 QVERIFY(list);
                 QCOMPARE(count(list->vScrnInfo), 1);
                 QCOMPARE(qint64(list->vScrnInfo[0].scrnID), qint64(9));
                 QCOMPARE(list->vScrnInfo[0].horiSpace, 0);
                 QVERIFY(!list->vScrnInfo[0].bgPicEnable);
                 QCOMPARE(count(list->vScrnInfo[0].vScrnWndInfo), 0);
             });
    // A wrong type costs only the field concerned, not the entry: the screen stays in the list
    // with its id, while each mistyped field reads as empty, 0 or false.
    addReply("11501 wrong types fall back", server_send2host_scrnlist,
             reply(R"([{"scrnID": 3, "name": 5, "width": "1920", "height": 1080.5, "osdEnable": 1}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* list = n.as<sScrnInfoList>();
                 QVERIFY(list);
                 QCOMPARE(count(list->vScrnInfo), 1);
                 const sScrnInfo& s = list->vScrnInfo[0];
                 QCOMPARE(qint64(s.scrnID), qint64(3)); // a mistyped id: see listRules
                 QVERIFY(qs(s.name).isEmpty());
                 // The text "1920" is not converted to a number, and 1080.5 below is not cut to
                 // 1080: both read as 0.
                 QCOMPARE(s.width, 0);
                 QCOMPARE(s.height, 0);
                 QVERIFY(!s.osdEnable);
                 QCOMPARE(count(s.vLineInfo), 0);
                 QCOMPARE(count(s.vScrnWndInfo), 0);
             });
    // Not an empty list: a reply that cannot be read, which keeps the page's list.
    addReply("11501 data not an array cannot be read", server_send2host_scrnlist, reply(R"({"scrnID": 3})"),
             Expect::Failure, -1);
    // The data is the same well-formed screen that the first row accepts, so it is the non-zero
    // res alone that keeps the record back.
    addReply("11501 res 3 reaches only the waiter", server_send2host_scrnlist,
             reply("[" + kFullScreen + "]", 3), Expect::Failure, 3);

    // Here the screen is the data itself, with no array round it, and the record is a bare
    // sScrnInfo instead of a list. The same checks apply to both.
    addReply("11502 one screen", server_send2host_onescrn, reply(kFullScreen), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sScrnInfo>());
                 checkFullScreen(*n.as<sScrnInfo>());
             });
    // Differs from the unreadable 11501 list: a record is still handed on, filled with defaults,
    // and the result becomes -1 although the manager sent res 0. An observer of this code has to
    // look at the result before using the record.
    addReply("11502 without data: default record, result -1", server_send2host_onescrn,
             R"({"res":0})", Expect::Record, -1, [](const Notification& n) {
                 const auto* s = n.as<sScrnInfo>();
                 QVERIFY(s);
                 QCOMPARE(qint64(s->scrnID), qint64(0));
                 QCOMPARE(count(s->vScrnWndInfo), 0);
             });
    addReply("11502 res 5", server_send2host_onescrn, reply(kFullScreen, 5), Expect::Failure, 5);

    addReply("11522 new window", server_send2host_create_scrnwnd,
             reply(R"({"streamAudioURL": "rtsp://10.0.0.2/audio"})"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sCreateScrnWnd>());
                 QCOMPARE(qs(n.as<sCreateScrnWnd>()->streamAudioURL), QStringLiteral("rtsp://10.0.0.2/audio"));
             });
    // An object without the address is still readable, so a record arrives with empty text. Only
    // data that is missing, not an object, or holds an address of the wrong type is refused by the
    // rows below.
    addReply("11522 empty object: empty address", server_send2host_create_scrnwnd, reply("{}"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sCreateScrnWnd>());
                 QVERIFY(qs(n.as<sCreateScrnWnd>()->streamAudioURL).isEmpty());
             });
    // Not an empty record: a reply that cannot be read hands on nothing, while
    // the waiter still learns the manager's result (the window was opened).
    addReply("11522 data not an object cannot be read", server_send2host_create_scrnwnd,
             reply(R"(["rtsp://10.0.0.2/audio"])"), Expect::Failure, 0);
    addReply("11522 data missing cannot be read", server_send2host_create_scrnwnd, R"({"res":0})",
             Expect::Failure, 0);
    // Stricter than the screen list, where a "name" of 5 just reads as empty: a number in place of
    // the address makes the whole reply unreadable. The result stays 0, as res was 0.
    addReply("11522 address not text cannot be read", server_send2host_create_scrnwnd,
             reply(R"({"streamAudioURL": 5})"), Expect::Failure, 0);
    addReply("11522 res 4 reaches only the waiter", server_send2host_create_scrnwnd,
             reply(R"({"streamAudioURL": "x"})", 4), Expect::Failure, 4);

    // The outer list and the inner one follow different rules: the empty layout is dropped,
    // leaving ids 5 and 6, while the empty and non-object channels are kept.
    addReply("11532 layouts", server_send2host_get_scrnlayout, reply(R"([
        {"scrnID": 5, "scrnName": "LED", "scrnWidth": 3840, "scrnHeight": 1080, "rowCount": 1,
         "colCount": 2, "horiSpace": 2, "vertSpace": 3, "scrnType": 0, "backColor": 4294967295,
         "frameRate": 5994,
         "channelInfo": [{"decoderID": 77, "decoderIP": "10.0.0.7", "index": 1,
                          "x": 10.5, "y": 0.25, "w": 1919.5, "h": 1080},
                         {}, "x"]},
        {},
        {"scrnID": 6}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* list = n.as<sScrnLayoutInfoList>();
                 QVERIFY(list);
                 QCOMPARE(count(list->vScrnLayoutInfoList), 2);
                 const sScrnLayoutInfo& l = list->vScrnLayoutInfoList[0];
                 QCOMPARE(qint64(l.scrnID), qint64(5));
                 QCOMPARE(qs(l.scrnName), QStringLiteral("LED"));
                 QCOMPARE(l.scrnWidth, 3840);
                 QCOMPARE(l.scrnHeight, 1080);
                 QCOMPARE(l.rowCount, 1);
                 QCOMPARE(l.colCount, 2);
                 QCOMPARE(l.horiSpace, 2);
                 QCOMPARE(l.vertSpace, 3);
                 QCOMPARE(l.scrnType, 0);
                 // 4294967295 is above the largest signed 32-bit value, 2147483647, so this fails
                 // if the colour is read through a plain int and falls back to 0. The cast
                 // compares the bits, whatever the sign of the field's type.
                 QCOMPARE(quint32(l.backColor), 0xFFFFFFFFu);
                 // The reply carries hundredths of a frame per second and the record whole frames:
                 // 5994 / 100 gives 59, with the rest cut off.
                 QCOMPARE(l.frameRate, 59);
                 // Unlike "wndInfo" of a screen, "channelInfo" keeps one entry for each element
                 // sent, so {} and "x" count and the total is 3.
                 QCOMPARE(count(l.vChannelInfo), 3);
                 // Fractional rectangles survive: request 1513 sends them.
                 QCOMPARE(qint64(l.vChannelInfo[0].decoderID), qint64(77));
                 QCOMPARE(qs(l.vChannelInfo[0].decoderIP), QStringLiteral("10.0.0.7"));
                 QCOMPARE(l.vChannelInfo[0].index, 1);
                 // These values are exact in binary, 10.5, 0.25 and 1919.5, so they come through
                 // unchanged even if the field is a float that is widened to double here.
                 QCOMPARE(double(l.vChannelInfo[0].x), 10.5);
                 QCOMPARE(double(l.vChannelInfo[0].y), 0.25);
                 QCOMPARE(double(l.vChannelInfo[0].w), 1919.5);
                 QCOMPARE(double(l.vChannelInfo[0].h), 1080.0);
                 // Empty and non-object channels still give entries, all 0.
                 for (int i = 1; i < 3; ++i) {
                     QCOMPARE(qint64(l.vChannelInfo[i].decoderID), qint64(0));
                     QCOMPARE(double(l.vChannelInfo[i].w), 0.0);
                     QCOMPARE(double(l.vChannelInfo[i].h), 0.0);
                 }
                 // Missing keys give the rule's value, not the record default.
                 const sScrnLayoutInfo& bare = list->vScrnLayoutInfoList[1];
                 // Layout 6 sends nothing but its id. It stands at index 1 because the {} before
                 // it was dropped.
                 QCOMPARE(bare.frameRate, 0);
                 QCOMPARE(quint32(bare.backColor), 0u);
                 QCOMPARE(count(bare.vChannelInfo), 0);
             });
    // Pins the two edges of the division by 100: a multiple comes out whole, and a value under 100
    // gives 0.
    addReply("11532 frame rate 6000 and 99", server_send2host_get_scrnlayout,
             reply(R"([{"scrnID": 1, "frameRate": 6000}, {"scrnID": 2, "frameRate": 99}])"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* list = n.as<sScrnLayoutInfoList>();
                 QVERIFY(list);
                 QCOMPARE(count(list->vScrnLayoutInfoList), 2);
                 QCOMPARE(list->vScrnLayoutInfoList[0].frameRate, 60);
                 // 99 / 100 is 0 in whole numbers; rounding would give 1 and fail here.
                 QCOMPARE(list->vScrnLayoutInfoList[1].frameRate, 0);
             });

    // The last element has text where the "deviceInfo" object belongs. It is kept all the same,
    // because only the empty object is dropped: three sent, two expected.
    addReply("11533 output devices", server_send2host_get_onescrndecoder, reply(R"([
        {"deviceInfo": {"id": 31, "name": "dec-1", "ip": "10.0.0.31", "model": 12, "mask": "255.255.255.0",
                        "getway": "10.0.0.1", "macAddr": "00:11:22:33:44:55", "mainVersion": 1,
                        "majorVersion": 2, "minorVersion": 3, "isOnline": true},
         "advanceInfo": {"outputWidth": 1920, "outputHeight": 1080, "frameRate": 60, "usbEnable": 2,
                         "deviceMode": 1, "audioOutput": 4}},
        {},
        {"deviceInfo": "x", "advanceInfo": {"usbEnable": true}}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* list = n.as<sSingleScrnNodeInfoList>();
                 QVERIFY(list);
                 QCOMPARE(count(list->vSingleScrnNodeInfoList), 2);
                 const sSingleScrnNodeInfo& node = list->vSingleScrnNodeInfoList[0];
                 QCOMPARE(qint64(node.deviceInfo.id), qint64(31));
                 QCOMPARE(qs(node.deviceInfo.name), QStringLiteral("dec-1"));
                 QCOMPARE(qs(node.deviceInfo.ip), QStringLiteral("10.0.0.31"));
                 QCOMPARE(node.deviceInfo.model, 12);
                 QCOMPARE(qs(node.deviceInfo.mask), QStringLiteral("255.255.255.0"));
                 QCOMPARE(qs(node.deviceInfo.getway), QStringLiteral("10.0.0.1"));
                 QCOMPARE(qs(node.deviceInfo.macAddr), QStringLiteral("00:11:22:33:44:55"));
                 QCOMPARE(node.deviceInfo.mainVersion, 1);
                 QCOMPARE(node.deviceInfo.majorVersion, 2);
                 QCOMPARE(node.deviceInfo.minorVersion, 3);
                 // The reply says true for this device, yet the record must stay false; a parser
                 // that began to read the key would fail here.
                 QVERIFY(!node.deviceInfo.isOnline); // not read
                 QCOMPARE(node.advanceInfo.outputWidth, 1920);
                 QCOMPARE(node.advanceInfo.outputHeight, 1080);
                 QCOMPARE(double(node.advanceInfo.frameRate), 60.0);
                 // Sent as 2, so any non-zero integer tested here counts as on, not just 1.
                 QVERIFY(node.advanceInfo.usbEnable);
                 QCOMPARE(node.advanceInfo.deviceMode, 1);
                 QCOMPARE(node.advanceInfo.audioOutput, 4);
                 // "usbEnable" is read as an integer: JSON true is not a number.
                 QVERIFY(!list->vSingleScrnNodeInfoList[1].advanceInfo.usbEnable);
                 // The text "x" in place of the device object gives empty device fields and does
                 // not stop the entry from being made.
                 QVERIFY(qs(list->vSingleScrnNodeInfoList[1].deviceInfo.name).isEmpty());
             });

    // The outer object carries the screen id once, and each output's flat "x", "y", "w", "h" go to
    // the outputPosi fields. Elements are not filtered, so the 7 still yields an entry.
    addReply("11536 outputs", server_send2host_get_singleScrn_outputInfo, reply(R"({
        "scrnID": 4,
        "outputInfo": [{"decoderID": 41, "frameRate": 59.94, "x": 0, "y": 0, "w": 1920, "h": 1080},
                       {"decoderID": 42, "frameRate": 60, "x": 1920, "y": 0, "w": 1920, "h": 1080},
                       7]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSingleScrnOutputInfo>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->scrnID), qint64(4));
                 QCOMPARE(count(r->vOutputInfo), 3);
                 QCOMPARE(qint64(r->vOutputInfo[0].decoderID), qint64(41));
                 // The rate is taken as sent, without the division by 100 used for 11532. The f
                 // suffix matters: QCOMPARE needs the same type on both sides, and its float
                 // overload allows for small rounding differences.
                 QCOMPARE(r->vOutputInfo[0].frameRate, 59.94f);
                 QCOMPARE(qint64(r->vOutputInfo[1].decoderID), qint64(42));
                 QCOMPARE(r->vOutputInfo[1].outputPosi.outputX, 1920);
                 QCOMPARE(r->vOutputInfo[1].outputPosi.outputWidth, 1920);
                 QCOMPARE(r->vOutputInfo[1].outputPosi.outputHeight, 1080);
                 // The entry made from the number 7 has nothing to read, so its width is 0.
                 QCOMPARE(r->vOutputInfo[2].outputPosi.outputWidth, 0);
             });

    // For 11513 the outcome lies in "status" inside the data, which is turned into the result: 0
    // stays 0, 1 becomes KORV_ERR_ITEM_EXIST and 2 becomes -1. These rows hand over no field
    // check, as there is no record to read.
    addReply("11513 status 0", server_send2host_createSave_screen, reply(R"({"status": 0})"),
             Expect::Placeholder, 0);
    addReply("11513 status 1: name exists", server_send2host_createSave_screen, reply(R"({"status": 1})"),
             Expect::Placeholder, KORV_ERR_ITEM_EXIST);
    addReply("11513 status 2", server_send2host_createSave_screen, reply(R"({"status": 2})"),
             Expect::Placeholder, -1);
    // A missing status reads as 0 and so counts as success.
    addReply("11513 status absent", server_send2host_createSave_screen, reply("{}"), Expect::Placeholder, 0);
    // When res is not 0 it decides alone: the status of 0 in the data does not turn the reply into
    // a success, and the outcome is a failure, not a placeholder.
    addReply("11513 res -1", server_send2host_createSave_screen, reply(R"({"status": 0})", -1),
             Expect::Failure, -1);

    // Result-only codes follow another rule than those above: a non-zero res is passed on as the
    // result of a placeholder notification. The replies need no "data" at all.
    addReply("11514 res 7 still reaches observers", server_send2host_delete_screen, R"({"res":7})",
             Expect::Placeholder, 7);
    addReply("11515", server_send2host_clear_screen, R"({"res":0})", Expect::Placeholder, 0);
    addReply("11548", server_send2host_start_output_test, R"({"res":0})", Expect::Placeholder, 0);
    addReply("11549", server_send2host_start_output_token, R"({"res":2})", Expect::Placeholder, 2);
    // Sends data to a code that has no use for it; the outcome must be the same as without it.
    addReply("11551", server_send2host_set_wnd_keep_whRatio, R"({"res":0,"data":{"x":1}})",
             Expect::Placeholder, 0);
    addReply("11027", server_send2host_set_black_out, R"({"res":0})", Expect::Placeholder, 0);
}

// Qt Test calls this once for each row of screenReplies_data(), and runReplyCase() does the work
// for the current row. New cases therefore go into the table, not here.
void TestReplyParsers::screenReplies()
{
    runReplyCase();
}

// Table for presetReplies(): preset lists, loops and the result-only codes that change them. Same
// column and row order as in the screen table.
void TestReplyParsers::presetReplies_data()
{
    addReplyColumns();

    // Both lists drop {}: two of three groups and one of two presets remain. Inside the preset,
    // the empty window goes too, so window 1 becomes index 0.
    addReply("11503 presets and groups", server_send2host_scrn_scenelist, reply(R"({
        "sceneGroupInfo": [{"name": "早班", "groupID": 8, "sceneID": [5, "x", 7]}, {}, {"groupID": 9}],
        "sceneInfo": [{},
                      {"name": "P1", "id": 21, "isSaveOsd": true, "isSavePic": true,
                       "wndInfo": [{}, {"wndID": 1, "x": 1}, {"wndID": 2, "layer": 3}],
                       "splitLine": [{"direction": 0, "pos": 960}]}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnSceneList>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vSceneGroup), 2);
                 QCOMPARE(qs(r->vSceneGroup[0].groupName), QStringLiteral("早班"));
                 QCOMPARE(qint64(r->vSceneGroup[0].groupID), qint64(8));
                 // A member that is not a number names nothing and is dropped.
                 QCOMPARE(count(r->vSceneGroup[0].vSceneID), 2);
                 // Sent as [5, "x", 7]: dropping the text closes the gap, so 7 moves up to index 1
                 // and no 0 is left in its place.
                 QCOMPARE(qint64(r->vSceneGroup[0].vSceneID[0]), qint64(5));
                 QCOMPARE(qint64(r->vSceneGroup[0].vSceneID[1]), qint64(7));
                 QCOMPARE(qint64(r->vSceneGroup[1].groupID), qint64(9));
                 // Group 9 has no "sceneID" key; that gives an empty list, and the group itself is
                 // kept.
                 QCOMPARE(count(r->vSceneGroup[1].vSceneID), 0);
                 QCOMPARE(count(r->vScrnScene), 1);
                 const sScrnScene& p = r->vScrnScene[0];
                 QCOMPARE(qs(p.name), QStringLiteral("P1"));
                 QCOMPARE(qint64(p.sceneID), qint64(21));
                 // Both save flags are true in the reply but must stay false in the record, so
                 // code that uses this record cannot learn them from 11503.
                 QVERIFY(!p.isSaveOsd);
                 QVERIFY(!p.isSavePic);
                 QCOMPARE(count(p.vWndInfo), 2);
                 QCOMPARE(p.vWndInfo[0].position.x, 1);
                 // The preset's windows use the same mapping as a screen's: "layer" is read into
                 // wndLayer.
                 QCOMPARE(p.vWndInfo[1].wndLayer, 3);
                 QCOMPARE(count(p.vSplitLine), 1);
                 QCOMPARE(p.vSplitLine[0].pos, 960);
             });
    // Every preset deleted: the lists are left out.
    addReply("11503 empty data: no presets, no groups", server_send2host_scrn_scenelist, reply("{}"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sScrnSceneList>();
                 QVERIFY(r);
                 // Empty data is a valid answer here: the record still arrives, with both lists
                 // empty, whereas the res 4 row below expects a failure.
                 QCOMPARE(count(r->vSceneGroup), 0);
                 QCOMPARE(count(r->vScrnScene), 0);
             });
    addReply("11503 res 4", server_send2host_scrn_scenelist, reply("{}", 4), Expect::Failure, 4);

    // The second loop has two faults at once, a fractional speed and its ids under the wrong key;
    // neither removes it. Only the {} is dropped, leaving two of three.
    addReply("11504 loops", server_send2host_scrn_looplist, reply(R"([
        {"loopID": 31, "name": "L1", "speed": 30, "sceneID": [21, 22]},
        {"loopID": 32, "speed": 30.5, "scene": [21]},
        {}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSceneLoopList>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vSceneLoop), 2);
                 QCOMPARE(qint64(r->vSceneLoop[0].loopID), qint64(31));
                 QCOMPARE(qs(r->vSceneLoop[0].name), QStringLiteral("L1"));
                 QCOMPARE(r->vSceneLoop[0].speed, 30);
                 QCOMPARE(count(r->vSceneLoop[0].vSceneID), 2);
                 QCOMPARE(qint64(r->vSceneLoop[0].vSceneID[1]), qint64(22));
                 // A fractional speed reads as 0, not the default 30; ids
                 // under "scene" are not this reply's key.
                 QCOMPARE(r->vSceneLoop[1].speed, 0);
                 // The ids were sent as "scene", and only "sceneID" is read, so the list stays
                 // empty.
                 QCOMPARE(count(r->vSceneLoop[1].vSceneID), 0);
             });

    addReply("11547 loop moved on", server_send2host_update_loop_scene,
             reply(R"({"scrnID": 3, "loopID": 31, "sceneID": 22})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sScrnLoopScene>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->scrnID), qint64(3));
                 QCOMPARE(qint64(r->loopID), qint64(31));
                 QCOMPARE(qint64(r->sceneID), qint64(22));
             });
    // An empty object is enough for a record here, with result 0. A caller sees scene id 0 in that
    // case and not a failure.
    addReply("11547 empty data: zeros", server_send2host_update_loop_scene, reply("{}"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sScrnLoopScene>());
                 QCOMPARE(qint64(n.as<sScrnLoopScene>()->sceneID), qint64(0));
             });

    // These codes carry nothing but a result and share one rule, so each gets the same two rows:
    // 11 codes make 22 rows. A further code of this kind only has to be added to the array.
    const int resultOnly[] = {server_send2host_apply_scene, server_send2host_save_scene,
                              server_send2host_add_scrnscene2group, server_send2host_delete_scene,
                              server_send2host_delete_scenegroup, server_send2host_rename_scene,
                              server_send2host_rename_scenegroup, server_send2host_create_scrnscenegroup,
                              server_send2host_set_scrnloop, server_send2host_remove_scene2group,
                              server_send2host_start_close_loop};
    for (int code : resultOnly) {
        // The code number goes into the row name, so a failing row shows which code broke and rows
        // of different codes keep different names.
        const QByteArray name = QByteArray::number(code);
        addReply(name + " res 0", code, R"({"res":0})", Expect::Placeholder, 0);
        // A negative result also arrives as a placeholder, unlike 11503, where a non-zero res
        // expects a failure.
        addReply(name + " res -1", code, R"({"res":-1})", Expect::Placeholder, -1);
    }
}

// Runs once for each row of presetReplies_data(); the name must keep matching that function.
void TestReplyParsers::presetReplies()
{
    runReplyCase();
}

// Table for osdAndPictureReplies(): captions, background pictures and the codes that only report a
// result.
void TestReplyParsers::osdAndPictureReplies_data()
{
    addReplyColumns();

    // Fills nearly every key with a value different from 0, false or empty, so that a key that is
    // not read shows up. The last ones, "enable", "signalID" and "backPicWidth", are sent to prove
    // that they are ignored.
    addReply("11521 caption", server_send2host_get_screenosd, reply(R"({
        "scrnID": 3, "osdID": 11, "osdName": "通知", "content": "欢迎", "fontType": "SimHei",
        "fontSize": 64, "alignType": 10, "bBold": true, "bItalic": true, "fontColor": -65536,
        "backColor": 4294901760, "backPicName": "bg", "backPicMD5": "abc", "osdPicMD5": "def",
        "alpha": 128, "bAnimate": true, "direction": 0, "speed": 9, "backScroll": 1, "backType": 1,
        "x": 1, "y": 2, "w": 300, "h": 40, "backPic": "iVBORw0KGgo=", "enable": true,
        "signalID": 99, "backPicWidth": 10})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnOSDWithPic>();
                 QVERIFY(r);
                 const sOSDParam& o = r->scrnOSD;
                 QCOMPARE(qint64(o.scrnID), qint64(3));
                 QCOMPARE(qint64(o.osdID), qint64(11));
                 QCOMPARE(qs(o.osdName), QStringLiteral("通知"));
                 QCOMPARE(qs(o.content), QStringLiteral("欢迎"));
                 QCOMPARE(qs(o.fontType), QStringLiteral("SimHei"));
                 QCOMPARE(o.fontSize, 64);
                 QCOMPARE(o.alignType, 10);
                 QVERIFY(o.bBold);
                 QVERIFY(o.bItalic);
                 // The two colours are sent in different forms and must give the same bits: -65536
                 // as a signed number and 4294901760 as an unsigned one are both 0xFFFF0000, since
                 // 4294967296 - 65536 = 4294901760.
                 QCOMPARE(quint32(o.fontColor), 0xFFFF0000u);
                 QCOMPARE(quint32(o.backColor), 0xFFFF0000u);
                 QCOMPARE(qs(o.backPicName), QStringLiteral("bg"));
                 QCOMPARE(qs(o.backPicMD5), QStringLiteral("abc"));
                 QCOMPARE(qs(o.osdPicMD5), QStringLiteral("def"));
                 QCOMPARE(o.alpha, 128);
                 QVERIFY(o.bAnimate);
                 QCOMPARE(o.direction, 0);
                 QCOMPARE(o.speed, 9);
                 QCOMPARE(o.backScroll, 1);
                 QCOMPARE(o.backType, 1);
                 QCOMPARE(o.x, 1);
                 QCOMPARE(o.y, 2);
                 QCOMPARE(o.w, 300);
                 QCOMPARE(o.h, 40);
                 // The picture sits beside the caption parameters in the outer record, not inside
                 // scrnOSD, and stays the Base64 text that was sent; it is not decoded.
                 QCOMPARE(qs(r->backPic), QStringLiteral("iVBORw0KGgo="));
                 // Not carried by this reply: these keep their defaults.
                 QVERIFY(!o.enable);
                 // The reply holds 99 here, so a 0 shows that the key was skipped and not merely
                 // absent.
                 QCOMPARE(qint64(o.signalID), qint64(0));
                 QCOMPARE(o.backPicWidth, 0);
             });
    // Empty data still gives a caption record with result 0, in which the size, colour and width
    // are 0 and the font name is empty.
    addReply("11521 empty caption: rule values, not defaults", server_send2host_get_screenosd, reply("{}"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnOSDWithPic>();
                 QVERIFY(r);
                 QCOMPARE(r->scrnOSD.fontSize, 0);
                 QCOMPARE(quint32(r->scrnOSD.fontColor), 0u);
                 QVERIFY(qs(r->scrnOSD.fontType).isEmpty());
                 QCOMPARE(r->scrnOSD.w, 0);
             });

    // Entries are not filtered: the 5 and the {} each give a blank entry, so three sent means
    // three received. The caption's name comes from "name" here, while 11521 calls it "osdName".
    addReply("11535 caption list", server_send2host_get_scrnosdlist,
             reply(R"({"scrnID": 3, "osdInfo": [{"osdID": 11, "name": "A"}, 5, {}]})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sScrnOSDList>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->scrnID), qint64(3));
                 QCOMPARE(count(r->vOSDBasicInfo), 3);
                 QCOMPARE(qint64(r->vOSDBasicInfo[0].osdID), qint64(11));
                 QCOMPARE(qs(r->vOSDBasicInfo[0].osdName), QStringLiteral("A"));
                 QCOMPARE(qint64(r->vOSDBasicInfo[1].osdID), qint64(0));
                 QVERIFY(qs(r->vOSDBasicInfo[2].osdName).isEmpty());
             });

    // Here "enable" is read, whereas 11521 ignores a key of the same name.
    addReply("11542 current caption", server_send2host_get_curscrn_osd_usedInfo,
             reply(R"({"scrnID": 3, "osdID": 11, "enable": true})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sScrnCurOSDInfo>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->scrnID), qint64(3));
                 QCOMPARE(qint64(r->osdID), qint64(11));
                 QVERIFY(r->enable);
             });

    // The empty picture is kept as a blank entry, so code that walks the list can meet a picture
    // without a name.
    addReply("11538 stored pictures", server_send2host_get_scrnbackpic, reply(R"({
        "scrnID": 3,
        "picInfo": [{"fileName": "night", "md5": "0123", "buf": "AAAA", "showType": 2}, {}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnBkPic>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->scrnID), qint64(3));
                 QCOMPARE(count(r->vPicData), 2);
                 QCOMPARE(qs(r->vPicData[0].picInfo.fileName), QStringLiteral("night"));
                 QCOMPARE(qs(r->vPicData[0].picInfo.md5), QStringLiteral("0123"));
                 QCOMPARE(qs(r->vPicData[0].picInfo.picBuf), QStringLiteral("AAAA"));
                 // The display type exists twice in the record. This reply fills only the outer
                 // one; the one inside picInfo stays 0, as the next check shows.
                 QCOMPARE(r->vPicData[0].showType, 2);
                 QCOMPARE(r->vPicData[0].picInfo.showType, 0);
                 QVERIFY(qs(r->vPicData[1].picInfo.fileName).isEmpty());
                 QCOMPARE(r->vPicData[1].showType, 0);
             });

    // A single picture under "picInfo" comes back as a bare sPicInfo. With no outer entry round
    // it, "showType" goes into the picture itself, the field that 11538 leaves at 0.
    addReply("11544 current picture", server_send2host_get_curscrn_curbgpic, reply(R"({
        "picInfo": {"fileName": "night", "md5": "0123", "buf": "AAAA", "showType": 1,
                    "width": 1920, "height": 1080, "format": 3}})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sPicInfo>();
                 QVERIFY(r);
                 QCOMPARE(qs(r->fileName), QStringLiteral("night"));
                 QCOMPARE(qs(r->md5), QStringLiteral("0123"));
                 QCOMPARE(qs(r->picBuf), QStringLiteral("AAAA"));
                 QCOMPARE(r->showType, 1);
                 // "width" and "height" are stored as srcWidth and srcHeight, while "format", sent
                 // as 3, is not read and stays 0.
                 QCOMPARE(r->srcWidth, 1920);
                 QCOMPARE(r->srcHeight, 1080);
                 QCOMPARE(r->format, 0);
             });
    addReply("11544 res 6", server_send2host_get_curscrn_curbgpic, reply("{}", 6), Expect::Failure, 6);

    // The answer is turned into the result: 0 when the picture is already stored, 1 when it is
    // not. So 1 here is an ordinary answer and not an error from the manager.
    addReply("11528 already stored", server_send2host_query_samepic, reply(R"({"isRepeated": true})"),
             Expect::Placeholder, 0);
    addReply("11528 not stored", server_send2host_query_samepic, reply(R"({"isRepeated": false})"),
             Expect::Placeholder, 1);
    // Only JSON true counts as stored. The number 1 is treated like false, which gives result 1.
    addReply("11528 number 1 is not true", server_send2host_query_samepic, reply(R"({"isRepeated": 1})"),
             Expect::Placeholder, 1);
    // A non-zero res comes first: the flag says true, but the result is the manager's 2 and the
    // outcome a failure.
    addReply("11528 res 2", server_send2host_query_samepic, reply(R"({"isRepeated": true})", 2),
             Expect::Failure, 2);

    // Same scheme as the preset codes: 9 codes, two rows each. All of them must pass res on
    // unchanged with a placeholder.
    const int resultOnly[] = {server_send2host_delete_screenosd, server_send2host_set_screenosd,
                              server_send2host_applay_scrnosd, server_send2host_set_scrnosdenable,
                              server_send2host_upload_scrnbackpic, server_send2host_delete_scrnbackpic,
                              server_send2host_set_scrnbackpic, server_send2host_set_backpic_showtype,
                              server_send2host_set_scrnbackpic_enable};
    for (int code : resultOnly) {
        const QByteArray name = QByteArray::number(code);
        addReply(name + " res 0", code, R"({"res":0})", Expect::Placeholder, 0);
        // This row adds an empty data object to the failed reply, to show that its presence does
        // not change the outcome.
        addReply(name + " res 3", code, R"({"res":3,"data":{}})", Expect::Placeholder, 3);
    }
}

// Runs once for each row of osdAndPictureReplies_data(), with the same shared steps as the other
// two tests.
void TestReplyParsers::osdAndPictureReplies()
{
    runReplyCase();
}
