// The signal list panel's tree across signal list refills of every kind: a
// single rename, a rename that moves its row, a few rows added and removed,
// a pair of signals taken out and listed again (applied to the shown rows)
// and refills that change many rows (applied to a new tree that replaces the
// shown one at once). After every refill the rows, in their order, are those
// a full build from the new store shows; the rows the operator closed stay
// closed and every other row with rows under it is open, as a full build
// shows it; the selected and current row and the scroll position stay.
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignallistwidgetdata.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "dialog/signalList/csignallistwidget.h"
#include "observer/ccommonobserver.h"
#include "ui/ctreeview.h"

#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSignals = 200; // all renamed: far more changes than the shown rows take one by one
constexpr int kGroups = 4;
constexpr int kClipEvery = 5; // every fifth signal is a clip of the main signal before it
// Two main signals with a clip each, names in the middle of the list, and a
// group that holds only them.
constexpr int kPair[] = {53, 58};

struct Installation
{
    std::vector<sSignalInfo> signalList;
    std::vector<sSignalGroupInfo> groups;
};

std::string number(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// Names in the store's order are in creation order (same prefix, numbered).
Installation makeInstallation(qint64 firstID, const std::string& prefix, int count = kSignals)
{
    Installation inst;
    for (int g = 0; g < kGroups; ++g) {
        sSignalGroupInfo group;
        group.groupID = firstID + 100000 + g;
        group.groupName = "group " + number(g);
        inst.groups.push_back(group);
    }
    qint64 lastMain = 0;
    for (int i = 0; i < count; ++i) {
        sSignalInfo s;
        s.signalID = firstID + i;
        s.signalName = prefix + number(i);
        s.signalIP = "127.0.0." + std::to_string(i % 200 + 1);
        if (i % kClipEvery == kClipEvery - 1) {
            s.sourceID = lastMain;
        } else {
            lastMain = s.signalID;
            inst.groups[size_t(i % kGroups)].vSignalID.push_back(s.signalID);
        }
        inst.signalList.push_back(s);
    }
    sSignalGroupInfo pair;
    pair.groupID = firstID + 100000 + kGroups;
    pair.groupName = "group pair";
    for (int i : kPair)
        pair.vSignalID.push_back(firstID + i);
    inst.groups.push_back(pair);
    return inst;
}

// The main signals `gone` taken out, with their clips and group places.
void removeMains(Installation& inst, const QSet<qint64>& gone)
{
    std::vector<sSignalInfo> kept;
    for (const sSignalInfo& s : inst.signalList) {
        if (!gone.contains(s.signalID) && !gone.contains(s.sourceID))
            kept.push_back(s);
    }
    inst.signalList = kept;
    for (sSignalGroupInfo& group : inst.groups) {
        auto& members = group.vSignalID;
        members.erase(std::remove_if(members.begin(), members.end(), [&gone](qint64 id) { return gone.contains(id); }),
                      members.end());
    }
}

// The pair of signals (with their clips and group places) taken out.
Installation withoutPair(Installation inst)
{
    QSet<qint64> gone;
    for (int i : kPair)
        gone.insert(inst.signalList[size_t(i)].signalID);
    removeMains(inst, gone);
    return inst;
}

// Removes every `step`-th main signal (with its clips and group places) and
// adds `added` main signals, each with one clip, and a clip to the first
// main signal; the new names sort after the old ones.
Installation addAndRemove(Installation inst, int step, int added)
{
    QSet<qint64> gone;
    for (size_t i = 0; i < inst.signalList.size(); i += size_t(step) * kClipEvery)
        gone.insert(inst.signalList[i].signalID);
    removeMains(inst, gone);
    std::vector<sSignalInfo>& kept = inst.signalList;
    for (int i = 0; i < added; ++i) {
        sSignalInfo main;
        main.signalID = 900000 + 2 * i;
        main.signalName = "zz added " + number(i);
        sSignalInfo clip = main;
        clip.signalID = main.signalID + 1;
        clip.signalName = "zz added clip " + number(i);
        clip.sourceID = main.signalID;
        kept.push_back(main);
        kept.push_back(clip);
    }
    sSignalInfo extraClip;
    extraClip.signalID = 990000;
    extraClip.signalName = "zz extra clip";
    extraClip.sourceID = kept.front().signalID;
    kept.push_back(extraClip);
    return inst;
}

// The tree as text: "name#id[children]".
QString dump(const QAbstractItemModel* model, const QModelIndex& parent = {})
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        QString text = index.data().toString() + QLatin1Char('#') + index.data(ItemIdRole).toString();
        if (model->hasChildren(index))
            text += QLatin1Char('[') + dump(model, index) + QLatin1Char(']');
        rows.append(text);
    }
    return rows.join(QLatin1Char(' '));
}

