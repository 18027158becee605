/*
 * Lets the operator move and resize a crop rectangle over the picture of a signal and reports the
 * result in source pixels. initPicSize fits the source into the widget and derives the scale and
 * picture area that painting and dragging rely on, so it has to come first. A move without a
 * button picks the zone under the pointer, a press freezes the start point and rectangle, and
 * later moves work out a new rectangle from those and emit cropSizeChanged. A release ends the
 * drag with cropSizeFinish. A timer repaints the picture while the preview is open.
 */
#include "dialog/signalList/csignalcropwidget.h"

#include "core/cconfig.h"
#include "player/cframe.h"
#include "ui/overridecursor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Also the reach of cursorPosition outside the crop rectangle. It equals half of kHandlePx, so a
// handle centred on the picture's border still lies inside the widget.
constexpr int kInsetPx = 4;
constexpr int kNearPx = 9;
constexpr int kHandlePx = 8;

bool previewOn()
{
    return CConfig::getInstance()->isScrnPreveiewOpen();
}

// Both values lose their fraction before the comparison: 10.9 and 19.1 count as 10 and 19, nine
// apart, and are still near.
bool near(qreal a, qreal b)
{
    return std::abs(int(a) - int(b)) <= kNearPx;
}

// A corner belongs to two edges, so a corner zone passes two of these four tests and a drag there
// moves both edges. The middle zone passes none.
bool grabsLeft(CursorPosition c)
{
    return c == CursorPositionLeft || c == CursorPositionTopLeft || c == CursorPositionBottomLeft;
}
bool grabsRight(CursorPosition c)
{
    return c == CursorPositionRight || c == CursorPositionTopRight || c == CursorPositionBottomRight;
}
bool grabsTop(CursorPosition c)
{
    return c == CursorPositionTop || c == CursorPositionTopLeft || c == CursorPositionTopRight;
}
bool grabsBottom(CursorPosition c)
{
    return c == CursorPositionBottom || c == CursorPositionBottomLeft || c == CursorPositionBottomRight;
}

} // namespace

// info is kept as a reference and initPicSize writes to it, so the caller's struct must outlive
// the widget.
CSignalCropWidget::CSignalCropWidget(sSignalInfo& info, QWidget* parent)
    : QWidget(parent)
    , m_pimpl(new ImageCropperPrivate)
    , m_pSignalInfo(info)
{
    // Moves without a pressed button must arrive too: they set the zone that the next press will
    // drag.
    setMouseTracking(true);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kRefreshMs);
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        if (previewOn())
            update();
    });
    m_pTimer->start();
}

CSignalCropWidget::~CSignalCropWidget()
{
    delete m_pimpl;
}

// Works from the widget's present size and the shared signal info. Nothing here follows a resize,
// so it must be called again when either changes. Without a source size the scale stays as it was
// and the area is the whole inner rectangle.
void CSignalCropWidget::initPicSize(int64_t sourceSignalID)
{
    _sourceSignalID = sourceSignalID;
    const QRectF inner = QRectF(rect()).adjusted(kInsetPx, kInsetPx, -kInsetPx, -kInsetPx);
    QSizeF area = inner.size();
    const int srcW = m_pSignalInfo.srcWidth;
    const int srcH = m_pSignalInfo.srcHeight;
    if (srcW > 0 && srcH > 0) {
        const qreal innerRatio = inner.height() > 0 ? inner.width() / inner.height() : 0;
        const qreal srcRatio = qreal(srcW) / srcH;
        // The tighter side decides, so that the whole source fits. A 408x308 widget has 400x300
        // inside, ratio 1.33; a 1920x1080 source has 1.78, so the width rules: scale 400/1920 =
        // 0.208, area 400x225, placed at (4, 41.5).
        m_scale = innerRatio < srcRatio ? inner.width() / srcW : inner.height() / srcH;
        area = QSizeF(m_scale * srcW, m_scale * srcH);
    }
    m_clipMaxArea = QRectF(QPointF((width() - area.width()) / 2, (height() - area.height()) / 2), area);
    // A zero in either side means no crop size is set yet: both sides become the full source, and
    // the caller sees this through the reference.
    if (m_pSignalInfo.clipW == 0 || m_pSignalInfo.clipH == 0) {
        m_pSignalInfo.clipW = srcW;
        m_pSignalInfo.clipH = srcH;
    }
    m_pimpl->m_croppingRect = QRectF(m_clipMaxArea.x() + m_scale * m_pSignalInfo.clipX, m_clipMaxArea.y() + m_scale * m_pSignalInfo.clipY,
                                     m_scale * m_pSignalInfo.clipW, m_scale * m_pSignalInfo.clipH);
    // One eighth rounded up, with the former value as the floor: in a new widget 1920x1080 gives
    // 240x135, while 320x240 keeps 64x66. A repeated call can raise the minimum but not lower it.
    _minClipW = std::max(_minClipW, int(std::ceil(srcW / double(W_H_MULTIPLE))));
    _minClipH = std::max(_minClipH, int(std::ceil(srcH / double(W_H_MULTIPLE))));
    update();
}

