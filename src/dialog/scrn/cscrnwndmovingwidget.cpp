/*
 * Draws a shaded rectangle with a dashed border whose colour tells the two kinds of drop apart,
 * and repaints only when that colour changes.
 */
#include "dialog/scrn/cscrnwndmovingwidget.h"

#include <QPainter>

CScrnWndMovingWidget::CScrnWndMovingWidget(QWidget* parent)
    : QWidget(parent)
{
    // The outline never takes the drag events from the canvas below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CScrnWndMovingWidget::setBorderType(EBorderType type)
{
    const QColor colour = type == e_replace ? QColor(42, 192, 75) : QColor(51, 137, 238);
    if (colour != m_borderColor) {
        m_borderColor = colour;
        update();
    }
}

void CScrnWndMovingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRect(rect());
    QPen pen(m_borderColor, 2);
    // Dash lengths count in pen widths, so with the 2 px pen a dash and a gap are 6 px each.
    pen.setDashPattern({3, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
