#pragma once
// What the X server shows of the screen, read over a connection of its own:
// callable from any thread, also while the GUI thread is blocked.

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// The root window's pixels in `area` (screen coordinates); a null image
// when the display cannot be read.
inline QImage grabScreen(const QRect& area)
{
    if (area.isEmpty())
        return QImage();
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(xcb_connect(nullptr, nullptr),
                                                                                    xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()))
        return QImage();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    if (!screen || screen->root_depth != 24)
        return QImage();
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, qint16(area.x()), qint16(area.y()),
                      quint16(area.width()), quint16(area.height()), ~0u);
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> reply(
        xcb_get_image_reply(connection.get(), cookie, nullptr), std::free);
    if (!reply)
        return QImage();
    // Depth 24 comes as 32 bits a pixel, blue first: Qt's RGB32.
    const int bytes = xcb_get_image_data_length(reply.get());
    QImage image(area.size(), QImage::Format_RGB32);
    if (bytes != image.sizeInBytes())
        return QImage();
    std::memcpy(image.bits(), xcb_get_image_data(reply.get()), size_t(bytes));
    return image;
}
