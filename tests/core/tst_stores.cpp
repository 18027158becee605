// The signal, camera, device-node and screen-rights stores and the look-ups
// over them: name order, what counts as a change, snapshots, filters, and
// stores filled from decoded replies.
#include "core/cdevicenodedata.h"
#include "core/cipcsignalsource.h"
#include "core/cscrnrightsdata.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "net/cdataanswer.h"
#include "net/parse/replyrecord.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "utils.h"

#include <QStandardItemModel>
#include <QtTest>

#include <functional>

namespace {

using Ids = QVector<qint64>;

// Makes a signal with its own stream address, so that two ids never look alike by accident. A
// sourceID of 0 means the signal is not a clip of another one.
sSignalInfo signal(qint64 id, const char* name, qint64 sourceID = 0)
{
    sSignalInfo s;
    s.signalID = id;
    s.signalName = name;
    s.sourceID = sourceID;
    s.streamURL = "rtsp://127.0.0.1/" + std::to_string(id);
    return s;
}

// Keeps the members in the order given. The tests rely on that to tell the reply's order from the
// order the store sorts into.
sSignalGroupInfo group(qint64 id, const char* name, std::vector<qint64> members)
{
    sSignalGroupInfo g;
    g.groupID = id;
    g.groupName = name;
    g.vSignalID = std::move(members);
    return g;
}

sIPCInfo camera(qint64 id, const char* name)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name;
    c.ip = "127.0.0." + std::to_string(id % 250);
    c.subStreamUrl = "rtsp://127.0.0.1/sub" + std::to_string(id);
    c.mainStreamUrl = "rtsp://127.0.0.1/main" + std::to_string(id);
    return c;
}

// ipint is left alone, as in a decoded reply; the store works it out from deviceIP.
sDeviceNodeInfo node(qint64 id, const char* ip, const char* name = "n", int type = e_decoderNode, int devMode = 0)
{
    sDeviceNodeInfo n;
    n.deviceID = id;
    n.deviceIP = ip;
    n.name = name;
    n.type = type;
    n.devMode = devMode;
    return n;
}

// Collects one id field from any list that a range-for can walk, a snapshot included. The ids are
// copied, so the result stays valid after a temporary snapshot passed in has gone.
template<class List, class Field>
Ids idsOf(const List& list, Field field)
{
    Ids ids;
    for (const auto& item : list)
        ids << item.*field;
    return ids;
}

Ids signalIds()
{
    return idsOf(CSignalSource::getInstance()->getAllSignal(), &sSignalInfo::signalID);
}

Ids cameraIds()
{
    return idsOf(CIpcSignalSource::getInstance()->getIpcSignalSrcList(), &sIPCInfo::signalID);
}

Ids membersOf(qint64 groupID)
{
    // The loop holds the returned snapshot until it ends, so g stays valid throughout. A group
    // that isn't stored and a group without members both give an empty result.
    for (const sSignalGroupInfo& g : CSignalSource::getInstance()->getAllGroup()) {
        if (g.groupID == groupID)
            return Ids(g.vSignalID.begin(), g.vSignalID.end());
    }
    return {};
}

// What the store-filling observers do with a reply, so that the stores can be
// filled from real decoded frames here.
class StoreFiller : public IObserver
{
public:
    void responseData(int cmd, void* pData, int) override
    {
        // The chain relies on recordOf() giving null when cmd doesn't belong to the requested
        // record type, so a reply reaches at most one store.
        if (const auto* r = recordOf<server_send2host_signalInfo>(cmd, pData)) {
            signalRefill = CSignalSource::getInstance()->refill(r->vSignalInfo, r->vSignalGroupInfo);
            ++signalReplies;
        } else if (const auto* c = recordOf<server_send2host_IPCInfo>(cmd, pData)) {
            // Cameras go in back to front. Since equal names keep the order they arrive in, two
            // cameras with the same name end up in the reverse of the reply's order.
            std::vector<sIPCInfo> reversed(c->vIPCInfo.rbegin(), c->vIPCInfo.rend());
            camerasChanged = CIpcSignalSource::getInstance()->refill(reversed);
        } else if (const auto* n = recordOf<server_send2host_deviceNode>(cmd, pData)) {
            nodesChanged = CDeviceNodeData::getInstance()->refill(n->vDeviceNode);
        }
    }
    // Holds the result of the latest signal reply only; a second reply overwrites the first.
    CSignalSource::RefillResult signalRefill;
    // Counts deliveries, because an overwritten result can't show whether both replies arrived.
    int signalReplies = 0;
    bool camerasChanged = false;
    bool nodesChanged = false;
};

// Wraps data in a successful reply and runs it through the real parser, which passes the decoded
// record on to the registered observers.
void feed(int code, const QByteArray& data)
{
    static CDataAnswer answer;
    const QByteArray body = "{\"res\":0,\"data\":" + data + "}";
    sCmdPack pack;
    pack.cmdType = code;
    // pack only points into body, so body must outlive the parseData() call.
    pack.pBuf = body.constData();
    pack.bufLen = size_t(body.size());
    answer.parseData(pack);
}

// A reference into a temporary snapshot would dangle: it must not compile.
template<class S, class = void>
struct DerefsTemporary : std::false_type
{
};
// Chosen when *S compiles. declval<S>() is a temporary for a plain S and a named object for S&, so
// the two asserts below test both cases on one type.
template<class S>
struct DerefsTemporary<S, std::void_t<decltype(*std::declval<S>())>> : std::true_type
{
};
// If this fails, a temporary snapshot can be dereferenced again, and a loop over *getAllSignal()
// would walk a list that may already be freed.
static_assert(!DerefsTemporary<CSignalSource::SignalSnapshot>::value, "no list out of a temporary snapshot");
static_assert(DerefsTemporary<CSignalSource::SignalSnapshot&>::value, "a named snapshot gives its list");

} // namespace

