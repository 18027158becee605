/*
 * Joins the switch bar, the wall and the tool bar into one page and keeps track of which wall may
 * be edited. A switch passes through two states: awaitCurrentScrn marks the model's current wall
 * as awaited and locks the controls, then refreshScrn marks it as shown and unlocks them as the
 * rights allow. Edits depend on the shown id matching the model's current id, so a wall still
 * awaited can't be changed. A refused read or a long wait only puts a note over the wall and
 * leaves that state as it is.
 */
#include "dialog/scrn/cscrnwidget.h"

#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrntoolwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "job/cscrnwidgetjob.h"

#include <QTimer>
#include <QVBoxLayout>

// The three parts are created without a parent and get this widget as parent when the layout takes
// them. The signal connections come last because they need all three parts, and the main widget's
// canvas, to exist.
CScrnWidget::CScrnWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QWidget(parent)
    , m_pScrnData(pScrnData)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    m_pScrnSwitchWidget = new CScrnSwitchWidget(pScrnData);
    m_pScrnSwitchWidget->setFixedHeight(32);
    m_pScrnMainWidget = new CScrnMainWidget(pScrnData);
    m_pScrnToolWidget = new CScrnToolWidget(pScrnData);
    m_pScrnToolWidget->setFixedHeight(36);
    m_pWaitNoteTimer = new QTimer(this);
    m_pWaitNoteTimer->setSingleShot(true);
    m_pWaitNoteTimer->setInterval(kWaitNoteDelayMs);
    // The current wall can change in the model before followCurrentScrn or a switch restarts the
    // wait, so the note appears only if the awaited wall is still the current one.
    connect(m_pWaitNoteTimer, &QTimer::timeout, this, [this] {
        if (m_awaitedScrnID != 0 && m_awaitedScrnID == m_pScrnData->getCurScrnID())
            m_pScrnMainWidget->showWaitNote(m_pScrnData->isScrnDescribed(m_awaitedScrnID), m_awaitedRefused);
    });

    m_pVBoxLayout = new QVBoxLayout(this);
    m_pVBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_pVBoxLayout->setSpacing(0);
    m_pVBoxLayout->addWidget(m_pScrnSwitchWidget);
    m_pVBoxLayout->addSpacing(1);
    m_pVBoxLayout->addWidget(m_pScrnMainWidget);
    m_pVBoxLayout->addSpacing(2);
    m_pVBoxLayout->addWidget(m_pScrnToolWidget);

    connect(m_pScrnMainWidget, &CScrnMainWidget::curWndChanged, m_pScrnToolWidget,
            &CScrnToolWidget::onScrnWndChanged);
    connect(m_pScrnMainWidget, &CScrnMainWidget::sigStopCurLoop, this, &CScrnWidget::sigStopCurLoop);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigPreviewChanged, m_pScrnMainWidget,
            &CScrnMainWidget::onPreviewChanged);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigPreviewChanged, this, &CScrnWidget::sigPreviewChanged);
    connect(m_pScrnToolWidget, &CScrnToolWidget::wndPropertyChanged, this, &CScrnWidget::onWndPropertyChanged);
    connect(m_pScrnToolWidget, &CScrnToolWidget::wndLayerMoveAsked, m_pScrnMainWidget->canvas(),
            &CScrnViewWidget::moveLayer);
    connect(m_pScrnSwitchWidget, &CScrnSwitchWidget::switchScrn, this, &CScrnWidget::onSwitchScrn);
    connect(m_pScrnToolWidget, &CScrnToolWidget::signalPreviewGroupChanged, this,
            &CScrnWidget::signalPreviewGroupChanged);
    connect(m_pScrnToolWidget, &CScrnToolWidget::saveScene, this, &CScrnWidget::saveScene);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigUpdateSplitLine, m_pScrnMainWidget,
            &CScrnMainWidget::updateSpliteline);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigCurScrnOSDChanged, this, &CScrnWidget::getScrnCurOSDUsedInfo);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigCurScrnBgpicChanged, this,
            &CScrnWidget::getScrnCurBackPicEnable);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigCurScrnOSDSwitched, m_pScrnMainWidget,
            &CScrnMainWidget::showOSDSwitch);
    connect(m_pScrnToolWidget, &CScrnToolWidget::sigCurScrnBgpicSwitched, m_pScrnMainWidget,
            &CScrnMainWidget::showBgpicSwitch);
}

// The children go before the model they read (the page deletes it after us).
CScrnWidget::~CScrnWidget()
{
    // Deleting a child also takes it off this widget's child list, so the QWidget destructor,
    // which runs later, does not delete it again.
    delete m_pScrnToolWidget;
    delete m_pScrnMainWidget;
    delete m_pScrnSwitchWidget;
}

// Needs full module rights, full rights on the current wall, and that wall being the one shown.
// With wall 7 current but wall 5 still shown, the result is false whatever the rights.
bool CScrnWidget::editPermission() const
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    return CConfig::getInstance()->getModuleRights().scrnRights == e_all_right
           && m_pScrnData->getScrnRight(scrnID) == e_all_right && scrnID == m_shownScrnID;
}

// True only for a wall that is shown and exists but may not be edited. While a wall is awaited the
// shown id is 0, so this and editPermission are both false: the controls are locked without the
// wall being called view-only.
bool CScrnWidget::viewOnly() const
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    return scrnID > 0 && scrnID == m_shownScrnID && m_pScrnData->scrnIsExist(scrnID) && !editPermission();
}

