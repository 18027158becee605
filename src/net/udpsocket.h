#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

// Datagram socket shared by the picture channel (sending) and the manager's
// heartbeat listener (receiving). Used only on the thread it lives on.
class UdpSocket : public QObject
{
    Q_OBJECT
public:
    // Created without a parent so it can be moved to its own thread.
    explicit UdpSocket(QObject* parent = nullptr);
    ~UdpSocket() override;

    void UdpHeartbeatListener(QHostAddress host, unsigned short port);

public slots:
    // One datagram; the write's result is not reported.
    void SendFileData(QByteArray fileData, QString ip, int port);
    // Lets pending output go out (at most 30 s), then closes.
    void CloseUdpLink();
    // Closes at once and releases the socket; runs on the socket's thread.
    void release();

signals:
    void SigHeartbeatReceived(QByteArray datagram, QHostAddress senderAddress);

private slots:
    void OnProcessPendingDatagrams();

private:
    static constexpr int kCloseWaitMs = 30000;
    QUdpSocket* _udpSocket = nullptr;
};
