/*
 * Shows hue across and saturation down, and maps between pixels and colour in both directions. A
 * press or drag becomes a position inside the frame, is converted and clamped by setCol, and
 * leaves as newCol. The field is rendered once per resize, so moving the ring just redraws the
 * stored pixmap.
 */
#include "ccolorpicker.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

CColorPicker::CColorPicker(QWidget* parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(pWidth, pHeight);
}

QSize CColorPicker::sizeHint() const
{
    return QSize(pWidth + 2 * frameWidth(), pHeight + 2 * frameWidth());
}

// Hue runs from right to left and saturation from bottom to top. With a contents width of 260, hue
// 100 lies at x = 260 * 259 / 360 = 187.
QPoint CColorPicker::colPt() const
{
    const QRect r = contentsRect();
    return QPoint((360 - hue) * (r.width() - 1) / 360, (255 - sat) * (r.height() - 1) / 255);
}

int CColorPicker::huePt(const QPoint& pt) const
{
    const QRect r = contentsRect();
    return 360 - pt.x() * 360 / (r.width() - 1);
}

int CColorPicker::satPt(const QPoint& pt) const
{
    const QRect r = contentsRect();
    return 255 - pt.y() * 255 / (r.height() - 1);
}

void CColorPicker::setCol(const QPoint& pt)
{
    setCol(huePt(pt), satPt(pt));
}

void CColorPicker::setCol(int h, int s)
{
    // Clamping takes care of drags beyond the field. The left edge yields hue 360, which is stored
    // as 359.
    const int nhue = qBound(0, h, 359);
    const int nsat = qBound(0, s, 255);
    if (nhue == hue && nsat == sat) {
        return;
    }
    QRect r(colPt(), QSize(20, 20));
    hue = nhue;
    sat = nsat;
    r = r.united(QRect(colPt(), QSize(20, 20)));
    // The squares start at the ring's centre, so they are moved back by 9 to surround it. The
    // union of old and new position erases the old ring and draws the new one in one repaint.
    r.translate(contentsRect().x() - 9, contentsRect().y() - 9);
    repaint(r);
}

void CColorPicker::setCrossVisible(bool visible)
{
    if (crossVisible != visible) {
        crossVisible = visible;
        update();
    }
}

void CColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos() - contentsRect().topLeft();
    setCol(p);
    // Sent even if setCol found no change, and with the clamped values.
    emit newCol(hue, sat);
}

void CColorPicker::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos() - contentsRect().topLeft();
    setCol(p);
    emit newCol(hue, sat);
}

void CColorPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect();
    p.drawPixmap(r.topLeft(), pix);
    if (crossVisible) {
        const QPoint pt = colPt() + r.topLeft();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 204), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(pt - QPoint(4, 4), QSize(8, 8)));
    }
}

void CColorPicker::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int w = width() - frameWidth() * 2;
    const int h = height() - frameWidth() * 2;
    // huePt and satPt divide by the contents size minus one, so a size of 1 would divide by zero.
    if (w <= 1 || h <= 1) {
        pix = QPixmap();
        return;
    }
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QPoint pt(x, y);
            // Hue 360 at the left edge is painted as hue 0.
            line[x] = QColor::fromHsv(huePt(pt) % 360, satPt(pt), 200).rgb();
        }
    }
    pix = QPixmap::fromImage(img);
}
