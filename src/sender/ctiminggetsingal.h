#pragma once

#include <QObject>

class QTimer;

// Polls the logged-in user's signals with their groups (3002) and then the
// camera list (1003): once on the event loop's first turn after
// construction, then every interval, for as long as it exists. Lives on the GUI thread; never waits for the replies,
// which reach the observers through the ordinary reply path.
class CTimingGetSingal : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5000;

    explicit CTimingGetSingal(int intervalMs = kIntervalMs);
    ~CTimingGetSingal() override;

public slots:
    void timingSend();

private:
    QTimer* m_pTimer = nullptr;
};
