#pragma once
// OpenGL surface that paints the newest frame of one signal, or its online
// or offline placeholder, inside a thin border. Repainted by the render tick
// while its owner keeps it registered.

#include "dialog/cglwidgetbase.h"

#include <QColor>
#include <QImage>

class CSignalRenderWidget : public CGLWidgetBase
{
    Q_OBJECT
public:
    explicit CSignalRenderWidget(QWidget* parent = nullptr);

    // Both repaint at once when they change anything: a tile that shows
    // another signal, or one that went offline, gets no new frame that
    // would repaint it, and kept the old signal's last picture.
    void changeSignal(int64_t id);
    int64_t getSignalID() const { return m_signalID; }
    void setSignalState(bool online);
    bool isOnline() const { return _isOnline; }
    void SetAndShowBorder(int width, QColor colour);

    // The picture the next paint uploads.
    QImage composePicture() const;

public slots:
    // The render tick: repaints only when a new frame came or the look
    // changed since the last paint.
    void renderTick();

protected:
    void paintGL() override;
    void paintPicture(QPainter& painter) override;

private:
    QString lookKey() const;

    int64_t m_signalID = 0;
    quint64 m_paintedSerial = 0;
    QString m_paintedLook;
    // A black picture of the tile's size: the size asked of the frame store,
    // and the ground without a frame. Kept, so that a paint allocates no
    // picture that the frame replaces.
    mutable QImage m_blank;
    bool _isOnline = false;
    QColor _borderClr{87, 92, 102};
    int _borderWidth = 1;
};
