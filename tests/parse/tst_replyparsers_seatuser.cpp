// Seat replies (CSeatCtrlParse) and user-and-rights replies (CUserCtrlParse).

#include "tst_replyparsers_fixture.h"

#include "cprotocolDefine.h"

namespace {

// Wraps data in the reply envelope. The text goes in raw, so it must already be valid JSON:
// reply("[]", 1) gives {"res":1,"data":[]}. Rows that need a body with no data key write that body
// out in full instead.
QByteArray reply(const QByteArray& data, int res = 0)
{
    return "{\"res\":" + QByteArray::number(res) + ",\"data\":" + data + "}";
}

// One user as raw JSON, shared by rows that send it inside a list and rows that send it alone. It
// mixes in elements that must be dropped ({} among the screens, "x" among the seats) and flags
// written both as numbers and as booleans. checkFullUser holds the matching values, so the two
// have to change together.
const QByteArray kFullUser = R"({
    "basicInfo": {"userID": 7, "username": "operator", "password": "pw", "email": "o@example.org",
                  "phoneNumber": "123", "lastLoginTime": "2026-12-01 08:00:00",
                  "createTime": "2026-01-01 08:00:00", "description": "night shift",
                  "role": 2, "state": 0, "isCheck": true},
    "KorvaneResRights": {"scrnRights": 1, "matrixRights": 2, "centerCtrlRights": 3, "ipcCtrlRights": 1,
                         "signalRights": 2, "IPCRights": 3, "scrnCtrlRights": 1, "kvmCtrlRights": 2,
                         "permissionRights": 3, "deviceStatusRights": 1, "loginRights": true},
    "KVMResRights": {"screenRights": 1, "pushRights": 0, "collaborationRights": true, "settingsRights": 1},
    "AddDefaultRights": {"scrnRights": 2, "signalRights": 1, "kvmRights": 0},
    "scrnRight": [{"scrnName": "A", "scrnID": 3, "rights": 1}, {}],
    "seatRight": [{"seatName": "S1", "seatID": 4, "loginRights": 1},
                  {"seatName": "S2", "seatID": 5, "loginRights": 0},
                  {"seatName": "S3", "seatID": 6, "loginRights": true},
                  "x"],
    "signalRight": [{"signalName": "cam", "signalID": 9, "rights": 2}]
})";

