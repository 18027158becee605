/*
 * Paints a vertical brightness gradient for one hue and saturation and turns mouse positions on it
 * into a value. The gradient is cached in a pixmap, which the setters discard and paintEvent
 * rebuilds. Mouse input goes through setVal, which clamps, repaints and emits newHsv.
 */
#include "ccolorluminancepicker.h"

#include <QMouseEvent>
#include <QPainter>

// The header's extern declaration gives this const external linkage; without it other files could
// not link to it.
const QColor defaultBackgroundColor(33, 35, 38);

namespace {
const int kFoff = 7; // the gradient starts this far below the top
} // namespace

CColorLuminancePicker::CColorLuminancePicker(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(40, 274);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

CColorLuminancePicker::~CColorLuminancePicker()
{
    delete pix;
}

// At the fixed height of 274, d is 259: y 7 gives 255 and y 266 gives 0. Above the gradient the
// result exceeds 255 (y 0 gives 261), so callers must clamp.
int CColorLuminancePicker::y2val(int y) const
{
    const int d = height() - 2 * kFoff - 1;
    return 255 - (y - kFoff) * 255 / d;
}

int CColorLuminancePicker::val2y(int v) const
{
    const int d = height() - 2 * kFoff - 1;
    return kFoff + (255 - v) * d / 255;
}

void CColorLuminancePicker::mouseMoveEvent(QMouseEvent* event)
{
    setVal(y2val(event->y()));
}

void CColorLuminancePicker::mousePressEvent(QMouseEvent* event)
{
    setVal(y2val(event->y()));
}

void CColorLuminancePicker::setVal(int v)
{
    if (val == v) {
        return;
    }
    val = qBound(0, v, 255);
    delete pix;
    pix = nullptr;
    repaint();
    emit newHsv(hue, sat, val);
}

void CColorLuminancePicker::setCol(int h, int s)
{
    setCol(h, s, val);
    emit newHsv(h, s, val);
}

void CColorLuminancePicker::setCol(int h, int s, int v)
{
    val = v;
    hue = h;
    sat = s;
    delete pix;
    pix = nullptr;
    repaint();
}

void CColorLuminancePicker::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height() - 2 * kFoff;
    if (!pix || pix->height() != h || pix->width() != w) {
        delete pix;
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            // Hue can be -1 for a colour without one, which fromHsv would take as such; it is
            // painted as hue 0.
            const QRgb c = QColor::fromHsv(qMax(hue, 0) % 360, qBound(0, sat, 255), qBound(0, y2val(y + kFoff), 255)).rgb();
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                line[x] = c;
            }
        }
        pix = new QPixmap(QPixmap::fromImage(img));
    }
    QPainter p(this);
    p.fillRect(rect(), defaultBackgroundColor);
    p.drawPixmap(0, kFoff, *pix);
    const int y = val2y(val);
    const int H = height();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The strips are cleared after the pixmap is drawn, because it spans the full width and would
    // lie under the arrows.
    p.fillRect(0, 0, 9, H, defaultBackgroundColor);
    p.drawPolygon(QPolygon({QPoint(0, y + kFoff), QPoint(0, y - kFoff), QPoint(8, y)}));
    p.fillRect(w - 9, 0, 9, H, defaultBackgroundColor);
    p.drawPolygon(QPolygon({QPoint(w - 9, y), QPoint(w - 1, y + kFoff), QPoint(w - 1, y - kFoff)}));
}
