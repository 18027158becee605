// The frame writer and the two body builders of the link (login 3001,
// picture packet 201): exact bytes of header and body.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "protocol/cdatagenbase.h"
#include "sender/cotherctrldatagen.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Skips the 18-byte header and parses the rest. A body that is not valid JSON gives an empty
// object, so a comparison with expected fields fails instead of crashing.
QJsonObject bodyOf(const QByteArray& frame)
{
    return QJsonDocument::fromJson(frame.mid(kFrameHeaderSize)).object();
}

} // namespace

// Each test builds its frame in memory and inspects the bytes directly; no socket is involved.
class TestFrameWriter : public QObject
{
    Q_OBJECT
private slots:
    void emptyObjectFrame();
    void keyOrderAndText();
    void rawBody();
    void loginBody_data();
    void loginBody();
    void picturePacket();
};

void TestFrameWriter::emptyObjectFrame()
{
    QByteArray frame;
    CDataGenBase().generateProtocolData(host_detect_manager, 0, QJsonObject(), frame);
    QCOMPARE(frame.size(), 22);
    // Multi-byte fields are little-endian: 3c00 is code 60, and 16000000 is 22, the length of the
    // whole frame (18 header bytes plus the 4 of the body "{\n}\n").
    const QByteArray expectedHeader = QByteArray::fromHex("3c00" "0000" "16000000" "11" "00" "0000000000000000");
    QCOMPARE(frame.left(kFrameHeaderSize), expectedHeader);
    QCOMPARE(frame.mid(kFrameHeaderSize), QByteArray("{\n}\n"));
}

void TestFrameWriter::keyOrderAndText()
{
    QByteArray frame;
    // The keys are given out of order: QJsonObject sorts them by character code, so "A" comes
    // before "a" and "b" in the body.
    CDataGenBase().generateProtocolData(server_send2host_login, 0,
                                        QJsonObject{{"b", 1}, {"A", "Grüße \"x\""}, {"a", true}}, frame);
    QCOMPARE(FrameHeader::code(frame.constData()), 13001);
    QCOMPARE(frame.mid(2, 2), QByteArray::fromHex("0000"));
    QCOMPARE(qint64(FrameHeader::frameLength(frame.constData())), qint64(frame.size()));
    // The literal is split after \x9f because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    QCOMPARE(frame.mid(kFrameHeaderSize),
             QByteArray("{\n    \"A\": \"Gr\xc3\xbc\xc3\x9f" "e \\\"x\\\"\",\n    \"a\": true,\n    \"b\": 1\n}\n"));
}

void TestFrameWriter::rawBody()
{
    QByteArray frame;
    CDataGenBase().generateProtocolData(201, 0, QByteArray("\x01\x02\x03", 3), frame);
    // 18 header bytes plus the 3 raw ones: nothing is added to a binary body, not even a newline.
    QCOMPARE(frame.size(), 21);
    QCOMPARE(int(quint8(frame.at(9))), int(e_frame_binary));
    QCOMPARE(frame.mid(kFrameHeaderSize), QByteArray("\x01\x02\x03", 3));
}

void TestFrameWriter::loginBody_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "admin" << "123456";
    QTest::newRow("empty fields are sent as empty strings") << "" << "";
    QTest::newRow("non-ASCII, quote and backslash arrive unchanged") << "Jürgen" << "p\"w\\ä";
}

void TestFrameWriter::loginBody()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    sUserInfo user;
    // toStdString() gives UTF-8, so "Jürgen" is 7 bytes here and compares equal later only if the
    // builder reads it as UTF-8.
    user.username = name.toStdString();
    user.password = password.toStdString();
    // These three fields must not reach the frame; the comparison of the whole body object below
    // fails if one does.
    user.userID = 5;
    user.email = "x@example.org";
    user.role = e_root_user;
    QByteArray frame;
    COtherCtrlDataGen().managerLoginDataGen(user, frame);
    QCOMPARE(FrameHeader::code(frame.constData()), int(host_manager_login));
    QCOMPARE(bodyOf(frame), (QJsonObject{{"username", name}, {"password", password}}));
}

void TestFrameWriter::picturePacket()
{
    PicPackInfo packet;
    packet.id = 1234567890123LL;
    packet.md5 = "0123456789abcdef0123456789abcdef";
    packet.data = "QUJD";
    packet.picFunc = e_scrn_osd_basemap;
    packet.packCount = 1;
    packet.packIndex = 0;
    // Differs from data so that the search of the raw frame at the end can tell whether this
    // buffer was sent too.
    packet.base64Buf = "QUJD-whole-picture";
    QByteArray frame;
    COtherCtrlDataGen().SendPicDataGen(packet, frame);
    QCOMPARE(FrameHeader::code(frame.constData()), int(host_pic_send));
    const QJsonObject body = bodyOf(frame);
    // keys() returns sorted names, so the expected list is alphabetical; an extra or missing field
    // fails here.
    QCOMPARE(body.keys(), (QStringList{"data", "id", "md5", "packCount", "packIndex", "picFunc"}));
    // The id needs more than 32 bits, so toInt() would not do; a double holds integers exactly up
    // to 2^53.
    QCOMPARE(qint64(body.value("id").toDouble()), packet.id);
    QCOMPARE(body.value("md5").toString(), QString("0123456789abcdef0123456789abcdef"));
    QCOMPARE(body.value("data").toString(), QString("QUJD"));
    QCOMPARE(body.value("packCount").toInt(), 1);
    QCOMPARE(body.value("packIndex").toInt(), 0);
    QCOMPARE(body.value("picFunc").toInt(), int(e_scrn_osd_basemap));
    QVERIFY(!frame.contains("whole-picture"));
}

QTEST_APPLESS_MAIN(TestFrameWriter)
#include "tst_framewriter.moc"
