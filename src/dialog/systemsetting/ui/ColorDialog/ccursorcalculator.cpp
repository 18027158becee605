/*
 * Turns a cursor position and a window rectangle in the same coordinates into a mask of the edges
 * under the cursor.
 */
#include "ccursorcalculator.h"

int CCursorCalculator::m_nBorderWidth = 2;
int CCursorCalculator::m_nTitleHeight = 30;

void CCursorCalculator::ReCalculate(const QPoint& globalMousePos, const QRect& frameRect)
{
    Reset();
    const int x = globalMousePos.x();
    const int y = globalMousePos.y();
    const int fx = frameRect.x();
    const int fy = frameRect.y();
    const int w = frameRect.width();
    const int h = frameRect.height();
    const int b = m_nBorderWidth;

    const bool left = x >= fx && x <= fx + b;
    // With fx 0, w 100 and b 2 this holds for x from 98 to 100.
    const bool right = x >= fx + w - b && x <= fx + w;
    const bool top = y >= fy && y <= fy + b;
    const bool bottom = y >= fy + h - b && y <= fy + h;
    if (left) m_cursorDirect |= e_left;
    if (right) m_cursorDirect |= e_right;
    if (top) m_cursorDirect |= e_top;
    if (bottom) m_cursorDirect |= e_bottom;
    // Corner bits come on top of the two edge bits, so has(e_left) stays true in a left corner.
    if (left && top) m_cursorDirect |= e_top_left;
    if (left && bottom) m_cursorDirect |= e_bottom_left;
    if (right && top) m_cursorDirect |= e_top_right;
    if (right && bottom) m_cursorDirect |= e_bottom_right;
}
