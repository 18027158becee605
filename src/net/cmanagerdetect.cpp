#include "cmanagerdetect.h"

#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/parse/cjsonreader.h"
#include "net/udpsocket.h"
#include "protocol/cdatagenbase.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QThread>
#include <QUdpSocket>


#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

namespace {

// Far more than the answers of any real network; see SendBroadcastData.
constexpr int kMaxDetectDatagrams = 256;

QString interfaceNameOf(const QHostAddress& local)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip() == local)
                return iface.name();
        }
    }
    return QString();
}

// Linux delivers a datagram to a socket bound to one unicast address only
// when it is addressed to exactly that address, so an answer sent to the
// broadcast address would be lost. The socket is therefore bound to any
// address and tied to the interface; where that is not permitted it falls
// back to the unicast address, which still receives direct answers.
bool bindForDiscovery(QUdpSocket& socket, const QHostAddress& local)
{
#ifdef Q_OS_LINUX
    const QByteArray interfaceName = interfaceNameOf(local).toLocal8Bit();
    if (!interfaceName.isEmpty() && socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        if (::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_BINDTODEVICE, interfaceName.constData(),
                         socklen_t(interfaceName.size())) == 0)
            return true;
        socket.close();
    }
#endif
    return socket.bind(local, 0);
}

} // namespace

CManagerDetect* CManagerDetect::getInstance()
{
    static CManagerDetect* instance = new CManagerDetect; // never destroyed
    return instance;
}

void CManagerDetect::setTimings(const sDetectTimings& timings)
{
    QMutexLocker locker(&m_mutex);
    m_timings = timings;
}

sDetectTimings CManagerDetect::timings() const
{
    QMutexLocker locker(&m_mutex);
    return m_timings;
}

QString CManagerDetect::getproxyIP() const
{
    QMutexLocker locker(&m_mutex);
    return _proxyDetectInfo.proxyIP;
}

void CManagerDetect::detectManager()
{
    {
        QMutexLocker locker(&m_mutex);
        _proxyDetectInfo.proxyIP.clear();
        _proxyDetectInfo.macAddr.clear();
        _proxyDetectInfo.devID = 0;
    }
    QByteArray frame;
    CDataGenBase().generateProtocolData(host_detect_manager, 0, QJsonObject(), frame);
    std::vector<NetworkAddress> addresses;
    GetHostIPList(addresses);
    for (const NetworkAddress& address : addresses) {
        if (SendBroadcastData(frame, address))
            break;
    }
}

void CManagerDetect::GetHostIPList(std::vector<NetworkAddress>& list)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning))
            continue;
        if (iface.name().startsWith(QLatin1String("lo")) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        // A broadcast cannot leave an interface without broadcast (tunnels, point-to-point).
        if (!(flags & QNetworkInterface::CanBroadcast))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.broadcast().isNull())
                continue;
            NetworkAddress address;
            address.ip = entry.ip().toString().toStdString();
            address.netmask = entry.netmask().toString().toStdString();
            address.broadcast = entry.broadcast().toString().toStdString();
            list.push_back(address);
        }
    }
}

bool CManagerDetect::SendBroadcastData(const QByteArray& frame, const NetworkAddress& address)
{
    const sDetectTimings timing = timings();
    const QHostAddress local(QString::fromStdString(address.ip));
    const QHostAddress broadcast(QString::fromStdString(address.broadcast));
    QUdpSocket socket;
    if (!bindForDiscovery(socket, local)) {
        LOG_OUTPUT(3, "bind error %d", int(socket.error()));
        return false;
    }
    // The source is this local address even when the socket is bound to any
    // address: on an interface with several addresses the manager must see,
    // and answer, the one whose network it shares.
    QNetworkDatagram request(frame, broadcast, quint16(DETECT_UDP_PORT));
    request.setSender(local);
    if (socket.writeDatagram(request) != frame.size()) {
        LOG_OUTPUT(3, "Manager Detect sendto error: %d", int(socket.error()));
        return false;
    }
    QThread::msleep(ulong(qMax(0, timing.firstPauseMs)));

    // Every answer that arrives within the read window is looked at.
    QDeadlineTimer window(qint64(qMax(0, timing.readAttempts)) * qMax(0, timing.readPauseMs), Qt::PreciseTimer);
    QByteArray buffer(MAX_BUF_LEN, Qt::Uninitialized);
    // A stream of datagrams must not hold the calling (GUI) thread beyond
    // the window: no more than this many are looked at per local address.
    int datagramBudget = kMaxDetectDatagrams;
    for (;;) {
        while (datagramBudget > 0 && socket.hasPendingDatagrams()) {
            --datagramBudget;
            QHostAddress sender;
            const qint64 received = socket.readDatagram(buffer.data(), buffer.size(), &sender);
            if (received < 0)
                break; // a read error: wait for the next datagram instead of spinning
            if (received == 0)
                continue;
            ProxyDetectInfo answer;
            ParseDetectData(buffer.constData(), (unsigned short)received, answer);
            if (answer.devID >= 1 && !answer.proxyIP.isEmpty()) {
                bool isIpv4 = false;
                const quint32 ipv4 = sender.toIPv4Address(&isIpv4);
                takeAnswer(answer, isIpv4 ? QHostAddress(ipv4).toString() : sender.toString(), address);
            }
        }
        if (window.hasExpired() || datagramBudget <= 0)
            break;
        socket.waitForReadyRead(int(qMax<qint64>(1, window.remainingTime())));
    }
    socket.close();
    return !getproxyIP().isEmpty();
}

