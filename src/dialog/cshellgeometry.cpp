/*
 * Computes window sizes, drag rectangles and screen fitting from the values passed in; only
 * screenUnderCursor and, through it, maximisedArea ask Qt for live state. In an edge drag, hitTest
 * yields a direction, which cursorFor turns into a cursor shape and stretchRect into a new
 * rectangle. Nothing is kept between calls, so the tracked screen and last window size must come
 * in with each ScreenMove.
 */
#include "cshellgeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QSize CShellGeometry::minimumWindowSize(const QSize& availableSize)
{
    // Capping by the available size keeps the minimum from outgrowing a small screen: 1280x720
    // stays 1280x720, while 1920x1040 gives 1366x768.
    return QSize(std::min(1366, availableSize.width()), std::min(768, availableSize.height()));
}

CShellGeometry::EDirection CShellGeometry::hitTest(const QPoint& a, const QPoint& b, const QPoint& cursor,
                                                   int padding)
{
    const int x = cursor.x();
    const int y = cursor.y();
    // Both ends of a band count: with a.x() 99 and padding 5, x from 99 to 104 is the left band. A
    // corner is where two flags meet, so the corners must be tested before the plain edges.
    const bool left = a.x() <= x && x <= a.x() + padding;
    const bool right = b.x() - padding <= x && x <= b.x();
    const bool top = a.y() <= y && y <= a.y() + padding;
    const bool bottom = b.y() - padding <= y && y <= b.y();
    if (left && top) {
        return LeftTop;
    }
    if (right && bottom) {
        return RightBottom;
    }
    if (left && bottom) {
        return LeftBottom;
    }
    if (right && top) {
        return RightTop;
    }
    if (left) {
        return Left;
    }
    if (right) {
        return Right;
    }
    if (top) {
        return Up;
    }
    if (bottom) {
        return Down;
    }
    return None;
}

Qt::CursorShape CShellGeometry::cursorFor(EDirection direction)
{
    switch (direction) {
    case LeftTop:
    case RightBottom:
        return Qt::SizeFDiagCursor;
    case LeftBottom:
    case RightTop:
        return Qt::SizeBDiagCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Up:
    case Down:
        return Qt::SizeVerCursor;
    case None:
        break;
    }
    return Qt::ArrowCursor;
}

QRect CShellGeometry::stretchRect(const QRect& window, EDirection direction, const QPoint& cursor,
                                  const QSize& minimum)
{
    const QPoint tl = window.topLeft();
    const QPoint br = window.bottomRight();
    QRect rect(tl, br);
    const bool leftEdge = direction == Left || direction == LeftTop || direction == LeftBottom;
    const bool topEdge = direction == Up || direction == LeftTop || direction == RightTop;
    const bool rightEdge = direction == Right || direction == RightTop || direction == RightBottom;
    const bool bottomEdge = direction == Down || direction == LeftBottom || direction == RightBottom;
    if (leftEdge) {
        // setX keeps the right edge in place. A cursor too close to it leaves the left edge where
        // it was, not at the minimum: with br.x() 1899 and a minimum of 1366, 533 is refused and
        // 532 taken.
        rect.setX(br.x() - cursor.x() <= minimum.width() ? tl.x() : cursor.x());
    }
    if (rightEdge) {
        rect.setWidth(cursor.x() - tl.x());
    }
    if (topEdge) {
        rect.setY(br.y() - cursor.y() <= minimum.height() ? tl.y() : cursor.y());
    }
    if (bottomEdge) {
        rect.setHeight(cursor.y() - tl.y());
    }
    return rect;
}

CShellGeometry::ScreenMoveResult CShellGeometry::trackScreen(const ScreenMove& move)
{
    ScreenMoveResult result;
    const QSize target = move.hasEventScreen ? move.eventAvailable : move.primaryFull;
    // Screens are told apart by full size alone, so a move between two screens of equal size is no
    // change.
    result.screenChanged = move.hasTracked && move.hasEventScreen && move.trackedFull != move.eventFull;
    result.curScreenSize = target;
    if (result.screenChanged) {
        result.resizeTo = QSize(target.width() / 2, target.height() / 2);
    } else if (move.lastWindowSize.height() >= move.cursorFull.height()
               || move.lastWindowSize.width() >= move.cursorFull.width()) {
        // One side reaching the screen's full size is enough. If neither does, resizeTo keeps its
        // invalid default.
        result.resizeTo = target;
    }
    return result;
}

QScreen* CShellGeometry::screenUnderCursor()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect CShellGeometry::maximisedArea()
{
    QScreen* screen = screenUnderCursor();
    // The screen is still null when Qt has no primary screen either; the empty rectangle stands
    // for that.
    return screen ? screen->availableGeometry() : QRect();
}

QPoint CShellGeometry::centredOn(const QRect& screen, const QSize& size)
{
    // A size larger than the screen gives a negative offset: 2000 on a width of 1920 starts 40
    // pixels left of the screen.
    return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                  screen.y() + (screen.height() - size.height()) / 2);
}
