/*
 * Shows one window of the video wall and turns the mouse into changes of that window. Press, move
 * and release form a hold: the press records the wall, the rectangle and the manager's place,
 * moves write rectangles to the model through wndPosChanged, and the release announces the result
 * by signals, unless abandonHold ends the hold first. The model is also written from the socket
 * thread, so the steps that compare and write take lockBatch. For display, renderTick asks for a
 * repaint when frame or look changed, and composePicture builds the cached picture that both paint
 * functions show.
 */
#include "dialog/scrn/cscrnwndwidget.h"

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/clayeroperation.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/clockanimation.h"
#include "player/cframe.h"
#include "ui/overridecursor.h"
#include "ui/svgicon.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QDataStream>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>

using namespace ScrnWndGeometry;

namespace {

const QColor kTitleColor(41, 43, 48);
const QColor kBorderSelected(9, 119, 229);
const QColor kBorderNormal(87, 92, 102);
const QColor kCloseHover(174, 32, 32);
const QColor kClosePressed(218, 40, 40);
const QColor kButtonHover(65, 69, 80);
const QColor kButtonPressed(71, 77, 89);
constexpr int kLockAnimationFrameMs = 50;

bool previewOn()
{
    return CConfig::getInstance()->isScrnPreveiewOpen();
}

} // namespace

CScrnWndWidget::CScrnWndWidget(int64_t wndID, CScrnWidgetData* pScrnData, QWidget* parent)
    : CGLWidgetBase(parent)
    , m_wndID(wndID)
    , m_pScrnData(pScrnData)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // The picture covers the item: nothing below it is painted again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bHover = !previewOn();
    m_pUnlockAmation = new CLockAnimation(this);
    calControlPos();
}

CScrnWndWidget::~CScrnWndWidget() = default; // the animation is a Qt child

void CScrnWndWidget::setWndToCur(bool cur)
{
    m_bWndSelected = cur;
    update();
}

// A snapshot of the three values a drag can alter, so that two moments can be compared with one
// test. No value means the model has no such window on that wall.
std::optional<CScrnWndWidget::Place> CScrnWndWidget::placeInModel(qint64 scrnID) const
{
    const std::optional<sScrnWnd> wnd = m_pScrnData->getScrnWnd(scrnID, m_wndID);
    if (!wnd)
        return std::nullopt;
    return Place{wnd->curPos, wnd->lastPos, wnd->bMax};
}

void CScrnWndWidget::noteManagerPlace(qint64 scrnID)
{
    // A description applied on the socket thread replaces the window whole:
    // the model differing from what the hand wrote last is the manager's.
    const std::optional<Place> now = placeInModel(scrnID);
    // Before the hand's first write there is nothing to compare with, so what the model holds
    // counts as the manager's. Example: the hand wrote x = 150 and a description then puts 300;
    // the two differ, 300 is remembered, and an abandoned drag goes back to 300, not to the place
    // at the press.
    if (now && (!m_handPlace || *now != *m_handPlace))
        m_managerPlace = now;
}

// Writes the dragged rectangle back over a description that came during the drag. The
// description's place has to be noted before that write, which would otherwise lose it, and the
// hand's place is read after it. The last place and the maximised flag stay as the description set
// them.
void CScrnWndWidget::keepHandOverDescription()
{
    if (!m_bPressed || !m_wndPosChanged)
        return;
    auto batch = m_pScrnData->lockBatch();
    noteManagerPlace(m_heldScrnID);
    m_pScrnData->setScrnWndPos(m_heldScrnID, m_wndID, m_movedRect);
    m_handPlace = placeInModel(m_heldScrnID);
}

