// The presets panel and its loops tab against the fake manager: the tree and
// its menus, deleting a preset that loops use, starting and stopping loops,
// the loop tip, and which pushes the panel answers.
#include "core/cscenemode.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/scrn/cloopitemwidget.h"
#include "dialog/scrn/clooptipswidget.h"
#include "dialog/scrn/cscrnloopwidget.h"
#include "dialog/scrn/cscrnscenewidget.h"
#include "dialog/scrn/scrndialog/cloopsetdlg.h"
#include "fakemanagerprocess.h"
#include "modalanswer.h"
#include "job/cscrndatagetjob.h"
#include "job/cscrnwidgetjob.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnwidgetobserver.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "toastprobe.h"
#include "ui/ctabbutton.h"
#include "ui/ctoolbutton.h"
#include "ui/ctreeview.h"
#include "ui/lineedit.h"
#include "ui/listwidget.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// The panel under test shows kWall. kOtherWall exists so that pushes and a switch can name a wall
// whose lists the panel isn't showing.
constexpr qint64 kWall = 21;
constexpr qint64 kOtherWall = 22;
constexpr qint64 kAlpha = 901;  // in both groups
constexpr qint64 kBeta = 902;   // in group one
constexpr qint64 kGamma = 903;  // in no group
constexpr qint64 kGroupOne = 951;
constexpr qint64 kGroupTwo = 952;
constexpr qint64 kLoopOne = 971;   // alpha, beta; runs at the start
constexpr qint64 kLoopTwo = 972;   // gamma, alpha
constexpr qint64 kLoopThree = 973; // beta

// Builds a preset record as the fake manager stores it, with empty window and split-line arrays
// because these tests look only at ids, names and walls.
QJsonObject scene(qint64 id, const QString& name, qint64 scrnID = kWall)
{
    return QJsonObject{{"id", id}, {"scrnID", scrnID}, {"name", name}, {"wndInfo", QJsonArray{}}, {"splitLine", QJsonArray{}}};
}

// Builds a loop record. "sceneID" is singular but holds the array of preset ids; the group records
// in installation() use the key the same way, while a preset's own id is under "id".
QJsonObject loop(qint64 id, const QString& name, QJsonArray scenes, qint64 scrnID = kWall)
{
    return QJsonObject{{"loopID", id}, {"scrnID", scrnID}, {"name", name}, {"speed", 3600}, {"sceneID", scenes}};
}

// The state that init() loads into the manager before a test, so a test may delete, rename or add
// records without disturbing the next one. Preset 904 belongs to the other wall and must stay out
// of kWall's tree.
QJsonObject installation()
{
    // "loopID" on a wall names the loop running there, and 0 means none. kWall starts with
    // kLoopOne running, which init() checks through getCurLoop().
    auto wall = [](qint64 id, qint64 loopID) {
        return QJsonObject{{"scrnID", id}, {"name", QStringLiteral("wall %1").arg(id)}, {"width", 1920},
                           {"height", 1080}, {"loopID", loopID}, {"splitLine", QJsonArray{}}, {"wndInfo", QJsonArray{}}};
    };
    return QJsonObject{
        {"screens", QJsonArray{wall(kWall, kLoopOne), wall(kOtherWall, 0)}},
        {"scenes", QJsonArray{scene(kAlpha, "alpha"), scene(kBeta, "beta"), scene(kGamma, "gamma"),
                              scene(904, "other", kOtherWall)}},
        {"sceneGroups",
         QJsonArray{QJsonObject{{"groupID", kGroupOne}, {"scrnID", kWall}, {"name", "g-one"}, {"sceneID", QJsonArray{kAlpha, kBeta}}},
                    QJsonObject{{"groupID", kGroupTwo}, {"scrnID", kWall}, {"name", "g-two"}, {"sceneID", QJsonArray{kAlpha}}}}},
        // Sent out of name order, with ids in yet another order.
        {"loops", QJsonArray{loop(kLoopThree, "c-loop", {kBeta}), loop(kLoopOne, "a-loop", {kAlpha, kBeta}),
                             loop(kLoopTwo, "b-loop", {kGamma, kAlpha})}}};
}

// Lists the entries of one menu level in menu order. A submenu appears only as its title; its own
// entries need a second call on action->menu().
QStringList entryTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Finds an entry by its exact text on this menu level only and returns null when there is none, so
// callers check the result or know that the entry exists.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// One manager process and one link serve the whole run, while the data, observer and panel are
// built anew for each test function and each data row. Most tests call the panel's methods
// directly or click its buttons, then compare the frames the manager recorded with the state the
// panel shows.
class tst_PresetPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void treeRowsAndGroups();
    void menuEntries_data();
    void menuEntries();
    void menuRequests();
    void doubleClickApplies();
    void withoutRightNothingEdits();
    void deletePresetUsedByTwoLoops();
    void pushes_data();
    void pushes();
    void pushesReuseTheTreeIcons();
    void loopRowsInNameOrder();
    void startWhileAnotherRuns();
    void stopFromRowAndTip();
    void emptyLoopsAndRights();
    void loopEditorRereadsFirst();
    void loopTipShowsPlainTextAndSwallowsMouse();
    void switchWithoutReplyTakesNoEdits();
    void buttonsPassAReleaseToThePage();

