// The video-matrix page: tiles per page and paging, which inputs are listed,
// drops on output tiles, presets saved, recalled, renamed and deleted, the
// preview switch, the read-only right, sync pushes, one operator session
// against the fake manager over real frames, and the grids' relayout after
// the main window's size changed. GL tiles under Xvfb.
#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/cmatrixmanagewidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/claterefusaltip.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/ckvmclient.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/matrixmanage/cinputwidget.h"
#include "dialog/matrixmanage/cmatrixgrouplistwidget.h"
#include "dialog/matrixmanage/cmatrixmanagewidget.h"
#include "dialog/matrixmanage/cmatrixpreviewsurface.h"
#include "dialog/matrixmanage/cmatrixsignaltile.h"
#include "dialog/matrixmanage/coutputdecoderwidget.h"
#include "dialog/matrixmanage/coutputwidget.h"
#include "lateanswer.h"
#include "modalanswerer.h"
#include "observer/cmatrixmanageobserver.h"
#include "pagetestfixture.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "sender/ctiminggetsingal.h"
#include "statewait.h"
#include "ui/clistdelegate.h"
#include "ui/clistview.h"
#include "ui/ctoolbutton.h"
#include "ui/lineedit.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

sSignalInfo signal(qint64 id, const std::string& name, qint64 sourceID = 0, int right = e_all_right)
{
    sSignalInfo s;
    s.signalID = id;
    s.signalName = name;
    s.sourceID = sourceID;
    s.right = right;
    s.status = e_online;
    return s;
}

void fillSignals(int count)
{
    CSignalSource* store = CSignalSource::getInstance();
    store->deleteAllSignal();
    for (int i = 1; i <= count; ++i) {
        store->addSignal(signal(i, QStringLiteral("输入%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
    }
    store->SortSignal();
}

sVideoMatrixNodeInfo node(qint64 id, qint64 signalID = 0)
{
    sVideoMatrixNodeInfo n;
    n.id = id;
    n.name = "解码器" + std::to_string(id);
    n.ip = "127.0.0.5";
    n.isOnline = true;
    n.signalID = signalID;
    return n;
}

// Runs action on the next modal dialog once it is open. Polls without
// blocking, so a dialog opened from inside another wait is found too.
void onNextModal(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}

QString messageText(QWidget* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

void sendDrop(QWidget* target, QMimeData* mime)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

QMimeData* signalDrag(const QByteArray& payload)
{
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("signalDrag"), payload);
    mime->setData(QStringLiteral("sizeDrag"), "228");
    return mime;
}

QJsonObject matrixInstallation(int outputCount = 2)
{
    auto out = [](qint64 id, const QString& name, qint64 signalID, bool online) {
        return QJsonObject{{"id", id}, {"ip", "127.0.0.21"}, {"name", name}, {"isOnline", online},
                           {"model", 12}, {"signalID", signalID}};
    };
    QJsonArray outputs{out(201, "解码器一", 0, true), out(202, "解码器二", 3, true)};
    for (int i = 3; i <= outputCount; ++i)
        outputs.append(out(200 + i, QStringLiteral("解码器%1").arg(i, 2, 10, QLatin1Char('0')), 0, true));
    QJsonObject installation{
        {"matrixOutputs", outputs},
        {"matrixScenes", QJsonArray{QJsonObject{{"sceneID", 1001}, {"sceneName", "会议"},
                                                {"videoMatrix", QJsonArray{QJsonObject{{"decoderID", 201}, {"signalID", 2}}}}}}},
        {"matrixRights", 0}};
    return installation;
}

} // namespace

class tst_matrixpage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void tilesPerPage_data();
    void tilesPerPage();
    void pagingShowsTheRestAndFallsBack();
    void fewTilesPerPageStillPage();
    void listingLeavesOutCamerasClipsAndHidden();
    void drops_data();
    void drops();
    void unknownBoundInputShowsNoTitle();
    void recalledRoutesReplaceEveryRoute();
    void saveProposesAFreeNameAndStopsAtTheLimit();
    void recallTellsTheManagersAnswer_data();
    void recallTellsTheManagersAnswer();
    void heldRecallsMarkEachItsOwnPreset();
    void slowSwitchesNeverShowAnOlderInput();
    void presetListRenameAndDelete();
    void previewBoxPutsEveryTileOnTheTick();
    void readOnlyPageIsInert();
    void syncPushRefetchesOnlyWhileShown();
    void unansweredPresetListIsReadAgain();
    void listsNotComeSaySo_data();
    void listsNotComeSaySo();
    void operatorSession();
    void gridsFollowTheMainWindow();
    void gridsFitTheWindowAsItGrows();

private:
    CMatrixManageWidget* showPage();
    void onlyTheMatrixPageInTheShell();
    bool loadThirteenForTheShell();
    QList<int> matrixCodes();

    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    CMatrixManageWidget* m_page = nullptr;
};

void tst_matrixpage::initTestCase()
{
    qRegisterMetaType<sVideoMatrixInfo>();
    // The matrix installation of this test instead of the demo; no login record.
    PageTestFixture::Options options;
    options.scenarioPath.clear();
    options.loginUserId = 0;
    options.observers.clear();
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", matrixInstallation()}}));
}

void tst_matrixpage::init()
{
    fillSignals(6);
    CIpcSignalSource::getInstance()->deleteAllIpcSignalSrc();
    CConfig::getInstance()->setScrnPreviewOpen(false);
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", matrixInstallation()}}));
    m_manager.clearFrames();
}

void tst_matrixpage::cleanup()
{
    delete m_page;
    m_page = nullptr;
    closeToasts();
    for (int code : {2501, 2503, 2505, 2507, 2509, 2510, 2511, 2513, 2514}) {
        m_manager.clearReply(code);
    }
    // The reads after a save or a poll may still be in flight.
    QVERIFY2(m_fixture.settle(), qPrintable(m_fixture.errorString()));
}

void tst_matrixpage::cleanupTestCase()
{
    m_fixture.cleanup();
}

CMatrixManageWidget* tst_matrixpage::showPage()
{
    m_page = new CMatrixManageWidget;
    m_page->resize(1600, 1000);
    m_page->show();
    m_page->updateWidget();
    QSignalSpy nodes(m_page->observer(), &CMatrixManageObserver::getVideoMatrixNodeDataBack);
    QSignalSpy scenes(m_page->observer(), &CMatrixManageObserver::getVideoMatrixSceneDataBack);
    m_page->getWidgetData();
    // Emitted on the socket thread; the page's queued slots follow.
    if (!QTest::qWaitFor([&] { return !nodes.isEmpty() && !scenes.isEmpty(); }, kStateWaitMs))
        qWarning("the matrix data did not arrive");
    QTest::qWait(20);
    return m_page;
}

QList<int> tst_matrixpage::matrixCodes()
{
    QList<int> codes;
    for (const QJsonObject& frame : m_manager.frames()) {
        const int code = frame.value(QStringLiteral("code")).toInt();
        if (code >= 2501 && code <= 2514)
            codes << code;
    }
    return codes;
}

void tst_matrixpage::tilesPerPage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("855x791 caps at 12") << QSize(855, 791) << 12;
    QTest::newRow("600x400") << QSize(600, 400) << 4;
    QTest::newRow("520 wide holds two columns") << QSize(520, 400) << 4;
    QTest::newRow("narrower than one tile keeps") << QSize(244, 800) << 6;
    QTest::newRow("lower than 126 keeps") << QSize(900, 125) << 6;
    QTest::newRow("one tile") << QSize(310, 126) << 1;
    QTest::newRow("huge") << QSize(4000, 3000) << 12;
}