// Compares a record with kFullUser field by field. A failed QCOMPARE returns from this function
// only, so a caller with further checks, such as the first 10501 row, still goes on to them.
void checkFullUser(const sUserAllProfile& u)
{
    // QCOMPARE wants both sides to have the same type, so IDs are widened to qint64 here and in
    // the rows below, whatever integer type the record uses.
    QCOMPARE(qint64(u.basicInfo.userID), qint64(7));
    QCOMPARE(qs(u.basicInfo.username), QStringLiteral("operator"));
    QCOMPARE(qs(u.basicInfo.password), QStringLiteral("pw"));
    QCOMPARE(qs(u.basicInfo.email), QStringLiteral("o@example.org"));
    QCOMPARE(qs(u.basicInfo.phoneNumber), QStringLiteral("123"));
    QCOMPARE(qs(u.basicInfo.lastLoginTime), QStringLiteral("2026-12-01 08:00:00"));
    QCOMPARE(qs(u.basicInfo.createTime), QStringLiteral("2026-01-01 08:00:00"));
    QCOMPARE(qs(u.basicInfo.description), QStringLiteral("night shift"));
    QCOMPARE(u.basicInfo.role, 2);
    QCOMPARE(u.basicInfo.state, 0);
    QVERIFY(!u.basicInfo.isCheck); // the table's own tick, never the manager's
    // Neighbouring keys in this block carry different numbers (1, 2, 3, 1, 2, 3 and so on), so a
    // parser that mixed up two adjacent fields would fail here.
    QCOMPARE(u.managerRights.scrnRights, 1);
    QCOMPARE(u.managerRights.matrixRights, 2);
    QCOMPARE(u.managerRights.centerCtrlRights, 3);
    QCOMPARE(u.managerRights.ipcCtrlRights, 1);
    QCOMPARE(u.managerRights.signalRights, 2);
    QCOMPARE(u.managerRights.IPCRights, 3);
    QCOMPARE(u.managerRights.scrnCtrlRights, 1);
    QCOMPARE(u.managerRights.kvmCtrlRights, 2);
    QCOMPARE(u.managerRights.permissionRights, 3);
    QCOMPARE(u.managerRights.deviceStatusRights, 1);
    QVERIFY(u.managerRights.loginRights);
    // The KVM rights come back as the 1/0 the client wrote (or as booleans).
    QCOMPARE(u.kvmRights.screenRights, 1);
    QCOMPARE(u.kvmRights.pushRights, 0);
    QCOMPARE(u.kvmRights.collaborationRights, 1);
    QCOMPARE(u.kvmRights.settingsRights, 1);
    QCOMPARE(u.addDefaultRights.scrnRights, 2);
    QCOMPARE(u.addDefaultRights.signalRights, 1);
    QCOMPARE(u.addDefaultRights.kvmRights, 0);
    // Two elements were sent, but the empty object is skipped rather than stored as a blank
    // screen.
    QCOMPARE(count(u.vScrnRights), 1);
    QCOMPARE(qs(u.vScrnRights[0].scrnName), QStringLiteral("A"));
    QCOMPARE(qint64(u.vScrnRights[0].scrnID), qint64(3));
    QCOMPARE(u.vScrnRights[0].rights, 1);
    // Four elements were sent; the string "x" is no object and is dropped, while the three seats
    // keep their order.
    QCOMPARE(count(u.vSeatRights), 3);
    QCOMPARE(qs(u.vSeatRights[0].seatName), QStringLiteral("S1"));
    QCOMPARE(qint64(u.vSeatRights[0].seatID), qint64(4));
    QVERIFY(u.vSeatRights[0].loginRights); // 1 as the client writes it
    QVERIFY(!u.vSeatRights[1].loginRights);
    QVERIFY(u.vSeatRights[2].loginRights);
    QCOMPARE(count(u.vSignalRights), 1);
    QCOMPARE(qs(u.vSignalRights[0].signalName), QStringLiteral("cam"));
    QCOMPARE(qint64(u.vSignalRights[0].signalID), qint64(9));
    QCOMPARE(u.vSignalRights[0].rights, 2);
}

} // namespace

