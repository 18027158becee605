/*
 * Looks up each cell's colour in a flat table and hands mouse presses and releases on to the base
 * grid. A release is passed on only after a press that this grid received.
 */
#include "dialog/systemsetting/ui/ColorDialog/ccolorwellarray.h"

#include <QMouseEvent>
#include <QPainter>

CColorWellArray::CColorWellArray(QWidget* parent, int rows, int columns, QRgb* values)
    : CWellArray(rows, columns, parent)
    , values(values)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void CColorWellArray::paintCellContents(QPainter* painter, int row, int col, const QRect& rect)
{
    // Cells outside the grid have no entry; the table holds rows * columns.
    if (values == nullptr || row < 0 || col < 0 || row >= nrows || col >= ncols) {
        return;
    }
    // With 2 rows, cell (1, 3) shows entry 1 + 3 * 2 = 7.
    painter->fillRect(rect, QColor(values[row + col * nrows]));
}

void CColorWellArray::mousePressEvent(QMouseEvent* event)
{
    oldCurrent = QPoint(selectedRow(), selectedColumn());
    pressPos = event->pos();
    CWellArray::mousePressEvent(event);
    mousePressed = true;
}

void CColorWellArray::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mousePressed) {
        return;
    }
    CWellArray::mouseReleaseEvent(event);
    mousePressed = false;
}