private:
    // An empty name asks for the folder row itself.
    QModelIndex row(const QString& folder, const QString& name = QString()) const;
    // Asks the manager again at each call, so inside a QTRY macro the count follows requests that
    // are still arriving.
    QList<QJsonObject> bodies(int code) { return m_manager.bodies(code); }
    CScrnLoopWidget* loops() const { return m_panel->loopWidget(); }
    // Takes the row's position in the shown list, not a loop id: with the standard installation 0
    // is a-loop, 1 is b-loop and 2 is c-loop. The row is looked up at each use, because a rebuilt
    // list has new row widgets.
    CLoopItemWidget* loopRow(int index) const
    {
        return qobject_cast<CLoopItemWidget*>(loops()->loopList()->itemWidget(loops()->loopList()->item(index)));
    }

    FakeManagerProcess m_manager;
    // The observer and the panel are both built on this object's raw pointer. Members are
    // destroyed in reverse order, so declaring the data first lets it outlive both of them.
    std::unique_ptr<CScrnWidgetData> m_data;
    std::unique_ptr<CScrnWidgetObserver> m_observer;
    std::unique_ptr<CScrnSceneWidget> m_panel;
};

// The manager has to run before the link is made, because the link needs its port. The shared sync
// observer is registered once here, whereas the observer for screen data is registered by init()
// for each test.
void tst_PresetPanels::initTestCase()
{
    // Sends standard paths to Qt's test locations, which keeps the run away from the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), m_manager.tcpPort()));
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs); // awaited replies may be slow on a busy machine
    CObserverContainer::getInstance().addObserver(CMultiDevSyncObserver::getInstanceObject());
}

// Brings the client to the state of a page that has finished loading: kWall current, its presets
// and loops read, kLoopOne running and editing allowed. The steps build on one another, from the
// manager's state through the objects and their connections to the reads.
void tst_PresetPanels::init()
{
    if (m_observer)
        cleanup(); // a failed init leaves its objects behind
    // The manager process outlives the single test, so its scenario is reset and the installation
    // loaded again before the client reads anything.
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}}));
    m_data = std::make_unique<CScrnWidgetData>();
    m_observer = std::make_unique<CScrnWidgetObserver>(m_data.get());
    // Registered before the first request below, so that the replies find an observer to fill the
    // data and emit the signals.
    CObserverContainer::getInstance().addObserver(m_observer.get());
    m_panel = std::make_unique<CScrnSceneWidget>(m_data.get());
    // As the page wires it.
    connect(m_observer.get(), &CScrnWidgetObserver::scrnSceneListDataBack, m_panel.get(), &CScrnSceneWidget::updateSceneList);
    connect(m_observer.get(), &CScrnWidgetObserver::scrnloopListDataBack, m_panel.get(), &CScrnSceneWidget::updateLoopList);
    // With the panel as context object, this connection ends when cleanup() destroys the panel,
    // and the lambda can't run on a null m_panel afterwards.
    connect(m_observer.get(), &CScrnWidgetObserver::singleScrnDataBack, m_panel.get(), [this] {
        m_panel->updateSceneList();
        m_panel->updateLoopList();
    });
    m_panel->resize(200, 600);
    // The panel must really be visible: a hidden one doesn't answer pushes, as the "panel hidden"
    // row of pushes_data() shows.
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));

    // The wall list comes first, then the current wall, then that wall's details, presets and
    // loops.
    QVERIFY(CScrnDataGetJob().getScrnBasicList(true).isDone());
    m_data->setCurScrnID(kWall);
    CScrnWidgetJob job(m_data.get());
    QVERIFY(job.getSingleScrnInfo(kWall, true).isDone());
    QSignalSpy scenes(m_observer.get(), &CScrnWidgetObserver::scrnSceneListDataBack);
    // Unlike the reads around it, this one isn't awaited by the call, so the spy on the observer
    // tells when the presets have arrived.
    QVERIFY(job.getScrnSceneList(kWall));
    QTRY_VERIFY_WITH_TIMEOUT(!scenes.isEmpty(), kStateWaitMs); // the reply may come before a wait would start
    QVERIFY(job.getScrnLoopList(kWall, true).isDone());
    // Confirms that the wall's "loopID" of 971 reached the model. The tests on stopping and
    // replacing a loop start from this.
    QCOMPARE(m_data->getCurLoop(kWall), kLoopOne);
    // A panel begins without the right to edit, so menus and loop buttons would stay off without
    // this call.
    m_panel->setEnableCtl(true);
    m_panel->updateSceneList();
    // The set-up's own reads were recorded too. Clearing them last lets each test count its frames
    // from zero.
    QVERIFY(m_manager.clearFrames());
}