void tst_matrixpage::tilesPerPage()
{
    QFETCH(QSize, size);
    QFETCH(int, expected);
    QCOMPARE(CMatrixTileGrid::tilesPerPage(size, 34, 40, 6), expected);
    // Both grids, through their own sizes.
    CMatrixManageWidgetData data;
    CInputWidget inputs;
    COutputWidget outputs(&data);
    for (CMatrixTileGrid* grid : {static_cast<CMatrixTileGrid*>(&inputs), static_cast<CMatrixTileGrid*>(&outputs)}) {
        grid->resize(size);
        grid->CalCulatePageCount();
        QCOMPARE(grid->countPerPage(), expected);
    }
    // Shown, the tiles counted lie in the grid: none wraps past it.
    if (size.width() > 4000 || expected != CMatrixTileGrid::tilesPerPage(size, 34, 40, -1))
        return; // a grid too small for a tile, or too large to show offscreen
    fillSignals(13);
    inputs.resize(size);
    inputs.show();
    inputs.updateLayout();
    QCOMPARE(inputs.visibleTileCount(), expected);
    // Across, wholly inside; down, each preview's height fits as counted (a
    // tile wrapped onto a row more than counted would not). The flow lays
    // the tiles out once the grid's own layout has run.
    QString outside;
    auto allInside = [&] {
        for (int i = 0; i < inputs.visibleTileCount(); ++i) {
            const QRect tile = inputs.tiles().at(i)->geometry();
            if (tile.left() < 0 || tile.right() >= size.width() || tile.top() < 0
                || tile.top() + CMatrixTileGrid::TILE_PREVIEW_W * 9 / 16 > size.height()) {
                outside = QStringLiteral("tile %1 at %2,%3").arg(i).arg(tile.x()).arg(tile.y());
                return false;
            }
        }
        return true;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(allInside(), qPrintable(outside), kStateWaitMs);
}

void tst_matrixpage::pagingShowsTheRestAndFallsBack()
{
    fillSignals(13);
    CInputWidget grid;
    QSignalSpy pager(&grid, &CInputWidget::sigUpdatePageBtns);
    grid.resize(855, 791);
    grid.show();
    grid.updateLayout();
    QCOMPARE(grid.countPerPage(), 12);
    QCOMPARE(grid.tiles().size(), 12);
    QCOMPARE(pager.last(), (QList<QVariant>{13, 12}));
    QCOMPARE(grid.pageCount(), 2);

    grid.onClickPageBtn(3); // beyond the page count: ignored
    QCOMPARE(grid.curPage(), 1);
    grid.onClickPageBtn(2);
    QCOMPARE(grid.visibleTileCount(), 1);
    QCOMPARE(static_cast<CMatrixSignalTile*>(grid.tiles().at(0))->getSignalID(), qint64(13));
    for (int i = 1; i < 12; ++i)
        QVERIFY(grid.tiles().at(i)->isHidden());

    fillSignals(5);
    grid.onSignalData();
    QCOMPARE(grid.curPage(), 1);
    QCOMPARE(grid.visibleTileCount(), 5);

    fillSignals(0);
    grid.onSignalData();
    QVERIFY(grid.isEmptyPageShown());
    QCOMPARE(pager.last(), (QList<QVariant>{0, 12}));
}

void tst_matrixpage::fewTilesPerPageStillPage()
{
    // A 1280x720 window leaves each grid room for two tiles: the pager pages too.
    fillSignals(5);
    showPage();
    CInputWidget* grid = m_page->inputWidget();
    grid->resize(500, 300);
    grid->updateLayout();
    QCOMPARE(grid->countPerPage(), 2);
    QCOMPARE(grid->pageCount(), 3);
    BtnPageListWidget* pager = nullptr;
    for (BtnPageListWidget* candidate : m_page->findChildren<BtnPageListWidget*>()) {
        if (candidate->parentWidget() == grid->parentWidget())
            pager = candidate;
    }
    QVERIFY(pager);
    QCOMPARE(pager->pageCount(), 3);
    QSignalSpy clicked(pager, &BtnPageListWidget::SigClickPageBtn);
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    QCOMPARE(grid->curPage(), 2);
}

void tst_matrixpage::listingLeavesOutCamerasClipsAndHidden()
{
    CSignalSource* store = CSignalSource::getInstance();
    store->deleteAllSignal();
    store->addSignal(signal(1, "主信号"));
    store->addSignal(signal(2, "裁剪", 1));
    store->addSignal(signal(3, "隐藏", 0, e_hide));
    store->addSignal(signal(4, "只读", 0, e_read_only));
    store->SortSignal();
    sIPCInfo camera;
    camera.signalID = 9;
    camera.name = "球机";
    CIpcSignalSource::getInstance()->addIpcSignalSrc(camera);

    CInputWidget grid;
    grid.resize(855, 791);
    grid.show();
    grid.updateLayout();
    QCOMPARE(grid.visibleTileCount(), 2);
    QList<qint64> ids;
    for (int i = 0; i < grid.visibleTileCount(); ++i)
        ids << static_cast<CMatrixSignalTile*>(grid.tiles().at(i))->getSignalID();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<qint64>{1, 4}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(static_cast<CMatrixSignalTile*>(grid.tiles().at(i))->isDragEnabled());
}

void tst_matrixpage::drops_data()
{
    QTest::addColumn<bool>("hasFormat");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("highlightOnEnter");
    QTest::addColumn<qint64>("switched"); // 0: no switch asked
    QTest::newRow("input 11") << true << QByteArray("11") << true << qint64(11);
    QTest::newRow("no signalDrag") << false << QByteArray() << false << qint64(0);
    QTest::newRow("letters") << true << QByteArray("abc") << true << qint64(0);
    QTest::newRow("negative") << true << QByteArray("-5") << true << qint64(0);
    QTest::newRow("zero") << true << QByteArray("0") << true << qint64(0);
    QTest::newRow("blank") << true << QByteArray(" 7") << true << qint64(0);
    QTest::newRow("too long") << true << QByteArray("99999999999999999999") << true << qint64(0);
}

void tst_matrixpage::drops()
{
    QFETCH(bool, hasFormat);
    QFETCH(QByteArray, payload);
    QFETCH(bool, highlightOnEnter);
    QFETCH(qint64, switched);
    CMatrixManageWidgetData data;
    data.replaceVideoMatrixNodes({node(101)});
    COutputDecoderWidget tile(&data, 224);
    tile.setDecoderID(101);
    tile.show();
    QSignalSpy spy(&tile, &COutputDecoderWidget::sigVideoSwitch);

    auto* mime = new QMimeData;
    if (hasFormat)
        mime->setData(QStringLiteral("signalDrag"), payload);
    else
        mime->setText(QStringLiteral("11"));
    QDragEnterEvent enter(tile.rect().center(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tile, &enter);
    QCOMPARE(tile.isHighlighted(), highlightOnEnter);
    QDragMoveEvent move(tile.rect().center(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tile, &move);
    QCOMPARE(move.isAccepted(), hasFormat);
    QDropEvent drop(tile.rect().center(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tile, &drop);
    QVERIFY(!tile.isHighlighted());
    QCOMPARE(spy.size(), switched ? 1 : 0);
    if (switched) {
        const auto route = spy.first().first().value<sVideoMatrixInfo>();
        QCOMPARE(route.decoderID, qint64(101));
        QCOMPARE(route.signalID, switched);
    }
    delete mime;
}

void tst_matrixpage::unknownBoundInputShowsNoTitle()
{
    CMatrixManageWidgetData data;
    data.replaceVideoMatrixNodes({node(101)});
    COutputDecoderWidget tile(&data, 224);
    tile.setDecoderID(101);
    tile.show();
    tile.setSignalID(3);
    QCOMPARE(tile.signalTitle(), QStringLiteral("输入03"));
    QVERIFY(tile.unbindButton()->isVisible());
    tile.setSignalID(777);
    QVERIFY(tile.signalTitle().isEmpty());
    QVERIFY(!tile.unbindButton()->isVisible());
    QVERIFY(!tile.renderWidget()->isOnline());
    QCOMPARE(tile.outputName(), QStringLiteral("解码器101 (127.0.0.5)"));
}

void tst_matrixpage::recalledRoutesReplaceEveryRoute()
{
    CMatrixManageWidgetData data;
    data.replaceVideoMatrixNodes({node(101, 5), node(102, 6)});
    CMatrixManageObserver observer(&data);
    sVideoSceneApplay applied;
    applied.sceneID = 1;
    sVideoMatrixInfo known;
    known.decoderID = 101;
    known.signalID = 7;
    sVideoMatrixInfo unknown;
    unknown.decoderID = 999;
    unknown.signalID = 8;
    applied.videoMatrix = {known, unknown};
    observer.responseData(server_send2host_applymatrixvideoscene, &applied, 0);
    std::vector<sVideoMatrixInfo> routes;
    data.getVideoMatrixInfo(routes);
    QCOMPARE(int(routes.size()), 2);
    QCOMPARE(routes[0].signalID, qint64(7));
    QCOMPARE(routes[1].signalID, qint64(0));
}

void tst_matrixpage::saveProposesAFreeNameAndStopsAtTheLimit()
{
    showPage();
    std::vector<sMatrixSceneInfo> scenes;
    for (int i = 0; i < 127; ++i) {
        sMatrixSceneInfo scene;
        scene.sceneID = 5000 + i;
        scene.sceneName = "预案" + std::to_string(i);
        scenes.push_back(scene);
    }
    m_page->data()->replaceScenes(scenes);
    QString proposed;
    onNextModal([&proposed](QWidget* modal) {
        auto* dialog = qobject_cast<CNewGroupItemDlg*>(modal);
        QVERIFY(dialog);
        proposed = dialog->lineEdit()->text();
        dialog->reject();
    });
    QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
    QCOMPARE(proposed, QStringLiteral("场景001"));

    sMatrixSceneInfo last;
    last.sceneID = 6000;
    last.sceneName = "场景001";
    scenes.push_back(last);
    m_page->data()->replaceScenes(scenes);
    QString tip;
    onNextModal([&tip](QWidget* modal) {
        QVERIFY(qobject_cast<CMessageDialog*>(modal));
        tip = messageText(modal);
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
    QVERIFY2(tip.contains(QStringLiteral("场景最大数量为 128")), qPrintable(tip));
    QCOMPARE(m_manager.frameCount(2503), 0);
}

// A recall waits for the manager's answer like every waited command, with
// the page inside the main window (which tells late refusals). Answered in
// time it is told done or refused at once. With every answer 3 s late it is
// never told "Failed to load preset.": the operator hears that the manager
// has not answered yet, and the late answer then shows what the manager did
// (the outputs switched and the preset marked current), or tells the
// refusal by name, without speaking of another client's change.
void tst_matrixpage::recallTellsTheManagersAnswer_data()
{
    QTest::addColumn<bool>("late");
    QTest::addColumn<bool>("refused");
    QTest::newRow("answered in time") << false << false;
    QTest::newRow("refused in time") << false << true;
    QTest::newRow("answered 3 s late") << true << false;
    QTest::newRow("refused 3 s late") << true << true;
}

void tst_matrixpage::recallTellsTheManagersAnswer()
{
    QFETCH(bool, late);
    QFETCH(bool, refused);
    onlyTheMatrixPageInTheShell();
    const auto unregister = qScopeGuard([] { CPageRegistry::clearRegisteredPages(); });
    MainWindow window;
    window.resize(1600, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<CMatrixManageWidget*>();
    QVERIFY(page);
    window.kvmClient()->switch2MatrixCtrl();
    CListView* view = page->sceneList()->listView();
    // The list has no model before the first preset list came.
    QTRY_VERIFY_WITH_TIMEOUT(view->model() && view->model()->rowCount() == 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(page->outputWidget()->visibleTileCount(), 2, kStateWaitMs);
    auto* first = static_cast<COutputDecoderWidget*>(page->outputWidget()->tiles().at(0));
    auto* second = static_cast<COutputDecoderWidget*>(page->outputWidget()->tiles().at(1));
    QTRY_COMPARE_WITH_TIMEOUT(second->getSignalID(), qint64(3), kStateWaitMs);
    QCOMPARE(first->getSignalID(), qint64(0));
    QCOMPARE(page->data()->getCurSceneID(), qint64(0));
    QVERIFY(m_fixture.settle());
    closeToasts();

    // A failed check leaves late answers, and the reads again they ask
    // for, in flight: they must not reach the next test.
    const auto onTime = qScopeGuard([this] {
        if (QTest::currentTestFailed() && !(m_fixture.settle() && m_fixture.settle()))
            qWarning("the late answers did not come");
        m_manager.setReplyDelay(0);
    });
    if (late)
        QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    if (refused)
        QVERIFY(m_manager.queueReply(2507, QJsonObject{{"reply", QJsonObject{{"res", 0xA00001}}}}));
    const QString failure = CMatrixManageWidget::tr("场景调用失败");
    const QString lateFailure = CLateRefusalTip::textFor(2507);
    QCOMPARE(lateFailure, CLateRefusalTip::tr("矩阵预案调用失败"));
    ModalAnswerer boxes;
    const ToastLog toasts;

    // Double-clicked: returns once answered, or when the wait has passed.
    const QModelIndex row = view->model()->index(0, 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
    QCOMPARE(m_manager.bodies(2507), (QList<QJsonObject>{QJsonObject{{"sceneID", 1001}}}));
    QCOMPARE(toldNotAnsweredYet(), late);
    QCOMPARE(boxes.sawMessage(failure), refused && !late);
    const bool done = !late && !refused;
    QCOMPARE(page->data()->getCurSceneID(), qint64(done ? 1001 : 0));
    // The highlight follows the current preset: only a done recall marks it.
    QCOMPARE(view->listDelegate()->curGroupId(), qint64(done ? 1001 : 0));

    const bool switched = !refused;
    if (late && refused)
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(lateFailure), qPrintable(toasts.seen().join('|')),
                                  kStateWaitMs);
    if (switched) {
        QTRY_COMPARE_WITH_TIMEOUT(page->data()->getCurSceneID(), qint64(1001), kStateWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(first->getSignalID(), qint64(2), kStateWaitMs);
        // The preset is the whole routing: the output it leaves out is unbound.
        QTRY_COMPARE_WITH_TIMEOUT(second->getSignalID(), qint64(0), kStateWaitMs);
    }
    // Every answer has come, and then the answers to the reads again that
    // the late ones had the page send.
    QVERIFY(m_fixture.settle());
    QVERIFY(m_fixture.settle());
    QCOMPARE(page->data()->getCurSceneID(), qint64(switched ? 1001 : 0));
    QCOMPARE(view->listDelegate()->curGroupId(), qint64(switched ? 1001 : 0));
    QCOMPARE(first->getSignalID(), qint64(switched ? 2 : 0));
    QCOMPARE(second->getSignalID(), qint64(switched ? 0 : 3));
    QCOMPARE(toasts.seen().contains(CMatrixManageWidget::tr("场景调用成功")), done);
    QCOMPARE(toasts.told(lateFailure), late && refused ? 1 : 0);
    QVERIFY2(!toasts.seen().contains(CMatrixManageWidget::tr("矩阵数据已被修改")),
             qPrintable(toasts.seen().join('|')));
    QCOMPARE(boxes.messages().size(), refused && !late ? 1 : 0);
}

// Two recalls left unanswered, the second waiting behind the first: the
// first one's routes make its own preset the current one, not the later
// recall's, which becomes current only when its own routes come.
void tst_matrixpage::heldRecallsMarkEachItsOwnPreset()
{
    // No renewal gives up the first recall while the test holds it.
    COpenRequests::getInstance().setRenewTimings(10 * kStateWaitMs, 10 * kStateWaitMs);
    const auto restore = qScopeGuard([this] {
        COpenRequests::getInstance().setRenewTimings(-1, -1);
        m_manager.clearReply(2507);
        m_manager.release(2507);
        m_fixture.settle();
    });
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "matrixScenes"},
                          {"record", QJsonObject{{"sceneID", 1002}, {"sceneName", "night"},
                                                 {"videoMatrix", QJsonArray{QJsonObject{{"decoderID", 202}, {"signalID", 2}}}}}}}));
    showPage();
    QTRY_COMPARE_WITH_TIMEOUT(m_page->sceneList()->listView()->model()->rowCount(), 2, kStateWaitMs);
    QVERIFY(m_manager.setReply(2507, QJsonObject{{"installation", true}, {"hold", true}}));
    QVERIFY(m_manager.clearFrames());

    // Each returns when its wait has passed unanswered.
    emit m_page->sceneList()->sigCurrentItemChanged(1001);
    emit m_page->sceneList()->sigCurrentItemChanged(1002);
    QCOMPARE(m_page->data()->getCurSceneID(), qint64(0));
    QCOMPARE(m_manager.frameCount(2507), 1);

    QCOMPARE(m_manager.release(2507), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getCurSceneID(), qint64(1001), kStateWaitMs);
    // The second goes out once the first is answered; held, it marks nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2507), 2, kStateWaitMs);
    QCOMPARE(m_page->data()->getCurSceneID(), qint64(1001));

    QCOMPARE(m_manager.release(2507), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getCurSceneID(), qint64(1002), kStateWaitMs);
}

// The manager answers 3 s late. Three inputs are dragged onto one output,
// one after another: the first waits out its wait, the others go behind it
// at once. The late answers have the outputs read again, and such a read
// is taken by the manager before the last switch reaches it: drawn on
// every change of the page, the tile shows the last input dragged onto it
// and never an older one.
void tst_matrixpage::slowSwitchesNeverShowAnOlderInput()
{
    onlyTheMatrixPageInTheShell();
    const auto unregister = qScopeGuard([] { CPageRegistry::clearRegisteredPages(); });
    MainWindow window;
    window.resize(1600, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<CMatrixManageWidget*>();
    QVERIFY(page);
    window.kvmClient()->switch2MatrixCtrl();
    QTRY_COMPARE_WITH_TIMEOUT(page->outputWidget()->visibleTileCount(), 2, kStateWaitMs);
    auto* first = static_cast<COutputDecoderWidget*>(page->outputWidget()->tiles().at(0));
    QCOMPARE(first->getDecoderID(), qint64(201));
    QCOMPARE(first->getSignalID(), qint64(0));
    QVERIFY(m_fixture.settle());
    closeToasts();
    const auto onTime = qScopeGuard([this] {
        if (QTest::currentTestFailed() && !(m_fixture.settle() && m_fixture.settle()))
            qWarning("the late answers did not come");
        m_manager.setReplyDelay(0);
    });
    QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));

    // Looked at on every change of the page: its own slots run first.
    qint64 lastChoice = 0;
    int samples = 0;
    QList<qint64> older;
    const auto sample = [&] {
        ++samples;
        // The page may have laid its tiles out anew.
        const auto* tile = static_cast<COutputDecoderWidget*>(page->outputWidget()->tiles().value(0));
        if (tile && tile->getSignalID() != lastChoice)
            older << tile->getSignalID();
    };
    CMatrixManageObserver* observer = page->observer();
    connect(observer, &CMatrixManageObserver::getVideoMatrixNodeDataBack, this, sample);
    connect(observer, &CMatrixManageObserver::videoSwitchDataBack, this, sample);
    connect(observer, &CMatrixManageObserver::applyVideoMatrixSceneDataBack, this, sample);
    connect(observer, &CMatrixManageObserver::routesTakenBack, this, sample);
    const auto disconnectSamples = qScopeGuard([&] { observer->disconnect(this); });
    const QList<qint64> choices{4, 5, 6};
    for (const qint64 input : choices) {
        auto* mime = signalDrag(QByteArray::number(input));
        sendDrop(static_cast<COutputDecoderWidget*>(page->outputWidget()->tiles().at(0)), mime);
        delete mime;
        lastChoice = input;
        sample();
    }
    // Every switch answered, then the reads again the late answers asked.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(2501), 0, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(page->data()->routeAskCount(), 0, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY2(older.isEmpty(), qPrintable(QStringLiteral("older inputs drawn: %1 of %2 samples")
                                             .arg(older.size())
                                             .arg(samples)));
    QVERIFY(samples > int(choices.size())); // the reads were drawn too
    QCOMPARE(static_cast<COutputDecoderWidget*>(page->outputWidget()->tiles().at(0))->getSignalID(), qint64(6));
    QCOMPARE(m_manager.bodies(2501).size(), 3);
}

void tst_matrixpage::presetListRenameAndDelete()
{
    showPage();
    CMatrixGroupListWidget* list = m_page->sceneList();
    m_page->data()->setCurSceneID(1001);

    onNextModal([](QWidget* modal) { qobject_cast<CNewGroupItemDlg*>(modal)->onOK(); });
    list->renameScene(1001); // unchanged name
    onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    list->deleteScene(1001); // cancelled
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(2510), 0);
    QCOMPARE(m_manager.frameCount(2509), 0);

    onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    list->deleteScene(1001);
    QCOMPARE(m_manager.bodies(2509).value(0), (QJsonObject{{"sceneID", 1001}}));
    QCOMPARE(m_page->data()->getCurSceneID(), qint64(0));
    QTRY_COMPARE_WITH_TIMEOUT(list->listView()->model()->rowCount(), 0, kStateWaitMs);
    QCOMPARE(list->listView()->listDelegate()->curGroupId(), qint64(0));
}

void tst_matrixpage::previewBoxPutsEveryTileOnTheTick()
{
    fillSignals(3); // fewer inputs than tiles: some tiles stay hidden
    showPage();
    m_page->previewBox()->setChecked(true);
    QVERIFY(CConfig::getInstance()->isScrnPreveiewOpen());
    auto everyTile = [this](bool on) {
        for (QWidget* tile : m_page->inputWidget()->tiles())
            if (static_cast<CMatrixSignalTile*>(tile)->renderWidget()->isOnRenderTick() != on)
                return false;
        for (QWidget* tile : m_page->outputWidget()->tiles())
            if (static_cast<COutputDecoderWidget*>(tile)->renderWidget()->isOnRenderTick() != on)
                return false;
        return true;
    };
    QVERIFY(m_page->inputWidget()->tiles().last()->isHidden());
    QVERIFY(everyTile(true));
    m_page->previewBox()->setChecked(false);
    QVERIFY(!CConfig::getInstance()->isScrnPreveiewOpen());
    QVERIFY(everyTile(false));
}

void tst_matrixpage::readOnlyPageIsInert()
{
    showPage();
    m_manager.clearFrames();
    m_page->setEnableCtl(false);
    auto* tile = static_cast<COutputDecoderWidget*>(m_page->outputWidget()->tiles().at(1));
    auto* mime = signalDrag("3");
    sendDrop(tile, mime);
    delete mime;
    QTest::mouseClick(tile->unbindButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
    emit m_page->sceneList()->sigCurrentItemChanged(1001);
    m_page->sceneList()->renameScene(1001);
    m_page->sceneList()->deleteScene(1001);
    QTest::qWait(100);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(matrixCodes(), QList<int>());
    QVERIFY(!m_page->previewBox()->isEnabled());
}

void tst_matrixpage::syncPushRefetchesOnlyWhileShown()
{
    showPage();
    m_manager.clearFrames();
    m_page->syncCmdReceive();
    QTRY_COMPARE_WITH_TIMEOUT(matrixCodes(), (QList<int>{2505, 2513}), kStateWaitMs);
    QVERIFY(toastTexts().contains(QStringLiteral("矩阵数据已被修改")));
    closeToasts();
    m_manager.clearFrames();
    m_page->hide();
    m_page->syncCmdReceive();
    QTest::qWait(100);
    QCOMPARE(matrixCodes(), QList<int>());
    QVERIFY(toastTexts().isEmpty());
}

// A preset list the manager leaves unanswered while another client saves a
// preset is read again once the manager answers (the next signal poll), with
// no push to prompt it.
void tst_matrixpage::unansweredPresetListIsReadAgain()
{
    showPage();
    QAbstractItemModel* presets = m_page->sceneList()->listView()->model();
    QTRY_COMPARE_WITH_TIMEOUT(presets->rowCount(), 1, kStateWaitMs);
    QVERIFY(m_manager.setNoReply(2505));
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "matrixScenes"},
                          {"record", QJsonObject{{"sceneID", 1002}, {"sceneName", "night"}, {"videoMatrix", QJsonArray{}}}}}));
    QVERIFY(m_manager.clearFrames());
    m_page->getWidgetData();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(2505) >= 1, kStateWaitMs);
    QVERIFY(m_manager.clearReply(2505));
    CTimingGetSingal poll(200);
    QTRY_COMPARE_WITH_TIMEOUT(presets->rowCount(), 2, kStateWaitMs);
}

