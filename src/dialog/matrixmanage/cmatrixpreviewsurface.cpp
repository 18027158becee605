/*
 * Shows the newest frame of one input, or an online/offline icon, inside a thin border. The
 * setters store the new state and ask for a repaint; the render tick asks for one when the frame
 * serial has moved on. Both paint paths, GL and QPainter, note the serial and then draw the same
 * picture from composePicture().
 */
#include "dialog/matrixmanage/cmatrixpreviewsurface.h"

#include <QPainter>

#include "player/cframe.h"
#include "player/playutils.h"
#include "ui/svgicon.h"

CMatrixPreviewSurface::CMatrixPreviewSurface(QWidget* parent)
    : CGLWidgetBase(parent)
{
    // The composed picture covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CMatrixPreviewSurface::~CMatrixPreviewSurface()
{
    // The render tick holds a plain pointer: it must let go first.
    removeRender();
}

void CMatrixPreviewSurface::changeSignal(int64_t signalID)
{
    m_signalID = signalID;
    update();
}

void CMatrixPreviewSurface::setSignalState(bool online)
{
    m_online = online;
    update();
}

void CMatrixPreviewSurface::SetAndShowBorder(int width, QColor colour)
{
    m_borderWidth = width;
    m_borderColour = colour;
    update();
}

void CMatrixPreviewSurface::addRender()
{
    addRenderObject(this, m_signalID);
    m_onTick = true;
}

void CMatrixPreviewSurface::removeRender()
{
    // The flag makes a second call harmless, such as the destructor's after an explicit removal.
    if (m_onTick) {
        removeRenderObject(this, m_signalID);
        m_onTick = false;
    }
}

QImage CMatrixPreviewSurface::composePicture() const
{
    // At least 1 x 1: an empty size would give a null image, which QPainter cannot paint on.
    QImage picture(size().expandedTo(QSize(1, 1)), opaquePictureFormat());
    picture.fill(Qt::black);
    const bool hasFrame = m_signalID > 0 && CFrame::getInstance()->getImage(m_signalID, &picture);
    QPainter painter(&picture);
    // An online input without a frame gets the online icon; an offline one gets the offline icon
    // even when a frame was found.
    if (!m_online || !hasFrame) {
        SvgIcon::paintCentredFraction(&painter,
                                      m_online ? QStringLiteral(":/res/res/image/signal/signal_online.svg")
                                               : QStringLiteral(":/res/res/image/signal/signal_offline.svg"),
                                      QRectF(QPointF(0, 0), QSizeF(size())), 1.0 / 3);
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColour, m_borderWidth));
        // A 1 px pen draws one pixel past the rectangle's width and height, so 224 x 126 is drawn
        // as 223 x 125 to keep the right and bottom edges inside.
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    }
    painter.end();
    return picture;
}

void CMatrixPreviewSurface::renderTick()
{
    if (!isShownOnScreen())
        return;
    if (CFrame::getInstance()->frameSerial(m_signalID) != m_paintedSerial)
        update();
}

void CMatrixPreviewSurface::paintGL()
{
    // Taken before composing: a frame arriving meanwhile repaints next tick.
    m_paintedSerial = CFrame::getInstance()->frameSerial(m_signalID);
    uploadPicture(composePicture());
    drawPicture();
}

void CMatrixPreviewSurface::paintPicture(QPainter& painter)
{
    m_paintedSerial = CFrame::getInstance()->frameSerial(m_signalID);
    painter.drawImage(0, 0, composePicture());
}
