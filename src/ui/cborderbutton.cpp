#include "ui/cborderbutton.h"

#include <QPainter>

#include "ui/svgicon.h"

CBorderButton::CBorderButton(QWidget* parent)
    : CPressStateButton(parent)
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

QColor CBorderButton::currentColor() const
{
    if (!isEnabled()) {
        return QColor(69, 71, 77);
    }
    if (pressState() == e_toolHover) {
        return m_hover;
    }
    return pressState() == e_toolDown ? m_down : m_normal;
}

QString CBorderButton::currentIconPath() const
{
    if (m_picPath.isEmpty()) {
        return QString();
    }
    if (!isEnabled()) {
        return m_picPath + QStringLiteral("disable.svg");
    }
    if (pressState() == e_toolHover) {
        return m_picPath + QStringLiteral("hover.svg");
    }
    return m_picPath + (pressState() == e_toolDown ? QStringLiteral("down.svg") : QStringLiteral("normal.svg"));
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
