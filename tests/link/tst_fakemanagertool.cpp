// The fake manager itself, driven from C++ over loopback with plain Qt
// sockets: if these fail, every link test built on the tool is suspect.

#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "statewait.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

QByteArray jsonFrame(int code, const QJsonObject& body)
{
    return FrameHeader::build(code, 0, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

struct ReceivedFrame
{
    int code = -1;
    QJsonObject body;
};

// Cuts whole frames off the front of `buffer`.
QList<ReceivedFrame> takeFrames(QByteArray& buffer)
{
    QList<ReceivedFrame> out;
    while (buffer.size() >= kFrameHeaderSize) {
        const quint32 length = FrameHeader::frameLength(buffer.constData());
        if (length < quint32(kFrameHeaderSize) || quint32(buffer.size()) < length)
            break;
        ReceivedFrame frame;
        frame.code = FrameHeader::code(buffer.constData());
        frame.body = QJsonDocument::fromJson(buffer.mid(kFrameHeaderSize, int(length) - kFrameHeaderSize)).object();
        out.append(frame);
        buffer.remove(0, int(length));
    }
    return out;
}

// Two walls: 1 with a window, 2 without.
QJsonObject twoWalls()
{
    return {{"screens", QJsonArray{QJsonObject{{"scrnID", 1}, {"name", "A"}, {"wndInfo", QJsonArray{QJsonObject{{"wndID", 5}}}}},
                                   QJsonObject{{"scrnID", 2}, {"name", "B"}, {"wndInfo", QJsonArray{}}}}}};
}

} // namespace

class tst_fakemanagertool : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
        m_socket.connectToHost(QHostAddress::LocalHost, m_manager.tcpPort());
        QVERIFY(m_socket.waitForConnected(kStateWaitMs));
        m_buffer.clear();
    }

    void cleanup()
    {
        m_socket.abort();
        m_manager.stop();
    }

    void loginIsAnsweredAndRecorded()
    {
        m_socket.write(jsonFrame(3001, {{"username", "admin"}, {"password", "secret"}}));
        const QList<ReceivedFrame> got = readFrames(1);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].code, 13001);
        QCOMPARE(got[0].body.value("res").toInt(-1), 0);
        const QJsonObject data = got[0].body.value("data").toObject();
        QCOMPARE(data.value("loginStatus").toInt(-1), 0);
        QVERIFY(data.contains("userID"));
        QVERIFY(data.contains("role"));

        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3001, "tcp"), 1, kStateWaitMs);
        const QJsonObject body = m_manager.bodies(3001).value(0);
        QCOMPARE(body, (QJsonObject{{"username", "admin"}, {"password", "secret"}}));
        QVERIFY(m_manager.clearFrames());
        QCOMPARE(m_manager.frameCount(), 0);
    }

    void otherCodesAndRules()
    {
        m_socket.write(jsonFrame(1501, {}));
        QList<ReceivedFrame> got = readFrames(1);
        QCOMPARE(got.value(0).code, 11501);
        QCOMPARE(got.value(0).body, (QJsonObject{{"res", 0}}));

        // A one-shot rule with two bodies, then the standing rule again.
        QVERIFY(m_manager.queueReply(1502, QJsonObject{{"replies", QJsonArray{QJsonObject{{"res", 3}},
                                                                              QJsonObject{{"res", 4}}}}}));
        m_socket.write(jsonFrame(1502, {}) + jsonFrame(1502, {}));
        got = readFrames(3);
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0].body.value("res").toInt(), 3);
        QCOMPARE(got[1].body.value("res").toInt(), 4);
        QCOMPARE(got[2].body.value("res").toInt(), 0);

        // Withheld replies, released on demand, one code at a time: the
        // reply of the other code stays held until its own release.
        QVERIFY(m_manager.setReply(1503, QJsonObject{{"reply", QJsonObject{{"res", 0}}}, {"hold", true}}));
        QVERIFY(m_manager.setReply(1504, QJsonObject{{"reply", QJsonObject{{"res", 0}}}, {"hold", true}}));
        m_socket.write(jsonFrame(1503, {}) + jsonFrame(1504, {}));
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1504), 1, kStateWaitMs);
        QVERIFY(!m_socket.waitForReadyRead(100));
        QCOMPARE(m_manager.release(1504), 1);
        QCOMPARE(readFrames(1).value(0).code, 11504);
        QCOMPARE(m_manager.release(1503), 1);
        QCOMPARE(readFrames(1).value(0).code, 11503);
    }

    void splitAndMergedPushes()
    {
        const QJsonObject push{{"res", 0}, {"data", QJsonObject{{"syncType", 1506}, {"scrnID", 12}}}};
        QJsonArray frames{QJsonObject{{"code", 21000}, {"body", push}},
                          QJsonObject{{"code", 202}, {"body", QJsonObject{{"id", 7}}}}};
        // The header alone split 10 + 8, the rest in a third write; the
        // writes half a second apart, so that even a busy machine reads the
        // first before the second comes.
        QVERIFY(m_manager.sendFrames(frames, {10, 8}, 500));
        QVERIFY(m_socket.waitForReadyRead(kStateWaitMs));
        QCOMPARE(m_socket.bytesAvailable(), qint64(10));
        QList<ReceivedFrame> got = readFrames(2);
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].code, 21000);
        QCOMPARE(got[0].body, push);
        QCOMPARE(got[1].code, 202);

        // Raw bytes arrive unchanged.
        const QByteArray raw = QByteArray::fromHex("0102030405");
        QVERIFY(m_manager.sendRaw(raw));
        QTRY_COMPARE_WITH_TIMEOUT(m_socket.bytesAvailable(), qint64(raw.size()), kStateWaitMs);
        QCOMPARE(m_socket.readAll(), raw);
    }

    void malformedLengthClosesTheLink()
    {
        QByteArray bad = FrameHeader::build(1501, 0, {});
        bad[4] = 5; // frame length below the header size
        m_socket.write(bad);
        QTRY_COMPARE_WITH_TIMEOUT(m_socket.state(), QAbstractSocket::UnconnectedState, kStateWaitMs);
        const QList<QJsonObject> frames = m_manager.frames(1501);
        QCOMPARE(frames.size(), 1);
        QVERIFY(frames[0].contains("malformed"));
        QVERIFY(m_manager.ok("ping")); // still alive
    }

    void discoveryAndPicturesOverUdp()
    {
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress(QHostAddress::LocalHost), 0));
        udp.writeDatagram(FrameHeader::build(60, 0, "{}"), QHostAddress::LocalHost, m_manager.udpPort());
        QTRY_VERIFY_WITH_TIMEOUT(udp.hasPendingDatagrams(), kStateWaitMs);
        const QByteArray answer = udp.receiveDatagram().data();
        QVERIFY(answer.size() > kFrameHeaderSize);
        QCOMPARE(FrameHeader::code(answer.constData()), 10060);
        QCOMPARE(FrameHeader::frameLength(answer.constData()), quint32(answer.size()));
        const QJsonObject data = QJsonDocument::fromJson(answer.mid(kFrameHeaderSize)).object().value("data").toObject();
        QCOMPARE(data.value("managerIP").toString(), QString("127.0.0.1"));
        QVERIFY(data.value("id").toDouble() >= 1);

        // One picture in two packets; the second is asked for again, then confirmed.
        const QByteArray picture("fake picture bytes");
        const QString b64 = QString::fromLatin1(picture.toBase64());
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex());
        auto packet = [&](int index) {
            return jsonFrame(201, {{"id", 9}, {"md5", md5}, {"data", b64.mid(index * 12, 12)},
                                   {"packCount", 2}, {"packIndex", index}, {"picFunc", 0}});
        };
        udp.writeDatagram(packet(0), QHostAddress::LocalHost, m_manager.udpPort());
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(201, "udp"), 1, kStateWaitMs);
        QVERIFY(m_manager.requestResend(9, 0));
        ReceivedFrame resend = readFrames(1).value(0);
        QCOMPARE(resend.code, 202);
        QCOMPARE(resend.body.value("repackIndex").toArray(), QJsonArray{1});
        udp.writeDatagram(packet(1), QHostAddress::LocalHost, m_manager.udpPort());
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.pictures().at(0).toObject().value("md5Matches").toBool(), kStateWaitMs);
        QVERIFY(m_manager.confirmPicture(0));
        QCOMPARE(readFrames(1).value(0).code, 10201);
    }

    // The manager's digest widens bytes as signed: one byte 0x80 has the
    // digest below (plain MD5 differs). A packet chosen to be lost is lost
    // once; the reassembled bytes come back on request.
    void pictureDigestAndLoss()
    {
        QVERIFY(m_manager.clearFrames());
        QVERIFY(m_manager.ok("dropPackets", {{"id", 11}, {"picFunc", 3}, {"indexes", QJsonArray{0}}}));
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const QByteArray packet = jsonFrame(201, {{"id", 11}, {"md5", "75b55d99fb92365fa18537099ba64678"},
                                                  {"data", "gA=="}, {"packCount", 1}, {"packIndex", 0}, {"picFunc", 3}});
        udp.writeDatagram(packet, QHostAddress::LocalHost, m_manager.udpPort());
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(201, "udp"), 1, kStateWaitMs);
        auto summary = [this] {
            for (const QJsonValue& value : m_manager.command("pictures", {{"withBytes", true}}).value("pictures").toArray()) {
                if (value.toObject().value("id").toInt() == 11)
                    return value.toObject();
            }
            return QJsonObject();
        };
        QCOMPARE(summary().value("missing").toArray(), QJsonArray{0});
        udp.writeDatagram(packet, QHostAddress::LocalHost, m_manager.udpPort());
        QTRY_VERIFY_WITH_TIMEOUT(summary().value("complete").toBool(), kStateWaitMs);
        QVERIFY(summary().value("md5Matches").toBool());
        QCOMPARE(summary().value("bytes").toString(), QString("gA=="));
    }

    // Picture packets written back to back, faster than the tool reads them
    // (as on a busy machine, where it may not run during a whole upload),
    // are all kept: the tool loses only what dropPackets asks for.
    void packetBurstAllKept()
    {
        constexpr int kPackets = 24; // 720 kB, several times the kernel's default receive buffer
        constexpr int kSliceChars = 30000;
        QByteArray picture(kPackets * kSliceChars / 4 * 3, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7 + i / 251);
        const QByteArray b64 = picture.toBase64();
        QCOMPARE(b64.size(), kPackets * kSliceChars);
        QList<QByteArray> packets;
        for (int index = 0; index < kPackets; ++index)
            packets << jsonFrame(201, {{"id", 12},
                                       {"md5", "burst"},
                                       {"data", QString::fromLatin1(b64.mid(index * kSliceChars, kSliceChars))},
                                       {"packCount", kPackets},
                                       {"packIndex", index},
                                       {"picFunc", 0}});
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress(QHostAddress::LocalHost), 0));
        for (const QByteArray& packet : packets) {
            // A full send buffer only delays the write.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return udp.writeDatagram(packet, QHostAddress::LocalHost, m_manager.udpPort()) == packet.size();
                },
                kStateWaitMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.pictures().at(0).toObject().value("received").toArray().size(), kPackets,
                                  kStateWaitMs);
    }

    // One wall's reads refused while the other wall is answered; a queued
    // rule still comes first, a wall's own entry before the every-wall one,
    // and the requests are recorded as ever.
    void refusedReadsOfOneWall()
    {
        QVERIFY(m_manager.ok("loadInstallation", {{"state", twoWalls()}}));
        QVERIFY(m_manager.refuseReads(1502, 1));
        QVERIFY(m_manager.queueReply(1502, QJsonObject{{"reply", QJsonObject{{"res", 7}}}}));
        const QByteArray wall1 = jsonFrame(1502, {{"scrnID", 1}});
        const QByteArray wall2 = jsonFrame(1502, {{"scrnID", 2}});
        m_socket.write(wall1 + wall1 + wall2);
        QList<ReceivedFrame> got = readFrames(3);
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0].body, (QJsonObject{{"res", 7}}));
        QCOMPARE(got[1].code, 11502);
        QCOMPARE(got[1].body, (QJsonObject{{"res", -1}}));
        QCOMPARE(got[2].body.value("data").toObject().value("name").toString(), QString("B"));

        // Every wall through the scenario, with its own res; wall 1 keeps its entry.
        QVERIFY(m_manager.loadScenario({{"refuseReads", QJsonArray{QJsonObject{{"code", 1502}, {"res", 3}}}}}));
        m_socket.write(wall1 + wall2);
        got = readFrames(2);
        QCOMPARE(got.value(0).body, (QJsonObject{{"res", -1}}));
        QCOMPARE(got.value(1).body, (QJsonObject{{"res", 3}}));

        QVERIFY(m_manager.acceptReads(1502, 1));
        m_socket.write(wall1);
        QCOMPARE(readFrames(1).value(0).body, (QJsonObject{{"res", 3}}));
        QVERIFY(m_manager.acceptReads(1502));
        m_socket.write(wall1);
        QCOMPARE(readFrames(1).value(0).body.value("data").toObject().value("name").toString(), QString("A"));

        QCOMPARE(m_manager.frameCount(1502), 7);
        QCOMPARE(m_manager.bodies(1502).value(2), (QJsonObject{{"scrnID", 2}}));
        QVERIFY(!m_manager.refuseReads(1505, 1)); // not a read of a wall
    }

    // Unreadable: res 0, but the part the client reads is of another type
    // than the installation's own answer.
    void unreadableReads_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key"); // inside "data"; empty: "data" itself
        QTest::newRow("description") << 1502 << "wndInfo";
        QTest::newRow("presets") << 1503 << "";
        QTest::newRow("loops") << 1504 << "";
        QTest::newRow("osd in use") << 1542 << "";
        QTest::newRow("background switch") << 1543 << "";
    }

    void unreadableReads()
    {
        QFETCH(int, code);
        QFETCH(QString, key);
        QVERIFY(m_manager.ok("loadInstallation", {{"state", twoWalls()}}));
        auto read = [&](qint64 scrnID) {
            m_socket.write(jsonFrame(code, {{"scrnID", scrnID}}));
            return readFrames(1).value(0).body;
        };
        auto typeOfPart = [&](const QJsonObject& body) {
            const QJsonValue data = body.value("data");
            return (key.isEmpty() ? data : data.toObject().value(key)).type();
        };
        QJsonObject body = read(1);
        QCOMPARE(body.value("res").toInt(-1), 0);
        const QJsonValue::Type readable = typeOfPart(body);
        QVERIFY(readable == QJsonValue::Array || readable == QJsonValue::Object);

        QVERIFY(m_manager.refuseReads(code, 1, true));
        body = read(1);
        QCOMPARE(body.value("res").toInt(-1), 0);
        const QJsonValue::Type unreadable = typeOfPart(body);
        QVERIFY(unreadable == QJsonValue::Array || unreadable == QJsonValue::Object);
        QVERIFY(unreadable != readable);
        QCOMPARE(typeOfPart(read(2)), readable);
    }

private:
    // Reads until `count` frames arrived (or only a hang would bring more).
    QList<ReceivedFrame> readFrames(int count)
    {
        QList<ReceivedFrame> out;
        QElapsedTimer timer;
        timer.start();
        while (out.size() < count && timer.elapsed() < kStateWaitMs) {
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(100))
                continue;
            m_buffer += m_socket.readAll();
            out += takeFrames(m_buffer);
        }
        return out;
    }

    FakeManagerProcess m_manager;
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

QTEST_GUILESS_MAIN(tst_fakemanagertool)
#include "tst_fakemanagertool.moc"
