/*
 * Lays out and drives the view of the current wall: a scrollable canvas with a ruler above and one
 * to its left, plus tips, a wait note and a zoom float laid over them. The shared state is the
 * workspace model, which holds the current wall, its scale, its selected split line and its loop;
 * handlers write there first and then have the canvas and rulers redraw from it. Switching walls
 * sets the current id, refits the scale, then draws the canvas after a short delay and asks for
 * the banner and background states. Their answers return through two observers that live as long
 * as the widget. Calls that work on the current wall therefore depend on the model's current id
 * being set before them.
 */
#include "dialog/scrn/cscrnmainwidget.h"

#include "core/appevent.h"
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/scrn/ccanvasrefusaltip.h"
#include "dialog/scrn/clooptipswidget.h"
#include "dialog/scrn/cscrnscalefloatwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "job/cscrnbkpicsetwidgetjob.h"
#include "job/cscrnosdwidgetjob.h"
#include "job/cscrnwidgetjob.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnbgpicobserver.h"
#include "observer/cscrnosdobserver.h"
#include "ui/cscalewidget.h"
#include "ui/cscrollarea.h"
#include "ui/mainwindowlookup.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kRulerPx = 18;
// Taken once from the frame side that limits the fit, so it is the room for both edges together,
// not for each.
constexpr int kFitMarginPx = 20;
constexpr int kTipMarginPx = 8;
constexpr int kFloatMarginRightPx = 12;
constexpr int kFloatTopPx = 30;
constexpr int kFloatWidthPx = 124;
constexpr int kFloatHeightPx = 28;
constexpr int kTipWidthPx = 230;
constexpr int kTipHeightPx = 36;
constexpr int kWaitNoteTopPx = 12;
constexpr int kWaitNoteBelowToastsPx = 8;

// The model fills std::vector, while the rulers are handed QList.
QList<int> toList(const std::vector<int>& positions)
{
    return QList<int>(positions.begin(), positions.end());
}
} // namespace

