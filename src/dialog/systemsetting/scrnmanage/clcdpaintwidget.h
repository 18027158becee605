#pragma once
// Drawing area of an LCD splice: rows x columns of 16:9 screens with the
// bound node's IP and the screen size; output nodes dropped on a screen are
// bound to it; a delete hot spot unbinds; Ctrl + right-click asks for the
// node's blank-out value. Edits the editor's working copy of the wall in place.

#include "cprotocoldata.h"

#include <QRectF>
#include <QWidget>

#include <vector>

class CImageButton;
class CSpliceSettingsWidgetData;
class CToolTips;
class QLabel;
class QPainter;

class CLcdPaintWidget : public QWidget
{
    Q_OBJECT
public:
    enum eDeleteState { e_DeleteNormal = 0, e_DeleteHover = 1, e_DeleteDown = 2, e_DeleteNone = 3 };

    CLcdPaintWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable) { m_bHandleRight = enable; }
    QRectF frameRect() const { return m_pFrameRect; }
    QRectF cellRect(int cell) const;

signals:
    void sigReturn();
    void sigUpdateDecoderList();
    void SigSetBlackoutParam(qint64 devID);

public slots:
    void updateLcdPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct sSpacePosi
    {
        qint64 horSpace = 0;
        qint64 verSpace = 0;
    };

    void calControlPos();
    int calPositionIndex(qreal x, qreal y) const;
    bool isTextPaintPosition(int cell, QPoint& point) const;
    bool lookDeletePosition(int cell, qreal x, qreal y) const;
    void deleteDecoderFlg(int cell);
    // Channel number n is the channel at position n - 1; null when none.

    std::vector<QRectF> vRectPosition;
    QRectF m_pFrameRect;
    sSpacePosi m_pSpacePosiData;
    const int m_nHorSpace = 70;
    const int m_nVerSpace = 55;
    const int m_nDelImgW = 40;
    const int m_nDelImgH = 28;
    int m_nRow = 1;
    int m_nColumn = 1;
    int m_nCurHoverIndex = -1;
    eDeleteState m_nDeleteState = e_DeleteNormal;
    CToolTips* m_pTips = nullptr;
    QLabel* _curScrnGroupName = nullptr;
    CImageButton* _returnBtn = nullptr;
    sScrnLayoutInfo& m_scrnData;
    CSpliceSettingsWidgetData* m_pData = nullptr;
    bool m_bHandleRight = true;
};
