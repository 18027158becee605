// Lists of the wrong shape: a list field that arrives as an object, a string
// or a number makes its reply unreadable, so that it never blanks the good
// list a page shows. A list field that is null or left out is an empty list:
// the reply is taken, with that list empty. The rows are made from one good
// body per reply by walking every list in it, nested ones included.

#include "tst_replyparsers_fixture.h"

#include "cprotocolDefine.h"
#include "net/parse/cjsonreader.h"

#include <QJsonDocument>

#include <map>

namespace {

// One row of the table that misshapenLists_data expands. A body is parsed once, every list in it
// is found by collectLists, and each list is then damaged in turn while the others stay good.
struct ListReply
{
    // Not unique in the table: the audio scene reply has two rows, one with its routes under
    // "audioMatrix" and one with them under "videoMatrix".
    int code;
    // The whole body: an envelope, except for 202, which has none. Every list
    // the parser reads is present with one valid entry.
    const char* body;
    // The reply reads a list of any other type as an empty list too.
    bool readsAsEmpty;
};

// Each list needs exactly one entry, because misshapenLists expects size 1 for all of them in the
// good body. A nested list has to sit in that first entry or collectLists won't reach it. A new
// list key also needs an addList call under the same path in listSizes, otherwise the good body
// already fails.
const ListReply kListReplies[] = {
    // screen groups, windows, layouts, outputs, presets, loops, captions, pictures
    {server_send2host_scrnlist, R"({"res": 0, "data": [{"scrnID": 3, "name": "A",
        "splitLine": [{"direction": 0, "pos": 960}], "wndInfo": [{"wndID": 5, "signalID": 7}]}]})", false},
    {server_send2host_scrn_basic_list, R"({"res": 0, "data": [{"scrnID": 3, "name": "A",
        "splitLine": [{"direction": 0, "pos": 960}], "wndInfo": [{"wndID": 5, "signalID": 7}]}]})", false},
    {server_send2host_onescrn, R"({"res": 0, "data": {"scrnID": 3, "name": "A",
        "splitLine": [{"direction": 0, "pos": 960}], "wndInfo": [{"wndID": 5, "signalID": 7}]}})", false},
    {server_send2host_get_scrnlayout, R"({"res": 0, "data": [{"scrnID": 3,
        "channelInfo": [{"decoderID": 9, "index": 1, "w": 1920, "h": 1080}]}]})", false},
    {server_send2host_get_onescrndecoder, R"({"res": 0, "data": [{"deviceInfo": {"id": 9}, "advanceInfo": {}}]})",
     false},
    {server_send2host_get_singleScrn_outputInfo, R"({"res": 0, "data": {"scrnID": 3,
        "outputInfo": [{"decoderID": 9, "w": 1920, "h": 1080}]}})", false},
    {server_send2host_scrn_scenelist, R"({"res": 0, "data": {
        "sceneGroupInfo": [{"groupID": 8, "name": "g", "sceneID": [5]}],
        "sceneInfo": [{"id": 5, "name": "p", "wndInfo": [{"wndID": 1}],
                       "splitLine": [{"direction": 1, "pos": 540}]}]}})", false},
    {server_send2host_scrn_looplist, R"({"res": 0, "data": [{"loopID": 4, "speed": 30, "sceneID": [5]}]})", false},
    {server_send2host_get_scrnosdlist, R"({"res": 0, "data": {"scrnID": 3, "osdInfo": [{"osdID": 2, "name": "o"}]}})",
     false},
    {server_send2host_get_scrnbackpic, R"({"res": 0, "data": {"scrnID": 3,
        "picInfo": [{"fileName": "a.bmp", "md5": "d41d", "showType": 1}]}})", false},
    // signals, cameras, nodes, bindings
    {server_send2host_IPCInfo, R"({"res": 0, "data": [{"signalID": 31, "name": "c"}]})", false},
    {server_send2host_signalInfo, R"({"res": 0, "data": {
        "groupInfo": [{"groupID": 1, "groupName": "g", "signalID": [7]}],
        "signalInfo": [{"signalID": 7, "signalName": "s"}]}})", false},
    {server_send2host_get_used_unused_node, R"({"res": 0, "data": {"usedDecoder": [{"id": 4}],
        "unusedDecoder": [{"id": 5}]}})", false},
    {server_send2host_get_videoaudio_bindInfo, R"({"res": 0, "data": {"deviceInfo": [{"id": 4, "ip": "10.0.0.4"}],
        "bindInfo": [{"audioEncoderID": 1, "videoEncoderID": 2}]}})", false},
    {server_send2host_get_kvm_bind_list, R"({"res": 0, "data": {"kvmInfo": [{"kvmID": 71, "name": "K",
        "bindInfo": [{"signalID": 7, "index": 0}]}]}})", true},
    // seats
    {server_send2host_seatsInfo, R"({"res": 0, "data": [{"seatID": 9,
        "decoderInfo": [{"decoderID": 4, "index": 0}]}]})", false},
    {server_send2host_layoutSceneList, R"({"res": 0, "data": [{"sceneID": 6,
        "signalLayout": [{"signalID": 7, "index": 0}]}]})", false},
    // users and rights
    {server_send2host_allUserInfo, R"({"res": 0, "data": [{"basicInfo": {"userID": 2, "username": "u"},
        "scrnRight": [{"scrnID": 3, "rights": 1}], "seatRight": [{"seatID": 9}],
        "signalRight": [{"signalID": 7}]}]})", false},
    {server_send2host_getSingleUserInfo, R"({"res": 0, "data": {"basicInfo": {"userID": 2, "username": "u"},
        "scrnRight": [{"scrnID": 3, "rights": 1}], "seatRight": [{"seatID": 9}],
        "signalRight": [{"signalID": 7}]}})", false},
    {server_send2host_getRightsInfo, R"({"res": 0, "data": {"scrnRight": [{"scrnID": 3}],
        "seatRight": [{"seatID": 9}], "signalRight": [{"signalID": 7}]}})", false},
    // matrix
    {server_send2host_videomatrixscene, R"({"res": 0, "data": [{"sceneID": 1, "sceneName": "s"}]})", false},
    {server_send2host_audiomatrixscene, R"({"res": 0, "data": [{"sceneID": 1, "sceneName": "s"}]})", false},
    {server_send2host_applymatrixvideoscene, R"({"res": 0, "data": {"sceneID": 1,
        "videoMatrix": [{"decoderID": 4, "signalID": 7}]}})", false},
    {server_send2host_applymatrixaudioscene, R"({"res": 0, "data": {"sceneID": 1,
        "audioMatrix": [{"decoderID": 4, "encoderID": 6}]}})", false},
    {server_send2host_applymatrixaudioscene, R"({"res": 0, "data": {"sceneID": 1,
        "videoMatrix": [{"decoderID": 4, "encoderID": 6}]}})", false},
    {server_send2host_get_videomatrix_nodeInfo, R"({"res": 0, "data": [{"id": 4, "name": "n"}]})", false},
    // device nodes, central control, cameras found by a scan
    {server_send2host_deviceNode, R"({"res": 0, "data": [{"deviceID": 4, "type": 1}]})", false},
    {server_send2host_get_ctrl_cmd_group, R"({"res": 0, "data": [{"groupID": 1, "groupName": "g"}]})", false},
    {server_send2host_get_ctrl_cmd_from_group, R"({"res": 0, "data": [{"cmdID": 12, "cmdName": "c"}]})", false},
    {server_send2host_scan_ipc, R"({"res": 0, "data": [{"ip": "10.0.0.9"}]})", false},
    // picture re-send request: no envelope
    {host_pic_send_append_packet, R"({"id": 1, "md5": "d41d", "picFunc": 0, "repackCount": 1,
        "repackIndex": [3]})", false},
};

