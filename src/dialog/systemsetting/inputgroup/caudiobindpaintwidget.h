#pragma once
// Left column of the audio/video-binding page: one tile per encoder as an
// audio input. A pressed tile is selected and can be dragged ("audioBind")
// onto a video tile. Read-only (setEnableCtl(false)): no selection, no drag.

#include <QPointF>
#include <QRect>
#include <QWidget>

#include <vector>

#include "cprotocoldata.h"

class CAudioVideoBindWidgetData;

class CAudioBindPaintWidget : public QWidget
{
    Q_OBJECT
public:
    CAudioBindPaintWidget(CAudioVideoBindWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    // Tile rectangles for the current width and data; sets the height.
    void initPosition();
    int calPositionIndex(int x, int y) const;

    int columnCount() const { return m_nColumn; }
    int selectedTile() const { return m_nCurIndex; }
    const std::vector<QRect>& tileRects() const { return vRectPosition; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_bDragRight = true;
    std::vector<sAudioVideoBindInfo> m_vAudioInfo;
    CAudioVideoBindWidgetData* m_pData;
    std::vector<QRect> vRectPosition;
    QPointF m_pressPoint;
    bool m_isMoving = false;
    const int m_nCellFixedWidth = 160;
    const int m_nCellFixedHeight = 48;
    const int m_nTopSpace = 2;
    const int m_nLeftSpace = 60;
    const int m_nHorSpace = 12;
    const int m_nVerSpace = 12;
    int m_nCurIndex = -1;
    int m_nColumn = 1;
};