// Until the outputs and the preset list have come, the page says so instead
// of "No video output." over an empty grid and an empty list: with every
// answer 3 s late for as long as they are awaited, with a refused read (or
// one answered so that it cannot be read) that the manager refused them
// until the read again brings them.
void tst_matrixpage::listsNotComeSaySo_data()
{
    QTest::addColumn<QString>("answer"); // "late", "refused", "unreadable"
    QTest::newRow("answered 3 s late") << QStringLiteral("late");
    QTest::newRow("refused") << QStringLiteral("refused");
    QTest::newRow("unreadable") << QStringLiteral("unreadable");
}

void tst_matrixpage::listsNotComeSaySo()
{
    QFETCH(QString, answer);
    // A read made again while the first was late is answered late too: its
    // answer is the next test's stray unless it comes first.
    CReadWatch* watch = CReadWatch::getInstance();
    const auto answered = [watch] {
        return watch->openReadCount(host_get_videomatrix_scene) == 0
               && watch->openReadCount(host_get_videomatrix_nodeInfo) == 0;
    };
    const auto onTime = qScopeGuard([this, answered] {
        // Also when a check failed on the way.
        (void)QTest::qWaitFor(answered, kStateWaitMs);
        m_manager.setReplyDelay(0);
    });
    if (answer == QLatin1String("late")) {
        QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    } else {
        const QJsonObject rule = answer == QLatin1String("refused") ? QJsonObject{{"reply", QJsonObject{{"res", -1}}}}
                                                                    : QJsonObject{{"replyText", "busy"}};
        QVERIFY(m_manager.queueReply(2505, rule));
        QVERIFY(m_manager.queueReply(2513, rule));
    }
    const bool late = answer == QLatin1String("late");
    const QString outputsNotCome =
        late ? COutputWidget::tr("视频输出尚未从管理设备返回")
             : COutputWidget::tr("管理设备拒绝了视频输出的读取或发来的数据无法解析，正在重新读取…");
    const QString presetsNotCome =
        late ? CMatrixGroupListWidget::tr("场景列表尚未从管理设备返回")
             : CMatrixGroupListWidget::tr("管理设备拒绝了场景列表的读取或发来的数据无法解析，正在重新读取…");

    m_page = new CMatrixManageWidget;
    m_page->resize(1600, 1000);
    m_page->show();
    m_page->updateWidget();
    COutputWidget* outputs = m_page->outputWidget();
    CMatrixGroupListWidget* presets = m_page->sceneList();
    // Before any answer: not come yet, never "none".
    QVERIFY(outputs->isEmptyPageShown());
    QCOMPARE(outputs->emptyText(), COutputWidget::tr("视频输出尚未从管理设备返回"));
    QCOMPARE(presets->noteText(), CMatrixGroupListWidget::tr("场景列表尚未从管理设备返回"));
    m_page->getWidgetData();

    // Every look until the lists come finds the page saying so, and at
    // least one finds both saying why: not come yet (late), or refused.
    QElapsedTimer clock;
    clock.start();
    bool toldWhy = false;
    while (!(outputs->visibleTileCount() == 2 && presets->listView()->model()
             && presets->listView()->model()->rowCount() == 1)) {
        QVERIFY2(clock.elapsed() < kStateWaitMs, "the matrix lists did not come");
        if (outputs->visibleTileCount() == 0) {
            QVERIFY(outputs->isEmptyPageShown());
            QVERIFY2(outputs->emptyText() != COutputWidget::tr("暂无视频输出"), "told no outputs before they came");
        }
        if (!presets->listView()->model() || presets->listView()->model()->rowCount() == 0)
            QVERIFY2(!presets->noteText().isEmpty(), "an empty preset list shown without a word");
        toldWhy = toldWhy || (outputs->emptyText() == outputsNotCome && presets->noteText() == presetsNotCome);
        QTest::qWait(20);
    }
    QVERIFY(toldWhy);
    // Come: the lines go, and an empty grid would say that there are none.
    QTRY_VERIFY_WITH_TIMEOUT(presets->noteText().isEmpty(), kStateWaitMs);
    QCOMPARE(outputs->emptyText(), COutputWidget::tr("暂无视频输出"));
    // Every late answer has come before the next test.
    QTRY_VERIFY_WITH_TIMEOUT(answered(), kStateWaitMs);
}