// Replies with a record but no list field (12010 carries a "signalLayout"
// that it does not read).
const int kRepliesWithoutLists[] = {
    server_send2host_create_scrnwnd, server_send2host_update_loop_scene, server_send2host_get_screenosd,
    server_send2host_get_curscrn_osd_usedInfo, server_send2host_get_curscrn_curbgpic_enable,
    server_send2host_get_curscrn_curbgpic, server_send2host_videomatrixswitch, server_send2host_login,
    server_send2host_openclipstream, server_send2host_signalosd, server_send2host_set_signal_osdenable,
    server_send2host_seatConfig, server_send2host_userSignal, server_send2host_decoderLayout,
    server_send2host_syncCommand, server_send2host_input_username_psw, server_send2host_PTZ_motion,
    server_send2host_restore_scele,
};

using Path = QStringList;

// Every list in `value`, as the path of keys (and index 0 for the first
// entry of a list) that leads to it; a list of entries is walked through its
// first entry.
void collectLists(const QJsonValue& value, const Path& path, std::vector<Path>& lists)
{
    // Appends to lists rather than returning, so the recursion can share one vector. The seat list
    // body yields "data" first and then "data/0/decoderInfo": a list comes before the lists nested
    // in it.
    if (value.isArray()) {
        // The empty path stands for the whole body, which has no key to replace it under, so it is
        // not recorded.
        if (!path.isEmpty())
            lists.push_back(path);
        const QJsonArray array = value.toArray();
        // A list of plain numbers, such as "sceneID": [5], is recorded itself but not entered, as
        // nothing below it could be a list of entries.
        if (!array.isEmpty() && array.first().isObject())
            collectLists(array.first(), path + Path{QStringLiteral("0")}, lists);
    } else if (value.isObject()) {
        // The named copy keeps the iterators valid: begin() and end() have to come from the same
        // object, not from two temporaries.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The envelope's result is passed over at the top level only; a key of that name
            // deeper down would be walked like the rest.
            if (!path.isEmpty() || it.key() != QLatin1String("res"))
                collectLists(it.value(), path + Path{it.key()}, lists);
        }
    }
}

