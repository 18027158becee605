#include "ui/paintbelow.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Draws `area` of the window as its widgets paint it now, straight onto its
// X window: its backing store is flushed only at the next turn of the event
// loop, which a wait does not give.
bool putOnDisplay(QWidget* below, const QRect& area)
{
    Display* display = QX11Info::display();
    if (!display)
        return false;
    QImage image = below->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.size() != area.size())
        return false; // a scaled screen: left to the event loop
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, below->winId(), &attributes) || attributes.depth != 24)
        return false;
    XImage* picture = XCreateImage(display, attributes.visual, 24, ZPixmap, 0,
                                   reinterpret_cast<char*>(image.bits()), unsigned(image.width()),
                                   unsigned(image.height()), 32, int(image.bytesPerLine()));
    if (!picture)
        return false;
    const GC gc = XCreateGC(display, below->winId(), 0, nullptr);
    XPutImage(display, below->winId(), gc, picture, 0, 0, area.x(), area.y(), unsigned(area.width()),
              unsigned(area.height()));
    XFreeGC(display, gc);
    picture->data = nullptr; // the QImage's
    XDestroyImage(picture);
    return true;
}

} // namespace

void paintBelow(QWidget* dialog)
{
    if (!dialog || !dialog->isWindow())
        return;
    // A dialog with no parent is centred on the screen, over whichever
    // windows lie there: each is painted where it was covered.
    const QRect covered = dialog->frameGeometry();
    const bool x11 = QX11Info::isPlatformX11();
    bool put = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* below : windows) {
        if (below == dialog || !below->isVisible() || below->isMinimized())
            continue;
        // A top-level window's geometry is in screen coordinates.
        const QRect area = QRect(below->mapFromGlobal(covered.topLeft()), covered.size()).intersected(below->rect());
        if (area.isEmpty())
            continue;
        if (x11 && putOnDisplay(below, area))
            put = true;
        else
            below->repaint(area);
    }
    // The dialog's unmapping and the pictures put where it was go to the
    // display now.
    if (put)
        XFlush(QX11Info::display());
}
