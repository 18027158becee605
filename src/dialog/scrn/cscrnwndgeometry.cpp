/*
 * Works out in plain numbers where the parts of a wall window lie and where a drag, a drop or a
 * fitted canvas puts things. The functions keep no state, so a result follows from the arguments
 * alone. For a drag, calControlPos gives the zones, hitTest names the one under the press, and
 * dragRect takes that code with the press rectangle and the total travel; corners go on to
 * dragCorner, which changes a shared Edges value. Zones are in item pixels, dragRect works in wall
 * pixels and genWndPos answers in canvas pixels, so callers have to convert.
 */
#include "dialog/scrn/cscrnwndgeometry.h"

#include <algorithm>

namespace ScrnWndGeometry {

// The title is built from two corner points, and both belong to a QRect, so it is 25 px high and a
// button is 19 px wide. The buttons line up from the right in steps of 20 px: for w = 200, close
// covers x 177 to 195, max 157 to 175, lock 137 to 155 and volume 117 to 135.
WndZones calControlPos(int w, int h)
{
    WndZones z;
    z.title = QRect(QPoint(0, 0), QPoint(w - 1, kTitleHeightPx));
    const int right = z.title.right();
    z.closeBtn = QRect(QPoint(right - 22, z.title.top() + kBorderPx), QPoint(right - kBorderPx, z.title.top() + kBorderPx + kButtonPx));
    const int step = kButtonPx + kButtonSpacingPx;
    z.maxBtn = z.closeBtn.translated(-step, 0);
    z.lockBtn = z.maxBtn.translated(-step, 0);
    z.volumeBtn = z.lockBtn.translated(-step, 0);
    // An item of 100 x 200 gets the 84 px square at (8, 58); one 99 px wide gets an empty
    // rectangle, which the item reads as no room for the lock picture.
    if (w > 99 && h > 99) {
        z.unlockBtn = QRect(int((w - kUnlockSquarePx) / 2.0), int((h - kUnlockSquarePx) / 2.0), kUnlockSquarePx, kUnlockSquarePx);
    } else {
        z.unlockBtn = QRect(0, 0, 0, 0);
    }
    const int b = kBorderPx;
    z.left = QRect(0, b, b, h - 2 * b);
    z.leftTop = QRect(0, 0, b, b);
    z.top = QRect(b, 0, w - 2 * b, b);
    z.right = QRect(w - b, b, b, h - 2 * b);
    z.rightBottom = QRect(w - b, h - b, b, b);
    z.bottom = QRect(b, h - b, w - 2 * b, b);
    z.bottomLeft = QRect(0, h - b, b, b);
    z.rightTop = QRect(w - b, 0, b, b);
    return z;
}

// The border zones are asked before the body, so the body answer covers the rest of the item,
// title included. A point outside gives the same code as a hovered button, and dragRect leaves the
// rectangle alone for it.
int hitTest(const WndZones& z, const QSize& itemSize, const QPoint& pos, bool buttonHovered)
{
    if (buttonHovered)
        return handleNone;
    const struct {
        const QRect& area;
        int code;
    } order[] = {
        {z.left, handleMiddleLeft},     {z.right, handleMiddleRight},      {z.top, handleTopMiddle},
        {z.bottom, handleBottomMiddle}, {z.leftTop, handleTopLeft},        {z.rightBottom, handleBottomRight},
        {z.bottomLeft, handleBottomLeft}, {z.rightTop, handleTopRight},
    };
    for (const auto& zone : order) {
        if (zone.area.contains(pos))
            return zone.code;
    }
    return QRect(QPoint(0, 0), itemSize).contains(pos) ? int(handleIn) : int(handleNone);
}

namespace {

// The four edges of a rectangle being dragged, with the wall and the aspect
// factor; the helpers name the steps of the drag rule.
struct Edges
{
    double L, T, R, B;
    double wallW, wallH;
    double k;