// Follows a path made by collectLists. Whether a step is an index or a key depends on the value
// reached so far, so "0" is a position in an array and would be a key in an object. An empty path
// gives value itself, and a step that leads nowhere gives an undefined value.
QJsonValue valueAt(const QJsonValue& value, const Path& path)
{
    QJsonValue at = value;
    for (const QString& step : path)
        at = at.isArray() ? at.toArray().at(step.toInt()) : at.toObject().value(step);
    return at;
}

// `value` with the list at `path` replaced by `with`, or left out when `with`
// is undefined.
QJsonValue replaced(const QJsonValue& value, const Path& path, const QJsonValue& with)
{
    // The path must have at least one step. Qt's JSON values are copies, so each level is rebuilt
    // around the changed child on the way back up and the caller's good body stays as it was.
    const Path rest = path.mid(1);
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int index = path.first().toInt();
        // An index is never the last step, since collectLists records a path only where it ends in
        // the key of a list. This branch can therefore recurse without handling removal or the
        // final replacement.
        array[index] = replaced(array.at(index), rest, with);
        return array;
    }
    QJsonObject object = value.toObject();
    // Undefined means that the key goes away entirely. A null replacement takes the other branch
    // and leaves the key in place with the value null, so the two cases stay apart in the body
    // sent.
    if (rest.isEmpty() && with.isUndefined())
        object.remove(path.first());
    else
        object[path.first()] = rest.isEmpty() ? with : replaced(object.value(path.first()), rest, with);
    return object;
}