using Path = QVector<qint64>;

Path pathOf(QModelIndex index)
{
    Path path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.data(ItemIdRole).toLongLong());
    return path;
}

// Paths of the rows under `parent` that have rows under them: every one
// (`open` false) or the open ones only.
void collectParents(const QTreeView* view, const QModelIndex& parent, bool open, QSet<Path>& out)
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if ((!open || view->isExpanded(index)) && model->hasChildren(index))
            out.insert(pathOf(index));
        collectParents(view, index, open, out);
    }
}

QModelIndex findRow(const QAbstractItemModel* model, const Path& path)
{
    QModelIndex at;
    for (qint64 id : path) {
        QModelIndex next;
        for (int r = 0; r < model->rowCount(at) && !next.isValid(); ++r) {
            if (model->index(r, 0, at).data(ItemIdRole).toLongLong() == id)
                next = model->index(r, 0, at);
        }
        if (!next.isValid())
            return {};
        at = next;
    }
    return at;
}

// The tree a full build from the store shows, as text.
QString fullBuild()
{
    CSignalListWidgetData reference;
    reference.InitTreeMode();
    return dump(reference.getModel());
}

// Paths of the rows with rows under them: every one, or the open ones.
QSet<Path> parentRows(const QTreeView* view, bool open)
{
    QSet<Path> rows;
    collectParents(view, QModelIndex(), open, rows);
    return rows;
}

// The signal list panel on screen.
struct ShownPanel
{
    CScrnWidgetData scrnData;
    CSignalListWidget panel{&scrnData};

    ShownPanel()
    {
        panel.resize(260, 600);
        panel.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&panel); }
};

} // namespace

Q_DECLARE_METATYPE(Installation)
Q_DECLARE_METATYPE(QVector<Installation>)

class tst_SignalTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refillKeepsRowsAndView_data();
    void refillKeepsRowsAndView();
    void treeBuiltInSlices_data();
    void treeBuiltInSlices();
    void panelShowsTreeBuiltInSlices();
};

void tst_SignalTree::initTestCase()
{
    CConfig::getInstance()->LoadPinyinTable();
}

void tst_SignalTree::refillKeepsRowsAndView_data()
{
    QTest::addColumn<QVector<Installation>>("refills"); // stored one after the other
    QTest::addColumn<bool>("manyRows"); // applied to a new tree that replaces the shown model
    QTest::addColumn<bool>("sameIds");  // every row of the view keeps its id path

    const Installation base = makeInstallation(1000, "input ");
    Installation oneRename = base;
    oneRename.signalList[kSignals / 2].signalName += " x";
    QTest::newRow("one rename") << QVector<Installation>{oneRename} << false << true;
    Installation firstNow = base;
    firstNow.signalList[120].signalName = "a first";
    QTest::newRow("a rename that moves its row") << QVector<Installation>{firstNow} << false << true;
    QTest::newRow("all renamed") << QVector<Installation>{makeInstallation(1000, "renamed ")} << true << true;
    QTest::newRow("all ids replaced") << QVector<Installation>{makeInstallation(50000, "renamed ")} << true << false;
    QTest::newRow("a few rows added and removed") << QVector<Installation>{addAndRemove(base, 20, 2)} << false << false;
    QTest::newRow("many rows added and removed") << QVector<Installation>{addAndRemove(base, 4, 40)} << true << false;
    QTest::newRow("a pair taken out and listed again") << QVector<Installation>{withoutPair(base), base} << false << true;
}

