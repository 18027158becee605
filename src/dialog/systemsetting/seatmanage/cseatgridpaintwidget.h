#pragma once
// Drawing area of the current seat on the seat page: a grid of 16:9 screens
// numbered from 1 with the IP of each bound output node. Output nodes dropped
// from the page's node list bind to the selected screen; a delete hot spot
// unbinds a screen. Edits its own copy of the seat, which the page saves.

#include "cprotocoldata.h"

#include <QRectF>
#include <QWidget>

#include <vector>

class CSeatSettingWidgetData;
class QPainter;

class CSeatGridPaintWidget : public QWidget
{
    Q_OBJECT
public:
    enum eDeleteState { e_DeleteNormal = 0, e_DeleteHover = 1, e_DeleteDown = 2 };

    explicit CSeatGridPaintWidget(CSeatSettingWidgetData* data, QWidget* parent = nullptr);

    // Read-only: presses and drops are ignored, the grid stays visible.
    void setEnableCtl(bool enable);
    void updateCurGroupId();
    sSeatAllInfo* getSeatInfo() { return &m_seatInfo; }
    void clearCurGroupDecoderAndUpdate();
    void clearCurSelect();
    // False when some screen is bound but the main screen (index 0) is not.
    bool seatConfigStatus() const;

    // The screen rectangles of the last paint, and the selected screen.
    const std::vector<QRectF>& screenRects() const { return vRectPosition; }
    int currentScreen() const { return m_nCurScrnIndex; }

signals:
    void sigNodeStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void calControlPos();
    int calPositionIndex(qreal x, qreal y) const;
    void PaintText(QPainter& painter, int index);
    bool lookDeletePosition(int index, qreal x, qreal y) const;
    // The entry of screen index, or null when the screen has none.
    const sSeatDecoderInfo* entryOf(int index) const;
    QString ipOf(int index) const;
    void setDecoder(int index, qint64 decoderID);
    void unbindScreen(int index);

    std::vector<QRectF> vRectPosition;
    int m_nCurScrnIndex = -1;
    int m_nCurHoverIndex = -1;
    eDeleteState m_nDeleteState = e_DeleteNormal;
    int m_nRow = 0;
    int m_nColumn = 0;
    const int m_nDelImgW = 40;
    const int m_nDelImgH = 28;
    const int m_topMargin = 10;
    const int HORI_SPACE = 18;
    const int VERT_SPACE = 32;
    sSeatAllInfo m_seatInfo;
    CSeatSettingWidgetData* m_pData = nullptr;
    bool m_bEnable = true;
};
