#pragma once

#include <QColor>
#include <QFrame>
#include <QRgb>

// Swatch of the colour editor: the current colour above the initial one.
// The current colour can be dragged out, and a colour dropped on it.
class CColorShowLabel : public QFrame
{
    Q_OBJECT
public:
    explicit CColorShowLabel(QWidget* parent = nullptr);

    // Neither repaints by itself.
    void setColor(const QColor& color) { col = color; }
    void setBeforeColor(const QColor& color) { beforeCol = color; }
    QColor color() const { return col; }
    QColor beforeColor() const { return beforeCol; }

signals:
    void colorDropped(QRgb rgb);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor col;
    QColor beforeCol;
    bool mousePressed = false;
    QPoint pressPos;
};
