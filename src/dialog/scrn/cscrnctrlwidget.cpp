/*
 * Assembles the video-wall page and carries events between its panels, the shared model and the
 * read jobs. A read goes out through CScrnDataGetJob or CScrnWidgetJob, its answer comes back as a
 * signal of the observer, and the slot bound to that signal has the panels redraw. A list answer
 * leads to a read of the current wall, whose own answer then refreshes the workspace. Refreshes
 * compare the wall they are told of with the current one, so late news of a wall already left does
 * not disturb the display. The module right is applied again on both of those steps.
 */
#include "dialog/scrn/cscrnctrlwidget.h"

#include "core/appevent.h"
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnemptywidget.h"
#include "dialog/scrn/cscrnloopwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnscenewidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "dialog/signalList/csignallistwidget.h"
#include "job/cscrndatagetjob.h"
#include "job/cscrnwidgetjob.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnwidgetobserver.h"
#include "sender/creadwatch.h"
#include "ui/cfoldopenbutton.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// Equal to the height given to the fold button in the constructor, so the bar is just tall enough
// for it; change the two together.
constexpr int kFoldBarHeightPx = 12;

} // namespace

// Members are initialised in the order the header declares them, not the order written here.
// m_pScrnData is declared before m_pScrnObserver, so the observer receives a model that exists;
// swapping the declarations would hand it an unset pointer.
CScrnCtrlWidget::CScrnCtrlWidget(QWidget* parent)
    : QWidget(parent)
    , m_pScrnData(new CScrnWidgetData)
    , m_pScrnObserver(new CScrnWidgetObserver(m_pScrnData))
{
    CObserverContainer::getInstance().addObserver(m_pScrnObserver);
    fillWindow(this, QColor(17, 17, 17));

    // Parent of all the working panels, so that the stacked layout can exchange them as one for
    // the empty page.
    m_pMultiScrnWidget = new QWidget(this);
    fillWindow(m_pMultiScrnWidget, QColor(17, 17, 17));
    m_pSignalListWidget = new CSignalListWidget(m_pScrnData, m_pMultiScrnWidget);
    m_pSignalListWidget->setFixedWidth(kSideWidthPx);
    m_pScrnWidget = new CScrnWidget(m_pScrnData, m_pMultiScrnWidget);
    m_pScrnSceneWidget = new CScrnSceneWidget(m_pScrnData, m_pMultiScrnWidget);
    m_pScrnSceneWidget->setFixedWidth(kSideWidthPx);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pSignalListWidget);
    row->addSpacing(1);
    // The stretch of 1 gives the workspace all the width the fixed side panels leave. On a page
    // 1600 px wide that is 1600 - 2 * 200 - 2 * 1 = 1198 px; the two 1 px gaps show the dark fill
    // behind as dividers.
    row->addWidget(m_pScrnWidget, 1);
    row->addSpacing(1);
    row->addWidget(m_pScrnSceneWidget);

    auto* foldBar = new QWidget(m_pMultiScrnWidget);
    foldBar->setObjectName(QStringLiteral("showPreviewWidget"));
    foldBar->setFixedHeight(kFoldBarHeightPx);
    foldBar->setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, so the two strings must stay equal; it also
    // keeps the border and background off the button inside the bar.
    foldBar->setStyleSheet(QStringLiteral(" QWidget#showPreviewWidget{  border-top: 1px solid rgb(87, 92, 102);  "
                                          "background-color: rgb(44, 46, 51);} "));
    m_pShowBtn = new CFoldOpenButton(foldBar);
    m_pShowBtn->setFixedSize(48, 12);
    auto* foldLayout = new QHBoxLayout(foldBar);
    foldLayout->setContentsMargins(0, 0, 0, 0);
    foldLayout->setSpacing(0);
    foldLayout->addWidget(m_pShowBtn, 0, Qt::AlignHCenter | Qt::AlignTop);

    m_pSignalPreviewWidget = new CPreviewListWidget(m_pMultiScrnWidget);
    m_pSignalPreviewWidget->setFixedHeight(kPreviewHeightPx);

    auto* column = new QVBoxLayout(m_pMultiScrnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row takes the height left by the fixed parts under it: 1 + 12 + 126 = 139 px with the
    // preview strip open, 1 + 12 = 13 px with it folded.
    column->addLayout(row);
    column->addSpacing(1);
    column->addWidget(foldBar);
    column->addWidget(m_pSignalPreviewWidget);

    m_pEmptyScrnWidget = new CScrnEmptyWidget(this);
    m_pStackedLayout = new QStackedLayout(this);
    m_pStackedLayout->addWidget(m_pMultiScrnWidget);
    m_pStackedLayout->addWidget(m_pEmptyScrnWidget);
    // The empty page stands until UpdateScrnList or updateScrnWidget finds at least one wall in
    // the model.
    m_pStackedLayout->setCurrentWidget(m_pEmptyScrnWidget);

    connect(m_pScrnObserver, &CScrnWidgetObserver::allScrnListDataBack, this, &CScrnCtrlWidget::onGetAllScrnListData);
    connect(m_pScrnObserver, &CScrnWidgetObserver::singleScrnDataBack, this, [this](qint64 scrnID) {
        // An answer can arrive after the operator has moved on. If wall 3 was asked for and wall 5
        // is now current, 3 != 5 and nothing is redrawn.
        if (scrnID == m_pScrnData->getCurScrnID())
            updateScrnWidget();
    });
    connect(m_pScrnObserver, &CScrnWidgetObserver::scrnSceneListDataBack, this, &CScrnCtrlWidget::onSceneListData);
    connect(m_pScrnObserver, &CScrnWidgetObserver::scrnloopListDataBack, this, &CScrnCtrlWidget::onLoopListData);
    connect(m_pScrnObserver, &CScrnWidgetObserver::loopSceneOpened, m_pScrnWidget, &CScrnWidget::sceneOpened);
    connect(m_pScrnObserver, &CScrnWidgetObserver::loopRequestAnswered, m_pScrnSceneWidget,
            &CScrnSceneWidget::loopRequestAnswered);
    connect(m_pScrnObserver, &CScrnWidgetObserver::loopRequestUnsettled, m_pScrnSceneWidget,
            &CScrnSceneWidget::loopRequestUnsettled);
    connect(m_pScrnObserver, &CScrnWidgetObserver::loopRequestNotDone, m_pScrnSceneWidget->loopWidget(),
            &CScrnLoopWidget::loopRequestNotDone);
    // The canvas is looked up once, here, and the connection is bound to that object. A canvas
    // created anew later would have to be connected again; the same holds for loopWidget() above.
    connect(m_pScrnObserver, &CScrnWidgetObserver::wndCreateSettled, m_pScrnWidget->mainWidget()->canvas(),
            &CScrnViewWidget::wndCreateSettled);
    connect(m_pScrnObserver, &CScrnWidgetObserver::wndCreateNotHeld, m_pScrnWidget->mainWidget()->canvas(),
            &CScrnViewWidget::wndCreateNotHeld);
    connect(m_pScrnObserver, &CScrnWidgetObserver::wndChangeNotHeld, m_pScrnWidget->mainWidget()->canvas(),
            &CScrnViewWidget::wndChangeNotHeld);
    connect(m_pScrnObserver, &CScrnWidgetObserver::wndChangeCarriedOutLate, m_pScrnWidget->mainWidget()->canvas(),
            &CScrnViewWidget::wndChangeCarriedOutLate);
    connect(m_pSignalListWidget, &CSignalListWidget::sigUpdateSignalGroup, m_pScrnWidget,
            &CScrnWidget::onUpdateSignalComboBox);
    connect(m_pScrnWidget, &CScrnWidget::signalPreviewGroupChanged, this,
            &CScrnCtrlWidget::onSignalPreviewGroupChanged);
    connect(m_pScrnWidget, &CScrnWidget::sigPreviewChanged, this, &CScrnCtrlWidget::onPreviewChanged);
    connect(m_pScrnWidget, &CScrnWidget::sigScrnSwitch, this, &CScrnCtrlWidget::onScrnSwitch);
    // Until the chosen group's description arrives its presets and loops are
    // shown as last known, and not edited; an edit tried meanwhile says why.
    connect(m_pScrnWidget, &CScrnWidget::sigScrnSwitchPending, m_pScrnSceneWidget, [this] {
        // onScrnSwitch takes both settings back once the chosen group is there: it clears the
        // awaited mark and applies the edit right again.
        m_pScrnSceneWidget->setEnableCtl(false);
        m_pScrnSceneWidget->setAwaited(true);
        m_pScrnSceneWidget->updateSceneList();
        m_pScrnSceneWidget->updateLoopList();
    });
    connect(m_pScrnWidget, &CScrnWidget::sigStopCurLoop, this, &CScrnCtrlWidget::onStopCurLoop);
    connect(m_pScrnWidget, &CScrnWidget::saveScene, this, &CScrnCtrlWidget::onSaveScene);
    connect(m_pScrnSceneWidget, &CScrnSceneWidget::sceneOpened, m_pScrnWidget, &CScrnWidget::sceneOpened);
    // The flag passed is the negation: a running loop on the current wall gives false.
    // onLoopListData and onScrnSwitch make the same call, so the tool bar also follows a new list
    // or another wall.
    connect(m_pScrnSceneWidget, &CScrnSceneWidget::sigLoopStateChanged, this,
            [this] { m_pScrnWidget->setToolBarAndLoopTipsState(!m_pScrnData->isCurLoopStart()); });
    connect(m_pShowBtn, &CFoldOpenButton::clicked, this, &CScrnCtrlWidget::clickedShowSignalPreview);
    connect(m_pEmptyScrnWidget, &CScrnEmptyWidget::sigGotoSpliceSet, this, &CScrnCtrlWidget::sigGotoSpliceSet);
    // This sender and the read watch below are reached through static accessors and are not
    // children of the page. Naming the page as receiver makes Qt drop these connections when it is
    // destroyed.
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    connect(sync, &CMultiDevSyncObserver::sigScrnWndSync, this, &CScrnCtrlWidget::scrnWndSync);
    connect(sync, &CMultiDevSyncObserver::sigScrnOSDSync, this, &CScrnCtrlWidget::scrnOsdSync);
    connect(sync, &CMultiDevSyncObserver::sigScrnBackPicSync, this, &CScrnCtrlWidget::scrnBackPicSync);
    connect(sync, &CMultiDevSyncObserver::sigReadAgain, this, &CScrnCtrlWidget::readAgain);
    connect(sync, &CMultiDevSyncObserver::sigReadRefused, this, &CScrnCtrlWidget::readRefused);
    // Queued: the watch tells it from inside its own wait handling.
    connect(CReadWatch::getInstance(), &CReadWatch::readUnanswered, this, &CScrnCtrlWidget::readUnanswered,
            Qt::QueuedConnection);
    connect(this, &CScrnCtrlWidget::sigMouseRelease, AppEvent::getInstance(),
            &AppEvent::SigScrnExternalMouseRelease);
}