// Builds the canvas before the refusal tip, which is given both the canvas and the viewport. The
// rulers and the scroll area are in the grid; the float, the loop tip, the position label and the
// wait note are not, so they are placed by hand with move and have to be placed again after a
// resize.
CScrnMainWidget::CScrnMainWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QFrame(parent)
    , m_pScrnData(pScrnData)
    , m_pOSDObserver(std::make_unique<CScrnOsdObserver>(pScrnData))
    , m_pBgPicObserver(std::make_unique<CScrnBgpicObserver>(pScrnData))
{
    setObjectName(QStringLiteral("leftTopBorder"));
    setFocusPolicy(Qt::ClickFocus);

    m_pScaleHorizontalDlg = new CScaleWidget(pScrnData, this);
    m_pScaleHorizontalDlg->setFixedHeight(kRulerPx);
    m_pScaleVerticalDlg = new CScaleWidget(pScrnData, this);
    m_pScaleVerticalDlg->SetVertical(true);
    m_pScaleVerticalDlg->setFixedWidth(kRulerPx);

    m_pScrollArea = new CScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrollAreaScrn"));
    m_pScrollArea->setStyleSheet(QStringLiteral("#scrollAreaScrn{background-color:rgba(17,17,17,1);}"));
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size it gives itself; were it resizable, the scroll area would stretch
    // it to the viewport and the scale would no longer decide its size.
    m_pScrollArea->setWidgetResizable(false);
    m_pScrollArea->horizontalScrollBar()->setObjectName(QStringLiteral("scrnHScroll"));
    m_pScrollArea->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("#scrnHScroll{background-color:rgba(25,28,38,1);}"));
    m_pScrollArea->verticalScrollBar()->setObjectName(QStringLiteral("scrnVScroll"));
    m_pScrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("#scrnVScroll{background-color:rgba(25,28,38,1);}"));
    m_pScrnWnd = new CScrnViewWidget(pScrnData);
    // The scroll area takes ownership of the canvas, which was created without a parent; the
    // destructor takes it back to delete it early.
    m_pScrollArea->setWidget(m_pScrnWnd);
    m_pRefusalTip = new CCanvasRefusalTip(m_pScrollArea->viewport(), m_pScrnWnd, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    grid->addWidget(m_pScaleHorizontalDlg, 0, 1);
    grid->addWidget(m_pScaleVerticalDlg, 1, 0);
    grid->addWidget(m_pScrollArea, 1, 1);

    m_pScaleWidget = new CScrnScaleFloatWidget(pScrnData, this);
    m_pScaleWidget->setFixedSize(kFloatWidthPx, kFloatHeightPx);
    m_pLoopTipWidget = new CLoopTipsWidget(this);
    m_pLoopTipWidget->setFixedSize(kTipWidthPx, kTipHeightPx);
    m_pLoopTipWidget->hide();

    _curSplitPosShow = new QLabel(this);
    _curSplitPosShow->setObjectName(QStringLiteral("curSplitPosShow"));
    _curSplitPosShow->setStyleSheet(QStringLiteral("#curSplitPosShow{color:rgb(48, 209, 88);}"));
    _curSplitPosShow->setFixedHeight(14);
    _curSplitPosShow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _curSplitPosShow->setTextFormat(Qt::PlainText);
    _curSplitPosShow->hide();

    m_pWaitNote = new QLabel(this);
    m_pWaitNote->setObjectName(QStringLiteral("scrnWaitNote"));
    m_pWaitNote->setStyleSheet(QStringLiteral("QLabel#scrnWaitNote{ background-color: rgb(28, 29, 32); color:#ffffff; "
                                              "border-radius: 4px; border: 1px solid rgb(44, 46, 51); "
                                              "padding: 6px 12px;}"));
    m_pWaitNote->setTextFormat(Qt::PlainText);
    m_pWaitNote->hide();
    // A hidden ruler keeps its room: the canvas does not move when a wall
    // without a size is shown.
    for (CScaleWidget* ruler : {m_pScaleHorizontalDlg, m_pScaleVerticalDlg}) {
        QSizePolicy policy = ruler->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        ruler->setSizePolicy(policy);
    }

    // The container gets raw pointers while this widget owns the observers, so the destructor has
    // to remove both.
    CObserverContainer::getInstance().addObserver(m_pOSDObserver.get());
    CObserverContainer::getInstance().addObserver(m_pBgPicObserver.get());

    connect(m_pScaleWidget, &CScrnScaleFloatWidget::SigScaleChanged, this, &CScrnMainWidget::ScreenScaleChanged);
    connect(m_pLoopTipWidget, &CLoopTipsWidget::sigStopCurLoop, this, &CScrnMainWidget::onStopCurLoop);
    connect(m_pScrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CScrnMainWidget::scaleWidgetStartXChanged);
    connect(m_pScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CScrnMainWidget::scaleWidgetStartYChanged);
    // Both rulers report to the same three slots; the bHori argument tells which way the line
    // runs.
    for (CScaleWidget* ruler : {m_pScaleHorizontalDlg, m_pScaleVerticalDlg}) {
        connect(ruler, &CScaleWidget::splitLineSelect, this, &CScrnMainWidget::setSelectSplitline);
        connect(ruler, &CScaleWidget::moveSplitLine, this, &CScrnMainWidget::onMoveSpliteline);
        connect(ruler, &CScaleWidget::pressSplitline, this, &CScrnMainWidget::onPressSpliteline);
    }
    connect(m_pScrnWnd, &CScrnViewWidget::curWndChanged, this, &CScrnMainWidget::curWndChanged);
    connect(m_pOSDObserver.get(), &CScrnOsdObserver::scrnCurOsdUsedDataBack, this,
            &CScrnMainWidget::onCurScrnOSDUsedDataBack);
    connect(m_pOSDObserver.get(), &CScrnOsdObserver::scrnOsdDataBack, this, &CScrnMainWidget::onOSDDataBack);
    connect(m_pBgPicObserver.get(), &CScrnBgpicObserver::scrnCurbgpicEnableBack, this,
            &CScrnMainWidget::onCurBgpicEnableBack);
    connect(m_pBgPicObserver.get(), &CScrnBgpicObserver::scrnCurbgpicDataBack, this,
            &CScrnMainWidget::onCurBgpicDataBack);
    // A mouse release elsewhere in the application drops the current window, just as a release on
    // this frame does.
    connect(AppEvent::getInstance(), &AppEvent::SigScrnExternalMouseRelease, this,
            [this] { OnUpdateWndSelectState(true); });
    connect(AppEvent::getInstance(), &AppEvent::SigClearScrnWndPaint, this, &CScrnMainWidget::OnClearScrnWndPaint);

    updateScaleSpliteline();
}

