#pragma once
// Dashed line item for a graphics scene, drawn as a split line.

#include <QGraphicsLineItem>

class CGraphicsSpliteLineItem : public QGraphicsLineItem
{
public:
    explicit CGraphicsSpliteLineItem(QGraphicsItem* parent = nullptr);
    CGraphicsSpliteLineItem(double x1, double y1, double x2, double y2, QGraphicsItem* parent = nullptr);

    void setSelPen();
    void setMovePen();

private:
    void setNormalPen();
};