// Lets a test table hold functions in a column. The macro must stand at global scope, hence its
// place outside the unnamed namespace; StoreFill, further down, is another name for this same
// type.
Q_DECLARE_METATYPE(std::function<void(CSignalSource*)>)

class TestStores : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void signalsInNameOrder();
    void groupMembersSortByNames();
    void signalRefillChanges_data();
    void signalRefillChanges();
    void changeTestsUseOneMemberOrder();
    void badSignalIdsAreHarmless_data();
    void badSignalIdsAreHarmless();
    void storesFilledFromDecodedReplies();
    void signalLookups();
    void lookupsAnswerAsTheList_data();
    void lookupsAnswerAsTheList();
    void snapshotOutlivesRefill();

    void cameraRefill_data();
    void cameraRefill();
    void cameraLookupsAndMarker();

    void nodeChanges_data();
    void nodeChanges();
    void nodeModelFilters_data();
    void nodeModelFilters();
    void nodeLookups();

    void screenRights_data();
    void screenRights();

    void basicInfoAndIdLists();
};

// Qt Test calls init() before every test function and again before every data row. The stores are
// singletons, so without this a row would start with the data of the one before.
void TestStores::init()
{
    CSignalSource::getInstance()->refill({}, {});
    CIpcSignalSource::getInstance()->refill({});
    // The change marker is kept apart from the camera list and needs its own reset.
    CIpcSignalSource::getInstance()->initIpcChangeInfo();
    CDeviceNodeData::getInstance()->refill({});
    CScrnRightsData::getInstance()->refill({});
}

void TestStores::signalsInNameOrder()
{
    // Digits before letters, letters without case, prefix first; equal names
    // keep the reply's order.
    CSignalSource::getInstance()->refill(
        {signal(1, "b"), signal(2, "A2"), signal(3, "same"), signal(4, "10"), signal(5, "a"), signal(6, "same")},
        {group(20, "zeta", {}), group(21, "Alpha", {}), group(22, "1st", {})});
    // The sorted names are "10", "a", "A2", "b", "same", "same". The last two stay as 3 then 6, as
    // the reply had them.
    QCOMPARE(signalIds(), Ids({4, 5, 2, 1, 3, 6}));
    QCOMPARE(idsOf(CSignalSource::getInstance()->getAllGroup(), &sSignalGroupInfo::groupID), Ids({22, 21, 20}));
}

void TestStores::groupMembersSortByNames()
{
    // Cameras go in before the signals because the members of a group are sorted, when the group
    // is stored, by the names known at that moment.
    std::vector<sIPCInfo> cameras{camera(100, "cam"), camera(101, "")};
    CIpcSignalSource::getInstance()->refill(cameras);
    CSignalSource::getInstance()->refill(
        {signal(1, "delta"), signal(2, "alpha"), signal(3, "")},
        {group(10, "mixed", {1, 999, 100, 2}), // signals and cameras mixed; 999 is unknown
         group(11, "unknown", {999, 998, 3, 101}), // nobody known (empty names count as unknown)
         group(12, "empty", {})});
    // By name: alpha (2), cam (100), delta (1). The unknown 999 is dropped because the group has
    // known members.
    QCOMPARE(membersOf(10), Ids({2, 100, 1}));
    // With no known member at all, the list is kept whole and in the reply's order instead of
    // being emptied.
    QCOMPARE(membersOf(11), Ids({999, 998, 3, 101}));
    QCOMPARE(membersOf(12), Ids());
}

void TestStores::signalRefillChanges_data()
{
    QTest::addColumn<std::vector<sSignalInfo>>("signalList");
    QTest::addColumn<std::vector<sSignalGroupInfo>>("groupList");
    QTest::addColumn<bool>("signalsChanged");
    QTest::addColumn<bool>("groupsChanged");

    // In name order the signals are a (2), b (1), c (3), so group 10 is stored as {2, 1, 3}
    // although the reply says {3, 1, 2}.
    const std::vector<sSignalInfo> base{signal(1, "b"), signal(2, "a"), signal(3, "c")};
    const std::vector<sSignalGroupInfo> groups{group(10, "g", {3, 1, 2}), group(11, "h", {1})};

    QTest::newRow("same reply") << base << groups << false << false;
    std::vector<sSignalInfo> reordered{base[2], base[0], base[1]};
    QTest::newRow("signals in another order") << reordered << groups << false << false;
    QTest::newRow("members in another order")
        << base << std::vector<sSignalGroupInfo>{group(10, "g", {2, 1, 3}), group(11, "h", {1})} << false << false;
    QTest::newRow("groups in another order")
        << base << std::vector<sSignalGroupInfo>{groups[1], groups[0]} << false << false;
    // A status change marks the signals only: no name moved, so the groups keep their order.
    std::vector<sSignalInfo> online = base;
    online[1].status = e_online;
    QTest::newRow("a signal comes online") << online << groups << true << false;
    std::vector<sSignalInfo> renamed = base;
    // Renaming b to z turns group 10 from {2, 1, 3} into {2, 3, 1}. The same members in a new
    // order count as a group change.
    renamed[0].signalName = "z";
    QTest::newRow("a signal renamed reorders members") << renamed << groups << true << true;
    // Signal 3 is gone but group 10 still lists it. It becomes unknown and is dropped, leaving {2,
    // 1}, so the groups change although their part of the reply did not.
    QTest::newRow("a signal removed")
        << std::vector<sSignalInfo>{base[0], base[1]} << groups << true << true;
    // Here only the group part of the reply differs, so the signals must be reported as unchanged.
    QTest::newRow("a member removed")
        << base << std::vector<sSignalGroupInfo>{group(10, "g", {3, 1}), groups[1]} << false << true;
    QTest::newRow("a group renamed")
        << base << std::vector<sSignalGroupInfo>{group(10, "k", {3, 1, 2}), groups[1]} << false << true;
    QTest::newRow("a group removed") << base << std::vector<sSignalGroupInfo>{groups[0]} << false << true;
    QTest::newRow("a new signal joins a group")
        << std::vector<sSignalInfo>{base[0], base[1], base[2], signal(4, "d")}
        << std::vector<sSignalGroupInfo>{group(10, "g", {3, 1, 2, 4}), groups[1]} << true << true;
}