CScrnMainWidget::~CScrnMainWidget()
{
    // Must come before the members are destroyed: the unique_ptrs free the observers right after
    // this body, and the container would be left with dangling pointers.
    CObserverContainer::getInstance().removeObserver(m_pOSDObserver.get());
    CObserverContainer::getInstance().removeObserver(m_pBgPicObserver.get());
    // The canvas goes before the model it reads and the observers it hears.
    delete m_pScrollArea->takeWidget();
}

// Largest scale at which the whole wall fits the frame with its margin; 0.0 means there is none,
// because the wall has no size or the frame no room. Callers must check for 0.0 before storing or
// dividing. It only computes and changes nothing in the model.
double CScrnMainWidget::fitScale(int64_t scrnID) const
{
    const QSize wall = m_pScrnData->getScrnSize(scrnID);
    const float fw = float(width());
    const float fh = float(height());
    if (fh <= 0.0f || wall.width() <= 0 || wall.height() <= 0)
        return 0.0;
    // The side that limits is found by comparing aspect ratios. A 1000x500 frame (2.0) with a
    // 1920x1920 wall (1.0) is limited by height: (500 - 20) / 1920 = 0.25. With a 3840x1080 wall
    // (3.56) width limits: (1000 - 20) / 3840 = 0.255, which leaves the wall about 276 high. Equal
    // ratios go by width.
    const float wallW = float(wall.width());
    const float wallH = float(wall.height());
    float fit = 0.0f;
    if (fw / fh - wallW / wallH > 0.00001f)
        fit = (fh - kFitMarginPx) / wallH;
    else
        fit = (fw - kFitMarginPx) / wallW;
    // A frame no larger than the margin has no room for the wall.
    if (!CScrnWidgetData::isUsableScale(fit) || fit <= 0.00001f)
        return 0.0;
    return double(fit);
}

// Stores the fit as the wall's initial scale and returns it. The 1.0 returned when there is no fit
// is a fallback for the caller only and is not written to the model.
double CScrnMainWidget::ResetScale(int64_t scrnID)
{
    const double fit = fitScale(scrnID);
    if (fit <= 0.0)
        return 1.0; // nothing stored: the wall keeps the scales it has
    m_pScrnData->setScrnInitScale(scrnID, fit);
    return fit;
}

// Follows a change of frame size while keeping the operator's zoom relative to the fit. It writes
// only to the model; the caller has to redraw the canvas and the rulers. Without a current wall or
// a usable fit the stored scales stay untouched.
void CScrnMainWidget::refitCurrentWall()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID < 1)
        return;
    const double fit = fitScale(scrnID);
    if (fit <= 0.0)
        return;
    // A wall without a stored fit (never shown, or its size changed) opens at
    // the new fit: setScrnInitScale makes that its scale. Its old scale
    // belongs to no fit it could keep a share of.
    const bool hadFit = m_pScrnData->hasScrnInitScale(scrnID);
    // Both old values have to be read before setScrnInitScale, which replaces the stored fit and
    // may set the scale as well.
    const double oldFit = m_pScrnData->getScrnInitScale(scrnID);
    const double oldScale = m_pScrnData->getCurScrnScale();
    m_pScrnData->setScrnInitScale(scrnID, fit);
    if (!hadFit)
        return;
    // Keeps the ratio of scale to fit: at a fit of 0.25 and a scale of 0.5 the wall is at twice
    // its fit, so a new fit of 0.3 gives 0.5 * 0.3 / 0.25 = 0.6.
    const double scale = oldScale * fit / oldFit;
    if (qFuzzyCompare(scale, oldScale))
        return;
    m_pScrnData->setScrnScale(scrnID, scale);
}

