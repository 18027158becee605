#pragma once
// A well grid whose cells show colours from the caller's table, column by
// column (entry row + column * rows). The table is read only.

#include <QPoint>
#include <QRgb>

#include "dialog/systemsetting/ui/ColorDialog/cwellarray.h"

class CColorWellArray : public CWellArray
{
    Q_OBJECT
public:
    CColorWellArray(QWidget* parent, int rows, int columns, QRgb* values);

protected:
    void paintCellContents(QPainter* painter, int row, int col, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRgb* values;
    bool mousePressed = false;
    QPoint pressPos;
    QPoint oldCurrent{-1, -1};
};
