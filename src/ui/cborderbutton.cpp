#include "ui/cborderbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/svgicon.h"

CBorderButton::CBorderButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(false);
}

void CBorderButton::setBtnText(QString text)
{
    m_Text = text;
    update();
}

void CBorderButton::setIconPath(QString prefix)
{
    m_picPath = prefix;
    update();
}

void CBorderButton::SetMargin(int margin)
{
    _margin = margin;
    update();
}

void CBorderButton::setRedStyle()
{
    m_normal = QColor(218, 40, 40);
    m_hover = QColor(174, 32, 32);
    m_down = QColor(225, 83, 83);
}

void CBorderButton::setBlueStyle()
{
    m_normal = QColor(9, 119, 229);
    m_hover = QColor(6, 84, 161);
    m_down = QColor(77, 169, 252);
}

void CBorderButton::setWhiteStyle()
{
    m_normal = QColor(153, 153, 153);
    m_hover = QColor(204, 204, 204);
    m_down = QColor(255, 255, 255);
}

void CBorderButton::setState(EToolState state)
{
    if (m_state != state) {
        m_state = state;
        update();
    }
}

QColor CBorderButton::currentColor() const
{
    if (!isEnabled()) {
        return QColor(69, 71, 77);
    }
    if (m_state == e_toolHover) {
        return m_hover;
    }
    return m_state == e_toolDown ? m_down : m_normal;
}

QString CBorderButton::currentIconPath() const
{
    if (m_picPath.isEmpty()) {
        return QString();
    }
    if (!isEnabled()) {
        return m_picPath + QStringLiteral("disable.svg");
    }
    if (m_state == e_toolHover) {
        return m_picPath + QStringLiteral("hover.svg");
    }
    return m_picPath + (m_state == e_toolDown ? QStringLiteral("down.svg") : QStringLiteral("normal.svg"));
}

void CBorderButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        return;
    }
    setState(e_toolDown);
    _isPressed = true;
    emit pressed();
}

void CBorderButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !_isPressed) {
        return;
    }
    const bool inside = rect().contains(event->pos());
    if (inside && m_state != e_toolDown) {
        setState(e_toolDown);
    } else if (!inside && m_state != e_toolHover) {
        setState(e_toolHover);
    }
}

void CBorderButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !_isPressed || event->button() != Qt::LeftButton) {
        return;
    }
    if (rect().contains(event->pos())) {
        emit clicked(false);
    }
    _isPressed = false;
    m_state = e_toolNormal;
    update();
    emit released();
}

void CBorderButton::enterEvent(QEvent* event)
{
    event->accept();
    if (!isEnabled() || isChecked()) {
        return;
    }
    setState(_isPressed ? e_toolDown : e_toolHover);
}

void CBorderButton::leaveEvent(QEvent* event)
{
    event->accept();
    if (!isEnabled() || isChecked()) {
        return;
    }
    setState(_isPressed ? e_toolHover : e_toolNormal);
}

void CBorderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(currentColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    if (m_picPath.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, m_Text);
        return;
    }
    const QString icon = currentIconPath();
    const QSizeF size = SvgIcon::naturalSize(icon);
    const qreal x = m_Text.isEmpty() ? int((width() - size.width()) / 2) : _margin;
    const QRectF iconBox(x, (height() - size.height()) / 2, size.width(), size.height());
    SvgIcon::paint(&painter, icon, iconBox);
    const qreal left = iconBox.right() + SPACE;
    painter.drawText(QRectF(left, 0, rect().right() - _margin - left, height()), Qt::AlignCenter, m_Text);
}
