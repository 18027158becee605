/*
 * Draws a two-part swatch, col above beforeCol, that is both source and target for dragging
 * colours. A drag carries col as colour data; a drop replaces col, repaints and emits
 * colorDropped, which CColorShower passes on.
 */
#include "ccolorshowlabel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

CColorShowLabel::CColorShowLabel(QWidget* parent)
    : QFrame(parent)
{
    setAcceptDrops(true);
}

void CColorShowLabel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    drawFrame(&p);
    const int w = width();
    const int h = height();
    p.fillRect(QRect(0, 0, w, h / 2).adjusted(1, 1, -1, -1), col);
    p.fillRect(QRect(0, h / 2, w, h / 2).adjusted(1, 1, -1, -1), beforeCol);
    p.setPen(QColor(58, 61, 67));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, w, h).adjusted(1, 1, -1, -1));
    // QFrame::paintEvent opens its own painter, and a widget can have one active painter at a
    // time.
    p.end();
    QFrame::paintEvent(event);
}

void CColorShowLabel::mousePressEvent(QMouseEvent* event)
{
    mousePressed = true;
    pressPos = event->pos();
}

void CColorShowLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!mousePressed) {
        return;
    }
    // Small movements during a click must not start a drag, hence the platform's threshold.
    if ((pressPos - event->pos()).manhattanLength() > QApplication::startDragDistance()) {
        auto* mime = new QMimeData;
        mime->setColorData(col);
        QPixmap pix(30, 20);
        pix.fill(col);
        QPainter p(&pix);
        p.drawRect(0, 0, pix.width() - 1, pix.height() - 1);
        p.end();
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(pix);
        // Cleared before exec, which blocks until the drop and can swallow the release event that
        // would otherwise clear it.
        mousePressed = false;
        drag->exec(Qt::CopyAction);
    }
}

void CColorShowLabel::mouseReleaseEvent(QMouseEvent*)
{
    mousePressed = false;
}

void CColorShowLabel::dragEnterEvent(QDragEnterEvent* event)
{
    // Data without a colour converts to an invalid QColor and is turned away.
    if (qvariant_cast<QColor>(event->mimeData()->colorData()).isValid()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void CColorShowLabel::dragLeaveEvent(QDragLeaveEvent*)
{
}

void CColorShowLabel::dropEvent(QDropEvent* event)
{
    const QColor dropped = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (!dropped.isValid()) {
        event->ignore();
        return;
    }
    col = dropped;
    repaint();
    emit colorDropped(col.rgb());
    event->accept();
}
