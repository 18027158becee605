/*
 * Draws the wall scaled to fit and turns mouse and drop events into edits of the shared wall data.
 * Each paint works out the frame, the scale and the channel rectangles anew, and the mouse code
 * tests against the rectangles left by the last paint, so changed data reaches the mouse only
 * after a repaint. Positions count from 0 here, while the channel numbers in signals count from 1.
 * A press picks the current channel and a handle, moves then edit that channel in wall units, and
 * the release ends the drag or leads to an unbind.
 */
#include "dialog/systemsetting/scrnmanage/cledpaintwidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "ui/ctooltips.h"
#include "dialog/systemsetting/common/wallcanvasparts.h"
#include "ui/cimagebutton.h"
#include "ui/overridecursor.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
using wallcanvas::notSet;

// Rounds because a drag divides pixel steps by the scale and so leaves fractions in the stored
// size.
QString sizeText(const sChannelInfo& channel)
{
    return QStringLiteral("%1*%2").arg(qRound(channel.w)).arg(qRound(channel.h));
}

// Cuts each of the four values to a whole number on its own, so a strip at x 10.7 starts at pixel
// 10.
QRectF intRect(qreal x, qreal y, qreal w, qreal h)
{
    return QRectF(int(x), int(y), int(w), int(h));
}


