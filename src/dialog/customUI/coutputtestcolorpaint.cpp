/*
 * Draws three swatches in a centred row and moves the selection on a left click. Painting, hit
 * testing and swatchRect() each recompute the rectangles first, so they agree with the current
 * widget size without a resize handler.
 */
#include "dialog/customUI/coutputtestcolorpaint.h"

#include <QMouseEvent>
#include <QPainter>

COutputTestColorPaint::COutputTestColorPaint(QWidget* parent)
    : QWidget(parent)
{
}

// The width left after the margins and swatches is split into two gaps. At 552 x 172 that is (552
// - 80 - 324) / 2 = 74, so the swatches start at x 40, 222 and 404, and at y 38.
void COutputTestColorPaint::computeSwatches()
{
    m_nHor = (width() - 2 * m_nMarginHori - 3 * m_nWidth) / 2;
    m_nVer = (height() - m_nHeight) / 2;
    vRectPosition.clear();
    for (int k = 0; k < 3; ++k) {
        vRectPosition.append(QRect(m_nMarginHori + k * (m_nHor + m_nWidth), m_nVer, m_nWidth, m_nHeight));
    }
}

QRect COutputTestColorPaint::swatchRect(int index)
{
    computeSwatches();
    return vRectPosition.value(index);
}

void COutputTestColorPaint::paintEvent(QPaintEvent*)
{
    computeSwatches();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::transparent);
    painter.drawRect(rect());
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int k = 0; k < 3; ++k) {
        if (k == m_nCurColor) {
            painter.setPen(QPen(QColor(153, 153, 153), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(vRectPosition[k], 4, 4);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[k]);
        // The inset of 3 leaves room for the selection ring, which follows the full rectangle.
        painter.drawRoundedRect(vRectPosition[k].adjusted(3, 3, -3, -3), 4, 4);
    }
}

void COutputTestColorPaint::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        computeSwatches();
        for (int k = 0; k < vRectPosition.size(); ++k) {
            // Widened by one pixel to take in the right and bottom edges.
            if (vRectPosition[k].adjusted(0, 0, 1, 1).contains(event->pos()) && k != m_nCurColor) {
                m_nCurColor = k;
                update();
                break;
            }
        }
    }
    QWidget::mousePressEvent(event);
}