void TestStores::signalRefillChanges()
{
    QFETCH(std::vector<sSignalInfo>, signalList);
    QFETCH(std::vector<sSignalGroupInfo>, groupList);
    QFETCH(bool, signalsChanged);
    QFETCH(bool, groupsChanged);

    CSignalSource* store = CSignalSource::getInstance();
    // The same starting content for every row; the table's flags are relative to it.
    store->refill({signal(1, "b"), signal(2, "a"), signal(3, "c")}, {group(10, "g", {3, 1, 2}), group(11, "h", {1})});
    // The question has to come before refill(), which replaces the list it is compared with.
    QCOMPARE(store->signalHasChange(signalList), signalsChanged);
    // Alone, the group test sorts by the stored signals' names, so it speaks
    // for replies whose signals are unchanged; refill() sorts by the new ones.
    if (!signalsChanged)
        QCOMPARE(store->signalGroupHasChange(groupList), groupsChanged);
    const CSignalSource::RefillResult result = store->refill(signalList, groupList);
    QCOMPARE(result.signalsChanged, signalsChanged);
    QCOMPARE(result.groupsChanged, groupsChanged);
    // The same reply again is no change.
    const CSignalSource::RefillResult again = store->refill(signalList, groupList);
    QVERIFY(!again.signalsChanged);
    QVERIFY(!again.groupsChanged);
}

void TestStores::changeTestsUseOneMemberOrder()
{
    CSignalSource* store = CSignalSource::getInstance();
    // The group comparison itself is exact: same name, other members is 3.
    const std::vector<sSignalGroupInfo> stored{group(1, "g", {1, 2})};
    // The result is 0 when no group has the id, 1 for an equal group, 2 for another name and 3 for
    // other members.
    QCOMPARE(CSignalSource::FindSingleSignalGroup(group(1, "g", {1, 2}), stored), 1);
    // {2, 1} against {1, 2} already counts as different, so both sides must be in the same member
    // order before this comparison means anything.
    QCOMPARE(CSignalSource::FindSingleSignalGroup(group(1, "g", {2, 1}), stored), 3);
    QCOMPARE(CSignalSource::FindSingleSignalGroup(group(1, "x", {1, 2}), stored), 2);
    QCOMPARE(CSignalSource::FindSingleSignalGroup(group(2, "g", {1, 2}), stored), 0);
    sSignalInfo changed = signal(1, "a");
    // One differing field other than the name is enough for the result 2. For signals, 1 means
    // equal and 0 that the id is not in the list.
    changed.volume = 5;
    QCOMPARE(CSignalSource::FindSingleSignal(signal(1, "a"), {signal(1, "a")}), 1);
    QCOMPARE(CSignalSource::FindSingleSignal(changed, {signal(1, "a")}), 2);
    QCOMPARE(CSignalSource::FindSingleSignal(signal(2, "a"), {signal(1, "a")}), 0);

    // Polling the same reply, whose members the manager lists in its own
    // order, is no change: pages keep the operator's unsaved edits.
    const std::vector<sSignalInfo> signalList{signal(1, "b"), signal(2, "a")};
    const std::vector<sSignalGroupInfo> reply{group(5, "g", {1, 2})};
    store->refill(signalList, reply);
    // Stored by name as {2, 1}, while the reply goes on saying {1, 2}. Comparing the raw reply
    // with the store would report a change on every poll.
    QCOMPARE(membersOf(5), Ids({2, 1}));
    for (int poll = 0; poll < 3; ++poll) {
        const CSignalSource::RefillResult result = store->refill(signalList, reply);
        QVERIFY(!result.groupsChanged);
        QVERIFY(!result.signalsChanged);
    }
}

// Ids that name nothing (0, negative) and repeated ids, as a manager may
// list them: the store keeps the first entry of an id, drops the rest, and
// the same reply again is no change (else every poll rebuilt the pages).
void TestStores::badSignalIdsAreHarmless_data()
{
    QTest::addColumn<std::vector<sSignalInfo>>("signalList");
    QTest::addColumn<std::vector<sSignalGroupInfo>>("groupList");
    QTest::addColumn<Ids>("storedSignals");
    QTest::addColumn<Ids>("members");
    QTest::addColumn<QString>("nameOfOne");

    const std::vector<sSignalGroupInfo> groups{group(10, "g", {1, 2})};
    // Id 0 names no signal, so the entry is left out of the store although it has a name.
    QTest::newRow("signal id 0") << std::vector<sSignalInfo>{signal(1, "a"), signal(0, "zero"), signal(2, "b")}
                                 << groups << Ids({1, 2}) << Ids({1, 2}) << QStringLiteral("a");
    QTest::newRow("negative signal id") << std::vector<sSignalInfo>{signal(-3, "minus"), signal(1, "a"), signal(2, "b")}
                                        << groups << Ids({1, 2}) << Ids({1, 2}) << QStringLiteral("a");
    QTest::newRow("repeated signal keeps the first")
        << std::vector<sSignalInfo>{signal(1, "a"), signal(2, "b"), signal(1, "c")} << groups << Ids({1, 2})
        << Ids({1, 2}) << QStringLiteral("a");
    // Repeats must be dropped before sorting. Sorted first, "a" would come before "z" and the
    // later entry of id 1 would win. As it is, id 1 keeps "z" and follows "b".
    QTest::newRow("repeated signal sorting before the first")
        << std::vector<sSignalInfo>{signal(1, "z"), signal(2, "b"), signal(1, "a")} << groups << Ids({2, 1})
        << Ids({2, 1}) << QStringLiteral("z");
    // From {2, 0, 1, 2, 1} the 0 and the repeats go, and the remaining 2 and 1 sort by name to {1,
    // 2}.
    QTest::newRow("repeated and zero members")
        << std::vector<sSignalInfo>{signal(1, "a"), signal(2, "b")}
        << std::vector<sSignalGroupInfo>{group(10, "g", {2, 0, 1, 2, 1})} << Ids({1, 2}) << Ids({1, 2}) << QStringLiteral("a");
    // The second group 10 is dropped whole, not merged; otherwise its name or its members {2}
    // would show up.
    QTest::newRow("repeated and zero groups")
        << std::vector<sSignalInfo>{signal(1, "a"), signal(2, "b")}
        << std::vector<sSignalGroupInfo>{group(10, "g", {1, 2}), group(0, "none", {1}), group(10, "again", {2})}
        << Ids({1, 2}) << Ids({1, 2}) << QStringLiteral("a");
}

