// Discovery, the login road and picture packets across a veth pair: the
// test re-runs itself in a client network namespace, the fake manager runs
// in a manager namespace (tests/fakemanager/netns.sh), and the broadcast has
// to cross the pair. Without the right to make namespaces the socket cases
// are skipped; the answer decoding is tested either way.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "net/cmanagerdetect.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>
#include <QtTest>

#include <unistd.h>

namespace {

// QSKIP prints this text for every socket case that is left out, so a run without namespaces reads
// as skipped and not as passed.
const char* const kSkipReason = "cannot create network namespaces here (needs root and iproute2 'ip netns'); "
                                "discovery across a veth pair is not tested";

// Whether this process may create named network namespaces.
bool namespacesAvailable()
{
    // Both checks come before the probe, so a run without root or without the ip tool starts no
    // process.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return false;
    // The process id in the name keeps two runs at the same time from asking for the same
    // namespace, which would make the second "add" fail.
    const QString probe = QStringLiteral("korv-probe-%1").arg(::getpid());
    // Being root is not enough, for instance in a restricted container, so one namespace is really
    // made. QProcess::execute gives a negative value when the tool cannot start or crashes, and
    // that counts as "no" too.
    if (QProcess::execute(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), probe}) != 0)
        return false;
    // A named namespace outlives the process that made it, so the probe has to be deleted here.
    QProcess::execute(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), probe});
    return true;
}

// Puts a frame header in front of the body. The default code is that of a genuine answer; a test
// passes another code to forge a frame that must be ignored.
QByteArray answerDatagram(const QByteArray& body, int code = host_detect_manager_reply)
{
    return FrameHeader::build(code, 0, body);
}

// The MAC address is the same in every answer, so two answers differ only in managerIP and id.
QJsonObject answer(const QString& managerIP, double id)
{
    return QJsonObject{{"res", 0},
                       {"data", QJsonObject{{"managerIP", managerIP}, {"macAddress", "02:00:00:00:00:09"}, {"id", id}}}};
}

} // namespace

// Skips the calling test function outside the namespace pair.
#define REQUIRE_PAIR()                              \
    do {                                            \
        if (!FakeManagerProcess::inNamespacePair()) \
            QSKIP(kSkipReason);                     \
    } while (false)

// Qt Test runs the slots in the order declared here, and they share the CManagerDetect and CSender
// singletons, so state passes from one slot to the next. heartbeatListener expects that no
// listener was opened before it, and cleanupTestCase runs last.
class TestDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void parseAnswer_data();
    void parseAnswer();

    void localAddresses();
    void findsTheManager();
    void answers_data();
    void answers();
    void loginRoadAcrossThePair();
    void picturePacketsReachTheManager();
    // Uses loopback addresses only and has no REQUIRE_PAIR, so it runs without the namespaces too.
    void heartbeatListener();
    void cleanupTestCase();
};

void TestDiscovery::parseAnswer_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("proxyIP");
    QTest::addColumn<qint64>("devID");

    // The fractional id must come out cut to 42, not rounded to 43, and the extra key "version"
    // must do no harm.
    const QByteArray good = R"({"res":0,"data":{"managerIP":"192.0.2.1","macAddress":"m","id":42.7,"version":3}})";
    QTest::newRow("valid answer") << answerDatagram(good) << "192.0.2.1" << qint64(42);
    QTest::newRow("wrong code") << answerDatagram(good, 10061) << "" << qint64(0);
    // One byte more than the header's length field announces is enough to reject the whole
    // datagram, although its JSON is still complete.
    QTest::newRow("length field differs from datagram") << answerDatagram(good) + "x" << "" << qint64(0);
    // 17 bytes is one short of the 18-byte frame header.
    QTest::newRow("short datagram") << answerDatagram(good).left(17) << "" << qint64(0);
    QTest::newRow("bad JSON") << answerDatagram("{\"data\":") << "" << qint64(0);
    QTest::newRow("no data") << answerDatagram(R"({"res":0})") << "" << qint64(0);
    // The fields are judged one by one: a managerIP of the wrong type leaves the address empty,
    // while the id beside it is still taken.
    QTest::newRow("managerIP not a string") << answerDatagram(R"({"data":{"managerIP":5,"id":1}})") << "" << qint64(1);
}

