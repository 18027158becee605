// Data objects of the signal, camera and binding pages over the real stores:
// the signal tree's three levels and its difference updates, input-group
// membership edits, camera paging and trees, ONVIF discovery data and its
// observer, and KVM and audio/video binding grids.
#include "core/caudiovideobindwidgetdata.h"
#include "core/cdecoderdevicedata.h"
#include "core/cipclistwidgetdata.h"
#include "core/cipcsignalsource.h"
#include "core/cipcwidgetdata.h"
#include "core/ckvmbindwidgetdata.h"
#include "core/cconfig.h"
#include "core/csignalgroupwidgetdata.h"
#include "core/csignallistwidgetdata.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "core/onvifipcctrldata.h"
#include "core/onvifipcdlgdata.h"
#include "net/parse/replyrecord.h"
#include "observer/caudiovideobindobserver.h"
#include "observer/ckvmbindobserver.h"
#include "observer/onvifipcobserver.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a stored signal record. A sourceID of 0 makes a main signal, any other value a clip of
// the signal with that id: signal(11, "a-cut", 1) is a clip of signal 1.
sSignalInfo signal(qint64 id, const std::string& name, qint64 sourceID = 0, int right = e_all_right)
{
    sSignalInfo s;
    s.signalID = id;
    s.signalName = name;
    s.sourceID = sourceID;
    s.right = right;
    s.signalIP = "127.0.0." + std::to_string(id % 200);
    return s;
}

// The member order is kept as given, because several expected trees and lists depend on it. Ids
// need not exist in any store.
sSignalGroupInfo group(qint64 id, const std::string& name, std::vector<qint64> members)
{
    sSignalGroupInfo g;
    g.groupID = id;
    g.groupName = name;
    g.vSignalID = std::move(members);
    return g;
}

// Cameras get their own range, 127.0.1.x, apart from the signals. protocolType keeps its default
// here, so a test that needs an ONVIF camera has to set it.
sIPCInfo camera(qint64 id, const std::string& name, int right = e_all_right)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name;
    c.right = right;
    c.ip = "127.0.1." + std::to_string(id % 200);
    return c;
}

