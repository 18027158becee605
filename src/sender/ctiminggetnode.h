#pragma once

#include <QObject>

class QTimer;

// Polls the device-node list (1010) once at construction and then every
// interval, for as long as it exists. Lives on the GUI thread; never waits
// for the reply.
class CTimingGetNode : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5000;

    explicit CTimingGetNode(int intervalMs = kIntervalMs);
    ~CTimingGetNode() override;

public slots:
    void timingSend();

private:
    QTimer* m_pTimer = nullptr;
};