// Handles run clockwise from the top left corner: 1 top left, 2 top, 3 top right, 4 right, 5
// bottom right, 6 bottom, 7 bottom left, 8 left. 9 is the inside and 0 is no hit. Opposite handles
// share a cursor; hitTest() and dragStep() rely on the same numbers.
Qt::CursorShape shapeOf(int handle)
{
    switch (handle) {
    case 1:
    case 5:
        return Qt::SizeFDiagCursor;
    case 3:
    case 7:
        return Qt::SizeBDiagCursor;
    case 2:
    case 6:
        return Qt::SizeVerCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    case 9:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

CLedPaintWidget::CLedPaintWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_scrnData(scrnData)
    , m_pData(pData)
{
    // The button, title and tip members are null until this call, so it has to come before the
    // connect below.
    wallcanvas::setUpCanvas(this, parent, _returnBtn, _curScrnGroupName, m_pTips);
    connect(_returnBtn, &CImageButton::clicked, this, &CLedPaintWidget::sigReturn);
}

// A position out of range gives an empty rectangle, so callers may pass -1 for "no channel".
QRectF CLedPaintWidget::channelRect(int position) const
{
    return position >= 0 && position < int(vRectPosition.size()) ? vRectPosition[size_t(position)] : QRectF();
}


void CLedPaintWidget::updateLedPaint()
{
    // The old position may stand for another channel, or none, in the changed wall, so the
    // selection is dropped.
    m_nCurScrnIndex = -1;
    _curScrnGroupName->setText(QString::fromStdString(m_scrnData.scrnName));
    update();
}

void CLedPaintWidget::curChannelChanged(int channel)
{
    // The rectangles are empty until the first paint, so a number above their count is ignored
    // only once there are some. Otherwise the wall data decides, and a number without a channel,
    // such as 0, clears the selection.
    if (channel > int(vRectPosition.size()) && !vRectPosition.empty()) {
        return;
    }
    m_nCurScrnIndex = wallcanvas::channelNumbered(m_scrnData, channel) ? channel - 1 : -1;
    update();
}

// Fits the wall into the space inside the margins and keeps its proportions, so one scale serves
// both axes. A widget of 1140 by 644 leaves 1000 by 500; a wall of 7680 by 4320 has ratio 1.78,
// below 2, so the height limits it: about 889 by 500 pixels, scale about 0.116, frame at x 125.6,
// y 90.
void CLedPaintWidget::calControlPos()
{
    vRectPosition.clear();
    // Sizes of 0 from the manager: nothing to draw, nothing to divide.
    if (m_scrnData.scrnHeight <= 0 || m_scrnData.scrnWidth <= 0) {
        // The null frame makes paintEvent() stop, and with the rectangles cleared no mouse
        // position hits a channel.
        m_frameRect = QRectF();
        return;
    }
    const float availW = float(width() - 2 * m_nLeftSpace);
    const float availH = float(height() - m_nTopSpace - m_nBottomSpace);
    const float ratio = float(m_scrnData.scrnWidth) / float(m_scrnData.scrnHeight);
    float wallW = 0;
    float wallH = 0;
    if (availW / availH >= ratio) {
        wallH = availH;
        wallW = availH * ratio;
    } else {
        wallW = availW;
        wallH = availW / ratio;
    }
    m_frameRect = QRectF((availW - wallW) / 2 + m_nLeftSpace, (availH - wallH) / 2 + m_nTopSpace, wallW, wallH);
    m_fScale = qreal(wallW) / m_scrnData.scrnWidth;
    // Rectangles are added in channel order, so a position in one list is valid in the other.
    for (const sChannelInfo& c : m_scrnData.vChannelInfo) {
        vRectPosition.emplace_back(m_frameRect.x() + m_fScale * c.x, m_frameRect.y() + m_fScale * c.y, m_fScale * c.w,
                                   m_fScale * c.h);
    }
}

// The handles lie inside the channel: a 4 pixel square in each corner and strips between them. For
// a channel at 100, 100 of 200 by 100 pixels, the left strip is at 100, 104 and measures 4 by 92,
// and the bottom right square starts at 296, 196.
void CLedPaintWidget::updateMouseArea()
{
    const QRectF r = channelRect(m_nCurScrnIndex);
    const qreal a = MOUSEHANDLE_WIDTH;
    const qreal cx = r.x(), cy = r.y(), cw = r.width(), ch = r.height();
    m_leftArea = intRect(cx, cy + a, a, ch - 2 * a);
    m_leftTopArea = intRect(cx, cy, a, a);
    m_topArea = intRect(cx + a, cy, cw - 2 * a, a);
    m_rightArea = intRect(cx + cw - a, cy + a, a, ch - 2 * a);
    m_rightBottomArea = intRect(cx + cw - a, cy + ch - a, a, a);
    m_rightTopArea = intRect(cx + cw - a, cy, a, a);
    m_bottomArea = intRect(cx + a, cy + ch - a, cw - 2 * a, a);
    m_bottomLeftArea = intRect(cx, cy + ch - a, a, a);
}

int CLedPaintWidget::hitTest(const QPointF& point) const
{
    // Without a selection the handle areas still hold the last channel's values, so they must not
    // be tested.
    if (m_nCurScrnIndex < 0 || m_nCurScrnIndex >= int(vRectPosition.size())) {
        return 0;
    }
    const std::pair<const QRectF*, int> order[] = {{&m_leftArea, 8},     {&m_rightArea, 4},      {&m_topArea, 2},
                                                   {&m_bottomArea, 6},   {&m_leftTopArea, 1},    {&m_rightBottomArea, 5},
                                                   {&m_bottomLeftArea, 7}, {&m_rightTopArea, 3}};
    // The first match wins: where areas meet, an edge goes before a corner, and the inside counts
    // only when no handle was hit.
    for (const auto& area : order) {
        if (wallcanvas::containsClosed(*area.first, point)) {
            return area.second;
        }
    }
    return wallcanvas::containsClosed(vRectPosition[size_t(m_nCurScrnIndex)], point) ? 9 : 0;
}

int CLedPaintWidget::calPositionIndex(qreal x, qreal y) const
{
    // Channels may overlap after a drag. The current one is painted on top, so it is also tried
    // first; among the others the lowest position wins.
    const QPointF point(x, y);
    if (m_nCurScrnIndex >= 0 && m_nCurScrnIndex < int(vRectPosition.size())
        && wallcanvas::containsClosed(vRectPosition[size_t(m_nCurScrnIndex)], point)) {
        return m_nCurScrnIndex;
    }
    for (size_t p = 0; p < vRectPosition.size(); ++p) {
        if (wallcanvas::containsClosed(vRectPosition[p], point)) {
            return int(p);
        }
    }
    return -1;
}

void CLedPaintWidget::paintEvent(QPaintEvent*)
{
    calControlPos();
    if (m_frameRect.isNull()) {
        return;
    }
    // The handles come from the rectangles just computed, so this has to follow calControlPos().
    if (m_nCurScrnIndex >= 0) {
        updateMouseArea();
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(33, 35, 38), 1));
    painter.setBrush(QColor(33, 35, 38));
    painter.drawRect(m_frameRect);
    const int count = int(vRectPosition.size());
    // Plain channels are painted first, then the hovered one, then the current one, so that an
    // overlap never hides the selection.
    for (int p = 0; p < count; ++p) {
        if (p == m_nCurScrnIndex || p == m_nCurHoverIndex) {
            continue;
        }
        painter.setPen(QColor(87, 92, 102));
        painter.setBrush(QColor(54, 58, 64));
        painter.drawRect(vRectPosition[size_t(p)]);
        paintText(painter, p);
    }
    if (m_nCurHoverIndex >= 0 && m_nCurHoverIndex < count && m_nCurHoverIndex != m_nCurScrnIndex) {
        painter.setPen(QColor(97, 130, 224));
        painter.setBrush(QColor(54, 58, 64));
        painter.drawRect(vRectPosition[size_t(m_nCurHoverIndex)]);
        paintText(painter, m_nCurHoverIndex);
    }
    if (m_nCurScrnIndex >= 0 && m_nCurScrnIndex < count) {
        painter.setPen(QPen(QColor(97, 130, 224), 1));
        painter.setBrush(QColor(30, 41, 62));
        painter.drawRect(vRectPosition[size_t(m_nCurScrnIndex)]);
        paintText(painter, m_nCurScrnIndex);
    }
    // The delete icon goes on last, above the fills and texts, and only on a hovered channel with
    // a bound node.
    if (m_nCurHoverIndex >= 0 && m_nCurHoverIndex < count
        && !m_scrnData.vChannelInfo[size_t(m_nCurHoverIndex)].decoderIP.empty() && m_nDeleteState != e_DeleteNone) {
        const QRectF r = vRectPosition[size_t(m_nCurHoverIndex)];
        wallcanvas::paintDeleteIcon(painter, QRectF(r.right() - 5 - m_nDelImgW, r.top() + 5, m_nDelImgW, m_nDelImgH),
                                    m_nDeleteState);
    }
}

void CLedPaintWidget::paintText(QPainter& painter, int position)
{
    const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, position + 1);
    if (channel) {
        wallcanvas::paintChannelText(painter, vRectPosition[size_t(position)], *channel, position + 1,
                                     sizeText(*channel));
    }
}

