/*
 * Lays out a fixed grid of cells, paints it and lets mouse and keyboard pick one. A press or an
 * arrow key moves the current cell; a release or the space bar then selects it. Painting and hit
 * testing both narrow the work through cellRange, and subclasses can replace the drawing of a cell
 * or only of its contents. The pair (-1, -1) means no cell.
 */
#include "dialog/systemsetting/ui/ColorDialog/cwellarray.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionFocusRect>

#include <algorithm>

CWellArray::CWellArray(int rows, int cols, QWidget* parent)
    : QWidget(parent)
    , nrows(rows)
    , ncols(cols)
{
    // Lets both Tab and a click give focus, which the arrow keys and the focus rectangle depend
    // on.
    setFocusPolicy(Qt::StrongFocus);
}

int CWellArray::rowY(int row) const
{
    // Cells of 16 px and gaps of 8 px give a step of 24, so row 2 starts at y = 48.
    return row * (cellh + kGap);
}

int CWellArray::columnX(int column) const
{
    if (isRightToLeft()) {
        return (ncols - column - 1) * cellw;
    }
    return column * (cellw + kGap);
}

int CWellArray::rowAt(int y) const
{
    // A gap counts towards the row above it: y = 20 gives row 0 and y = 24 gives row 1. An exact
    // hit test needs rowColumnAt.
    return y / (cellh + kGap);
}

int CWellArray::columnAt(int x) const
{
    if (isRightToLeft()) {
        return ncols - x / cellw - 1;
    }
    return x / (cellw + kGap);
}

QSize CWellArray::gridSize() const
{
    return QSize((ncols - 1) * (cellw + kGap), (nrows - 1) * (cellh + kGap));
}

QSize CWellArray::sizeHint() const
{
    ensurePolished();
    return gridSize().boundedTo(QSize(640, 480));
}

QRect CWellArray::cellGeometry(int row, int column) const
{
    // The null rectangle lets updateCell accept (-1, -1) and do nothing.
    if (row < 0 || row >= nrows || column < 0 || column >= ncols) {
        return QRect();
    }
    return QRect(columnX(column), rowY(row), cellw, cellh);
}

void CWellArray::updateCell(int row, int column)
{
    const QRect cell = cellGeometry(row, column);
    if (!cell.isNull()) {
        update(cell);
    }
}

// In a left-to-right grid of 6 columns, x = 30 with width 50 gives columns 1 to 3. A start beyond
// the grid stays above the clamped end, so the callers' loops do not run.
void CWellArray::cellRange(const QRect& rect, int& firstRow, int& lastRow, int& firstCol, int& lastCol) const
{
    firstRow = rowAt(rect.y());
    lastRow = rowAt(rect.y() + rect.height());
    firstCol = columnAt(rect.x());
    lastCol = columnAt(rect.x() + rect.width());
    if (isRightToLeft()) {
        // Columns count from the right here, so the left edge of the rectangle yields the higher
        // number.
        std::swap(firstCol, lastCol);
    }
    if (lastCol < 0 || lastCol >= ncols) {
        lastCol = ncols - 1;
    }
    if (lastRow < 0 || lastRow >= nrows) {
        lastRow = nrows - 1;
    }
    firstRow = std::max(firstRow, 0);
    firstCol = std::max(firstCol, 0);
}

QPoint CWellArray::rowColumnAt(const QPoint& p) const
{
    int firstRow, lastRow, firstCol, lastCol;
    cellRange(QRect(0, 0, width(), height()), firstRow, lastRow, firstCol, lastCol);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            const QRect cell(columnX(col), rowY(row), cellw, cellh);
            // Testing the real cell rectangle rules out the gaps: with columns 0 and 1 at x = 0 to
            // 15 and 24 to 39, x = 20 hits neither.
            if (cell.contains(p)) {
                return QPoint(row, col);
            }
        }
    }
    return QPoint(-1, -1);
}

void CWellArray::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    int firstRow, lastRow, firstCol, lastCol;
    cellRange(event->rect(), firstRow, lastRow, firstCol, lastCol);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            paintCell(&painter, row, col, cellGeometry(row, col));
        }
    }
}

void CWellArray::paintCell(QPainter* painter, int row, int col, const QRect& rect)
{
    const QPalette& pal = palette();
    QStyleOptionFrame frame;
    frame.lineWidth = 1;
    frame.midLineWidth = 1;
    frame.rect = rect;
    frame.palette = pal;
    frame.state = QStyle::State_Enabled | QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, painter, this);
    const int b = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    if (row == curRow && col == curCol && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.palette = pal;
        focus.rect = rect;
        focus.state = QStyle::State_None | QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    // Contents go inside the frame, so they leave its border visible; a frame width of 1 leaves
    // 14x14 of a 16x16 cell.
    paintCellContents(painter, row, col, rect.adjusted(b, b, -b, -b));
}

// Default look, a white cell with a black cross, for subclasses to override.
void CWellArray::paintCellContents(QPainter* painter, int, int, const QRect& rect)
{
    painter->fillRect(rect, Qt::white);
    painter->setPen(Qt::black);
    painter->drawLine(rect.topLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomLeft());
}

void CWellArray::mousePressEvent(QMouseEvent* event)
{
    const QPoint cell = rowColumnAt(event->pos());
    if (cell.x() >= 0) {
        setCurrent(cell.x(), cell.y());
    }
}

void CWellArray::mouseReleaseEvent(QMouseEvent*)
{
    // Takes the current cell, not the one under the cursor, so dragging away before the release
    // does not change the choice.
    setSelected(curRow, curCol);
}

void CWellArray::setCurrent(int row, int col)
{
    // Keeps an unchanged cell from repainting and from emitting currentChanged again.
    if (curRow == row && curCol == col) {
        return;
    }
    if (row < 0 || col < 0) {
        row = col = -1;
    }
    const int oldRow = curRow;
    const int oldCol = curCol;
    // Stored before the repaints and the signal, so listeners that query the widget see the new
    // cell. Both the old and the new cell need painting.
    curRow = row;
    curCol = col;
    updateCell(oldRow, oldCol);
    updateCell(curRow, curCol);
    emit currentChanged(curRow, curCol);
}

void CWellArray::setSelected(int row, int col)
{
    const int oldRow = selRow;
    const int oldCol = selCol;
    if (row < 0 || col < 0) {
        row = col = -1;
    }
    selRow = row;
    selCol = col;
    updateCell(oldRow, oldCol);
    updateCell(selRow, selCol);
    // Clearing the selection is silent, while selecting the same cell again does emit.
    if (row >= 0) {
        emit selected(row, col);
    }
}

void CWellArray::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // Arrow keys stop at the grid's edges and do not wrap around.
        if (curCol > 0) {
            setCurrent(curRow, curCol - 1);
        }
        break;
    case Qt::Key_Right:
        if (curCol < numCols() - 1) {
            setCurrent(curRow, curCol + 1);
        }
        break;
    case Qt::Key_Up:
        if (curRow > 0) {
            setCurrent(curRow - 1, curCol);
        }
        break;
    case Qt::Key_Down:
        if (curRow < numRows() - 1) {
            setCurrent(curRow + 1, curCol);
        }
        break;
    case Qt::Key_Space:
        setSelected(curRow, curCol);
        break;
    default:
        // Leaves other keys to the parent widget.
        event->ignore();
        return;
    }
}
