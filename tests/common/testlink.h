#pragma once
// Link set-up shared by the tests that talk to the fake manager.

#include "net/ctcpclient.h"
#include "net/ctcpsocket.h"
#include "sender/csender.h"
#include "shutdown/cshutdown.h"

#include "net/cmanagerdetect.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QString>
#include <QTest>
#include <QUdpSocket>

#include "statewait.h"

// Attempts of 300 ms and reconnection after 50 ms, so failures show quickly.
inline sLinkTimings fastLinkTimings()
{
    sLinkTimings timings;
    timings.attemptTimeoutMs = 300;
    timings.reconnectDelayMs = 50;
    timings.linkWaitMs = 200;
    return timings;
}

// Gives the sender fast timings and connects its link to the fake manager on
// loopback, without a login. True once the link is up.
inline bool connectBareLink(CSender& sender, int tcpPort, int waitMs = kStateWaitMs)
{
    sender.setLinkTimings(fastLinkTimings());
    sender.tcpClient()->ConnectTcpLink(QStringLiteral("127.0.0.1"), tcpPort);
    return sender.tcpClient()->waitForLink(waitMs);
}

// The sender's link closed before the fake manager stops: a reconnection to
// a stopped manager would raise a link-lost event in the next test. True once
// the link is down.
inline bool closeSenderLink(int waitMs = kStateWaitMs)
{
    CTcpclient* link = CSender::getInstance().tcpClient();
    link->CloseTcpLink();
    return QTest::qWaitFor([link] { return link->GetLinkState() == e_link_failed; }, waitMs);
}

// The end of a test program that started the link: the shutdown road the
// client takes (link and picture-channel threads stopped and joined, log
// written out), so no thread of ours is left when static destructors run.
// Called from cleanupTestCase(); returns how long the road took.
inline qint64 takeShutdownRoad()
{
    QElapsedTimer elapsed;
    elapsed.start();
    CShutdown::run();
    return elapsed.elapsed();
}

// Points the picture channel at a manager on loopback: a heartbeat on the
// proxy port names it, as a manager's would. True once it is known.
inline bool pointPictureChannelAtLoopback(CSender& sender)
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    const quint16 port = probe.localPort();
    probe.close();
    sender.InitListenReciveProxy(port);
    QUdpSocket heartbeat;
    if (!heartbeat.bind(QHostAddress(QHostAddress::LocalHost), 0))
        return false;
    heartbeat.writeDatagram("A-heartbeat", QHostAddress::LocalHost, port);
    const bool found = QTest::qWaitFor(
        [] { return CManagerDetect::getInstance()->getproxyIP() == QStringLiteral("127.0.0.1"); }, kStateWaitMs);
    sender.CloseListenReciveProxy();
    return found;
}
