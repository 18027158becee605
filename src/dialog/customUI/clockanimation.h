#pragma once
// Six-frame lock/unlock animation played modally over a window item of the
// wall canvas. The item may be deleted while it runs (a push closes the
// window): the animation, its Qt child, goes with it and exec() returns 0;
// nothing here touches the item after the run started.

#include <QDialog>
#include <QPointer>

class QLabel;
class QTimer;

class CLockAnimation : public QDialog
{
    Q_OBJECT
public:
    explicit CLockAnimation(QWidget* parent = nullptr);

    // Frames 0 to 5 (forwards) or 5 to 0, one per ms; then exec().
    void startAnimation(int ms);
    void reverseAnimation(int ms);
    void endAnimation();

private slots:
    void timeCount();

private:
    void start(int ms, int firstFrame, bool reverse);

    QTimer* m_pTimer = nullptr;
    QLabel* m_pAnimation = nullptr;
    int m_pCount = 0;
    bool m_bReverse = false;
    QPointer<QWidget> m_target; // the item played over; may go away during the run
};