void CScrnWndWidget::abandonHold()
{
    // Read first, because clearHold resets it. It decides the signal at the end: a call without a
    // hold tells nobody.
    const bool held = m_bPressed;
    if (m_wndPosChanged && m_handPlace && m_managerPlace) {
        // One step against the socket thread: a description that came after
        // the hand's last step is not undone.
        auto batch = m_pScrnData->lockBatch();
        const std::optional<Place> now = placeInModel(m_heldScrnID);
        if (now && *now == *m_handPlace) {
            // All three values go back, since a drag step also rewrites the last place and can
            // clear the maximised flag.
            m_pScrnData->setScrnWndPos(m_heldScrnID, m_wndID, m_managerPlace->curPos);
            m_pScrnData->setScrnWndLastPos(m_heldScrnID, m_wndID, m_managerPlace->lastPos);
            m_pScrnData->setScrnWndMax(m_heldScrnID, m_wndID, m_managerPlace->max);
        }
    }
    // Cleared before the signal, so that a receiver calling back in finds no hold. The model has
    // its place again by now, but the item's own geometry has not been touched.
    clearHold();
    if (!held)
        return;
    update();
    emit holdAbandoned(m_wndID);
}

// Forgets the hold without touching the model. Putting values back is the part of abandonHold and
// has to come first, because the places it needs are dropped here.
void CScrnWndWidget::clearHold()
{
    m_bPressed = false;
    m_wndPosChanged = false;
    m_movedRect = QRectF();
    m_bDoblClick = false;
    m_heldScrnID = 0;
    m_managerPlace.reset();
    m_handPlace.reset();
}

void CScrnWndWidget::calControlPos()
{
    m_zones = ScrnWndGeometry::calControlPos(width(), height());
}

void CScrnWndWidget::resizeEvent(QResizeEvent* event)
{
    // Also without a GL context (offscreen tests), the zones follow the size.
    calControlPos();
    CGLWidgetBase::resizeEvent(event);
}

void CScrnWndWidget::resizeGL(int w, int h)
{
    calControlPos();
    CGLWidgetBase::resizeGL(w, h);
}

bool CScrnWndWidget::anyButtonHovered() const
{
    return m_bAtMaxBtnArea || m_bAtCloseBtnArea || m_bAtLockBtnArea || m_bAtVolumeBtnArea;
}

// The hover flags come from the last hoverTest. With one of them set the answer is handleNone, for
// which mouseMoveEvent drags nothing; that is how a press on a title button stays a click.
int CScrnWndWidget::hitTest(const QPoint& pos) const
{
    return ScrnWndGeometry::hitTest(m_zones, size(), pos, anyButtonHovered());
}

void CScrnWndWidget::hoverTest(const QPointF& posF)
{
    m_bHover = true;
    const QPoint pos = posF.toPoint();
    const int flag = hitTest(pos);
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // A locked item reacts only at the round unlock picture, so the distance from the centre is
    // tested and not the square. In a 200 x 200 item the radius is 42: the point (130, 130) lies
    // in the square but 42.4 px from the centre, hence outside.
    if (m_pScrnData->isScrnWndLock(scrnID, m_wndID)) {
        const int radius = m_zones.unlockBtn.width() / 2;
        const QPointF centre(width() / 2.0, height() / 2.0);
        const QPointF d = posF - centre;
        const bool onUnlock = std::sqrt(d.x() * d.x() + d.y() * d.y()) <= radius;
        if (onUnlock != m_bAtUnlockBtnArea) {
            m_bAtUnlockBtnArea = onUnlock;
            update();
        }
        setOverrideCursorShape(Qt::ArrowCursor);
        return;
    }

    // Decides about the cursor alone: the title keeps the arrow, though a press there still drags
    // the window.
    bool onTitle = m_zones.title.adjusted(0, 0, -3, 0).contains(pos) && flag == handleIn;
    bool* const flags[] = {&m_bAtVolumeBtnArea, &m_bAtLockBtnArea, &m_bAtMaxBtnArea, &m_bAtCloseBtnArea};
    const QRect areas[] = {m_zones.volumeBtn, m_zones.lockBtn, m_zones.maxBtn, m_zones.closeBtn};
    bool onButton = false;
    // A flag is written only when it changes, so pointer moves within one button ask for no
    // repaint.
    for (int i = 0; i < 4; ++i) {
        const bool in = areas[i].contains(pos);
        if (in) {
            onButton = true;
            onTitle = false;
        }
        if (*flags[i] != in) {
            *flags[i] = in;
            update();
        }
    }

    Qt::CursorShape shape = Qt::ArrowCursor;
    // The flag was taken before the loop above refreshed the button flags, so onButton has to be
    // asked as well. Without it the first step onto a button would show the move cursor.
    if (!onTitle && !onButton) {
        switch (flag) {
        case handleMiddleLeft:
        case handleMiddleRight:
            shape = Qt::SizeHorCursor;
            break;
        case handleTopMiddle:
        case handleBottomMiddle:
            shape = Qt::SizeVerCursor;
            break;
        case handleTopLeft:
        case handleBottomRight:
            shape = Qt::SizeFDiagCursor;
            break;
        case handleBottomLeft:
        case handleTopRight:
            shape = Qt::SizeBDiagCursor;
            break;
        case handleIn:
            shape = Qt::SizeAllCursor;
            break;
        default:
            break;
        }
    }
    setOverrideCursorShape(shape);
}

