#pragma once
// Base of the preview widgets. The road is chosen once for the program
// (CDrawRoad): on the OpenGL road the widget carries one OpenGL surface
// that draws a full-widget textured quad with the shader pair of the
// resources; subclasses fetch the newest picture of their signal in
// paintGL, hand it to uploadPicture and call drawPicture. On the painter
// road no OpenGL object exists at all and paintPicture draws the same
// picture with QPainter. Either way the widget itself gets the mouse.

#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QWidget>

class CGLSurface;
class QOpenGLContext;
class QOpenGLWidget;

class CGLWidgetBase : public QWidget, protected QOpenGLFunctions
{
    Q_OBJECT
public:
    explicit CGLWidgetBase(QWidget* parent = nullptr);
    ~CGLWidgetBase() override;

    // True on the OpenGL road (fixed at construction).
    bool drawsWithGL() const { return m_surface != nullptr; }
    // What the widget shows: the OpenGL framebuffer, or the painted widget.
    QImage grabFramebuffer();
    // Visible, with some part inside every parent up to its window. A preview
    // widget's render tick asks for its picture only then: asking keeps its
    // stream decoding.
    bool isShownOnScreen() const;
    // The OpenGL surface's context calls; nothing on the painter road.
    void makeCurrent();
    void doneCurrent();
    QOpenGLContext* context() const;

protected:
    virtual void initializeGL();
    virtual void resizeGL(int w, int h);
    // Draws the quad with the bound program and texture; nothing before the
    // texture exists or while the widget is hidden.
    virtual void paintGL();
    // The painter road's paint: the whole picture of the widget. The base
    // draws nothing.
    virtual void paintPicture(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The OpenGL surface (null on the painter road), for attributes that
    // must sit on the surface itself.
    QOpenGLWidget* glSurface() const;

    // Puts picture into the widget's one texture. Storage is reallocated
    // only when the size changes, and the upload is skipped when picture is
    // the one uploaded last (same cacheKey): the frame store hands out the
    // same shared image until a new frame arrives. Call with the context
    // current. True when the picture was uploaded.
    bool uploadPicture(const QImage& picture);
    // Binds program and texture, sets the sampler and draws.
    void drawPicture();
    // The format in which an opaque picture is asked from the frame store,
    // so that it is converted once and drawn without another conversion:
    // the texture's on the OpenGL road, the window's on the painter road.
    QImage::Format opaquePictureFormat() const;

    QOpenGLShaderProgram* m_pShaderProgram = nullptr;
    QOpenGLBuffer m_vbo;
    QOpenGLVertexArrayObject m_vao;
    QOpenGLTexture* m_pTexture = nullptr;

private:
    friend class CGLSurface;

    void releaseGL();
    void setAttributes();

    CGLSurface* m_surface = nullptr; // child; only on the OpenGL road
    qint64 m_uploadedKey = 0;
    bool m_hasPicture = false;
};
