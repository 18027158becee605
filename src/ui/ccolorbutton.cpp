/*
 * Shows one colour as a filled rounded square inside a grey outline and emits clicked on mouse
 * release.
 */
#include "ui/ccolorbutton.h"

#include <QPainter>

CColorButton::CColorButton(QWidget* parent)
    : QWidget(parent)
{
}

void CColorButton::setColor(QColor colour)
{
    m_clr = colour;
    update();
}

void CColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release position is not checked, so letting go outside the swatch counts as well.
    emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void CColorButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Source mode writes the transparent pixels over the old content; with SourceOver a
        // transparent fill would change nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF outline = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QColor(153, 153, 153));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_clr);
        // On a 30 x 20 widget the outline is 28 x 18 and the fill 24 x 14, starting at (3, 3).
        painter.drawRoundedRect(outline.adjusted(2, 2, -2, -2), 3, 3);
    }
    QWidget::paintEvent(event);
}