void TestStores::badSignalIdsAreHarmless()
{
    QFETCH(std::vector<sSignalInfo>, signalList);
    QFETCH(std::vector<sSignalGroupInfo>, groupList);
    QFETCH(Ids, storedSignals);
    QFETCH(Ids, members);
    QFETCH(QString, nameOfOne);

    CSignalSource* store = CSignalSource::getInstance();
    const CSignalSource::RefillResult first = store->refill(signalList, groupList);
    // init() left the store empty, so the first refill must report a change.
    QVERIFY(first.signalsChanged);
    QCOMPARE(signalIds(), storedSignals);
    QCOMPARE(membersOf(10), members);
    QCOMPARE(int(store->getAllGroup()->size()), 1);
    QCOMPARE(store->getSignalName(1), nameOfOne);
    QVERIFY(!store->IsSignalID(0));

    // The raw reply, bad ids included, is passed in again. It can only equal the store if the
    // change tests drop the same entries as refill() does.
    QVERIFY(!store->signalHasChange(signalList));
    QVERIFY(!store->signalGroupHasChange(groupList));
    const CSignalSource::RefillResult again = store->refill(signalList, groupList);
    QVERIFY(!again.signalsChanged);
    QVERIFY(!again.groupsChanged);
}

void TestStores::storesFilledFromDecodedReplies()
{
    StoreFiller filler;
    // The container keeps a pointer to a local object, so it has to be removed again before this
    // function returns.
    CObserverContainer::getInstance().addObserver(&filler);
    // Camera 301 is not stored yet, so the group is first kept as {9, 7}: ant, then zoo.
    feed(server_send2host_signalInfo, R"({
        "groupInfo": [{"groupID": 1, "groupName": "hall", "signalID": [7, 301, 9]}],
        "signalInfo": [{"signalID": 7, "signalName": "zoo", "status": 2, "streamUrl": "rtsp://127.0.0.1/7"},
                       {"signalID": 9, "signalName": "ant", "sourceID": 7}]})");
    // Both cameras are called "mid", so only the order of arrival decides which comes first.
    feed(server_send2host_IPCInfo, R"([
        {"signalID": 301, "name": "mid", "subStream": "rtsp://127.0.0.1/s"},
        {"signalID": 302, "name": "mid"}])");
    feed(server_send2host_deviceNode, R"([{"deviceID": 31, "deviceIP": "127.0.0.31", "name": "dec"}])");
    // The next poll of the same lists changes nothing; the groups now sort
    // with the camera names as well.
    feed(server_send2host_signalInfo, R"({
        "groupInfo": [{"groupID": 1, "groupName": "hall", "signalID": [9, 301, 7]}],
        "signalInfo": [{"signalID": 7, "signalName": "zoo", "status": 2, "streamUrl": "rtsp://127.0.0.1/7"},
                       {"signalID": 9, "signalName": "ant", "sourceID": 7}]})");
    // Can be read straight after feed() because the observer is called before parseData() returns.
    const bool secondSignalChange = filler.signalRefill.signalsChanged;
    feed(server_send2host_deviceNode, R"([{"deviceID": 31, "deviceIP": "127.0.0.31", "name": "dec"}])");
    // Removal comes before the checks: a failing QCOMPARE leaves the function at once and would
    // leave the container with a pointer to a dead object.
    CObserverContainer::getInstance().removeObserver(&filler);

    QCOMPARE(filler.signalReplies, 2);
    QVERIFY(!secondSignalChange);
    QVERIFY(filler.signalRefill.groupsChanged); // the camera name now takes part in the order
    QVERIFY(!filler.nodesChanged);
    QCOMPARE(signalIds(), Ids({9, 7}));
    // The sorted names are ant (9), mid (301), zoo (7).
    QCOMPARE(membersOf(1), Ids({9, 301, 7}));
    QCOMPARE(cameraIds(), Ids({302, 301})); // equal names: reverse reply order
    CSignalSource* store = CSignalSource::getInstance();
    QVERIFY(store->getSignalIsOnline(7));
    // Signal 9 names 7 as its source and 7 is stored, so 9 is a clip, and the next line finds it
    // from the main signal's side.
    QVERIFY(store->IsClipSignal(9));
    QCOMPARE(store->GetClipSignalID(7), qint64(9));
    QCOMPARE(CIpcSignalSource::getInstance()->GetSubStreamURL(301), std::string("rtsp://127.0.0.1/s"));
    QCOMPARE(CDeviceNodeData::getInstance()->GetNodeIPFromID(31), QStringLiteral("127.0.0.31"));
}

