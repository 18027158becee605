#include "dialog/signalList/cosdrenderwidget.h"

#include "player/crenderthread.h"

#include <QMutexLocker>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A slower banner steps less often, but at least this often.
constexpr int kMaxFramesPerMove = 8;

} // namespace

COSDRenderWidget::COSDRenderWidget(QWidget* parent)
    : CGLWidgetBase(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    if (QWidget* surface = glSurface())
        surface->setAttribute(Qt::WA_AlwaysStackOnTop); // the texture is blended over the canvas
    else
        setAttribute(Qt::WA_NoSystemBackground); // see-through: the canvas shows below
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setTimerType(Qt::PreciseTimer);
    connect(m_scrollTimer, &QTimer::timeout, this, &COSDRenderWidget::onScrollTimer);
}

COSDRenderWidget::~COSDRenderWidget()
{
    delete m_pOSDBackImage;
    delete m_pOSDContentImage;
}

void COSDRenderWidget::setOSDContentPic(const QPixmap& pic)
{
    {
        QMutexLocker lock(&m_mutex);
        delete m_pOSDContentImage;
        m_pOSDContentImage = new QPixmap(pic);
    }
    pictureChanged();
}

void COSDRenderWidget::setOSDBackPic(const QPixmap& pic)
{
    {
        QMutexLocker lock(&m_mutex);
        delete m_pOSDBackImage;
        m_pOSDBackImage = new QPixmap(pic);
    }
    pictureChanged();
}

void COSDRenderWidget::setAnimate(bool animate)
{
    if (animate == m_bAnimate)
        return;
    m_bAnimate = animate;
    m_movedPos = 0;
    pictureChanged();
}

void COSDRenderWidget::setBackRoll(bool backRoll)
{
    // Ignored while still: callers set the animation first.
    if (!m_bAnimate || backRoll == m_bBackRoll)
        return;
    m_bBackRoll = backRoll;
    m_movedPos = 0;
    pictureChanged();
}

void COSDRenderWidget::setDirection(int direction)
{
    if (direction == m_runDirection)
        return;
    m_runDirection = direction;
    m_movedPos = 0;
    pictureChanged();
}

void COSDRenderWidget::setSpeed(int speed)
{
    m_runSpeed = speed;
    pictureChanged();
}

void COSDRenderWidget::setOSDAreaSize(int width, int height)
{
    m_osdWidth = width;
    m_osdHeight = height;
    pictureChanged();
}

int COSDRenderWidget::scrollStep(int speed)
{
    return int(2.5f * float(speed));
}

int COSDRenderWidget::framesPerMove(int step, double scale)
{
    if (step <= 0 || !(scale > 0))
        return 0;
    const double pixelsPerFrame = step * scale;
    return std::clamp(int(std::ceil(1.0 / pixelsPerFrame - 1e-9)), 1, kMaxFramesPerMove);
}

int COSDRenderWidget::scrollIntervalMs() const
{
    return m_scrollTimer->isActive() ? m_scrollTimer->interval() : 0;
}

void COSDRenderWidget::pictureChanged()
{
    m_stale = true;
    // Setters may run on the OSD renderer's thread: the widget is touched
    // on its own thread only.
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateScrollTimer();
            update();
        },
        Qt::QueuedConnection);
}

void COSDRenderWidget::updateScrollTimer()
{
    bool hasContent = false;
    {
        QMutexLocker lock(&m_mutex);
        hasContent = m_pOSDContentImage && m_pOSDContentImage->width() > 0 && m_pOSDContentImage->height() > 0;
    }
    const double scale = m_osdWidth > 0 ? double(width()) / m_osdWidth : 0.0;
    const int frames = m_bAnimate && hasContent && isVisible() && m_osdHeight > 0
                           ? framesPerMove(scrollStep(m_runSpeed), scale)
                           : 0;
    if (frames == 0) {
        m_scrollTimer->stop();
        m_framesPerMove = 1;
        return;
    }
    m_framesPerMove = frames;
    const int intervalMs = frames * CRenderThread::renderInterVal;
    if (!m_scrollTimer->isActive() || m_scrollTimer->interval() != intervalMs)
        m_scrollTimer->start(intervalMs);
}

void COSDRenderWidget::renderTick()
{
    if (m_bAnimate && !m_scrollTimer->isActive())
        updateScrollTimer();
}

void COSDRenderWidget::onScrollTimer()
{
    m_picture = composePicture();
    m_stale = false;
    update();
}

void COSDRenderWidget::showEvent(QShowEvent* event)
{
    CGLWidgetBase::showEvent(event);
    updateScrollTimer();
}

void COSDRenderWidget::hideEvent(QHideEvent* event)
{
    CGLWidgetBase::hideEvent(event);
    updateScrollTimer();
}

void COSDRenderWidget::resizeEvent(QResizeEvent* event)
{
    CGLWidgetBase::resizeEvent(event);
    m_stale = true;
    updateScrollTimer(); // the step on screen follows the size
}

void COSDRenderWidget::drawScrollStep(QPainter& painter)
{
    const QPixmap& content = *m_pOSDContentImage;
    const quint64 L = quint64(content.width());
    const qint64 mod = qint64(m_movedPos % L);
    const qint64 x = m_runDirection == 0 ? mod - qint64(L) : m_osdWidth - mod;
    painter.drawPixmap(int(x), 0, content);
    if (m_movedPos > L)
        painter.drawPixmap(int(m_runDirection == 0 ? mod : x - qint64(L)), 0, content);
    m_movedPos += quint64(std::max(0, scrollStep(m_runSpeed))) * quint64(m_framesPerMove);
}

QImage COSDRenderWidget::composePicture()
{
    QImage picture(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QMutexLocker lock(&m_mutex);
    if (m_bAnimate && !m_bBackRoll && m_pOSDBackImage)
        painter.drawPixmap(picture.rect(), *m_pOSDBackImage);
    if (m_pOSDContentImage && m_pOSDContentImage->width() > 0 && m_pOSDContentImage->height() > 0) {
        if (m_bAnimate && m_osdWidth > 0 && m_osdHeight > 0) {
            // The OSD area scaled onto the widget, clipped to it: the same
            // pixels as drawing the area into its own pixmap first, without
            // a full-size pixmap per frame.
            painter.save();
            painter.scale(double(picture.width()) / m_osdWidth, double(picture.height()) / m_osdHeight);
            painter.setClipRect(QRect(0, 0, m_osdWidth, m_osdHeight));
            drawScrollStep(painter);
            painter.restore();
        } else if (!m_bAnimate) {
            painter.drawPixmap(picture.rect(), *m_pOSDContentImage);
        }
    }
    return picture;
}

const QImage& COSDRenderWidget::currentPicture()
{
    if (m_stale.exchange(false) || m_picture.size() != size().expandedTo(QSize(1, 1)))
        m_picture = composePicture();
    return m_picture;
}

void COSDRenderWidget::paintGL()
{
    if (!m_pTexture)
        return;
    glClear(GL_COLOR_BUFFER_BIT);
    uploadPicture(currentPicture());
    drawPicture();
}

void COSDRenderWidget::paintPicture(QPainter& painter)
{
    painter.drawImage(0, 0, currentPicture());
}
