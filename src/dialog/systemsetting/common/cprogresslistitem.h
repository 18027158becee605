#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QProgressBar;
class QTimer;
class CToolButton;

// A node's progress row: its address, a bar that fills over 21 ticks of
// 100 ms, a state text and a retry button shown after a failure.
class CProgressListItem : public QWidget
{
    Q_OBJECT
public:
    CProgressListItem(const QString& text, int64_t signalID, QWidget* parent = nullptr);

    void setStart();
    QString getNodeIP() const;
    void showResult();
    // 0 running, 1 success, 2 failure.
    void opertateResult(int result);

    QProgressBar* progressBar() const { return m_pProgress; }
    CToolButton* retryButton() const { return m_pResend; }
    QString stateText() const;
    QString percentText() const;

signals:
    void sigRetry(int64_t signalID);

public slots:
    void onTimer();

private:
    QTimer* m_pTimer;
    int m_nNum = 0;
    bool m_bResultType = false;
    QProgressBar* m_pProgress;
    CToolButton* m_pResend;
    QLabel* m_pState;
    QLabel* m_pText;
    QLabel* m_pPercent;
    // Operation word of the state texts; nothing sets it yet.
    QString m_pItemType;
    int64_t m_pSignalID;
};