// Makes the wall current and shows it. The id is set first because the refit, the rulers and the
// loop tip all read the current wall from the model. The rulers and the tip are updated at once,
// the canvas only when the timer fires.
void CScrnMainWidget::scrnChanged(int64_t scrnID)
{
    // The frame may have changed size since this wall was last shown: it
    // comes back fitted to the frame as it is now, at the operator's zoom.
    m_pScrnData->setCurScrnID(scrnID);
    refitCurrentWall();
    showWallFrame(true);
    // The timer is bound to this widget, so it does not fire once the widget is gone. The wall id
    // is captured by value to be compared with the wall that is current by then.
    QTimer::singleShot(kCanvasDelayMs, this, [this, scrnID] {
        // A later switch has its own timer: only the wall still current is drawn.
        if (m_pScrnData->getCurScrnID() != scrnID)
            return;
        // The canvas turns to the wall before the two reads go out, so that their answers are
        // drawn onto this wall and not the one before.
        m_pScrnWnd->scrnChanged(scrnID);
        getScrnCurOSDUsedInfo();
        getScrnCurBackPicEnable();
    });
    CScrnWidgetJob job(m_pScrnData);
    job.getScrnSceneList(scrnID);
    (void)job.getScrnLoopList(scrnID, false);
    updateScaleSpliteline();
    UpdateScaleWidgetScale();
    updateLoopTipsDlg();
}

// Counterpart of scrnChanged for a wall whose data is still awaited: it draws at once, without the
// timer, and sends no reads of its own. A wall the model already has a description of is shown
// from that; otherwise the canvas is cleared and the rulers and zoom float are hidden.
void CScrnMainWidget::showAwaited(int64_t scrnID)
{
    m_pScrnData->setCurScrnID(scrnID);
    // A banner still coming for the wall left is not this wall's.
    m_bCurGetOSD = false;
    _curSplitPosShow->hide();
    // The split line marked on the rulers belonged to the wall just left.
    clearScaleState();
    const bool described = m_pScrnData->isScrnDescribed(scrnID);
    if (described) {
        refitCurrentWall();
        m_pScrnWnd->scrnChanged(scrnID);
        m_pScrnWnd->updateCurBgpic();
    } else {
        m_pScrnWnd->clearWall();
    }
    showWallFrame(described);
    updateScaleSpliteline();
    UpdateScaleWidgetScale();
    updateLoopTipsDlg();
}

void CScrnMainWidget::showWallFrame(bool shown)
{
    m_pScaleHorizontalDlg->setVisible(shown);
    m_pScaleVerticalDlg->setVisible(shown);
    // The zoom float shows itself when asked for, placed as the frame is then.
    if (!shown)
        m_pScaleWidget->hide();
}

// Picks one of four texts: whether the last read data is on show, and whether the read was refused
// or its data unreadable rather than merely unanswered. Calling it again while the note is up
// replaces the text.
void CScrnMainWidget::showWaitNote(bool lastKnown, bool refused)
{
    if (refused)
        m_pWaitNote->setText(
            lastKnown ? tr("显示的是上次读取的屏组数据；管理设备拒绝了读取或发来的数据无法解析，正在重新读取…")
                      : tr("管理设备拒绝了屏组数据的读取或发来的数据无法解析，正在重新读取…"));
    else
        m_pWaitNote->setText(lastKnown ? tr("显示的是上次读取的屏组数据，正在等待管理设备应答…")
                                       : tr("正在等待管理设备发送屏组数据…"));
    // The size has to follow the new text before placing, since the note is centred by its own
    // width.
    m_pWaitNote->adjustSize();
    placeWaitNote();
    m_pWaitNote->show();
    m_pWaitNote->raise();
}

void CScrnMainWidget::hideWaitNote()
{
    m_pWaitNote->hide();
}

