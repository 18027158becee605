#pragma once
// Base of the preview widgets: a full-widget textured quad drawn with the
// shader pair of the resources. Subclasses fetch the newest picture of their
// signal when they paint, hand it to uploadPicture, then call paintGL.

#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>

class CGLWidgetBase : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    explicit CGLWidgetBase(QWidget* parent = nullptr);
    ~CGLWidgetBase() override;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    // Draws the quad with the bound program and texture; nothing before the
    // texture exists or while the widget is hidden.
    void paintGL() override;

    // Puts picture into the widget's one texture. Storage is reallocated
    // only when the size changes, and the upload is skipped when picture is
    // the one uploaded last (same cacheKey): the frame store hands out the
    // same shared image until a new frame arrives. Call with the context
    // current. True when the picture was uploaded.
    bool uploadPicture(const QImage& picture);
    // Binds program and texture, sets the sampler and draws.
    void drawPicture();

    QOpenGLShaderProgram* m_pShaderProgram = nullptr;
    QOpenGLBuffer m_vbo;
    QOpenGLVertexArrayObject m_vao;
    QOpenGLTexture* m_pTexture = nullptr;

private:
    void releaseGL();
    void setAttributes();

    qint64 m_uploadedKey = 0;
    bool m_hasPicture = false;
};
