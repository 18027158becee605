#include "dialog/matrixmanage/cmatrixpreviewsurface.h"

#include <QPainter>
#include <QSvgRenderer>

#include "player/playutils.h"

CMatrixPreviewSurface::CMatrixPreviewSurface(QWidget* parent)
    : QWidget(parent)
{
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
    addSignal(m_signalID);
    m_onTick = true;
}

void CMatrixPreviewSurface::removeRender()
{
    m_onTick = false;
}

void CMatrixPreviewSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QString placeholder = m_online ? QStringLiteral(":/res/res/image/signal/signal_online.svg")
                                         : QStringLiteral(":/res/res/image/signal/signal_offline.svg");
    QSvgRenderer svg(placeholder);
    if (svg.isValid()) {
        QSize size = svg.defaultSize().scaled(width() / 3, height() / 3, Qt::KeepAspectRatio);
        svg.render(&painter, QRectF(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size));
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColour, m_borderWidth));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