// Centres the note over the canvas area, below the toast band. The area starts at y 19 (ruler 18
// plus gap 1), which gives a top of 31; if the band's bottom maps to y 40 in this frame, the note
// moves down to 40 + 8 = 48. It has to run again when the frame or the text changes.
void CScrnMainWidget::placeWaitNote()
{
    const QRect area = m_pScrollArea->geometry();
    int top = area.y() + kWaitNoteTopPx;
    // Toasts (the tip of a refused edit among them) show in a band near the
    // top of the main window, centred about where this note is.
    QWidget* mainWindow = findMainWindow();
    // mapFrom needs a real ancestor of this widget, so the band counts only when the frame sits
    // inside the main window.
    if (mainWindow && mainWindow->isAncestorOf(this))
        top = qMax(top, mapFrom(mainWindow, QPoint(0, ToastDialog::kBandBottomPx)).y() + kWaitNoteBelowToastsPx);
    // A note wider than the area starts at its left edge instead of running out over the vertical
    // ruler.
    m_pWaitNote->move(area.x() + qMax(0, (area.width() - m_pWaitNote->width()) / 2), top);
}

// Disables the controls as widgets, independently of the view-only and awaited states, which work
// through the refusal tip. The zoom float is not touched.
void CScrnMainWidget::SetEnableCtl(bool enable)
{
    m_pLoopTipWidget->SetEnableCtl(enable);
    m_pScaleHorizontalDlg->setEnabled(enable);
    m_pScaleVerticalDlg->setEnabled(enable);
    m_pScrnWnd->setEnabled(enable);
}

// Kept as a flag apart from the awaited one, so that either can end without losing the other.
void CScrnMainWidget::setViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    applyRefusal();
}

bool CScrnMainWidget::isViewOnly() const
{
    return m_viewOnly;
}

void CScrnMainWidget::setAwaited(bool awaited)
{
    m_awaited = awaited;
    applyRefusal();
}

bool CScrnMainWidget::isAwaited() const
{
    return m_awaited;
}

// Turns the two flags into one reason, awaited before view-only. When the wait ends on a view-only
// wall, the reason falls back to view-only, and with neither flag set to none.
void CScrnMainWidget::applyRefusal()
{
    using EReason = CCanvasRefusalTip::EReason;
    m_pRefusalTip->setReason(m_awaited ? EReason::awaited : m_viewOnly ? EReason::viewOnly : EReason::none);
}

void CScrnMainWidget::sceneOpened(int64_t sceneID)
{
    m_pScrnWnd->sceneOpened(sceneID);
}

// Puts the tip in the bottom right corner; it is in no layout, so resizeEvent repeats this.
void CScrnMainWidget::placeLoopTip()
{
    m_pLoopTipWidget->move(width() - m_pLoopTipWidget->width() - kTipMarginPx,
                           height() - m_pLoopTipWidget->height() - kTipMarginPx);
}

// Shows or hides the tip from the model's loop state, so it can be called after any change of wall
// or loop.
void CScrnMainWidget::updateLoopTipsDlg()
{
    if (!m_pScrnData->isCurLoopStart()) {
        if (m_pLoopTipWidget->isVisible())
            m_pLoopTipWidget->hide();
        return;
    }
    // Without a name there is nothing to show, and the tip stays as it was.
    const QString name = m_pScrnData->getCurLoopName();
    if (name.isEmpty())
        return;
    placeLoopTip();
    m_pLoopTipWidget->showWidget(name);
}

void CScrnMainWidget::getScrnCurOSDUsedInfo()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID > 0)
        CScrnOSDWidgetJob().getScrnOSDEnable(scrnID);
}

void CScrnMainWidget::getScrnCurBackPicEnable()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID > 0)
        CScrnBkPicSetWidgetJob().getCurScrnBkPicEnable(scrnID);
}