    // Each helper moves one edge so that width = k * height holds again, with the opposite edge as
    // the anchor. With k = 2, L = 100 and a height of 300, R becomes 700.
    void deriveRFromHeight() { R = L + k * (B - T); }
    void deriveLFromHeight() { L = R - k * (B - T); }
    void deriveBFromWidth() { B = T + (R - L) / k; }
    void deriveTFromWidth() { T = B - (R - L) / k; }
};

// A corner moves one vertical edge V (top or bottom) and one horizontal
// edge E (left or right); the opposite edges stay.
void dragCorner(Edges& e, bool topV, bool leftE, double dx, double dy, bool keep)
{
    auto vBeyond = [&] { return topV ? e.T < 0 : e.B > e.wallH; };
    auto eBeyond = [&] { return leftE ? e.L < 0 : e.R > e.wallW; };
    auto vOnWall = [&] { topV ? e.T = 0 : e.B = e.wallH; };
    auto eOnWall = [&] { leftE ? e.L = 0 : e.R = e.wallW; };
    auto vMin = [&] { topV ? e.T = e.B - kMinWndHeight : e.B = e.T + kMinWndHeight; };
    auto eMin = [&] { leftE ? e.L = e.R - kMinWndWidth : e.R = e.L + kMinWndWidth; };
    auto deriveE = [&] { leftE ? e.deriveLFromHeight() : e.deriveRFromHeight(); };
    auto deriveV = [&] { topV ? e.deriveTFromWidth() : e.deriveBFromWidth(); };

    (leftE ? e.L : e.R) += dx;
    (topV ? e.T : e.B) += dy;

    // The vertical travel leads. With keep on, every branch here derives E from the new height, so
    // dx has no say: 400 x 200 at the origin with k = 2, dragged by the bottom right corner with
    // dy = 50, becomes 500 x 250 whatever dx is, given room on the wall.
    if (vBeyond()) {
        vOnWall();
        if (keep) {
            deriveE();
            if (eBeyond()) {
                eOnWall();
                deriveV();
            }
        }
    } else if (e.B - e.T < kMinWndHeight) {
        vMin();
        if (keep) {
            deriveE();
            if (e.R - e.L < kMinWndWidth) {
                eMin();
                deriveV();
            }
        }
    } else if (keep) {
        deriveE();
    }

    // Second pass, for E as the first pass left it. With k = 2 on a wall 1920 wide, L = 1000, T =
    // 0 and B dragged to 500 give R = 2000; R is set to 1920 and B comes back to 460.
    if (eBeyond()) {
        eOnWall();
        if (keep) {
            deriveV();
            if (vBeyond()) {
                vOnWall();
                deriveE();
            }
        }
    } else if (e.R - e.L < kMinWndWidth) {
        eMin();
        if (keep) {
            deriveV();
            if (e.B - e.T < kMinWndHeight) {
                vMin();
                deriveE();
            }
        }
    }
}

} // namespace

QRectF dragRect(int mouseFlag, const QRectF& pressRect, double dx, double dy, const QSize& wall, bool keep, double k)
{
    // The derive steps divide by k, so 1.0 stands in for a factor of zero or less.
    Edges e{pressRect.left(), pressRect.top(), pressRect.left() + pressRect.width(), pressRect.top() + pressRect.height(),
            double(wall.width()), double(wall.height()), k > 0 ? k : 1.0};
    const double W = pressRect.width();
    const double H = pressRect.height();
    switch (mouseFlag) {
    case handleIn:
        e.L += dx;
        e.T += dy;
        if (e.L < 0)
            e.L = 0;
        if (e.T < 0)
            e.T = 0;
        // The wall side comes last: a window wider than the wall ends at W - w.
        if (e.L + W > e.wallW)
            e.L = e.wallW - W;
        if (e.T + H > e.wallH)
            e.T = e.wallH - H;
        // Right and bottom are rebuilt from the press size, so a move leaves width and height as
        // they were.
        e.R = e.L + W;
        e.B = e.T + H;
        break;
    case handleTopMiddle:
        e.T += dy;
        if (e.T < 0)
            e.T = 0;
        if (e.B - e.T < kMinWndHeight)
            e.T = e.B - kMinWndHeight;
        // The top edge sets the height and the right edge follows, the left one staying put. Where
        // that runs past the wall, the width that fits decides and the top is worked back from it.
        if (keep) {
            e.deriveRFromHeight();
            if (e.R > e.wallW) {
                e.R = e.wallW;
                e.deriveTFromWidth();
            }
        }
        break;
    case handleBottomMiddle:
        e.B += dy;
        if (e.B > e.wallH)
            e.B = e.wallH;
        if (e.B - e.T < kMinWndHeight)
            e.B = e.T + kMinWndHeight;
        if (keep) {
            e.deriveRFromHeight();
            if (e.R > e.wallW) {
                e.R = e.wallW;
                e.deriveBFromWidth();
            }
        }
        break;
    case handleMiddleRight:
        e.R += dx;
        if (e.R > e.wallW)
            e.R = e.wallW;
        if (e.R - e.L < kMinWndWidth)
            e.R = e.L + kMinWndWidth;
        // Example with k = 2 on a wall 1080 high: L = 0, T = 800 and R dragged to 600 ask for B =
        // 1100; B is set to 1080 and R comes back to 560.
        if (keep) {
            e.deriveBFromWidth();
            if (e.B > e.wallH) {
                e.B = e.wallH;
                e.deriveRFromHeight();
            }
        }
        break;
    case handleMiddleLeft:
        e.L += dx;
        if (e.L < 0)
            e.L = 0;
        if (e.R - e.L < kMinWndWidth)
            e.L = e.R - kMinWndWidth;
        if (keep) {
            e.deriveBFromWidth();
            if (e.B > e.wallH) {
                e.B = e.wallH;
                e.deriveLFromHeight();
            }
        }
        break;
    case handleTopLeft:
        dragCorner(e, true, true, dx, dy, keep);
        break;
    case handleTopRight:
        dragCorner(e, true, false, dx, dy, keep);
        break;
    case handleBottomLeft:
        dragCorner(e, false, true, dx, dy, keep);
        break;
    case handleBottomRight:
        dragCorner(e, false, false, dx, dy, keep);
        break;
    default:
        return pressRect;
    }
    return QRectF(e.L, e.T, e.R - e.L, e.B - e.T);
}

// The window is cut at the wall, not shifted. At a scale of 0.25 on a 3840 x 2160 wall it is 480 x
// 270 canvas pixels; dropped at (100, 100) it would start at (-140, -35), so it becomes 340 x 235
// at the origin.
QRectF genWndPos(double x, double y, double s, const QSize& wall)
{
    double x1 = x - 1920 * s / 2;
    if (x1 < 0.00001)
        x1 = 0;
    double y1 = y - 1080 * s / 2;
    if (y1 < 0.00001)
        y1 = 0;
    double x2 = x + 1920 * s / 2;
    if (x2 > wall.width() * s)
        x2 = wall.width() * s;
    double y2 = y + 1080 * s / 2;
    if (y2 > wall.height() * s)
        y2 = wall.height() * s;
    return QRectF(x1, y1, x2 - x1, y2 - y1);
}

// The side that limits the fit gives the factor: the height where the canvas is wider in shape
// than the wall, else the width. A 3840 x 1080 wall on a 960 x 540 canvas gives 960 / 3840 = 0.25.
// Without a wall size to divide by, the factor stays 1.0.
double rectOSDScale(const QSize& wall, const QSize& canvas)
{
    double m = 1.0;
    const double wallAspect = (wall.width() < 1 || wall.height() < 1) ? 1.0 : double(wall.width()) / wall.height();
    const double canvasAspect = (canvas.width() < 1 || canvas.height() < 1) ? 1.0 : double(canvas.width()) / canvas.height();
    if (canvasAspect > wallAspect) {
        if (wall.height() > 0)
            m = double(canvas.height()) / wall.height();
    } else if (wall.width() > 0) {
        m = double(canvas.width()) / wall.width();
    }
    return std::min(m, kOsdScaleCap);
}

PlaceholderRects placeholderRects(const QRectF& area, const QSizeF& iconSize, const QSizeF& textSize)
{
    PlaceholderRects rects;
    const auto centredAt = [](const QPointF& centre, const QSizeF& size) {
        return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    };
    if (textSize.isEmpty()) {
        rects.icon = centredAt(area.center(), iconSize);
        return rects;
    }
    const double gap = kPlaceholderGapPx;
    // Side by side, the row centred.
    if (iconSize.width() + gap + textSize.width() <= area.width() && iconSize.height() <= area.height()) {
        const double left = area.center().x() - (iconSize.width() + gap + textSize.width()) / 2;
        rects.icon = QRectF(QPointF(left, area.center().y() - iconSize.height() / 2), iconSize);
        rects.text = QRectF(QPointF(left + iconSize.width() + gap, area.center().y() - textSize.height() / 2), textSize);
        return rects;
    }
    // Stacked, the column centred.
    if (iconSize.height() + gap + textSize.height() <= area.height() && iconSize.width() <= area.width()) {
        const double top = area.center().y() - (iconSize.height() + gap + textSize.height()) / 2;
        rects.icon = QRectF(QPointF(area.center().x() - iconSize.width() / 2, top), iconSize);
        rects.text =
            QRectF(QPointF(area.center().x() - textSize.width() / 2, top + iconSize.height() + gap), textSize);
        return rects;
    }
    // Side by side, the icon as large as the room beside the text allows.
    const QSizeF room(area.width() - gap - textSize.width(), area.height());
    // Example: an area of 120 x 40 with a 60 x 60 icon and an 80 x 30 text leaves a room of 32 x
    // 40, so the icon shrinks to 32 x 32. A room under 1 px leaves this size invalid, which counts
    // as empty, and the text stands alone.
    QSizeF icon;
    if (room.width() >= 1 && room.height() >= 1 && !iconSize.isEmpty())
        icon = iconSize.scaled(room, Qt::KeepAspectRatio);
    if (icon.isEmpty()) {
        rects.text = centredAt(area.center(), textSize);
        return rects;
    }
    const double left = area.center().x() - (icon.width() + gap + textSize.width()) / 2;
    rects.icon = QRectF(QPointF(left, area.center().y() - icon.height() / 2), icon);
    rects.text = QRectF(QPointF(left + icon.width() + gap, area.center().y() - textSize.height() / 2), textSize);
    return rects;
}

} // namespace ScrnWndGeometry
