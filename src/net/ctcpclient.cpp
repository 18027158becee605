#include "ctcpclient.h"

#include "cdataanswer.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"

#include <QDeadlineTimer>

#include <limits>

CTcpclient::CTcpclient(QObject* parent)
    : QObject(parent)
{
    m_tcpSocket.moveToThread(&m_thread);
    // Queued, so frames reach the link thread in the order they were handed
    // over; connect requests go through CTcpSocket::connectTohost.
    connect(this, &CTcpclient::sigSend, &m_tcpSocket, &CTcpSocket::sendData, Qt::QueuedConnection);
    connect(this, &CTcpclient::sigClose, &m_tcpSocket, &CTcpSocket::closeTcpLink, Qt::QueuedConnection);
    connect(&m_tcpSocket, &CTcpSocket::notifyRecv, this, &CTcpclient::NotifyData, Qt::DirectConnection);
    // Queued to this object's thread: the link-lost event is handled there.
    connect(&m_tcpSocket, &CTcpSocket::notifyDisconnected, this, &CTcpclient::NotifyDisconnect, Qt::QueuedConnection);
    // Queued: the return is announced on this object's thread.
    connect(&m_tcpSocket, &CTcpSocket::linkReturned, this, &CTcpclient::NotifyReconnect, Qt::QueuedConnection);
    connect(&m_tcpSocket, &CTcpSocket::linkRenewed, this, &CTcpclient::NotifyRenewed, Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("tcp link"));
    m_thread.start(QThread::HighPriority);
    m_pDataAnswer = new CDataAnswer;
}

CTcpclient::~CTcpclient()
{
    stop();
    delete m_pDataAnswer;
    m_pDataAnswer = nullptr;
}

void CTcpclient::stop()
{
    m_tcpSocket.beginStop();
    if (QThread::currentThread() == &m_thread) {
        m_tcpSocket.shutdown(); // called from a reply handler: the thread cannot join itself
        m_thread.quit();
        return;
    }
    if (m_thread.isRunning()) {
        // The socket must be released on its own thread before that thread ends.
        QMetaObject::invokeMethod(&m_tcpSocket, &CTcpSocket::shutdown, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
}

void CTcpclient::ConnectTcpLink(const QString& ip, int port, bool afresh)
{
    {
        QMutexLocker locker(&m_serverMutex);
        m_serverIP = ip;
        m_serverPort = port;
    }
    m_tcpSocket.connectTohost(ip, port, afresh);
}

ESendState CTcpclient::SendData(const char* pBuf, qint64 len, quint64 requestSerial)
{
    // A QByteArray holds at most an int's worth; a larger length would wrap.
    if (!pBuf || len <= 0 || len > std::numeric_limits<int>::max())
        return e_send_failed;
    if (m_tcpSocket.getCurLinkState() != e_link_successed) {
        QString ip;
        int port = 0;
        {
            QMutexLocker locker(&m_serverMutex);
            ip = m_serverIP;
            port = m_serverPort;
        }
        // At most one request is outstanding; it stays whatever the outcome.
        const quint64 ticket = m_tcpSocket.connectTohost(ip, port);
        if (!m_tcpSocket.waitForReady(ticket, QDeadlineTimer(qMax(0, m_linkWaitMs.load()), Qt::PreciseTimer)))
            return e_send_failed;
    }
    emit sigSend(QByteArray(pBuf, int(len)), requestSerial);
    return e_send_successed;
}

void CTcpclient::handOver(const QByteArray& frame, quint64 requestSerial)
{
    emit sigSend(frame, requestSerial);
}

void CTcpclient::renewLink(const QString& cause)
{
    if (m_tcpSocket.getCurLinkState() != e_link_successed)
        return; // no connection to renew: the link's own reconnection is under way
    QString ip;
    int port = 0;
    {
        QMutexLocker locker(&m_serverMutex);
        ip = m_serverIP;
        port = m_serverPort;
    }
    LOG_OUTPUT(3, "the connection to %s is made anew: %s", qPrintable(ip), qPrintable(cause));
    m_tcpSocket.connectTohost(ip, port, true);
}

void CTcpclient::setGreeting(const QByteArray& frame, int answerWaitMs)
{
    m_tcpSocket.setGreeting(frame, answerWaitMs);
}

ELinkState CTcpclient::GetLinkState() const
{
    return m_tcpSocket.getCurLinkState();
}

void CTcpclient::CloseTcpLink()
{
    emit sigClose();
}

bool CTcpclient::waitForLink(int timeoutMs) const
{
    return m_tcpSocket.waitForReady(m_tcpSocket.connectRequests(),
                                    QDeadlineTimer(qMax(0, timeoutMs), Qt::PreciseTimer));
}

void CTcpclient::setTimings(const sLinkTimings& timings)
{
    {
        QMutexLocker locker(&m_serverMutex);
        m_timings = timings;
    }
    m_linkWaitMs = timings.linkWaitMs;
    m_tcpSocket.setTimings(timings);
}

sLinkTimings CTcpclient::timings() const
{
    QMutexLocker locker(&m_serverMutex);
    return m_timings;
}

void CTcpclient::NotifyData(char* lpData, qint64 nDataLen)
{
    if (!lpData || nDataLen < kFrameHeaderSize)
        return;
    if (qint64(FrameHeader::frameLength(lpData)) != nDataLen)
        return;
    // Local events are raised by this program only; a peer must not fake them.
    if (isLocalEventCode(FrameHeader::code(lpData))) {
        LOG_OUTPUT(3, "frame with the local code %d from the network dropped", int(FrameHeader::code(lpData)));
        return;
    }
    ProtocolParseData(FrameHeader::code(lpData), lpData + kFrameHeaderSize, size_t(nDataLen - kFrameHeaderSize));
}

void CTcpclient::ProtocolParseData(int cmdType, const char* pBuf, size_t bufLen)
{
    if (!m_pDataAnswer)
        return;
    sCmdPack pack;
    pack.cmdType = cmdType;
    pack.pBuf = pBuf;
    pack.bufLen = bufLen;
    pack.res = 0;
    m_pDataAnswer->parseData(pack);
}

void CTcpclient::NotifyDisconnect()
{
    // A link that is being stopped reports no loss.
    if (!m_pDataAnswer || m_tcpSocket.isStopping())
        return;
    sCmdPack pack;
    pack.cmdType = host_disconnect_state;
    pack.pBuf = nullptr;
    pack.bufLen = 0;
    pack.res = 0;
    m_pDataAnswer->parseData(pack);
}

void CTcpclient::NotifyReconnect()
{
    if (!m_tcpSocket.isStopping())
        emit sigLinkRestored();
}

void CTcpclient::NotifyRenewed()
{
    if (!m_tcpSocket.isStopping())
        emit sigLinkRenewed();
}
