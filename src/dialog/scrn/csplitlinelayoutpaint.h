#pragma once
// Picker of a guide-line grid: five templates (1X1, 2X2, 1X2, 3X3, 4X4) and
// a custom grid of up to 10 x 10 edited in place over the sixth tile.
// Result: QSize(rows, columns); (0, 0) while no tile is chosen.

#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

class CLineEdit;

class CSplitlineLayoutPaint : public QWidget
{
    Q_OBJECT
public:
    explicit CSplitlineLayoutPaint(QWidget* parent = nullptr);

    QSize getLayout();

    int currentIndex() const { return m_nCurIndex; }
    QRect tileRect(int index) const { return vRectPosition.value(index); }
    CLineEdit* rowEdit() const { return m_pRowEdit; }
    CLineEdit* columnEdit() const { return m_pColEdit; }
    QWidget* customPanel() const { return _customWidget; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void initPosition();

    QWidget* _customWidget = nullptr;
    CLineEdit* m_pRowEdit = nullptr;
    CLineEdit* m_pColEdit = nullptr;
    QVector<QRect> vRectPosition;
    QVector<QString> vTextName;
    int m_nCurIndex = -1;
    int m_nRow = 0;
    int m_nCol = 0;
    const int m_nRectW = 192;
    const int m_nRectH = 108;
    const int m_nMargin = 2;
    const int MAX_ROW = 10;
    const int MAX_COL = 10;
};
