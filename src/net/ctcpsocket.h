#pragma once

#include "commonDefine.h"
#include "net/cframereassembler.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>

class QTcpSocket;

// Timings of the link; the defaults are those of the product, tests shorten them.
struct sLinkTimings
{
    int attemptTimeoutMs = 1000; // one connection attempt
    int reconnectDelayMs = 1000; // pause after a loss before reconnecting
    int linkWaitMs = 200;        // how long SendData waits for a missing link
};

// The socket side of the TCP link. Lives on the link's own thread: connects
// (a bounded number of blocking attempts), reconnects after a loss, writes
// frames and cuts the received stream into frames.
class CTcpSocket : public QObject
{
    Q_OBJECT
public:
    explicit CTcpSocket(QObject* parent = nullptr);
    ~CTcpSocket() override;

    // Any thread.
    ELinkState getCurLinkState() const;
    // Any thread but the socket thread: blocks until the link is up and at
    // least `connectRequests` connect requests have been handled, or until
    // the deadline. True when the link is ready.
    bool waitForReady(quint64 connectRequests, QDeadlineTimer deadline) const;
    void setTimings(int attemptTimeoutMs, int reconnectDelayMs);

    static constexpr int RECONNECT_COUNNT = 2;

signals:
    void notifyRecv(char* pBuf, qint64 len); // one complete frame, valid during the call
    void notifyDisconnected();               // the link could not be brought up

public slots:
    // One connect request (counted for waitForReady).
    void connectTohost(QString ip, int port);
    void sendData(QByteArray frame);
    void closeTcpLink();
    void connected();
    void readyRead();
    // The current connection was lost: reconnect after a pause.
    void disconnected();
    void error(QAbstractSocket::SocketError socketError);
    // Stops reconnecting and releases the socket; runs on the socket thread
    // before the thread ends.
    void shutdown();

private:
    bool bulidLink(const QString& ip, int port);
    void connectRequest(const QString& ip, int port);
    void setState(ELinkState state);
    // Queued notices carry the connection they belong to; those of an
    // earlier connection are ignored, so they cannot tear down a newer one.
    void onSocketDisconnected(quint64 generation);
    void onSocketError(quint64 generation, QAbstractSocket::SocketError socketError);
    void sleepUnlessStopping(int delayMs);

    QTcpSocket* m_pTcpSocket = nullptr;
    QString _ip;
    int _port = 0;
    CFrameReassembler m_receiver;
    quint64 m_generation = 0; // socket thread only

    mutable QMutex m_stateMutex;
    mutable QWaitCondition m_stateChanged;
    ELinkState m_state = e_unlink;
    quint64 m_connectsHandled = 0;

    std::atomic<int> m_attemptTimeoutMs{1000};
    std::atomic<int> m_reconnectDelayMs{1000};
    std::atomic<bool> m_stopping{false};
};
