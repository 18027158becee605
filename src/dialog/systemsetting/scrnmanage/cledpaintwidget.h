#pragma once
// Drawing area of an LED wall: the wall scaled to fit, its channel
// rectangles with number, bound node IP and size; the current channel moves
// and resizes by eight handles; output nodes dropped on a channel are bound
// to it; a delete hot spot unbinds; Ctrl + right-click asks for the node's
// blank-out value. Edits the editor's working copy of the wall in place.

#include "cprotocoldata.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <vector>

class CImageButton;
class CSpliceSettingsWidgetData;
class CToolTips;
class QLabel;
class QPainter;

class CLedPaintWidget : public QWidget
{
    Q_OBJECT
public:
    enum eDeleteState { e_DeleteNormal = 0, e_DeleteHover = 1, e_DeleteDown = 2, e_DeleteNone = 3 };

    CLedPaintWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable) { m_bHandleRight = enable; }
    QRectF frameRect() const { return m_frameRect; }
    QRectF channelRect(int position) const;
    int currentChannel() const { return m_nCurScrnIndex; }

signals:
    void sigCurChannelClicked(int channel);
    void sigUpdateDecoderList();
    void sigReturn();
    void SigSetBlackoutParam(qint64 devID);

public slots:
    void updateLedPaint();
    void curChannelChanged(int channel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void calControlPos();
    void updateMouseArea();
    int hitTest(const QPointF& point) const;
    int calPositionIndex(qreal x, qreal y) const;
    void paintText(QPainter& painter, int position);
    bool isTextPaintPosition(int position, QPoint& point) const;
    bool lookDeletePosition(int position, qreal x, qreal y) const;
    void dragStep(const QPointF& globalPos);
    void deleteDecoderFlg(int position);
    // Channel number n is the channel at position n - 1; null when none.

    QRectF m_frameRect;
    std::vector<QRectF> vRectPosition;
    const int m_nLeftSpace = 70;
    const int m_nTopSpace = 90;
    const int m_nBottomSpace = 54;
    const int m_nDelImgW = 40;
    const int m_nDelImgH = 28;
    qreal m_fScale = 1.0;
    int m_nCurScrnIndex = -1;
    int m_nCurHoverIndex = -1;
    eDeleteState m_nDeleteState = e_DeleteNormal;
    QRectF m_leftArea, m_leftTopArea, m_topArea, m_rightArea, m_rightBottomArea, m_rightTopArea, m_bottomArea,
        m_bottomLeftArea;
    QPointF m_pressPos;
    bool m_bPressIsHold = false;
    int m_mouseFlag = 0;
    CToolTips* m_pTips = nullptr;
    QLabel* _curScrnGroupName = nullptr;
    CImageButton* _returnBtn = nullptr;
    sScrnLayoutInfo& m_scrnData;
    CSpliceSettingsWidgetData* m_pData = nullptr;
    bool m_bHandleRight = true;
    const int MIN_W = 100;
    const int MIN_H = 75;
    const int MOUSEHANDLE_WIDTH = 4;
};