// The tree as text: "folder[main[clip clip] main] folder[]"; a flat list as "a b".
QString dump(const QStandardItemModel* model, bool tree = true)
{
    // A std::function is needed because the lambda calls itself through the captured reference.
    // That reference stays valid since the lambda is used only inside dump().
    std::function<QString(const QStandardItem*)> item = [&item, tree](const QStandardItem* it) {
        QString text = it->text();
        // In tree mode a top-level row gets brackets even when empty, so an empty folder reads
        // "g[]" and differs from a signal without clips, which reads "b". A top-level item has no
        // parent() in Qt.
        if (it->hasChildren() || (tree && !it->parent())) {
            QStringList children;
            for (int r = 0; r < it->rowCount(); ++r)
                children.append(item(it->child(r)));
            text += QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
        return text;
    };
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows.append(item(model->item(r)));
    return rows.join(QLatin1Char(' '));
}

// Both stores are singletons that outlive each test, so a test that reads them first replaces
// their whole content. Leaving out the cameras empties the camera store instead of keeping the
// last test's cameras.
void setStores(const std::vector<sSignalInfo>& signalList, const std::vector<sSignalGroupInfo>& groups,
               const std::vector<sIPCInfo>& cameras = {})
{
    CSignalSource::getInstance()->refill(signalList, groups);
    CIpcSignalSource::getInstance()->refill(cameras);
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a test once per row of the slot
// with the same name plus "_data". The slots share the store and config singletons, so none may
// count on what an earlier one left there.
class tst_sourcedata : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void signalTree_data();
    void signalTree();
    void treeFollowsTheStoreByDifferences_data();
    void treeFollowsTheStoreByDifferences();
    void searchListsEveryVisibleSignal();
    void rowsDragWhereTheWallIsShown_data();
    void rowsDragWhereTheWallIsShown();

    void membershipEdits_data();
    void membershipEdits();
    void checkListInNameOrder();

    void cameraTablePages_data();
    void cameraTablePages();
    void cameraTreeShowsGroups();

    void discoveryAddressesAndNames();
    void onvifObserver_data();
    void onvifObserver();
    void ptzScanFillsTheControlPage();

    void kvmGrid();
    void audioVideoBindings();
    void decoderList();
};

void tst_sourcedata::initTestCase()
{
    // Qt Test calls initTestCase() once ahead of the other tests, so the table is in the config
    // singleton before any data object is built.
    CConfig::getInstance()->LoadPinyinTable();
}

void tst_sourcedata::signalTree_data()
{
    // QFETCH finds a column by its name and exact type, so the names and types here must match the
    // variables in signalTree().
    QTest::addColumn<std::vector<sSignalInfo>>("signalList");
    QTest::addColumn<std::vector<sSignalGroupInfo>>("groups");
    QTest::addColumn<QString>("tree");

    // Signal 3 and clip 12 are hidden, so the root shows only "a[a-cut] b" in each row below,
    // although clip 12 belongs to the visible signal 1.
    const std::vector<sSignalInfo> base{signal(1, "a"), signal(2, "b"), signal(11, "a-cut", 1),
                                        signal(3, "hidden", 0, e_hide), signal(12, "h-cut", 1, e_hide)};
    QTest::newRow("root holds every visible main signal with its clips")
        << base << std::vector<sSignalGroupInfo>{} << "所有信号源[a[a-cut] b]";
    // The name decides, not the id: group 51 has its own id and members but still gets no folder,
    // so g shows b and not a.
    QTest::newRow("groups with the same name: only the first")
        << base << std::vector<sSignalGroupInfo>{group(50, "g", {2}), group(51, "g", {1})}
        << "所有信号源[a[a-cut] b] g[b]";
    QTest::newRow("a group named like the root gets no folder")
        << base << std::vector<sSignalGroupInfo>{group(50, "所有信号源", {2})} << "所有信号源[a[a-cut] b]";
    // Clip 11, hidden signal 3 and id 99, which is in no store, are each skipped. The folder
    // itself stays, so the user still sees the group.
    QTest::newRow("a clip, a hidden and an unknown member: empty folder")
        << base << std::vector<sSignalGroupInfo>{group(50, "g", {11, 3, 99})} << "所有信号源[a[a-cut] b] g[]";
    // Signal 1 ends up with three rows, under the root, g1 and g2, each with its own clip row. An
    // update therefore has to reach several rows for one signal.
    QTest::newRow("a signal in two groups, each time with its clips")
        << base << std::vector<sSignalGroupInfo>{group(50, "g1", {1}), group(51, "g2", {1, 2})}
        << "所有信号源[a[a-cut] b] g1[a[a-cut]] g2[a[a-cut] b]";
}

// Checks the text of the built tree, then the roles of its rows. Each data row must keep signal 1
// with a clip as the first child of the root, because the items are dereferenced below without a
// check.
void tst_sourcedata::signalTree()
{
    QFETCH(std::vector<sSignalInfo>, signalList);
    QFETCH(std::vector<sSignalGroupInfo>, groups);
    QFETCH(QString, tree);
    setStores(signalList, groups);
    CSignalListWidgetData data;
    // The tree is built from what the stores hold at this moment, so setStores() has to come
    // first.
    data.InitTreeMode();
    QCOMPARE(dump(data.getModel()), tree);

    const QStandardItem* root = data.getModel()->item(0);
    // The root stands for no stored signal: its id is 0, it carries no right, and it can be
    // neither selected nor dragged.
    QCOMPARE(root->data(ItemIdRole).toLongLong(), qint64(0));
    QCOMPARE(root->data(ItemRightRole).toInt(), int(e_none));
    QCOMPARE(root->data(ItemKindRole).toInt(), int(E_FOLDER));
    QVERIFY(!root->isSelectable() && !root->isDragEnabled());
    const QStandardItem* main = root->child(0);
    QCOMPARE(main->data(ItemKindRole).toInt(), int(E_SIGNAL));
    QCOMPARE(main->data(ItemIpRole).toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(main->isDragEnabled());
    QCOMPARE(main->child(0)->data(ItemKindRole).toInt(), int(E_CLIP));
    if (data.getModel()->rowCount() > 1)
        QVERIFY(!data.getModel()->item(1)->data(ItemKindRole).isValid()); // group folders carry no kind
}

// Each row gives the store content after a change. The start state is written both here and in the
// test function, and the two must be changed together, since the expected trees follow from it.
void tst_sourcedata::treeFollowsTheStoreByDifferences_data()
{
    QTest::addColumn<std::vector<sSignalInfo>>("after");
    QTest::addColumn<std::vector<sSignalGroupInfo>>("groupsAfter");
    QTest::addColumn<QString>("tree");
    // Before: a (clip a-cut) and b; group g1 holds a, group g2 holds b.
    const std::vector<sSignalInfo> before{signal(1, "a"), signal(2, "b"), signal(11, "a-cut", 1)};
    const std::vector<sSignalGroupInfo> groups{group(50, "g1", {1}), group(51, "g2", {2})};

    // Each variant starts as a copy of the start state, so a row differs from it only in the
    // change it is named after.
    std::vector<sSignalInfo> renamed = before;
    renamed[0].signalName = "a2";
    QTest::newRow("a rename renames every row") << renamed << groups << "所有信号源[a2[a-cut] b] g1[a2[a-cut]] g2[b]";
    std::vector<sSignalInfo> newClip = before;
    newClip.push_back(signal(12, "a-cut2", 1));
    // Clip 12 names signal 1 as its source, so it must appear under both rows of a, in the root
    // and in g1, behind the clip already there.
    QTest::newRow("a new clip under every row of its signal")
        << newClip << groups << "所有信号源[a[a-cut a-cut2] b] g1[a[a-cut a-cut2]] g2[b]";
    // Clip 11 is still in the store, but its source is gone, so it has no row to hang under. Group
    // g1 still lists id 1, which now finds nothing, and its folder stays empty.
    QTest::newRow("a deleted signal leaves every folder, clips too")
        << std::vector<sSignalInfo>{signal(2, "b"), signal(11, "a-cut", 1)} << groups << "所有信号源[b] g1[] g2[b]";
    // Group 50 changes its name and gains signal 2 in one step, so handling the rename must not
    // cause the member change to be missed.
    QTest::newRow("renamed and new members at once")
        << before << std::vector<sSignalGroupInfo>{group(50, "g1x", {1, 2}), group(51, "g2", {2})}
        << "所有信号源[a[a-cut] b] g1x[a[a-cut] b] g2[b]";
    // g1 loses signal 1 and gains signal 2 at the same time: one row has to go and another has to
    // come in the same folder.
    QTest::newRow("new members only")
        << before << std::vector<sSignalGroupInfo>{group(50, "g1", {2}), group(51, "g2", {2})}
        << "所有信号源[a[a-cut] b] g1[b] g2[b]";
    QTest::newRow("a group deleted, another added")
        << before << std::vector<sSignalGroupInfo>{group(50, "g1", {1}), group(52, "g3", {2})}
        << "所有信号源[a[a-cut] b] g1[a[a-cut]] g3[b]";
    // Signal 2 stays in the store and in group 51; only its right changes. For the tree that
    // counts as a removal, and g2 is left empty.
    std::vector<sSignalInfo> hidden = before;
    hidden[1].right = e_hide;
    QTest::newRow("a signal now hidden leaves the tree") << hidden << groups << "所有信号源[a[a-cut]] g1[a[a-cut]] g2[]";
    // Signal 3 is in no group, so just the root gains a row.
    std::vector<sSignalInfo> added = before;
    added.push_back(signal(3, "c"));
    QTest::newRow("a new main signal goes under the root only")
        << added << std::vector<sSignalGroupInfo>{group(50, "g1", {1}), group(51, "g2", {2})}
        << "所有信号源[a[a-cut] b c] g1[a[a-cut]] g2[b]";
}

void tst_sourcedata::treeFollowsTheStoreByDifferences()
{
    QFETCH(std::vector<sSignalInfo>, after);
    QFETCH(std::vector<sSignalGroupInfo>, groupsAfter);
    QFETCH(QString, tree);
    setStores({signal(1, "a"), signal(2, "b"), signal(11, "a-cut", 1)},
              {group(50, "g1", {1}), group(51, "g2", {2})});
    CSignalListWidgetData data;
    data.InitTreeMode();
    // Remembered before the update to prove that the row of signal 1 is the same item afterwards.
    // Only the address is compared, and only when signal 1 still leads the new list, because its
    // row is gone otherwise.
    QStandardItem* kept = data.getModel()->item(0)->child(0);
    setStores(after, groupsAfter);
    // Works on the tree that InitTreeMode() built, reading the stores again; the object is not
    // told what changed.
    data.UpdateTreeMode();
    QCOMPARE(dump(data.getModel()), tree);
    // Rows that stay are the same items: differences only, no rebuild.
    if (data.getModel()->item(0)->rowCount() > 0 && after.front().signalID == 1)
        QCOMPARE(data.getModel()->item(0)->child(0), kept);
}

// The search list is flat: a clip stands beside its signal and has the same kind, E_SIGNAL, and no
// row carries an address. Code that reads these rows cannot tell a clip by its kind as it can in
// the tree.
void tst_sourcedata::searchListsEveryVisibleSignal()
{
    setStores({signal(1, "Lamp"), signal(11, "lamp-cut", 1), signal(2, "x", 0, e_hide)}, {});
    CSignalListWidgetData data;
    // An empty text matches every visible signal. The return value tells whether anything was
    // found, as the search for "none" below shows.
    QVERIFY(data.updateSrcCompleterMode(QString()));
    QCOMPARE(dump(data.getModel(), false), QStringLiteral("Lamp lamp-cut"));
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(data.getModel()->item(r)->data(ItemKindRole).toInt(), int(E_SIGNAL));
        QVERIFY(!data.getModel()->item(r)->data(ItemIpRole).isValid());
    }
    // Upper and lower case count: "Lamp" finds the first signal but not "lamp-cut".
    QVERIFY(data.updateSrcCompleterMode(QStringLiteral("Lamp")));
    QCOMPARE(data.getModel()->rowCount(), 1);
    QVERIFY(!data.updateSrcCompleterMode(QStringLiteral("none")));
    // Unlike the rows, the name list includes the hidden signal x, so its length can differ from
    // the number of rows.
    QCOMPARE(data.getSignalNameList(), (QStringList{"Lamp", "lamp-cut", "x"}));
}

// Signal rows go onto the wall with full wall rights, and with read-only
// rights too, where the view-only wall refuses the drop and says why.
void tst_sourcedata::rowsDragWhereTheWallIsShown_data()
{
    QTest::addColumn<int>("wallRight");
    QTest::addColumn<bool>("draggable");
    QTest::newRow("full") << int(e_all_right) << true;
    QTest::newRow("read only") << int(e_read_only) << true;
    QTest::newRow("hidden") << int(e_hide) << false;
    QTest::newRow("none") << int(e_none) << false;
}

void tst_sourcedata::rowsDragWhereTheWallIsShown()
{
    QFETCH(int, wallRight);
    QFETCH(bool, draggable);
    // The rights live in the config singleton and would carry over into later tests, so they are
    // kept here to be put back.
    const KorvaneRights before = CConfig::getInstance()->getModuleRights();
    KorvaneRights rights = before;
    rights.scrnRights = wallRight;
    // Set before the rows are built, so that both the tree and the search list are made under the
    // right being tested.
    CConfig::getInstance()->setModuleRights(rights);
    setStores({signal(1, "Lamp"), signal(11, "lamp-cut", 1)}, {});
    CSignalListWidgetData data;
    data.InitTreeMode();
    const QStandardItem* main = data.getModel()->item(0)->child(0);
    const bool treeDrags = main->isDragEnabled() && main->child(0)->isDragEnabled();
    QVERIFY(data.updateSrcCompleterMode(QString()));
    const bool searchDrags = data.getModel()->item(0)->isDragEnabled();
    // Put back before the two comparisons, because a failing QCOMPARE returns from the function at
    // once and would skip anything after it. This is also why the results are first stored in
    // variables.
    CConfig::getInstance()->setModuleRights(before);
    QCOMPARE(treeDrags, draggable);
    QCOMPARE(searchDrags, draggable);
}

void tst_sourcedata::membershipEdits_data()
{
    QTest::addColumn<qint64>("groupID");
    QTest::addColumn<qint64>("signalID");
    QTest::addColumn<int>("result");
    QTest::newRow("added") << qint64(50) << qint64(3) << int(e_success);
    // Signal 3 is in no group, so the missing group 99 is the only reason for the refusal.
    QTest::newRow("no such group") << qint64(99) << qint64(3) << int(e_failed);
    QTest::newRow("already in that group") << qint64(50) << qint64(1) << int(e_innernal_exist);
    QTest::newRow("in another group") << qint64(50) << qint64(2) << int(e_external_exist);
    // Signal 2 belongs to group 51 and group 99 does not exist. The answer is e_external_exist, so
    // membership elsewhere takes precedence over the missing target.
    QTest::newRow("in another group, target missing") << qint64(99) << qint64(2) << int(e_external_exist);
}

void tst_sourcedata::membershipEdits()
{
    QFETCH(qint64, groupID);
    QFETCH(qint64, signalID);
    QFETCH(int, result);
    setStores({signal(1, "a"), signal(2, "b"), signal(3, "c")}, {group(50, "g1", {1}), group(51, "g2", {2})});
    CSignalGroupWidgetData data;
    // Brings the stored groups into the data object; the edits below work on that list, so without
    // this call there would be no group 50 to add to.
    data.updateSigSrcGroup();
    // The getter returns a pointer to the live list, so a copy is taken for the comparison. A
    // refused edit must leave the list equal to it, while an accepted one appends the id: {1}
    // becomes {1, 3}.
    const std::vector<sSignalGroupInfo> before = *data.getSigSrcGroupInfo();
    QCOMPARE(data.addGroupSignalID(groupID, signalID), result);
    if (result != e_success)
        QCOMPARE(*data.getSigSrcGroupInfo(), before);
    else
        QCOMPARE(data.getSigSrcGroupInfo()->front().vSignalID, (std::vector<qint64>{1, 3}));
}

void tst_sourcedata::checkListInNameOrder()
{
    // Two members named "same" keep their member order; an unknown id is left out.
    setStores({signal(1, "same"), signal(2, "b"), signal(3, "same"), signal(4, "A")},
              {group(50, "g", {3, 2, 99, 1, 4})}, {camera(70, "cam")});
    // Groups, signals and cameras are loaded by three separate calls, and all are needed: the
    // group's members are ids that are looked up among both signals and cameras.
    CSignalGroupWidgetData data;
    data.updateSigSrcGroup();
    data.updateSigSrc();
    data.updateIpcSigSrc();
    // A group may hold cameras as well as signals, so camera 70 joins the same member list.
    QCOMPARE(data.addGroupSignalID(50, 70), int(e_success));
    data.setCurGroupID(50);
    // Builds the check list for the group chosen just before, so the two calls must keep this
    // order and be repeated when the group changes.
    data.updateCurGroupInfo();
    std::vector<qint64> order;
    for (const sSingleInfo& member : *data.getCurGroupInfo())
        order.push_back(member.basicInfo.signalID);
    // The order of the two equal names is read from the stored members instead of being fixed
    // here. With members 3, 2, 99, 1, 4, 70 the first "same" is 3, so the list reads 4, 2, 70, 3,
    // 1.
    const std::vector<qint64> stored = data.getSigSrcGroupInfo()->front().vSignalID;
    const qint64 firstSame = *std::find_if(stored.begin(), stored.end(), [](qint64 id) { return id == 1 || id == 3; });
    const qint64 secondSame = firstSame == 1 ? 3 : 1;
    QCOMPARE(order, (std::vector<qint64>{4, 2, 70, firstSame, secondSame}));
    QCOMPARE(data.getCurGroupInfo()->at(2).basicInfo.signalType, 3); // a camera

    QVERIFY(!data.CurGroupHasChecked());
    // The tick is set through the pointer into the live list, with no setter. Entry 0 is signal 4,
    // "A", which the deletion of selected members then removes from the group.
    data.getCurGroupInfo()->at(0).isCheck = true;
    QVERIFY(data.CurGroupHasChecked());
    data.deleteCurGroupSelectSignal();
    data.deleteSingleSignal(2);
    QCOMPARE(std::count(data.getSigSrcGroupInfo()->front().vSignalID.begin(),
                        data.getSigSrcGroupInfo()->front().vSignalID.end(), qint64(4)), 0);
    // The result tells whether the group was found, so the unknown id 99 gives false.
    QVERIFY(data.clearGroupSignal(50));
    QVERIFY(!data.clearGroupSignal(99));

    // Source lists: main signals only, draggable rows with their record.
    QVERIFY(data.updateSigSrcModel(QStringLiteral("same")));
    QCOMPARE(data.getSignalModel()->rowCount(), 2);
    // Here ItemIdRole holds a whole sListInfo, while the tree rows keep a plain number under the
    // same role. Readers must know which model a row comes from.
    const sListInfo info = data.getSignalModel()->item(0)->data(ItemIdRole).value<sListInfo>();
    QVERIFY(info.itemId == 1 || info.itemId == 3);
    QVERIFY(data.getSignalModel()->item(0)->isDragEnabled());
    QVERIFY(data.updateIpcSigSrcModel(QString()));
    QCOMPARE(data.getIpcModel()->item(0)->data(ItemIdRole).value<sListInfo>().itemId, qint64(70));
}

// The last entry of rowsPerPage is a page past the end, which must come out empty. The count
// column leaves out the hidden camera that the test adds itself.
void tst_sourcedata::cameraTablePages_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("count");
    // 45 cameras fill two pages of 20 and leave 5 for the third.
    QTest::newRow("45 at 20") << 45 << QString() << QList<int>{20, 20, 5, 0} << 45;
    // Every fourth of the 100 cameras has an "x" in its name, which makes 25 matches: one page of
    // 20 and one of 5.
    QTest::newRow("25 of 100 match") << 100 << "x" << QList<int>{20, 5, 0} << 25;
}

