/*
 * Composes a signal's picture in memory and puts it on screen through OpenGL in paintGL() or
 * through a painter in paintPicture(). Both record the frame serial and a text key of the look,
 * and renderTick() asks for a repaint only when one of them differs. Any new property that changes
 * the picture therefore belongs in lookKey().
 */
#include "dialog/customUI/csignalrenderwidget.h"

#include "player/cframe.h"
#include "ui/svgicon.h"

#include <QPainter>

CSignalRenderWidget::CSignalRenderWidget(QWidget* parent)
    : CGLWidgetBase(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSignalRenderWidget::changeSignal(int64_t id)
{
    if (id == m_signalID)
        return;
    m_signalID = id;
    update();
}

void CSignalRenderWidget::setSignalState(bool online)
{
    if (online == _isOnline)
        return;
    _isOnline = online;
    update();
}

// Asks for no repaint itself; the changed look key makes the next tick do it.
void CSignalRenderWidget::SetAndShowBorder(int width, QColor colour)
{
    _borderWidth = width;
    _borderClr = colour;
}

// The size is raised to at least 1 x 1, because a painter cannot work on an empty image. The
// offline placeholder is drawn even over a frame, the online one only when there is no frame.
QImage CSignalRenderWidget::composePicture() const
{
    // The frame store converts once, into the format that is drawn as it is.
    const QSize pictureSize = size().expandedTo(QSize(1, 1));
    if (m_blank.size() != pictureSize || m_blank.format() != opaquePictureFormat()) {
        m_blank = QImage(pictureSize, opaquePictureFormat());
        m_blank.fill(Qt::black);
    }
    // A shared copy: drawing on it detaches it, so m_blank stays black for the next paint.
    QImage picture = m_blank;
    const bool gotFrame = CFrame::getInstance()->getImage(m_signalID, &picture);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QString placeholder;
    if (!_isOnline)
        placeholder = QStringLiteral(":/res/res/image/signal/signal_offline.svg");
    else if (!gotFrame)
        placeholder = QStringLiteral(":/res/res/image/signal/signal_online.svg");
    // A third of the surface, centred: clear of a tile's title band on top.
    if (!placeholder.isEmpty())
        SvgIcon::paintCentredFraction(&painter, placeholder, QRectF(picture.rect()), 1.0 / 3);
    painter.setPen(QPen(_borderClr, _borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), size()).adjusted(1, 1, -1, -1));
    return picture;
}

// Joins the values that shape the picture besides the frame itself. The size is among them because
// the placeholder and border are drawn to it.
QString CSignalRenderWidget::lookKey() const
{
    return QStringLiteral("%1 %2 %3 %4 %5x%6")
        .arg(m_signalID)
        .arg(_isOnline)
        .arg(_borderWidth)
        .arg(_borderClr.rgba())
        .arg(width())
        .arg(height());
}

void CSignalRenderWidget::renderTick()
{
    if (!isShownOnScreen())
        return;
    if (CFrame::getInstance()->frameSerial(m_signalID) != m_paintedSerial || lookKey() != m_paintedLook)
        update();
}

// Without a texture it returns before recording anything, so later ticks still see a difference
// and ask again.
void CSignalRenderWidget::paintGL()
{
    if (!m_pTexture)
        return;
    // Taken before composing: a frame arriving meanwhile repaints next tick.
    m_paintedSerial = CFrame::getInstance()->frameSerial(m_signalID);
    m_paintedLook = lookKey();
    glClear(GL_COLOR_BUFFER_BIT);
    uploadPicture(composePicture());
    drawPicture();
}

// Records the same state as paintGL(); otherwise renderTick() would ask for a repaint on each
// tick.
void CSignalRenderWidget::paintPicture(QPainter& painter)
{
    m_paintedSerial = CFrame::getInstance()->frameSerial(m_signalID);
    m_paintedLook = lookKey();
    painter.drawImage(0, 0, composePicture());
}
