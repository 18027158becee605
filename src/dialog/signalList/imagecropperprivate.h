#pragma once
// State of the crop area: the crop rectangle in widget pixels, the drag in
// progress and the colours.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

enum CursorPosition {
    CursorPositionUndefined = 0,
    CursorPositionMiddle,
    CursorPositionTop,
    CursorPositionBottom,
    CursorPositionLeft,
    CursorPositionRight,
    CursorPositionTopLeft,
    CursorPositionTopRight,
    CursorPositionBottomLeft,
    CursorPositionBottomRight
};

struct ImageCropperPrivate
{
    QRectF m_croppingRect;
    QRectF m_lastStaticCroppingRect;
    CursorPosition m_cursorPosition = CursorPositionUndefined;
    bool m_isMousePressed = false;
    bool m_isProportionFixed = false;
    QPointF m_startMousePos;
    QSizeF m_proportion{1, 1};
    QSizeF m_deltas{1, 1};
    QColor m_backgroundColor{Qt::black};
    QColor m_croppingRectBorderColor{9, 119, 229};
    QColor m_cornerBorderColor{Qt::white};
};
