/*
 * Works out where a dragged rectangle should land when one of its edges comes close to an edge of
 * another rectangle or of the wall. initBackupLayerData must run first, as it stores the start
 * rectangles and the snapping distance. Each move then goes from moveLayerAttraction through
 * layerAttraction, which collects the best offset per axis from attractionCalculateRect. The two
 * attraction flags tell whether an axis has found a candidate at all.
 */
#include "clayeroperation.h"

#include "globaldef.h"

#include <QtMath>

#include <cmath>

namespace {

bool isEmptyRect(const QRectF& rect)
{
    return rect.width() <= 0 || rect.height() <= 0;
}

// One axis of one rectangle: the edge pairs in their order, the first near
// pair closest to the raw offset wins unless an earlier candidate is closer.
void snapAxis(const qreal (&dragged)[4], const qreal (&target)[4], int rawOffset, int distance, int& aim,
              bool& found)
{
    for (int pair = 0; pair < 4; ++pair) {
        const qreal from = dragged[pair];
        const qreal to = target[pair];
        const qreal moved = from + rawOffset;
        // The limits are inclusive. With distance 6, an edge at 0, a target at 100 and a raw
        // offset of 97, the moved edge 97 lies in 94 to 106 and the candidate offset is 100.
        if (moved < to - distance || moved > to + distance)
            continue;
        const int candidate = int(std::trunc(to - from));
        const qint64 newDistance = qint64(candidate - rawOffset) * (candidate - rawOffset);
        const qint64 oldDistance = qint64(aim - rawOffset) * (aim - rawOffset);
        // The strict comparison keeps the earlier candidate on a tie: at raw offset 97, 100 and 94
        // are both 3 away and the first stays.
        if (!found || newDistance < oldDistance) {
            aim = candidate;
            found = true;
        }
    }
}

} // namespace

void CLayerOperation::initBackupLayerData(const std::vector<QRectF>& vRectBack, float scalling)
{
    m_vRecvBack = vRectBack;
    // A scale near zero counts as 1 to keep the division below sound. At scale 0.5 the 6 canvas
    // pixels become 12 wall pixels, before the g_dpi factor; the minimum of 1 holds when a large
    // scale rounds the distance to 0.
    m_scale = scalling <= 0.001f ? 1.0f : scalling;
    const float wallPixels = float(qRound(float(ATTRACTION_PIXEL_MAX) / m_scale));
    m_attractionPixel = qMax(1, int(std::trunc(g_dpi * wallPixels)));
    m_bXAttraction = false;
    m_bYAttraction = false;
}

bool CLayerOperation::moveLayerAttraction(double dx, double dy, int curLayerIndex, QRectF& newRect)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    if (m_vRecvBack.empty() || curLayerIndex < 0 || size_t(curLayerIndex) >= m_vRecvBack.size())
        return false;
    const QRectF& start = m_vRecvBack[size_t(curLayerIndex)];
    // Measured from the rectangle at the start of the drag, not from the last move, so truncation
    // does not add up. QSize serves here as a signed pair.
    const QSize srcOffset(int(std::trunc(newRect.x() - start.x())), int(std::trunc(newRect.y() - start.y())));
    QSize offset;
    if (!layerAttraction(srcOffset, curLayerIndex, m_vRecvBack, offset))
        return false;
    qreal maxRight = 0;
    qreal maxBottom = 0;
    for (size_t k = 0; k < m_vRecvBack.size(); ++k) {
        QRectF rect = m_vRecvBack[k];
        // The first empty rectangle ends the list, here and in layerAttraction; entries after it
        // are ignored.
        if (isEmptyRect(rect))
            break;
        if (k == size_t(curLayerIndex))
            rect.translate(offset.width(), offset.height());
        maxRight = qMax(maxRight, rect.x() + rect.width());
        maxBottom = qMax(maxBottom, rect.y() + rect.height());
    }
    if (maxRight > m_maxWidth || maxBottom > m_maxHeight)
        return false;
    // The size comes from the start rectangle too, so only the position of newRect matters on
    // input.
    newRect = start.translated(offset.width(), offset.height());
    return true;
}

