#pragma once
// Picker of a screen grid: five templates (1X1 to 2X2) and a custom grid of
// up to 4 x 4 edited in place over the sixth tile. Result: QSize(rows, columns).

#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

class CLineEdit;

class CNormalLayoutPaint : public QWidget
{
    Q_OBJECT
public:
    explicit CNormalLayoutPaint(QWidget* parent = nullptr);

    void SetLayoutType(QSize type);
    QSize getLayout() const;
    void SetCurIndexByType();

    int currentIndex() const { return m_nCurIndex; }
    QRect tileRect(int index) const { return vRectPosition.value(index); }
    QRect previewRect(int index) const { return vRectInnerPosi.value(index); }
    CLineEdit* rowEdit() const { return m_pRowEdit; }
    CLineEdit* columnEdit() const { return m_pColEdit; }
    QWidget* customPanel() const { return _customWidget; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void computeTiles();
    void selectTile(int index);

    QWidget* _customWidget = nullptr;
    CLineEdit* m_pRowEdit = nullptr;
    CLineEdit* m_pColEdit = nullptr;
    QVector<QRect> vRectPosition;
    QVector<QRect> vRectInnerPosi;
    QVector<QString> vTextName;
    int m_nCurIndex = 0;
    int m_nRow = 1;
    int m_nCol = 1;
    const int m_nRectW = 192;
    const int m_nRectH = 108;
    const int m_nMargin = 2;
    const int MAX_ROW = 4;
    const int MAX_COL = 4;
};
