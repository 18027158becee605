#include "dialog/scrn/cscrnviewwidget.h"

#include "core/cconfig.h"
#include "core/clayeroperation.h"
#include "core/cosdpicprovider.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "core/dragpayload.h"
#include "dialog/customUI/cnotsenttip.h"
#include "dialog/customUI/creplacesignaltips.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/scrn/cscrnwndgeometry.h"
#include "dialog/scrn/cscrnwndmovingwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "dialog/scrn/cwndgonetip.h"
#include "dialog/scrn/scrndialog/cwndpropertydlg.h"
#include "dialog/scrn/scrndialog/wndvolumeslider.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "dialog/signalList/csignalclipdlg.h"
#include "idgen/idgenerator.h"
#include "job/cscrnwidgetjob.h"
#include "logger/clogger.h"
#include "observer/ccommonobserver.h"
#include "player/crenderthread.h"
#include "player/playutils.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "ui/multiiconwidget.h"
#include "ui/windowfill.h"
#include "utils.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

using namespace ScrnWndGeometry;

namespace {

bool previewOn()
{
    return CConfig::getInstance()->isScrnPreveiewOpen();
}

// Whether an item showing `before` shows `after` alike: what the item draws
// of its window (its place is set apart).
bool sameLook(const sScrnWnd& before, const sScrnWnd& after)
{
    return before.signalID == after.signalID && before.bLock == after.bLock && before.bMax == after.bMax
           && before.index == after.index && before.isAudioOutput == after.isAudioOutput
           && before.isSvep == after.isSvep && before.contrastLine == after.contrastLine;
}

bool sameWnd(const sScrnWnd& before, const sScrnWnd& after)
{
    return sameLook(before, after) && before.curPos == after.curPos && before.lastPos == after.lastPos
           && before.layer == after.layer && before.bKeepRatio == after.bKeepRatio;
}

} // namespace

CScrnViewWidget::CScrnViewWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QWidget(parent)
    , m_pLayerOperation(std::make_unique<CLayerOperation>())
    , m_pScrnWidgetJob(std::make_unique<CScrnWidgetJob>(pScrnData))
    , m_pScrnData(pScrnData)
{
    setObjectName(QStringLiteral("CScrnViewWidget"));
    fillWindow(this, QColor(44, 46, 51));
    setAcceptDrops(true);

    replaceSignalTip();

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kHoverTickMs);
    connect(m_pTimer, &QTimer::timeout, this, &CScrnViewWidget::onDragTimerOut);

    m_pHeldWaitTimer = new QTimer(this);
    m_pHeldWaitTimer->setSingleShot(true);
    connect(m_pHeldWaitTimer, &QTimer::timeout, this, [this] {
        if (!m_heldPresses.empty())
            CUnansweredTip::show();
    });
    m_pHeldWithdrawTimer = new QTimer(this);
    m_pHeldWithdrawTimer->setSingleShot(true);
    connect(m_pHeldWithdrawTimer, &QTimer::timeout, this, [this] {
        if (m_heldPresses.empty())
            return;
        withdrawHeldPresses();
        // What was drawn as pressed was never sent: the wall is drawn again
        // as the manager holds it.
        if (m_shownScrnID != 0)
            (void)m_pScrnWidgetJob->getSingleScrnInfo(m_shownScrnID, false);
    });

    _volumeSlider = new WndVolumeSlider(this);
    _volumeSlider->setFixedSize(kVolumeWidth, VOLUME_HEIGHT);
    _volumeSlider->hide();

    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, this, &CScrnViewWidget::onSignalChanged);
}

CScrnViewWidget::~CScrnViewWidget()
{
    destroyOSD();
    // Every item, whatever the preview is now (see releaseItem).
    for (CScrnWndWidget* item : qAsConst(m_pWndList))
        removeRenderObject(item, m_pScrnData->getSignalID(m_pScrnData->getCurScrnID(), item->getWndID()));
    delete _replaceSignalTips.data();
}

QList<CScrnWndWidget*> CScrnViewWidget::wndItems() const
{
    return m_pWndList;
}

CScrnWndWidget* CScrnViewWidget::findWnd(int64_t wndID) const
{
    return m_itemByWnd.value(wndID, nullptr);
}

bool CScrnViewWidget::wndStillShown(int64_t wndID) const
{
    if (wndID != 0 && m_pScrnData->getScrnWnd(m_pScrnData->getCurScrnID(), wndID))
        return true;
    CWndGoneTip::show();
    return false;
}

QRectF CScrnViewWidget::viewRect(const QRectF& wallRect) const
{
    return m_pScrnData->scale(wallRect);
}

// ---- Building ---------------------------------------------------------------

void CScrnViewWidget::scrnChanged(int64_t scrnID)
{
    // The same wall described again keeps what the operator holds; its
    // banner and background stay until their own reads refresh them.
    const bool sameWall = scrnID != 0 && scrnID == m_shownScrnID;
    if (!sameWall) {
        withdrawHeldPresses();
        onCurWndChanged(0);
        deleteAllScrnWnd();
    }
    m_shownScrnID = scrnID;
    m_pScrnData->setCurScrnID(scrnID);
    const QSize wall = m_pScrnData->getScrnSize(scrnID);
    m_pLayerOperation->setBackWidth(wall.width());
    m_pLayerOperation->setBackHeight(wall.height());
    setGeometry(viewRect(QRectF(0, 0, wall.width(), wall.height())).toRect());
    if (sameWall) {
        // The line being moved on a ruler stays; the canvas is repainted
        // only when its lines changed (items repaint themselves).
        const std::unique_ptr<sSplitlineItem> moving = std::move(m_pSelline);
        const std::vector<sSplitlineItem> before = m_vpSplitelineItem;
        initSpliteline();
        if (moving)
            m_pSelline = std::make_unique<sSplitlineItem>(*moving);
        const bool linesChanged = !std::equal(before.begin(), before.end(), m_vpSplitelineItem.begin(),
                                              m_vpSplitelineItem.end(), [](const sSplitlineItem& a, const sSplitlineItem& b) {
                                                  return a.bHori == b.bHori && a.x == b.x && a.y == b.y;
                                              });
        syncItems();
        show();
        if (linesChanged)
            update();
        carryOutHeldPresses();
        return;
    }
    initSpliteline();
    syncItems();
    m_backgroundShown = false;
    destroyOSD();
    show();
    update();
}

void CScrnViewWidget::clearWall()
{
    withdrawHeldPresses();
    onCurWndChanged(0);
    deleteAllScrnWnd();
    m_shownScrnID = 0;
    m_vpSplitelineItem.clear();
    m_pSelline.reset();
    m_backgroundShown = false;
    destroyOSD();
    hide();
}

