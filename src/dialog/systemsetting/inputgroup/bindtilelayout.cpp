/*
 * Computes tile rectangles and finds the tile under a point, so painting and hit testing can share
 * one list in which position i is tile i.
 */
#include "dialog/systemsetting/inputgroup/bindtilelayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace bindtiles {

// With cells 160 wide, left 60 and spacing 12, a width of 452 gives (452 - 280) / 172 + 1 = 2
// columns, and 451 gives 1.
int layOut(QWidget* area, int count, const Grid& grid, std::vector<QRect>& rects)
{
    // At least one column: a narrow column still lists every tile.
    const int columns =
        std::max(1, (area->width() - grid.cellWidth - 2 * grid.left) / (grid.cellWidth + grid.horSpace) + 1);
    const int rows = int(std::ceil(double(count) / columns));
    int height = 2 * grid.top + rows * (grid.cellHeight + grid.verSpace);
    if (area->parentWidget())
        height = std::max(height, area->parentWidget()->height());
    // Callers may lay out while painting, so the height is set only when it differs.
    if (height != area->height() || area->minimumHeight() != height || area->maximumHeight() != height)
        area->setFixedHeight(height);
    rects.clear();
    for (int i = 0; i < count; ++i) {
        rects.emplace_back(grid.left + (i % columns) * (grid.cellWidth + grid.horSpace),
                           grid.top + (i / columns) * (grid.cellHeight + grid.verSpace), grid.cellWidth,
                           grid.cellHeight);
    }
    return columns;
}

int tileAt(const std::vector<QRect>& rects, int x, int y)
{
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(x, y))
            return int(i);
    }
    // Gaps and margins belong to no tile.
    return -1;
}

} // namespace bindtiles
