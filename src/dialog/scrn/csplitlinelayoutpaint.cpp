/*
 * Draws six tiles, remembers the one pressed and returns its grid on request. The constructor lays
 * out the tile rectangles once, and painting and hit testing both read them, so each picture
 * matches its press area. A press on a template stores its rows and columns at once, while the
 * custom numbers are read from the edits when getLayout is called.
 */
#include "dialog/scrn/csplitlinelayoutpaint.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "dialog/customUI/layoutcountpanel.h"
#include "ui/clineedit.h"

namespace {
// Rows and columns of the five template tiles.
const QSize kTemplates[5] = {{1, 1}, {2, 2}, {1, 2}, {3, 3}, {4, 4}};
// Index of the sixth tile and also the number of templates, so loops that stop below it stay
// inside kTemplates.
const int kCustom = 5;
const QColor kLineColor(145, 154, 182);
} // namespace

CSplitlineLayoutPaint::CSplitlineLayoutPaint(QWidget* parent)
    : QWidget(parent)
{
    // Must come before initPosition, which derives the gaps from width() and height().
    setFixedSize(624, 288);
    vTextName = {QStringLiteral("1X1"), QStringLiteral("2X2"), QStringLiteral("1X2"),
                 QStringLiteral("3X3"), QStringLiteral("4X4"), tr("自定义")};
    initPosition();

    const LayoutCountPanel custom = buildLayoutCountPanel(this, QSize(m_nRectW - m_nMargin, m_nRectH - m_nMargin),
                                                          MAX_ROW, MAX_COL, 5);
    _customWidget = custom.panel;
    m_pRowEdit = custom.rows;
    m_pColEdit = custom.columns;
}

// At 624 x 288 the column gap is (624 - 2 - 576) / 2 = 23, so tiles start at x 0, 215 and 430; the
// row step is 108 + 24 + 22 = 154. The 2 pixels held back leave room for the outline, which
// drawRect extends one pixel past the tile.
void CSplitlineLayoutPaint::initPosition()
{
    vRectPosition.clear();
    const float gapX = (width() - 2 - 3 * m_nRectW) / 2.0f;
    const int rowStep = m_nRectH + 24 + (height() - 2 - 2 * m_nRectH - 48);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j)
            vRectPosition.append(QRectF(j * (m_nRectW + gapX), i * rowStep, m_nRectW, m_nRectH).toRect());
    }
}

QSize CSplitlineLayoutPaint::getLayout()
{
    // An empty or non-numeric edit yields 0, as toInt does on failure.
    if (m_nCurIndex == kCustom) {
        m_nRow = m_pRowEdit->text().toInt();
        m_nCol = m_pColEdit->text().toInt();
    }
    return QSize(m_nRow, m_nCol);
}

void CSplitlineLayoutPaint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    for (int index = 0; index < vRectPosition.size(); ++index) {
        const QRect tile = vRectPosition[index];
        painter.drawText(QRect(tile.left(), tile.top() + m_nRectH - 1 + 8, tile.width(), 16), Qt::AlignCenter,
                         vTextName.value(index));
    }
    for (int index = 0; index < kCustom; ++index) {
        const QRect tile = vRectPosition[index];
        painter.setPen(QPen(kLineColor, 1));
        painter.setBrush(QColor(63, 66, 75));
        painter.drawRect(tile);
        const int rows = kTemplates[index].width();
        const int columns = kTemplates[index].height();
        // Starts at 1 to draw inner lines only: 3 columns over 192 pixels give offsets 64 and 128,
        // one column gives none.
        for (int k = 1; k < columns; ++k) {
            const int x = tile.left() + int(std::floor(k * (double(tile.width()) / columns)));
            painter.drawLine(x, tile.top(), x, tile.top() + tile.height());
        }
        for (int k = 1; k < rows; ++k) {
            const int y = tile.top() + int(std::floor(k * (double(tile.height()) / rows)));
            painter.drawLine(tile.left(), y, tile.left() + tile.width(), y);
        }
    }
    // Comes last so that the blue outline covers the tile's own; -1 means no choice and must not
    // index the vector.
    if (m_nCurIndex >= 0) {
        painter.setPen(QPen(QColor(9, 119, 229), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(vRectPosition[m_nCurIndex]);
    }
}

void CSplitlineLayoutPaint::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        for (int index = 0; index < vRectPosition.size(); ++index) {
            // Edges included: QRect::contains counts the last pixel row and column.
            if (!vRectPosition[index].contains(event->pos()))
                continue;
            if (index < kCustom) {
                m_nRow = kTemplates[index].width();
                m_nCol = kTemplates[index].height();
            }
            _customWidget->setEnabled(index == kCustom);
            m_nCurIndex = index;
            update();
            break;
        }
    }
    QWidget::mousePressEvent(event);
}