// The value must be an object, as toObject() turns anything else into an empty one. Good and bad
// bodies are both written through here, so they differ in the damaged list and not in spacing or
// key order.
QByteArray compact(const QJsonValue& value)
{
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Sizes of the lists of a handed-on record, keyed like the paths of
// collectLists; a list nested in the first entry of a list is there only
// when that entry is.
using ListSizes = std::map<QString, int>;

// Stores the size of one list and then lets nested add the lists inside its first entry. The
// prefix passed on ends in "/0/", which gives the same spelling as a collectLists path joined with
// slashes, for instance "data/0/wndInfo".
template<class List, class Nested>
void addList(ListSizes& sizes, const QString& path, const List& list, Nested&& nested)
{
    // The size is stored even when it is 0. An empty list is thus present in the map with 0, while
    // a list that was never read is absent, and misshapenLists tells the two apart.
    sizes[path] = int(list.size());
    if (!list.empty())
        nested(path + QStringLiteral("/0/"), list.front());
}

// For lists whose entries hold no further list; the callback does nothing.
template<class List>
void addList(ListSizes& sizes, const QString& path, const List& list)
{
    addList(sizes, path, list, [](const QString&, const auto&) {});
}

// Finds the record's type by trying each one in turn and lists the sizes of its vectors under the
// JSON paths they came from. The paths are typed by hand and must match the keys in kListReplies,
// since misshapenLists looks them up by that spelling.
ListSizes listSizes(const Notification& n)
{
    ListSizes s;
    const QString data = QStringLiteral("data");
    // The prefix for replies whose data is an object with lists in it; where data is itself the
    // list, the plain key above is used.
    const QString in = QStringLiteral("data/");
    // Shared by the screen lists and the single screen: the first pass it "data/0/" through
    // addList, the second passes "data/" directly.
    auto screen = [&s](const QString& at, const sScrnInfo& scrn) {
        addList(s, at + "splitLine", scrn.vLineInfo);
        addList(s, at + "wndInfo", scrn.vScrnWndInfo);
    };
    if (const auto* r = n.as<sScrnInfoList>()) {
        addList(s, data, r->vScrnInfo, screen);
    } else if (const auto* r = n.as<sScrnInfo>()) {
        screen(in, *r);
    } else if (const auto* r = n.as<sScrnLayoutInfoList>()) {
        addList(s, data, r->vScrnLayoutInfoList, [&s](const QString& at, const sScrnLayoutInfo& layout) {
            addList(s, at + "channelInfo", layout.vChannelInfo);
        });
    } else if (const auto* r = n.as<sSingleScrnNodeInfoList>()) {
        addList(s, data, r->vSingleScrnNodeInfoList);
    } else if (const auto* r = n.as<sSingleScrnOutputInfo>()) {
        addList(s, in + "outputInfo", r->vOutputInfo);
    } else if (const auto* r = n.as<sScrnSceneList>()) {
        // The group's scene IDs are plain numbers, so the inner call uses the overload without a
        // callback.
        addList(s, in + "sceneGroupInfo", r->vSceneGroup,
                [&s](const QString& at, const sSceneGroup& group) { addList(s, at + "sceneID", group.vSceneID); });
        addList(s, in + "sceneInfo", r->vScrnScene, [&s](const QString& at, const sScrnScene& scene) {
            addList(s, at + "wndInfo", scene.vWndInfo);
            addList(s, at + "splitLine", scene.vSplitLine);
        });
    } else if (const auto* r = n.as<sSceneLoopList>()) {
        addList(s, data, r->vSceneLoop,
                [&s](const QString& at, const sSceneLoop& loop) { addList(s, at + "sceneID", loop.vSceneID); });
    } else if (const auto* r = n.as<sScrnOSDList>()) {
        addList(s, in + "osdInfo", r->vOSDBasicInfo);
    } else if (const auto* r = n.as<sScrnBkPic>()) {
        addList(s, in + "picInfo", r->vPicData);
    } else if (const auto* r = n.as<sIPCInfoList>()) {
        addList(s, data, r->vIPCInfo);
    } else if (const auto* r = n.as<sSignalAndGroupList>()) {
        addList(s, in + "groupInfo", r->vSignalGroupInfo, [&s](const QString& at, const sSignalGroupInfo& group) {
            addList(s, at + "signalID", group.vSignalID);
        });
        addList(s, in + "signalInfo", r->vSignalInfo);
    } else if (const auto* r = n.as<sNodeListInfo>()) {
        addList(s, in + "usedDecoder", r->vUsedNode);
        addList(s, in + "unusedDecoder", r->vNotusedNode);
    } else if (const auto* r = n.as<sAudioVideoBindInfoList>()) {
        addList(s, in + "deviceInfo", r->vDeviceBsInfo);
        addList(s, in + "bindInfo", r->vAudioVideoBind);
    } else if (const auto* r = n.as<sKvmListInfo>()) {
        addList(s, in + "kvmInfo", r->vkvmInfo,
                [&s](const QString& at, const sKvmInfo& kvm) { addList(s, at + "bindInfo", kvm.vKvmBindInfo); });
    } else if (const auto* r = n.as<sSeatAllInfoList>()) {
        addList(s, data, r->vSeatAllInfoList, [&s](const QString& at, const sSeatAllInfo& seat) {
            addList(s, at + "decoderInfo", seat.vSeatDecoderInfo);
        });
    } else if (const auto* r = n.as<sSeatLayoutSceneList>()) {
        addList(s, data, r->vLayoutScene, [&s](const QString& at, const sLayoutScene& scene) {
            addList(s, at + "signalLayout", scene.vSignalInfo);
        });
    } else if (const auto* r = n.as<sUserAllProfileList>()) {
        addList(s, data, r->vsUserAllProfile, [&s](const QString& at, const sUserAllProfile& user) {
            addList(s, at + "scrnRight", user.vScrnRights);
            addList(s, at + "seatRight", user.vSeatRights);
            addList(s, at + "signalRight", user.vSignalRights);
        });
    } else if (const auto* r = n.as<sUserAllProfile>()) {
        addList(s, in + "scrnRight", r->vScrnRights);
        addList(s, in + "seatRight", r->vSeatRights);
        addList(s, in + "signalRight", r->vSignalRights);
    } else if (const auto* r = n.as<UserRights>()) {
        addList(s, in + "scrnRight", r->vScrnRights);
        addList(s, in + "seatRight", r->vSeatRights);
        addList(s, in + "signalRight", r->vSignalRights);
    } else if (const auto* r = n.as<sAudioOrVideoSceneList>()) {
        addList(s, data, r->vAudioOrVideoSceneList);
    } else if (const auto* r = n.as<sVideoSceneApplay>()) {
        addList(s, in + "videoMatrix", r->videoMatrix);
    } else if (const auto* r = n.as<sAudioSceneApplay>()) {
        // Its routes come from either key.
        addList(s, in + "audioMatrix", r->audioMatrix);
        // The size goes in under both keys, though a body in the table sends only one of them. The
        // other entry does no harm because the test looks up only paths found in the body.
        addList(s, in + "videoMatrix", r->audioMatrix);
    } else if (const auto* r = n.as<sVideoMatrixNodeList>()) {
        addList(s, data, r->vVideoMatrixNodeList);
    } else if (const auto* r = n.as<sDeviceNodeList>()) {
        addList(s, data, r->vDeviceNode);
    } else if (const auto* r = n.as<CenterCtrlCmdGroupList>()) {
        // The record is the list itself, with no member around it, so it is passed whole.
        addList(s, data, *r);
    } else if (const auto* r = n.as<CenterCtrlCmdList>()) {
        addList(s, data, *r);
    } else if (const auto* r = n.as<OnvifIpcAddressList>()) {
        addList(s, data, *r);
    } else if (const auto* r = n.as<PicRepackInfo>()) {
        // This request has no envelope, so the path starts at the list's own key without "data/".
        addList(s, QStringLiteral("repackIndex"), r->repackIndex);
    }
    // A record type that matches no branch leaves the map empty. The good-body check then fails,
    // since each body in the table has at least one list.
    return s;
}

// True for the list itself as well as for anything nested in it. Whole steps are compared, not
// characters, so a key that merely begins like another is not taken for its child. A path shorter
// than list never matches.
bool isUnder(const Path& path, const Path& list)
{
    return path.mid(0, list.size()) == list;
}

} // namespace