void CScrnWndWidget::mousePressEvent(QMouseEvent* event)
{
    // A hold still on never got its release; the right button opens the
    // window menu, which takes the release: either way that drag is over.
    if (m_bPressed && event->button() != Qt::MiddleButton)
        abandonHold();
    if (m_pScrnData->isCurLoopStart()) {
        event->ignore();
        return;
    }
    event->accept();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // Only the left button starts a hold. The place the model has now is what an abandoned drag
    // returns to, unless a description changes it on the way.
    if (event->button() == Qt::LeftButton) {
        clearHold();
        m_bPressed = true;
        m_heldScrnID = scrnID;
        m_managerPlace = placeInModel(scrnID);
    }
    // Other buttons leave before the press data below is overwritten, so a middle click during a
    // left drag does not shift the drag's origin.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;

    // Global coordinates, because the item itself moves during the drag and local ones would shift
    // with it. Each later step starts again from this point and rectangle, so rounding does not
    // add up over the steps.
    m_pressPos = event->globalPos();
    m_pressRect = m_pScrnData->getScrnWndPos(scrnID, m_wndID);
    m_mouseFlag = hitTest(event->pos());

    if (m_pLayerOperation) {
        // The windows go in first and in list order, because mouseMoveEvent names the dragged one
        // by its index in that list. The split cells follow.
        std::vector<QRectF> rects;
        for (const sScrnWnd& wnd : m_pScrnData->getScrnWnd(scrnID))
            rects.push_back(wnd.curPos);
        for (const QRect& cell : m_pScrnData->getSplitRect(scrnID))
            rects.push_back(QRectF(cell));
        m_pLayerOperation->initBackupLayerData(rects, float(m_pScrnData->getCurScrnScale()));
    }

    emit curWndChanged(m_wndID);
    // Fixes the aspect for the whole drag. Taken from the running rectangle, it would drift with
    // the rounding to whole pixels.
    _wRatio = m_pressRect.width();
    _hRatio = m_pressRect.height();
    if (event->button() == Qt::RightButton)
        emit curWndRightBtnClick(m_wndID);
}

void CScrnWndWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The release went elsewhere, a loop took the wall, or another wall is
    // shown: the drag is over.
    if (m_bPressed
        && (!(event->buttons() & Qt::LeftButton) || m_pScrnData->isCurLoopStart()
            || m_pScrnData->getCurScrnID() != m_heldScrnID))
        abandonHold();
    if (m_pScrnData->isCurLoopStart()) {
        event->ignore();
        return;
    }
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (m_pScrnData->isScrnWndLock(scrnID, m_wndID) || !(event->buttons() & Qt::LeftButton) || !m_bPressed) {
        hoverTest(event->localPos());
        return;
    }
    const double scale = m_pScrnData->getCurScrnScale();
    if (scale <= 0)
        return;
    // Screen travel becomes wall pixels: at a scale of 0.25, 50 px of mouse are 200 wall pixels.
    // The check above keeps a scale of zero out of the division.
    const double dx = (event->globalPos().x() - m_pressPos.x()) / scale;
    const double dy = (event->globalPos().y() - m_pressPos.y()) / scale;
    const bool keep = m_pScrnData->GetWndIsKeepWHRatio(scrnID, m_wndID);
    const double k = _hRatio > 0 ? _wRatio / _hRatio : 1.0;
    const QRectF moved = dragRect(m_mouseFlag, m_pressRect, dx, dy, m_pScrnData->getScrnSize(scrnID), keep, k);
    if (m_mouseFlag == handleNone)
        return;

    QRectF newRect = QRectF(moved.toRect());
    const QRectF curPos = m_pScrnData->getScrnWndPos(scrnID, m_wndID);
    // Travel that rounds to the rectangle already in the model ends here and does not set
    // m_wndPosChanged, so a plain click sends no move on release.
    if (newRect == curPos)
        return;

    // Snapping is for moves of the whole window; a resize keeps what dragRect gave. The snapped
    // copy is taken over only when the call returns true.
    if (m_mouseFlag == handleIn && m_pLayerOperation) {
        int index = 0;
        const QList<sScrnWnd> wnds = m_pScrnData->getScrnWnd(scrnID);
        const qint64 curWnd = m_pScrnData->getCurWndID();
        for (int i = 0; i < wnds.size(); ++i) {
            if (wnds.at(i).wndID == curWnd) {
                index = i;
                break;
            }
        }
        QRectF snapped = newRect;
        if (m_pLayerOperation->moveLayerAttraction(dx, dy, index, snapped))
            newRect = snapped;
    }
    wndPosChanged(newRect, curPos, true);
    emit curWndChanged(m_wndID);
}