void tst_SignalTree::refillKeepsRowsAndView()
{
    QFETCH(QVector<Installation>, refills);
    QFETCH(bool, manyRows);
    QFETCH(bool, sameIds);

    const Installation base = makeInstallation(1000, "input ");
    CSignalSource::getInstance()->refill(base.signalList, base.groups);
    ShownPanel shownPanel;
    QVERIFY(shownPanel.exposed());
    CTreeView* tree = shownPanel.panel.signalTree();
    const QAbstractItemModel* shown = tree->model();

    // The operator closed a main signal of the root and a group folder,
    // selected a row in another folder and scrolled down.
    const QModelIndex root = shown->index(0, 0);
    QModelIndex mainWithClips;
    for (int r = 0; r < shown->rowCount(root) && !mainWithClips.isValid(); ++r) {
        if (shown->hasChildren(shown->index(r, 0, root)))
            mainWithClips = shown->index(r, 0, root);
    }
    QVERIFY(mainWithClips.isValid());
    tree->collapse(mainWithClips);
    tree->collapse(shown->index(2, 0));
    const QSet<Path> closed{pathOf(mainWithClips), pathOf(shown->index(2, 0))};
    const QModelIndex selected = shown->index(3, 0, shown->index(1, 0));
    QVERIFY(selected.isValid());
    tree->setCurrentIndex(selected);
    QCOMPARE(tree->selectionModel()->selectedRows().size(), 1);
    tree->doItemsLayout();
    QVERIFY(tree->verticalScrollBar()->maximum() > 0);
    tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2);

    const Path selectedPath = pathOf(selected);
    const int scrollBefore = tree->verticalScrollBar()->value();

    for (const Installation& after : refills) {
        CSignalSource::getInstance()->refill(after.signalList, after.groups);
        emit CCommonObserver::getInstanceObject()->signalDataBack();

        // The rows, in their order, are those a full build from the new store shows.
        QCOMPARE(dump(tree->model()), fullBuild());

        // Rows the operator closed stay closed; every other row with rows under it is open.
        const QSet<Path> openAfter = parentRows(tree, true); // open or not shows on rows with rows under them
        const QSet<Path> openWanted = parentRows(tree, false) - closed;
        for (const Path& p : openAfter - openWanted)
            qWarning() << "opened" << p;
        for (const Path& p : openWanted - openAfter)
            qWarning() << "closed" << p;
        QCOMPARE(openAfter, openWanted);
    }
    QCOMPARE(tree->model() != shown, manyRows);

    const QModelIndex selectedAfter = findRow(tree->model(), selectedPath);
    if (selectedAfter.isValid()) {
        QCOMPARE(tree->selectionModel()->selectedRows(), QModelIndexList{selectedAfter});
        QCOMPARE(tree->currentIndex(), selectedAfter);
    } else {
        QVERIFY(tree->selectionModel()->selectedRows().isEmpty());
    }
    if (sameIds) {
        QVERIFY(selectedAfter.isValid());
        tree->doItemsLayout();
        QCOMPARE(tree->verticalScrollBar()->value(), scrollBefore);
    }
}

void tst_SignalTree::treeBuiltInSlices_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens after the first slice
    QTest::newRow("nothing") << QString();
    QTest::newRow("a refill") << QStringLiteral("refill");
    QTest::newRow("the same lists announced again") << QStringLiteral("same");
    QTest::newRow("a search, then the search cleared") << QStringLiteral("search");
}

