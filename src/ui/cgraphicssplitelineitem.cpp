/*
 * Draws a line in one of three looks that differ only in the pen: grey dashes set by both
 * constructors, green dashes from setSelPen() and a solid green line from setMovePen().
 */
#include "ui/cgraphicssplitelineitem.h"

#include <QPen>

namespace {
QPen dashedPen(const QColor& colour)
{
    QPen pen(colour);
    // Dash and gap lengths count in pen widths, here three on and three off.
    pen.setDashPattern({3, 3});
    return pen;
}
} // namespace

CGraphicsSpliteLineItem::CGraphicsSpliteLineItem(QGraphicsItem* parent)
    : QGraphicsLineItem(parent)
{
    setNormalPen();
}

CGraphicsSpliteLineItem::CGraphicsSpliteLineItem(double x1, double y1, double x2, double y2, QGraphicsItem* parent)
    : QGraphicsLineItem(x1, y1, x2, y2, parent)
{
    setNormalPen();
}

void CGraphicsSpliteLineItem::setNormalPen()
{
    setPen(dashedPen(QColor(78, 82, 96)));
}

void CGraphicsSpliteLineItem::setSelPen()
{
    setPen(dashedPen(QColor(0, 255, 127)));
}

void CGraphicsSpliteLineItem::setMovePen()
{
    setPen(QPen(QColor(0, 255, 127)));
}
