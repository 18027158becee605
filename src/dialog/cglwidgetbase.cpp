#include "dialog/cglwidgetbase.h"

#include "dialog/cdrawroad.h"
#include "dialog/cglsurface.h"

#include <QOpenGLContext>
#include <QOpenGLPixelTransferOptions>
#include <QPainter>
#include <QResizeEvent>

namespace {

// x, y, u, v per vertex, drawn as a strip; v = 0 at the top, so the first
// scan line of an uploaded image is drawn at the top without flipping.
const GLfloat kQuad[] = {
    1.0f, 1.0f, 1.0f, 0.0f,   //
    1.0f, -1.0f, 1.0f, 1.0f,  //
    -1.0f, 1.0f, 0.0f, 0.0f,  //
    -1.0f, -1.0f, 0.0f, 1.0f, //
};

} // namespace

CGLWidgetBase::CGLWidgetBase(QWidget* parent)
    : QWidget(parent)
    , m_vbo(QOpenGLBuffer::VertexBuffer)
{
    if (CDrawRoad::current() == CDrawRoad::GL) {
        m_surface = new CGLSurface(this);
        m_surface->setGeometry(rect());
        // The surface covers the widget: nothing of the widget's own shows.
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

CGLWidgetBase::~CGLWidgetBase()
{
    // The surface's context ends with the surface, after these members: it
    // must not call back, and the surface goes before the subclass parts
    // it would call are gone.
    if (QOpenGLContext* ctx = context())
        disconnect(ctx, nullptr, this, nullptr);
    releaseGL();
    delete m_surface;
    m_surface = nullptr;
}

bool CGLWidgetBase::isShownOnScreen() const
{
    if (!isVisible())
        return false;
    // Clipped by each parent in turn: a tile in a folded strip or scrolled
    // out of its area is visible to Qt but shows nothing.
    QRect shown = rect();
    const QWidget* widget = this;
    while (!widget->isWindow()) {
        shown.translate(widget->pos());
        widget = widget->parentWidget();
        shown &= widget->rect();
        if (shown.isEmpty())
            return false;
    }
    return !shown.isEmpty() && !widget->isMinimized();
}

QImage CGLWidgetBase::grabFramebuffer()
{
    return m_surface ? m_surface->grabFramebuffer() : grab().toImage();
}

void CGLWidgetBase::makeCurrent()
{
    if (m_surface)
        m_surface->makeCurrent();
}

void CGLWidgetBase::doneCurrent()
{
    if (m_surface)
        m_surface->doneCurrent();
}

QOpenGLContext* CGLWidgetBase::context() const
{
    return m_surface ? m_surface->context() : nullptr;
}

QOpenGLWidget* CGLWidgetBase::glSurface() const
{
    return m_surface;
}

QImage::Format CGLWidgetBase::opaquePictureFormat() const
{
    return m_surface ? QImage::Format_RGBA8888 : QImage::Format_RGB32;
}

void CGLWidgetBase::paintPicture(QPainter&)
{
}

void CGLWidgetBase::paintEvent(QPaintEvent*)
{
    // On the OpenGL road the surface paints. Qt does not render a texture
    // child when its parent repaints, so the widget's repaint (update(),
    // the render tick) is handed on; the surface's own repaint never comes
    // back here (texture children are composed, not painted over parents).
    if (m_surface) {
        m_surface->update();
        return;
    }
    QPainter painter(this);
    paintPicture(painter);
}

void CGLWidgetBase::resizeEvent(QResizeEvent* event)
{
    if (m_surface)
        m_surface->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void CGLWidgetBase::releaseGL()
{
    // The context can go before the widget (a new top-level window, the
    // window's own end): the objects are released while it is still there,
    // and once only.
    if (!m_pTexture && !m_pShaderProgram && !m_vao.isCreated() && !m_vbo.isCreated())
        return;
    if (!context())
        return;
    makeCurrent();
    if (m_pTexture) {
        m_pTexture->destroy();
        delete m_pTexture;
        m_pTexture = nullptr;
    }
    delete m_pShaderProgram;
    m_pShaderProgram = nullptr;
    m_vao.destroy();
    m_vbo.destroy();
    m_hasPicture = false;
    m_uploadedKey = 0;
    doneCurrent();
}

void CGLWidgetBase::initializeGL()
{
    // initializeGL runs again on a new context: the old objects go first.
    releaseGL();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CGLWidgetBase::releaseGL, Qt::UniqueConnection);
    initializeOpenGLFunctions();
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    m_vao.create();
    m_vao.bind();
    m_vbo.create();
    m_vbo.bind();
    m_vbo.allocate(kQuad, sizeof(kQuad));

    m_pShaderProgram = new QOpenGLShaderProgram;
    m_pShaderProgram->addShaderFromSourceFile(QOpenGLShader::Vertex, ":/shader/res/shader/gl.vert");
    m_pShaderProgram->addShaderFromSourceFile(QOpenGLShader::Fragment, ":/shader/res/shader/gl.frag");
    m_pShaderProgram->bindAttributeLocation("pos", 0);
    m_pShaderProgram->bindAttributeLocation("texCoord", 1);
    m_pShaderProgram->link();

    setAttributes();

    m_pTexture = new QOpenGLTexture(QOpenGLTexture::Target2D);
    m_pTexture->create();

    m_vao.release();
    m_vbo.release();
}

void CGLWidgetBase::setAttributes()
{
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), reinterpret_cast<void*>(2 * sizeof(GLfloat)));
}