void TestDiscovery::parseAnswer()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, proxyIP);
    QFETCH(qint64, devID);
    // A fresh record for each row: the rejected datagrams are recognised by the empty address and
    // the id 0 it starts with.
    ProxyDetectInfo info;
    CManagerDetect::ParseDetectData(datagram.constData(), (unsigned short)datagram.size(), info);
    QCOMPARE(info.proxyIP, proxyIP);
    QCOMPARE(info.devID, devID);
}

void TestDiscovery::localAddresses()
{
    REQUIRE_PAIR();
    std::vector<NetworkAddress> list;
    CManagerDetect::getInstance()->GetHostIPList(list);
    // The loopback interface is never used; the veth end is.
    QCOMPARE(int(list.size()), 1);
    // QCOMPARE leaves the function on a mismatch, so front() is not reached with an empty list.
    QCOMPARE(QString::fromStdString(list.front().ip), qEnvironmentVariable("KORVANE_NETNS_CLIENT_IP"));
    QCOMPARE(QString::fromStdString(list.front().broadcast), QString("192.0.2.255"));
}

void TestDiscovery::findsTheManager()
{
    REQUIRE_PAIR();
    FakeManagerProcess manager;
    QVERIFY2(manager.start(FakeManagerProcess::managerNamespaceOptions()), qPrintable(manager.errorString()));
    CManagerDetect* detect = CManagerDetect::getInstance();
    // The address is compared right after this call without any waiting, so detectManager has to
    // return only once it has finished reading answers.
    detect->detectManager();
    QCOMPARE(detect->getproxyIP(), QString("192.0.2.1"));

    const QList<QJsonObject> requests = manager.frames(host_detect_manager, QStringLiteral("udp"));
    QCOMPARE(requests.size(), 1);
    // The peer is recorded as "address:port". The port is picked by the system, so only the part
    // before the first colon is compared.
    QCOMPARE(requests.first().value("peer").toString().section(':', 0, 0), qEnvironmentVariable("KORVANE_NETNS_CLIENT_IP"));
    QCOMPARE(requests.first().value("body").toObject(), QJsonObject());

    // A failed discovery forgets what an earlier one found.
    QVERIFY(manager.setDiscoveryReply(QStringLiteral("noreply")));
    detect->detectManager();
    QCOMPARE(detect->getproxyIP(), QString());
}

void TestDiscovery::answers_data()
{
    // A QJsonValue and not an object, because a rule may also be the bare string "noreply".
    QTest::addColumn<QJsonValue>("rule");
    QTest::addColumn<QString>("found");

    const QJsonObject a = answer("192.0.2.1", 1);
    const QJsonObject b = answer("192.0.2.77", 2);
    const QJsonObject c = answer("192.0.2.9", 3);
    QTest::newRow("one manager") << QJsonValue(QJsonObject{{"reply", a}}) << "192.0.2.1";
    QTest::newRow("same manager twice")
        << QJsonValue(QJsonObject{{"replies", QJsonArray{a, a}}}) << "192.0.2.1";
    QTest::newRow("two managers: neither")
        << QJsonValue(QJsonObject{{"replies", QJsonArray{a, b}}}) << "";
    QTest::newRow("two managers, then a third answer: taken")
        << QJsonValue(QJsonObject{{"replies", QJsonArray{a, b, c}}}) << "192.0.2.9";
    QTest::newRow("id 0 is ignored") << QJsonValue(QJsonObject{{"reply", answer("192.0.2.1", 0)}}) << "";
    QTest::newRow("no managerIP is ignored")
        << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 0}, {"data", QJsonObject{{"id", 1}}}}}}) << "";
    // The body is the good answer a, so only the code in the header can be the reason for ignoring
    // it.
    QTest::newRow("wrong reply code is ignored") << QJsonValue(QJsonObject{{"reply", a}, {"code", 10061}}) << "";
    QTest::newRow("bad JSON is ignored") << QJsonValue(QJsonObject{{"replyText", "{\"data\":"}}) << "";
    QTest::newRow("no answer") << QJsonValue(QStringLiteral("noreply")) << "";
    QTest::newRow("answer after the read window is not seen")
        << QJsonValue(QJsonObject{{"reply", a}, {"delayMs", 1500}}) << ""; // far past it, also under load
}