void TestStores::signalLookups()
{
    CSignalSource* store = CSignalSource::getInstance();
    // An arbitrary start value that shows whether a failed look-up leaves the output alone.
    int right = 42;
    QVERIFY(store->getSignalName(1).isEmpty());
    QVERIFY(!store->getSignalIsOnline(1));
    QVERIFY(!store->GetSignalRight(1, right));
    QCOMPARE(right, 42);
    QVERIFY(store->getStreamURL(1).empty());
    QCOMPARE(store->GetClipSignalID(1), qint64(0));
    QVERIFY(!store->IsClipSignal(1));
    // True also for an id that isn't stored: the answer depends only on whether some other signal
    // already names this id as its source.
    QVERIFY(store->IsEnableAddClipSignal(1));
    // An unknown signal gets the most restrictive right, so it isn't shown.
    QCOMPARE(store->getDefSignalRight(1), int(e_hide));

    sSignalInfo hidden = signal(2, "two");
    hidden.right = e_hide;
    store->refill({signal(1, "one"), hidden, signal(3, "self", 3), signal(4, "orphan", 77), signal(5, "clip", 1)}, {});
    // The return value says that the signal exists, not that it may be seen: a hidden one gives
    // true together with e_hide.
    QVERIFY(store->GetSignalRight(2, right));
    QCOMPARE(right, int(e_hide));
    QVERIFY(!store->IsClipSignal(3)); // its own source
    QVERIFY(!store->IsClipSignal(4)); // source not stored
    QVERIFY(store->IsClipSignal(5));
    // Signal 5 is already a clip of 1, and a main signal takes one clip at most.
    QVERIFY(!store->IsEnableAddClipSignal(1));
    QVERIFY(store->IsEnableAddClipSignal(3)); // only itself names it
    // sourceID 0 means "no main signal": id 0 never has the ordinary signals as clips.
    QCOMPARE(store->GetClipSignalID(0), qint64(0));
    QVERIFY(store->IsEnableAddClipSignal(0));
    QVERIFY(!store->IsClipSignal(1));
    // The second argument is the signal being edited. Its own name doesn't count as a duplicate,
    // as the next line shows.
    QVERIFY(store->isDuplicateSignalName(QStringLiteral("one"), 2));
    QVERIFY(!store->isDuplicateSignalName(QStringLiteral("one"), 1));
    sSignalInfo copy;
    QVERIFY(store->getDefSignal(5, copy));
    QCOMPARE(copy.sourceID, qint64(1));

    std::vector<std::string> urls;
    store->getAllSignalURL(urls);
    // The second call shows that the addresses are appended, not replaced: two times five signals
    // makes 10.
    store->getAllSignalURL(urls);
    QCOMPARE(int(urls.size()), 10);

    store->setSignalCrop(5, QRect(1, 2, 30, 40));
    // copy is the caller's own record and doesn't follow the store, so it has to be fetched again
    // to see the new crop.
    QVERIFY(store->getDefSignal(5, copy));
    QCOMPARE(QRect(copy.clipX, copy.clipY, copy.clipW, copy.clipH), QRect(1, 2, 30, 40));
}

using StoreFill = std::function<void(CSignalSource*)>;

// Each row supplies the steps that fill the store. The function runs inside the test, after init()
// has emptied the stores.
void TestStores::lookupsAnswerAsTheList_data()
{
    QTest::addColumn<StoreFill>("fill");
    QTest::addColumn<qint64>("clipOfOne");

    // The second refill leaves nothing of the first. A look-up that kept old entries would still
    // answer 2 as the clip of 1.
    QTest::newRow("every id replaced") << StoreFill([](CSignalSource* store) {
        store->refill({signal(1, "a"), signal(2, "b", 1), signal(3, "c")}, {});
        store->refill({signal(4, "a"), signal(5, "b", 4), signal(6, "c", 1)}, {});
    }) << qint64(6); // a clip of a main that is not stored still counts
    // In name order the list is b (4), c (6), m (1), x (5). Both 4 and 5 are clips of 1, and 4 is
    // met first although the reply lists 5 first.
    QTest::newRow("two clips of one main: the first in name order") << StoreFill([](CSignalSource* store) {
        store->refill({signal(1, "m"), signal(5, "x", 1), signal(4, "b", 1), signal(6, "c", 9)}, {});
    }) << qint64(4);
    // Unlike refill(), addSignal() accepts an id that is already stored, so look-ups must settle
    // on the first record.
    QTest::newRow("an id added twice: the first record") << StoreFill([](CSignalSource* store) {
        store->addSignal(signal(2, "main"));
        store->addSignal(signal(1, "first", 2));
        store->addSignal(signal(1, "second"));
        store->addSignal(signal(3, "clip", 1));
    }) << qint64(3);
    // Deleting 2 moves the records behind it, so look-ups by id must not go on using old
    // positions. The crop set on 4 afterwards must reach the right record, and 3 becomes the first
    // clip of 1.
    QTest::newRow("a signal removed before the others") << StoreFill([](CSignalSource* store) {
        store->refill({signal(1, "a"), signal(2, "b", 1), signal(3, "c", 1), signal(4, "d", 3)}, {});
        store->deleteSignal(2);
        store->setSignalCrop(4, QRect(1, 2, 3, 4));
    }) << qint64(3);
}

