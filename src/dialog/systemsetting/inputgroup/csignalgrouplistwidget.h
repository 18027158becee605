#pragma once
// The grid of input groups: a new-group tile followed by one folder tile per
// group of the page's working copy. Everything below the header is painted;
// the layout is recomputed at every paint and hit tests use the rectangles
// of the last paint. A signal or camera dropped on a folder is saved to the
// manager at once (the one-group rule is checked on the working copy first).

#include <QVector>
#include <QWidget>

#include <cstdint>

#include "commonDefine.h"

class CSignalGroupWidgetData;

struct sGroupCell
{
    int64_t groupID = 0; // 0 for the new-group tile
    QRectF rectCell;     // widget coordinates
};

class CSignalGroupListWidget : public QWidget
{
    Q_OBJECT
public:
    CSignalGroupListWidget(CSignalGroupWidgetData* data, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    void updateWidget();

    // Layout of the last paint (tests and the page read it).
    int columns() const { return m_nColumns; }
    QSizeF tileSize() const { return {m_nCellRectWid, m_nCellRectHei}; }
    const QVector<sGroupCell>& cells() const { return vRectCell; }
    // Runs the layout without painting.
    void layoutNow() { initPosition(); }

signals:
    void sigCurrentItemChanged(int64_t groupID);
    void sigDeleteItem(int64_t groupID);
    void sigAddNewGroup();
    void sigRenameGroupName(int64_t groupID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void initPosition();
    void initColumnAndRow(int count);
    int calPositionIndex(int x, int y) const;
    bool lookDeletePosition(int index, int x, int y) const;
    void UpdateHoverState(int x, int y);
    void setSingleScrnGroup(int index);
    // The menu opens where the click happened (globalPos of the event).
    void dispalyMenu(int index, const QPoint& globalPos);
    void clearCurSelect() { m_nCurIndex = -1; }
    void clearCurHover() { m_nCurHoverIndex = -1; }
    void dropOnFolder(int64_t groupID, qint64 signalID);

    QVector<sGroupCell> vRectCell;
    const int BORDER_RADIUS = 4;
    const int m_nTopMargin = 100;
    const int m_nBottomSpace = 50;
    const int m_nLeftMargin = 48;
    const int m_nHorSpace = 40;
    const int m_nVerSpace = 56;
    const int m_nCellRectMinWid = 216;
    qreal m_nCellRectWid = 216;
    qreal m_nCellRectHei = 180;
    qreal m_nFolderFixedWid = 216;
    qreal m_nFolderFixedHei = 180;
    qreal m_nScrnNameWidth = 216;
    const int m_nTopSpace = 50;
    const int m_nOtherSpace = 12;
    const int m_nNameTopSpace = 16;
    const int m_nScrnNameHeight = 16;
    const int m_nDelImgW = 13;
    const int m_nDelImgH = 13;
    const int m_nFolderImgW = 96;
    const int m_nFolderImgH = 68;
    int m_nColumns = 1;
    int m_nCurIndex = -1;
    int m_nCurHoverIndex = -1;
    eDeleteState m_nDeleteState = e_DeleteNormal;
    CSignalGroupWidgetData* m_pData;
    bool _bHandleRight = true;
};
