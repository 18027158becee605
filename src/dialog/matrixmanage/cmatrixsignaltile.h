#pragma once
// Input tile of the matrix page: live preview of one input under a title with
// its type icon and name; pressing selects it, dragging it carries the input
// id ("signalDrag") and the tile width ("sizeDrag"). It has the calls of the
// wall canvas's signal tile so that the two are exchangeable through
// matrixtiletypes.h.

#include <QFrame>
#include <QPoint>

#include "cprotocoldata.h"
#include "dialog/matrixmanage/matrixtiletypes.h"

class QLabel;
class ScrollText;

class CMatrixSignalTile : public QFrame
{
    Q_OBJECT
public:
    CMatrixSignalTile(int wndWidth, int borderW, QWidget* parent = nullptr);

    void setSignalID(int64_t signalID);
    int64_t getSignalID() const;
    // Selected border when id is this tile's input or negative.
    void setSelected(int64_t id);
    bool isSelected() const { return m_selected; }
    void updateTitleData(const sISBasicInfo& info);
    void setEnableDrag(bool enable);
    bool isDragEnabled() const { return m_dragEnabled; }
    void addRender();
    void removeRender();
    MatrixPreviewSurface* renderWidget() const { return m_pRender; }
    QString titleText() const;

signals:
    void sigSignalSelect(int64_t id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    MatrixPreviewSurface* m_pRender = nullptr;
    QLabel* m_pIcon = nullptr;
    ScrollText* m_pName = nullptr;
    int m_borderW = 2;
    bool m_selected = false; // the look the border's style sheet shows
    QString m_iconPath;      // the icon the icon's style sheet shows
    bool m_dragEnabled = true;
    QPoint m_pressPos;
    bool m_pressed = false;
};