void tst_sourcedata::cameraTablePages()
{
    QFETCH(int, cameras);
    QFETCH(QString, filter);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, count);
    std::vector<sIPCInfo> list;
    // Adding 1000 keeps all the numbers four digits long, so names with the same first letter sort
    // in the order of their ids: camera 4 is "x1004", camera 8 "x1008".
    for (int i = 1; i <= cameras; ++i)
        list.push_back(camera(i, (i % 4 == 0 ? "x" : "c") + std::to_string(1000 + i)));
    list.push_back(camera(999, "xhidden", e_hide)); // counted, never a row
    setStores({}, {}, list);
    CIpcWidgetData data;
    // The extra one is the hidden camera. Its name contains "x", so it is counted with the filter
    // as well as without it.
    QCOMPARE(data.GetIpcCount(filter), count + 1);
    QCOMPARE(data.GetIpcCount(), cameras + 1);
    // Pages are numbered from 1, the expected values from 0. updateModel() returns false for a
    // page without rows, and the rows of the page before must be gone by then.
    for (int page = 1; page <= rowsPerPage.size(); ++page) {
        QCOMPARE(data.updateModel(page, filter), rowsPerPage.at(page - 1) > 0);
        QCOMPARE(data.getModel()->rowCount(), rowsPerPage.at(page - 1));
    }
    // The loop ended on an empty page, so the first page is loaded again before its row 0 is read.
    data.updateModel(1, filter);
    QVERIFY(data.getModel()->item(0)->data(ItemIdRole).canConvert<sIPCInfo>());

    // Check marks survive a refresh through the store.
    data.setIpcCheckState(4, true);
    // Loads the cameras from the store again. The mark set on camera 4 must be carried over to the
    // new record, since the store knows nothing of it.
    data.updateIpcData();
    std::vector<qint64> checked;
    data.getSelectIpcID(checked);
    QCOMPARE(checked, std::vector<qint64>{4});
    QCOMPARE(data.getDefIpcInfol(4).signalID, qint64(4));
    // An unknown id gives a default record with signalID 0 instead of an error, so callers have to
    // test the id.
    QCOMPARE(data.getDefIpcInfol(-5).signalID, qint64(0));
}