// Every look-up by id answers as a walk of the stored list from its start.
void TestStores::lookupsAnswerAsTheList()
{
    QFETCH(StoreFill, fill);
    QFETCH(qint64, clipOfOne);

    CSignalSource* store = CSignalSource::getInstance();
    fill(store);
    QCOMPARE(store->GetClipSignalID(1), clipOfOne);
    // Held by name for the whole test, because the pointers that firstOf() returns lead into this
    // list.
    const CSignalSource::SignalSnapshot list = store->getAllSignal();
    // The plain walk that the store's answers are checked against. It returns null for an id that
    // isn't in the list.
    const auto firstOf = [&list](qint64 id) -> const sSignalInfo* {
        for (const sSignalInfo& s : list) {
            if (s.signalID == id)
                return &s;
        }
        return nullptr;
    };
    // The range takes in a negative id, 0, the ids that the rows store (1 to 6), the source 9 that
    // has no record, and ids nobody uses.
    for (qint64 id = -1; id <= 10; ++id) {
        const sSignalInfo* walked = firstOf(id);
        sSignalInfo found;
        QCOMPARE(store->getDefSignal(id, found), walked != nullptr);
        QCOMPARE(store->IsSignalID(id), walked != nullptr);
        // For an unknown id, the name and stream address are empty and the right is e_hide.
        QCOMPARE(store->getSignalName(id), walked ? QString::fromStdString(walked->signalName) : QString());
        QCOMPARE(store->getStreamURL(id), walked ? walked->streamURL : std::string());
        QCOMPARE(store->getDefSignalRight(id), walked ? int(walked->right) : int(e_hide));
        if (walked) {
            QVERIFY(found == *walked);
            // A signal is a clip when its source is positive, is not the signal itself and is
            // stored.
            const bool clip = walked->sourceID > 0 && walked->sourceID != id && firstOf(walked->sourceID);
            QCOMPARE(store->IsClipSignal(id), clip);
        } else {
            QVERIFY(!store->IsClipSignal(id));
        }
        qint64 clipOf = 0;
        for (const sSignalInfo& s : list) {
            // Seen from the main signal's side the rule is looser: the main need not be stored.
            // The id > 0 test matters because ordinary signals have sourceID 0 and would all pass
            // as clips of id 0.
            if (id > 0 && s.sourceID == id && s.signalID != id) {
                clipOf = s.signalID;
                break;
            }
        }
        QCOMPARE(store->GetClipSignalID(id), clipOf);
    }
}

void TestStores::snapshotOutlivesRefill()
{
    CSignalSource* store = CSignalSource::getInstance();
    store->refill({signal(1, "a"), signal(2, "b")}, {group(1, "g", {1})});
    // A snapshot keeps the list as it was when taken. Refilling or adding must not touch it, so a
    // caller can go on reading while the store moves on.
    const CSignalSource::SignalSnapshot before = store->getAllSignal();
    const CSignalSource::GroupSnapshot groupsBefore = store->getAllGroup();
    store->refill({}, {});
    store->addSignal(signal(3, "c"));
    QCOMPARE(int(before->size()), 2);
    QCOMPARE(before->at(1).signalID, qint64(2));
    QCOMPARE(int(groupsBefore->size()), 1);
    // The store itself has moved on and holds only the signal added last.
    QCOMPARE(signalIds(), Ids({3}));
}

void TestStores::cameraRefill_data()
{
    QTest::addColumn<std::vector<sIPCInfo>>("reply");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<Ids>("order");

    const std::vector<sIPCInfo> base{camera(1, "b"), camera(2, "a"), camera(3, "b")};
    // Cameras 1 and 3 share the name "b". The new reply has 3 before 1 and would sort to {2, 3,
    // 1}; {2, 1, 3} shows that an unchanged reply leaves the stored list in place.
    QTest::newRow("same cameras, other order") << std::vector<sIPCInfo>{base[2], base[0], base[1]} << false
                                               << Ids({2, 1, 3});
    // Fields that don't count as a change, spread over the three cameras so that one row covers
    // them all.
    std::vector<sIPCInfo> account = base;
    account[0].userName = "admin";
    account[0].password = "pw";
    account[1].isSupportPTZ = true;
    account[1].state = e_add;
    account[2].isOnline = false;
    account[2].mask = "255.0.0.0";
    QTest::newRow("account, PTZ, state, online, mask") << account << false << Ids({2, 1, 3});
    // Camera 2 goes from "a" to "c" and moves behind the two called "b".
    std::vector<sIPCInfo> renamed = base;
    renamed[1].name = "c";
    QTest::newRow("renamed") << renamed << true << Ids({1, 3, 2});
    std::vector<sIPCInfo> stream = base;
    stream[0].subStreamUrl = "rtsp://127.0.0.1/other";
    QTest::newRow("stream moved") << stream << true << Ids({2, 1, 3});
    QTest::newRow("one fewer") << std::vector<sIPCInfo>{base[0], base[1]} << true << Ids({2, 1});
    // A repeated id keeps its first camera.
    QTest::newRow("one repeated, one left out") << std::vector<sIPCInfo>{base[0], base[0], base[1]} << true
                                                << Ids({2, 1});
    // The later entry for id 2 has another name, yet it neither replaces the first nor counts as a
    // change.
    sIPCInfo other = base[1];
    other.name = "zz";
    QTest::newRow("repeated id with other data") << std::vector<sIPCInfo>{base[0], base[1], other, base[2]} << false
                                                 << Ids({2, 1, 3});
    QTest::newRow("id 0 and negative id") << std::vector<sIPCInfo>{camera(0, "0"), base[0], base[1], camera(-4, "x"), base[2]}
                                          << false << Ids({2, 1, 3});
}

void TestStores::cameraRefill()
{
    QFETCH(std::vector<sIPCInfo>, reply);
    QFETCH(bool, changed);
    QFETCH(Ids, order);

    CIpcSignalSource* store = CIpcSignalSource::getInstance();
    store->refill({camera(1, "b"), camera(2, "a"), camera(3, "b")});
    // The mark is set in the store only, not in the reply, so it shows afterwards whether the list
    // was replaced.
    store->setIpcCheckState(1, true);
    QCOMPARE(store->ipcSignalHasChange(reply), changed);
    QCOMPARE(store->refill(reply), changed);
    QCOMPARE(cameraIds(), order);
    sIPCInfo stored;
    // Camera 1 is in every row's reply, so this look-up works whether or not the list was
    // replaced.
    QVERIFY(store->getDefIpcSignal(1, stored));
    QCOMPARE(stored.check, !changed); // a refill takes the reply's marks
}

