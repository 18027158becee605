/*
 * Lays out six tiles in two rows of three, paints five of them as grid previews and leaves the
 * sixth to a child panel with two number fields. The tile and preview rectangles are computed once
 * in the constructor and then shared by painting and hit testing. A selection comes from a click
 * through selectTile() or from the owner through SetLayoutType(); getLayout() then reads the
 * stored rows and columns for a template, or the fields for the custom tile.
 */
#include "dialog/customUI/cnormallayoutpaint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "dialog/customUI/layoutcountpanel.h"
#include "ui/clineedit.h"

namespace {
// Rows and columns of the five template tiles.
const QSize kTemplates[5] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 2}};
// Both the index of the custom tile and the number of templates before it.
const int kCustom = 5;
} // namespace

CNormalLayoutPaint::CNormalLayoutPaint(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(624, 288);
    vTextName = {QStringLiteral("1X1"), QStringLiteral("1X2"), QStringLiteral("1X3"),
                 QStringLiteral("1X4"), QStringLiteral("2X2"), tr("自定义")};
    // Reads width() and height(), so the fixed size has to be set first.
    computeTiles();

    const LayoutCountPanel custom = buildLayoutCountPanel(this, QSize(m_nRectW - m_nMargin, m_nRectH - m_nMargin),
                                                          MAX_ROW, MAX_COL, 4);
    _customWidget = custom.panel;
    m_pRowEdit = custom.rows;
    m_pColEdit = custom.columns;
}

// At 624 x 288 the gaps are (624 - 2 - 576) / 2 = 23 across and 288 - 2 - 264 = 22 down, which
// puts the tiles at x 0, 215 and 430 and at y 0 and 154. The 24 added to each row is the caption
// strip: 8 of space and 16 of text.
void CNormalLayoutPaint::computeTiles()
{
    vRectPosition.clear();
    vRectInnerPosi.clear();
    const double gapX = (width() - 2 - 3 * m_nRectW) / 2.0;
    const double gapY = height() - 2 - 2 * (m_nRectH + 24);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            vRectPosition.append(QRectF(j * (m_nRectW + gapX), i * (m_nRectH + gapY + 24), m_nRectW, m_nRectH).toRect());
        }
    }
    for (int index = 0; index < 6; ++index) {
        const QRect tile = vRectPosition[index];
        if (index >= 1 && index <= 3) {
            const int columns = index + 1;
            // Gives each cell of a one-row preview the shape 16:9. For 1X3 a cell is 192 / 3 = 64
            // wide, so the height is 64 / 16 * 9 = 36 and the preview starts 36 below the tile's
            // top.
            const int previewHeight = ((m_nRectW / columns) / 16) * 9;
            const double top = tile.top() + (m_nRectH - previewHeight) / 2.0;
            vRectInnerPosi.append(QRect(tile.left(), int(std::lround(top)), tile.width(), previewHeight));
        } else {
            vRectInnerPosi.append(tile);
        }
    }
}

void CNormalLayoutPaint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    for (int i = 0; i < vRectPosition.size(); ++i) {
        const QRect tile = vRectPosition[i];
        painter.drawText(QRect(tile.left(), tile.bottom() + 8, tile.width(), 16), Qt::AlignCenter, vTextName[i]);
    }
    const QColor line(145, 154, 182);
    // Stops before the custom tile, whose area belongs to the child panel.
    for (int i = 0; i < kCustom; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(22, 23, 25));
        painter.drawRect(vRectPosition[i]);
        const QRect preview = vRectInnerPosi[i];
        painter.setPen(line);
        painter.setBrush(QColor(63, 66, 75));
        painter.drawRect(preview);
        const int rows = kTemplates[i].width();
        const int columns = kTemplates[i].height();
        for (int k = 1; k < columns; ++k) {
            // Multiplies before dividing, so rounding does not add up from line to line.
            const int x = preview.left() + k * preview.width() / columns;
            painter.drawLine(x, preview.top(), x, preview.top() + preview.height());
        }
        for (int k = 1; k < rows; ++k) {
            const int y = preview.top() + k * preview.height() / rows;
            painter.drawLine(preview.left(), y, preview.left() + preview.width(), y);
        }
    }
    // Drawn last, so that the selection frame lies over the tile's own outline.
    painter.setPen(QColor(9, 119, 229));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(vRectPosition.value(m_nCurIndex));
}

// The custom tile leaves m_nRow and m_nCol as they were, since getLayout() takes its numbers from
// the fields. The panel is switched only when the custom tile is entered or left.
void CNormalLayoutPaint::selectTile(int index)
{
    if (index < kCustom) {
        m_nRow = kTemplates[index].width();
        m_nCol = kTemplates[index].height();
    }
    if (index == kCustom && m_nCurIndex != kCustom) {
        _customWidget->setEnabled(true);
    } else if (index != kCustom && m_nCurIndex == kCustom) {
        _customWidget->setEnabled(false);
    }
    m_nCurIndex = index;
    update();
}

void CNormalLayoutPaint::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        for (int i = 0; i < vRectPosition.size(); ++i) {
            // Edges included.
            if (vRectPosition[i].adjusted(0, 0, 1, 1).contains(event->pos())) {
                selectTile(i);
                break;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

QSize CNormalLayoutPaint::getLayout() const
{
    if (m_nCurIndex == kCustom) {
        return QSize(m_pRowEdit->text().toInt(), m_pColEdit->text().toInt());
    }
    return QSize(m_nRow, m_nCol);
}

// The rows and columns are stored first because SetCurIndexByType() chooses the tile from them. A
// template resets both fields to 4, while a custom grid such as 3 x 2 is written into them.
void CNormalLayoutPaint::SetLayoutType(QSize type)
{
    m_nRow = type.width();
    m_nCol = type.height();
    SetCurIndexByType();
    const bool custom = m_nCurIndex == kCustom;
    m_pRowEdit->setText(QString::number(custom ? m_nRow : 4));
    m_pColEdit->setText(QString::number(custom ? m_nCol : 4));
    update();
}

// One row with 1 to 4 columns maps to index columns - 1, so 1 x 3 gives tile 2. The grid 2 x 2 is
// tile 4, and 3 x 2 falls through to the custom tile.
void CNormalLayoutPaint::SetCurIndexByType()
{
    if (m_nRow == 1) {
        if (m_nCol >= 1 && m_nCol <= 4) {
            m_nCurIndex = m_nCol - 1;
            _customWidget->setEnabled(false);
        }
        return;
    }
    if (m_nRow == 2 && m_nCol == 2) {
        m_nCurIndex = 4;
        _customWidget->setEnabled(false);
        return;
    }
    m_nCurIndex = kCustom;
    _customWidget->setEnabled(true);
}