// Group folders hold cameras only: signal 1 is left out of "both", and "signals only" stays as an
// empty folder. That folder comes last although its id lies between the other two, so ids do not
// set the order. The hidden camera appears nowhere.
void tst_sourcedata::cameraTreeShowsGroups()
{
    setStores({signal(1, "a")}, {group(50, "both", {70, 1}), group(51, "signals only", {1}), group(52, "other", {70})},
              {camera(70, "cam"), camera(71, "hid", e_hide)});
    CIPCListWidgetData data;
    data.updateTreeMode();
    QCOMPARE(dump(data.getModel()), QStringLiteral("所有IPC[cam] both[cam] other[cam] signals only[]"));
    const QStandardItem* cam = data.getModel()->item(0)->child(0);
    QCOMPARE(cam->data(ItemIdRole).toLongLong(), qint64(70));
    QCOMPARE(cam->data(ItemIpRole).toString(), QStringLiteral("127.0.1.70"));
    // Part of a name is enough to find a camera. The hidden one is not found even by its full
    // name, so the search below returns false.
    QVERIFY(data.updateIpcCompleterMode(QStringLiteral("ca")));
    QCOMPARE(dump(data.getModel(), false), QStringLiteral("cam"));
    QVERIFY(!data.updateIpcCompleterMode(QStringLiteral("hid")));
}

