#pragma once
// The main window's frameless geometry as pure functions, so that the rules
// are tested without a window manager: minimum size, the edge band under the
// cursor, edge resizing, following the cursor onto screens of other sizes,
// the maximised area and the About dialog's centring.

#include <QRect>
#include <QSize>
#include <Qt>

class QScreen;

class CShellGeometry
{
public:
    // The edge of the frameless window under the cursor.
    enum EDirection
    {
        Up = 0,
        Down,
        Left,
        Right,
        LeftTop,
        LeftBottom,
        RightTop,
        RightBottom,
        None = -1
    };

    // min(1366, W) x min(768, H) of the primary screen's available area.
    static QSize minimumWindowSize(const QSize& availableSize);

    // a: global point one pixel up-left of the window, b: one pixel
    // right-below it; the first matching band wins (corners first).
    static EDirection hitTest(const QPoint& a, const QPoint& b, const QPoint& cursor, int padding);
    static Qt::CursorShape cursorFor(EDirection direction);

    // The window rectangle (global) after dragging the edge `direction` to
    // `cursor`; left and top edges stop before the minimum size.
    static QRect stretchRect(const QRect& window, EDirection direction, const QPoint& cursor, const QSize& minimum);

    // Screen tracking at a mouse move. A screen of another full size than
    // the tracked one makes the window half the new available size; a
    // window as large as the cursor's screen is fitted to the available size.
    struct ScreenMove
    {
        bool hasEventScreen = false;
        QSize eventAvailable;  // available size of the screen at the event
        QSize eventFull;       // its full size
        QSize primaryFull;     // stands in when no screen is at the event
        bool hasTracked = false;
        QSize trackedFull;     // full size of the screen the window was on
        QSize cursorFull;      // full size of the screen under the cursor
        QSize lastWindowSize;  // size of the last resize event
    };
    struct ScreenMoveResult
    {
        bool screenChanged = false; // the tracked screen becomes the event's screen
        QSize curScreenSize;        // the available size recorded for maximising
        QSize resizeTo;             // invalid: no resize
    };
    static ScreenMoveResult trackScreen(const ScreenMove& move);

    // The area a maximised window takes: the available geometry of the
    // screen under the cursor, else of the primary screen.
    static QRect maximisedArea();
    static QScreen* screenUnderCursor();

    // Top-left that centres `size` on `screen` (integer halves).
    static QPoint centredOn(const QRect& screen, const QSize& size);
};
