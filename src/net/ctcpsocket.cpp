#include "ctcpsocket.h"

#include "logger/clogger.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QThread>

CTcpSocket::CTcpSocket(QObject* parent)
    : QObject(parent)
    , m_pTcpSocket(new QTcpSocket(this))
{
    connect(m_pTcpSocket, &QAbstractSocket::connected, this, &CTcpSocket::connected);
    connect(m_pTcpSocket, &QIODevice::readyRead, this, &CTcpSocket::readyRead);
    // Tag each notice with the connection it belongs to at the moment it is
    // emitted, then handle it queued (never inside the socket's own call).
    connect(m_pTcpSocket, &QAbstractSocket::disconnected, this, [this] {
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(this, [this, generation] { onSocketDisconnected(generation); }, Qt::QueuedConnection);
    });
    connect(m_pTcpSocket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError socketError) {
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(this, [this, generation, socketError] { onSocketError(generation, socketError); },
                                  Qt::QueuedConnection);
    });
}

CTcpSocket::~CTcpSocket() = default;

ELinkState CTcpSocket::getCurLinkState() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_state;
}

bool CTcpSocket::waitForReady(quint64 connectRequests, QDeadlineTimer deadline) const
{
    QMutexLocker locker(&m_stateMutex);
    for (;;) {
        if (m_state == e_link_successed && m_connectsHandled >= connectRequests)
            return true;
        if (!m_stateChanged.wait(&m_stateMutex, deadline))
            return m_state == e_link_successed && m_connectsHandled >= connectRequests;
    }
}

void CTcpSocket::setTimings(int attemptTimeoutMs, int reconnectDelayMs)
{
    m_attemptTimeoutMs = qMax(1, attemptTimeoutMs);
    m_reconnectDelayMs = qMax(0, reconnectDelayMs);
}

void CTcpSocket::setState(ELinkState state)
{
    QMutexLocker locker(&m_stateMutex);
    m_state = state;
    m_stateChanged.wakeAll();
}

void CTcpSocket::connectTohost(QString ip, int port)
{
    connectRequest(ip, port);
    QMutexLocker locker(&m_stateMutex);
    ++m_connectsHandled;
    m_stateChanged.wakeAll();
}

void CTcpSocket::connectRequest(const QString& ip, int port)
{
    if (m_stopping || !m_pTcpSocket)
        return;
    // A request for another manager than the connected one moves the link there.
    if (getCurLinkState() == e_link_successed && (ip != _ip || port != _port)) {
        LOG_OUTPUT(2, "link moves to the server ip: %s", qPrintable(ip));
        setState(e_link_failed);
    }
    _ip = ip;
    _port = port;
    int attempts = 0;
    while (getCurLinkState() != e_link_successed && attempts < RECONNECT_COUNNT && !m_stopping) {
        bulidLink(ip, port);
        ++attempts;
    }
    if (getCurLinkState() == e_link_successed) {
        LOG_OUTPUT(2, "QTcpSocket::connected success");
        return;
    }
    LOG_OUTPUT(2, "QTcpSocket::connected failed!");
    closeTcpLink();
    if (!m_stopping)
        emit notifyDisconnected();
}

bool CTcpSocket::bulidLink(const QString& ip, int port)
{
    // abort() may report the old connection's loss; it is tagged with the old
    // generation and ignored when it comes in.
    m_pTcpSocket->abort();
    ++m_generation;
    m_receiver.reset(); // nothing of an earlier connection may frame the new one
    m_pTcpSocket->connectToHost(ip, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    m_pTcpSocket->waitForConnected(m_attemptTimeoutMs); // connected() sets the state meanwhile
    LOG_OUTPUT(2, "The server ip: %s tcp is trying to link!", qPrintable(ip));
    return true;
}

void CTcpSocket::connected()
{
    setState(e_link_successed);
}

void CTcpSocket::closeTcpLink()
{
    if (!m_pTcpSocket)
        return;
    if (m_pTcpSocket->state() == QAbstractSocket::ConnectedState)
        m_pTcpSocket->disconnectFromHost();
    m_pTcpSocket->close();
    setState(e_link_failed);
    LOG_OUTPUT(2, "CloseTcpLink The server ip:%s", qPrintable(_ip));
}

void CTcpSocket::disconnected()
{
    if (!m_pTcpSocket)
        return;
    LOG_OUTPUT(3, "QTcpSocket is Disconnected");
    setState(e_link_failed);
    sleepUnlessStopping(m_reconnectDelayMs);
    connectRequest(_ip, _port);
}

void CTcpSocket::error(QAbstractSocket::SocketError socketError)
{
    setState(e_link_failed);
    const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(socketError);
    LOG_OUTPUT(3, "QTcpSocket::error = %s", name ? name : "UnknownSocketError");
}

void CTcpSocket::onSocketDisconnected(quint64 generation)
{
    if (generation != m_generation || m_stopping)
        return;
    disconnected();
}

void CTcpSocket::onSocketError(quint64 generation, QAbstractSocket::SocketError socketError)
{
    if (generation != m_generation || m_stopping)
        return;
    error(socketError);
}

void CTcpSocket::sendData(QByteArray frame)
{
    if (!m_pTcpSocket || getCurLinkState() != e_link_successed)
        return; // link lost since the hand-over: dropped silently
    if (m_pTcpSocket->write(frame) < 0) {
        ++m_generation; // the queued notice of this loss is handled right here
        disconnected();
        LOG_OUTPUT(3, "send data error");
    }
}

void CTcpSocket::readyRead()
{
    if (!m_pTcpSocket)
        return;
    const quint64 generation = m_generation;
    QByteArray frame;
    for (;;) {
        CFrameReassembler::EResult result;
        while ((result = m_receiver.takeFrame(frame)) == CFrameReassembler::e_frame_complete) {
            emit notifyRecv(frame.data(), frame.size());
            frame = QByteArray();
            if (generation != m_generation)
                return;
        }
        if (result == CFrameReassembler::e_frame_bad) {
            // No frame can be cut from this stream any more: drop the
            // connection and let the reconnection start afresh.
            LOG_OUTPUT(3, "bad frame length from the server ip: %s, closing the link", qPrintable(_ip));
            setState(e_link_failed);
            m_pTcpSocket->abort();
            return;
        }
        const qint64 available = m_pTcpSocket->bytesAvailable();
        if (available <= 0)
            return;
        // Never read past the frame being assembled.
        QByteArray chunk(int(qMin(available, m_receiver.bytesMissing())), Qt::Uninitialized);
        const qint64 readBytes = m_pTcpSocket->read(chunk.data(), chunk.size());
        if (readBytes < 0) {
            qDebug() << "tcp link break";
            return;
        }
        if (readBytes == 0) {
            qDebug() << "no data can read";
            return;
        }
        m_receiver.append(chunk.constData(), readBytes);
    }
}

void CTcpSocket::sleepUnlessStopping(int delayMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!m_stopping && elapsed.elapsed() < delayMs)
        QThread::msleep(qMin<qint64>(10, delayMs - elapsed.elapsed()));
}

void CTcpSocket::shutdown()
{
    m_stopping = true;
    ++m_generation;
    if (!m_pTcpSocket)
        return;
    m_pTcpSocket->abort();
    setState(e_link_failed);
    delete m_pTcpSocket;
    m_pTcpSocket = nullptr;
}