void tst_matrixpage::operatorSession()
{
    showPage();
    QCOMPARE(matrixCodes(), (QList<int>{2505, 2513}));
    m_manager.clearFrames();
    COutputWidget* outputs = m_page->outputWidget();
    QCOMPARE(outputs->visibleTileCount(), 2);
    auto* first = static_cast<COutputDecoderWidget*>(outputs->tiles().at(0));
    auto* second = static_cast<COutputDecoderWidget*>(outputs->tiles().at(1));
    QCOMPARE(first->getDecoderID(), qint64(201));
    QCOMPARE(second->getSignalID(), qint64(3));

    // Drop input 4 on the first output.
    auto* mime = signalDrag("4");
    sendDrop(first, mime);
    delete mime;
    QCOMPARE(first->getSignalID(), qint64(4));

    // Save the routing as a new preset.
    onNextModal([](QWidget* modal) { qobject_cast<CNewGroupItemDlg*>(modal)->onOK(); });
    QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->sceneList()->listView()->model()->rowCount(), 2, kStateWaitMs);

    // Clear every output.
    onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
    QCOMPARE(first->getSignalID(), qint64(0));
    QCOMPARE(second->getSignalID(), qint64(0));

    // Recall the new preset by double-clicking its row.
    CListView* view = m_page->sceneList()->listView();
    // Name order by reading: 场景001 (chang) before 会议 (hui).
    const QModelIndex row = view->model()->index(0, 0);
    const QString rowName = row.data().toString();
    QCOMPARE(rowName, QStringLiteral("场景001"));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
    QTRY_COMPARE_WITH_TIMEOUT(first->getSignalID(), qint64(4), kStateWaitMs);
    QCOMPARE(second->getSignalID(), qint64(3));

    // Unbind the second output.
    QTest::mouseClick(second->unbindButton(), Qt::LeftButton);
    QCOMPARE(second->getSignalID(), qint64(0));

    QCOMPARE(matrixCodes(), (QList<int>{2501, 2503, 2505, 2511, 2507, 2514}));
    QCOMPARE(m_manager.bodies(2501).value(0), (QJsonObject{{"decoderID", 201}, {"signalID", 4}}));
    const QJsonObject saved = m_manager.bodies(2503).value(0);
    QCOMPARE(saved.value("sceneName").toString(), QStringLiteral("场景001"));
    QCOMPARE(saved.value("videoMatrix").toArray(),
             (QJsonArray{QJsonObject{{"decoderID", 201}, {"signalID", 4}}, QJsonObject{{"decoderID", 202}, {"signalID", 3}}}));
    QCOMPARE(m_manager.bodies(2511).value(0), QJsonObject());
    QCOMPARE(m_manager.bodies(2507).value(0), (QJsonObject{{"sceneID", saved.value("sceneID")}}));
    QCOMPARE(m_manager.bodies(2514).value(0), (QJsonObject{{"decoderID", 202}}));
}

