#pragma once
// Preview surface of one matrix tile: shows the newest picture of one input
// and joins or leaves the preview render tick. Until the wall canvas's own
// signal surface is in the tree this is a plain painted widget with the same
// calls, so swapping it for that surface changes only matrixtiletypes.h.

#include <QColor>
#include <QWidget>

class CMatrixPreviewSurface : public QWidget
{
    Q_OBJECT
public:
    explicit CMatrixPreviewSurface(QWidget* parent = nullptr);

    void changeSignal(int64_t signalID);
    int64_t getSignalID() const { return m_signalID; }
    void setSignalState(bool online);
    bool isOnline() const { return m_online; }
    void SetAndShowBorder(int width, QColor colour);

    // Opens the input's preview (ids above 0) and puts the surface on the tick.
    void addRender();
    // Takes the surface off the tick; the preview stream stays open.
    void removeRender();
    bool isOnRenderTick() const { return m_onTick; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int64_t m_signalID = 0;
    bool m_online = false;
    bool m_onTick = false;
    int m_borderWidth = 1;
    QColor m_borderColour = QColor(87, 92, 102);
};