void tst_sourcedata::discoveryAddressesAndNames()
{
    sIPCInfo onvif = camera(70, "ONVIF_IPC001");
    onvif.ip = "127.0.2.1";
    // The protocol is what keeps this camera's address out of the offered list; byUrl has the
    // default protocol, so its address stays. Both names still count as taken.
    onvif.protocolType = "onvif";
    sIPCInfo byUrl = camera(71, "ONVIF_IPC003");
    byUrl.ip = "127.0.2.2";
    setStores({}, {}, {onvif, byUrl});
    OnvifIpcDlgData data;
    data.UpdateOnvifIpcIp({"127.0.2.1", "127.0.2.2", "127.0.2.3", "127.0.2.3"});
    QCOMPARE(data.GetIpcCount(), 2); // the ONVIF camera's address is not offered; a URL camera's is
    QVERIFY(data.IsExistIp("127.0.2.2"));
    // Numbers 001 and 003 are in the store, so the lowest free one, 002, is offered.
    QCOMPARE(data.GetDefaultName(), QStringLiteral("ONVIF_IPC002"));

    sIPCInfo out;
    QVERIFY(!data.GetAddToProxyOnvifIpcInfo("127.0.2.3", out)); // no login yet
    // Stands in for successful logins. An entry can be added only once its state is e_psw_right,
    // and the address decides which entry is updated.
    for (const char* ip : {"127.0.2.2", "127.0.2.3"}) {
        sOnvifIpcInfo info;
        info.ip = ip;
        info.state = e_psw_right;
        info.rtspUrl1 = std::string("rtsp://") + ip + "/1";
        info.rtspUrl2 = std::string("rtsp://") + ip + "/2";
        info.manufacturer = "maker";
        data.UpdateOnvifIpcData(info);
    }
    QVERIFY(data.GetAddToProxyOnvifIpcInfo("127.0.2.2", out));
    QCOMPARE(out.name, std::string("ONVIF_IPC002"));
    QCOMPARE(out.protocolType, std::string("onvif"));
    QCOMPARE(out.manufactor, std::string("maker"));
    // A found device has no id of its own yet, so the record handed out must bring one; 0 would
    // mean no camera.
    QVERIFY(out.signalID != 0);
    // The store is not refreshed during a run: the name given counts as taken.
    QVERIFY(data.GetAddToProxyOnvifIpcInfo("127.0.2.3", out));
    // 002 went to the camera before and 003 is in the store, so the next free number is 004.
    QCOMPARE(out.name, std::string("ONVIF_IPC004"));
    QVERIFY(!data.GetAddToProxyOnvifIpcInfo("", out));

    // With one entry per page, page 2 shows the second address, 127.0.2.3. The model puts one more
    // row in front, marked by signalID -1. Neither signalID checked here is a store id, so they
    // must not be used to look up cameras.
    data.SetPrePageCount(1);
    QVERIFY(data.UpdateOnvifModel(2));
    QCOMPARE(data.getModel()->rowCount(), 2);
    QCOMPARE(data.getModel()->item(0)->data(ItemIdRole).value<sIPCInfo>().signalID, qint64(-1));
    const sIPCInfo row = data.getModel()->item(1)->data(ItemIdRole).value<sIPCInfo>();
    QCOMPARE(row.signalID, qint64(1));
    QCOMPARE(row.ip, std::string("127.0.2.3"));
    QCOMPARE(row.subStreamUrl, std::string("rtsp://127.0.2.3/2"));
}