void CSignalCropWidget::setBackgroundColor(const QColor& colour)
{
    m_pimpl->m_backgroundColor = colour;
    update();
}

void CSignalCropWidget::setCroppingRectBorderColor(const QColor& colour)
{
    m_pimpl->m_croppingRectBorderColor = colour;
    update();
}

void CSignalCropWidget::setProportion(const QSizeF& proportion)
{
    m_pimpl->m_proportion = proportion;
    // The deltas are factors, not a size: width() holds height per width, height() holds width per
    // height. For 16x9 they are 0.5625 and 1.778. Both sides of the proportion are divisors and
    // must not be zero.
    m_pimpl->m_deltas = QSizeF(float(proportion.height() / proportion.width()), float(proportion.width() / proportion.height()));
    applyProportion();
}

void CSignalCropWidget::setProportionFixed(bool fixed)
{
    m_pimpl->m_isProportionFixed = fixed;
    applyProportion();
}

// Recomputes the longer side from the shorter one and leaves the top left corner in place. At
// 16:9, 160x120 becomes 213.3x120 and 90x160 becomes 90x50.6.
void CSignalCropWidget::applyProportion()
{
    if (!m_pimpl->m_isProportionFixed)
        return;
    QRectF& r = m_pimpl->m_croppingRect;
    const qreal heightPerWidth = m_pimpl->m_deltas.width();
    if (r.width() > 0 && !qFuzzyCompare(r.height() / r.width(), heightPerWidth)) {
        if (r.width() < r.height())
            r.setHeight(r.width() * heightPerWidth);
        else
            r.setWidth(r.height() * m_pimpl->m_deltas.height());
        update();
    }
}

// Corners are tested first, since a point near a corner is also near two edges. For a tall
// rectangle from x 100 to 200, at mid height, 96 to 109 is the left zone, 110 the middle and 95
// outside. If opposite edges are both near, left wins over right and top over bottom.
CursorPosition CSignalCropWidget::cursorPosition(const QRectF& cropRect, const QPointF& pos)
{
    if (!cropRect.adjusted(-kInsetPx, -kInsetPx, kInsetPx, kInsetPx).contains(pos))
        return CursorPositionUndefined;
    const bool top = near(pos.y(), cropRect.top());
    const bool bottom = near(pos.y(), cropRect.bottom());
    const bool left = near(pos.x(), cropRect.left());
    const bool right = near(pos.x(), cropRect.right());
    if (top && left)
        return CursorPositionTopLeft;
    if (bottom && left)
        return CursorPositionBottomLeft;
    if (top && right)
        return CursorPositionTopRight;
    if (bottom && right)
        return CursorPositionBottomRight;
    if (left)
        return CursorPositionLeft;
    if (right)
        return CursorPositionRight;
    if (top)
        return CursorPositionTop;
    if (bottom)
        return CursorPositionBottom;
    return CursorPositionMiddle;
}

void CSignalCropWidget::updateCursorIcon(const QPointF& pos)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursorPosition(m_pimpl->m_croppingRect, pos)) {
    case CursorPositionMiddle:
        shape = Qt::SizeAllCursor;
        break;
    case CursorPositionTop:
    case CursorPositionBottom:
        shape = Qt::SizeVerCursor;
        break;
    case CursorPositionLeft:
    case CursorPositionRight:
        shape = Qt::SizeHorCursor;
        break;
    case CursorPositionTopLeft:
    case CursorPositionBottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case CursorPositionTopRight:
    case CursorPositionBottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        break;
    }
    setOverrideCursorShape(shape);
}

QImage CSignalCropWidget::composePicture() const
{
    // At least 1x1, because an empty area would give a null image.
    QImage picture(m_clipMaxArea.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    picture.fill(QColor(17, 17, 17));
    if (previewOn())
        CFrame::getInstance()->getImage(_sourceSignalID, &picture);
    else
        picture.fill(QColor(31, 46, 77));
    return picture;
}

void CSignalCropWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect().adjusted(kInsetPx, 0, -kInsetPx, 0), Qt::black);
    painter.fillRect(m_clipMaxArea, m_pimpl->m_backgroundColor);
    painter.drawImage(m_clipMaxArea.topLeft(), composePicture());

    const QRectF& crop = m_pimpl->m_croppingRect;
    QPainterPath shade;
    // With the odd-even rule the part covered by both rectangles counts as outside the path, so
    // the surround is darkened and the crop stays clear.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(m_clipMaxArea);
    shade.addRect(crop);
    painter.setPen(Qt::NoPen);
    painter.fillPath(shade, QColor(30, 30, 30, 100));

    QPen dashed(m_pimpl->m_croppingRectBorderColor);
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(crop);

    const QPointF points[] = {crop.topLeft(),
                              QPointF(crop.center().x(), crop.top()),
                              crop.topRight(),
                              QPointF(crop.right(), crop.center().y()),
                              crop.bottomRight(),
                              QPointF(crop.center().x(), crop.bottom()),
                              crop.bottomLeft(),
                              QPointF(crop.left(), crop.center().y())};
    QPen corner(m_pimpl->m_cornerBorderColor, 1.2);
    corner.setJoinStyle(Qt::RoundJoin);
    for (const QPointF& p : points) {
        const QRectF handle(p.x() - kHandlePx / 2, p.y() - kHandlePx / 2, kHandlePx, kHandlePx);
        painter.setPen(dashed);
        painter.setBrush(m_pimpl->m_croppingRectBorderColor);
        painter.drawRect(handle);
        painter.setPen(corner);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(handle);
    }
}