// Brings the item, m_movedRect and the model to a new rectangle together. With checkMax a
// maximised window loses that flag, as a drag needs; maxRestore passes false when it has just set
// the flag.
void CScrnWndWidget::wndPosChanged(const QRectF& newRect, const QRectF& lastRect, bool checkMax)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    setGeometry(m_pScrnData->scale(newRect).toRect());
    m_movedRect = newRect;
    {
        // One step against the socket thread: a description read since the
        // hand's last step is kept before the hand writes over it.
        auto batch = m_pScrnData->lockBatch();
        // When the release runs maxRestore, m_bPressed is already off, so that change is not
        // recorded as a step of the hand.
        if (m_bPressed)
            noteManagerPlace(scrnID);
        if (checkMax && m_pScrnData->isScrnWndMax(scrnID, m_wndID))
            m_pScrnData->setScrnWndMax(scrnID, m_wndID, false);
        m_pScrnData->setScrnWndPos(scrnID, m_wndID, newRect);
        m_pScrnData->setScrnWndLastPos(scrnID, m_wndID, lastRect);
        // Read back from the model, not put together from the arguments, so that later comparisons
        // are with exactly what the model holds.
        if (m_bPressed)
            m_handPlace = placeInModel(scrnID);
    }
    m_wndPosChanged = true;
}

void CScrnWndWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Nothing is sent for a drag on a wall a loop took or that is no longer
    // shown.
    if (m_bPressed && (m_pScrnData->isCurLoopStart() || m_pScrnData->getCurScrnID() != m_heldScrnID))
        abandonHold();
    if (m_pScrnData->isCurLoopStart()) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::RightButton)
        return;
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_bPressed = false;
    // Queued at the canvas: told on every road out of here.
    const auto released = qScopeGuard([this] {
        clearHold();
        emit curWndReleased(m_wndID);
    });
    const QPoint pos = event->pos();
    // A button click needs both tests. Hover is not followed during a drag, so a drag that ends
    // over a button zone triggers nothing, and the zone test drops a press on a button that is
    // released elsewhere.
    if (m_bAtVolumeBtnArea && m_zones.volumeBtn.contains(pos)) {
        emit SigSetWndSingalVolume(m_wndID);
        return;
    }
    if (m_bAtUnlockBtnArea && m_zones.unlockBtn.contains(pos)) {
        emit curWndLockChanged();
        return;
    }
    if (m_bAtLockBtnArea && m_zones.lockBtn.contains(pos)) {
        emit curWndLockChanged();
        return;
    }
    if (m_bAtCloseBtnArea && m_zones.closeBtn.contains(pos)) {
        emit delWnd(m_wndID);
        return;
    }
    // Going through wndPosChanged, maxRestore sets m_wndPosChanged, so the block below announces a
    // maximise or restore just like a drag.
    if (m_bDoblClick || (m_bAtMaxBtnArea && m_zones.maxBtn.contains(pos))) {
        m_bDoblClick = false;
        maxRestore();
        hoverTest(event->localPos());
    }
    if (m_wndPosChanged) {
        m_wndPosChanged = false;
        // A description read while the button was down may have put the
        // model's rectangle back: the move goes out as dragged.
        const qint64 scrnID = m_pScrnData->getCurScrnID();
        if (m_pScrnData->getScrnWndPos(scrnID, m_wndID) != m_movedRect)
            m_pScrnData->setScrnWndPos(scrnID, m_wndID, m_movedRect);
        emit curWndChanged(m_wndID);
        emit curWndPosChanged(m_wndID);
        update();
    }
}

void CScrnWndWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_pScrnData->isCurLoopStart()) {
        event->ignore();
        return;
    }
    const bool locked = m_pScrnData->isScrnWndLock(m_pScrnData->getCurScrnID(), m_wndID);
    if (event->button() == Qt::LeftButton && !locked) {
        const int flag = hitTest(event->pos());
        if (!m_zones.title.contains(event->pos()) && (flag == handleIn || flag == handleNone)) {
            // Only a mark: the maximise waits for the release that follows. The event must not
            // reach the base class, whose default handles it as a press; mousePressEvent calls
            // clearHold, which would wipe the mark.
            m_bDoblClick = true;
            event->accept();
            return;
        }
        m_bDoblClick = false;
    }
    // In the title or on a locked window the second click goes on as an ordinary press, so it can
    // start a drag or hit a button again.
    QWidget::mouseDoubleClickEvent(event);
}

void CScrnWndWidget::leaveEvent(QEvent* event)
{
    // A window shown under the pointer (a toast of another client's change)
    // may take the pointer from the item while the button is still down on
    // it: the drag goes on, and the release still comes here.
    if (m_bPressed && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        abandonHold(); // the release went elsewhere
    // No repaint is asked for this flag itself. It is part of lookKey, so the next renderTick
    // notices the change.
    m_bHover = false;
    setOverrideCursorShape(Qt::ArrowCursor);
    if (anyButtonHovered() || m_bAtUnlockBtnArea) {
        m_bAtMaxBtnArea = m_bAtCloseBtnArea = m_bAtLockBtnArea = m_bAtVolumeBtnArea = m_bAtUnlockBtnArea = false;
        update();
    }
    CGLWidgetBase::leaveEvent(event);
}

void CScrnWndWidget::changeEvent(QEvent* event)
{
    // A disabled item gets no release: it is no longer under the hand.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        abandonHold();
    CGLWidgetBase::changeEvent(event);
}

// Switches between the full wall and the last place. On a 3840 x 2160 wall, a window whose last
// place is 960 x 540 at (100, 100) goes to the full size at the origin; the last place is passed
// on unchanged, so the next call returns to it. The signals for the change come from
// mouseReleaseEvent.
void CScrnWndWidget::maxRestore()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const QRectF lastPos = m_pScrnData->getScrnWndLastPos(scrnID, m_wndID);
    // The full wall need not have the window's aspect, so the aspect lock is dropped in both
    // directions.
    if (m_pScrnData->GetWndIsKeepWHRatio(scrnID, m_wndID))
        m_pScrnData->SetWndIsKeepWHRatio(scrnID, m_wndID, false);
    if (m_pScrnData->isScrnWndMax(scrnID, m_wndID)) {
        m_pScrnData->setScrnWndMax(scrnID, m_wndID, false);
        wndPosChanged(lastPos, lastPos, true);
    } else {
        const QSize wall = m_pScrnData->getScrnSize(scrnID);
        m_pScrnData->setScrnWndMax(scrnID, m_wndID, true);
        wndPosChanged(QRectF(0, 0, wall.width(), wall.height()), lastPos, false);
    }
}

// The model is switched first and the animation is only show, so an item too small for the lock
// picture is locked or unlocked all the same. Unlocking plays the animation forward, locking
// backward.
void CScrnWndWidget::startUnAndLockAnimation()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const bool wasLocked = m_pScrnData->isScrnWndLock(scrnID, m_wndID);
    m_pScrnData->setScrnWndLock(scrnID, m_wndID, !wasLocked);
    if (m_zones.unlockBtn.isEmpty())
        return;
    // While this is on, getLockPicPath gives an empty path and the still lock picture is left out
    // beside the moving one.
    m_bAmation = true;
    if (wasLocked)
        m_pUnlockAmation->startAnimation(kLockAnimationFrameMs);
    else
        m_pUnlockAmation->reverseAnimation(kLockAnimationFrameMs);
    // A rebuild or a push may destroy the item (and its animation) while the
    // animation runs its own event loop: nothing of the item is touched then.
    QPointer<CScrnWndWidget> self(this);
    QPointer<CLockAnimation> animation(m_pUnlockAmation);
    const int result = animation->exec();
    if (!self)
        return;
    if (result == 0)
        m_bAmation = false;
    update();
}

