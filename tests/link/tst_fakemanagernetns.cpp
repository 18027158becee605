// The namespace pair of tests/fakemanager/netns.sh: a discovery broadcast
// from the client namespace crosses the veth pair and the fake manager in the
// manager namespace answers with its address; the TCP link reaches it too.

#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "statewait.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

// Uses plain Qt sockets in place of the client's own network classes, so a failure here points at
// the namespace pair or the fake manager.
class tst_fakemanagernetns : public QObject
{
    Q_OBJECT

private slots:
    void broadcastCrossesThePair()
    {
        QVERIFY(FakeManagerProcess::inNamespacePair());
        FakeManagerProcess manager;
        QVERIFY2(manager.start(FakeManagerProcess::managerNamespaceOptions()), qPrintable(manager.errorString()));

        const QHostAddress clientIp(qEnvironmentVariable("KORVANE_NETNS_CLIENT_IP"));
        QUdpSocket udp;
        // Binding to the client's address fixes the sender address that the manager records and
        // answers to.
        QVERIFY(udp.bind(clientIp, 0));
        udp.writeDatagram(FrameHeader::build(60, 0, "{}"), QHostAddress("192.0.2.255"), 17799);
        QTRY_VERIFY_WITH_TIMEOUT(udp.hasPendingDatagrams(), kStateWaitMs);
        const QNetworkDatagram answer = udp.receiveDatagram();
        // Compared as 32-bit numbers, so an IPv4-mapped IPv6 form of the sender would match too.
        QCOMPARE(answer.senderAddress().toIPv4Address(), QHostAddress("192.0.2.1").toIPv4Address());
        QCOMPARE(FrameHeader::code(answer.data().constData()), 10060);
        const QJsonObject data =
            QJsonDocument::fromJson(answer.data().mid(kFrameHeaderSize)).object().value("data").toObject();
        QCOMPARE(data.value("managerIP").toString(), QString("192.0.2.1"));

        QTcpSocket tcp;
        tcp.connectToHost(QHostAddress("192.0.2.1"), 18888);
        QVERIFY(tcp.waitForConnected(kStateWaitMs));
        tcp.write(FrameHeader::build(3001, 0, R"({"username":"u","password":"p"})"));
        // TCP may deliver the header in pieces, so this waits until all of it is there. A wait
        // that times out ends the loop.
        while (tcp.bytesAvailable() < kFrameHeaderSize && tcp.waitForReadyRead(kStateWaitMs)) {
        }
        QCOMPARE(FrameHeader::code(tcp.peek(kFrameHeaderSize).constData()), 13001);

        const QList<QJsonObject> frames = manager.frames();
        // Exactly one discovery request and one login, in the order they were sent; anything
        // further on the link would fail here.
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].value("transport").toString(), QString("udp"));
        QCOMPARE(frames[0].value("peer").toString().section(':', 0, 0), QString("192.0.2.2"));
        QCOMPARE(frames[1].value("code").toInt(), 3001);
    }
};

KORVANE_NETNS_TEST_MAIN(tst_fakemanagernetns)
#include "tst_fakemanagernetns.moc"