// Tells whether the point is in the centred text box, and if so replaces it with the box's bottom
// right corner, where the tip goes. A channel of 300 by 100 pixels at 0, 0 has a box of 148 by 36
// at 76, 32, so the point becomes 224, 68. On a miss the point stays as it was.
bool CLedPaintWidget::isTextPaintPosition(int position, QPoint& point) const
{
    const QRectF r = channelRect(position);
    const int w = int(r.width());
    const int h = int(r.height());
    if (w <= 0 && h <= 0) {
        return false;
    }
    const int tw = w > 148 ? 148 : w - 8;
    const int th = h > 36 ? 36 : h - 8;
    const QRectF box(r.x() + (w - tw) / 2.0, r.y() + (h - th) / 2.0, tw, th);
    if (!box.contains(point)) {
        return false;
    }
    point = QPoint(int(box.right()), int(box.bottom()));
    return true;
}

// The binding is read from the hovered channel, so without a hover there is no hot spot. With a
// right edge at 300 and a top at 100, the spot covers x 256 to 296 and y 104 to 132.
bool CLedPaintWidget::lookDeletePosition(int position, qreal x, qreal y) const
{
    if (m_nCurHoverIndex < 0 || m_nCurHoverIndex >= int(m_scrnData.vChannelInfo.size())
        || m_scrnData.vChannelInfo[size_t(m_nCurHoverIndex)].decoderIP.empty()) {
        return false;
    }
    const QRectF r = channelRect(position);
    return x >= r.right() - 4 - m_nDelImgW && x <= r.right() - 4 && y >= r.top() + 4 && y <= r.top() + 4 + m_nDelImgH;
}