// Handles the answer about the banner's switch. With the banner on, its data is asked for and
// drawing waits for onOSDDataBack; with it off or no banner id, the canvas is updated at once, so
// that a banner still shown follows the model.
void CScrnMainWidget::onCurScrnOSDUsedDataBack()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID < 1)
        return;
    // Arms onOSDDataBack, which ignores banner notices unless this flag is set. It must be set
    // before either branch, as the direct call below needs it too.
    m_bCurGetOSD = true;
    const qint64 osdID = m_pScrnData->getCurScrnOSDID(scrnID);
    if (osdID > 0 && m_pScrnData->isScrnOSDEnable(scrnID)) {
        // Not waited for: this read follows the switch's read, which a
        // re-read of the wall brings (a late answer, a stray, a renewal, a
        // push) as well as the operator's own switch, who has waited for it
        // already. The observer's notice draws the banner when it comes.
        quint64 serial = 0;
        (void)CScrnOSDWidgetJob().askScrnOSD(osdID, serial);
    } else {
        onOSDDataBack();
    }
}

// Runs the same path as an answer from the manager, for a switch state that is already in the
// model.
void CScrnMainWidget::showOSDSwitch()
{
    onCurScrnOSDUsedDataBack();
}

void CScrnMainWidget::showBgpicSwitch()
{
    onCurBgpicEnableBack();
}

// Uses up the flag, so each arming gives one banner redraw. Notices of banner data read for other
// purposes, or for a wall left meanwhile through showAwaited, do nothing.
void CScrnMainWidget::onOSDDataBack()
{
    if (!m_bCurGetOSD)
        return;
    m_bCurGetOSD = false;
    m_pScrnWnd->updateCurOSD();
}

// Works as the banner's handler does, but without a flag: every background notice redraws from the
// model. With the background off there is no data to wait for, and the redraw follows directly.
void CScrnMainWidget::onCurBgpicEnableBack()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID < 1)
        return;
    if (m_pScrnData->isScrnBgpicEnable(scrnID))
        CScrnBkPicSetWidgetJob().getScrnCurBackPic(scrnID);
    else
        onCurBgpicDataBack();
}

void CScrnMainWidget::onCurBgpicDataBack()
{
    m_pScrnWnd->updateCurBgpic();
}

// Takes the state from the configuration, so the setting must be stored there before this is
// called.
void CScrnMainWidget::onPreviewChanged()
{
    m_pScrnWnd->setPreview(CConfig::getInstance()->isScrnPreveiewOpen());
}

void CScrnMainWidget::wndPosChanged(qint64 wndID)
{
    m_pScrnWnd->wndPosChanged(wndID);
}

void CScrnMainWidget::wndLayerChanged()
{
    m_pScrnWnd->wndLayerChanged(true);
}

void CScrnMainWidget::wndLockChanged()
{
    m_pScrnWnd->onWndLockChanged();
}

void CScrnMainWidget::OnClearScrnWndPaint()
{
    // The cleared wall has no windows left to be current.
    m_pScrnWnd->onCurWndChanged(0);
    m_pScrnWnd->deleteAllScrnWnd();
}

// With release true the current window is dropped (0 means none); with false the model's current
// window is announced to the canvas again. While a loop runs the selection is left alone.
void CScrnMainWidget::OnUpdateWndSelectState(bool release)
{
    if (m_pScrnData->isCurLoopStart())
        return;
    const qint64 current = m_pScrnData->getCurWndID();
    if (release) {
        if (current != 0)
            m_pScrnWnd->onCurWndChanged(0);
    } else {
        m_pScrnWnd->onCurWndChanged(current);
    }
}

// Only passes the request on; the loop is stopped by whoever handles the signal.
void CScrnMainWidget::onStopCurLoop()
{
    emit sigStopCurLoop();
}

// With resetScale the wall returns to its fit and any zoom is given up, unlike refitCurrentWall,
// which keeps the zoom's share. Without it the scale is taken as already in the model, and only
// the canvas and rulers are redrawn.
void CScrnMainWidget::ScreenScaleChanged(bool resetScale)
{
    if (resetScale) {
        const qint64 scrnID = m_pScrnData->getCurScrnID();
        // Without room for the wall the scale stays as it is.
        const double fit = fitScale(scrnID);
        if (fit > 0.0) {
            m_pScrnData->setScrnInitScale(scrnID, fit);
            m_pScrnData->setScrnScale(scrnID, fit);
        }
    }
    m_pScrnWnd->refreshScale();
    UpdateScaleWidgetScale();
}

