#pragma once

#include <QPoint>
#include <QRect>

// Which edges of a frameless window lie under the cursor. The grab border
// and the title band are shared by every frameless window of the program.
class CCursorCalculator
{
public:
    enum EEdge {
        e_left = 0x01,
        e_right = 0x02,
        e_top = 0x04,
        e_bottom = 0x08,
        e_top_left = 0x10,
        e_bottom_left = 0x20,
        e_top_right = 0x40,
        e_bottom_right = 0x80,
    };

    void Reset() { m_cursorDirect = 0; }
    // Bounds are inclusive: a band is border + 1 pixels wide, and its outer
    // bound lies one pixel past the right and bottom of the rectangle.
    void ReCalculate(const QPoint& globalMousePos, const QRect& frameRect);
    bool OnEdge() const { return (m_cursorDirect & (e_left | e_right | e_top | e_bottom)) != 0; }
    bool has(EEdge edge) const { return (m_cursorDirect & edge) != 0; }

    int m_cursorDirect = 0;

    static int m_nBorderWidth;
    static int m_nTitleHeight;
};