// False in one case: previews run and the item is neither under the pointer nor selected.
bool CScrnWndWidget::hasTitleBack() const
{
    return !(previewOn() && !m_bHover && !m_bWndSelected);
}

QString CScrnWndWidget::getLockPicPath() const
{
    if (m_zones.unlockBtn.isEmpty() || m_bAmation)
        return QString();
    return m_bAtUnlockBtnArea ? QStringLiteral(":/res/res/image/wndtitle/unlock0.svg")
                              : QStringLiteral(":/res/res/image/wndtitle/unlock.svg");
}

void CScrnWndWidget::setAwaited(bool awaited)
{
    if (awaited == m_awaited)
        return;
    m_awaited = awaited;
    update();
}

// Packs the states the painting depends on into bytes, so that one comparison tells whether the
// cached picture still holds. A new state read by composeInto or paintOsdAndBorder has to be added
// here, or a change of it alone brings no new picture.
QByteArray CScrnWndWidget::lookKey(bool preview, qint64 signalID) const
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << preview << qint64(signalID) << m_pScrnData->GetSignalRight(scrnID, m_wndID)
        << m_pScrnData->getSignalIsOnline(scrnID, m_wndID) << m_pScrnData->isScrnWndLock(scrnID, m_wndID)
        << m_pScrnData->isScrnWndMax(scrnID, m_wndID) << m_pScrnData->IsAudioOutputWnd(scrnID, m_wndID)
        << m_pScrnData->getWndIndex(scrnID, m_wndID) << m_pScrnData->getSignalName(scrnID, m_wndID) << m_bHover
        << m_bWndSelected << m_bPressed << m_bAmation << m_bAtMaxBtnArea << m_bAtCloseBtnArea << m_bAtLockBtnArea
        << m_bAtVolumeBtnArea << m_bAtUnlockBtnArea << m_awaited;
    return key;
}

void CScrnWndWidget::renderTick()
{
    if (!isShownOnScreen())
        return;
    const qint64 signalID = m_pScrnData->getSignalID(m_pScrnData->getCurScrnID(), m_wndID);
    const bool preview = previewOn();
    // The serial tells of a new frame without fetching it. Without previews it is 0, and only the
    // look or the size can then cause a repaint.
    const quint64 serial = preview ? CFrame::getInstance()->frameSerial(signalID) : 0;
    if (serial == m_tickSerial && !m_picture.isNull() && m_picture.size() == size()
        && lookKey(preview, signalID) == m_lookKey)
        return;
    m_tickSerial = serial;
    update();
}