// Gives both rulers the model's scale; to be called after each change of it, or their marks no
// longer match the canvas.
void CScrnMainWidget::UpdateScaleWidgetScale()
{
    const float scale = float(m_pScrnData->getCurScrnScale());
    m_pScaleHorizontalDlg->setScale(scale);
    m_pScaleVerticalDlg->setScale(scale);
    m_pScaleHorizontalDlg->RefreshWindow();
    m_pScaleVerticalDlg->RefreshWindow();
}

void CScrnMainWidget::scaleWidgetStartXChanged(int x)
{
    // Scrolling right moves the canvas left: a scroll value of 120 puts the ruler's origin at
    // -120.
    m_pScaleHorizontalDlg->SetLeftTopEdge(-x);
    m_pScaleHorizontalDlg->RefreshWindow();
}

void CScrnMainWidget::scaleWidgetStartYChanged(int y)
{
    m_pScaleVerticalDlg->SetLeftTopEdge(-y);
    m_pScaleVerticalDlg->RefreshWindow();
}

// Loads the current wall's split lines into the rulers without repainting them; callers that need
// the change seen at once refresh the rulers afterwards.
void CScrnMainWidget::updateScaleSpliteline()
{
    std::vector<int> vVerti;
    std::vector<int> vHori;
    m_pScrnData->getSplitLinePos(m_pScrnData->getCurScrnID(), vVerti, vHori);
    QList<int> verti = toList(vVerti);
    QList<int> hori = toList(vHori);
    m_pScaleHorizontalDlg->SetShowSplitLine(true);
    m_pScaleVerticalDlg->SetShowSplitLine(true);
    // The lists cross over: vertical lines are marked along the horizontal ruler, horizontal lines
    // along the vertical one.
    m_pScaleHorizontalDlg->SetSplitLinePos(verti);
    m_pScaleVerticalDlg->SetSplitLinePos(hori);
}

// A pos of -1 means that the press hit no line, and it clears the selection if there is one. One
// line at most is selected per wall, across both rulers, so choosing a line on one ruler has to
// unmark the other.
void CScrnMainWidget::onPressSpliteline(bool bHori, int pos)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    sSelSplitline sel;
    // Read before setSelSplitline below replaces it, as the old selection decides what to unmark
    // and whether to repaint.
    const bool hasSel = m_pScrnData->getCurScrnSelSplitlineInfo(scrnID, sel);
    if (pos != -1) {
        // Pressing the line already selected repaints nothing. With the horizontal line at 540
        // selected, a press on the vertical line at 960 clears the vertical ruler's mark, stores
        // the new line and repaints the canvas.
        bool repaint = !hasSel;
        if (hasSel && sel.bHori && !bHori) {
            m_pScaleVerticalDlg->cleartSelectSplitPos();
            m_pScaleVerticalDlg->RefreshWindow();
            repaint = true;
        } else if (hasSel && !sel.bHori && bHori) {
            m_pScaleHorizontalDlg->cleartSelectSplitPos();
            m_pScaleHorizontalDlg->RefreshWindow();
            repaint = true;
        } else if (hasSel && sel.pos != pos) {
            repaint = true;
        }
        m_pScrnData->setSelSplitline(scrnID, bHori, pos);
        if (repaint)
            m_pScrnWnd->refreshSpliteline();
    } else if (hasSel) {
        m_pScrnData->clearSplitline();
        m_pScrnWnd->refreshSpliteline();
        clearScaleState();
    }
}