// Takes things down in the reverse order of use: the panel first, then the observer, which leaves
// the container before it is destroyed, and the data last because both point to it.
void tst_PresetPanels::cleanup()
{
    closeToasts();
    m_panel.reset();
    CObserverContainer::getInstance().removeObserver(m_observer.get());
    m_observer.reset();
    m_data.reset();
    // Objects handed to deleteLater() are destroyed now instead of in the middle of the next test,
    // when the data they may refer to is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Undoes initTestCase() once all tests have run, with the shared observer unregistered before the
// manager stops.
void tst_PresetPanels::cleanupTestCase()
{
    CObserverContainer::getInstance().removeObserver(CMultiDevSyncObserver::getInstanceObject());
    m_manager.stop();
    takeShutdownRoad();
}

// Finds a tree row by the texts it displays: first the folder, then the preset below it. The same
// preset can stand under several folders, so row("g-one", "alpha") and row("g-two", "alpha") are
// different rows of preset 901. The index is meant for immediate use, since a refill of the tree
// makes it stale.
QModelIndex tst_PresetPanels::row(const QString& folder, const QString& name) const
{
    QAbstractItemModel* model = m_panel->sceneModel();
    for (int top = 0; top < model->rowCount(); ++top) {
        const QModelIndex folderIndex = model->index(top, 0);
        if (folderIndex.data().toString() != folder)
            continue;
        if (name.isEmpty())
            return folderIndex;
        for (int child = 0; child < model->rowCount(folderIndex); ++child) {
            const QModelIndex index = model->index(child, 0, folderIndex);
            if (index.data().toString() == name)
                return index;
        }
    }
    // An invalid index means the row isn't listed. Tests use this to wait for a row to appear or
    // vanish.
    return QModelIndex();
}

// A preset in two groups is listed three times; no row can be dragged.
void tst_PresetPanels::treeRowsAndGroups()
{
    // The rows are gathered as "folder/preset" in tree order, so one comparison covers the order
    // of the folders, the order within them and the absence of the other wall's preset.
    QStringList listed;
    QAbstractItemModel* model = m_panel->sceneModel();
    for (int top = 0; top < model->rowCount(); ++top) {
        const QModelIndex folder = model->index(top, 0);
        QVERIFY(!(model->flags(folder) & Qt::ItemIsDragEnabled));
        for (int child = 0; child < model->rowCount(folder); ++child) {
            const QModelIndex index = model->index(child, 0, folder);
            QVERIFY(!(model->flags(index) & Qt::ItemIsDragEnabled));
            listed << folder.data().toString() + "/" + index.data().toString();
        }
    }
    // Three presets under the folder of all presets, two under g-one and one under g-two make six
    // rows; alpha accounts for three of them.
    QCOMPARE(listed, (QStringList{"所有场景/alpha", "所有场景/beta", "所有场景/gamma", "g-one/alpha", "g-one/beta",
                                  "g-two/alpha"}));
    QVERIFY(m_panel->treeView()->isEnabled() == false); // a loop runs
}

// "entries" is the whole menu in order, and "addable" is the submenu of groups that the preset
// isn't in yet. Beta is in g-one, so only g-two is offered; gamma is in none, so both are; alpha
// is in both, so the submenu entry is left out.
void tst_PresetPanels::menuEntries_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("addable");
    const QStringList preset{"调取场景", "覆盖保存"};
    const QStringList tail{"重命名", "删除"};
    QTest::newRow("all") << "所有场景" << QString() << QStringList{"新建分组"} << QStringList();
    QTest::newRow("group") << "g-one" << QString() << QStringList{"重命名", "删除"} << QStringList();
    QTest::newRow("in every group, under all") << "所有场景" << "alpha" << preset + tail << QStringList();
    QTest::newRow("in one group, under all") << "所有场景" << "beta" << preset + QStringList{"添加到分组"} + tail
                                             << QStringList{"g-two"};
    QTest::newRow("in no group, under all") << "所有场景" << "gamma" << preset + QStringList{"添加到分组"} + tail
                                            << QStringList{"g-one", "g-two"};
    // Under a group the menu offers removal from that group in place of adding to another.
    QTest::newRow("under a group") << "g-two" << "alpha" << preset + QStringList{"移出分组"} + tail << QStringList();
}