void CScrnViewWidget::syncItems()
{
    const qint64 scrnID = m_shownScrnID;
    // A loop running on the wall takes it from the hand: a drag under way
    // ends here, its window back where the manager holds it.
    const bool handEnded = m_pScrnData->isCurLoopStart() && endHolds();
    // The items kept follow the live preview, which another page may have
    // switched meanwhile.
    if (previewOn() != m_itemsPreviewed)
        setPreview(previewOn());
    const QList<sScrnWnd> wnds = m_pScrnData->getScrnWnd(scrnID);
    QSet<int64_t> held;
    held.reserve(wnds.size());
    for (const sScrnWnd& wnd : wnds)
        held.insert(wnd.wndID);
    bool changed = false;
    bool currentMoved = false;
    bool underHand = false;
    // Windows that left: their items go, the current one deselected first;
    // the one under the hand stays until the release.
    const QList<CScrnWndWidget*> before = m_pWndList;
    for (CScrnWndWidget* item : before) {
        if (held.contains(item->getWndID()))
            continue;
        if (item->isHeld()) {
            underHand = true;
            continue;
        }
        if (m_pScrnData->getCurWndID() == item->getWndID())
            onCurWndChanged(0);
        takeItem(item);
        changed = true;
    }
    const qint64 current = m_pScrnData->getCurWndID();
    QList<CScrnWndWidget*> ordered;
    ordered.reserve(wnds.size());
    for (const sScrnWnd& wnd : wnds) {
        CScrnWndWidget* item = findWnd(wnd.wndID);
        if (!item) {
            ordered.append(genScrnWnd(wnd));
            changed = true;
            continue;
        }
        ordered.append(item);
        if (item->isHeld()) {
            // Left where the hand has it: the model keeps the rectangle
            // dragged so far, which the release sends.
            item->keepHandOverDescription();
            underHand = true;
            continue;
        }
        const QRect view = viewRect(wnd.curPos).toRect();
        if (item->geometry() != view)
            item->setGeometry(view);
        sScrnWnd& drawn = m_drawnWnd[wnd.wndID];
        const bool awaited = m_pScrnData->isWndAwaited(scrnID, wnd.wndID);
        if (sameWnd(drawn, wnd) && item->isAwaited() == awaited)
            continue;
        changed = true;
        if (wnd.wndID == current)
            currentMoved = true;
        if (!sameLook(drawn, wnd) || item->isAwaited() != awaited) {
            if (drawn.signalID != wnd.signalID && m_itemsPreviewed)
                addRenderObject(item, wnd.signalID); // opens the new signal's preview
            item->update();
        }
        drawn = wnd;
        item->setAwaited(awaited);
    }
    // An item under the hand whose window left keeps its place until then.
    if (ordered.size() != m_pWndList.size()) {
        for (CScrnWndWidget* item : qAsConst(m_pWndList)) {
            if (!held.contains(item->getWndID()))
                ordered.append(item);
        }
    }
    m_pWndList = ordered;
    m_syncAtRelease = underHand;
    if (stackItems(false))
        changed = true;
    // The tool bar's layer buttons follow the stacking, its figures the
    // current window.
    if (changed)
        emit curWndChanged(false);
    if (currentMoved || handEnded) {
        // The volume slider stood under the window's title where it was.
        if (_volumeSlider->isVisible())
            _volumeSlider->hide();
        emit curWndChanged(true);
    }
}

bool CScrnViewWidget::endHolds()
{
    bool ended = false;
    for (CScrnWndWidget* item : qAsConst(m_pWndList)) {
        if (item->isHeld()) {
            item->abandonHold();
            ended = true;
        }
    }
    return ended;
}

void CScrnViewWidget::onHoldAbandoned(int64_t wndID)
{
    // The model holds the window where the manager does: drawn there now,
    // with any description kept back for the hand, and the tool bar's
    // figures with it.
    m_syncAtRelease = true;
    onItemReleased(wndID);
    if (m_pScrnData->getCurWndID() == wndID)
        emit curWndChanged(true);
}

void CScrnViewWidget::onItemReleased(int64_t wndID)
{
    if (!m_syncAtRelease)
        return;
    for (CScrnWndWidget* item : qAsConst(m_pWndList)) {
        if (item->isHeld())
            return; // another button still down
    }
    // The window held left the wall meanwhile: nothing was sent for it.
    if (findWnd(wndID) && !m_pScrnData->getScrnWnd(m_shownScrnID, wndID))
        CWndGoneTip::show();
    syncItems();
}

CScrnWndWidget* CScrnViewWidget::genScrnWnd(const sScrnWnd& wnd, bool show)
{
    auto* item = new CScrnWndWidget(wnd.wndID, m_pScrnData, this);
    connect(item, &CScrnWndWidget::curWndChanged, this, &CScrnViewWidget::onCurWndChanged);
    connect(item, &CScrnWndWidget::curWndPosChanged, this, &CScrnViewWidget::onWndPosChanged);
    // Queued: these may destroy the item or run a nested loop; the item's
    // own handler has returned before the canvas acts.
    const int64_t wndID = wnd.wndID;
    connect(item, &CScrnWndWidget::curWndLockChanged, this, [this, wndID] { lockWnd(wndID); }, Qt::QueuedConnection);
    connect(item, &CScrnWndWidget::curWndReleased, this, &CScrnViewWidget::onItemReleased, Qt::QueuedConnection);
    connect(item, &CScrnWndWidget::holdAbandoned, this, &CScrnViewWidget::onHoldAbandoned, Qt::QueuedConnection);
    connect(item, &CScrnWndWidget::delWnd, this, &CScrnViewWidget::onDeleteWnd, Qt::QueuedConnection);
    connect(item, &CScrnWndWidget::curWndRightBtnClick, this, &CScrnViewWidget::onWndMenu, Qt::QueuedConnection);
    connect(item, &CScrnWndWidget::SigSetWndSingalVolume, this, &CScrnViewWidget::OnSetWndSignalVolume, Qt::QueuedConnection);
    if (m_itemsPreviewed)
        addRenderObject(item, wnd.signalID);
    item->setGeometry(viewRect(wnd.curPos).toRect());
    if (show)
        item->show();
    item->setLayerOperation(m_pLayerOperation.get());
    m_pWndList.append(item);
    m_itemByWnd.insert(wnd.wndID, item);
    m_drawnWnd.insert(wnd.wndID, wnd);
    item->setAwaited(m_pScrnData->isWndAwaited(m_pScrnData->getCurScrnID(), wnd.wndID));
    // A new child lies above its siblings, the banner included.
    raiseBanner();
    return item;
}

void CScrnViewWidget::releaseItem(CScrnWndWidget* item)
{
    // Whatever the preview is now: it may have been switched since the item
    // was registered.
    removeRenderObject(item, m_pScrnData->getSignalID(m_pScrnData->getCurScrnID(), item->getWndID()));
    item->disconnect(this);
    // A drag on it ends here: its release, if it comes, sends nothing.
    item->abandonHold();
    item->hide();
    item->setLayerOperation(nullptr);
    item->deleteLater();
}

void CScrnViewWidget::takeItem(CScrnWndWidget* item)
{
    const int64_t wndID = item->getWndID();
    m_pWndList.removeOne(item);
    m_itemByWnd.remove(wndID);
    m_drawnWnd.remove(wndID);
    // The others keep their order: no restacking for a window that left.
    m_stacked.erase(std::remove(m_stacked.begin(), m_stacked.end(), wndID), m_stacked.end());
    releaseItem(item);
}

void CScrnViewWidget::deleteAllScrnWnd()
{
    const QList<CScrnWndWidget*> items = m_pWndList;
    m_pWndList.clear();
    m_itemByWnd.clear();
    m_drawnWnd.clear();
    m_stacked.clear();
    m_syncAtRelease = false;
    for (CScrnWndWidget* item : items)
        releaseItem(item);
}

