#include "dialog/signalList/cosdrenderwidget.h"

#include <QMutexLocker>

#include <algorithm>
#include <QPainter>

COSDRenderWidget::COSDRenderWidget(QWidget* parent)
    : CGLWidgetBase(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_AlwaysStackOnTop);
}

COSDRenderWidget::~COSDRenderWidget()
{
    delete m_pOSDBackImage;
    delete m_pOSDContentImage;
}

void COSDRenderWidget::setOSDContentPic(const QPixmap& pic)
{
    QMutexLocker lock(&m_mutex);
    delete m_pOSDContentImage;
    m_pOSDContentImage = new QPixmap(pic);
}

void COSDRenderWidget::setOSDBackPic(const QPixmap& pic)
{
    QMutexLocker lock(&m_mutex);
    delete m_pOSDBackImage;
    m_pOSDBackImage = new QPixmap(pic);
}

void COSDRenderWidget::setAnimate(bool animate)
{
    if (animate == m_bAnimate)
        return;
    m_bAnimate = animate;
    m_movedPos = 0;
}

void COSDRenderWidget::setBackRoll(bool backRoll)
{
    // Ignored while still: callers set the animation first.
    if (!m_bAnimate || backRoll == m_bBackRoll)
        return;
    m_bBackRoll = backRoll;
    m_movedPos = 0;
}

void COSDRenderWidget::setDirection(int direction)
{
    if (direction == m_runDirection)
        return;
    m_runDirection = direction;
    m_movedPos = 0;
}

void COSDRenderWidget::setOSDAreaSize(int width, int height)
{
    m_osdWidth = width;
    m_osdHeight = height;
}

int COSDRenderWidget::scrollStep(int speed)
{
    return int(2.5f * float(speed));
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
    m_movedPos += quint64(std::max(0, scrollStep(m_runSpeed)));
}

QImage COSDRenderWidget::composePicture()
{
    QImage picture(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QMutexLocker lock(&m_mutex);
    if (m_bAnimate && !m_bBackRoll && m_pOSDBackImage)
        painter.drawPixmap(picture.rect(), *m_pOSDBackImage);
    if (m_pOSDContentImage && m_pOSDContentImage->width() > 0 && m_pOSDContentImage->height() > 0) {
        if (m_bAnimate && m_osdWidth > 0 && m_osdHeight > 0) {
            QPixmap area(m_osdWidth, m_osdHeight);
            area.fill(Qt::transparent);
            QPainter areaPainter(&area);
            drawScrollStep(areaPainter);
            areaPainter.end();
            painter.drawPixmap(picture.rect(), area);
        } else if (!m_bAnimate) {
            painter.drawPixmap(picture.rect(), *m_pOSDContentImage);
        }
    }
    return picture;
}

void COSDRenderWidget::paintGL()
{
    if (!m_pTexture)
        return;
    glClear(GL_COLOR_BUFFER_BIT);
    uploadPicture(composePicture());
    drawPicture();
}