// The menu is built straight from the index, so it can be tested although the running loop has the
// tree disabled.
void tst_PresetPanels::menuEntries()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, addable);
    const QModelIndex index = row(folder, name);
    QVERIFY(index.isValid());
    // The caller owns the menu that buildSceneMenu() returns.
    std::unique_ptr<QMenu> menu(m_panel->buildSceneMenu(index));
    QVERIFY(menu);
    QCOMPARE(entryTexts(menu.get()), entries);
    // Whether the submenu entry should exist is already settled by the comparison above; this only
    // checks its groups when it does.
    if (QAction* add = entry(menu.get(), "添加到分组"))
        QCOMPARE(entryTexts(add->menu()), addable);
}

// Each entry sends its request with the row's ids and re-reads the list.
void tst_PresetPanels::menuRequests()
{
    // Builds a fresh menu for each request, because the request before may have refilled the tree.
    // The menu stays alive until runSceneAction() returns, since the action belongs to it. A
    // failed QVERIFY leaves only this lambda, not the test function.
    auto run = [this](const QString& folder, const QString& name, const QString& text, const QString& sub = {}) {
        std::unique_ptr<QMenu> menu(m_panel->buildSceneMenu(row(folder, name)));
        QAction* action = entry(menu.get(), text);
        // With a submenu text given, the action to run is the group inside the submenu, not the
        // entry that opens it.
        if (action && !sub.isEmpty())
            action = entry(action->menu(), sub);
        QVERIFY(action);
        m_panel->runSceneAction(action);
    };
    // The proposal is "分组001"; the operator keeps it.
    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* dialog) { dialog->accept(); });
    // The answer is set up before this call, because the call opens the dialog and comes back only
    // after it has closed.
    run("所有场景", QString(), "新建分组");
    QTRY_COMPARE_WITH_TIMEOUT(bodies(1531).size(), 1, kStateWaitMs);
    QCOMPARE(bodies(1531)[0].value("name").toString(), QStringLiteral("分组001"));
    QCOMPARE(bodies(1531)[0].value("scrnID").toVariant().toLongLong(), kWall);
    // The request itself carries an id for the new group, which must not be 0.
    QVERIFY(bodies(1531)[0].value("groupID").toVariant().toLongLong() != 0);

    run("所有场景", "gamma", "添加到分组", "g-two");
    QCOMPARE(bodies(1507).size(), 1);
    QCOMPARE(bodies(1507)[0].value("sceneID").toVariant().toLongLong(), kGamma);
    QCOMPARE(bodies(1507)[0].value("groupID").toVariant().toLongLong(), kGroupTwo);

    run("g-one", "beta", "移出分组");
    QCOMPARE(bodies(1545).size(), 1);
    QCOMPARE(bodies(1545)[0].value("groupID").toVariant().toLongLong(), kGroupOne);

    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* dialog) {
        // A name that looks like markup must reach the manager, and later the tree, exactly as
        // typed.
        dialog->lineEdit()->setText(QStringLiteral("<b>delta</b>"));
        dialog->accept();
    });
    run("所有场景", "gamma", "重命名");
    QCOMPARE(bodies(1511).size(), 1);
    QCOMPARE(bodies(1511)[0].value("name").toString(), QStringLiteral("<b>delta</b>"));

    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->reject(); });
    run("g-one", QString(), "删除");
    QCOMPARE(bodies(1510).size(), 0); // cancelled: nothing sent

    // Every success re-read the list, and the tree shows the result.
    QTRY_VERIFY_WITH_TIMEOUT(row("所有场景", "<b>delta</b>").isValid(), kStateWaitMs);
    // This row needs two of the requests to have worked: gamma was added to g-two and then
    // renamed, and the group shows the new name.
    QTRY_VERIFY_WITH_TIMEOUT(row("g-two", "<b>delta</b>").isValid(), kStateWaitMs);
    QVERIFY(!row("g-one", "beta").isValid());
    QVERIFY(row("分组001").isValid());
    // Four re-reads for the four requests that succeeded: new group, add to group, remove from
    // group and rename. The cancelled deletion adds none.
    QCOMPARE(bodies(1503).size(), 4);
}

// Only a preset row applies something; the two folder rows tried first must send nothing. A
// successful apply sends one request, emits sceneOpened with the preset's id and shows a toast.
void tst_PresetPanels::doubleClickApplies()
{
    QSignalSpy opened(m_panel.get(), &CScrnSceneWidget::sceneOpened);
    m_panel->onCurrentChanged(row("g-one"));
    m_panel->onCurrentChanged(row("所有场景"));
    QCOMPARE(bodies(1505).size(), 0);
    m_panel->onCurrentChanged(row("g-one", "beta"));
    QCOMPARE(bodies(1505).size(), 1);
    QCOMPARE(bodies(1505)[0].value("sceneID").toVariant().toLongLong(), kBeta);
    QCOMPARE(bodies(1505)[0].value("scrnID").toVariant().toLongLong(), kWall);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toLongLong(), kBeta);
    QVERIFY(toastTexts().contains(QStringLiteral("调取成功")));

    // A refused apply is only logged.
    QVERIFY(m_manager.setReplyBody(1505, QJsonObject{{"res", -1}}));
    m_panel->applyScene(kAlpha);
    // Still the one signal from beta: a refused apply must not announce alpha as opened.
    QCOMPARE(opened.size(), 1);
}