CScrnCtrlWidget::~CScrnCtrlWidget()
{
    // The panels read the model: they go first, then the observer, then the model.
    delete m_pSignalListWidget;
    // QWidget's own destructor would delete these children too, but only after this body, when the
    // model is already gone. Deleting a child by hand takes it out of its parent's child list, so
    // none is deleted twice.
    delete m_pScrnWidget;
    delete m_pScrnSceneWidget;
    delete m_pSignalPreviewWidget;
    // Taken out before it is deleted, so that the container is not left holding a freed observer.
    // The model goes last because the observer was built with a pointer to it.
    CObserverContainer::getInstance().removeObserver(m_pScrnObserver);
    delete m_pScrnObserver;
    delete m_pScrnData;
}

bool CScrnCtrlWidget::isEmptyPageShown() const
{
    return m_pStackedLayout->currentWidget() == m_pEmptyScrnWidget;
}

// Only the full right counts as editable. It is read from the configuration at each call, so a
// changed right shows at the next refresh and not by itself.
bool CScrnCtrlWidget::isScrnModuleEditable() const
{
    return CConfig::getInstance()->getModuleRights().scrnRights == e_all_right;
}

void CScrnCtrlWidget::updateWidget()
{
    // Comes first because it settles which wall is current. It works on the walls the model
    // already holds and asks only for the current wall's description, which arrives later through
    // singleScrnDataBack.
    UpdateScrnList();
    updateSignalWidget();
    m_pSignalPreviewWidget->updateLayout();
    m_pScrnWidget->onUpdateSignalComboBox();
}

