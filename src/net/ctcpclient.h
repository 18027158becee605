#pragma once

#include "commonDefine.h"
#include "net/ctcpsocket.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstddef>

class CDataAnswer;

// The TCP link to the manager as the sender sees it. Every network
// operation runs on the link's own thread (CTcpSocket); received frames are
// dispatched there, the link-lost event 9000 on the thread that created this
// object (the GUI thread), and so are sigLinkRestored and sigLinkRenewed.
class CTcpclient : public QObject
{
    Q_OBJECT
public:
    explicit CTcpclient(QObject* parent = nullptr);
    ~CTcpclient() override;

    // Asks the link thread to connect; returns at once. Requests coalesce:
    // see CTcpSocket. `afresh`: a new connection even when that address is
    // connected now.
    void ConnectTcpLink(const QString& ip, int port, bool afresh = false);
    // Hands one complete frame to the link thread (copied). When the link is
    // down a reconnection is requested and the link is awaited for at most
    // the link wait (200 ms), without processing events. `requestSerial`
    // (COpenRequests', 0: not tracked) is told with the connection that
    // writes the frame, or as dropped (CLinkIdentity).
    ESendState SendData(const char* pBuf, qint64 len, quint64 requestSerial = 0);
    // Any thread, never waits: hands one frame to the link thread, which
    // writes it if a connection is up by then, else drops it (told to
    // CLinkIdentity as dropped, like every frame).
    void handOver(const QByteArray& frame, quint64 requestSerial);
    // Any thread: ends the connection up now and makes a new one to the same
    // manager at once, as a link that drops and comes back (its requests are
    // given up with it). Nothing happens while no connection is up.
    void renewLink(const QString& cause);
    // Any thread: the frame every later connection starts with (the login;
    // empty: none), and the least its answer is waited for before that
    // connection is taken as lost (CTcpSocket::setGreeting).
    void setGreeting(const QByteArray& frame, int answerWaitMs = 2000);
    ELinkState GetLinkState() const;
    void CloseTcpLink();

    // Blocks up to `timeoutMs` (monotonic) until the link is up and every
    // connect request made so far has been carried out, so a request for a
    // new address is not mistaken for the old connection.
    bool waitForLink(int timeoutMs) const;

    void setTimings(const sLinkTimings& timings);
    sLinkTimings timings() const;

    // Part of the shutdown road; safe to call twice. Marks the link as
    // stopping at once (no reconnection starts, an attempt under way is
    // dropped, waiters are released), then releases the socket on the link
    // thread and joins that thread (called on the link thread itself, it
    // only lets the thread end). Afterwards every send fails at once.
    void stop();

    static constexpr int WAIT_LINK_TIME = 200;

signals:
    void sigSend(QByteArray frame, quint64 requestSerial);
    void sigClose();
    // The link's own reconnection brought the connection back after a loss
    // (not the first connection, nor one to another manager). Pushes sent
    // meanwhile are lost; emitted on this object's thread.
    void sigLinkRestored();
    // The connection was made anew on purpose (renewLink) and is up again,
    // with no loss between: only the requests of the old one were given up.
    void sigLinkRenewed();

private slots:
    void NotifyData(char* lpData, qint64 nDataLen);
    void NotifyDisconnect();
    void NotifyReconnect();
    void NotifyRenewed();

private:
    void ProtocolParseData(int cmdType, const char* pBuf, size_t bufLen);

    QThread m_thread;
    CTcpSocket m_tcpSocket;
    CDataAnswer* m_pDataAnswer = nullptr;

    mutable QMutex m_serverMutex; // guards the three below (callers on several threads)
    QString m_serverIP;
    int m_serverPort = 0;
    sLinkTimings m_timings;

    std::atomic<int> m_linkWaitMs{WAIT_LINK_TIME};
};
