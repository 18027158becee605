#pragma once
// How the preview widgets reach the screen, chosen once at start-up.
//
// Any OpenGL widget in a window makes Qt compose that whole window through
// OpenGL on every repaint. With a hardware driver that is cheap; with a
// software renderer (Mesa llvmpipe, what virtual desktops and remote
// sessions usually have) it costs a core for a banner that moves a few
// pixels. There the previews and the banner are painted with QPainter on
// ordinary widgets and no OpenGL widget is ever created.

#include <QString>

class CDrawRoad
{
public:
    enum Road {
        Painter = 0, // QPainter on ordinary widgets (also without any OpenGL)
        GL = 1,      // one OpenGL surface per preview widget
    };

    // The road for a GL renderer name (empty: no OpenGL at all) and an
    // override ("painter" or "gl", any case; anything else is ignored).
    static Road choose(const QString& renderer, const QString& override);
    // True for renderers that draw on the CPU (llvmpipe, softpipe, swrast...).
    static bool isSoftwareRenderer(const QString& renderer);

    // Asks the GL driver for its renderer through a throwaway context,
    // chooses the road (override: environment variable KORVANE_DRAWING),
    // logs both and returns the road. Call once, after the application
    // object exists and before the first preview widget.
    static Road initialise();
    // The road in force; Painter until initialise or setCurrent.
    static Road current();
    // Tests and benchmarks pick a road before they create widgets.
    static void setCurrent(Road road);
    // The renderer initialise found; empty before it or without OpenGL.
    static QString rendererName();
    // Queries the renderer name now (a throwaway context); empty without OpenGL.
    static QString probeRenderer();

    static const char* name(Road road);
};