void CScrnCtrlWidget::updateSignalWidget()
{
    m_pSignalListWidget->InitSignalData();
    m_pSignalListWidget->InitIPCData();
}

void CScrnCtrlWidget::setEnableCtl(bool enable)
{
    // The effect depends on the page shown at the moment of the call: on the empty page only its
    // button is set, and the panels keep the state they had. The presets panel is left out here,
    // since applySceneRights sets it.
    if (isEmptyPageShown()) {
        m_pEmptyScrnWidget->setBtnEnabled(enable);
        return;
    }
    m_pSignalListWidget->setEnableCtl(enable);
    m_pScrnWidget->setEnableCtl(enable);
    m_pSignalPreviewWidget->SetHandleEnable(enable);
}

void CScrnCtrlWidget::UpdateScrnList()
{
    setEnableCtl(isScrnModuleEditable());
    // With no wall there is nothing to read, so the function ends here without a request.
    if (m_pScrnData->getScrnCount() <= 0) {
        m_pStackedLayout->setCurrentWidget(m_pEmptyScrnWidget);
        return;
    }
    m_pStackedLayout->setCurrentWidget(m_pMultiScrnWidget);
    // The current wall must be settled before the switch bar is refreshed and before its number is
    // taken for the request below.
    m_pScrnData->setDefCurScrn();
    m_pScrnWidget->refreshScrnSwitchWidget();
    m_pScrnWidget->followCurrentScrn();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // A wall whose read the manager refused is read again after its
    // back-off; reading it at once would answer a refusal's list re-read
    // (readRefused) with the same refused read, without end.
    if (scrnID >= 1 && !CScrnWidgetJob::isScrnReadRetryPending(scrnID))
        (void)CScrnWidgetJob(m_pScrnData).getSingleScrnInfo(scrnID, false);
}

