#pragma once
// The floating note over the wall while a preset loop runs: "正在轮巡: name"
// and a button that stops the loop. It swallows the mouse, so pressing on it
// never reaches the canvas underneath.

#include <QFrame>

class CToolButton;
class QLabel;

class CLoopTipsWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CLoopTipsWidget(QWidget* parent = nullptr);

    void SetEnableCtl(bool enable);
    void showWidget(QString name);

    QString text() const;
    CToolButton* stopButton() const { return m_pStopLoop; }

signals:
    void sigStopCurLoop();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_pTips = nullptr;
    CToolButton* m_pStopLoop = nullptr;
};