// Every page of the main window but this one left empty (the caller clears
// the registry), and the right to change the matrix.
void tst_matrixpage::onlyTheMatrixPageInTheShell()
{
    for (int slot = 0; slot < e_pageSlotCount; ++slot) {
        if (slot != e_matrixPage) {
            CPageRegistry::registerPage(EPageSlot(slot),
                                        [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
        }
    }
    KorvaneRights rights;
    rights.matrixRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
}

// 13 inputs and 13 outputs at the manager (the shell fetches the inputs
// itself), and the matrix page alone in the shell.
bool tst_matrixpage::loadThirteenForTheShell()
{
    QJsonObject installation = matrixInstallation(13);
    QJsonArray inputs;
    for (int id = 1; id <= 13; ++id) {
        inputs.append(QJsonObject{{"signalID", id}, {"sourceID", 0},
                                  {"signalName", QStringLiteral("输入%1").arg(id, 2, 10, QLatin1Char('0'))},
                                  {"status", 2}, {"streamUrl", ""}});
    }
    installation.insert(QStringLiteral("signals"), inputs);
    if (!m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation}}))
        return false;
    onlyTheMatrixPageInTheShell();
    return true;
}

void tst_matrixpage::gridsFollowTheMainWindow()
{
    // The page inside the real main window (the other pages left empty), 13
    // inputs and 13 outputs. Ending an interactive resize relays out both
    // grids: tiles per page, the tiles made, the visible ones and the pager
    // follow the new size, and a page past the new page count falls back.
    QVERIFY(loadThirteenForTheShell());
    const auto unregister = qScopeGuard([] { CPageRegistry::clearRegisteredPages(); });

    MainWindow window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<CMatrixManageWidget*>();
    QVERIFY(page);
    window.kvmClient()->switch2MatrixCtrl();
    const QList<CMatrixTileGrid*> grids{page->inputWidget(), page->outputWidget()};
    for (CMatrixTileGrid* grid : grids)
        QTRY_VERIFY_WITH_TIMEOUT(grid->pageCount() * grid->countPerPage() >= 13, kStateWaitMs);
    QSignalSpy changed(&window, &MainWindow::sigWindowChanged);

    auto pagerOf = [page](CMatrixTileGrid* grid) {
        for (BtnPageListWidget* pager : page->findChildren<BtnPageListWidget*>()) {
            if (pager->parentWidget() == grid->parentWidget())
                return pager;
        }
        return static_cast<BtnPageListWidget*>(nullptr);
    };
    // Resizes the window, lets its layouts settle and ends the drag as the
    // operator does, by letting go of the mouse button.
    auto resizeWindow = [&](const QSize& size) {
        const QSize inputsBefore = grids[0]->size();
        window.resize(size);
        if (!QTest::qWaitFor([&] { return grids[0]->size() != inputsBefore; }, kStateWaitMs))
            return false;
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(window.width() / 2, 200));
        return changed.count() == 1 && changed.takeFirst().isEmpty();
    };
    // The grid shows the page of its size: expected tiles per page, all of
    // them made, the right ones visible, the pager with it.
    auto follows = [&](CMatrixTileGrid* grid, int page) {
        const int perPage = CMatrixTileGrid::tilesPerPage(grid->size(), 34, 40, -1);
        const int pages = (13 + perPage - 1) / perPage;
        QCOMPARE(grid->countPerPage(), perPage);
        QCOMPARE(grid->tiles().size(), perPage);
        QCOMPARE(grid->pageCount(), pages);
        QCOMPARE(grid->curPage(), page);
        QCOMPARE(grid->visibleTileCount(), page < pages ? perPage : 13 - (pages - 1) * perPage);
        for (int i = 0; i < perPage; ++i)
            QCOMPARE(grid->tiles().at(i)->isVisible(), i < grid->visibleTileCount());
        QCOMPARE(pagerOf(grid)->pageCount(), pages);
        QCOMPARE(pagerOf(grid)->GetCurPage(), page);
    };

    QVERIFY(resizeWindow(QSize(1100, 800)));
    int smallPerPage[2];
    for (int g = 0; g < 2; ++g) {
        QTRY_COMPARE_WITH_TIMEOUT(grids[g]->countPerPage(), CMatrixTileGrid::tilesPerPage(grids[g]->size(), 34, 40, -1),
                                  kStateWaitMs);
        smallPerPage[g] = grids[g]->countPerPage();
        QVERIFY2(smallPerPage[g] < 7, qPrintable(QString::number(smallPerPage[g])));
        follows(grids[g], 1);
        if (QTest::currentTestFailed())
            return;
        // To the last page.
        QTest::mouseClick(pagerOf(grids[g])->pageButtons().last(), Qt::LeftButton);
        QVERIFY(grids[g]->curPage() > 2);
        QCOMPARE(grids[g]->curPage(), grids[g]->pageCount());
    }
    QCOMPARE(static_cast<CMatrixSignalTile*>(grids[0]->tiles().at(0))->getSignalID(),
             qint64((grids[0]->curPage() - 1) * smallPerPage[0] + 1));

    // Larger: 12 to a page, two pages; the last page shown is gone.
    QVERIFY(resizeWindow(QSize(1900, 1250)));
    for (CMatrixTileGrid* grid : grids) {
        QTRY_COMPARE_WITH_TIMEOUT(grid->countPerPage(), 12, kStateWaitMs);
        follows(grid, 1);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(static_cast<CMatrixSignalTile*>(grids[0]->tiles().at(0))->getSignalID(), qint64(1));
    QTest::mouseClick(pagerOf(grids[0])->pageButtons().at(1), Qt::LeftButton);
    QCOMPARE(static_cast<CMatrixSignalTile*>(grids[0]->tiles().at(0))->getSignalID(), qint64(13));

    // Smaller again: the second page still exists and stays.
    QVERIFY(resizeWindow(QSize(1100, 800)));
    for (int g = 0; g < 2; ++g) {
        QTRY_COMPARE_WITH_TIMEOUT(grids[g]->countPerPage(), smallPerPage[g], kStateWaitMs);
        follows(grids[g], g == 0 ? 2 : 1);
    }
    QCOMPARE(static_cast<CMatrixSignalTile*>(grids[0]->tiles().at(0))->getSignalID(), qint64(smallPerPage[0] + 1));
}

