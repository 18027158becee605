#pragma once
// Painted button of the camera panel's zoom row: a click shorter than
// INTERVAL is one step (SigClicked(false)), a longer hold a continuous move
// (SigClicked(true)) that ends with SigStopLongPress() on release or when the
// pointer leaves the button.

#include <QColor>
#include <QElapsedTimer>

#include "ui/cpressstatebutton.h"

class QTimer;

enum ERoundType { E_LEFT = 0, E_RIGHT = 1, E_NO_ROUND = 2, E_ALL_ROUND = 3 };

class SpecialRoundBtn : public CPressStateButton
{
    Q_OBJECT
public:
    explicit SpecialRoundBtn(QWidget* parent = nullptr);
    ~SpecialRoundBtn() override;

    void SetIconPath(QString path);
    void SetRoundType(ERoundType type) { _roundtype = type; }
    EToolState state() const { return pressState(); }

    static const int INTERVAL = 150;

signals:
    void SigClicked(bool isLongPress = false);
    void SigStopLongPress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnLongPressTimeout();

private:
    QString _picPath;
    QColor _normal{76, 80, 89};
    QColor _hover{87, 94, 110};
    QColor _down{53, 58, 66};
    ERoundType _roundtype = E_NO_ROUND;
    int _roundRadius = 7;
    // Monotonic: a clock change never turns a click into a hold.
    QElapsedTimer _pressedTime;
    QTimer* _presseTimer;
    bool _isLongKeepBtn = false;
};
