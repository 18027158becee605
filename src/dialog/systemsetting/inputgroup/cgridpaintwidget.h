#pragma once
// The painted grid of the selected KVM signal source: one 16:9 cell per
// binding, the bound signal's or camera's name in it, a delete icon on the
// hovered bound cell. Rows of the signal list ("nodeDrag") dropped on a cell
// bind it. Edits go to the page's data object; nothing is sent from here.
//
// Read-only (setEnableCtl(false)): presses and drops are ignored and no
// delete icon is offered. GUI thread.

#include <QRectF>
#include <QWidget>

#include <vector>

#include "commonDefine.h"

class CKvmBindWidgetData;

class CGridPaintWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CGridPaintWidget(CKvmBindWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    // Takes the rows and columns of the selected KVM signal source.
    void updateCurGroupId();
    void clearCurSelect();
    // Cell rectangles in index order (row-major) for the current size.
    void calControlPos();
    int calPositionIndex(int x, int y) const;
    bool lookDeletePosition(int index, int x, int y) const;
    bool deleteDecoderFlg(int index) const;
    qint64 getNodeID(int index) const;

    const std::vector<QRectF>& cellRects() const { return vRectPosition; }
    int selectedCell() const { return m_nCurScrnIndex; }
    int hoveredCell() const { return m_nCurHoverIndex; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDeleteState(eDeleteState state);
    QRectF deleteRect(int index) const;

    std::vector<QRectF> vRectPosition;
    int m_nCurScrnIndex = -1;
    int m_nCurHoverIndex = -1;
    eDeleteState m_nDeleteState = e_DeleteNormal;
    int m_nRow = 0;
    int m_nColumn = 0;
    bool m_bEditable = true;
    const int m_nDelImgW = 40;
    const int m_nDelImgH = 28;
    const int m_topMargin = 10;
    CKvmBindWidgetData* m_pData;
};