void tst_PresetPanels::withoutRightNothingEdits()
{
    // Until the page passes the operator's right, nothing is editable.
    CScrnSceneWidget fresh(m_data.get());
    // Fills the tree so that index(0, 0) is a real row. The missing menu then comes from the
    // missing right and not from an empty model.
    fresh.updateSceneList();
    QVERIFY(!std::unique_ptr<QMenu>(fresh.buildSceneMenu(fresh.sceneModel()->index(0, 0))));
    QVERIFY(!fresh.loopWidget()->loopButton()->isEnabled());
    QVERIFY(!fresh.treeView()->isEnabled());

    // The same for a panel that had the right and lost it. Each call below would otherwise lead to
    // a menu or a request.
    m_panel->setEnableCtl(false);
    QVERIFY(!std::unique_ptr<QMenu>(m_panel->buildSceneMenu(row("所有场景", "gamma"))));
    m_panel->onCurrentChanged(row("所有场景", "gamma"));
    m_panel->applyScene(kGamma);
    m_panel->replaceSaveScene(kGamma);
    m_panel->onStopLoop();
    QVERIFY(!loops()->loopButton()->isEnabled());
    // Nothing signals that a request was not sent, so a short wait gives a stray one time to
    // arrive before the frames of all codes are counted.
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(), 0);
}

// The loops that use the preset are named and deleted with it; the list sent
// back is the manager's as re-read after the deletion, so a loop saved
// meanwhile by another client survives.
void tst_PresetPanels::deletePresetUsedByTwoLoops()
{
    // This loop is put into the manager only. The client read its loops in init() and doesn't know
    // d-loop until it reads them again during the deletion.
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"}, {"record", loop(974, "d-loop", {kGamma})}}));
    QString question;
    answerNext<CDeleteConfirmDlg>([&question](CDeleteConfirmDlg* dialog) {
        // The texts are collected while the dialog is open, since its labels can't be relied on
        // once it has been answered.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            question += label->text() + QLatin1Char('|');
        dialog->accept();
    });
    std::unique_ptr<QMenu> menu(m_panel->buildSceneMenu(row("所有场景", "alpha")));
    m_panel->runSceneAction(entry(menu.get(), "删除"));
    // Both loops that contain alpha must be named, in either order.
    QVERIFY2(question.contains(QStringLiteral("a-loop、b-loop")) || question.contains(QStringLiteral("b-loop、a-loop")),
             qPrintable(question));
    QVERIFY(question.contains(QStringLiteral("以及上述轮巡")));

    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1504), 2, kStateWaitMs); // the last one is not awaited
    QList<int> codes;
    // Other requests may be recorded in between, so only the three codes whose order matters are
    // kept.
    for (const QJsonObject& frame : m_manager.frames()) {
        const int code = frame.value("code").toInt();
        if (code == 1508 || code == 1504 || code == 1534)
            codes << code;
    }
    // Delete the preset, read the loops, send back the remaining ones, read them once more. If the
    // list were sent before the first read, it would lack d-loop and so remove it.
    QCOMPARE(codes, (QList<int>{1508, 1504, 1534, 1504}));
    QStringList kept;
    for (const QJsonValue& kept_loop : bodies(1534)[0].value("sceneLoop").toArray())
        kept << kept_loop.toObject().value("name").toString();
    kept.sort();
    // The re-read list holds a, b, c and d. The loops a and b contain alpha and are dropped whole,
    // though each also has another preset, which leaves c and d.
    QCOMPARE(kept, (QStringList{"c-loop", "d-loop"}));
    QTRY_COMPARE_WITH_TIMEOUT(m_data->getScrnLoop(kWall).size(), size_t(2), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!row("所有场景", "alpha").isValid(), kStateWaitMs);
}

// "sceneReads" counts requests 1503 and "wallReads" counts requests 1502 that one push should
// cause. An applied preset needs both, a saved one only the presets, a started loop only the wall;
// a push for another wall or to a hidden panel needs neither.
void tst_PresetPanels::pushes_data()
{
    QTest::addColumn<qint64>("scrnID");
    QTest::addColumn<int>("syncType");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("sceneReads");
    QTest::addColumn<int>("wallReads");
    QTest::addColumn<QString>("toast");
    QTest::newRow("preset saved") << kWall << 1506 << false << 1 << 0 << "场景已被修改";
    QTest::newRow("preset applied") << kWall << 1505 << false << 1 << 1 << "场景已被修改";
    QTest::newRow("loop started") << kWall << 1546 << false << 0 << 1 << "轮巡已被修改";
    QTest::newRow("another group") << kOtherWall << 1506 << false << 0 << 0 << "";
    QTest::newRow("another group's loop") << kOtherWall << 1546 << false << 0 << 0 << "";
    QTest::newRow("panel hidden") << kWall << 1505 << true << 0 << 0 << "";
}