// Freezes what later moves are measured from. The zone is not chosen here; it stays the one found
// by the last move without a button.
void CSignalCropWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pimpl->m_isMousePressed = true;
        m_pimpl->m_startMousePos = event->localPos();
        m_pimpl->m_lastStaticCroppingRect = m_pimpl->m_croppingRect;
    }
    updateCursorIcon(event->localPos());
}

void CSignalCropWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    if (!m_pimpl->m_isMousePressed) {
        m_pimpl->m_cursorPosition = cursorPosition(m_pimpl->m_croppingRect, pos);
        updateCursorIcon(pos);
        return;
    }
    const CursorPosition zone = m_pimpl->m_cursorPosition;
    if (zone == CursorPositionUndefined)
        return;
    // Measured from the press and applied to the rectangle saved there, not to the latest one.
    // Clamping at the border therefore does not add up over many moves, and the rectangle meets
    // the pointer again when it comes back.
    const QPointF delta = pos - m_pimpl->m_startMousePos;
    const QRectF& area = m_clipMaxArea;
    QRectF r = m_pimpl->m_lastStaticCroppingRect;
    if (zone == CursorPositionMiddle) {
        r.translate(delta);
        // At the border the rectangle is pushed back as a whole, so a middle drag keeps its size.
        if (r.left() < area.left())
            r.moveLeft(area.left());
        if (r.top() < area.top())
            r.moveTop(area.top());
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        m_pimpl->m_croppingRect = r;
    } else {
        qreal left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
        if (grabsLeft(zone))
            left += delta.x();
        if (grabsRight(zone))
            right += delta.x();
        if (grabsTop(zone))
            top += delta.y();
        if (grabsBottom(zone))
            bottom += delta.y();
        left = qBound(area.left(), left, area.right());
        right = qBound(area.left(), right, area.right());
        top = qBound(area.top(), top, area.bottom());
        bottom = qBound(area.top(), bottom, area.bottom());
        // An edge dragged past its opposite leaves the rectangle as it was.
        if (left < right && top < bottom) {
            m_pimpl->m_croppingRect = QRectF(QPointF(left, top), QPointF(right, bottom));
            applyProportion();
        }
    }

    const QRectF& crop = m_pimpl->m_croppingRect;
    const qreal s = m_scale > 0 ? m_scale : 1.0;
    // Back to source pixels: subtract the corner of the picture area, divide by the scale. At
    // scale 0.25 a crop 100 pixels from the area's left edge and 50 wide is reported as x 400,
    // width 200.
    QRectF source((crop.x() - area.x()) / s, (crop.y() - area.y()) / s, crop.width() / s, crop.height() / s);
    // The reported rectangle shows one pixel below the minimum, so that the
    // dialog's tip tells the operator while the drag lasts.
    // The size is set exactly (not through the moved edge) so that the
    // dialog's truncation reads the same whole number.
    if (source.width() < _minClipW) {
        // The edge opposite the dragged one holds still: with a minimum of 240, the right edge at
        // 1000 and the left edge dragged, the report is x 761, width 239.
        const qreal right = source.x() + source.width();
        if (grabsLeft(zone))
            source = QRectF(right - (_minClipW - 1), source.y(), _minClipW - 1, source.height());
        else if (grabsRight(zone))
            source.setWidth(_minClipW - 1);
    }
    if (source.height() < _minClipH) {
        const qreal bottom = source.y() + source.height();
        if (grabsTop(zone))
            source = QRectF(source.x(), bottom - (_minClipH - 1), source.width(), _minClipH - 1);
        else if (grabsBottom(zone))
            source.setHeight(_minClipH - 1);
    }
    emit cropSizeChanged(source);
    update();
}

// The release of any button ends the drag, and the signal goes out even if nothing was moved, so
// it does not prove a change.
void CSignalCropWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_pimpl->m_isMousePressed = false;
    updateCursorIcon(event->localPos());
    emit cropSizeFinish();
}

// Only announces the leave; the shape last set by updateCursorIcon is not reset here.
void CSignalCropWidget::leaveEvent(QEvent* event)
{
    emit cropLeaveWidget();
    QWidget::leaveEvent(event);
}
