/*
 * Draws a ruler in canvas coordinates and lets the user drag the split lines on it. ticks() and
 * arrowRect() share one mapping, widget px = m_leftTopEdge + m_scaling * canvas px. paintEvent
 * records the arrow rectangles that mousePressEvent hit-tests, so clicks go by the last paint. A
 * drag lives in m_pressMovePos, with -1 for none; it is reported by signals and leaves the stored
 * positions alone until SetSplitLinePos() brings new ones. The setters for zoom, edge and
 * positions do not repaint, so RefreshWindow() has to follow.
 */
#include "ui/cscalewidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "ui/overridecursor.h"
#include "ui/svgicon.h"

namespace {
const QColor kBackground(17, 17, 17);

// Leading decimal digit of a positive step.
int leadingDigit(int value)
{
    while (value >= 10) {
        value /= 10;
    }
    return value;
}
} // namespace

CScaleWidget::CScaleWidget(CScrnWidgetData* data, QWidget* parent)
    : QWidget(parent)
    , m_pScrnData(data)
{
    m_pix = new QPixmap(size());
    m_pix->fill(kBackground);
    m_clientRect = rect();
    setStyleSheet(QStringLiteral("background-color: rgb(17,17,17); color: rgb(153, 153, 153); "));
}

CScaleWidget::~CScaleWidget()
{
    delete m_pix;
}

void CScaleWidget::SetVertical(bool vertical)
{
    // resizeEvent orients m_clientRect by this flag, so it has to be set before the widget gets
    // its size.
    m_vertical = vertical;
    RefreshWindow();
}

void CScaleWidget::RefreshWindow()
{
    DrawScale();
}

void CScaleWidget::DrawScale()
{
    m_pix->fill(kBackground);
    update();
}

int CScaleWidget::tickStep(float scaling, int minDistance)
{
    // A zoom that is not a positive number, or so small that no step of the
    // series fits an int, has no ticks: the step search would never end.
    constexpr int kLargestStep = 500000000; // a step of the series far inside an int
    // The negated comparison catches NaN too. ticks() divides by the step, so the fallback is 1,
    // not 0.
    if (!(scaling > 0.0f) || !std::isfinite(scaling))
        return 1;
    int step = 1;
    // The small tolerance accepts a spacing that float rounding leaves just below the minimum. At
    // zoom 0.25 and distance 6 the step climbs 1, 2, 5, 10, 20, 50 and stops, since 20 gives 5 px
    // and 50 gives 12.5.
    while (float(minDistance) - 0.00001f > scaling * float(step)) {
        if (step >= kLargestStep)
            return kLargestStep;
        const int digit = leadingDigit(step);
        // A step led by 2 goes on to 5 (20 to 50), the others double (10 to 20, 50 to 100).
        // Halving first is exact, as such a step is even.
        step = (digit == 2) ? step / 2 * 5 : step * 2;
    }
    return step;
}

QVector<CScaleWidget::Tick> CScaleWidget::ticks() const
{
    QVector<Tick> result;
    const int thickness = m_vertical ? m_clientRect.width() : m_clientRect.height();
    const int extent = m_vertical ? m_clientRect.height() : m_clientRect.width();
    // The ticks cover the whole of m_clientRect, not just the visible part. On a horizontal ruler
    // with edge 20, height 20 and zoom 0.5 the step is 20 and ticks lie at 20, 30, 40 px, with
    // label 0 at 20 px and label 200 at 120 px.
    const int length = extent - m_leftTopEdge - thickness;
    const int step = tickStep(m_scaling, m_smallScaleDisMin);
    if (length <= 0 || !(m_scaling > 0) || !std::isfinite(m_scaling)) {
        return result;
    }
    // Ticks are at least a pixel apart, so there are never more than pixels
    // (and the canvas length at a tiny zoom does not overflow an int).
    const double canvasLength = std::floor(double(float(length) / m_scaling));
    const int count = int(std::min(double(length), std::floor(canvasLength / step)));
    result.reserve(count + 1);
    for (int i = 0; i <= count; ++i) {
        // In 64 bits: at a tiny zoom the largest step times the tick count
        // passes an int.
        const qint64 canvasPos = qint64(step) * i;
        Tick tick;
        tick.pos = m_leftTopEdge + double(m_scaling) * double(canvasPos);
        tick.length = (i % 5 == 0) ? 5 : 3;
        if (i % 10 == 0) {
            tick.label = QString::number(canvasPos);
        }
        result.append(tick);
    }
    return result;
}

QRect CScaleWidget::arrowRect(int position) const
{
    // The fraction is cut off and the arrow centred there: edge 20, zoom 0.5 and position 960 give
    // 500, so a horizontal ruler's arrow covers x 495 to 504.
    const int q = int(m_leftTopEdge + m_scaling * position);
    return m_vertical ? QRect(0, q - 5, 14, 10) : QRect(q - 5, 0, 10, 14);
}

void CScaleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, *m_pix);
    painter.setOpacity(1);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(8);
    painter.setFont(font);

    const int thickness = m_vertical ? m_clientRect.width() : m_clientRect.height();
    const int step = tickStep(m_scaling, m_smallScaleDisMin);
    const QVector<Tick> all = ticks();
    const QPen tickPen(m_colorLine, 1, Qt::SolidLine);
    const QPen fontPen(m_colorFont, 1);
    for (int i = 0; i < all.size(); ++i) {
        const Tick& tick = all[i];
        painter.setPen(tickPen);
        if (m_vertical) {
            painter.drawLine(QPointF(thickness, tick.pos), QPointF(thickness - tick.length, tick.pos));
        } else {
            painter.drawLine(QPointF(tick.pos, thickness), QPointF(tick.pos, thickness - tick.length));
        }
        if (tick.label.isEmpty()) {
            continue;
        }
        painter.setPen(fontPen);
        // The first label starts 1 px after its tick, the later ones 5 px before theirs.
        const double start = i == 0 ? tick.pos + 1 : tick.pos - 5;
        if (m_vertical) {
            painter.translate(int(thickness / 5) - 1, start);
            // Turned clockwise, the label runs down along the ruler; resetTransform() keeps shift
            // and turn from adding up over the labels.
            painter.rotate(90);
            painter.drawText(QPointF(0, 0), tick.label);
            painter.resetTransform();
        } else {
            // Ten steps on screen are the distance to the next label, 100 px at zoom 0.5 and step
            // 20.
            const double width = std::floor(m_scaling * step * 10);
            painter.drawText(QRectF(start, 0, width, std::floor(0.8 * thickness)), Qt::AlignLeft | Qt::AlignVCenter,
                             tick.label);
        }
    }
    painter.setPen(QPen(m_frameLine, 1, Qt::SolidLine));
    if (m_vertical) {
        painter.drawLine(thickness, m_leftTopEdge, thickness, m_clientRect.height());
    } else {
        painter.drawLine(m_leftTopEdge, thickness, m_clientRect.width(), thickness);
    }

    // Emptied before the early return, so hidden or removed split lines leave nothing to hit. The
    // loop below refills it in the order of m_iSplitLinePos, which lets one index serve both
    // lists.
    m_mSplitLineArrows.clear();
    if (!m_bShowSplitLine || m_iSplitLinePos.isEmpty()) {
        return;
    }
    const QString normal = m_vertical ? QStringLiteral(":/res/res/image/scale/hori_arrow_normal.svg")
                                      : QStringLiteral(":/res/res/image/scale/vert_arrow_normal.svg");
    for (int position : m_iSplitLinePos) {
        const QRect arrow = arrowRect(position);
        SvgIcon::paint(&painter, normal, arrow);
        m_mSplitLineArrows.append(arrow);
    }
    if (m_pressMovePos >= 0) {
        const QString pressed = m_vertical ? QStringLiteral(":/res/res/image/scale/hori_arrow_pressed.svg")
                                           : QStringLiteral(":/res/res/image/scale/vert_arrow_pressed.svg");
        SvgIcon::paint(&painter, pressed, arrowRect(m_pressMovePos));
    }
}

void CScaleWidget::resizeEvent(QResizeEvent* event)
{
    // The extent along the ruler is fixed, whatever the widget's length; the pixmap is replaced
    // only when it is too small for it.
    m_clientRect = m_vertical ? QRect(0, 0, width(), 8192) : QRect(0, 0, 16384, height());
    if (m_pix->width() < m_clientRect.width() || m_pix->height() < m_clientRect.height()) {
        delete m_pix;
        m_pix = new QPixmap(m_clientRect.size());
        m_pix->fill(kBackground);
    }
    QWidget::resizeEvent(event);
    if (m_bRefresh) {
        m_bRefresh = false;
        RefreshWindow();
    }
}

void CScaleWidget::mousePressEvent(QMouseEvent* event)
{
    if (isLoopRunning()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_bShowSplitLine) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_selectIndex = m_pressedPos = m_pressMovePos = -1;
        m_pPressedPt = QPoint(0, 0);
        // Both bounds are needed: the rectangles date from the last paint, and SetSplitLinePos()
        // may have changed the number of positions since.
        for (int i = 0; i < m_mSplitLineArrows.size() && i < m_iSplitLinePos.size(); ++i) {
            if (m_mSplitLineArrows[i].contains(event->pos())) {
                m_selectIndex = i;
                m_pressedPos = m_pressMovePos = m_iSplitLinePos[i];
                m_pPressedPt = event->pos();
                setOverrideCursorShape(m_vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
                emit pressSplitline(m_vertical, m_pressedPos);
                return;
            }
        }
        emit pressSplitline(m_vertical, -1);
    } else if (event->button() == Qt::RightButton) {
        m_pressMovePos = -1;
        for (int i = 0; i < m_mSplitLineArrows.size() && i < m_iSplitLinePos.size(); ++i) {
            if (m_mSplitLineArrows[i].contains(event->pos())) {
                m_pressMovePos = m_iSplitLinePos[i];
                update();
                emit OpenSplitLineRightMenu(mapToGlobal(event->pos()), m_vertical, i);
                return;
            }
        }
        emit pressSplitline(m_vertical, -1);
    }
}

void CScaleWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (isLoopRunning()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_pressMovePos == -1 || !m_bShowSplitLine) {
        return;
    }
    const int pointer = m_vertical ? event->pos().y() : event->pos().x();
    const int pressed = m_vertical ? m_pPressedPt.y() : m_pPressedPt.x();
    // Measured from the press point, so an arrow grabbed off its centre does not jump. Pressed at
    // 500 on position 960 with zoom 0.5, a pointer at 520 gives 20 / 0.5 + 960 = 1000.
    const int moved = int(std::floor(float(pointer - pressed) / m_scaling + float(m_pressedPos)));
    m_pressMovePos = std::clamp(moved, 0, canvasLength());
    emit splitLineSelect(m_vertical, m_pressMovePos);
    update();
}

void CScaleWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (isLoopRunning()) {
        event->ignore();
        return;
    }
    setOverrideCursorShape(Qt::ArrowCursor);
    if (!m_bShowSplitLine) {
        return;
    }
    m_pressMovePos = -1;
    // After a left press that hit no arrow the index is -1, so receivers have to expect it.
    emit moveSplitLine(m_selectIndex);
    event->accept();
    QWidget::mouseReleaseEvent(event);
}
