#pragma once
// Preview surface of one matrix tile: paints the newest picture of one
// input (or the offline/online placeholder) and joins or leaves the preview
// render tick. It has the calls of the wall canvas's signal surface, so the
// two are exchangeable through matrixtiletypes.h.

#include <QColor>

#include "dialog/cglwidgetbase.h"

class CMatrixPreviewSurface : public CGLWidgetBase
{
    Q_OBJECT
public:
    explicit CMatrixPreviewSurface(QWidget* parent = nullptr);
    ~CMatrixPreviewSurface() override;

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

public slots:
    // The render tick: repaints only when the input has a new frame.
    void renderTick();

protected:
    void paintGL() override;
    void paintPicture(QPainter& painter) override;

private:
    QImage composePicture() const;

    int64_t m_signalID = 0;
    quint64 m_paintedSerial = 0; // frame serial of the last paint
    bool m_online = false;
    bool m_onTick = false;
    int m_borderWidth = 1;
    QColor m_borderColour = QColor(87, 92, 102);
};
