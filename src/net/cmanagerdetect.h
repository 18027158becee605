#pragma once

#include "cprotocoldata.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QString>

#include <vector>

class UdpSocket;

// One manager's answer to the discovery broadcast.
struct ProxyDetectInfo
{
    QString proxyIP;
    QString macAddr;
    qint64 devID = 0;
    qint64 version = 0;
};

// How long one local address listens for answers; tests shorten it.
struct sDetectTimings
{
    int firstPauseMs = 10; // after the broadcast went out
    int readAttempts = 10;
    int readPauseMs = 10;  // per read attempt
};

// Finds the manager by UDP broadcast (code 60 to port 17799, answer 10060)
// on every usable local IPv4 address. Runs on, and blocks, the calling thread.
class CManagerDetect
{
public:
    static CManagerDetect* getInstance();

    void detectManager();
    // Any thread: the manager address found; empty when none is known.
    QString getproxyIP() const;

    void GetHostIPList(std::vector<NetworkAddress>& list);
    bool SendBroadcastData(const QByteArray& frame, const NetworkAddress& address);
    // Leaves `info` unchanged unless the datagram is a well-formed 10060 answer.
    static void ParseDetectData(const char* buffer, unsigned short length, ProxyDetectInfo& info);

    // Heartbeat listener of the manager (no path of the client starts it).
    void InitListenProxy(unsigned short udpPort);
    int ListenReciveProxy();
    void CloseListenReciveProxy();
    // Part of the shutdown road: closes the heartbeat listener's socket on
    // the thread it lives on. Safe to call twice or when it never started.
    void stopListener();

    void setTimings(const sDetectTimings& timings);
    sDetectTimings timings() const;

    static constexpr int DETECT_UDP_PORT = 17799;
    static constexpr int MAX_BUF_LEN = 10240;
    static constexpr int HREAT_TIME_OUT_MS = 4000;

    CManagerDetect(const CManagerDetect&) = delete;
    CManagerDetect& operator=(const CManagerDetect&) = delete;

private:
    CManagerDetect() = default;
    void takeAnswer(const ProxyDetectInfo& answer, const QString& senderIP, const NetworkAddress& local);
    void onHeartbeat(const QByteArray& datagram, const QString& senderIP);

    mutable QMutex m_mutex; // guards everything below
    ProxyDetectInfo _proxyDetectInfo;
    UdpSocket* _udpHeartbeatListener = nullptr;
    QMetaObject::Connection m_heartbeatConnection;
    QElapsedTimer _curHeartTime; // monotonic: the time of day may jump
    sDetectTimings m_timings;
};