QImage CScrnWndWidget::composePicture()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 signalID = m_pScrnData->getSignalID(scrnID, m_wndID);
    const bool preview = previewOn();
    // An item without any extent still gets a 1 x 1 picture, since a painter cannot open on an
    // empty image.
    const QSize pictureSize = size().expandedTo(QSize(1, 1));
    // The frame is asked at item size and in the texture's format: the
    // decoder scales and converts once, here.
    const QImage::Format format = opaquePictureFormat();
    if (m_blank.size() != pictureSize || m_blank.format() != format) {
        m_blank = QImage(pictureSize, format);
        m_blank.fill(Qt::black);
    }
    QImage frame = m_frame.size() == pictureSize && m_frame.format() == format ? m_frame : m_blank;
    bool gotFrame = preview && CFrame::getInstance()->getImage(signalID, &frame);
    // The cache key of the image stands for its content in the comparison below; 0 means no frame.
    qint64 frameKey = gotFrame ? frame.cacheKey() : 0;
    // The signal is compared too, so a window switched to another signal does not keep showing the
    // old one's picture.
    if (!gotFrame && preview && signalID == m_frameSignalID && !m_frame.isNull()) {
        // The stream has no picture while it (re)opens: after the wall was
        // not shown for a while, or when its source broke. The window keeps
        // this signal's last frame until the first new one comes, instead of
        // going black for the time of the stream's open.
        if (m_frame.size() != pictureSize || m_frame.format() != format)
            m_frame = m_frame.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(format);
        // The rescaled frame was stored in m_frame, so its key stays the same on the next call.
        // Scaling a fresh copy each time would give a new key and a new composition for every
        // paint.
        frame = m_frame;
        frameKey = m_frame.cacheKey();
        gotFrame = true;
    }
    const QByteArray look = lookKey(preview, signalID);
    if (!m_picture.isNull() && m_picture.size() == pictureSize && frameKey == m_frameKey && look == m_lookKey)
        return m_picture;
    // Without a frame the kept one is dropped as well. Switching previews off therefore also ends
    // the holding of the last picture.
    m_frame = gotFrame ? frame : QImage();
    m_frameKey = frameKey;
    m_frameSignalID = gotFrame ? signalID : 0;
    m_lookKey = look;
    // Shares its pixels with m_frame or m_blank until the painter opens. The title and border then
    // land on a copy, and the kept frame stays bare for reuse.
    QImage picture = gotFrame ? frame : m_blank;
    composeInto(picture, preview, gotFrame);
    m_picture = picture;
    return m_picture;
}

void CScrnWndWidget::composeInto(QImage& picture, bool preview, bool)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    QPainter painter(&picture); // detaches from the stream's shared frame
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int right = m_pScrnData->GetSignalRight(scrnID, m_wndID);
    const bool online = m_pScrnData->getSignalIsOnline(scrnID, m_wndID);
    const bool noView = right == e_hide || right == e_none;
    const QRect all = rect();
    // The order of the cases matters: missing rights cover even a live frame with black, then come
    // the flat colours used without previews, then black for an offline signal. With previews on,
    // rights given and the signal online, nothing is filled and the frame shows.
    if (noView) {
        painter.fillRect(all, Qt::black);
    } else if (!preview) {
        painter.fillRect(all, online ? QColor(31, 46, 77) : QColor(54, 58, 64));
    } else if (!online) {
        painter.fillRect(all, Qt::black);
    }
    if (!online || noView) {
        QString text;
        QColor textColour = Qt::white;
        if (right == e_none) {
            text = tr("请大屏查看");
        } else if (right == e_hide) {
            text = tr("无权限查看");
        } else if (!m_pScrnData->isScrnWndLock(scrnID, m_wndID)) {
            // A locked window gets no text of its own here. The text size then stays invalid, and
            // placeholderRects centres the icon alone.
            text = tr("无信号");
            if (preview)
                textColour = QColor(153, 153, 153);
        }
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSize(20);
        painter.setFont(font);
        const QString icon = QStringLiteral(":/res/res/image/signal/nosignal.svg");
        const QSizeF textSize = text.isEmpty() ? QSizeF() : QSizeF(painter.fontMetrics().size(Qt::TextSingleLine, text));
        // The text beside its icon, never over it.
        const ScrnWndGeometry::PlaceholderRects place =
            ScrnWndGeometry::placeholderRects(QRectF(all.adjusted(1, 1, -1, -1)), SvgIcon::naturalSize(icon), textSize);
        if (!place.icon.isEmpty())
            SvgIcon::paint(&painter, icon, place.icon);
        if (!text.isEmpty()) {
            painter.setPen(textColour);
            painter.drawText(place.text, Qt::AlignCenter, text);
        }
    }
    paintOsdAndBorder(painter);
}