// Second half of a refresh, run when the current wall's description has arrived. It must not ask
// for that description again: the answer would lead straight back here, without end.
void CScrnCtrlWidget::updateScrnWidget()
{
    setEnableCtl(isScrnModuleEditable());
    if (m_pScrnData->getScrnCount() <= 0) {
        m_pStackedLayout->setCurrentWidget(m_pEmptyScrnWidget);
        return;
    }
    m_pStackedLayout->setCurrentWidget(m_pMultiScrnWidget);
    m_pScrnWidget->refreshScrn(m_pScrnData->getCurScrnID());
    // Last, because it passes on the workspace's editPermission(), and the workspace has been
    // given the right and the wall only just above.
    applySceneRights();
}

// The presets panel follows the permission of the workspace and not the module right directly, so
// the two agree on whether the current wall may be edited.
void CScrnCtrlWidget::applySceneRights()
{
    m_pScrnSceneWidget->setEnableCtl(m_pScrnWidget->editPermission());
}

void CScrnCtrlWidget::scrnSyncDlg()
{
    // Tests the top-level window, not the page, so the tip also appears while another page of the
    // same window is in front.
    if (window()->isVisible())
        CSyncChangeTip::show(tr("屏组数据已被修改"));
}

QString CScrnCtrlWidget::nameOfItem(int requestCode, qint64 scrnID, const QJsonObject& asked) const
{
    // A command that names no wall is taken to mean the current one. With scrnID 0, current wall 3
    // and a body holding sceneID 7, preset 7 of wall 3 is looked up.
    const qint64 wall = scrnID > 0 ? scrnID : m_pScrnData->getCurScrnID();
    switch (requestCode) {
    case host_apply_scrn_scene:
    case host_delete_scene: {
        // Going through QVariant accepts the number as a JSON number or as a string of digits. A
        // missing key gives 0, which the test below turns into an empty name.
        const qint64 sceneID = asked.value(QLatin1String("sceneID")).toVariant().toLongLong();
        return sceneID > 0 && m_pScrnData->holdsScene(wall, sceneID) ? m_pScrnData->getOneScrnSceneName(wall, sceneID)
                                                                       : QString();
    }
    case host_start_close_loop: {
        const qint64 loopID = asked.value(QLatin1String("loopID")).toVariant().toLongLong();
        return loopID > 0 ? QString::fromStdString(m_pScrnData->getLoop(wall, loopID).name) : QString();
    }
    default:
        return QString();
    }
}

