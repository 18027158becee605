/*
 * Draws a round direction pad, four sectors around a dead centre, and turns mouse presses into
 * movement signals. A press only records its sector and starts a timer. If the button is released
 * before INTERVAL, one short move is emitted; if the timer fires first, a long move starts and
 * lasts until SigStopMoved, sent on release or when the pointer leaves the pressed sector.
 * _isSendKeepMove marks that such a stop is still due. Painting and hit testing both take their
 * geometry from ringRects.
 */
#include "ipccloudctrlbtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

#include <cmath>

namespace {
// Distance between the edge of the dark outer disc and the ring of sectors.
const int kMargin = 10;
}

IpcCloudCtrlBtn::IpcCloudCtrlBtn(QWidget* parent)
    : QWidget(parent)
    , _presseTimer(new QTimer(this))
{
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // show.
    setMouseTracking(true);
    installEventFilter(this);
    _presseTimer->setInterval(INTERVAL);
    connect(_presseTimer, &QTimer::timeout, this, &IpcCloudCtrlBtn::OnLongPressTimeout);
}

IpcCloudCtrlBtn::~IpcCloudCtrlBtn() = default;

bool IpcCloudCtrlBtn::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void IpcCloudCtrlBtn::StartTimer()
{
    _presseTimer->start();
}

void IpcCloudCtrlBtn::StopTimer()
{
    _presseTimer->stop();
}

// The ring's outer square and the centre disc's square, from the current
// size (a hidden pad gets its resize event only when shown).
void IpcCloudCtrlBtn::ringRects(QRectF& drawRect, QRectF& centreDisc) const
{
    const QPointF centre = rect().center();
    // The halving is an integer division. For a 160 by 160 pad the ring's radius is 80 - 2 - 10 =
    // 68, and the centre disc's square is 68 wide less 2 on each side, so 64.
    const double ring = std::min(width(), height()) / 2 - 2 - kMargin;
    drawRect = QRectF(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring);
    centreDisc = QRectF(centre.x() - ring / 2, centre.y() - ring / 2, ring, ring).adjusted(2, 2, -2, -2);
}

QPainterPath IpcCloudCtrlBtn::GradientArc(double startAngle, double angleLength, double arcHeight) const
{
    // Angles run counter-clockwise from three o'clock, so a start of 45 with a length of 90 is the
    // top sector. The slice drawn from the centre loses an inner circle, which leaves a band
    // arcHeight thick. _drawRect must be set before the call.
    QPainterPath path;
    path.moveTo(_drawRect.center());
    path.arcTo(_drawRect, startAngle, angleLength);
    QPainterPath inner;
    inner.addEllipse(_drawRect.adjusted(arcHeight, arcHeight, -arcHeight, -arcHeight));
    return path.subtracted(inner);
}

bool IpcCloudCtrlBtn::IsPointInCir(const QPoint& point, const QRect& rect)
{
    const QPoint centre = rect.center();
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    return std::sqrt(dx * dx + dy * dy) <= rect.width() / 2.0;
}

BtnType IpcCloudCtrlBtn::CalculateBtnType(const QPoint& point, const QPoint& centerPoint)
{
    const double dx = point.x() - centerPoint.x();
    const double dy = point.y() - centerPoint.y();
    // Slightly above 180/pi on purpose: exact diagonals then fall to the
    // sectors the operators are used to (up-right is up, down-right is down).
    double angle = -std::atan2(dy, dx) * 57.295780490442965;
    // y grows downwards, so the negation above makes angles run counter-clockwise: a point
    // straight below the centre gives -90, which becomes 270 and counts as down.
    if (angle < 0) {
        angle = 360 - std::fabs(angle);
    }
    if (angle < 45 || angle > 315) {
        return SHAPE_RIGHT;
    }
    if (angle < 135) {
        return SHAPE_UP;
    }
    if (angle < 225) {
        return SHAPE_LEFT;
    }
    if (angle < 315) {
        return SHAPE_DOWN;
    }
    return SHAPE_NONE;
}

BtnType IpcCloudCtrlBtn::sectorAt(const QPoint& point) const
{
    QRectF drawRect;
    QRectF centreDisc;
    ringRects(drawRect, centreDisc);
    // Outside the ring or on the centre disc there is no sector. CalculateBtnType cannot tell by
    // itself: it looks only at the angle and would report the exact centre as right.
    if (!IsPointInCir(point, drawRect.toRect()) || IsPointInCir(point, centreDisc.toRect())) {
        return SHAPE_NONE;
    }
    return CalculateBtnType(point, drawRect.toRect().center());
}

void IpcCloudCtrlBtn::emitMove(BtnType sector, bool isLongPress)
{
    switch (sector) {
    case SHAPE_UP:
        emit SigVerticalMoved(E_RIGHT_UP, isLongPress);
        break;
    case SHAPE_LEFT:
        emit SigHorizonMoved(E_LEFT_OR_DOWN, isLongPress);
        break;
    case SHAPE_DOWN:
        emit SigVerticalMoved(E_LEFT_OR_DOWN, isLongPress);
        break;
    case SHAPE_RIGHT:
        emit SigHorizonMoved(E_RIGHT_UP, isLongPress);
        break;
    case SHAPE_NONE:
        break;
    }
}

void IpcCloudCtrlBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const BtnType sector = sectorAt(event->pos());
        if (sector == SHAPE_NONE) {
            _pressedBtn = SHAPE_NONE;
            update();
        } else if (sector != _pressedBtn) {
            _pressedBtn = sector;
            update();
            _pressedTime.start();
            StartTimer();
        }
    }
    QWidget::mousePressEvent(event);
}

void IpcCloudCtrlBtn::OnLongPressTimeout()
{
    emitMove(_pressedBtn, true);
    if (_pressedBtn != SHAPE_NONE) {
        _isSendKeepMove = true;
    }
    // QTimer repeats until stopped; one long move per press is enough, since it lasts until the
    // stop signal.
    StopTimer();
}

void IpcCloudCtrlBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Taken before _hoverBtn changes below, so that the stop is sent at the moment the pointer
    // leaves the pressed sector. Clearing the flag there keeps the release from sending a second
    // stop.
    const bool wasOnPressed = _hoverBtn == _pressedBtn;
    const BtnType sector = sectorAt(event->pos());
    const bool changed = sector != _hoverBtn;
    if (changed) {
        _hoverBtn = sector;
        update();
    }
    if (_isSendKeepMove && wasOnPressed && changed) {
        StopTimer();
        emit SigStopMoved();
        _isSendKeepMove = false;
    }
    QWidget::mouseMoveEvent(event);
}

void IpcCloudCtrlBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // emitMove needs _pressedBtn, so it is reset only afterwards. A short press on the centre
    // emits nothing, because emitMove ignores SHAPE_NONE.
    if (_isSendKeepMove) {
        emit SigStopMoved();
    } else if (_pressedTime.isValid() && _pressedTime.elapsed() < INTERVAL) {
        emitMove(_pressedBtn, false);
    }
    _pressedBtn = SHAPE_NONE;
    _isSendKeepMove = false;
    StopTimer();
    update();
    QWidget::mouseReleaseEvent(event);
}

void IpcCloudCtrlBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QPoint centre = rect().center();
    const int outer = std::min(width(), height()) / 2 - 2;
    const int ring = outer - kMargin;
    painter.setBrush(QColor(41, 44, 48));
    painter.drawEllipse(QPointF(centre), outer, outer);

    // Must come before GradientArc, which reads _drawRect.
    ringRects(_drawRect, _centerCirRect);
    // The order is up, left, down, right. fanShaped is indexed by BtnType further down, so the
    // enum's values must follow it.
    const double starts[4] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i) {
        fanShaped[size_t(i)] = GradientArc(starts[i], 90, ring / 2.0);
    }
    painter.setPen(QColor(41, 44, 48));
    painter.setBrush(QColor(68, 74, 86));
    for (const QPainterPath& sector : fanShaped) {
        painter.drawPath(sector);
    }
    painter.setPen(Qt::NoPen);
    if (_hoverBtn != SHAPE_NONE) {
        if (_hoverBtn == _pressedBtn) {
            QRadialGradient gradient(centre, ring);
            gradient.setColorAt(0, QColor(56, 62, 71));
            gradient.setColorAt(1, QColor(77, 93, 126));
            painter.setBrush(gradient);
        } else {
            painter.setBrush(QColor(0, 0, 0, 63));
        }
        painter.drawPath(fanShaped[size_t(_hoverBtn)]);
    }
    painter.setBrush(QColor(41, 44, 48));
    painter.drawEllipse(_centerCirRect);

    // Arrows from the top-left corner; integer steps as laid out for the
    // 160-pixel pad.
    const int m = kMargin;
    const int L = 18;
    const int S = 12;
    const int r = ring;
    auto arrowBrush = [this](BtnType sector) {
        return sector == _hoverBtn && sector == _pressedBtn ? QColor(9, 119, 229) : QColor(143, 146, 150);
    };
    auto drawArrow = [&painter, &arrowBrush](BtnType sector, const QPolygon& corners) {
        painter.setBrush(arrowBrush(sector));
        painter.drawPolygon(corners);
    };
    {
        // On the 160-pixel pad r is 68, so x = 10 + (34 - 12) / 2 = 21 and y = 10 + (136 - 18) / 2
        // = 69, which puts the tip at (21, 78).
        const int x = m + (r / 2 - S) / 2;
        const int y = m + (2 * r - L) / 2;
        drawArrow(SHAPE_LEFT, QPolygon({QPoint(x, y + L / 2), QPoint(x + S, y), QPoint(x + S, y + L)}));
    }
    {
        const int x = m + (2 * r - L) / 2;
        const int y = m + (r / 2 - S) / 2;
        drawArrow(SHAPE_UP, QPolygon({QPoint(x + L / 2, y), QPoint(x, y + S), QPoint(x + L, y + S)}));
    }
    {
        const int x = m + r + r / 2 + (r / 2 - S) / 2;
        const int y = m + (2 * r - L) / 2;
        drawArrow(SHAPE_RIGHT, QPolygon({QPoint(x, y), QPoint(x, y + L), QPoint(x + S, y + L / 2)}));
    }
    {
        const int x = m + (2 * r - L) / 2;
        const int y = m + r + r / 2 + (r / 2 - S) / 2;
        drawArrow(SHAPE_DOWN, QPolygon({QPoint(x, y), QPoint(x + L, y), QPoint(x + L / 2, y + S)}));
    }
}
