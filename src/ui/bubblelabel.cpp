/*
 * Paints a rounded dark box with centred white text and a small triangle at the left edge.
 */
#include "ui/bubblelabel.h"
#include "ui/windowfill.h"

#include <QPainter>

BubbleLabel::BubbleLabel(QWidget* parent)
    : QLabel(parent)
{
    fillWindow(this, Qt::transparent);
}

void BubbleLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark(28, 29, 31);
    painter.setPen(dark);
    painter.setBrush(dark);
    // Half the height centres the pointer: a height of 20 gives its tip at (0, 10) and corners at
    // (2, 8) and (2, 12).
    const int h = height() / 2;
    const QPoint pointer[3] = {QPoint(0, h), QPoint(2, h - 2), QPoint(2, h + 2)};
    painter.drawPolygon(pointer, 3);
    const QRect body = rect().adjusted(2, 0, 0, 0);
    painter.drawRoundedRect(body, 2, 2);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawText(body, Qt::AlignCenter, text());
}
