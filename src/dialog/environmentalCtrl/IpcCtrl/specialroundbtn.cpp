#include "specialroundbtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ui/svgicon.h"

SpecialRoundBtn::SpecialRoundBtn(QWidget* parent)
    : QPushButton(parent)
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

void SpecialRoundBtn::setState(EToolState state)
{
    if (_state != state) {
        _state = state;
        update();
    }
}

void SpecialRoundBtn::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        return;
    }
    setState(e_toolDown);
    _isPressed = true;
    emit pressed();
    _pressedTime.start();
    _presseTimer->start();
}

void SpecialRoundBtn::OnLongPressTimeout()
{
    _isLongKeepBtn = true;
    emit SigClicked(true);
    _presseTimer->stop();
}

void SpecialRoundBtn::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !_isPressed) {
        return;
    }
    if (rect().contains(event->pos())) {
        setState(e_toolDown);
        return;
    }
    setState(e_toolHover);
    if (_isLongKeepBtn) {
        _isLongKeepBtn = false;
        _presseTimer->stop();
        emit SigStopLongPress();
    }
}

void SpecialRoundBtn::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !_isPressed || event->button() != Qt::LeftButton) {
        return;
    }
    if (rect().contains(event->pos())) {
        _state = e_toolHover;
        emit clicked(false);
    } else {
        _state = e_toolNormal;
    }
    _isPressed = false;
    update();
    emit released();
    if (_isLongKeepBtn) {
        emit SigStopLongPress();
    } else if (_pressedTime.isValid() && _pressedTime.elapsed() < INTERVAL) {
        emit SigClicked(false);
    }
    _isLongKeepBtn = false;
    _presseTimer->stop();
}

void SpecialRoundBtn::enterEvent(QEvent* event)
{
    event->accept();
    if (isEnabled() && !isChecked()) {
        setState(_isPressed ? e_toolDown : e_toolHover);
    }
}

void SpecialRoundBtn::leaveEvent(QEvent* event)
{
    event->accept();
    if (isEnabled() && !isChecked()) {
        setState(_isPressed ? e_toolHover : e_toolNormal);
    }
}

void SpecialRoundBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing); // the high-quality hint is obsolete and draws without it
    painter.setOpacity(isEnabled() ? 1.0 : 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_state == e_toolHover ? _hover : _state == e_toolDown ? _down : _normal);
    const QRectF whole = rect();
    QPainterPath shape;
    switch (_roundtype) {
    case E_LEFT:
        shape.addRoundedRect(whole, _roundRadius, _roundRadius);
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
    shape.setFillRule(Qt::WindingFill);
    painter.drawPath(shape);
    if (!_picPath.isEmpty()) {
        const QSizeF icon = SvgIcon::naturalSize(_picPath);
        SvgIcon::paint(&painter, _picPath,
                       QRectF((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon.width(), icon.height()));
    }
}