void CScrnViewWidget::addScrnWnd(int64_t signalID, QRect rtWall)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const int index = m_pScrnData->genWndIndex(scrnID);
    if (index > kMaxWndCount) {
        ToastDialog::popUp(tr("开窗数量最大为") + QString::number(kMaxWndCount), e_tip);
        return;
    }
    int layer = m_pScrnData->getScrnMaxLayer(scrnID) + 1;
    if (layer > kMaxWndLayer) {
        layer = m_pScrnData->resetWndLayer(scrnID);
        sendLayers();
    }
    const int64_t wndID = NextId();
    sScrnWnd wnd(wndID, signalID, rtWall, rtWall, index, layer);
    genScrnWnd(wnd);
    m_pScrnData->addScrnWnd(scrnID, wnd);
    // Until the manager is known to hold it, a description read before it
    // took the window does not take it off the canvas, and the next window
    // counts it for its index and layer.
    m_pScrnData->noteWndCreateAsked(scrnID, wnd);
    // Waits for the manager; a refused window goes again.
    QPointer<CScrnViewWidget> self(this);
    quint64 requestSerial = 0;
    const COutcome created = m_pScrnWidgetJob->createWnd(wndID, &requestSerial);
    if (!self)
        return;
    // An answer that came just after the wait is applied as it is bound.
    const bool refusedLate = m_pScrnData->bindWndCreate(scrnID, wndID, requestSerial).has_value();
    switch (created.kind()) {
    case COutcome::EKind::Done:
        m_pScrnData->wndCreateDone(scrnID, wndID);
        break;
    case COutcome::EKind::Unanswered:
        if (refusedLate) {
            deleteScrnWnd(wndID);
            return;
        }
        // The manager may still open it: it stays as asked, marked as
        // awaited, until its answer comes (wndCreateSettled).
        CUnansweredTip::show();
        markAwaited(scrnID, wndID);
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        m_pScrnData->forgetWndAsks(scrnID, wndID);
        deleteScrnWnd(wndID);
        return;
    }
    emit curWndChanged(true);
    emit curWndChanged(false);
}

void CScrnViewWidget::markAwaited(int64_t scrnID, int64_t wndID)
{
    CScrnWndWidget* item = findWnd(wndID);
    if (!item)
        return;
    item->setAwaited(m_pScrnData->isWndAwaited(scrnID, wndID));
}

void CScrnViewWidget::wndCreateSettled(int64_t scrnID, int64_t wndID, bool refused)
{
    if (scrnID != m_pScrnData->getCurScrnID())
        return;
    CScrnWndWidget* item = findWnd(wndID);
    if (!item)
        return;
    if (!refused || m_pScrnData->getScrnWnd(scrnID, wndID)) {
        markAwaited(scrnID, wndID); // no longer awaited
        return;
    }
    // Refused late: the model holds it no more, and the manager never had it.
    if (m_pScrnData->getCurWndID() == wndID)
        onCurWndChanged(0);
    takeItem(item);
    emit curWndChanged(false);
}

void CScrnViewWidget::wndCreateNotHeld(int64_t scrnID, int64_t wndID)
{
    if (scrnID != m_pScrnData->getCurScrnID())
        return;
    if (CScrnWndWidget* item = findWnd(wndID); item && !m_pScrnData->getScrnWnd(scrnID, wndID)) {
        if (m_pScrnData->getCurWndID() == wndID)
            onCurWndChanged(0);
        takeItem(item);
        emit curWndChanged(false);
    }
    ToastDialog::popUp(tr("管理器上没有该窗口"), e_warning);
}

void CScrnViewWidget::wndChangeNotHeld(int64_t scrnID, int64_t wndID, int change)
{
    Q_UNUSED(wndID);
    if (scrnID != m_pScrnData->getCurScrnID())
        return;
    // The wall's read has drawn the window back already.
    if (change == int(CScrnWidgetData::EWndChange::Close))
        ToastDialog::popUp(tr("管理器上仍有该窗口，未关闭"), e_warning);
    else
        ToastDialog::popUp(tr("管理器上该窗口不在新的位置"), e_warning);
}

void CScrnViewWidget::wndChangeCarriedOutLate(int64_t scrnID, int64_t wndID, int change)
{
    Q_UNUSED(wndID);
    if (scrnID != m_pScrnData->getCurScrnID())
        return;
    switch (CScrnWidgetData::EWndChange(change)) {
    case CScrnWidgetData::EWndChange::Create:
        ToastDialog::popUp(tr("管理器最终打开了该窗口"), e_tip);
        break;
    case CScrnWidgetData::EWndChange::Move:
        ToastDialog::popUp(tr("管理器最终移动了该窗口"), e_tip);
        break;
    case CScrnWidgetData::EWndChange::Close:
        ToastDialog::popUp(tr("管理器最终关闭了该窗口"), e_tip);
        break;
    }
}

bool CScrnViewWidget::sendMove(int64_t wndID)
{
    quint64 requestSerial = 0;
    if (!m_pScrnWidgetJob->moveWnd(wndID, &requestSerial))
        return false;
    // A description that does not show the move yet does not put the
    // window back where it was.
    m_pScrnData->noteWndMoved(m_pScrnData->getCurScrnID(), wndID, requestSerial);
    return true;
}

void CScrnViewWidget::deleteScrnWnd(int64_t wndID)
{
    CScrnWndWidget* item = findWnd(wndID);
    if (!item)
        return;
    // The tool bar must not keep showing (and offering to edit) a window
    // that is gone: a closed current window leaves none current.
    const bool wasCurrent = m_pScrnData->getCurWndID() == wndID;
    if (wasCurrent)
        onCurWndChanged(0);
    takeItem(item);
    m_pScrnData->deleteScrnWnd(m_pScrnData->getCurScrnID(), wndID);
    sendLayers();
    // The windows above moved down a layer: the current one may now be topmost.
    if (!wasCurrent && m_pScrnData->getCurWndID() != 0)
        emit curWndChanged(false);
}

void CScrnViewWidget::sceneOpened(int64_t sceneID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // The preset lays the wall out anew: a press held for its windows is void.
    withdrawHeldPresses();
    onCurWndChanged(0);
    deleteAllScrnWnd();
    m_pScrnData->deleteAllScrnWnd(scrnID);
    // The preset replaces every window the operator opened, moved or closed.
    m_pScrnData->forgetWndAsks(scrnID);
    m_pScrnData->setSceneData2Scrn(sceneID, scrnID);
    const sScrnScene scene = m_pScrnData->getOneScrnScene(scrnID, sceneID);
    QList<CScrnWndWidget*> created;
    for (const sScrnWndInfo& info : scene.vWndInfo) {
        const QRect rect(info.position.x, info.position.y, info.position.w, info.position.h);
        sScrnWnd wnd(info.wndID, info.signalID, rect, rect, info.index, info.wndLayer);
        created.append(genScrnWnd(wnd, false));
    }
    sScrnSpliteline lines;
    lines.onOff = true;
    for (const sCusSplitLine& line : scene.vSplitLine) {
        if (line.direction == e_direct_hori)
            lines.vHoriPos.push_back(line.pos);
        else
            lines.vVertiPos.push_back(line.pos);
    }
    m_pScrnData->setScrnSpliteline(scrnID, lines);
    refreshSpliteline();
    wndLayerChanged(false);
    for (CScrnWndWidget* item : created)
        item->show();
}

// ---- Geometry and look --------------------------------------------------------

void CScrnViewWidget::refreshScale()
{
    const QSize wall = m_pScrnData->getScrnSize(m_pScrnData->getCurScrnID());
    const QRect before = geometry();
    const double scale = m_pScrnData->getCurScrnScale();
    setGeometry(viewRect(QRectF(0, 0, wall.width(), wall.height())).toRect());
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    for (CScrnWndWidget* item : qAsConst(m_pWndList))
        item->setGeometry(viewRect(m_pScrnData->getScrnWndPos(scrnID, item->getWndID())).toRect());
    if (m_pOSDRenderWidget) {
        if (const auto osd = m_pScrnData->getCurScrnOSDInfo(scrnID))
            m_pOSDRenderWidget->setGeometry(viewRect(QRectF(osd->x, osd->y, osd->w, osd->h)).toRect());
    }
    // Laid out as it was: nothing to paint again (a moved or resized child
    // repaints itself, a resized canvas is painted whole).
    if (geometry() != before || scale != m_laidOutScale)
        update();
    m_laidOutScale = scale;
}