void tst_PresetPanels::pushes()
{
    QFETCH(qint64, scrnID);
    QFETCH(int, syncType);
    QFETCH(bool, hidden);
    QFETCH(int, sceneReads);
    QFETCH(int, wallReads);
    QFETCH(QString, toast);
    if (hidden)
        m_panel->hide();
    // The signal to watch depends on the row. The two signals have different parameters, so their
    // member pointers couldn't share one conditional expression, while the SIGNAL() strings can.
    QSignalSpy sync(CMultiDevSyncObserver::getInstanceObject(),
                    syncType == 1546 ? SIGNAL(SigScrnLoopSync(qint64)) : SIGNAL(SigScrnSceneSync(qint64, int)));
    QVERIFY(m_manager.sendFrame(21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", syncType}, {"scrnID", scrnID}}}}));
    // First wait until the push has reached the client, then leave time for the reads it may
    // cause. Without the first step a count of zero could just mean that the push hadn't arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!sync.isEmpty(), kStateWaitMs);
    QTest::qWait(100);
    QCOMPARE(m_manager.frameCount(1503), sceneReads);
    QCOMPARE(m_manager.frameCount(1502), wallReads);
    QCOMPARE(toastTexts().contains(toast), !toast.isEmpty());
}

// Each push that re-reads the presets refills the tree. Its rows take the
// same few icons every time: a new icon per row and refill drew its picture
// again under a new key into the pixmap cache, which grew with the pushes.
void tst_PresetPanels::pushesReuseTheTreeIcons()
{
    // Icons are told apart by cacheKey(), which copies of one QIcon share and a newly built icon
    // doesn't. The set is kept across all refills, so a single new icon in any of them raises its
    // size above 2.
    QAbstractItemModel* model = m_panel->sceneModel();
    QSet<qint64> icons;
    const auto collectIcons = [&] {
        for (int top = 0; top < model->rowCount(); ++top) {
            const QModelIndex folder = model->index(top, 0);
            icons << folder.data(Qt::DecorationRole).value<QIcon>().cacheKey();
            for (int child = 0; child < model->rowCount(folder); ++child)
                icons << model->index(child, 0, folder).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        }
    };
    collectIcons();
    QCOMPARE(icons.size(), 2); // a folder's and a preset's
    QSignalSpy reads(m_observer.get(), &CScrnWidgetObserver::scrnSceneListDataBack);
    for (int push = 1; push <= 10; ++push) {
        QVERIFY(m_manager.sendFrame(21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 1506}, {"scrnID", kWall}}}}));
        // Waiting for each reply before the next push makes ten separate refills. The panel's slot
        // was connected in init(), before this spy, so the tree is already refilled when the count
        // rises.
        QTRY_COMPARE_WITH_TIMEOUT(reads.size(), push, kStateWaitMs);
        m_panel->treeView()->viewport()->grab(); // drawn, as the operator sees it
        collectIcons();
    }
    QCOMPARE(icons.size(), 2);
}

// The manager sent the loops as c, a, b; the rows must come out as a, b, c, with the running mark
// on a-loop.
void tst_PresetPanels::loopRowsInNameOrder()
{
    QTest::mouseClick(m_panel->loopButton(), Qt::LeftButton);
    QVERIFY(loops()->isVisible());
    QVERIFY(!m_panel->sceneButton()->isChecked());
    QVERIFY(!loops()->isEmptyShown());
    QStringList names;
    QList<bool> running;
    for (int i = 0; i < loops()->loopList()->count(); ++i) {
        names << loopRow(i)->name();
        running << loopRow(i)->isStart();
    }
    QCOMPARE(names, (QStringList{"a-loop", "b-loop", "c-loop"}));
    QCOMPARE(running, (QList<bool>{true, false, false}));
    // The id stored with a row must follow its loop through the sorting: c-loop was sent first and
    // stands last.
    QCOMPARE(loops()->loopList()->item(2)->data(CScrnLoopWidget::kLoopIdRole).toLongLong(), kLoopThree);
}