// A new tree made a slice at a time: the shown tree stays until the new one
// is complete, which then holds every row a full build shows; a refill during
// the build is what the tree ends with.
void tst_SignalTree::treeBuiltInSlices()
{
    QFETCH(QString, meanwhile);
    constexpr int kRowsPerSlice = 50;
    const Installation first = makeInstallation(1000, "input ");
    const Installation second = makeInstallation(50000, "renamed ");
    CSignalSource::getInstance()->refill({}, {});
    CSignalListWidgetData data;
    data.InitTreeMode();
    const QStandardItemModel* shownBefore = data.getModel();
    const QString emptyTree = dump(shownBefore);

    CSignalSource::getInstance()->refill(first.signalList, first.groups);
    QVERIFY(!data.startTreeUpdate(kRowsPerSlice));
    QVERIFY(data.isBuilding());
    QVERIFY(!data.continueTreeUpdate(kRowsPerSlice));
    QVERIFY(data.getModel() == shownBefore);
    QCOMPARE(dump(data.getModel()), emptyTree);

    const Installation* wanted = &first;
    if (meanwhile == QLatin1String("refill")) {
        CSignalSource::getInstance()->refill(second.signalList, second.groups);
        QVERIFY(!data.startTreeUpdate(kRowsPerSlice));
        wanted = &second;
    } else if (meanwhile == QLatin1String("same")) {
        QVERIFY(!data.startTreeUpdate(kRowsPerSlice));
    } else if (meanwhile == QLatin1String("search")) {
        QVERIFY(data.updateSrcCompleterMode(QStringLiteral("input 010")));
        QVERIFY(!data.isBuilding());
        QVERIFY(data.continueTreeUpdate(kRowsPerSlice));
        QCOMPARE(data.getModel()->rowCount(), 10); // "input 0100" to "input 0109"
        data.InitTreeMode();
    }
    int slices = 0;
    while (!data.continueTreeUpdate(kRowsPerSlice))
        QVERIFY(++slices < 1000);
    QVERIFY(!data.isBuilding());

    CSignalSource::getInstance()->refill(wanted->signalList, wanted->groups);
    const QString wantedTree = fullBuild();
    QCOMPARE(dump(data.getModel()), wantedTree);
    // The tree now follows the store by its differences from what it shows.
    QVERIFY(data.startTreeUpdate(kRowsPerSlice));
    QCOMPARE(dump(data.getModel()), wantedTree);
}

// The panel shows a large list once its tree is complete, and a refill
// announced while the tree is built is not lost.
void tst_SignalTree::panelShowsTreeBuiltInSlices()
{
    const Installation first = makeInstallation(1000, "input ", 3000);
    const Installation second = makeInstallation(50000, "renamed ", 3000);
    CSignalSource::getInstance()->refill({}, {});
    ShownPanel shownPanel;
    QVERIFY(shownPanel.exposed());
    CTreeView* tree = shownPanel.panel.signalTree();
    const QAbstractItemModel* shownBefore = tree->model();

    CSignalSource::getInstance()->refill(first.signalList, first.groups);
    emit CCommonObserver::getInstanceObject()->signalDataBack();
    emit CCommonObserver::getInstanceObject()->signalGroupDataBack();
    QVERIFY(tree->model() == shownBefore); // thousands of rows: not all made in the first slice
    CSignalSource::getInstance()->refill(second.signalList, second.groups);
    emit CCommonObserver::getInstanceObject()->signalDataBack();

    const QString wanted = fullBuild();
    QTRY_COMPARE_WITH_TIMEOUT(dump(tree->model()), wanted, 60000);
    // Every row with rows under it is open, as a full build shows it.
    QCOMPARE(parentRows(tree, true), parentRows(tree, false));
}

QTEST_MAIN(tst_SignalTree)
#include "tst_signaltree.moc"