void CManagerDetect::takeAnswer(const ProxyDetectInfo& answer, const QString& senderIP, const NetworkAddress& local)
{
    QMutexLocker locker(&m_mutex);
    if (_proxyDetectInfo.proxyIP.isEmpty()) {
        _proxyDetectInfo.proxyIP = answer.proxyIP;
        LOG_OUTPUT(2, "get proxyIP = %s; deviceID = %lld: macAddr = %s, Local IP = %s", qPrintable(answer.proxyIP),
                   static_cast<long long>(answer.devID), qPrintable(answer.macAddr), local.ip.c_str());
    } else if (answer.proxyIP != _proxyDetectInfo.proxyIP) {
        // Two managers on one network: neither is taken, unless a later answer decides.
        LOG_OUTPUT(3, "too many proxy! proxyIP = : %s, Local IP = %s", qPrintable(senderIP), local.ip.c_str());
        _proxyDetectInfo.proxyIP.clear();
    }
}

void CManagerDetect::ParseDetectData(const char* buffer, unsigned short length, ProxyDetectInfo& info)
{
    if (!buffer || length < kFrameHeaderSize)
        return;
    if (FrameHeader::frameLength(buffer) != length || FrameHeader::code(buffer) != host_detect_manager_reply)
        return;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(buffer + kFrameHeaderSize, length - kFrameHeaderSize), &error);
    if (error.error != QJsonParseError::NoError) {
        LOG_OUTPUT(3, "manager detect json error: %s", qPrintable(error.errorString()));
        return;
    }
    const QJsonObject data = document.object().value(QStringLiteral("data")).toObject();
    info.proxyIP = data.value(QStringLiteral("managerIP")).toString();
    info.macAddr = data.value(QStringLiteral("macAddress")).toString();
    info.devID = CJsonReader::toId(data.value(QStringLiteral("id")));
    info.version = CJsonReader::toId(data.value(QStringLiteral("version")));
}

void CManagerDetect::InitListenProxy(unsigned short udpPort)
{
    QMutexLocker locker(&m_mutex);
    if (!_udpHeartbeatListener) {
        _udpHeartbeatListener = new UdpSocket; // lives on this thread until stopListener()
        _udpHeartbeatListener->UdpHeartbeatListener(QHostAddress::Any, udpPort);
    }
    _curHeartTime.start();
    QObject::disconnect(m_heartbeatConnection);
    m_heartbeatConnection = QObject::connect(
        _udpHeartbeatListener, &UdpSocket::SigHeartbeatReceived, _udpHeartbeatListener,
        [this](const QByteArray& datagram, const QHostAddress& sender) { onHeartbeat(datagram, sender.toString()); });
}

void CManagerDetect::onHeartbeat(const QByteArray& datagram, const QString& senderIP)
{
    if (datagram.isEmpty() || datagram.at(0) != 'A')
        return;
    QMutexLocker locker(&m_mutex);
    _curHeartTime.start();
    if (senderIP != _proxyDetectInfo.proxyIP) {
        _proxyDetectInfo.proxyIP = senderIP;
        _proxyDetectInfo.devID = 0;
        LOG_OUTPUT(2, "Listen main Proxy IP: %s", qPrintable(senderIP));
    }
}

int CManagerDetect::ListenReciveProxy()
{
    QMutexLocker locker(&m_mutex);
    if (!_udpHeartbeatListener || !_curHeartTime.isValid() || _curHeartTime.elapsed() > HREAT_TIME_OUT_MS)
        return -1;
    return 0;
}

void CManagerDetect::CloseListenReciveProxy()
{
    QMutexLocker locker(&m_mutex);
    if (!_udpHeartbeatListener)
        return;
    QObject::disconnect(_udpHeartbeatListener, &UdpSocket::SigHeartbeatReceived, nullptr, nullptr);
    m_heartbeatConnection = QMetaObject::Connection();
}

void CManagerDetect::stopListener()
{
    UdpSocket* listener = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        listener = _udpHeartbeatListener;
        _udpHeartbeatListener = nullptr;
        QObject::disconnect(m_heartbeatConnection);
        m_heartbeatConnection = QMetaObject::Connection();
    }
    if (!listener)
        return;
    QThread* home = listener->thread();
    if (home == QThread::currentThread() || !home || !home->isRunning()) {
        listener->release(); // its thread is this one, or gone
        delete listener;
        return;
    }
    QMetaObject::invokeMethod(listener, &UdpSocket::release, Qt::BlockingQueuedConnection);
    listener->deleteLater();
}
