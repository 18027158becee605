#include "dialog/signalList/cosdrenderwidget.h"

#include <QMutexLocker>
#include <QOpenGLWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// A slower banner steps less often, but at least this often.
constexpr int kMaxFramesPerMove = 8;

// Every pixel fully opaque (checked once per change of the background).
bool isOpaque(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// The columns of image that hold a pixel that is not fully transparent, as
// [left, left + width); width 0 when there is none. The scrolling content
// is as wide as the banner plus a gap, its text only a part of it.
std::pair<int, int> inkColumns(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int left = argb.width();
    int right = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < left; ++x) {
            if (qAlpha(line[x]) != 0) {
                left = x;
                break;
            }
        }
        for (int x = argb.width() - 1; x > right; --x) {
            if (qAlpha(line[x]) != 0) {
                right = x;
                break;
            }
        }
    }
    return right < left ? std::make_pair(0, 0) : std::make_pair(left, right - left + 1);
}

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
    // Checked once per picture, on the caller's thread, not at every setter.
    const bool opaque = !pic.isNull() && (!pic.hasAlphaChannel() || isOpaque(pic.toImage()));
    {
        QMutexLocker lock(&m_mutex);
        delete m_pOSDBackImage;
        m_pOSDBackImage = new QPixmap(pic);
        m_backOpaque = opaque;
    }
    pictureChanged();
}

void COSDRenderWidget::setAnimate(bool animate)
{
    if (animate == m_bAnimate)
        return;
    m_bAnimate = animate;
    m_movedPos = 0;
    m_shownPos = 0;
    pictureChanged();
}

void COSDRenderWidget::setBackRoll(bool backRoll)
{
    // Ignored while still: callers set the animation first.
    if (!m_bAnimate || backRoll == m_bBackRoll)
        return;
    m_bBackRoll = backRoll;
    m_movedPos = 0;
    m_shownPos = 0;
    pictureChanged();
}

void COSDRenderWidget::setDirection(int direction)
{
    if (direction == m_runDirection)
        return;
    m_runDirection = direction;
    m_movedPos = 0;
    m_shownPos = 0;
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

void COSDRenderWidget::pictureChanged()
{
    m_stale = true;
    m_screenStale = true;
    // Setters may run on the OSD renderer's thread: the widget is touched
    // on its own thread only.
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateMoving();
            updateOpacity();
            update();
        },
        Qt::QueuedConnection);
}

void COSDRenderWidget::updateMoving()
{
    bool hasContent = false;
    {
        QMutexLocker lock(&m_mutex);
        hasContent = m_pOSDContentImage && m_pOSDContentImage->width() > 0 && m_pOSDContentImage->height() > 0;
    }
    const double scale = m_osdWidth > 0 ? double(width()) / m_osdWidth : 0.0;
    m_ticksPerMove = m_bAnimate && hasContent && isVisible() && m_osdHeight > 0
                         ? framesPerMove(scrollStep(m_runSpeed), scale)
                         : 0;
    m_ticksSinceMove = std::min(m_ticksSinceMove, std::max(0, m_ticksPerMove - 1));
}