// Without a held press this follows the pointer: cursor, hover, delete icon and tip. Entering
// another channel only repaints; the icon state and the tip follow with the next move inside it.
void CLedPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bHandleRight) {
        return;
    }
    const QPointF pos = event->localPos();
    if (!m_bPressIsHold) {
        setOverrideCursorShape(shapeOf(hitTest(pos)));
        const int under = calPositionIndex(pos.x(), pos.y());
        if (under != m_nCurHoverIndex) {
            m_nCurHoverIndex = under;
            update();
        } else if (m_nCurHoverIndex >= 0) {
            const eDeleteState old = m_nDeleteState;
            if (lookDeletePosition(m_nCurHoverIndex, pos.x(), pos.y())) {
                // The hot spot lies inside the channel, so the move cursor set above has to be
                // replaced here.
                setOverrideCursorShape(Qt::ArrowCursor);
                m_nDeleteState = e_DeleteHover;
            } else {
                m_nDeleteState = e_DeleteNormal;
            }
            if (old != m_nDeleteState) {
                update();
            }
            QPoint corner = pos.toPoint();
            const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, m_nCurHoverIndex + 1);
            const QString ip = channel ? QString::fromStdString(channel->decoderIP) : QString();
            if (channel && isTextPaintPosition(m_nCurHoverIndex, corner) && !ip.isEmpty() && ip != notSet()) {
                m_pTips->setTipsText(ip, sizeText(*channel));
                QWidget* tipParent = m_pTips->parentWidget();
                // The tip may be a child of another widget, so the corner is converted to that
                // widget's coordinates. mapTo() requires it to be an ancestor of this one.
                m_pTips->move(tipParent && tipParent != this ? mapTo(tipParent, corner) : corner);
                m_pTips->show();
                m_pTips->raise();
            } else if (m_pTips->isVisible()) {
                m_pTips->hide();
            }
        } else if (m_pTips->isVisible()) {
            m_pTips->hide();
        }
    } else if (m_pTips->isVisible()) {
        m_pTips->hide();
    }
    // Equality means the left button alone: with a second button down the drag pauses.
    if (event->buttons() == Qt::LeftButton && m_bPressIsHold && m_nCurScrnIndex >= 0) {
        dragStep(event->globalPos());
    }
}

// Applies the pointer's step since the last call, not since the press. Pixels become wall units
// through the scale: 50 pixels at scale 0.125 are 400 units.
void CLedPaintWidget::dragStep(const QPointF& globalPos)
{
    sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, m_nCurScrnIndex + 1);
    if (!channel || m_fScale <= 0) {
        return;
    }
    const qreal wallW = m_scrnData.scrnWidth;
    const qreal wallH = m_scrnData.scrnHeight;
    qreal L = channel->x, T = channel->y, R = channel->x + channel->w, B = channel->y + channel->h;
    const qreal dx = (globalPos.x() - m_pressPos.x()) / m_fScale;
    const qreal dy = (globalPos.y() - m_pressPos.y()) / m_fScale;
    // Stored even when an edge is stopped below, so overshoot is forgotten and the edge moves
    // again as soon as the pointer turns back.
    m_pressPos = globalPos;
    // A corner handle sets two of these flags: 1 moves the left and the top edge together.
    const bool left = m_mouseFlag == 1 || m_mouseFlag == 7 || m_mouseFlag == 8;
    const bool right = m_mouseFlag == 3 || m_mouseFlag == 4 || m_mouseFlag == 5;
    const bool top = m_mouseFlag == 1 || m_mouseFlag == 2 || m_mouseFlag == 3;
    const bool bottom = m_mouseFlag == 5 || m_mouseFlag == 6 || m_mouseFlag == 7;
    if (m_mouseFlag == 9) {
        // A move keeps the size. On a wall 1920 wide, a channel 960 wide at 900 dragged by 200
        // would reach 2060, so it stops at 960.
        L = std::max<qreal>(L + dx, 0);
        T = std::max<qreal>(T + dy, 0);
        if (L + channel->w > wallW) {
            L = wallW - channel->w;
        }
        if (T + channel->h > wallH) {
            T = wallH - channel->h;
        }
        R = L + channel->w;
        B = T + channel->h;
    } else {
        // Each edge follows the pointer inside the wall; the minimum size
        // then moves the same edge.
        if (top) {
            T = std::max<qreal>(T + dy, 0);
            if (B - T < MIN_H) {
                T = B - MIN_H;
            }
        }
        if (bottom) {
            B = std::min(B + dy, wallH);
            if (B - T < MIN_H) {
                B = T + MIN_H;
            }
        }
        if (left) {
            L = std::max<qreal>(L + dx, 0);
            if (R - L < MIN_W) {
                L = R - MIN_W;
            }
        }
        if (right) {
            R = std::min(R + dx, wallW);
            if (R - L < MIN_W) {
                R = L + MIN_W;
            }
        }
        // The minimum may have pushed an edge past the wall: shift the
        // channel back inside, keeping its size.
        const qreal shiftX = L < 0 ? -L : (R > wallW ? std::max(wallW - R, -L) : 0);
        // For example, a channel 40 high at y 0 dragged by its top edge gets T = 40 - 75 = -35;
        // the shift of 35 makes it 0 to 75. At the lower edge the shift is limited so that T does
        // not go below 0.
        const qreal shiftY = T < 0 ? -T : (B > wallH ? std::max(wallH - B, -T) : 0);
        L += shiftX;
        R += shiftX;
        T += shiftY;
        B += shiftY;
    }
    const QRectF before(channel->x, channel->y, channel->w, channel->h);
    const QRectF after(L, T, R - L, B - T);
    // A step that changes nothing, or a press that hit no handle, sends no signal.
    if (m_mouseFlag == 0 || before == after) {
        return;
    }
    channel->x = L;
    channel->y = T;
    channel->w = R - L;
    channel->h = B - T;
    // Sent for changed geometry as well as for a new selection, so that a listener can read the
    // values again.
    emit sigCurChannelClicked(m_nCurScrnIndex + 1);
    update();
}

void CLedPaintWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_bHandleRight) {
        return;
    }
    const QPointF pos = event->localPos();
    const int p = calPositionIndex(pos.x(), pos.y());
    if (p < 0) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The hot spot comes before selection and dragging. The hold flag stays false here, which
        // is what the release checks before it unbinds.
        if (lookDeletePosition(p, pos.x(), pos.y())) {
            m_nDeleteState = e_DeleteDown;
            update();
            return;
        }
        m_bPressIsHold = true;
        m_pressPos = event->globalPos();
        // Tested against the channel current before this press. On another channel the result is
        // normally 0, so the first press selects and the next one drags.
        m_mouseFlag = hitTest(pos);
        if (p != m_nCurScrnIndex) {
            m_nCurScrnIndex = p;
            emit sigCurChannelClicked(p + 1);
            update();
        }
    } else if (event->button() == Qt::RightButton && event->modifiers() == Qt::ControlModifier) {
        const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, p + 1);
        const qint64 devID = channel ? channel->decoderID : 0;
        // An unbound channel has the id -1, so nothing is asked for it.
        if (devID >= 1) {
            emit SigSetBlackoutParam(devID);
        }
    }
}

void CLedPaintWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_bHandleRight || event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF pos = event->localPos();
    const int p = calPositionIndex(pos.x(), pos.y());
    // A hold means the press began on a channel outside the hot spot, so ending such a drag over
    // the icon does not unbind.
    if (p >= 0 && !m_bPressIsHold && lookDeletePosition(p, pos.x(), pos.y())) {
        deleteDecoderFlg(p);
        update();
    }
    m_bPressIsHold = false;
}

void CLedPaintWidget::deleteDecoderFlg(int position)
{
    CDeleteConfirmDlg confirm(tr("删除绑定节点"), tr("是否删除所选绑定节点?"), this);
    // The dialog runs its own event loop, in which the channel list may change, so the position is
    // checked afterwards and the reference is taken only then.
    if (confirm.exec() != 1 || position >= int(m_scrnData.vChannelInfo.size())) {
        return;
    }
    sChannelInfo& channel = m_scrnData.vChannelInfo[size_t(position)];
    // The node has to be released while its id is still in the channel; the lines below overwrite
    // it.
    if (m_pData && channel.decoderID > 0) {
        m_pData->deleteSingleUsedDecoderBind(channel.decoderID);
    }
    channel.decoderID = -1;
    channel.decoderIP.clear();
    update();
    emit sigUpdateDecoderList();
}

void CLedPaintWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_bHandleRight) {
        // Qt delivers the later move and drop events only when the enter event is accepted.
        event->acceptProposedAction();
    }
}

void CLedPaintWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_bHandleRight) {
        return;
    }
    const int p = calPositionIndex(event->posF().x(), event->posF().y());
    // The target under the pointer becomes the current channel, and between channels there is
    // none. No signal is sent for this.
    if (p != m_nCurScrnIndex) {
        m_nCurScrnIndex = p;
        update();
    }
}

void CLedPaintWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    // This also drops a selection made before the drag came in.
    m_nCurScrnIndex = -1;
    update();
}

void CLedPaintWidget::dropEvent(QDropEvent* event)
{
    event->accept();
    if (!m_bHandleRight) {
        return;
    }
    const int p = calPositionIndex(event->posF().x(), event->posF().y());
    // When no node was bound, the wall is unchanged and neither repaint nor signal is needed. Qt
    // sends no leave event after a drop, so the target stays the current channel.
    if (p < 0
        || !wallcanvas::bindDroppedNode(*event->mimeData(), m_scrnData, m_scrnData.vChannelInfo[size_t(p)], m_pData)) {
        return;
    }
    update();
    emit sigUpdateDecoderList();
}
