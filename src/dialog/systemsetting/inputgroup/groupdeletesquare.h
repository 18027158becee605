#pragma once
// The delete square painted on the hovered tile of the group grid and of the
// member tiles: red while hovered, darker red while pressed, the cross inset
// by 2 px.

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include "commonDefine.h"
#include "ui/svgicon.h"

inline void paintGroupDeleteSquare(QPainter& painter, const QRectF& square, eDeleteState state, bool outlined)
{
    QColor fill(Qt::transparent);
    if (state == e_DeleteHover)
        fill = QColor(218, 40, 40);
    else if (state == e_DeleteDown)
        fill = QColor(173, 27, 27);
    painter.save();
    painter.setPen(outlined ? QPen(fill) : QPen(Qt::transparent));
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 2, 2);
    painter.restore();
    SvgIcon::paint(&painter, QStringLiteral(":/res/res/image/common/delete_little.svg"),
                   square.adjusted(2, 2, -2, -2));
}