void tst_matrixpage::gridsFitTheWindowAsItGrows()
{
    // The main window grows after its first layout without an interactive
    // resize (start-up maximising): the grids lay out to the area they have.
    QVERIFY(loadThirteenForTheShell());
    const auto unregister = qScopeGuard([] { CPageRegistry::clearRegisteredPages(); });

    MainWindow window;
    window.resize(1024, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<CMatrixManageWidget*>();
    QVERIFY(page);
    window.kvmClient()->switch2MatrixCtrl();
    const QList<CMatrixTileGrid*> grids{page->inputWidget(), page->outputWidget()};
    for (CMatrixTileGrid* grid : grids)
        QTRY_VERIFY_WITH_TIMEOUT(grid->pageCount() * grid->countPerPage() >= 13, kStateWaitMs);
    QSignalSpy changed(&window, &MainWindow::sigWindowChanged);

    window.resize(1900, 1250);
    for (CMatrixTileGrid* grid : grids) {
        QTRY_COMPARE_WITH_TIMEOUT(grid->countPerPage(), CMatrixTileGrid::tilesPerPage(grid->size(), 34, 40, -1),
                                  kStateWaitMs);
        QCOMPARE(grid->countPerPage(), 12);
        QTRY_COMPARE_WITH_TIMEOUT(grid->tiles().size(), 12, kStateWaitMs);
        QCOMPARE(grid->pageCount(), 2);
        QCOMPARE(grid->visibleTileCount(), 12);
    }
    QCOMPARE(changed.count(), 0); // no interactive resize was needed
}

KORVANE_XVFB_TEST_MAIN(tst_matrixpage)

#include "tst_matrixpage.moc"