// The state is worked out afresh from the rights and the loop, so the argument has no effect. A
// running loop disables the tool bar but not the main widget.
void CScrnWidget::setEnableCtl(bool /*enable*/)
{
    const bool permission = editPermission();
    m_pScrnMainWidget->SetEnableCtl(permission);
    m_pScrnMainWidget->setViewOnly(viewOnly());
    m_pScrnToolWidget->setEnableCtl(permission && !m_pScrnData->isCurLoopStart());
}

void CScrnWidget::refreshScrnSwitchWidget()
{
    m_pScrnSwitchWidget->updateScrnSwitch(m_pScrnData->getCurScrnID());
}

// The shown id must be set before editPermission and viewOnly are asked, since both compare it
// with the current wall. Clearing the awaited id and stopping the timer keeps a late wait note
// from covering a wall that has arrived.
void CScrnWidget::refreshScrn(int64_t scrnID)
{
    m_shownScrnID = scrnID;
    m_awaitedScrnID = 0;
    m_awaitedRefused = false;
    m_pWaitNoteTimer->stop();
    m_pScrnMainWidget->hideWaitNote();
    m_pScrnMainWidget->scrnChanged(scrnID);
    const bool permission = editPermission();
    m_pScrnMainWidget->SetEnableCtl(permission);
    m_pScrnMainWidget->setViewOnly(viewOnly());
    m_pScrnMainWidget->setAwaited(false);
    m_pScrnToolWidget->UpdatePreviewState();
    m_pScrnToolWidget->setEnableCtl(permission);
    m_pScrnToolWidget->setAwaited(false);
    emit sigScrnSwitch();
}

void CScrnWidget::sceneOpened(int64_t sceneID)
{
    m_pScrnMainWidget->sceneOpened(sceneID);
    m_pScrnMainWidget->updateLoopTipsDlg();
}

void CScrnWidget::setToolBarAndLoopTipsState(bool enable)
{
    // A loop running on the wall takes it from the hand.
    if (m_pScrnData->isCurLoopStart())
        m_pScrnMainWidget->canvas()->endHolds();
    m_pScrnMainWidget->updateLoopTipsDlg();
    m_pScrnToolWidget->setEnableCtl(editPermission() && enable);
}

void CScrnWidget::onUpdateSignalComboBox()
{
    m_pScrnToolWidget->updateSignalGroup();
}

void CScrnWidget::getScrnCurOSDUsedInfo()
{
    m_pScrnMainWidget->getScrnCurOSDUsedInfo();
}

void CScrnWidget::getScrnCurBackPicEnable()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID > 0)
        (void)CScrnWidgetJob(m_pScrnData).getSingleScrnInfo(scrnID, false);
}

// Refusals for a wall no longer current are dropped. With wall 7 current and awaited, a late
// refusal for wall 5 changes nothing, while one for 7 shows the note at once instead of after the
// timer's delay.
void CScrnWidget::scrnReadRefused(int64_t scrnID)
{
    if (scrnID == 0 || scrnID != m_pScrnData->getCurScrnID())
        return;
    if (scrnID == m_shownScrnID) {
        // A re-read of the wall shown (after a push): it keeps its layout and
        // stays editable, but says that this may be out of date until the
        // first good reply (refreshScrn) takes the note away.
        m_pScrnMainWidget->showWaitNote(true, true);
        return;
    }
    if (scrnID != m_awaitedScrnID)
        return;
    m_awaitedRefused = true;
    m_pWaitNoteTimer->stop();
    m_pScrnMainWidget->showWaitNote(m_pScrnData->isScrnDescribed(scrnID), true);
}

void CScrnWidget::onWndPropertyChanged(int property, qint64 wndID)
{
    switch (property) {
    case CScrnToolWidget::e_wnd_pos:
        m_pScrnMainWidget->wndPosChanged(wndID);
        break;
    case CScrnToolWidget::e_wnd_layer:
        m_pScrnMainWidget->wndLayerChanged();
        break;
    case CScrnToolWidget::e_wnd_lock:
        m_pScrnMainWidget->wndLockChanged();
        break;
    default:
        break;
    }
}

// For a current wall changed in the model by something other than the switch bar. A wall already
// shown or awaited is left alone, so repeated calls do not restart its wait.
void CScrnWidget::followCurrentScrn()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID > 0 && scrnID != m_shownScrnID && scrnID != m_awaitedScrnID)
        awaitCurrentScrn();
}

// The model's current id is set first because awaitCurrentScrn reads it from there, and the wait
// is set up before the read is asked for.
void CScrnWidget::onSwitchScrn(int64_t scrnID)
{
    m_pScrnData->setCurScrnID(scrnID);
    awaitCurrentScrn();
    (void)CScrnWidgetJob(m_pScrnData).getSingleScrnInfo(scrnID, false);
}

void CScrnWidget::awaitCurrentScrn()
{
    m_awaitedScrnID = m_pScrnData->getCurScrnID();
    CScrnWidgetJob::wallShown(m_awaitedScrnID);
    m_awaitedRefused = false;
    m_shownScrnID = 0; // no edits until the group's own reply
    m_pScrnMainWidget->hideWaitNote();
    m_pScrnMainWidget->showAwaited(m_awaitedScrnID);
    // Refused whatever the rights until the group is shown; an edit tried
    // meanwhile says why.
    m_pScrnMainWidget->SetEnableCtl(false);
    m_pScrnMainWidget->setViewOnly(false);
    m_pScrnMainWidget->setAwaited(true);
    m_pScrnToolWidget->setEnableCtl(false);
    m_pScrnToolWidget->setAwaited(true);
    m_pWaitNoteTimer->start();
    emit sigScrnSwitchPending();
}