// Each row pairs a reply code and body with the expected outcome and result. Rows that expect a
// record add a lambda that looks inside it; failure and placeholder rows have only the result
// number to compare.
void TestReplyParsers::seatReplies_data()
{
    addReplyColumns();

    addReply("12001 configured", server_send2host_seatConfig, reply(R"({"isConfigured": true})"),
             Expect::Record, 0, [](const Notification& n) {
                 // The pointer is checked before it is used: if the record has another type,
                 // QVERIFY leaves the lambda here and the next line does not dereference null.
                 QVERIFY(n.as<sSeatConfigStaus>());
                 QVERIFY(n.as<sSeatConfigStaus>()->isConfigured);
             });
    // Only a JSON true counts as configured. This is stricter than a seat right's loginRights in
    // kFullUser, where the number 1 is read as true, so the two readings can't be merged.
    addReply("12001 number 1 is not true", server_send2host_seatConfig, reply(R"({"isConfigured": 1})"),
             Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sSeatConfigStaus>());
                 QVERIFY(!n.as<sSeatConfigStaus>()->isConfigured);
             });
    addReply("12003 signal of a seat", server_send2host_userSignal,
             reply(R"({"signalID": 9, "seatID": 4, "seatName": "S1"})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sSeatSignalInfo>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->signalID), qint64(9));
                 QCOMPARE(qint64(r->seatID), qint64(4));
                 QCOMPARE(qs(r->seatName), QStringLiteral("S1"));
             });
    addReply("12006 seats", server_send2host_seatsInfo, reply(R"([
        {},
        {"seatID": 4, "seatName": "S1", "rowCount": 2, "colCount": 3,
         "decoderInfo": [{}, {"decoderID": 31, "index": 0}, {"decoderID": 32, "index": 5}, 1]},
        {"seatID": 5}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSeatAllInfoList>();
                 QVERIFY(r);
                 // The leading {} is dropped, so of three elements two remain and seat 4 moves to
                 // position 0.
                 QCOMPARE(count(r->vSeatAllInfoList), 2);
                 const sSeatAllInfo& s = r->vSeatAllInfoList[0];
                 QCOMPARE(qint64(s.seatID), qint64(4));
                 QCOMPARE(qs(s.seatName), QStringLiteral("S1"));
                 QCOMPARE(s.rowCount, 2);
                 QCOMPARE(s.colCount, 3);
                 // Of the four decoder entries the {} and the bare 1 are skipped, which leaves
                 // decoders 31 and 32.
                 QCOMPARE(count(s.vSeatDecoderInfo), 2);
                 QCOMPARE(qint64(s.vSeatDecoderInfo[0].decoderID), qint64(31));
                 // The index is the one sent, not the position in the list: decoder 32 sits at
                 // position 1 and still reports 5.
                 QCOMPARE(s.vSeatDecoderInfo[1].index, 5);
                 // Missing counts read 0, not the default 1; no bindings.
                 QCOMPARE(r->vSeatAllInfoList[1].rowCount, 0);
                 QCOMPARE(r->vSeatAllInfoList[1].colCount, 0);
                 QCOMPARE(count(r->vSeatAllInfoList[1].vSeatDecoderInfo), 0);
             });
    // An empty list would be readable data, but the non-zero result decides: the reply is a
    // failure that carries the 1 on, not a record with no seats.
    addReply("12006 res 1", server_send2host_seatsInfo, reply("[]", 1), Expect::Failure, 1);
    // The signalLayout list is extra here. The row shows that its presence does not stop the
    // decoder and index from being read.
    addReply("12010 one seat screen", server_send2host_decoderLayout,
             reply(R"({"decoderID": 31, "index": 2, "signalLayout": [{"signalID": 1}]})"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sSeatDecoderInfo>();
                 QVERIFY(r);
                 QCOMPARE(qint64(r->decoderID), qint64(31));
                 QCOMPARE(r->index, 2);
             });
    addReply("12011 layout presets", server_send2host_layoutSceneList, reply(R"([
        {"sceneID": 61, "name": "quad", "layoutType": 4,
         "signalLayout": [{"signalID": 7, "index": 0}, {}, {"signalID": 9, "index": 1}]},
        {}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSeatLayoutSceneList>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vLayoutScene), 1);
                 const sLayoutScene& s = r->vLayoutScene[0];
                 QCOMPARE(qint64(s.sceneID), qint64(61));
                 QCOMPARE(qs(s.name), QStringLiteral("quad"));
                 QCOMPARE(s.layoutType, 4);
                 // Empty entries are dropped at both levels: the trailing {} among the presets and
                 // the middle one among the signals. Signal 9 therefore follows signal 7 directly.
                 QCOMPARE(count(s.vSignalInfo), 2);
                 QCOMPARE(qint64(s.vSignalInfo[0].signalID), qint64(7));
                 QCOMPARE(s.vSignalInfo[0].index, 0);
                 QCOMPARE(qint64(s.vSignalInfo[1].signalID), qint64(9));
                 QCOMPARE(s.vSignalInfo[1].index, 1);
             });
    // This reply and the three after it have no data to parse, so what counts is that the result
    // number arrives unchanged with a placeholder.
    addReply("12018", server_send2host_createSeat, R"({"res":0})", Expect::Placeholder, 0);
    // The body holds the plain number and the expectation the named constant, so the row also
    // fails if the constant's value drifts from what is sent.
    addReply("12019 seat in a call", server_send2host_deleteSeat, R"({"res":369098803})", Expect::Placeholder,
             KORV_ERR_SEAT_ON_CALLING);
    addReply("12020", server_send2host_saveSeat, R"({"res":0})", Expect::Placeholder, 0);
    // A non-zero result still comes as a placeholder here, unlike the seat list above, where res 1
    // is a failure.
    addReply("12027", server_send2host_clearSeat, R"({"res":1})", Expect::Placeholder, 1);
}