void CScrnViewWidget::initSpliteline()
{
    m_vpSplitelineItem.clear();
    m_pSelline.reset();
    std::vector<int> vertical;
    std::vector<int> horizontal;
    m_pScrnData->getSplitLinePos(m_pScrnData->getCurScrnID(), vertical, horizontal);
    for (int x : vertical)
        m_vpSplitelineItem.push_back(sSplitlineItem{false, x, 0});
    for (int y : horizontal)
        m_vpSplitelineItem.push_back(sSplitlineItem{true, 0, y});
}

void CScrnViewWidget::refreshSpliteline()
{
    initSpliteline();
    update();
}

void CScrnViewWidget::moveSpliteline()
{
    m_pScrnWidgetJob->setScrnSplitLine(m_pScrnData->getCurScrnID());
    refreshSpliteline();
}

void CScrnViewWidget::curSelSpliteChanged()
{
    sSelSplitline sel;
    if (m_pScrnData->getCurScrnSelSplitlineInfo(m_pScrnData->getCurScrnID(), sel)) {
        if (!m_pSelline) {
            m_pSelline = std::make_unique<sSplitlineItem>();
            m_pSelline->bHori = sel.bHori;
        }
        m_pSelline->x = m_pSelline->bHori ? 0 : sel.pos;
        m_pSelline->y = m_pSelline->bHori ? sel.pos : 0;
    } else {
        m_pSelline.reset();
    }
    update();
}

void CScrnViewWidget::wndPosChanged()
{
    wndPosChanged(m_pScrnData->getCurWndID());
}

void CScrnViewWidget::wndPosChanged(int64_t wndID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    CScrnWndWidget* item = findWnd(wndID);
    if (!item)
        return;
    // A figure typed or a dialog's OK on a window another client may have
    // closed meanwhile: drawn as asked, sent once the wall is read.
    if (mustHoldPresses()) {
        m_pScrnData->noteWndMoved(scrnID, wndID, 0);
        holdPress(HeldPress{HeldPress::EKind::Move, scrnID, wndID, {}});
    } else if (!sendMove(wndID)) {
        return;
    }
    const QRectF wall = m_pScrnData->getScrnWndPos(scrnID, wndID);
    if (!item->isHeld())
        item->setGeometry(viewRect(wall).toRect());
    const QRect sent = wall.toRect();
    LOG_OUTPUT(2, "WndMove_EditModify: ScrnID: %lld, WndID: %lld, X: %d, Y: %d, W: %d, H: %d", (long long)scrnID,
               (long long)wndID, sent.x(), sent.y(), sent.width(), sent.height());
}

void CScrnViewWidget::wndLayerChanged(bool sendLayer)
{
    if (m_pWndList.size() < 2) {
        // Nothing to restack or send, but an item made since the banner
        // was shown lies above it: the banner stays in front of the windows.
        raiseBanner();
        return;
    }
    if (sendLayer && !sendLayers())
        return;
    stackItems(true);
    emit curWndChanged(false);
}

bool CScrnViewWidget::sendLayers()
{
    if (mustHoldPresses()) {
        holdPress(HeldPress{HeldPress::EKind::Layers, m_pScrnData->getCurScrnID(), 0, {}});
        return true;
    }
    return m_pScrnWidgetJob->setWndLayer();
}

bool CScrnViewWidget::mustHoldPresses() const
{
    // Presses go out in the order pressed: one held keeps those after it.
    return !m_heldPresses.empty() || m_pScrnData->awaitsPushedRead(m_pScrnData->getCurScrnID());
}

void CScrnViewWidget::holdPress(const HeldPress& press)
{
    if (m_heldPresses.empty()) {
        m_pHeldWaitTimer->start(CSender::getInstance().replyTimeoutMs());
        m_pHeldWithdrawTimer->start(COpenRequests::getInstance().withdrawAfterMs());
    }
    m_heldPresses.push_back(press);
}

void CScrnViewWidget::carryOutHeldPresses()
{
    const qint64 scrnID = m_shownScrnID;
    if (m_heldPresses.empty() || m_pScrnData->awaitsPushedRead(scrnID))
        return;
    m_pHeldWaitTimer->stop();
    m_pHeldWithdrawTimer->stop();
    const std::vector<HeldPress> presses = std::move(m_heldPresses);
    m_heldPresses.clear();
    bool layers = false;
    bool gone = false;
    for (auto press = presses.cbegin(); press != presses.cend(); ++press) {
        if (press->kind == HeldPress::EKind::Layers) {
            layers = true;
            continue;
        }
        // Another client closed it meanwhile: told, and nothing is sent for it.
        if (press->scrnID != scrnID || !m_pScrnData->getScrnWnd(scrnID, press->wndID)) {
            if (press->kind == HeldPress::EKind::Move)
                m_pScrnData->forgetUnsentMove(press->scrnID, press->wndID);
            gone = true;
            continue;
        }
        if (press->kind == HeldPress::EKind::Move) {
            // The window's last position asked goes out once.
            const bool movedAgain = std::any_of(press + 1, presses.cend(), [&](const HeldPress& later) {
                return later.kind == HeldPress::EKind::Move && later.wndID == press->wndID;
            });
            if (!movedAgain)
                sendMove(press->wndID);
            continue;
        }
        m_pScrnData->moveWndLayer(scrnID, press->wndID, press->move);
        layers = true;
    }
    if (gone)
        CWndGoneTip::show();
    // Sent as they are now, even should another push come meanwhile: the
    // moves were carried out on the wall as read.
    if (layers && m_pWndList.size() >= 2)
        m_pScrnWidgetJob->setWndLayer();
    stackItems(true);
    // The tool bar shows the figures and layer buttons of the wall as read.
    emit curWndChanged(true);
    emit curWndChanged(false);
}

void CScrnViewWidget::withdrawHeldPresses()
{
    m_pHeldWaitTimer->stop();
    m_pHeldWithdrawTimer->stop();
    if (m_heldPresses.empty())
        return;
    const std::vector<HeldPress> presses = std::move(m_heldPresses);
    m_heldPresses.clear();
    bool layers = false;
    bool moves = false;
    for (const HeldPress& press : presses) {
        if (press.kind == HeldPress::EKind::Move) {
            m_pScrnData->forgetUnsentMove(press.scrnID, press.wndID);
            moves = true;
        } else {
            layers = true;
        }
    }
    // Never sent: the operator may have done anything since.
    if (layers)
        CNotSentTip::show(host_set_wndlayer, QJsonObject());
    if (moves)
        CNotSentTip::show(host_set_wndpos, QJsonObject());
}

bool CScrnViewWidget::stackItems(bool force)
{
    if (m_pWndList.size() < 2) {
        raiseBanner();
        m_stacked.clear();
        return false;
    }
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    QList<CScrnWndWidget*> sorted = m_pWndList;
    std::stable_sort(sorted.begin(), sorted.end(), [&](CScrnWndWidget* a, CScrnWndWidget* b) {
        return m_pScrnData->getWndLayer(scrnID, a->getWndID()) > m_pScrnData->getWndLayer(scrnID, b->getWndID());
    });
    std::vector<int64_t> order;
    order.reserve(size_t(sorted.size()));
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        order.push_back((*it)->getWndID());
    if (!force && order == m_stacked)
        return false;
    sorted.first()->raise();
    for (int i = 1; i < sorted.size(); ++i)
        sorted.at(i)->stackUnder(sorted.at(i - 1));
    raiseBanner();
    m_stacked = std::move(order);
    return true;
}

