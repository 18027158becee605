/*
 * Decides once whether previews are drawn by OpenGL or QPainter, and keeps the answer for the
 * whole process. Start-up probes the driver's renderer name, weighs it against the environment
 * override, stores the road and logs it. Widgets then read the stored road, so it must be settled
 * before they are built.
 */
#include "dialog/cdrawroad.h"

#include "logger/clogger.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <atomic>

namespace {

std::atomic<int> g_road{CDrawRoad::Painter};
QString g_renderer; // written once on the GUI thread by initialise

} // namespace

bool CDrawRoad::isSoftwareRenderer(const QString& renderer)
{
    static const char* const kSoftware[] = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic", "basic render driver",
    };
    const QString lower = renderer.toLower();
    for (const char* name : kSoftware) {
        // Matches part of the name, since drivers add details: "llvmpipe (LLVM 15, 256 bits)"
        // counts as software.
        if (lower.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

// The override is tested first, so " GL " forces OpenGL even on a software renderer or with no
// renderer name.
CDrawRoad::Road CDrawRoad::choose(const QString& renderer, const QString& override)
{
    const QString forced = override.trimmed().toLower();
    if (forced == QLatin1String("painter"))
        return Painter;
    if (forced == QLatin1String("gl"))
        return GL;
    if (renderer.trimmed().isEmpty() || isSoftwareRenderer(renderer))
        return Painter;
    return GL;
}

QString CDrawRoad::probeRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return QString();
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return QString();
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is still current, because the driver owns the string.
    const QString renderer = text ? QString::fromLatin1(text) : QString();
    context.doneCurrent();
    return renderer;
}

CDrawRoad::Road CDrawRoad::initialise()
{
    g_renderer = probeRenderer();
    const QString override = qEnvironmentVariable("KORVANE_DRAWING");
    const Road road = choose(g_renderer, override);
    setCurrent(road);
    LOG_OUTPUT(2, "GL renderer: %s; previews drawn with %s%s",
               g_renderer.isEmpty() ? "none" : qPrintable(g_renderer), name(road),
               override.isEmpty() ? "" : " (KORVANE_DRAWING)");
    return road;
}

CDrawRoad::Road CDrawRoad::current()
{
    return Road(g_road.load(std::memory_order_relaxed));
}

void CDrawRoad::setCurrent(Road road)
{
    // Relaxed order is enough: the road is a lone value that publishes no other data.
    g_road.store(road, std::memory_order_relaxed);
}

QString CDrawRoad::rendererName()
{
    return g_renderer;
}

const char* CDrawRoad::name(Road road)
{
    return road == GL ? "OpenGL" : "QPainter";
}
