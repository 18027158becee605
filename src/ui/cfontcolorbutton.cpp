/*
 * Paints the normal push button first and then lays a letter icon and a bar in the chosen colour
 * over it.
 */
#include "ui/cfontcolorbutton.h"

#include <QPainter>

#include "ui/svgicon.h"

CFontColorButton::CFontColorButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("transBtn"));
}

void CFontColorButton::setFontClr(QColor colour)
{
    m_clr = colour;
    update();
}

void CFontColorButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    const QString icon = currentIconPath();
    if (icon.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The icon spans y 8 to 21 and the bar y 23 to 26, whatever the height, so a button needs at
    // least 26 px.
    const QRectF iconBox((width() - 12) / 2.0, 8, 12, 13);
    SvgIcon::paint(&painter, icon, iconBox);
    painter.setBrush(m_clr);
    painter.drawRoundedRect(QRectF((width() - 18) / 2.0, iconBox.bottom() + 2, 18, 3), 1, 1);
}
