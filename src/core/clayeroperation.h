#pragma once
// Window snapping: pulls a dragged window onto the edges of the other
// windows, of the guide-line cells and of the wall. The canvas owns one and
// lends it to the window item being dragged; rectangles are captured at
// mouse press and every move of that drag is judged against them. Pure
// geometry in wall pixels, GUI thread only.

#include <QRectF>
#include <QSize>

#include <vector>

class CLayerOperation
{
public:
    CLayerOperation() = default;

    void setBackWidth(int width) { m_maxWidth = width; }
    void setBackHeight(int height) { m_maxHeight = height; }

    // Called when a drag starts: the windows of the current screen in list
    // order, then the guide-line cells, and the display scale.
    void initBackupLayerData(const std::vector<QRectF>& vRectBack, float scalling);

    // One mouse move of a pure move. On true `newRect` holds the snapped
    // rectangle; on false it is unchanged. dx and dy are not used.
    bool moveLayerAttraction(double dx, double dy, int curLayerIndex, QRectF& newRect);

    bool layerAttraction(QSize srcOffset, int curLayer, const std::vector<QRectF>& vRectBack, QSize& attraOffset);
    void attractionCalculateRect(QRectF selectRect, QRectF attractionRect, QSize srcOffset, QSize& aimOffset);
    static bool isIntersect(int start1, int end1, int start2, int end2, int addValue);

    // Snapping distance in wall pixels for the current drag.
    int attractionPixel() const { return m_attractionPixel; }

private:
    bool m_bXAttraction = false;
    bool m_bYAttraction = false;
    int m_maxWidth = 4096;
    int m_maxHeight = 2160;
    std::vector<QRectF> m_vRecvBack;
    float m_scale = 1.0f;
    int m_attractionPixel = 6;
    static constexpr int ATTRACTION_PIXEL_MAX = 6; // canvas pixels
};