// Makes five rows for each list found: the seat list body holds two lists and so gives ten rows.
// The good body travels in each row too, because the test feeds it before the bad one.
void TestReplyParsers::misshapenLists_data()
{
    // The columns have to stay in the order in which the values are streamed into newRow below. A
    // path fits the string list column as it is, because Path is another name for QStringList.
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("good");
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("allLists");
    QTest::addColumn<bool>("readsAsEmpty");

    for (const ListReply& reply : kListReplies) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
        // A typing error in a body would otherwise surface much later as a puzzling test failure,
        // so it stops here with the reply code and the parser's message.
        QVERIFY2(document.isObject(), qPrintable(QString::number(reply.code) + ": " + error.errorString()));
        const QJsonValue good = document.object();
        std::vector<Path> lists;
        collectLists(good, Path(), lists);
        // Without this check a body with no list would add no rows and would seem to be covered.
        QVERIFY2(!lists.empty(), qPrintable(QString::number(reply.code) + " has no list"));
        QStringList allLists;
        for (const Path& path : lists)
            allLists << path.join('/');
        for (const Path& path : lists) {
            // The object a single entry would be, sent without its list.
            const QJsonValue first = valueAt(good, path).toArray().first();
            // An entry that is an object is used as it stands. A plain number is wrapped so that
            // the shape is still an object: "sceneID": [5] becomes "sceneID": {"value": 5}.
            const QJsonValue asObject = first.isObject() ? first : QJsonObject{{"value", first}};
            // Null and a key left out are an empty list, whatever the reply.
            const struct
            {
                const char* name;
                QJsonValue value;
                // Decides which half of misshapenLists applies to the row: true expects a good
                // reply with this list empty, false expects the reply to be refused.
                bool empty;
            } shapes[] = {
                {"an object", asObject, reply.readsAsEmpty},
                {"a string", QStringLiteral("list"), reply.readsAsEmpty},
                {"a number", 7, reply.readsAsEmpty},
                {"null", QJsonValue(QJsonValue::Null), true},
                {"left out", QJsonValue(QJsonValue::Undefined), true},
            };
            for (const auto& shape : shapes) {
                // Code, path and shape together keep the names distinct. The audio scene reply
                // appears twice in the table, but its two rows differ in the path.
                const QString name = QStringLiteral("%1 %2 as %3").arg(reply.code).arg(path.join('/'), shape.name);
                QTest::newRow(qPrintable(name))
                    << reply.code << compact(good) << compact(replaced(good, path, shape.value)) << path << allLists
                    << shape.empty;
            }
        }
    }
}