void CScrnViewWidget::raiseBanner()
{
    if (m_pOSDRenderWidget)
        m_pOSDRenderWidget->raise();
}

void CScrnViewWidget::setPreview(bool on)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    m_itemsPreviewed = on;
    m_pScrnData->setScrnAllWndPreview(scrnID, on);
    for (CScrnWndWidget* item : qAsConst(m_pWndList)) {
        const qint64 signalID = m_pScrnData->getSignalID(scrnID, item->getWndID());
        if (on)
            addRenderObject(item, signalID);
        else
            removeRenderObject(item, signalID);
    }
}

void CScrnViewWidget::destroyOSD()
{
    if (!m_pOSDRenderWidget)
        return;
    CRenderThread::getInstance()->removeRenderWidget(m_pOSDRenderWidget);
    delete m_pOSDRenderWidget;
    m_pOSDRenderWidget = nullptr;
}

void CScrnViewWidget::updateCurOSD()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (m_pScrnData->isScrnOSDEnable(scrnID) && m_pScrnData->getCurScrnOSDID(scrnID) > 0) {
        if (!m_pOSDRenderWidget) {
            m_pOSDRenderWidget = new COSDRenderWidget(this);
            CRenderThread::getInstance()->addRenderWidget(m_pOSDRenderWidget);
        }
        updateOSDParam();
        m_pOSDRenderWidget->show();
        m_pOSDRenderWidget->raise();
    } else {
        destroyOSD();
    }
}

void CScrnViewWidget::updateOSDParam()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const auto osd = m_pScrnData->getCurScrnOSDInfo(scrnID);
    if (!m_pOSDRenderWidget || !osd)
        return;
    m_pOSDRenderWidget->setSpeed(osd->speed);
    m_pOSDRenderWidget->setDirection(osd->direction);
    m_pOSDRenderWidget->setOSDAreaSize(osd->w, osd->h);
    m_pOSDRenderWidget->setAnimate(osd->bAnimate);
    m_pOSDRenderWidget->setBackRoll(osd->backScroll == 1);
    m_pOSDRenderWidget->setShowPic(osd->backType == 1);
    const double m = rectOSDScale(m_pScrnData->getScrnSize(scrnID), size());
    m_pOSDRenderWidget->setGeometry(int(osd->x * m), int(osd->y * m), int(osd->w * m), int(osd->h * m));
    std::string back = m_pScrnData->getCurScrnOSDBack();
    const bool stillBack = osd->bAnimate && osd->backScroll == 0;
    if (!m_bannerPictures || m_bannerPictures->back != back
        || !COSDPicProvider::samePictures(m_bannerPictures->osd, *osd)) {
        ++m_picturesMade;
        BannerPictures made{*osd, std::move(back), {}, {}};
        if (stillBack) {
            made.backPic = osd->backType == 0 ? COSDPicProvider::getOSDBackPmp(&*osd)
                                              : COSDPicProvider::getOSDBackPmp(&*osd, &made.back);
            made.contentPic = COSDPicProvider::getOSDPicPmp(&*osd, 50);
        } else {
            made.contentPic = COSDPicProvider::getOSDPicPmp(&*osd, &made.back, 50);
        }
        m_bannerPictures = std::move(made);
    }
    if (stillBack)
        m_pOSDRenderWidget->setOSDBackPic(m_bannerPictures->backPic);
    m_pOSDRenderWidget->setOSDContentPic(m_bannerPictures->contentPic);
}

void CScrnViewWidget::updateCurBgpic()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (!m_pScrnData->isScrnBgpicEnable(scrnID) && !m_backgroundShown)
        return;
    auto pic = m_pScrnData->getCurScrnBgpicInfo(scrnID);
    const QSize size = pic ? QSize(pic->srcWidth, pic->srcHeight) : QSize();
    const bool usable = pic && !pic->picBuf.empty() && size.width() >= 1 && size.height() >= 1;
    if (usable && !(m_background && m_background->size == size && m_background->source == pic->picBuf)) {
        ++m_picturesMade;
        const QImage image = base64ToImage(pic->picBuf);
        if (image.isNull())
            m_background.reset();
        else
            m_background = BackgroundPicture{std::move(pic->picBuf), size,
                                             image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)};
    } else if (!usable) {
        m_background.reset();
    }
    m_backgroundShown = m_background.has_value();
    if (!m_background)
        m_backgroundDrawn = {};
    update();
}

const CScrnViewWidget::BackgroundDrawn& CScrnViewWidget::drawnBackground(int showType, const QSize& wall, double s)
{
    const QImage& back = m_background->image;
    BackgroundDrawn& drawn = m_backgroundDrawn;
    if (drawn.pictureKey == back.cacheKey() && drawn.showType == showType && drawn.wall == wall
        && drawn.scale == s && drawn.viewSize == size())
        return drawn;
    ++m_picturesMade;
    drawn = BackgroundDrawn();
    drawn.pictureKey = back.cacheKey();
    drawn.showType = showType;
    drawn.wall = wall;
    drawn.scale = s;
    drawn.viewSize = size();
    if (showType == e_show_src) {
        QRect keep = back.rect();
        if (back.width() > wall.width()) {
            keep.setLeft(int((back.width() - wall.width()) / 2));
            keep.setWidth(wall.width());
        }
        if (back.height() > wall.height()) {
            keep.setTop(int((back.height() - wall.height()) / 2));
            keep.setHeight(wall.height());
        }
        drawn.pixmap = QPixmap::fromImage(back.copy(keep).scaled(int(keep.width() * s), int(keep.height() * s)));
        drawn.at = QPoint(int(std::abs(wall.width() - keep.width()) / 2.0 * s),
                          int(std::abs(wall.height() - keep.height()) / 2.0 * s));
    } else if (showType == e_show_tile) {
        const QImage part = back.copy(0, 0, std::min(back.width(), wall.width()), std::min(back.height(), wall.height()));
        drawn.pixmap = QPixmap::fromImage(part.scaled(std::max(1, int(part.width() * s)), std::max(1, int(part.height() * s))));
        drawn.tiled = true;
    } else if (!size().isEmpty()) {
        drawn.pixmap = QPixmap::fromImage(back.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return drawn;
}

void CScrnViewWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const QSize wall = m_pScrnData->getScrnSize(scrnID);
    const double s = m_pScrnData->getCurScrnScale();
    const std::optional<int> showType = m_pScrnData->getCurScrnBgpicShowType(scrnID);
    if (showType && m_pScrnData->isScrnBgpicEnable(scrnID) && m_backgroundShown) {
        const BackgroundDrawn& drawn = drawnBackground(*showType, wall, s);
        if (drawn.tiled)
            painter.drawTiledPixmap(rect(), drawn.pixmap);
        else
            painter.drawPixmap(drawn.at, drawn.pixmap);
    }

    QPen dashed(QColor(78, 82, 96));
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    const int wallW = int(wall.width() * s);
    const int wallH = int(wall.height() * s);
    auto drawLine = [&](const sSplitlineItem& line) {
        const int x = int(line.x * s);
        const int y = int(line.y * s);
        if (line.bHori)
            painter.drawLine(x, y, wallW, y);
        else
            painter.drawLine(x, y, x, wallH);
    };
    for (const sSplitlineItem& line : m_vpSplitelineItem)
        drawLine(line);
    if (m_pSelline) {
        painter.setPen(QPen(QColor(99, 242, 134)));
        drawLine(*m_pSelline);
    }
    if (m_pOSDRenderWidget)
        m_pOSDRenderWidget->raise();
}

// ---- Selection, close, move, lock -------------------------------------------------

void CScrnViewWidget::onCurWndChanged(int64_t wndID)
{
    const qint64 old = m_pScrnData->getCurWndID();
    if (wndID != old) {
        if (CScrnWndWidget* item = findWnd(wndID))
            item->setWndToCur(true);
        if (CScrnWndWidget* item = findWnd(old))
            item->setWndToCur(false);
        m_pScrnData->setCurWndID(wndID);
        emit curWndChanged(false);
    }
    emit curWndChanged(true);
    if (_volumeSlider->isVisible())
        _volumeSlider->hide();
    update();
}

void CScrnViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pScrnData->getCurWndID() != 0)
        onCurWndChanged(0);
}

