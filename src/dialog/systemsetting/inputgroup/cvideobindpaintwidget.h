#pragma once
// Right column of the audio/video-binding page: one tile per encoder as a
// video input, showing the audio bound to it and a reset icon that unbinds
// it. An audio tile dropped on a video tile ("audioBind") asks to bind them.
//
// Read-only (setEnableCtl(false)): drops are refused and the reset icons are
// drawn disabled and neither highlight nor unbind.

#include <QRect>
#include <QWidget>

#include <vector>

#include "cprotocoldata.h"

class CAudioVideoBindWidgetData;

class CVideoBindPaintWidget : public QWidget
{
    Q_OBJECT
public:
    CVideoBindPaintWidget(CAudioVideoBindWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    // Tile rectangles for the current width and data; sets the height.
    void initPosition();
    int calPositionIndex(int x, int y) const;
    // Whether (x, y) lies in the w x h square centred in tile index.
    bool containResetPos(int index, int x, int y, int w, int h) const;
    // No reset for a tile out of range or bound to its own audio.
    bool disableReset(int index) const;

    int columnCount() const { return m_nColumn; }
    const std::vector<QRect>& tileRects() const { return vRectPosition; }

signals:
    void sigBindAudioVideo(sBindInfo bindInfo);
    void sigUnbindAudioVideo(int64_t videoEncoderID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool inResetIcon(int index, const QPoint& pos) const;

    std::vector<sAudioVideoBindInfo> m_vBindInfo;
    CAudioVideoBindWidgetData* m_pData;
    std::vector<QRect> vRectPosition;
    const int m_nAVFixedWidth = 160;
    const int m_nCellFixedWidth = 408;
    const int m_nCellFixedHeight = 68;
    const int m_nTopSpace = 2;
    const int m_nLeftSpace = 60;
    const int m_nHorSpace = 12;
    const int m_nVerSpace = 12;
    const int m_nResetSize = 48;
    int m_nCurResetIndex = -1;
    int m_nCurDragIndex = -1;
    bool m_pressed = false;
    bool m_bEditable = true;
    int m_nColumn = 1;
};