void CGLWidgetBase::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h == 0 ? 1 : h);
}

bool CGLWidgetBase::uploadPicture(const QImage& picture)
{
    if (!m_pTexture || !m_pTexture->isCreated() || picture.isNull()) {
        return false;
    }
    if (m_hasPicture && picture.cacheKey() == m_uploadedKey) {
        return false;
    }
    const QImage rgba = picture.format() == QImage::Format_RGBA8888 ? picture : picture.convertToFormat(QImage::Format_RGBA8888);
    if (!m_hasPicture || m_pTexture->width() != rgba.width() || m_pTexture->height() != rgba.height()) {
        // A texture's storage is fixed once allocated: a new size needs a new one.
        m_pTexture->destroy();
        m_pTexture->create();
        m_pTexture->setSize(rgba.width(), rgba.height());
        m_pTexture->setFormat(QOpenGLTexture::RGBA8_UNorm);
        m_pTexture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        m_pTexture->setWrapMode(QOpenGLTexture::ClampToEdge);
        m_pTexture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    }
    QOpenGLPixelTransferOptions options;
    options.setAlignment(4);
    options.setRowLength(int(rgba.bytesPerLine() / 4));
    m_pTexture->setData(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, rgba.constBits(), &options);
    m_uploadedKey = picture.cacheKey();
    m_hasPicture = true;
    return true;
}

void CGLWidgetBase::drawPicture()
{
    if (!m_hasPicture || !m_pShaderProgram) {
        return;
    }
    m_pShaderProgram->bind();
    m_pTexture->bind(0);
    m_pShaderProgram->setUniformValue("texture", 0);
    CGLWidgetBase::paintGL();
    m_pTexture->release();
}

void CGLWidgetBase::paintGL()
{
    if (!m_pTexture || !m_pTexture->isCreated() || !isVisible()) {
        return;
    }
    // Without vertex array objects (old contexts) the attributes are set per draw.
    if (m_vao.isCreated()) {
        m_vao.bind();
    } else {
        m_vbo.bind();
        setAttributes();
    }
    // No glFlush: the widget flushes once when the window composes it.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (m_vao.isCreated()) {
        m_vao.release();
    } else {
        m_vbo.release();
    }
    if (m_pShaderProgram) {
        m_pShaderProgram->release();
    }
}