// The device's result code is turned into a state: 0 is accepted, 1 is a wrong password, and 5
// stands for the remaining codes.
void tst_sourcedata::onvifObserver_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("state");
    QTest::newRow("accepted") << 0 << int(e_psw_right);
    QTest::newRow("wrong password") << 1 << int(e_psw_error);
    QTest::newRow("other error") << 5 << int(e_other_error);
}

void tst_sourcedata::onvifObserver()
{
    QFETCH(int, result);
    QFETCH(int, state);
    setStores({}, {}, {});
    OnvifIpcDlgData data;
    OnvifIpcObserver observer(&data);
    QSignalSpy scanned(&observer, &OnvifIpcObserver::SigOnvifIpcScanOver);
    QSignalSpy failed(&observer, &OnvifIpcObserver::SigCtrlFailed);
    // Seeds the list with an address that the scan reply does not contain, so a count of 2
    // afterwards, not 3, proves that the old entries were dropped.
    data.UpdateOnvifIpcIp({"127.0.2.9"});
    OnvifIpcAddressList addresses{"127.0.2.1", "127.0.2.2"};
    // The command code tells the observer what the pointer refers to: an address list, a login
    // record or an int. Each call has to pair the two correctly, as the compiler does not check
    // it.
    observer.responseData(server_send2host_scan_ipc, &addresses, 0);
    QCOMPARE(scanned.count(), 1);
    QCOMPARE(data.GetIpcCount(), 2); // a scan replaces the list

    sOnvifIpcInfo login;
    login.ip = "127.0.2.2";
    login.result = result;
    // The login record carries only the address and the result; the observer derives the state and
    // stores it in the entry with that address, here index 1.
    observer.responseData(server_send2host_input_username_psw, &login, 0);
    QCOMPARE(int(data.getOnvifIpcList()[1].state), state);
    login.ip = "127.0.2.7"; // not in the list: nothing changes
    observer.responseData(server_send2host_input_username_psw, &login, 0);
    QCOMPARE(data.GetIpcCount(), 2);

    int step = result;
    observer.responseData(server_send2host_PTZ_motion, &step, 0);
    observer.responseData(server_send2host_restore_scele, &step, 0);
    observer.responseData(server_send2host_keep_PTZ_motion, &step, 0);
    // Three commands are answered with the same result, but an error is reported twice, so one of
    // the three fails silently. A result of 0 raises no signal.
    QCOMPARE(failed.count(), result == 0 ? 0 : 2);
    // A failed request brings a null pointer and a negative code. It must not announce a finished
    // scan, so the count stays at 1.
    observer.responseData(server_send2host_scan_ipc, nullptr, -1);
    QCOMPARE(scanned.count(), 1);
}

