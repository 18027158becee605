#pragma once
// Round direction pad of the camera panel: four ring sectors. A click shorter
// than INTERVAL is one step, a longer hold a continuous move that stops on
// release or when the pointer leaves the pressed sector.

#include <QElapsedTimer>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <array>

#include "commonDefine.h"

class QTimer;

enum BtnType { SHAPE_UP = 0, SHAPE_LEFT = 1, SHAPE_DOWN = 2, SHAPE_RIGHT = 3, SHAPE_NONE = 4 };

class IpcCloudCtrlBtn : public QWidget
{
    Q_OBJECT
public:
    explicit IpcCloudCtrlBtn(QWidget* parent = nullptr);
    ~IpcCloudCtrlBtn() override;

    QPainterPath GradientArc(double startAngle, double angleLength, double arcHeight) const;
    static BtnType CalculateBtnType(const QPoint& point, const QPoint& centerPoint);
    static bool IsPointInCir(const QPoint& point, const QRect& rect);
    void StartTimer();
    void StopTimer();

    // The sector under a point of the pad, SHAPE_NONE off the ring.
    BtnType sectorAt(const QPoint& point) const;
    BtnType pressedSector() const { return _pressedBtn; }
    BtnType hoveredSector() const { return _hoverBtn; }

    static const int INTERVAL = 150;

signals:
    void SigHorizonMoved(EOnvifPTZ value, bool isLongPress);
    void SigVerticalMoved(EOnvifPTZ value, bool isLongPress);
    void SigStopMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnLongPressTimeout();

private:
    void emitMove(BtnType sector, bool isLongPress);
    void ringRects(QRectF& drawRect, QRectF& centreDisc) const;

    QRectF _drawRect;
    QRectF _centerCirRect;
    std::array<QPainterPath, 4> fanShaped;
    BtnType _pressedBtn = SHAPE_NONE;
    BtnType _hoverBtn = SHAPE_NONE;
    bool _isSendKeepMove = false;
    // Monotonic: a clock change never turns a click into a hold.
    QElapsedTimer _pressedTime;
    QTimer* _presseTimer;
};
