/*
 * Draws a rounded outline, an optional icon and a text, with colour and icon file picked from the
 * enabled flag and the base class's press state at each paint. Changes of text, icon, margin or
 * font go through refit, which sets the fixed width from fitWidth once a least width is given.
 * fitWidth, textRect and paintEvent share one horizontal layout (margin, icon, gap, text, margin)
 * and must be changed together.
 */
#include "ui/cborderbutton.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

#include "ui/svgicon.h"

CBorderButton::CBorderButton(QWidget* parent)
    : CPressStateButton(parent)
{
    setCheckable(false);
}

void CBorderButton::setBtnText(QString text)
{
    m_Text = text;
    refit();
    update();
}

void CBorderButton::setIconPath(QString prefix)
{
    m_picPath = prefix;
    refit();
    update();
}

void CBorderButton::SetMargin(int margin)
{
    _margin = margin;
    refit();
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

void CBorderButton::setLeastWidth(int leastWidth)
{
    m_leastWidth = leastWidth;
    refit();
}

QSizeF CBorderButton::iconSize() const
{
    // The normal icon stands for the other states too, so the width does not jump when the mouse
    // enters or presses.
    return m_picPath.isEmpty() ? QSizeF() : SvgIcon::naturalSize(m_picPath + QStringLiteral("normal.svg"));
}

int CBorderButton::fitWidth() const
{
    const int textWidth = fontMetrics().horizontalAdvance(m_Text);
    if (m_picPath.isEmpty())
        return textWidth + 2 * _margin;
    const int iconWidth = qCeil(iconSize().width());
    if (m_Text.isEmpty())
        return iconWidth + 2 * _margin;
    // With margin 14, a 12 px icon and a 40 px text this gives 14 + 12 + 4 + 40 + 14 = 84. The
    // icon width is rounded up so that a fraction never cuts into the text.
    return _margin + iconWidth + SPACE + textWidth + _margin;
}

QRectF CBorderButton::textRect() const
{
    if (m_picPath.isEmpty())
        return QRectF(rect());
    // In the same example the text starts at 30 and gets 84 - 14 - 30 = 40 px. A wider button
    // gives its surplus to this box, where the text is centred.
    const qreal left = _margin + iconSize().width() + SPACE;
    return QRectF(left, 0, width() - _margin - left, height());
}

void CBorderButton::refit()
{
    // A negative least width leaves the width alone; 0 already turns fitting on.
    if (m_leastWidth >= 0)
        setFixedWidth(qMax(m_leastWidth, fitWidth()));
}

void CBorderButton::changeEvent(QEvent* event)
{
    // fitWidth measures with the widget's font, so a fixed width from the old font would no longer
    // match.
    if (event->type() == QEvent::FontChange)
        refit();
    CPressStateButton::changeEvent(event);
}

QColor CBorderButton::currentColor() const
{
    // Disabled comes first, because the press state may still say hover or down.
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
    // The inset of 1 px keeps the antialiased outline inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    if (m_picPath.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, m_Text);
        return;
    }
    const QString icon = currentIconPath();
    const QSizeF size = SvgIcon::naturalSize(icon);
    // A lone icon is centred on a whole pixel; beside a text it starts at the margin.
    const qreal x = m_Text.isEmpty() ? int((width() - size.width()) / 2) : _margin;
    const QRectF iconBox(x, (height() - size.height()) / 2, size.width(), size.height());
    SvgIcon::paint(&painter, icon, iconBox);
    painter.drawText(textRect(), Qt::AlignCenter, m_Text);
}