// Stores the selection, then shows the line's position in a small label beside the rulers. A pos
// of -1 is stored too, but leaves the canvas and the label as they are.
void CScrnMainWidget::setSelectSplitline(bool bHori, int pos)
{
    m_pScrnData->setSelSplitline(m_pScrnData->getCurScrnID(), bHori, pos);
    if (pos == -1)
        return;
    m_pScrnWnd->curSelSpliteChanged();
    const float scale = float(m_pScrnData->getCurScrnScale());
    _curSplitPosShow->setText(QString::number(pos));
    _curSplitPosShow->adjustSize();
    // A horizontal line's label sits at the left edge and moves down with pos; a vertical line's
    // sits at the top and moves right. Both ruler offsets are 19 (18 plus the gap of 1), which is
    // why x() can serve for a height here: pos 540 at scale 0.5 gives 550 * 0.5 + 19 = 294.
    if (bHori)
        _curSplitPosShow->move(0, int(std::trunc((pos + 10) * scale + m_pScaleHorizontalDlg->x())));
    else
        _curSplitPosShow->move(int(std::trunc((pos + 10) * scale + m_pScaleVerticalDlg->y())), 0);
    _curSplitPosShow->raise();
    _curSplitPosShow->show();
}

// Applies a finished move to the selected line; the selection supplies direction and position, so
// without one nothing moves. Rulers and canvas are redrawn only when the model accepts the move.
void CScrnMainWidget::onMoveSpliteline(int lineIndex)
{
    _curSplitPosShow->hide();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    sSelSplitline sel;
    if (!m_pScrnData->getCurScrnSelSplitlineInfo(scrnID, sel))
        return;
    if (m_pScrnData->moveSplitelinePos(scrnID, lineIndex, sel.bHori, sel.pos))
        updateSpliteline();
}

void CScrnMainWidget::updateSpliteline()
{
    updateScaleSpliteline();
    m_pScaleHorizontalDlg->RefreshWindow();
    m_pScaleVerticalDlg->RefreshWindow();
    m_pScrnWnd->moveSpliteline();
}

// Unmarks the line on both rulers only; the selection in the model is cleared separately.
void CScrnMainWidget::clearScaleState()
{
    m_pScaleHorizontalDlg->cleartSelectSplitPos();
    m_pScaleVerticalDlg->cleartSelectSplitPos();
    m_pScaleHorizontalDlg->RefreshWindow();
    m_pScaleVerticalDlg->RefreshWindow();
}

void CScrnMainWidget::wheelEvent(QWheelEvent* event)
{
    // While a loop runs, wheel events that reach the frame end here, so Ctrl and wheel cannot zoom
    // the wall.
    if (m_pScrnData->isCurLoopStart()) {
        event->accept();
        return;
    }
    // Compares for Ctrl alone: with Shift held as well, the event takes the ordinary path.
    if (event->modifiers() == Qt::ControlModifier) {
        event->accept();
        // Only the sign counts, so each event is one zoom step however far the wheel turned. A
        // purely horizontal turn gives 0 and changes nothing.
        const int delta = event->angleDelta().y();
        if (delta != 0)
            m_pScaleWidget->wheelUpdateScale(delta > 0);
        return;
    }
    QFrame::wheelEvent(event);
}

void CScrnMainWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The first wall is shown before the main window has its final size, and
    // the operator may resize it later: the fit follows the frame.
    const double before = m_pScrnData->getCurScrnScale();
    refitCurrentWall();
    // The refit writes to the model only, so the canvas and rulers are redrawn here, and just when
    // the scale really changed.
    if (m_pScrnData->getCurScrnScale() != before) {
        m_pScrnWnd->refreshScale();
        UpdateScaleWidgetScale();
    }
    if (m_pLoopTipWidget->isVisible())
        placeLoopTip();
    if (m_pWaitNote->isVisible())
        placeWaitNote();
    // The zoom float is not placed again while a loop runs; the loop tip and wait note above are,
    // as they may be showing then.
    if (m_pScrnData->isCurLoopStart())
        return;
    if (m_pScaleWidget->isVisible()) {
        m_pScaleWidget->move(width() - m_pScaleWidget->width() - kFloatMarginRightPx, kFloatTopPx);
        m_pScaleWidget->raise();
    }
}

// A release that reaches the frame itself drops the current window; accepting the event keeps it
// from going on to the parent.
void CScrnMainWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    OnUpdateWndSelectState(true);
}