void tst_sourcedata::ptzScanFillsTheControlPage()
{
    sIPCInfo ptz = camera(70, "dome");
    ptz.isSupportPTZ = true;
    ptz.userName = "u";
    ptz.password = "p";
    sIPCInfo fixed = camera(71, "fixed");
    sIPCInfo hidden = camera(72, "hid", e_hide);
    hidden.isSupportPTZ = true;
    setStores({}, {}, {ptz, fixed, hidden});
    OnvifIpcCtrlData control;
    // Without dialog data the observer serves the control page, whose data is set separately. The
    // same scan command then ends in SigOnvifIpcCtrlOver.
    OnvifIpcObserver observer(nullptr);
    observer.SetIpcCtrlData(&control);
    QSignalSpy over(&observer, &OnvifIpcObserver::SigOnvifIpcCtrlOver);
    QSignalSpy login(&observer, &OnvifIpcObserver::SigLoginResult);
    OnvifIpcAddressList addresses{ptz.ip, fixed.ip, hidden.ip};
    observer.responseData(server_send2host_scan_ipc, &addresses, 0);
    QCOMPARE(over.count(), 1);
    // Three addresses answer, but one entry remains: the fixed camera has no PTZ support and the
    // other PTZ camera is hidden.
    QCOMPARE(int(control.getOnvifIpcList().size()), 1);
    QVERIFY(control.UpdateOnvifModel(QStringLiteral("127.0.1.70")));
    QVERIFY(!control.UpdateOnvifModel(QStringLiteral("zzz")));

    control.SetCurIpcId(70);
    QCOMPARE(control.GetCurIpcName(), QStringLiteral("dome"));
    // The address in the given account is empty, yet the camera's own address is returned below:
    // the update changes the login and leaves the address alone.
    control.UpdateCurAccountInfo(sAccountPsw{"", "u2", "p2"});
    sAccountPsw account;
    control.GetCurAccountInfo(account);
    QCOMPARE(account.ip, ptz.ip);
    QCOMPARE(account.username, std::string("u2"));
    // No camera has id 5, so the name becomes empty and the name of the previous camera does not
    // linger.
    control.SetCurIpcId(5);
    QCOMPARE(control.GetCurIpcName(), QString());

    sOnvifIpcInfo reply;
    reply.result = 1;
    // For the control page the login result is passed on as the signal's argument, unchanged, even
    // though the reply names no address.
    observer.responseData(server_send2host_input_username_psw, &reply, 0);
    QCOMPARE(login.count(), 1);
    QCOMPARE(login.first().first().toInt(), 1);
}