void CScrnCtrlWidget::readShownAgain()
{
    if (!isVisible())
        return;
    // The list's notice reads the shown wall's description (UpdateScrnList),
    // whose notice reads the wall's presets, loops, OSD and background
    // switches (CScrnMainWidget::scrnChanged): each is read once on the new
    // connection, and a read that fails is the read watch's to ask again.
    (void)CScrnDataGetJob().getScrnBasicList(false);
}

void CScrnCtrlWidget::readShownWall()
{
    if (!isVisible())
        return;
    // The list's notice reads the wall too (UpdateScrnList), one answer
    // later: it shows the wall chosen by default should the shown one be
    // gone. A wall whose read was refused is read after its back-off.
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID >= 1 && !CScrnWidgetJob::isScrnReadRetryPending(scrnID))
        (void)CScrnWidgetJob(m_pScrnData).getSingleScrnInfo(scrnID, false);
}

void CScrnCtrlWidget::onGetAllScrnListData()
{
    // Told even while the window is hidden; only the refresh below depends on visibility.
    m_pScrnSceneWidget->wallsListed();
    // The list came back: the current group is read again, so that windows
    // opened or closed elsewhere appear.
    if (window()->isVisible())
        UpdateScrnList();
}

void CScrnCtrlWidget::onSignalPreviewGroupChanged(int64_t groupId)
{
    m_pSignalPreviewWidget->signalPreviewGroupChanged(groupId);
}

void CScrnCtrlWidget::onPreviewChanged()
{
    m_pSignalPreviewWidget->setPreview();
}

void CScrnCtrlWidget::onSaveScene()
{
    m_pScrnSceneWidget->onSaveScene();
}

void CScrnCtrlWidget::clickedShowSignalPreview()
{
    // Checked means folded. Height 0 is used instead of hide(), so the strip gets no show event on
    // unfolding, and the layout hands its 126 px to the row above.
    m_pSignalPreviewWidget->setFixedHeight(m_pShowBtn->isChecked() ? 0 : kPreviewHeightPx);
}

void CScrnCtrlWidget::onSceneListData()
{
    m_pScrnSceneWidget->updateSceneList();
}

void CScrnCtrlWidget::onLoopListData()
{
    m_pScrnSceneWidget->updateLoopList();
    // Follows the list, since a new list may come with a loop started or stopped elsewhere.
    m_pScrnWidget->setToolBarAndLoopTipsState(!m_pScrnData->isCurLoopStart());
}

void CScrnCtrlWidget::onStopCurLoop()
{
    m_pScrnSceneWidget->onStopLoop();
}

void CScrnCtrlWidget::onScrnSwitch()
{
    // Ends the waiting state set by sigScrnSwitchPending. The mark is cleared before the lists are
    // redrawn, so the redraw already meets the new state.
    m_pScrnSceneWidget->setAwaited(false);
    m_pScrnSceneWidget->updateSceneList();
    m_pScrnSceneWidget->updateLoopList();
    m_pScrnWidget->setToolBarAndLoopTipsState(!m_pScrnData->isCurLoopStart());
    applySceneRights();
}