// Feeds the good body, then the bad one, and for a refused body the bad one a second time. The
// order matters: the first step proves that the lists can be read at all, so a later refusal is
// due to the damage alone.
void TestReplyParsers::misshapenLists()
{
    QFETCH(int, code);
    QFETCH(QByteArray, good);
    QFETCH(QByteArray, bad);
    QFETCH(QStringList, list);
    QFETCH(QStringList, allLists);
    QFETCH(bool, readsAsEmpty);

    // The good body is read, every list with its one entry, and the reply's
    // last fault is forgotten.
    feed(code, good);
    QCOMPARE(count(m_observer.notifications), 1);
    QCOMPARE(m_observer.notifications[0].res, 0);
    QVERIFY(m_observer.notifications[0].inTable);
    const ListSizes goodSizes = listSizes(m_observer.notifications[0]);
    // The count() test comes first because at() throws on a missing key, which would end the test
    // without the message that names the path.
    for (const QString& path : allLists)
        QVERIFY2(goodSizes.count(path) && goodSizes.at(path) == 1, qPrintable(path + " not read from the good body"));
    // Both recorders are emptied so that the counts below belong to the bad body only.
    m_observer.notifications.clear();
    m_waiter.notifications.clear();

    // The counter runs on across rows, so only the difference from this point is meaningful.
    const int before = CJsonReader::faultsLogged();
    feed(code, bad);
    if (readsAsEmpty) {
        // Taken as a good reply whose list is empty; the other lists are
        // read as before.
        QCOMPARE(count(m_observer.notifications), 1);
        QCOMPARE(m_observer.notifications[0].res, 0);
        QCOMPARE(count(m_waiter.notifications), 1);
        QCOMPARE(m_waiter.notifications[0].res, 0);
        QCOMPARE(CJsonReader::faultsLogged() - before, 0);
        const ListSizes sizes = listSizes(m_observer.notifications[0]);
        const QString at = list.join('/');
        // The damaged list must be present with size 0. If it were absent, the reply would not
        // have produced the expected record.
        QVERIFY2(sizes.count(at), qPrintable(at + " missing from the record"));
        QCOMPARE(sizes.at(at), 0);
        for (const QString& other : allLists) {
            // Lists nested in the emptied one are left out, as their parent entry is gone: with
            // "data" empty there is no "data/0/decoderInfo". In the other direction, emptying
            // "data/0/decoderInfo" must leave "data" with its one entry.
            if (!isUnder(other.split('/'), list))
                QVERIFY2(sizes.count(other) && sizes.at(other) == 1, qPrintable(other + " changed"));
        }
        // What follows applies to refused replies only.
        return;
    }

    // Nothing replaces the good data: no record with result 0 reaches an
    // observer (11502 hands its waiter a default record with -1, which
    // observers leave alone).
    for (const Notification& n : m_observer.notifications)
        QVERIFY2(n.res != 0, "a misshapen list was handed on as good data");
    if (code == host_pic_send_append_packet) {
        // No envelope and nobody waits: dropped like a body that is no object.
        QCOMPARE(count(m_observer.notifications), 0);
        QCOMPARE(count(m_waiter.notifications), 0);
    } else {
        // The waiter must still get exactly one answer, and it must be a failure, although the
        // body itself says res 0.
        QCOMPARE(count(m_waiter.notifications), 1);
        QCOMPARE(m_waiter.notifications[0].res, int(KORV_FAILED));
    }
    // One fault for the whole reply, for the envelope-free request as well as for the others.
    QCOMPARE(CJsonReader::faultsLogged() - before, 1);

    // Sent again (a poll), the same fault is not logged again.
    feed(code, bad);
    // Measured from the same starting value as above, so the total must still be 1; logging the
    // repeat would make it 2.
    QCOMPARE(CJsonReader::faultsLogged() - before, 1);
}

// Keeps the tables in this file in step with kReplyRecordCodes. A record code added there fails
// this test until it gets a body in kListReplies or an entry in kRepliesWithoutLists, unless it is
// a result-only reply.
void TestReplyParsers::everyListReplyIsWalked()
{
    // A set, so the audio scene code with its two rows counts once.
    std::set<int> walked;
    for (const ListReply& reply : kListReplies)
        walked.insert(reply.code);
    QStringList missing;
    for (int code : kReplyRecordCodes) {
        const bool withoutLists = std::find(std::begin(kRepliesWithoutLists), std::end(kRepliesWithoutLists), code)
                                  != std::end(kRepliesWithoutLists);
        // Codes are gathered instead of failing at the first one, so a single run names all that
        // are missing.
        if (!isResultOnly(code) && !withoutLists && !walked.count(code))
            missing << QString::number(code);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("no list body for: " + missing.join(", ")));
}
