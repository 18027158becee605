/*
 * Forwards Qt's OpenGL callbacks to the owning widget, whose protected overrides it may call as a
 * friend; it keeps no drawing state itself.
 */
#include "dialog/cglsurface.h"

#include "dialog/cglwidgetbase.h"

CGLSurface::CGLSurface(CGLWidgetBase* owner)
    : QOpenGLWidget(owner)
    , m_owner(owner)
{
    // Clicks, hover and menus belong to the owner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CGLSurface::initializeGL()
{
    m_owner->initializeGL();
}

void CGLSurface::resizeGL(int w, int h)
{
    m_owner->resizeGL(w, h);
}

void CGLSurface::paintGL()
{
    m_owner->paintGL();
}
