/*
 * Tells a click from a hold and paints a button with selectable round corners. A press starts both
 * a clock and a timer: if the timer fires first the press becomes a hold, and if the release comes
 * first the clock confirms a click. The flag _isLongKeepBtn remembers that a hold was announced
 * and still needs its stop signal. Press state itself is kept by the base class.
 */
#include "specialroundbtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ui/svgicon.h"

SpecialRoundBtn::SpecialRoundBtn(QWidget* parent)
    : CPressStateButton(parent)
    , _presseTimer(new QTimer(this))
{
    setCheckable(false);
    _presseTimer->setInterval(INTERVAL);
    connect(_presseTimer, &QTimer::timeout, this, &SpecialRoundBtn::OnLongPressTimeout);
}

SpecialRoundBtn::~SpecialRoundBtn() = default;

void SpecialRoundBtn::SetIconPath(QString path)
{
    _picPath = std::move(path);
    update();
}

void SpecialRoundBtn::mousePressEvent(QMouseEvent* event)
{
    // Comparing before and after the base call starts the timing only for the press that began the
    // hold, so a second mouse button cannot restart it.
    const bool wasHeld = isHeld();
    CPressStateButton::mousePressEvent(event);
    if (isHeld() && !wasHeld) {
        _pressedTime.start();
        _presseTimer->start();
    }
}

// Stopping the timer makes it fire once per press; left running it would announce the hold again
// every 150 ms.
void SpecialRoundBtn::OnLongPressTimeout()
{
    _isLongKeepBtn = true;
    emit SigClicked(true);
    _presseTimer->stop();
}

void SpecialRoundBtn::mouseMoveEvent(QMouseEvent* event)
{
    CPressStateButton::mouseMoveEvent(event);
    // A hold that leaves the button ends its continuous move.
    if (isEnabled() && isHeld() && !rect().contains(event->pos()) && _isLongKeepBtn) {
        // Clearing the flag keeps the later release from sending a second stop. That release sends
        // no click either: after 400 ms, say, the elapsed time is over INTERVAL.
        _isLongKeepBtn = false;
        _presseTimer->stop();
        emit SigStopLongPress();
    }
}

void SpecialRoundBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases of other buttons, or without a running press, are swallowed and change nothing.
    if (!isEnabled() || !isHeld() || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    CPressStateButton::mouseReleaseEvent(event);
    // Released inside, the pointer is still over the button.
    if (rect().contains(event->pos())) {
        setPressState(e_toolHover);
    }
    if (_isLongKeepBtn) {
        emit SigStopLongPress();
    } else if (_pressedTime.isValid() && _pressedTime.elapsed() < INTERVAL) {
        emit SigClicked(false);
    }
    _isLongKeepBtn = false;
    _presseTimer->stop();
}

void SpecialRoundBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing); // the high-quality hint is obsolete and draws without it
    painter.setOpacity(isEnabled() ? 1.0 : 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressState() == e_toolHover ? _hover : pressState() == e_toolDown ? _down : _normal);
    const QRectF whole = rect();
    QPainterPath shape;
    switch (_roundtype) {
    case E_LEFT:
        shape.addRoundedRect(whole, _roundRadius, _roundRadius);
        // The rectangle squares off the right half: on a 60 by 28 button it covers x from 30 to
        // 60, leaving only the left corners round.
        shape.addRect(QRectF(whole.width() / 2, 0, whole.width() / 2, whole.height()));
        break;
    case E_RIGHT:
        shape.addRoundedRect(whole, _roundRadius, _roundRadius);
        shape.addRect(QRectF(0, 0, whole.width() / 2, whole.height()));
        break;
    case E_ALL_ROUND:
        shape.addRoundedRect(whole, _roundRadius, _roundRadius);
        break;
    case E_NO_ROUND:
        shape.addRect(whole);
        break;
    }
    // The two shapes overlap. The default odd-even rule would leave the overlap unpainted; winding
    // fills their union.
    shape.setFillRule(Qt::WindingFill);
    painter.drawPath(shape);
    if (!_picPath.isEmpty()) {
        const QSizeF icon = SvgIcon::naturalSize(_picPath);
        SvgIcon::paint(&painter, _picPath,
                       QRectF((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon.width(), icon.height()));
    }
}