void TestStores::cameraLookupsAndMarker()
{
    CIpcSignalSource* store = CIpcSignalSource::getInstance();
    QVERIFY(store->GetSubStreamURL(5).empty());
    sIPCInfo offline = camera(5, "gate");
    offline.isOnline = false;
    offline.protocolType = "onvif";
    sIPCInfo rtsp = camera(6, "yard");
    rtsp.ip = "127.0.0.99";
    store->refill({offline, rtsp});
    // True although isOnline is false: a stored camera counts as online here, and only an id that
    // isn't stored gives false.
    QVERIFY(store->getIpcSignalIsOnline(5));
    QVERIFY(!store->getIpcSignalIsOnline(7));
    QVERIFY(store->OnvifipcIsExist(offline.ip));
    // The address is stored, but with a camera that isn't marked "onvif", so it doesn't count.
    QVERIFY(!store->OnvifipcIsExist("127.0.0.99"));
    QVERIFY(store->IpcNameIsExist("yard"));
    QCOMPARE(store->GetIpcSignalType(5), QStringLiteral("onvif"));
    QCOMPARE(store->getIpcSignalName(6), QStringLiteral("yard"));
    // The existing entry shows that addresses are appended: one kept and two added make three.
    std::vector<std::string> urls{"keep"};
    store->GetAllIpcSubStream(urls);
    QCOMPARE(int(urls.size()), 3);

    qint64 marker = 0;
    store->getIpcChangeInfo(marker);
    // -1 stands for no marked camera.
    QCOMPARE(marker, qint64(-1));
    store->setDefIpcInfol(5);
    QVERIFY(!store->takeIpcChangeInfo(6)); // another camera's preview leaves the marker
    store->getIpcChangeInfo(marker);
    QCOMPARE(marker, qint64(5));
    // Taking the marker succeeds only for the marked camera and clears it, so the second call
    // fails. A change is therefore handled once.
    QVERIFY(store->takeIpcChangeInfo(5));
    QVERIFY(!store->takeIpcChangeInfo(5));
}

void TestStores::nodeChanges_data()
{
    QTest::addColumn<std::vector<sDeviceNodeInfo>>("reply");
    QTest::addColumn<bool>("changed");

    const std::vector<sDeviceNodeInfo> base{node(1, "127.0.0.1"), node(2, "10.1.2.3")};
    QTest::newRow("same reply") << base << false;
    // The reply's order doesn't matter, because the nodes are sorted by address before they are
    // compared.
    QTest::newRow("other order") << std::vector<sDeviceNodeInfo>{base[1], base[0]} << false;
    QTest::newRow("one removed") << std::vector<sDeviceNodeInfo>{base[0]} << true;
    std::vector<sDeviceNodeInfo> online = base;
    online[1].isOnline = true;
    QTest::newRow("one online") << online << true;
    std::vector<sDeviceNodeInfo> moved = base;
    moved[1].deviceIP = "10.1.2.4";
    QTest::newRow("one moved") << moved << true;
    QTest::newRow("a repeated id keeps the first")
        << std::vector<sDeviceNodeInfo>{base[0], base[1], node(1, "10.9.9.9", "again")} << false;
    QTest::newRow("id 0 and negative id")
        << std::vector<sDeviceNodeInfo>{node(0, "10.0.0.9"), base[0], node(-1, "10.0.0.8"), base[1]} << false;
}

void TestStores::nodeChanges()
{
    QFETCH(std::vector<sDeviceNodeInfo>, reply);
    QFETCH(bool, changed);

    CDeviceNodeData* store = CDeviceNodeData::getInstance();
    // Also checks that filling an empty store counts as a change.
    QVERIFY(store->refill({node(1, "127.0.0.1"), node(2, "10.1.2.3")}));
    // The reply's records carry ipint 0; the store computes it before comparing.
    QCOMPARE(store->nodeHasChange(reply), changed);
    QCOMPARE(store->refill(reply), changed);
    // Once stored, the same reply is no change, including the rows with repeated or invalid ids.
    QVERIFY(!store->refill(reply));
}

void TestStores::nodeModelFilters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Ids>("rows");

    QTest::newRow("everything") << int(e_allNode) << 0 << Ids({4, 3, 1, 2, 5});
    QTest::newRow("decoders") << int(e_decoderNode) << 0 << Ids({4, 3, 1, 5});
    QTest::newRow("encoders") << int(e_encoderNode) << 0 << Ids({2});
    // A mode other than 0 overrides the type. Mode 2 selects the decoders with devMode 1, although
    // encoders were asked for.
    QTest::newRow("KVM decoders whatever the type") << int(e_encoderNode) << 2 << Ids({3, 5});
    // Mode 1 selects decoders with devMode 0. Node 2 also has devMode 0 but is an encoder, so it
    // is left out.
    QTest::newRow("wall decoders") << int(e_allNode) << 1 << Ids({4, 1});
}

void TestStores::nodeModelFilters()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(Ids, rows);

    CDeviceNodeData* store = CDeviceNodeData::getInstance();
    store->refill({node(1, "10.0.0.9", "a"), node(2, "10.0.0.10", "b", e_encoderNode),
                   node(3, "9.255.255.255", "c", e_decoderNode, 1), node(4, "not an address", "d"),
                   node(5, "192.168.0.1", "e", e_decoderNode, 1)});
    // Rebuilds the model's rows from the stored nodes, so it must follow refill().
    store->updateCurData(ENodeType(type), mode);
    Ids shown;
    QStandardItemModel* model = store->getModel();
    // Each row carries the whole node record in ItemIdRole, where the drag models keep an
    // sListInfo or a bare id.
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->item(row)->data(ItemIdRole).value<sDeviceNodeInfo>().deviceID;
    QCOMPARE(shown, rows);

    // The unreadable address was stored blank, as 0, and sorts first.
    sDeviceNodeInfo blank;
    // Only the id is set: getNodeInfo() finds the node by it and fills in the rest of the record.
    blank.deviceID = 4;
    QVERIFY(store->getNodeInfo(blank, e_allNode, 0));
    QVERIFY(blank.deviceIP.empty());
    QCOMPARE(blank.ipint, 0u);
}