void TestDiscovery::answers()
{
    REQUIRE_PAIR();
    QFETCH(QJsonValue, rule);
    QFETCH(QString, found);
    FakeManagerProcess manager;
    QVERIFY2(manager.start(FakeManagerProcess::managerNamespaceOptions()), qPrintable(manager.errorString()));
    QVERIFY(manager.setDiscoveryReply(rule));
    CManagerDetect::getInstance()->detectManager();
    QCOMPARE(CManagerDetect::getInstance()->getproxyIP(), found);
}

void TestDiscovery::loginRoadAcrossThePair()
{
    REQUIRE_PAIR();
    FakeManagerProcess manager;
    QVERIFY2(manager.start(FakeManagerProcess::managerNamespaceOptions()), qPrintable(manager.errorString()));
    // The reply has to be in place before managerLogin is called, since that call returns the
    // result of the login.
    QVERIFY(manager.setReplyBody(host_manager_login,
                                 {{"res", 0}, {"data", QJsonObject{{"loginStatus", 0}, {"userID", 5}, {"role", 1}}}}));
    CManagerDetect::getInstance()->detectManager();
    const QString proxyIP = CManagerDetect::getInstance()->getproxyIP();
    QCOMPARE(proxyIP, QString("192.0.2.1"));

    sUserInfo user;
    user.username = "admin";
    user.password = "pw";
    // Discovery yields an address without a port, so the port is handed in separately. The result
    // 0 goes with the loginStatus 0 set above.
    QCOMPARE(CSender::getInstance().managerLogin(user, proxyIP, 18888), 0);
    QCOMPARE(manager.bodies(host_manager_login),
             QList<QJsonObject>{(QJsonObject{{"username", "admin"}, {"password", "pw"}})});
}

void TestDiscovery::picturePacketsReachTheManager()
{
    REQUIRE_PAIR();
    FakeManagerProcess manager;
    QVERIFY2(manager.start(FakeManagerProcess::managerNamespaceOptions()), qPrintable(manager.errorString()));
    // PicSned is given no address, so the manager has to be detected before the first packet is
    // handed over.
    CManagerDetect::getInstance()->detectManager();
    QCOMPARE(CManagerDetect::getInstance()->getproxyIP(), QString("192.0.2.1"));

    const QByteArray picture = QByteArray("a small picture, cut into three packets");
    const QByteArray base64 = picture.toBase64();
    // The digest is taken over the picture itself, not over its base64 text. The picture is plain
    // ASCII, so the manager's digest, which widens bytes as signed, agrees with ordinary MD5 here.
    const std::string md5 = QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex().toStdString();
    // Rounded up so that three slices cover everything: 39 picture bytes give 52 base64
    // characters, (52 + 2) / 3 = 18, and the slices hold 18, 18 and 16. mid() cuts the last one
    // short by itself.
    const int sliceBytes = (base64.size() + 2) / 3;
    for (int index = 0; index < 3; ++index) {
        PicPackInfo packet;
        packet.id = 77;
        packet.md5 = md5;
        packet.picFunc = e_signal_osd;
        packet.packCount = 3;
        packet.packIndex = index;
        packet.data = base64.mid(index * sliceBytes, sliceBytes).toStdString();
        packet.base64Buf = base64; // never sent
        QCOMPARE(CSender::getInstance().PicSned(packet, false), 1);
    }
    // UDP gives the sender no sign of arrival, so the test polls until the tool has recorded all
    // three packets.
    QTRY_COMPARE_WITH_TIMEOUT(manager.frameCount(host_pic_send, QStringLiteral("udp")), 3, kStateWaitMs);
    const QList<QJsonObject> frames = manager.frames(host_pic_send, QStringLiteral("udp"));
    for (int index = 0; index < 3; ++index) {
        const QJsonObject body = frames.at(index).value("body").toObject();
        // QJsonObject returns its keys sorted, hence the alphabetical list. The exact match also
        // proves that base64Buf stays out of the packet.
        QCOMPARE(body.keys(), (QStringList{"data", "id", "md5", "packCount", "packIndex", "picFunc"}));
        QCOMPARE(body.value("packIndex").toInt(), index); // in the order they were handed over
        QCOMPARE(body.value("id").toInt(), 77);
        QCOMPARE(frames.at(index).value("peer").toString().section(':', 0, 0),
                 qEnvironmentVariable("KORVANE_NETNS_CLIENT_IP"));
    }
    const QJsonArray pictures = manager.pictures();
    // Three packets with the same id must end up as one picture, not three.
    QCOMPARE(pictures.size(), 1);
    QVERIFY(pictures.first().toObject().value("complete").toBool());
    QVERIFY(pictures.first().toObject().value("md5Matches").toBool());
}