void CScrnViewWidget::onDeleteWnd(int64_t wndID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (!wndStillShown(wndID))
        return;
    quint64 requestSerial = 0;
    if (!m_pScrnWidgetJob->deleteWnd(wndID, &requestSerial))
        return;
    // A description that does not show the close yet does not bring the
    // window back.
    m_pScrnData->noteWndClosed(scrnID, wndID, requestSerial);
    deleteScrnWnd(wndID);
    LOG_OUTPUT(2, "Wnd_Colse: ScrnID: %lld, WndID: %lld", (long long)scrnID, (long long)wndID);
}

void CScrnViewWidget::onWndPosChanged(int64_t wndID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // A window that left while the operator held it is told at the release.
    if (!m_pScrnData->getScrnWnd(scrnID, wndID))
        return;
    sendMove(wndID);
    update();
    const QRect sent = m_pScrnData->getScrnWndPos(scrnID, wndID).toRect();
    LOG_OUTPUT(2, "WndMove_Stretch: ScrnID: %lld, WndID: %lld, X: %d, Y: %d, W: %d, H: %d", (long long)scrnID,
               (long long)wndID, sent.x(), sent.y(), sent.width(), sent.height());
}

void CScrnViewWidget::onWndLockChanged()
{
    lockWnd(m_pScrnData->getCurWndID());
}

void CScrnViewWidget::lockWnd(int64_t wndID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    CScrnWndWidget* item = findWnd(wndID);
    if (!item || !wndStillShown(wndID) || !m_pScrnWidgetJob->setWndLock(wndID, !m_pScrnData->isScrnWndLock(scrnID, wndID)))
        return;
    item->update();
    QPointer<CScrnViewWidget> self(this);
    item->startUnAndLockAnimation(); // runs a nested loop; item or canvas may go
    if (!self)
        return;
    emit curWndChanged(false);
}

void CScrnViewWidget::onSignalChanged()
{
    for (CScrnWndWidget* item : qAsConst(m_pWndList))
        item->update();
}

// ---- Window menu and volume slider ----------------------------------------------

QMenu* CScrnViewWidget::buildWndMenu(int64_t wndID, int edition)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const bool locked = m_pScrnData->isScrnWndLock(scrnID, wndID);
    const bool top = m_pScrnData->isTop(scrnID, wndID);
    const bool bottom = m_pScrnData->isBottom(scrnID, wndID);
    const qint64 signalID = m_pScrnData->getSignalID(scrnID, wndID);
    CSignalSource* store = CSignalSource::getInstance();
    const bool isSignal = store->IsSignalID(signalID);

    auto* menu = new QMenu(nullptr);
    menu->setWindowFlags(menu->windowFlags() | Qt::NoDropShadowWindowHint | Qt::FramelessWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setAttribute(Qt::WA_DeleteOnClose);

    QPointer<CScrnViewWidget> self(this);
    // Every entry goes through the canvas only while it still exists.
    auto guarded = [self](auto fn) {
        return [self, fn] {
            if (self)
                fn(self.data());
        };
    };
    // An entry for the window goes out only while the wall holds it still
    // (a description may take it away while the menu is open).
    auto forWnd = [self, wndID](auto fn) {
        return [self, wndID, fn] {
            if (self && self->wndStillShown(wndID))
                fn(self.data());
        };
    };

    QAction* lock = menu->addAction(QIcon(locked ? QStringLiteral(":/res/res/image/menu/menu_unlock.svg")
                                                 : QStringLiteral(":/res/res/image/menu/menu_lock.svg")),
                                    locked ? tr("解锁窗口") : tr("锁定窗口"));
    connect(lock, &QAction::triggered, this, forWnd([wndID](CScrnViewWidget* w) { w->lockWnd(wndID); }));

    QAction* close = menu->addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_close.svg")), tr("关闭窗口"));
    close->setEnabled(!locked);
    connect(close, &QAction::triggered, this, forWnd([wndID](CScrnViewWidget* w) { w->onDeleteWnd(wndID); }));

    const struct {
        const char* icon;
        QString text;
        bool enabled;
        CScrnWidgetData::ELayerMove which;
    } layers[] = {
        {":/res/res/image/menu/menu_up.svg", tr("上一层"), !locked && !top, CScrnWidgetData::ELayerMove::Up},
        {":/res/res/image/menu/menu_down.svg", tr("下一层"), !locked && !bottom, CScrnWidgetData::ELayerMove::Down},
        {":/res/res/image/menu/menu_top.svg", tr("置顶"), !locked && !top, CScrnWidgetData::ELayerMove::Top},
        {":/res/res/image/menu/menu_bottom.svg", tr("置底"), !locked && !bottom, CScrnWidgetData::ELayerMove::Bottom},
    };
    for (const auto& entry : layers) {
        QAction* action = menu->addAction(QIcon(QString::fromLatin1(entry.icon)), entry.text);
        action->setEnabled(entry.enabled);
        const CScrnWidgetData::ELayerMove which = entry.which;
        connect(action, &QAction::triggered, this, forWnd([wndID, which](CScrnViewWidget* w) { w->moveLayer(wndID, which); }));
    }

    QAction* property = menu->addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_property.svg")), tr("窗口属性"));
    property->setEnabled(!locked);
    connect(property, &QAction::triggered, this, forWnd([wndID](CScrnViewWidget* w) { w->openWndPropertyDlg(wndID); }));

    if (!isSignal)
        return menu;

    const bool isClip = store->IsClipSignal(signalID);
    QAction* clip = menu->addAction(QIcon(isClip ? QStringLiteral(":/res/res/image/menu/menu_clip.svg")
                                                 : QStringLiteral(":/res/res/image/menu/menu_copy.svg")),
                                    isClip ? tr("裁剪") : tr("新增裁剪"));
    clip->setEnabled(!locked && (isClip || store->IsEnableAddClipSignal(signalID)));
    connect(clip, &QAction::triggered, this, guarded([signalID](CScrnViewWidget* w) { w->openClipDlg(signalID); }));

    const QString selected = QStringLiteral(":/res/res/image/menu/menu_select.svg");
    auto* audio = new QWidgetAction(menu);
    audio->setDefaultWidget(new MultiIconWidget(tr("音频输出"), QStringLiteral(":/res/res/image/menu/menu_audio_output.svg"),
                                                m_pScrnData->IsAudioOutputWnd(scrnID, wndID) ? selected : QString()));
    audio->setText(tr("音频输出"));
    menu->addAction(audio);
    connect(audio, &QAction::triggered, this, forWnd([wndID](CScrnViewWidget* w) { w->setAudioOutput(wndID); }));

    if (edition == E_G_Ver || edition == E_H_Ver)
        return menu;
    auto* svep = new QMenu(tr("视频超分"), menu);
    svep->setWindowFlags(svep->windowFlags() | Qt::NoDropShadowWindowHint | Qt::FramelessWindowHint);
    svep->setAttribute(Qt::WA_TranslucentBackground);
    svep->setIcon(QIcon(QStringLiteral(":/res/res/image/menu/menu_video_super_resolution.svg")));
    const struct {
        QString text;
        bool on;
        bool toggleSvep;
    } rows[] = {
        {tr("开启"), m_pScrnData->IsVideoSvep(scrnID, wndID), true},
        {tr("对比线"), m_pScrnData->IsContrastLine(scrnID, wndID), false},
    };
    for (const auto& row : rows) {
        auto* action = new QWidgetAction(svep);
        action->setDefaultWidget(new MultiIconWidget(row.text, QString(), row.on ? selected : QString()));
        action->setText(row.text);
        svep->addAction(action);
        const bool toggleSvep = row.toggleSvep;
        connect(action, &QAction::triggered, this, forWnd([wndID, toggleSvep](CScrnViewWidget* w) { w->setVideoSvep(wndID, toggleSvep); }));
    }
    menu->addMenu(svep);
    return menu;
}

