#pragma once
// Tile layout of the audio and video binding columns: fixed-size tiles in
// rows, as many columns as the width holds (at least one), the widget as
// high as its rows or its parent, whichever is higher.

#include <QRect>

#include <vector>

class QWidget;

namespace bindtiles {

struct Grid {
    int cellWidth;
    int cellHeight;
    int left;
    int top;
    int horSpace;
    int verSpace;
};

// Lays out `count` tiles on `area` (fixing its height) into `rects`; returns the columns.
int layOut(QWidget* area, int count, const Grid& grid, std::vector<QRect>& rects);
// The tile under (x, y), or -1.
int tileAt(const std::vector<QRect>& rects, int x, int y);

} // namespace bindtiles