// Qt Test calls this once for each row that seatReplies_data adds.
void TestReplyParsers::seatReplies()
{
    runReplyCase();
}

// The rows cover a list of users, a single user, the rights catalogue and replies that carry a
// result only. The same gap in the data is treated differently by each of them, so a change to one
// parser should not be copied to the others unchecked.
void TestReplyParsers::userReplies_data()
{
    addReplyColumns();

    addReply("10501 users skip empty and non-object elements", server_send2host_allUserInfo,
             reply("[" + kFullUser + R"(, {}, 3, {"basicInfo": {"userID": 8}}])"), Expect::Record, 0,
             [](const Notification& n) {
                 const auto* r = n.as<sUserAllProfileList>();
                 QVERIFY(r);
                 // Four elements were sent: the full user, {}, 3 and a user with nothing but an
                 // ID. The middle two are skipped, so the bare user is at position 1.
                 QCOMPARE(count(r->vsUserAllProfile), 2);
                 checkFullUser(r->vsUserAllProfile[0]);
                 // Missing keys give the rule's value, not the record default.
                 const sUserAllProfile& bare = r->vsUserAllProfile[1];
                 QCOMPARE(qint64(bare.basicInfo.userID), qint64(8));
                 QCOMPARE(bare.basicInfo.role, 0);
                 QCOMPARE(bare.basicInfo.state, 0);
                 QVERIFY(!bare.managerRights.loginRights);
                 QCOMPARE(bare.kvmRights.screenRights, 0);
                 QCOMPARE(bare.addDefaultRights.kvmRights, 0);
             });
    // Left out or null, the list of users is empty; an object is no list of
    // users: the page keeps the one it shows.
    auto noUsers = [](const Notification& n) {
        QVERIFY(n.as<sUserAllProfileList>());
        QCOMPARE(count(n.as<sUserAllProfileList>()->vsUserAllProfile), 0);
    };
    addReply("10501 data left out is an empty list", server_send2host_allUserInfo, R"({"res":0})", Expect::Record, 0,
             noUsers);
    addReply("10501 data null is an empty list", server_send2host_allUserInfo, reply("null"), Expect::Record, 0,
             noUsers);
    // The body says res 0, yet the expected result is -1: the parser reports its own failure when
    // the data has the wrong shape.
    addReply("10501 data an object", server_send2host_allUserInfo, reply(kFullUser), Expect::Failure, -1);
    // The list itself is good, but with res 2 it must not be handed on as a record.
    addReply("10501 res 2", server_send2host_allUserInfo, reply("[" + kFullUser + "]", 2), Expect::Failure, 2);

    addReply("10527 one user", server_send2host_getSingleUserInfo, reply(kFullUser), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sUserAllProfile>());
                 checkFullUser(*n.as<sUserAllProfile>());
             });
    // The user is still delivered when single fields have the wrong type. Each such field falls
    // back to an empty or zero value by itself and does not spoil the rest.
    addReply("10527 wrong types", server_send2host_getSingleUserInfo, reply(R"({
        "basicInfo": {"userID": 9007199254740993, "username": 5, "role": "1"},
        "KorvaneResRights": [], "KVMResRights": {"screenRights": true},
        "scrnRight": [{"scrnID": "3", "rights": 1.5}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* u = n.as<sUserAllProfile>();
                 QVERIFY(u);
                 // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so
                 // the neighbouring 2^53 is expected.
                 QCOMPARE(qint64(u->basicInfo.userID), qint64(9007199254740992LL));
                 QVERIFY(qs(u->basicInfo.username).isEmpty());
                 // The string "1" is not converted to a number.
                 QCOMPARE(u->basicInfo.role, 0);
                 QVERIFY(!u->managerRights.loginRights);
                 QCOMPARE(u->kvmRights.screenRights, 1);
                 QCOMPARE(u->kvmRights.pushRights, 0);
                 QCOMPARE(u->kvmRights.collaborationRights, 0);
                 QCOMPARE(u->kvmRights.settingsRights, 0);
                 QCOMPARE(count(u->vSeatRights), 0);
                 // The screen entry is kept because it is not empty, although neither of its
                 // values is usable: the string "3" and the fraction 1.5 both read as 0.
                 QCOMPARE(count(u->vScrnRights), 1);
                 QCOMPARE(qint64(u->vScrnRights[0].scrnID), qint64(0));
                 QCOMPARE(u->vScrnRights[0].rights, 0);
             });
    // An empty single user produces no notification at all, neither a record nor a failure. The
    // rights catalogue below differs: there {} gives a record with empty lists.
    addReply("10527 empty user notifies nobody", server_send2host_getSingleUserInfo, reply("{}"),
             Expect::Nothing);
    addReply("10527 data missing notifies nobody", server_send2host_getSingleUserInfo, R"({"res":0})",
             Expect::Nothing);
    // The result is looked at before the data, so a complete user with res 3 is still a failure.
    addReply("10527 res 3", server_send2host_getSingleUserInfo, reply(kFullUser, 3), Expect::Failure, 3);

    addReply("10505 rights catalogue", server_send2host_getRightsInfo, reply(R"({
        "scrnRight": [{"scrnName": "A", "scrnID": 3, "rights": 2}, {}],
        "seatRight": [{"seatName": "S1", "seatID": 4, "loginRights": 0}, 1],
        "signalRight": [{"signalName": "cam", "signalID": 9, "rights": 3}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<UserRights>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vScrnRights), 1);
                 QCOMPARE(qs(r->vScrnRights[0].scrnName), QStringLiteral("A"));
                 QCOMPARE(qint64(r->vScrnRights[0].scrnID), qint64(3));
                 // The catalogue sends 2 here and the record holds 0. The rights in this reply are
                 // not taken over, whereas the same key in a user's own profile is.
                 QCOMPARE(r->vScrnRights[0].rights, 0);
                 QCOMPARE(count(r->vSeatRights), 1);
                 QCOMPARE(qint64(r->vSeatRights[0].seatID), qint64(4));
                 // Sent as 0 and still true, so this flag does not come from the body either.
                 QVERIFY(r->vSeatRights[0].loginRights);
                 QCOMPARE(count(r->vSignalRights), 1);
                 QCOMPARE(qint64(r->vSignalRights[0].signalID), qint64(9));
                 QCOMPARE(r->vSignalRights[0].rights, 0);
             });
    addReply("10505 empty data", server_send2host_getRightsInfo, reply("{}"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<UserRights>());
                 QCOMPARE(count(n.as<UserRights>()->vSeatRights), 0);
             });

    // The result-only replies again: 5 and 4 have to come through as they were sent, in the same
    // kind of placeholder as 0.
    addReply("10506 res 5", server_send2host_deleteUser, R"({"res":5})", Expect::Placeholder, 5);
    addReply("10507", server_send2host_setUserAndRightInfo, R"({"res":0})", Expect::Placeholder, 0);
    addReply("10508", server_send2host_batchResetUser, R"({"res":0})", Expect::Placeholder, 0);
    addReply("10509", server_send2host_setUserInfo, R"({"res":4})", Expect::Placeholder, 4);
}

// Uses the same runner as seatReplies, so the two tests differ only in their rows.
void TestReplyParsers::userReplies()
{
    runReplyCase();
}