void COSDRenderWidget::updateOpacity()
{
    bool opaque = false;
    if (!drawsWithGL() && m_bAnimate && !m_bBackRoll) {
        QMutexLocker lock(&m_mutex);
        opaque = m_backOpaque;
    }
    if (opaque != testAttribute(Qt::WA_OpaquePaintEvent))
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void COSDRenderWidget::renderTick()
{
    if (m_ticksPerMove == 0) {
        // Cheap while still: nothing moves until a setter or a show says so.
        if (!m_bAnimate)
            return;
        updateMoving();
        if (m_ticksPerMove == 0)
            return;
    }
    if (++m_ticksSinceMove < m_ticksPerMove)
        return;
    m_ticksSinceMove = 0;
    stepScroll();
}

void COSDRenderWidget::stepScroll()
{
    if (drawsWithGL()) {
        m_picture = composePicture();
        m_stale = false;
        update();
        return;
    }
    const quint64 before = m_shownPos;
    m_shownPos = m_movedPos;
    advanceScroll();
    // In a translucent window (the OSD dialog's preview) every repaint is
    // cleared and composed again from the window down, and on a screen
    // scaled by a fraction the narrow columns of a step reach device pixels
    // rounded one way when cleared and another when painted: a column at
    // their edge stayed cleared (black) or kept old text, a hard seam left
    // behind the text. There the whole banner, small, is repainted.
    if (m_screenStale || m_screenContent.isNull() || m_screenScaleX <= 0
        || window()->testAttribute(Qt::WA_TranslucentBackground)) {
        update();
        return;
    }
    // Only where the text was and where it goes: the rest of the banner
    // shows the same pixels as before.
    update(inkRegion(before) + inkRegion(m_shownPos));
}

QRegion COSDRenderWidget::inkRegion(quint64 pos) const
{
    QRegion region;
    if (m_inkWidth <= 0)
        return region;
    const std::array<int, 2> places = copyPlaces(m_screenContent.width(), m_screenScaleX, pos);
    for (size_t i = 0; i < places.size() && places[i] != kNoPlace; ++i) {
        // A pixel either side for the rounding of the places.
        region += QRect(places[i] + m_inkLeft - 1, 0, m_inkWidth + 2, height()).intersected(rect());
    }
    return region;
}

void COSDRenderWidget::showEvent(QShowEvent* event)
{
    CGLWidgetBase::showEvent(event);
    updateMoving();
}

void COSDRenderWidget::hideEvent(QHideEvent* event)
{
    CGLWidgetBase::hideEvent(event);
    updateMoving();
}

void COSDRenderWidget::resizeEvent(QResizeEvent* event)
{
    CGLWidgetBase::resizeEvent(event);
    m_stale = true;
    m_screenStale = true;
    updateMoving(); // the step on screen follows the size
}

std::array<int, 2> COSDRenderWidget::copyPlaces(int contentWidth, double scale, quint64 pos) const
{
    // Positions in OSD pixels, as the content's own width L gives them; the
    // content may be scaled to the screen already (scale: its pixels per
    // OSD pixel), so places are mapped, not the painter.
    std::array<int, 2> places{kNoPlace, kNoPlace};
    const quint64 L = quint64(std::lround(contentWidth / scale));
    if (L == 0)
        return places;
    const qint64 mod = qint64(pos % L);
    const qint64 x = m_runDirection == 0 ? mod - qint64(L) : m_osdWidth - mod;
    places[0] = int(std::lround(x * scale));
    if (pos > L)
        places[1] = int(std::lround((m_runDirection == 0 ? mod : x - qint64(L)) * scale));
    return places;
}

void COSDRenderWidget::drawScrollAt(QPainter& painter, const QPixmap& content, double scale, quint64 pos) const
{
    for (const int x : copyPlaces(content.width(), scale, pos)) {
        if (x != kNoPlace)
            painter.drawPixmap(x, 0, content);
    }
}

void COSDRenderWidget::advanceScroll()
{
    m_movedPos += quint64(std::max(0, scrollStep(m_runSpeed))) * quint64(std::max(1, m_ticksPerMove));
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
            drawScrollAt(painter, *m_pOSDContentImage, 1.0, m_movedPos);
            advanceScroll();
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
    drawOnScreen(painter);
}

void COSDRenderWidget::drawOnScreen(QPainter& painter)
{
    const bool scrolling = m_bAnimate && m_osdWidth > 0 && m_osdHeight > 0;
    if (m_screenStale.exchange(false)) {
        // Scaled once here, not at every step: smooth, like the still text.
        QMutexLocker lock(&m_mutex);
        const bool hasContent = m_pOSDContentImage && m_pOSDContentImage->width() > 0
                                && m_pOSDContentImage->height() > 0;
        m_screenBack = QPixmap();
        if (m_bAnimate && !m_bBackRoll && m_pOSDBackImage && !m_pOSDBackImage->isNull()) {
            // An opaque background is kept without alpha: drawn by copying,
            // not blending.
            const QImage back = m_pOSDBackImage->toImage().scaled(size(), Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation);
            m_screenBack = QPixmap::fromImage(testAttribute(Qt::WA_OpaquePaintEvent)
                                                  ? back.convertToFormat(QImage::Format_RGB32)
                                                  : back);
        }
        m_screenContent = QPixmap();
        m_screenScaleX = 0;
        m_inkLeft = 0;
        m_inkWidth = 0;
        if (hasContent && scrolling) {
            m_screenScaleX = double(width()) / m_osdWidth;
            const double scaleY = double(height()) / m_osdHeight;
            const QSize onScreen(std::max(1, int(std::lround(m_pOSDContentImage->width() * m_screenScaleX))),
                                 std::max(1, int(std::lround(m_pOSDContentImage->height() * scaleY))));
            // The width in OSD pixels must come back exactly from the
            // scaled width: keep the exact factor of the rounded size.
            m_screenScaleX = double(onScreen.width()) / m_pOSDContentImage->width();
            const QImage scaled = m_pOSDContentImage->toImage().scaled(onScreen, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation);
            std::tie(m_inkLeft, m_inkWidth) = inkColumns(scaled);
            m_screenContent = QPixmap::fromImage(scaled);
        } else if (hasContent && !m_bAnimate) {
            m_screenContent = m_pOSDContentImage->scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (!m_screenBack.isNull())
        painter.drawPixmap(0, 0, m_screenBack);
    if (m_screenContent.isNull())
        return;
    if (!m_bAnimate)
        painter.drawPixmap(0, 0, m_screenContent);
    else if (scrolling && m_screenScaleX > 0)
        drawScrollAt(painter, m_screenContent, m_screenScaleX, m_shownPos);
}