// Starting a loop while another runs stops that one first.
void tst_PresetPanels::startWhileAnotherRuns()
{
    // Loop rows are clicked with real mouse events, so their page has to be the visible one.
    m_panel->switchToLoop();
    QSignalSpy changed(m_panel.get(), &CScrnSceneWidget::sigLoopStateChanged);
    QTest::mouseClick(loopRow(2)->button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(bodies(1546).size(), 2, kStateWaitMs);
    QCOMPARE(bodies(1546)[0].value("loopID").toVariant().toLongLong(), kLoopOne);
    // The default given to toBool() is the opposite of what is expected, so a request without
    // "open" fails the comparison instead of passing by accident.
    QCOMPARE(bodies(1546)[0].value("open").toBool(true), false);
    QCOMPARE(bodies(1546)[1].value("loopID").toVariant().toLongLong(), kLoopThree);
    QCOMPARE(bodies(1546)[1].value("open").toBool(false), true);
    QCOMPARE(m_data->getCurLoop(kWall), kLoopThree);
    // Stopping a-loop and starting c-loop are two requests but one change of state for the page.
    QCOMPARE(changed.size(), 1);
    QVERIFY(!loopRow(0)->isStart());
    QVERIFY(!loopRow(1)->isStart());
    QVERIFY(loopRow(2)->isStart());
}

// Stops the running loop by its row, starts another and stops that from the tip, checking after
// each step the request, the model and the rows.
void tst_PresetPanels::stopFromRowAndTip()
{
    m_panel->switchToLoop();
    QSignalSpy changed(m_panel.get(), &CScrnSceneWidget::sigLoopStateChanged);
    QTest::mouseClick(loopRow(0)->button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(bodies(1546).size(), 1, kStateWaitMs);
    QCOMPARE(bodies(1546)[0].value("open").toBool(true), false);
    QCOMPARE(m_data->getCurLoop(kWall), qint64(0));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!loopRow(0)->isStart());
    m_panel->switchToScene();
    // The tree was disabled while the loop ran and must be usable again once none does.
    QVERIFY(m_panel->treeView()->isEnabled());

    // Started again, then stopped from the tip (the page relays its stop).
    m_panel->switchToLoop();
    QTest::mouseClick(loopRow(1)->button(), Qt::LeftButton);
    // No loop was running this time, so starting b-loop adds just one request, two in all with the
    // earlier stop.
    QTRY_COMPARE_WITH_TIMEOUT(bodies(1546).size(), 2, kStateWaitMs);
    CLoopTipsWidget tip;
    connect(&tip, &CLoopTipsWidget::sigStopCurLoop, m_panel.get(), &CScrnSceneWidget::onStopLoop);
    tip.showWidget(m_data->getCurLoopName());
    QCOMPARE(tip.text(), QStringLiteral("正在轮巡: b-loop"));
    QTest::mouseClick(tip.stopButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(bodies(1546).size(), 3, kStateWaitMs);
    QCOMPARE(bodies(1546)[2].value("loopID").toVariant().toLongLong(), kLoopTwo);
    QCOMPARE(bodies(1546)[2].value("open").toBool(true), false);
    QCOMPARE(m_data->getCurLoop(kWall), qint64(0));
    QVERIFY(!loopRow(1)->isStart());
    // One signal for each step: stop by the row, start, stop by the tip.
    QCOMPARE(changed.size(), 3);
}

void tst_PresetPanels::emptyLoopsAndRights()
{
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "loops"}, {"key", kLoopOne}}));
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "loops"}, {"key", kLoopTwo}}));
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "loops"}, {"key", kLoopThree}}));
    m_panel->switchToLoop();
    // The loops are gone at the manager only. The panel goes on showing its old rows until the
    // client has read the list again.
    QVERIFY(!loops()->isEmptyShown());
    QVERIFY(CScrnWidgetJob(m_data.get()).getScrnLoopList(kWall, true).isDone());
    QTRY_VERIFY_WITH_TIMEOUT(loops()->isEmptyShown(), kStateWaitMs);
    // With no loops left, the editor is the way to create one, so its button must stay enabled.
    QVERIFY(loops()->loopButton()->isEnabled());

    // Loops back, right taken away: rows do nothing, the editor cannot open.
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "loops"}, {"record", loop(kLoopTwo, "b-loop", {kGamma})}}));
    QVERIFY(CScrnWidgetJob(m_data.get()).getScrnLoopList(kWall, true).isDone());
    QTRY_VERIFY_WITH_TIMEOUT(!loops()->isEmptyShown(), kStateWaitMs);
    m_panel->setEnableCtl(false);
    QVERIFY(!loops()->loopButton()->isEnabled());
    QVERIFY(m_manager.clearFrames());
    QTest::mouseClick(loopRow(0)->button(), Qt::LeftButton);
    // Without the right, stopLoop() returns false and, as the count below confirms, sends nothing.
    QVERIFY(!loops()->stopLoop());
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(1546), 0);
}

