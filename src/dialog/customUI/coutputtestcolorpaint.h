/*
 * Holds the selection as an index and the geometry as a cache refilled on demand, which is why
 * swatchRect() is not const.
 */
#pragma once
// Three test-colour swatches (red, green, blue); one is selected.

#include <QRect>
#include <QVector>
#include <QWidget>

class COutputTestColorPaint : public QWidget
{
    Q_OBJECT
public:
    explicit COutputTestColorPaint(QWidget* parent = nullptr);

    // 0 red, 1 green, 2 blue.
    int getSelectColor() const { return m_nCurColor; }
    // An index outside 0 to 2 gives an empty rectangle.
    QRect swatchRect(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void computeSwatches();

    QVector<QRect> vRectPosition;
    const int m_nMarginHori = 40;
    const int m_nWidth = 108;
    const int m_nHeight = 96;
    // Gap between swatches, set by computeSwatches().
    int m_nHor = 0;
    int m_nVer = 0;
    int m_nCurColor = 0;
};