void CScrnWndWidget::paintOsdAndBorder(QPainter& painter)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // A window awaiting the manager's answer says so in its title, previews or not.
    const bool awaited = m_awaited;
    // Leaving here also skips the lock shade, the border and the buttons, so such a preview shows
    // nothing but its picture.
    if (!hasTitleBack() && !awaited)
        return;
    QLinearGradient gradient(m_zones.title.topLeft(), m_zones.title.bottomLeft());
    QColor top = kTitleColor;
    QColor bottom = kTitleColor;
    bottom.setAlphaF(0.1);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(m_zones.title, gradient);

    // The signal name goes in last, so a percent mark with a digit inside a name is not taken for
    // a place to fill.
    QString title = tr("窗口")
                    + QStringLiteral("%1 (%2)")
                          .arg(m_pScrnData->getWndIndex(scrnID, m_wndID))
                          .arg(m_pScrnData->getSignalName(scrnID, m_wndID));
    // Opened while the manager was slow: shown as asked until it answers.
    if (awaited)
        title += QStringLiteral(" - ") + tr("管理设备尚未应答");
    painter.setPen(QPen(Qt::white, 1));
    QFont font = painter.font();
    font.setBold(false);
    font.setPointSize(9);
    painter.setFont(font);
    QRect textRect = m_zones.title.adjusted(4, 0, 0, 0);
    // The text ends 4 px before the volume button and is cut there: in an item 200 px wide it runs
    // from x = 4 to 113.
    textRect.setRight(m_zones.volumeBtn.left() - 4);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);

    const bool locked = m_pScrnData->isScrnWndLock(scrnID, m_wndID);
    if (locked) {
        // The half opacity must not outlast the shade, or the lock picture and the border would
        // come out faint too.
        painter.save();
        painter.setOpacity(0.5);
        painter.fillRect(rect(), Qt::black);
        painter.restore();
        const QString lockPic = getLockPicPath();
        if (lockPic.isEmpty())
            return;
        SvgIcon::paint(&painter, lockPic, QRectF(m_zones.unlockBtn));
    }

    painter.setPen(QPen(m_bWndSelected ? kBorderSelected : kBorderNormal, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    // The title buttons of a locked window are not drawn, in step with hoverTest, which does not
    // follow them either.
    if (locked)
        return;

    // The icon box has the height of the title, 25 px, and is centred on the 19 px button, so it
    // reaches 3 px past it on each side. The hover colour fills the button area alone.
    const int side = m_zones.title.height();
    auto paintButton = [&](const QRect& area, bool hovered, const QColor& hover, const QColor& pressed, const QString& icon) {
        if (hovered)
            painter.fillRect(area, m_bPressed ? pressed : hover);
        QRectF box(0, 0, side, side);
        box.moveCenter(QRectF(area).center());
        SvgIcon::paint(&painter, icon, box);
    };
    paintButton(m_zones.closeBtn, m_bAtCloseBtnArea, kCloseHover, kClosePressed, QStringLiteral(":/res/res/image/wndtitle/close.svg"));
    paintButton(m_zones.maxBtn, m_bAtMaxBtnArea, kButtonHover, kButtonPressed,
                m_pScrnData->isScrnWndMax(scrnID, m_wndID) ? QStringLiteral(":/res/res/image/wndtitle/restore.svg")
                                                           : QStringLiteral(":/res/res/image/wndtitle/max.svg"));
    paintButton(m_zones.lockBtn, m_bAtLockBtnArea, kButtonHover, kButtonPressed, QStringLiteral(":/res/res/image/wndtitle/lock.svg"));
    const qint64 signalID = m_pScrnData->getSignalID(scrnID, m_wndID);
    if (!CIpcSignalSource::getInstance()->ipcSignalIsExist(signalID)) {
        paintButton(m_zones.volumeBtn, m_bAtVolumeBtnArea, kButtonHover, kButtonPressed,
                    m_pScrnData->IsAudioOutputWnd(scrnID, m_wndID) ? QStringLiteral(":/res/res/image/wndtitle/volume_output.svg")
                                                                  : QStringLiteral(":/res/res/image/wndtitle/volume.svg"));
    }
}

// Does nothing until there is a texture. A repaint with frame and look unchanged uploads the
// cached picture again without composing it.
void CScrnWndWidget::paintGL()
{
    if (!m_pTexture)
        return;
    glClear(GL_COLOR_BUFFER_BIT);
    // One texture per item: the base keeps its storage while the size stays.
    uploadPicture(composePicture());
    drawPicture();
}

// The same picture for a plain painter. It already has the item's size, so it is drawn unscaled at
// the origin.
void CScrnWndWidget::paintPicture(QPainter& painter)
{
    painter.drawImage(0, 0, composePicture());
}