void CScrnViewWidget::onWndMenu(int64_t wndID)
{
    if (!findWnd(wndID))
        return; // closed by a push before the queued menu request came
    onCurWndChanged(wndID);
    // The menu takes the release of any button still down on the canvas.
    endHolds();
    QMenu* menu = buildWndMenu(wndID, CConfig::getInstance()->GetVersionType());
    QPointer<QMenu> guard(menu);
    menu->exec(QCursor::pos());
    // The menu's entries may have closed the window or rebuilt the canvas;
    // nothing of the item is touched here.
    if (guard)
        guard->deleteLater();
}

void CScrnViewWidget::moveLayer(int64_t wndID, CScrnWidgetData::ELayerMove move)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // A layer list carries every window's layer: while the wall's picture is
    // old the press is drawn as pressed and kept, and carried out again on
    // the wall as read (carryOutHeldPresses).
    const bool held = mustHoldPresses();
    if (held)
        holdPress(HeldPress{HeldPress::EKind::Layer, scrnID, wndID, move});
    const int layer = m_pScrnData->moveWndLayer(scrnID, wndID, move);
    wndLayerChanged(!held);
    static const char* const kNames[] = {"Wnd_MoveUp", "Wnd_MoveDown", "Wnd_MoveTop", "Wnd_MoveBottom"};
    LOG_OUTPUT(2, "%s%s: ScrnID: %lld, WndID: %lld, Layer: %d", kNames[int(move)], held ? " (held)" : "",
               (long long)scrnID, (long long)wndID, layer);
}

void CScrnViewWidget::openWndPropertyDlg(int64_t wndID)
{
    CWndPropertyDlg dlg(m_pScrnData, wndID, nullptr);
    dlg.InitWndData();
    dlg.setFixedSize(374, 256);
    QPointer<CScrnViewWidget> self(this);
    const int result = dlg.exec();
    if (!self)
        return;
    // The window the dialog showed, whichever is current now; one that left
    // the wall while it was open is told, and nothing is sent.
    if (result == QDialog::Accepted && wndStillShown(wndID)) {
        m_pScrnData->setScrnWndPos(m_pScrnData->getCurScrnID(), wndID, dlg.getWndRect());
        wndPosChanged(wndID);
    }
    emit curWndChanged(true);
}

void CScrnViewWidget::openClipDlg(int64_t signalID)
{
    if (signalID <= 0)
        return;
    QPointer<CScrnViewWidget> self(this);
    {
        CSignalClipDlg dlg(this);
        dlg.setFixedSize(636, 384);
        dlg.InitData(CSignalSource::getInstance()->IsClipSignal(signalID), signalID);
        if (dlg.isBuilt())
            dlg.exec();
    }
    if (self)
        m_pScrnWidgetJob->GetSigSrcGroupInfo();
}

void CScrnViewWidget::setAudioOutput(int64_t wndID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 target = m_pScrnData->IsAudioOutputWnd(scrnID, wndID) ? 0 : wndID;
    if (m_pScrnWidgetJob->SetAudioOutput(scrnID, target)) {
        (void)m_pScrnWidgetJob->getSingleScrnInfo(scrnID, false);
        LOG_OUTPUT(2, "Wnd_Audio_Output: ScrnID: %lld, WndID: %lld, is success", (long long)scrnID, (long long)wndID);
    } else {
        LOG_OUTPUT(2, "Wnd_Audio_Output: ScrnID: %lld, WndID: %lld, is failed", (long long)scrnID, (long long)wndID);
    }
}

void CScrnViewWidget::setVideoSvep(int64_t wndID, bool toggleSvep)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    bool svep = m_pScrnData->IsVideoSvep(scrnID, wndID);
    bool line = m_pScrnData->IsContrastLine(scrnID, wndID);
    if (toggleSvep)
        svep = !svep;
    else
        line = !line;
    const bool sent = m_pScrnWidgetJob->SetVideoSvep(scrnID, wndID, svep, line);
    if (sent)
        (void)m_pScrnWidgetJob->getSingleScrnInfo(scrnID, false);
    LOG_OUTPUT(2, "Wnd_Video_Svep: ScrnID: %lld, WndID: %lld, is %d", (long long)scrnID, (long long)wndID, sent ? 1 : 0);
}

void CScrnViewWidget::OnSetWndSignalVolume(int64_t wndID)
{
    CScrnWndWidget* item = findWnd(wndID);
    if (!item)
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const QRectF r = viewRect(m_pScrnData->getScrnWndPos(scrnID, wndID));
    const double volumeRight = r.right() - (kButtonPx + kButtonSpacingPx) * 3 - kBorderPx;
    const int x = int(volumeRight - kButtonPx - (_volumeSlider->GetVolumeWidth() - kButtonPx) / 2.0);
    const double below = r.y() + kTitleHeightPx;
    // Measured against the canvas's own bottom edge: r is in canvas pixels,
    // the canvas's geometry in its scroll area's.
    const int y = rect().bottom() - below >= VOLUME_HEIGHT ? int(below) : int(r.y() - VOLUME_HEIGHT);
    sSignalInfo info;
    if (!CSignalSource::getInstance()->getDefSignal(m_pScrnData->getSignalID(scrnID, wndID), info))
        return;
    _volumeSlider->move(x, y);
    _volumeSlider->SetSignalInfo(info);
    _volumeSlider->show();
    _volumeSlider->raise();
}

// ---- Drag and drop -------------------------------------------------------------------

bool CScrnViewWidget::readDragSignal(const QMimeData* mime, int64_t& signalID)
{
    qint64 id = 0;
    // Only the text form: the record form of the input-group lists and any
    // other payload are refused, as is an id that names no signal.
    if (!mime || !DragPayload::readSignalText(*mime, id) || id <= 0)
        return false;
    signalID = id;
    return true;
}

int CScrnViewWidget::readDragSize(const QMimeData* mime)
{
    int width = 0;
    if (!mime || !DragPayload::readSize(*mime, width))
        return 0;
    return width;
}