void TestStores::nodeLookups()
{
    QCOMPARE(ipToInteger(""), 0u);
    // The first part goes into the highest byte, so comparing the numbers orders addresses part by
    // part from the left.
    QCOMPARE(ipToInteger("10.1.2.3"), 0x0A010203u);
    QVERIFY(ipToInteger("9.255.255.255") < ipToInteger("10.0.0.0"));

    CDeviceNodeData* store = CDeviceNodeData::getInstance();
    // 300 doesn't fit an address part, so the text is no valid address and is cleared.
    sDeviceNodeInfo caller = node(9, "300.1.1.1");
    store->addDeviceInfo(caller);
    QVERIFY(caller.deviceIP.empty()); // the caller's record is prepared too
    // Replaces the whole list, so node 9, added above, is gone from here on.
    store->refill({node(1, "10.0.0.1", "b"), node(2, "10.0.0.2", "a"), node(3, "10.0.0.3", "b")});
    // Sorted by name, not by address, and a name that occurs twice is listed twice.
    QCOMPARE(store->GetNodeNameList(), QStringList({"a", "b", "b"}));
    QCOMPARE(store->GetNodeNameFromID(2), QStringLiteral("a"));
    QVERIFY(store->GetNodeNameFromID(7).isEmpty());
    // Two nodes are called "b"; the one with the lowest address answers. Use name and address
    // together to tell them apart.
    QCOMPARE(store->GetNodeIpFromName(QStringLiteral("b")), QStringLiteral("10.0.0.1"));
    QCOMPARE(store->GetNodeIDFromNameAndIP(QStringLiteral("b"), QStringLiteral("10.0.0.3")), qint64(3));
    QCOMPARE(store->GetNodeIDFromNameAndIP(QStringLiteral("b"), QStringLiteral("10.0.0.2")), qint64(0));

    QStringList types;
    QStringList modes;
    store->getDeviceTypeList(types);
    store->getDeviceModelList(modes);
    QCOMPARE(types.size(), 3);
    QCOMPARE(modes.size(), 4);
}

// The comparison runs one way, from the profile to the store. A screen missing from the profile is
// no change, while one the store doesn't know, or knows with another right, is.
void TestStores::screenRights_data()
{
    QTest::addColumn<std::vector<sScrnRights>>("profile");
    QTest::addColumn<bool>("changed");

    QTest::newRow("empty list") << std::vector<sScrnRights>{} << false;
    QTest::newRow("same rights") << std::vector<sScrnRights>{{1, "a", e_all_right}, {2, "b", e_read_only}} << false;
    QTest::newRow("lacks a stored screen") << std::vector<sScrnRights>{{2, "b", e_read_only}} << false;
    QTest::newRow("another right") << std::vector<sScrnRights>{{1, "a", e_read_only}} << true;
    QTest::newRow("unknown screen") << std::vector<sScrnRights>{{3, "c", e_all_right}} << true;
}

void TestStores::screenRights()
{
    QFETCH(std::vector<sScrnRights>, profile);
    QFETCH(bool, changed);

    // No name is set on the stored screens, although the profiles give names. The "same rights"
    // row therefore also shows that names don't take part.
    sScrnInfo a;
    a.scrnID = 1;
    a.rights = e_all_right;
    sScrnInfo b;
    b.scrnID = 2;
    b.rights = e_read_only;
    CScrnRightsData::getInstance()->refill({a, b});
    QCOMPARE(CScrnRightsData::getInstance()->scrnRightsChange(profile), changed);
}

void TestStores::basicInfoAndIdLists()
{
    sSignalInfo both = signal(5, "signal five");
    both.status = e_offline;
    both.signalType = 1;
    // Id 5 exists both as a signal and as a camera, to show which store answers first.
    CSignalSource::getInstance()->refill({both, signal(6, "clip", 5), signal(7, "main")}, {});
    CIpcSignalSource::getInstance()->refill({camera(5, "camera five"), camera(8, "cam")});

    sISBasicInfo info;
    QVERIFY(getIPCSignalBasicInfo(5, info));
    // The signal store is asked first; a camera with the same id is reached only when no signal
    // has it.
    QCOMPARE(info.signalName, std::string("signal five"));
    QCOMPARE(info.signalState, int(e_offline));
    QCOMPARE(info.signalType, 1);
    QVERIFY(getIPCSignalBasicInfo(8, info));
    QCOMPARE(info.signalName, std::string("cam"));
    // For a camera the record is filled with fixed values: source -1, type 3 and online. Its sub
    // stream is used as the stream address.
    QCOMPARE(info.sourceID, qint64(-1));
    QCOMPARE(info.signalType, 3);
    QCOMPARE(info.signalState, int(e_online));
    QCOMPARE(info.streamUrl, std::string("rtsp://127.0.0.1/sub8"));
    // Shows that a failed look-up doesn't clear the caller's record.
    info.signalName = "untouched";
    QVERIFY(!getIPCSignalBasicInfo(9, info));
    QCOMPARE(info.signalName, std::string("untouched"));

    // The 42 must disappear: the id lists replace what the caller passes in, whereas the stream
    // address lists add to it.
    std::vector<qint64> ids{42};
    GetSignalIdList(ids);
    // By name: clip (6), main (7), signal five (5).
    QCOMPARE(Ids(ids.begin(), ids.end()), Ids({6, 7, 5}));
    GetIPCIdList(ids);
    // "cam" comes before "camera five" because a prefix sorts first.
    QCOMPARE(Ids(ids.begin(), ids.end()), Ids({8, 5}));
    getIPCSignalIdList(ids, true);
    // With true, clips are left out, so 6 is missing. Signals come before cameras, and 5 appears
    // twice because the two lists are joined without removing repeats.
    QCOMPARE(Ids(ids.begin(), ids.end()), Ids({7, 5, 8, 5}));
    getIPCSignalIdList(ids, false);
    QCOMPARE(Ids(ids.begin(), ids.end()), Ids({6, 7, 5, 8, 5}));
}

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