// The manager's heartbeat ("A...") keeps the listener alive and names the manager.
void TestDiscovery::heartbeatListener()
{
    CSender& sender = CSender::getInstance();
    // Holds only as long as no earlier slot has opened the listener.
    QCOMPARE(sender.DetectProxy(), -1); // no listener yet

    QUdpSocket probe; // a free port for the listener
    QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = probe.localPort();
    // The probe must let go of the port before the listener can bind it.
    probe.close();
    sender.InitListenReciveProxy(port);
    QCOMPARE(sender.DetectProxy(), 0);

    QUdpSocket manager;
    QVERIFY(manager.bind(QHostAddress("127.0.0.1"), 0));
    manager.writeDatagram("A-heartbeat", QHostAddress(QHostAddress::LocalHost), port);
    QTRY_COMPARE_WITH_TIMEOUT(CManagerDetect::getInstance()->getproxyIP(), QString("127.0.0.1"), kStateWaitMs);

    QUdpSocket other;
    QVERIFY(other.bind(QHostAddress("127.0.0.2"), 0));
    other.writeDatagram("B-not-a-heartbeat", QHostAddress(QHostAddress::LocalHost), port);
    // No change is expected, so there is nothing to poll for; the pause gives the listener time to
    // read the datagram and wrongly act on it.
    QTest::qWait(200);
    QCOMPARE(CManagerDetect::getInstance()->getproxyIP(), QString("127.0.0.1"));

    // Detached: heartbeats are no longer looked at.
    sender.CloseListenReciveProxy();
    other.writeDatagram("A-heartbeat", QHostAddress(QHostAddress::LocalHost), port);
    QTest::qWait(200);
    QCOMPARE(CManagerDetect::getInstance()->getproxyIP(), QString("127.0.0.1"));

    // Attached again: the sender of a heartbeat becomes the manager.
    sender.InitListenReciveProxy(port);
    other.writeDatagram("A-heartbeat", QHostAddress(QHostAddress::LocalHost), port);
    QTRY_COMPARE_WITH_TIMEOUT(CManagerDetect::getInstance()->getproxyIP(), QString("127.0.0.2"), kStateWaitMs);
}

void TestDiscovery::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
    QCOMPARE(CSender::getInstance().DetectProxy(), -1); // the heartbeat listener is closed
}

int main(int argc, char** argv)
{
    // The first check stops the re-run copy from starting itself again. Without the right to make
    // namespaces the tests run in this process and the socket cases skip.
    if (!FakeManagerProcess::inNamespacePair() && namespacesAvailable())
        return FakeManagerProcess::rerunInNamespacePair(argc, argv);
    QCoreApplication app(argc, argv);
    TestDiscovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_discovery.moc"