CReplaceSignalTips* CScrnViewWidget::replaceTips() const
{
    return _replaceSignalTips.data();
}

CReplaceSignalTips* CScrnViewWidget::replaceSignalTip()
{
    if (!_replaceSignalTips) {
        _replaceSignalTips = new CReplaceSignalTips(nullptr);
        _replaceSignalTips->hide();
    }
    return _replaceSignalTips.data();
}

bool CScrnViewWidget::isDragArmed() const
{
    return _replaceSignalTips && _replaceSignalTips->isVisible();
}

bool CScrnViewWidget::isHoverTimerRunning() const
{
    return m_pTimer->isActive();
}

QRectF CScrnViewWidget::genWndPos(int mousex, int mousey) const
{
    return ScrnWndGeometry::genWndPos(mousex, mousey, m_pScrnData->getCurScrnScale(),
                                      m_pScrnData->getScrnSize(m_pScrnData->getCurScrnID()));
}

bool CScrnViewWidget::isContainWnd(QPoint&, const QRectF& rtScale) const
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    for (CScrnWndWidget* item : m_pWndList) {
        if (viewRect(m_pScrnData->getScrnWndPos(scrnID, item->getWndID())).intersects(rtScale))
            return true;
    }
    return false;
}

int64_t CScrnViewWidget::containWndID(QPoint& pos, const QRectF& rtScale) const
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    int64_t best = 0;
    int bestLayer = 0;
    for (CScrnWndWidget* item : m_pWndList) {
        const QRectF r = viewRect(m_pScrnData->getScrnWndPos(scrnID, item->getWndID()));
        if (!r.intersects(rtScale) || !r.contains(pos))
            continue;
        const int layer = m_pScrnData->getWndLayer(scrnID, item->getWndID());
        if (layer > bestLayer) {
            bestLayer = layer;
            best = item->getWndID();
        }
    }
    return best;
}

void CScrnViewWidget::genMovingWidget()
{
    if (m_pScrnWndMoving)
        return;
    m_pScrnWndMoving = new CScrnWndMovingWidget(this);
    m_pScrnWndMoving->setBorderType(CScrnWndMovingWidget::e_create);
    m_pScrnWndMoving->show();
}

void CScrnViewWidget::destroyMovingWidget()
{
    delete m_pScrnWndMoving;
    m_pScrnWndMoving = nullptr;
}

void CScrnViewWidget::clearDragMarks()
{
    ReplaceSignalTips(false);
    destroyMovingWidget();
}

bool CScrnViewWidget::dropsRefused() const
{
    // Disabled: the wall may not be changed (view-only, or another wall is
    // on its way). A drag that began before still reaches the canvas.
    return m_pScrnData->isCurLoopStart() || !isEnabled();
}

void CScrnViewWidget::endDrag()
{
    m_pTimer->stop();
    clearDragMarks();
}

void CScrnViewWidget::ReplaceSignalTips(bool isShow)
{
    if (isShow) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        const QPoint g = mapToGlobal(QPoint(0, 0));
        const int x = int(g.x() + p.x() + (_dragPicWidth - replaceSignalTip()->width()) / 2.0);
        const int y = g.y() + p.y() - replaceSignalTip()->height();
        replaceSignalTip()->move(x, y);
        replaceSignalTip()->show();
        replaceSignalTip()->raise();
        return;
    }
    m_count = 0;
    m_dragWndID = 0;
    _dragPicWidth = 0;
    _dragMoveCount = 0;
    // A tip gone with its window is not made again only to be hidden.
    if (_replaceSignalTips)
        _replaceSignalTips->hide();
}

void CScrnViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (dropsRefused()) {
        event->ignore();
        return;
    }
    clearDragMarks();
    m_pTimer->start();
    event->acceptProposedAction();
}

void CScrnViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    int64_t signalID = 0;
    if (dropsRefused() || !readDragSignal(event->mimeData(), signalID)) {
        // Refused here: nothing shows where no window would open, and no
        // replacement stays armed (a loop may start, or the wall become
        // view-only, while a drag is on).
        clearDragMarks();
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_count = 0;
    if (isDragArmed()) {
        if (_dragMoveCount <= 1) {
            ++_dragMoveCount;
            return;
        }
        ReplaceSignalTips(false);
    }
    _dragPicWidth = readDragSize(event->mimeData());
    QPoint pos = event->pos();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    for (const QRect& cell : m_pScrnData->getSplitRect(scrnID)) {
        const QRectF rtScale = viewRect(QRectF(cell));
        if (!rtScale.contains(pos))
            continue;
        m_dragWndID = containWndID(pos, rtScale);
        genMovingWidget();
        const QRectF outline = isContainWnd(pos, rtScale) ? genWndPos(pos.x(), pos.y()) : rtScale;
        m_pScrnWndMoving->setGeometry(outline.toRect());
        m_pScrnWndMoving->setBorderType(CScrnWndMovingWidget::e_create);
        m_pScrnWndMoving->raise();
        return;
    }
    // In no cell: no window would open here.
    m_dragWndID = 0;
    destroyMovingWidget();
}

void CScrnViewWidget::onDragTimerOut()
{
    if (++m_count < kHoverTicksToArm)
        return;
    m_count = 0;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // Only a drag that shows its outline over a window still on the wall
    // arms: a tick after the drag has gone brings neither outline nor tip.
    if (m_dragWndID < 1 || !m_pScrnWndMoving || !findWnd(m_dragWndID)
        || m_pScrnData->isScrnWndLock(scrnID, m_dragWndID))
        return;
    m_pScrnWndMoving->setGeometry(viewRect(m_pScrnData->getScrnWndPos(scrnID, m_dragWndID)).toRect());
    m_pScrnWndMoving->setBorderType(CScrnWndMovingWidget::e_replace);
    m_pScrnWndMoving->raise();
    ReplaceSignalTips(true);
    m_dragWndID = 0;
    _dragPicWidth = 0;
}

void CScrnViewWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Also while a loop runs: it may have started after the outline showed.
    endDrag();
    if (m_pScrnData->isCurLoopStart())
        event->ignore();
}

void CScrnViewWidget::dropEvent(QDropEvent* event)
{
    int64_t signalID = 0;
    if (dropsRefused() || !readDragSignal(event->mimeData(), signalID)) {
        // Refused; what the drag showed goes all the same.
        event->ignore();
        endDrag();
        return;
    }
    event->acceptProposedAction();
    // What the drop does is decided now; the creation below waits for the
    // manager, so the drag state is reset first.
    const int64_t armedCandidate = m_dragWndID;
    endDrag();
    QPoint pos = event->pos();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    for (const QRect& cell : m_pScrnData->getSplitRect(scrnID)) {
        const QRectF rtScale = viewRect(QRectF(cell));
        if (!rtScale.contains(pos))
            continue;
        const int64_t wndID = containWndID(pos, rtScale);
        if (!isContainWnd(pos, rtScale)) {
            addScrnWnd(signalID, cell);
        } else if (armedCandidate == wndID) {
            addScrnWnd(signalID, m_pScrnData->reverseScale(genWndPos(pos.x(), pos.y())).toRect());
        } else if (m_pScrnWidgetJob->replaceSignal(wndID, signalID)) {
            m_pScrnData->setScrnWndSignal(scrnID, wndID, signalID);
            if (m_itemsPreviewed) {
                if (CScrnWndWidget* item = findWnd(wndID))
                    addRenderObject(item, signalID); // opens the new signal's preview
            }
            onCurWndChanged(wndID);
        }
        return;
    }
}