// The editor opens on the manager's current loops (a waited 1504 first) and
// the list is rebuilt when it closes; an empty list still offers it.
void tst_PresetPanels::loopEditorRereadsFirst()
{
    // Starts from an empty list on both sides, then adds e-loop at the manager only, so that
    // e-loop can reach the panel only through the read made on opening the editor.
    for (qint64 id : {kLoopOne, kLoopTwo, kLoopThree})
        QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "loops"}, {"key", id}}));
    QVERIFY(CScrnWidgetJob(m_data.get()).getScrnLoopList(kWall, true).isDone());
    m_panel->switchToLoop();
    QTRY_VERIFY_WITH_TIMEOUT(loops()->isEmptyShown(), kStateWaitMs);
    QVERIFY(loops()->loopButton()->isEnabled());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "loops"}, {"record", loop(975, "e-loop", {kBeta})}}));
    QVERIFY(m_manager.clearFrames());
    // Stays at -1 if the editor never opens, which is then distinguishable from an editor that
    // opened without a read.
    int readsBeforeEditor = -1;
    QSize editorSize;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        // Counted while the editor is open, so a read made after it closes can't be mistaken for
        // the one required before.
        readsBeforeEditor = m_manager.frameCount(1504);
        editorSize = editor->size();
        editor->reject();
    });
    QTest::mouseClick(loops()->loopButton(), Qt::LeftButton);
    QCOMPARE(readsBeforeEditor, 1);
    QCOMPARE(editorSize, QSize(928, 682));
    // The editor was cancelled, so the new row comes from the fresh read and the rebuild on
    // closing, not from anything edited.
    QVERIFY(!loops()->isEmptyShown());
    QCOMPARE(loopRow(0)->name(), QStringLiteral("e-loop"));
}

void tst_PresetPanels::loopTipShowsPlainTextAndSwallowsMouse()
{
    QWidget canvas;
    canvas.resize(400, 300);
    auto* tip = new CLoopTipsWidget(&canvas);
    // The tip ends at 162 + 230 = 392 and 256 + 36 = 292, inside the 400 x 300 canvas with 8
    // pixels left at the right and bottom.
    tip->setGeometry(162, 256, 230, 36);
    QVERIFY(tip->isHidden());
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    tip->showWidget(QStringLiteral("<i>night</i>"));
    QVERIFY(tip->isVisible());
    QLabel* label = tip->findChild<QLabel*>();
    // In Qt's automatic text format the tags would be taken as markup and the name shown in
    // italics without them.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(tip->text(), QStringLiteral("正在轮巡: <i>night</i>"));

    int reached = 0;
    // Qt offers a mouse event that a child ignores to its parent, where this filter sees it. A
    // count of 0 therefore means that the tip kept both press and release.
    struct Counter : QObject
    {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &reached;
    canvas.installEventFilter(&counter);
    QTest::mouseClick(tip, Qt::LeftButton, Qt::NoModifier, QPoint(20, 18));
    QCOMPARE(reached, 0);
    tip->SetEnableCtl(false);
    QVERIFY(!tip->stopButton()->isEnabled());

    // Loop rows show their names as typed, too.
    CLoopItemWidget row(QStringLiteral("<b>x</b>"));
    QCOMPARE(row.findChild<QLabel*>()->textFormat(), Qt::PlainText);
}

// Between a switch and its one-screen reply the model names the next group
// while the panel still lists the previous one: nothing is edited then.
void tst_PresetPanels::switchWithoutReplyTakesNoEdits()
{
    // Only the model's current wall changes here; the panel isn't refreshed, so row() still finds
    // kWall's gamma.
    m_data->setCurScrnID(kOtherWall);
    QVERIFY(!std::unique_ptr<QMenu>(m_panel->buildSceneMenu(row("所有场景", "gamma"))));
    m_panel->onCurrentChanged(row("所有场景", "gamma"));
    m_panel->onStopLoop();
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(), 0);
    // The reply's refresh lists the new group and edits work again.
    m_panel->updateSceneList();
    // The refresh has brought panel and model back to the same wall, so the folder row, now of the
    // other wall, gets its menu again.
    std::unique_ptr<QMenu> menu(m_panel->buildSceneMenu(row("所有场景")));
    QVERIFY(menu);
}

// Row and settings buttons keep their own mouse events but hand a release on,
// which reaches the page (there it clears the canvas selection).
void tst_PresetPanels::buttonsPassAReleaseToThePage()
{
    QWidget page;
    // Counts the releases delivered to the page itself and returns false, so that they are still
    // handled as usual.
    struct Releases : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonRelease)
                ++count;
            return false;
        }
    } releases;
    page.installEventFilter(&releases);
    m_panel->setParent(&page);
    // Declared after the page, the guard runs before the page is destroyed, also when a check
    // returns early. Otherwise the page would delete its child panel, which m_panel would then
    // delete again.
    auto giveBack = qScopeGuard([this] { m_panel->setParent(nullptr); }); // the test owns the panel
    page.resize(200, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    m_panel->switchToLoop();
    // The test sends a press and no release, so a release counted at the page must have been
    // handed on by the button.
    QTest::mousePress(loopRow(1)->button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(releases.count, 1, kStateWaitMs);
    QCOMPARE(m_manager.frameCount(1546), 0); // a press alone starts nothing
}

QTEST_MAIN(tst_PresetPanels)
#include "tst_presetpanels.moc"
