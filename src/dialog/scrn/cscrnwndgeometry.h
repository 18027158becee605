#pragma once
// The geometry of the wall canvas and its window items as pure functions, so
// that it is tested as tables without widgets: the zones of a window item,
// the drag rule per grabbed zone, the default rectangle of a dropped signal
// and the scale of the OSD banner.
//
// Rectangles of the wall are whole wall pixels held in QRectF; they are
// rounded by their edges (QRectF::toRect), the way the requests send them, so
// that what the operator sees is what the manager gets.

#include "commonDefine.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace ScrnWndGeometry {

constexpr int kTitleHeightPx = 24;
constexpr int kBorderPx = 4;
constexpr int kButtonPx = 18;
constexpr int kButtonSpacingPx = 2;
constexpr int kUnlockSquarePx = 84;
constexpr int kMinWndWidth = 192;  // wall pixels
constexpr int kMinWndHeight = 144; // wall pixels
constexpr int kMaxWndCount = 64;
constexpr int kMaxWndLayer = 79;
constexpr double kOsdScaleCap = 2.0;

// Zones of a window item in item pixels.
struct WndZones
{
    QRect title;
    QRect closeBtn;
    QRect maxBtn;
    QRect lockBtn;
    QRect volumeBtn;
    QRect unlockBtn; // empty when the item is 99 px or less in either direction
    QRect left;
    QRect leftTop;
    QRect top;
    QRect right;
    QRect rightBottom;
    QRect rightTop;
    QRect bottom;
    QRect bottomLeft;
};

WndZones calControlPos(int width, int height);

// MOUSEHANDLE at pos; handleNone whenever a title button is hovered.
int hitTest(const WndZones& zones, const QSize& itemSize, const QPoint& pos, bool buttonHovered);

// The rectangle (wall pixels, not rounded) a drag of zone mouseFlag gives
// from pressRect after a total travel of dx, dy wall pixels. keep holds the
// aspect factor k = width / height taken at the press.
QRectF dragRect(int mouseFlag, const QRectF& pressRect, double dx, double dy, const QSize& wall, bool keep, double k);

// The default rectangle (canvas pixels) of a window dropped at (x, y): a
// 1920 x 1080 wall-pixel window centred on the point, cut off at the wall.
QRectF genWndPos(double x, double y, double scale, const QSize& wall);

// The factor that scales the OSD rectangle to the canvas.
double rectOSDScale(const QSize& wall, const QSize& canvas);

// Where a window item without a picture draws its placeholder: the monitor
// icon and, beside it, the text that says why ("No signal" and the like),
// never one over the other. The pair is centred in `area` as a row; an item
// too narrow for the row stacks them, icon above; one too small for that
// too draws the icon smaller, down to nothing, so that the text keeps its
// room. An empty text: the icon alone, centred.
struct PlaceholderRects
{
    QRectF icon; // empty: not drawn
    QRectF text; // empty without a text
};
constexpr double kPlaceholderGapPx = 8;
PlaceholderRects placeholderRects(const QRectF& area, const QSizeF& iconSize, const QSizeF& textSize);

} // namespace ScrnWndGeometry
