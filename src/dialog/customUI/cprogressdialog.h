#pragma once
// Spinning wait indicator shown while a page waits for the manager. It ends
// when the page stops it or when its time-out passes (then SigTimeOut).
// It is drawn over the middle of its parent's window, and follows that
// window as it is shown, moved or resized: a spinner opened while its
// dialog is still being built would otherwise stay where the dialog was
// before it was placed.

#include <QDialog>

class QLabel;
class QTimer;

class CProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CProgressDialog(QWidget* parent = nullptr);

    // Before every use: clears the count and the stop flag, keeps the tag.
    void initData(int type);
    void startProgress(double sec);
    // The time-out counts again from now (a wait that shows progress).
    void restartCount() { m_pCount = 0; }
    void StopProgress();
    bool ProgressIsStop() const { return _isStop; }
    void EndProgress();

signals:
    void SigTimeOut(int type);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void timeCount();

private:
    // Over the middle of the parent's window.
    void centreOnParent();

    QTimer* m_pTimer = nullptr;
    QLabel* m_pGifLabel = nullptr;
    const int m_pTimerSec = 2;
    qreal m_pMaxTimeOut = 10.0;
    int m_pCount = 0;
    bool _isStop = false;
    int _type = 0;
};