bool CLayerOperation::layerAttraction(QSize srcOffset, int curLayer, const std::vector<QRectF>& vRectBack,
                                      QSize& attraOffset)
{
    if (curLayer < 0 || size_t(curLayer) >= vRectBack.size())
        return false;
    m_bXAttraction = false;
    m_bYAttraction = false;
    attraOffset = srcOffset;
    QSize aim(0, 0);
    const QRectF& dragged = vRectBack[size_t(curLayer)];
    for (size_t k = 0; k < vRectBack.size(); ++k) {
        if (isEmptyRect(vRectBack[k]))
            break;
        if (k == size_t(curLayer))
            continue;
        const QSize before = aim;
        attractionCalculateRect(dragged, vRectBack[k], srcOffset, aim);
        // A later rectangle may only replace a candidate by a larger move.
        if (qAbs(aim.width()) < qAbs(before.width()))
            aim.setWidth(before.width());
        if (qAbs(aim.height()) < qAbs(before.height()))
            aim.setHeight(before.height());
    }
    // The wall comes last and outside the loop, so its edges may win with a smaller move as well,
    // and a lone window still snaps to it.
    attractionCalculateRect(dragged, QRectF(0, 0, m_maxWidth, m_maxHeight), srcOffset, aim);

    const qint64 distanceSquared = qint64(m_attractionPixel) * m_attractionPixel;
    bool snapped = false;
    const qint64 dw = aim.width() - srcOffset.width();
    // The flag matters because aim starts at 0: with a raw offset of 2 and no candidate, 0 would
    // look only 2 away and hold the window at its start. An axis that does not snap keeps its raw
    // offset.
    if (m_bXAttraction && dw * dw < distanceSquared) {
        attraOffset.setWidth(aim.width());
        snapped = true;
    }
    const qint64 dh = aim.height() - srcOffset.height();
    if (m_bYAttraction && dh * dh < distanceSquared) {
        attraOffset.setHeight(aim.height());
        snapped = true;
    }
    return snapped;
}

void CLayerOperation::attractionCalculateRect(QRectF selectRect, QRectF attractionRect, QSize srcOffset,
                                              QSize& aimOffset)
{
    const QRectF& s = selectRect;
    const QRectF& a = attractionRect;
    if (a.left() == a.x() + a.width() || a.top() == a.y() + a.height())
        return;
    const qreal sRight = s.x() + s.width();
    const qreal sBottom = s.y() + s.height();
    const qreal aRight = a.x() + a.width();
    const qreal aBottom = a.y() + a.height();
    const int p = m_attractionPixel;

    // Horizontal edges attract only if the vertical spans, after the move, overlap or lie within p
    // of each other; the second block mirrors this.
    if (isIntersect(int(s.y() + srcOffset.height()), int(sBottom + srcOffset.height()), int(a.y()), int(aBottom), p)) {
        // Read by column, the pairs are left to left, left to right, right to right and right to
        // left.
        const qreal dragged[4] = {s.x(), s.x(), sRight, sRight};
        const qreal target[4] = {a.x(), aRight, aRight, a.x()};
        int aim = aimOffset.width();
        snapAxis(dragged, target, srcOffset.width(), p, aim, m_bXAttraction);
        aimOffset.setWidth(aim);
    }
    if (isIntersect(int(s.x() + srcOffset.width()), int(sRight + srcOffset.width()), int(a.x()), int(aRight), p)) {
        const qreal dragged[4] = {s.y(), s.y(), sBottom, sBottom};
        const qreal target[4] = {a.y(), aBottom, aBottom, a.y()};
        int aim = aimOffset.height();
        snapAxis(dragged, target, srcOffset.height(), p, aim, m_bYAttraction);
        aimOffset.setHeight(aim);
    }
}

bool CLayerOperation::isIntersect(int start1, int end1, int start2, int end2, int addValue)
{
    // Testing both ranges against each other covers containment: for 0 to 100 and 40 to 50,
    // neither end of the first lies near the second, but 40 lies inside the first.
    auto within = [addValue](int v, int lo, int hi) { return v >= lo - addValue && v <= hi + addValue; };
    return start1 == start2 || end1 == end2 || within(start1, start2, end2) || within(end1, start2, end2)
           || within(start2, start1, end1) || within(end2, start1, end1);
}
