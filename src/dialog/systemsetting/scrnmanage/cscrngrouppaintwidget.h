#pragma once
// Overview of every screen group on the screen-group page: a grid of cards,
// the first one creating a wall, each further one showing a wall's type, name
// and a thumbnail true to its aspect (LED channels as rectangles, LCD rows and
// columns as lines). Hover, selection, a delete button and a context menu;
// the page acts on the signals. Reads the walls from the data object at every
// repaint and keeps only the card rectangles of the last one.

#include "cprotocoldata.h"

#include <QRectF>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <vector>

class CSpliceSettingsWidgetData;

struct sScrnCell
{
    int64_t scrnID = 0; // 0: the card that creates a wall
    QRectF rectCell;
};

class CScrnGroupPaintWidget : public QWidget
{
    Q_OBJECT
public:
    enum eDeleteState { e_DeleteNormal = 0, e_DeleteHover = 1, e_DeleteDown = 2, e_DeleteNone = 3 };

    explicit CScrnGroupPaintWidget(CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable) { m_bHandleRight = enable; }
    void updateWidget();
    void setSingleScrnGroup(int index);
    void clearCurSelect() { m_nCurIndex = -1; }
    void clearCurHover() { m_nCurHoverIndex = -1; }

    // The layout of the last repaint.
    int columns() const { return m_nColumns; }
    QSizeF cardSize() const { return QSizeF(m_nCellRectWid, m_nCellRectHei); }
    QSizeF thumbnailArea() const { return QSizeF(_scrnWidMax, _scrnHeiMax); }
    QRectF cardRect(int index) const { return index >= 0 && index < vRectCell.size() ? vRectCell[index].rectCell : QRectF(); }
    QRectF thumbnailRect(int index) const { return vRectScrn.value(index); }
    int currentIndex() const { return m_nCurIndex; }

signals:
    void sigSwitchSetSingleScrn(int64_t scrnID);
    void sigDeleteScrn(int64_t scrnID);
    void sigCreateScrn();
    void sigRenameScrnScrn(int64_t scrnID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void initColumnAndRow(int count);
    void initPosition(const std::vector<sScrnLayoutInfo>& walls);
    int calPositionIndex(qreal x, qreal y) const;
    bool lookDeletePosition(int index, qreal x, qreal y) const;
    void dispalyMenu(int index);

    QVector<sScrnCell> vRectCell;
    QVector<QRectF> vRectScrn;
    const int BORDER_RADIUS = 4;
    const int m_nHorSpace = 40;
    const int m_nVerSpace = 56;
    const int m_nTopSpace = 100;
    const int m_nBottomSpace = 50;
    const int m_nLeftSpace = 48;
    const int INNER_SPACE = 12;
    const int m_nCellRectMinWid = 216;
    qreal m_nCellRectWid = 216;
    qreal m_nCellRectHei = 180;
    qreal _scrnWidMax = 216;
    qreal _scrnHeiMax = 180;
    const int m_nScrnTypeWidth = 26;
    const int m_nScrnTypeHeight = 14;
    const int m_nScrnNameHeight = 16;
    const QSize DELETE_SIZE{13, 13};
    int m_nColumns = 1;
    int m_nCurIndex = -1;
    int m_nCurHoverIndex = -1;
    eDeleteState m_nDeleteState = e_DeleteNormal;
    CSpliceSettingsWidgetData* m_pData = nullptr;
    bool m_bHandleRight = true;
};
