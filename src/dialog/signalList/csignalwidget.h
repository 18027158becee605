#pragma once
// Preview tile: the live picture of one signal under a title bar with the
// signal's type icon and scrolling name. A press selects it, a drag carries
// the signal to a drop target (the wall canvas, the matrix page).

#include "cprotocoldata.h"

#include <QFrame>
#include <QPointF>

class CSignalRenderWidget;
class QLabel;
class QMimeData;
class ScrollText;

class CSignalWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kTitleHeightPx = 24;

    CSignalWidget(int wndWidth, int borderW, QWidget* parent = nullptr);

    void setSignalID(int64_t id);
    int64_t getSignalID() const;
    void updateTitleData(const sISBasicInfo& info);
    void setSelected(int64_t id);
    void setWidgetFrame(bool selected);
    void setEnableDrag(bool enable);
    void SetHandleRight(bool handleRight) { _handleRight = handleRight; }
    void addRender();
    void removeRender();

    CSignalRenderWidget* renderWidget() const { return m_pSignalRenderWidget; }
    // Preview height of a tile wndWidth wide (16:9, truncated).
    static int previewHeight(int wndWidth);
    // The payload a drag of this tile carries.
    QMimeData* createDragData() const;
    // Whether a move to globalPos, with a button held, starts a drag.
    bool dragWanted(const QPointF& globalPos) const;

signals:
    void sigSignalSelect(int64_t signalID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_bIsDrag = true;
    bool _handleRight = true;
    ScrollText* m_pLableText = nullptr;
    QLabel* m_pLableImage = nullptr;
    CSignalRenderWidget* m_pSignalRenderWidget = nullptr;
    QPointF m_pt;
    int m_borderWidth = 0;
    // What the style sheets show now: setting one re-polishes the tile, so
    // it is set only when it changes (-1: not set yet).
    int m_frameSelected = -1;
    QString m_iconPath;
};
