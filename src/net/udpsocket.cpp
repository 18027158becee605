/*
 * Sends single datagrams and reports each received one as a signal with its sender. The socket can
 * be released and is created again when listening starts, so the methods check the pointer before
 * using it.
 */
#include "udpsocket.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

// The parent is dropped because Qt cannot move an object with a parent to another thread. The
// inner socket is a child of this object and moves with it.
UdpSocket::UdpSocket(QObject* parent)
    : QObject(nullptr)
    , _udpSocket(new QUdpSocket(this))
{
    Q_UNUSED(parent);
}

UdpSocket::~UdpSocket() = default;

void UdpSocket::SendFileData(QByteArray fileData, QString ip, int port)
{
    if (!_udpSocket)
        return;
    const QHostAddress address(ip);
    if (address.isNull())
        return; // no manager known yet: nothing to send to
    _udpSocket->writeDatagram(fileData, address, quint16(port));
}

void UdpSocket::CloseUdpLink()
{
    if (!_udpSocket)
        return;
    _udpSocket->waitForBytesWritten(kCloseWaitMs);
    _udpSocket->close();
}

void UdpSocket::release()
{
    delete _udpSocket;
    _udpSocket = nullptr;
}

void UdpSocket::UdpHeartbeatListener(QHostAddress host, unsigned short port)
{
    if (!_udpSocket)
        _udpSocket = new QUdpSocket(this);
    _udpSocket->bind(host, port);
    connect(_udpSocket, &QIODevice::readyRead, this, &UdpSocket::OnProcessPendingDatagrams, Qt::UniqueConnection);
}

void UdpSocket::OnProcessPendingDatagrams()
{
    while (_udpSocket && _udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = _udpSocket->receiveDatagram();
        bool isIpv4 = false;
        const quint32 ipv4 = datagram.senderAddress().toIPv4Address(&isIpv4);
        const QHostAddress sender = isIpv4 ? QHostAddress(ipv4) : datagram.senderAddress();
        emit SigHeartbeatReceived(datagram.data(), sender);
    }
}
