#pragma once
// Grid of square cells with 8-px gaps, a current cell and a selected cell;
// painted and hit-tested with the same cell geometry.

#include <QWidget>

class CWellArray : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int selectedRow READ selectedRow)
    Q_PROPERTY(int selectedColumn READ selectedColumn)
public:
    CWellArray(int rows, int cols, QWidget* parent = nullptr);

    int selectedRow() const { return selRow; }
    int selectedColumn() const { return selCol; }
    int numRows() const { return nrows; }
    int numCols() const { return ncols; }
    int cellWidth() const { return cellw; }
    int cellHeight() const { return cellh; }
    int rowY(int row) const;
    int columnX(int column) const;
    int rowAt(int y) const;
    int columnAt(int x) const;
    // (row, column) of the cell under p, x holding the row; (-1, -1) in a gap.
    QPoint rowColumnAt(const QPoint& p) const;
    QSize gridSize() const;
    QRect cellGeometry(int row, int column) const;
    void updateCell(int row, int column);

    QSize sizeHint() const override;

    virtual void setCurrent(int row, int col);
    virtual void setSelected(int row, int col);

signals:
    void selected(int row, int col);
    void currentChanged(int row, int col);

protected:
    virtual void paintCell(QPainter* painter, int row, int col, const QRect& rect);
    virtual void paintCellContents(QPainter* painter, int row, int col, const QRect& rect);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    int nrows;
    int ncols;
    int cellw = 16;
    int cellh = 16;
    int curRow = 0;
    int curCol = 0;
    int selRow = -1;
    int selCol = -1;

private:
    static constexpr int kGap = 8;
    // First and last row and column touched by rect, clamped to the grid.
    void cellRange(const QRect& rect, int& firstRow, int& lastRow, int& firstCol, int& lastCol) const;
};
