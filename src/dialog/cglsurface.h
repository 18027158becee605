#pragma once
// The OpenGL surface of a CGLWidgetBase on the OpenGL road: a child that
// fills its owner, lets the mouse through to it and hands initializeGL,
// resizeGL and paintGL to the owner's overrides.

#include <QOpenGLWidget>

class CGLWidgetBase;

class CGLSurface : public QOpenGLWidget
{
public:
    explicit CGLSurface(CGLWidgetBase* owner);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    CGLWidgetBase* const m_owner;
};