void CScrnCtrlWidget::scrnWndSync(int64_t scrnID)
{
    if (!window()->isVisible())
        return;
    // The tip is for the shown wall only, while the read below is made for whichever wall changed.
    // With wall 2 current, a push for wall 4 shows no tip, reads wall 4, and its answer redraws
    // nothing.
    if (scrnID == m_pScrnData->getCurScrnID())
        CSyncChangeTip::show(tr("窗口数据已被修改"));
    (void)CScrnWidgetJob(m_pScrnData).getSingleScrnInfo(scrnID, false);
}

void CScrnCtrlWidget::scrnOsdSync(int64_t scrnID)
{
    // A push for another wall is dropped: its OSD switch is read after its description when that
    // wall is chosen.
    if (scrnID == m_pScrnData->getCurScrnID())
        m_pScrnWidget->getScrnCurOSDUsedInfo();
}

void CScrnCtrlWidget::scrnBackPicSync(int64_t scrnID)
{
    if (scrnID == m_pScrnData->getCurScrnID())
        m_pScrnWidget->getScrnCurBackPicEnable();
}

void CScrnCtrlWidget::readAgain(int requestCode, qint64 scrnID)
{
    // A read asked again is no failure in itself (a read held back behind
    // another wall's, or one made to settle an answer whose wall was not
    // sure): readRefused and readUnanswered tell the failures.
    // Only what the page shows; entering it reads everything anyway.
    if (!isVisible())
        return;
    // A number of 0 or less does not count as current, even should the model's own number be 0 as
    // well.
    const bool current = scrnID > 0 && scrnID == m_pScrnData->getCurScrnID();
    switch (requestCode) {
    // The one case that belongs to no wall, so it does not look at `current`.
    case host_scrn_basic_list:
        (void)CScrnDataGetJob().getScrnBasicList(false); // its notice reads the current wall
        break;
    case host_get_onescrn:
        // A wall the operator has left is read when chosen again.
        if (current)
            (void)CScrnWidgetJob(m_pScrnData).getSingleScrnInfo(scrnID, false);
        break;
    case host_get_scrn_scenelist:
        if (current)
            CScrnWidgetJob(m_pScrnData).getScrnSceneList(scrnID);
        break;
    case host_get_scrn_looplist:
        if (current)
            (void)CScrnWidgetJob(m_pScrnData).getScrnLoopList(scrnID, false);
        break;
    case host_get_curscrn_osd_usedInfo:
        if (current)
            m_pScrnWidget->getScrnCurOSDUsedInfo();
        break;
    case host_get_curscrn_curbgpic_enable:
        if (current)
            m_pScrnWidget->mainWidget()->getScrnCurBackPicEnable();
        break;
    default:
        break;
    }
}

// The final false marks a read that got no answer; readRefused passes true for one that was turned
// down.
void CScrnCtrlWidget::readUnanswered(int requestCode, qint64 scrnID)
{
    // Until a list comes, the loop tab shows the one read before, and says so.
    if (requestCode == host_get_scrn_looplist)
        m_pScrnSceneWidget->listReadFailed(requestCode, scrnID, false);
}

void CScrnCtrlWidget::readRefused(int requestCode, qint64 scrnID)
{
    // Passed on for any wall, with its number, and even while the page is hidden. The part below
    // concerns only the description of the current wall.
    if (requestCode == host_get_scrn_looplist || requestCode == host_get_scrn_scenelist)
        m_pScrnSceneWidget->listReadFailed(requestCode, scrnID, true);
    if (requestCode != host_get_onescrn || scrnID <= 0 || scrnID != m_pScrnData->getCurScrnID())
        return;
    m_pScrnWidget->scrnReadRefused(scrnID);
    // A wall refused may be gone: the list tells, and its notice shows the
    // wall chosen by default when it is (UpdateScrnList).
    if (isVisible())
        (void)CScrnDataGetJob().getScrnBasicList(false);
}

void CScrnCtrlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Reached when the release falls on the page itself or a child lets it through; the
    // constructor's connection forwards it to AppEvent.
    emit sigMouseRelease();
    QWidget::mouseReleaseEvent(event);
}
