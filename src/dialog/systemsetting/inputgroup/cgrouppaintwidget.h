#pragma once
// The member tiles of the open input group. Checks, single removals, clear,
// remove-checked and drops change only the page's working copy; the group
// editor's "保存分组" sends it. The layout is recomputed at every paint over
// all members (hidden ones keep their place); hit tests use the rectangles of
// the last paint and count only the shown members.

#include <QSize>
#include <QWidget>

#include <vector>

#include "commonDefine.h"

class CImageButton;
class CSignalGroupWidgetData;
class QLabel;
struct sSingleInfo;

class CGroupPaintWidget : public QWidget
{
    Q_OBJECT
public:
    CGroupPaintWidget(CSignalGroupWidgetData* data, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    void updateCurGroupInfo();

    int columns() const { return m_pColumn; }
    // Runs the layout without painting.
    void layoutNow() { initPosition(); }
    QLabel* groupNameLabel() const { return m_pCurGroupName; }
    CImageButton* backButton() const { return m_pBackButton; }

signals:
    void sigDragIsEnter(bool isEnter);
    void SigBack();

public slots:
    void clearGroup();
    void removeGroup();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void initPosition();
    std::vector<sSingleInfo> shownMembers() const;
    int calPositionIndex(int x, int y) const;
    bool lookDeletePosition(int index, int x, int y) const;
    void removeSingleSignalFromGroup();
    QString getSignalSrcImageURL(const sSingleInfo& member) const;

    QLabel* m_pCurGroupName = nullptr;
    CImageButton* m_pBackButton = nullptr;
    CSignalGroupWidgetData* m_pData;
    int m_pColumn = 1;
    int m_nCurHoverIndex = -1;
    const int m_nCellFixedWid = 152;
    const int m_nCellFixedHei = 56;
    const int m_nTopSpace = 100;
    const int m_nBottomSpace = 50;
    const int m_nLeftSpace = 48;
    const int m_nHorSpace = 16;
    const int m_nVerSpace = 16;
    const int _radius = 4;
    const int _sigNameH = 16;
    const QSize _typeSize{26, 14};
    const QSize _deleteSize{13, 13};
    const QSize _marginSize{8, 10};
    bool _bHandleRight = true;
    eDeleteState m_nDeleteState = e_DeleteNormal;
};
