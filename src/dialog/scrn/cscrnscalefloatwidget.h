#pragma once
// The small zoom control in the top-right corner of the wall: decrease,
// percentage, increase and reset. It appears on a Ctrl+wheel step and hides
// itself 2 s after the pointer leaves it. The percentage is of the wall's
// fit scale (100 % = the whole wall in the frame); the current scale goes
// to the workspace model. Clicks on it are swallowed so they never reach
// the frame, where a release would clear the window selection.

#include <QFrame>

#include <vector>

class CScrnWidgetData;
class CToolButton;
class QLabel;
class QTimer;

class CScrnScaleFloatWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHideDelayMs = 2000;
    static constexpr int kMinPercent = 20;
    static constexpr int kMaxPercent = 200;

    CScrnScaleFloatWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);

    void showWidget();
    void updateScaleValue();
    void ShowCurScaleValue();
    void startTimer();
    void endTimer();

    int curPercent() const { return m_pCurScale; }
    QLabel* percentLabel() const { return m_pPercent; }
    CToolButton* decreaseButton() const { return m_pDecrease; }
    CToolButton* increaseButton() const { return m_pIncrease; }
    CToolButton* resetButton() const { return m_pReset; }
    // Tests shorten the hide delay.
    void setHideDelayMs(int delayMs);

signals:
    void SigScaleChanged(bool resetScale);

public slots:
    void wheelUpdateScale(bool add);
    void decreaseScale();
    void increaseScale();
    void resetScale();
    void hiddenWidget();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const std::vector<int> scaleList{20, 30, 40, 50, 60, 70, 80, 90, 100, 125, 150, 175, 200};
    int m_pCurScale = 100;
    QLabel* m_pPercent = nullptr;
    CToolButton* m_pDecrease = nullptr;
    CToolButton* m_pIncrease = nullptr;
    CToolButton* m_pReset = nullptr;
    QTimer* m_pHiddenTimer = nullptr;
    bool m_bMouseHold = false;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
};