void tst_sourcedata::kvmGrid()
{
    setStores({signal(1, "a"), signal(11, "cut", 1)}, {}, {camera(70, "cam")});
    CKvmBindWidgetData data;
    CKvmBindObserver observer(&data);
    QSignalSpy spy(&observer, &CKvmBindObserver::kvmBindDataBack);
    sKvmInfo kvm;
    kvm.kvmID = 5;
    kvm.name = "desk";
    kvm.row = 1;
    kvm.column = 1;
    // One cell: camera 70 at index 0. The new layout set below must discard this binding.
    kvm.vKvmBindInfo = {{70, 0}};
    sKvmListInfo list;
    list.vkvmInfo = {kvm};
    observer.responseData(server_send2host_get_kvm_bind_list, &list, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(data.getKvmNameList(), QStringList{"desk"});

    // 2 rows by 3 columns give 6 cells, numbered from 0 to 5. All of them start unbound with
    // signalID 0, including cell 0, which held camera 70.
    data.setKvmLayout(5, 2, 3);
    sKvmInfo got;
    data.getDefKvmInfo(5, got);
    QCOMPARE(int(got.vKvmBindInfo.size()), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(got.vKvmBindInfo[i].index, i);
        QCOMPARE(got.vKvmBindInfo[i].signalID, qint64(0));
    }
    // transferNode() takes no KVM id and acts on the current one, so this has to come first.
    data.setCurKvmID(5);
    data.transferNode(4, 1);
    // After both calls the cells stand in the order 0, 1, 2, 3, 5, 4, so cell 4 is found at
    // position 5. Position and index part ways here, and code must look cells up by index.
    data.transferNode(4, 70); // replaces the binding; the cell moves to the end
    data.transferNode(9, 1);  // a cell that was not there is added
    data.getDefKvmInfo(5, got);
    QCOMPARE(int(got.vKvmBindInfo.size()), 7);
    QCOMPARE(got.vKvmBindInfo[5].index, 4);
    QCOMPARE(got.vKvmBindInfo[5].signalID, qint64(70));
    // Clearing unbinds the cells but keeps them: all 7 remain, the added cell 9 among them.
    data.clearCurKvmAllNode(5);
    data.getDefKvmInfo(5, got);
    QCOMPARE(int(got.vKvmBindInfo.size()), 7);
    QVERIFY(std::all_of(got.vKvmBindInfo.begin(), got.vKvmBindInfo.end(),
                        [](const sKvmBindInfo& cell) { return cell.signalID == 0; }));

    QVERIFY(data.updateNodeModel(QString()));
    QCOMPARE(dump(data.getNodeModel(), false), QStringLiteral("a cam")); // main signals, then cameras
    // The lookup needs no data object and finds cameras as well as signals; an id that neither
    // store knows gives an empty name.
    QCOMPARE(CKvmBindWidgetData::getNodeName(70), QStringLiteral("cam"));
    QCOMPARE(CKvmBindWidgetData::getNodeName(404), QString());
}

void tst_sourcedata::audioVideoBindings()
{
    CAudioVideoBindWidgetData data;
    CAudioVideoBindObserver observer(&data);
    QSignalSpy spy(&observer, &CAudioVideoBindObserver::audioVideoBindDataBack);
    sAudioVideoBindInfoList reply;
    reply.vDeviceBsInfo = {{1, "127.0.3.1", "e1"}, {2, "127.0.3.2", "e2"}};
    sAudioVideoBindInfo binding;
    binding.videoEncoderID = 1;
    binding.audioEncoderID = 2;
    binding.audioEncoderIP = "127.0.3.2";
    sAudioVideoBindInfo unknown = binding;
    // No device in the reply has id 9, so this binding has no encoder to attach to and must not
    // create one: the count stays 2.
    unknown.videoEncoderID = 9;
    reply.vAudioVideoBind = {binding, unknown};
    observer.responseData(server_send2host_get_videoaudio_bindInfo, &reply, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(data.getCount(), 2);
    const auto video = data.getVideoInfo();
    QCOMPARE(int(video.size()), 2);
    // The binding is joined to its device by the video encoder's id. Encoder 1 gets audio encoder
    // 2 and its address, while encoder 2 has no binding and keeps 0.
    QCOMPARE(video[0].audioEncoderID, qint64(2));
    QCOMPARE(video[0].audioEncoderIP, std::string("127.0.3.2"));
    QCOMPARE(video[1].audioEncoderID, qint64(0));
    QCOMPARE(data.getAudioInfo()[1].audioEncoderIP, std::string("127.0.3.2"));
}

void tst_sourcedata::decoderList()
{
    CDecoderDeviceData data;
    sDecoderInfo a;
    a.id = 1;
    a.name = "d1";
    data.addDeviceInfo(a);
    // The same device is added twice on purpose. One deletion leaves one entry, so adding does not
    // merge equal ids and deleting removes a single entry.
    data.addDeviceInfo(a);
    QVERIFY(data.deviceInfoIsExist(1));
    QCOMPARE(data.getDeviceName(1), QStringLiteral("d1"));
    data.deleteDeviceInfo(1);
    QCOMPARE(int(data.getDeviceInfoList().size()), 1);
    // An unknown id gives a default record with id 0, as in the camera data.
    QCOMPARE(data.getDefDeviceInfol(7).id, qint64(0));
    data.deleteAllDeviceInfo();
    QVERIFY(!data.deviceInfoIsExist(1));
}

// Generates main() with the Qt application object that the models need. The moc file has to be
// included at the end because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_sourcedata)
#include "tst_sourcedata.moc"
