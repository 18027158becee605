// Frame header bytes, code rules and the records whose defaults or equality
// rules are unusual.
#include "cprotocoldata.h"
#include "cprotocolDefine.h"

#include <QtTest>
#include <functional>

namespace {

// Cuts off the part before the body, so a header mismatch is reported without the body bytes.
QByteArray headerOf(const QByteArray& frame)
{
    return frame.left(kFrameHeaderSize);
}

// One row of an equality table: a change to a single record and whether operator== is expected to
// overlook it.
template <typename Record>
struct Mutation
{
    const char* name;
    // Must set a value that differs from the record's default. A row with staysEqual true that
    // writes the default would pass without testing anything.
    std::function<void(Record&)> change;
    // True for a field that operator== ignores, and for the "unchanged" rows, which change
    // nothing.
    bool staysEqual;
};

// Applies each mutation to a copy of a default record and checks whether the
// copy still compares equal to the original, both ways round.
template <typename Record>
void checkEquality(const std::vector<Mutation<Record>>& mutations)
{
    // A failing QVERIFY2 below returns only from this helper, not from the test that called it, so
    // statements placed after a checkEquality call would still run.
    const Record original;
    for (const Mutation<Record>& m : mutations) {
        // A fresh copy for each row keeps the changes from adding up, so a difference can be
        // blamed on the one field in m.name.
        Record changed = original;
        m.change(changed);
        QVERIFY2((changed == original) == m.staysEqual, m.name);
        QVERIFY2((original == changed) == m.staysEqual, m.name);
        // operator!= is checked on its own because it may be written separately from operator==
        // and drift away from it.
        QVERIFY2((changed != original) == !m.staysEqual, m.name);
    }
}

} // namespace

// Holds no members, so the tests do not depend on one another. Qt Test feeds a function X from the
// rows of X_data where that exists.
class tst_protocol : public QObject
{
    Q_OBJECT
private slots:
    void headerBytes_data();
    void headerBytes();
    void readHeader_data();
    void readHeader();
    void replyCodes_data();
    void replyCodes();
    void recordDefaults_data();
    void recordDefaults();
    void ipcEquality();
    void signalEquality();
    void signalGroupEquality();
    void deviceNodeEquality();
    void seatDecoderEquality();
    void destComPacking_data();
    void destComPacking();
    void dragInfoBytes();
    void recordsTravelInVariants();
};

// fromHex skips the blanks, which only group the fields: code (2 bytes), 2 zero bytes, frame
// length (4), 0x11, a zero byte and 8 zero bytes, 18 in all. Numbers are little-endian and the
// length counts the header too. For the first row 1501 is 0x05DD, stored as DD 05, and 18 + 30 =
// 48 is 0x30.
void tst_protocol::headerBytes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("1501, 30-byte body") << 1501 << 30
        << QByteArray::fromHex("DD05 0000 30000000 11 00 0000000000000000");
    QTest::newRow("discovery 60, empty object") << 60 << 2
        << QByteArray::fromHex("3C00 0000 14000000 11 00 0000000000000000");
    QTest::newRow("empty body") << 3001 << 0
        << QByteArray::fromHex("B90B 0000 12000000 11 00 0000000000000000");
    // + binds tighter than <<, so the row gets the code 65737 and the body size 1. Only the low
    // half, 201 or 0xC9, fits the two code bytes; the length is 18 + 1 = 19, or 0x13.
    QTest::newRow("code keeps low 16 bits") << 0x10000 + 201 << 1
        << QByteArray::fromHex("C900 0000 13000000 11 00 0000000000000000");
}

void tst_protocol::headerBytes()
{
    QFETCH(int, code);
    QFETCH(int, bodySize);
    QFETCH(QByteArray, header);

    const QByteArray body(bodySize, 'x');
    const QByteArray frame = FrameHeader::build(code, 0, body);
    QCOMPARE(frame.size(), kFrameHeaderSize + bodySize);
    // Compared as spaced hex so that a failure prints readable bytes.
    QCOMPARE(headerOf(frame).toHex(' '), header.toHex(' '));
    QCOMPARE(frame.mid(kFrameHeaderSize), body);
}

// The lengths carry a u because Qt Test wants the streamed type to match the column type, here
// quint32.
void tst_protocol::readHeader_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("code");
    QTest::addColumn<quint32>("frameLen");

    QTest::newRow("1501") << QByteArray::fromHex("DD05 0000 30000000 11 00 0000000000000000")
                          << 1501 << 48u;
    // Read as a signed 16-bit number these two bytes would give -1; the code has to come back as
    // an unsigned value widened to int.
    QTest::newRow("FF FF is 65535, not -1")
        << QByteArray::fromHex("FFFF 0000 12000000 11 00 0000000000000000") << 65535 << 18u;
    // 08 52 is 0x5208, or 21000. Read in the wrong byte order it would be 0x0852, or 2130.
    QTest::newRow("sync push 21000 is positive")
        << QByteArray::fromHex("0852 0000 20000000 11 00 0000000000000000") << 21000 << 32u;
    // Receivers look only at the code and the length.
    QTest::newRow("sub code, version, type, reserve ignored")
        << QByteArray::fromHex("DD05 ABCD 30000000 7F 01 FFFFFFFFFFFFFFFF") << 1501 << 48u;
}

void tst_protocol::readHeader()
{
    QFETCH(QByteArray, header);
    QFETCH(int, code);
    QFETCH(quint32, frameLen);

    // Checks the row itself: the two readers get a bare pointer and no size, so a row with too few
    // bytes could be read past its end.
    QCOMPARE(header.size(), kFrameHeaderSize);
    QCOMPARE(FrameHeader::code(header.constData()), code);
    QCOMPARE(FrameHeader::frameLength(header.constData()), frameLen);
}

// The enumerators are paired by hand because the reply names follow no single pattern, as
// server_sendhost_add_clip_signal and host_detect_manager_reply show. The int casts match the
// column type.
void tst_protocol::replyCodes_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("reply");

    QTest::newRow("users") << int(host_allUserInfo) << int(server_send2host_allUserInfo);
    QTest::newRow("devices") << int(host_IPCInfo) << int(server_send2host_IPCInfo);
    QTest::newRow("screens") << int(host_get_scrnlist) << int(server_send2host_scrnlist);
    QTest::newRow("irregular spelling") << int(host_applay_scrnosd) << int(server_send2host_applay_scrnosd);
    QTest::newRow("seats") << int(host_deleteSeat) << int(server_send2host_deleteSeat);
    QTest::newRow("matrix") << int(host_video_switch) << int(server_send2host_videomatrixswitch);
    QTest::newRow("onvif") << int(host_restore_motion_step) << int(server_send2host_restore_scele);
    QTest::newRow("clip signal") << int(host_add_clip_signal) << int(server_sendhost_add_clip_signal);
    QTest::newRow("central control") << int(host_send_ctrl_cmd) << int(server_send2host_send_ctrl_cmd);
    QTest::newRow("picture") << int(host_pic_send) << int(server_send2host_pic_send);
    QTest::newRow("discovery") << int(host_detect_manager) << int(host_detect_manager_reply);
}

void tst_protocol::replyCodes()
{
    QFETCH(int, request);
    QFETCH(int, reply);
    QCOMPARE(replyCode(request), reply);
}

// Each row puts a freshly built record's value beside the expected one, and recordDefaults only
// compares them. The QVariant columns let text, numbers and sizes share one table; enums are cast
// to int to fit.
void tst_protocol::recordDefaults_data()
{
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");

    // QVariant has no std::string type of its own, so the text becomes a QString, which is also
    // what QVariant("...") holds on the expected side.
    auto text = [](const std::string& s) { return QVariant(QString::fromStdString(s)); };

    const sIPCInfo ipc;
    QTest::newRow("sIPCInfo.protocolType") << text(ipc.protocolType) << QVariant("rtsp");
    QTest::newRow("sIPCInfo.isOnline") << QVariant(ipc.isOnline) << QVariant(true);
    QTest::newRow("sIPCInfo.state") << QVariant(int(ipc.state)) << QVariant(int(e_no_add));
    QTest::newRow("sIPCInfo.check") << QVariant(ipc.check) << QVariant(false);

    const sOSDParam osd;
    QTest::newRow("sOSDParam.enable") << QVariant(osd.enable) << QVariant(false);
    QTest::newRow("sOSDParam.fontType") << text(osd.fontType) << QVariant("Arial");
    QTest::newRow("sOSDParam.fontSize") << QVariant(osd.fontSize) << QVariant(128);
    QTest::newRow("sOSDParam.alignType left+top") << QVariant(osd.alignType) << QVariant(1);
    QTest::newRow("sOSDParam.fontColor") << QVariant(osd.fontColor) << QVariant(0xFFFF0000u);
    QTest::newRow("sOSDParam.backColor") << QVariant(osd.backColor) << QVariant(0xFFFFFFFFu);
    QTest::newRow("sOSDParam.alpha") << QVariant(osd.alpha) << QVariant(255);
    QTest::newRow("sOSDParam.direction") << QVariant(osd.direction) << QVariant(int(e_run_right2left));
    QTest::newRow("sOSDParam.speed") << QVariant(osd.speed) << QVariant(5);
    // Four fields are checked in one row by packing them into a QRect; the size rows further down
    // do the same with QSize and QSizeF.
    QTest::newRow("sOSDParam.rect")
        << QVariant(QRect(osd.x, osd.y, osd.w, osd.h)) << QVariant(QRect(0, 0, 1920, 150));
    QTest::newRow("sOSDParam.backType") << QVariant(osd.backType) << QVariant(int(e_pure_color));

    const sManagerLoginInfo login;
    QTest::newRow("sManagerLoginInfo.loginStatus")
        << QVariant(login.loginStatus) << QVariant(int(login_user_unactive));
    QTest::newRow("sManagerLoginInfo.role") << QVariant(login.role) << QVariant(int(e_operator));
    // This ID starts at 0, while scrnID, seatID, signalID, sourceID and SItemData.itemID below
    // start at -1. Code that tests for an unset ID cannot use one value for all records.
    QTest::newRow("sManagerLoginInfo.userID") << QVariant(login.userID) << QVariant(qint64(0));
    QTest::newRow("sManagerLoginInfo.loginRights")
        << QVariant(login.moduleRights.loginRights) << QVariant(true);
    QTest::newRow("sManagerLoginInfo.deviceStatusRights")
        << QVariant(login.moduleRights.deviceStatusRights) << QVariant(int(e_all_right));

    const sUserAllProfile profile;
    QTest::newRow("sUserAllProfile.kvm pushRights") << QVariant(profile.kvmRights.pushRights) << QVariant(1);
    QTest::newRow("sUserAllProfile.addDefault kvmRights")
        << QVariant(profile.addDefaultRights.kvmRights) << QVariant(1);
    QTest::newRow("sUserAllProfile.user state") << QVariant(profile.basicInfo.state) << QVariant(int(e_user_enable));

    QTest::newRow("sScrnRights.scrnID") << QVariant(sScrnRights().scrnID) << QVariant(qint64(-1));
    QTest::newRow("sSeatRights.seatID") << QVariant(sSeatRights().seatID) << QVariant(qint64(-1));
    QTest::newRow("sSignalRights.signalID") << QVariant(sSignalRights().signalID) << QVariant(qint64(-1));
    QTest::newRow("sItemRight.right") << QVariant(sItemRight().right) << QVariant(-1);
    QTest::newRow("sItemRight.type") << QVariant(int(sItemRight().type)) << QVariant(int(e_radio_btn));
    QTest::newRow("sISBasicInfo.sourceID") << QVariant(sISBasicInfo().sourceID) << QVariant(qint64(-1));
    QTest::newRow("sNodeBasicInfo.model") << QVariant(sNodeBasicInfo().model) << QVariant(12);
    QTest::newRow("sSceneLoop.speed") << QVariant(sSceneLoop().speed) << QVariant(30);
    // Compared as qint64 because 4294967295 (0xFFFFFFFF) does not fit an int, where it would turn
    // into -1.
    QTest::newRow("sScrnLayoutInfo.backColor")
        << QVariant(qint64(sScrnLayoutInfo().backColor)) << QVariant(qint64(4294967295LL));
    QTest::newRow("sScrnLayoutInfo.frameRate") << QVariant(sScrnLayoutInfo().frameRate) << QVariant(60);
    QTest::newRow("sChannelInfo.size")
        << QVariant(QSizeF(sChannelInfo().w, sChannelInfo().h)) << QVariant(QSizeF(1920, 1080));
    QTest::newRow("sOutputPosi.size")
        << QVariant(QSize(sOutputPosi().outputWidth, sOutputPosi().outputHeight)) << QVariant(QSize(1920, 1080));
    QTest::newRow("sPTZMotionInfo.stepLength") << QVariant(sPTZMotionInfo().stepLength) << QVariant(50);
    QTest::newRow("sSeatAllInfo.grid")
        << QVariant(QSize(sSeatAllInfo().colCount, sSeatAllInfo().rowCount)) << QVariant(QSize(1, 1));
    QTest::newRow("CenterCtrlCmd.cmdType") << QVariant(CenterCtrlCmd().cmdType) << QVariant(int(E_CMD_RS232));
    QTest::newRow("CenterCtrlCmd.controlType") << QVariant(CenterCtrlCmd().controlType) << QVariant(int(E_CTRL_AC));
    // A bare baud rate: bits 32-39, the line byte that packDestCom fills, are 0. It is therefore
    // not the same value as the packed 9600 8N1 in destComPacking_data.
    QTest::newRow("CenterCtrlCmd.destCom") << QVariant(CenterCtrlCmd().destCom) << QVariant(qint64(9600));
    QTest::newRow("SItemData.itemID") << QVariant(SItemData().itemID) << QVariant(qint64(-1));
}

void tst_protocol::recordDefaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// Login data, mask and the status fields are left out of the comparison, so two records with
// different passwords still count as equal. Code that must notice such a change has to compare the
// field itself. isOnline is set to false here because its default is true.
void tst_protocol::ipcEquality()
{
    checkEquality<sIPCInfo>({
        {"password", [](sIPCInfo& r) { r.password = "secret"; }, true},
        {"userName", [](sIPCInfo& r) { r.userName = "admin"; }, true},
        {"mask", [](sIPCInfo& r) { r.mask = "255.255.255.0"; }, true},
        {"check", [](sIPCInfo& r) { r.check = true; }, true},
        {"isOnline", [](sIPCInfo& r) { r.isOnline = false; }, true},
        {"state", [](sIPCInfo& r) { r.state = e_psw_error; }, true},
        {"isSupportPTZ", [](sIPCInfo& r) { r.isSupportPTZ = true; }, true},
        {"signalID", [](sIPCInfo& r) { r.signalID = 7; }, false},
        {"right", [](sIPCInfo& r) { r.right = e_hide; }, false},
        {"name", [](sIPCInfo& r) { r.name = "cam"; }, false},
        {"ip", [](sIPCInfo& r) { r.ip = "10.0.0.1"; }, false},
        {"protocolType", [](sIPCInfo& r) { r.protocolType = "onvif"; }, false},
        {"mainStreamUrl", [](sIPCInfo& r) { r.mainStreamUrl = "rtsp://a"; }, false},
        {"subStreamUrl", [](sIPCInfo& r) { r.subStreamUrl = "rtsp://b"; }, false},
        {"manufactor", [](sIPCInfo& r) { r.manufactor = "m"; }, false},
        {"model", [](sIPCInfo& r) { r.model = "x"; }, false},
    });
}

// A field added to sSignalInfo needs its own row here, as nothing else would show that operator==
// forgot it.
void tst_protocol::signalEquality()
{
    // Every field takes part.
    checkEquality<sSignalInfo>({
        {"unchanged", [](sSignalInfo&) {}, true},
        {"clipEnable", [](sSignalInfo& r) { r.clipEnable = true; }, false},
        {"streamURL", [](sSignalInfo& r) { r.streamURL = "rtsp://s"; }, false},
        {"signalName", [](sSignalInfo& r) { r.signalName = "n"; }, false},
        {"signalIP", [](sSignalInfo& r) { r.signalIP = "1.2.3.4"; }, false},
        {"nodeName", [](sSignalInfo& r) { r.nodeName = "node"; }, false},
        {"signalID", [](sSignalInfo& r) { r.signalID = 1; }, false},
        {"sourceID", [](sSignalInfo& r) { r.sourceID = 1; }, false},
        {"right", [](sSignalInfo& r) { r.right = 1; }, false},
        {"signalType", [](sSignalInfo& r) { r.signalType = 3; }, false},
        {"status", [](sSignalInfo& r) { r.status = e_online; }, false},
        {"srcWidth", [](sSignalInfo& r) { r.srcWidth = 1; }, false},
        {"srcHeight", [](sSignalInfo& r) { r.srcHeight = 1; }, false},
        {"clipX", [](sSignalInfo& r) { r.clipX = 1; }, false},
        {"clipY", [](sSignalInfo& r) { r.clipY = 1; }, false},
        {"clipW", [](sSignalInfo& r) { r.clipW = 1; }, false},
        {"clipH", [](sSignalInfo& r) { r.clipH = 1; }, false},
        {"audioType", [](sSignalInfo& r) { r.audioType = 1; }, false},
        {"volume", [](sSignalInfo& r) { r.volume = 1; }, false},
    });
}

// The member list is compared in sequence, so a reordered group counts as changed even though {1,
// 2} and {2, 1} name the same signals.
void tst_protocol::signalGroupEquality()
{
    sSignalGroupInfo a;
    a.groupID = 4;
    a.groupName = "g";
    a.vSignalID = {1, 2};
    sSignalGroupInfo b = a;
    QVERIFY(a == b);
    b.vSignalID = {2, 1}; // same members, another order
    QVERIFY(a != b);
}

// The last row changes ipint and leaves deviceIP alone: the two are compared separately, and
// neither stands in for the other.
void tst_protocol::deviceNodeEquality()
{
    checkEquality<sDeviceNodeInfo>({
        {"unchanged", [](sDeviceNodeInfo&) {}, true},
        {"deviceID", [](sDeviceNodeInfo& r) { r.deviceID = 1; }, false},
        {"deviceIP", [](sDeviceNodeInfo& r) { r.deviceIP = "1.2.3.4"; }, false},
        {"name", [](sDeviceNodeInfo& r) { r.name = "n"; }, false},
        {"devMode", [](sDeviceNodeInfo& r) { r.devMode = E_KorvR8; }, false},
        {"type", [](sDeviceNodeInfo& r) { r.type = e_decoderNode; }, false},
        {"isOnline", [](sDeviceNodeInfo& r) { r.isOnline = true; }, false},
        {"ipint only", [](sDeviceNodeInfo& r) { r.ipint = 1; }, false},
    });
}

// The cell index counts as well as the decoder, so moving a decoder to another cell makes the
// records unequal.
void tst_protocol::seatDecoderEquality()
{
    checkEquality<sSeatDecoderInfo>({
        {"unchanged", [](sSeatDecoderInfo&) {}, true},
        {"same decoder, other cell", [](sSeatDecoderInfo& r) { r.index = 3; }, false},
        {"other decoder", [](sSeatDecoderInfo& r) { r.decoderID = 9; }, false},
    });
}

// The baud rate fills the low 32 bits and the line byte sits above it. For 115200 8E2 that byte is
// 8 + 2 * 16 + 2 * 64 = 168; for 1200 5O1 it is 5 + 16 + 64 = 85. The LL matters, since shifting a
// 32-bit int by 32 is undefined.
void tst_protocol::destComPacking_data()
{
    QTest::addColumn<quint32>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<qint64>("destCom");

    // Line byte: data bits + parity * 16 + stop bits * 64.
    QTest::newRow("115200 8E2") << 115200u << 8 << 2 << 2 << qint64(115200 + (168LL << 32));
    QTest::newRow("dialog start 9600 8N1") << 9600u << 8 << 0 << 1 << qint64(9600 + (72LL << 32));
    QTest::newRow("1200 5O1") << 1200u << 5 << 1 << 1 << qint64(1200 + (85LL << 32));
    QTest::newRow("460800 7N2") << 460800u << 7 << 0 << 2 << qint64(460800 + (135LL << 32));
}

void tst_protocol::destComPacking()
{
    QFETCH(quint32, baud);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(qint64, destCom);

    // Packing is checked against the row's value, and the unpackers below read that same value
    // rather than the packed result. Errors that cancel out between the two directions are caught
    // this way.
    QCOMPARE(CenterCtrlCmd::packDestCom(baud, dataBits, parity, stopBits), destCom);
    QCOMPARE(CenterCtrlCmd::destComBaudRate(destCom), baud);
    QCOMPARE(CenterCtrlCmd::destComDataBits(destCom), dataBits);
    QCOMPARE(CenterCtrlCmd::destComParity(destCom), parity);
    QCOMPARE(CenterCtrlCmd::destComStopBits(destCom), stopBits);
    QCOMPARE(quint64(destCom) >> 40, quint64(0)); // bits 40-63 stay clear
}

void tst_protocol::dragInfoBytes()
{
    sDragInfo info;
    // 24 bytes are 8 for itemId and 4 for each of the four address parts, and a default record is
    // all zeros.
    QCOMPARE(info.toBytes(), QByteArray(24, '\0'));

    info.itemId = 5;
    info.itemIP1 = 192;
    info.itemIP2 = 168;
    info.itemIP3 = 1;
    info.itemIP4 = 20;
    const QByteArray bytes = info.toBytes();
    // Numbers are little-endian: itemId 5 becomes 05 and seven zero bytes, 192 becomes C0 00 00 00
    // and 20 becomes 14 00 00 00.
    QCOMPARE(bytes.toHex(' '),
             QByteArray::fromHex("0500000000000000 C0000000 A8000000 01000000 14000000").toHex(' '));

    sDragInfo back;
    QVERIFY(sDragInfo::fromBytes(bytes, back));
    QCOMPARE(back.itemId, qint64(5));
    QCOMPARE(QVector<int>({back.itemIP1, back.itemIP2, back.itemIP3, back.itemIP4}),
             QVector<int>({192, 168, 1, 20}));

    // A payload of the wrong size is refused and changes nothing.
    sDragInfo untouched;
    // 77 is neither the default 0 nor the 5 inside bytes, so a decoder that wrote itemId before
    // checking the size would be noticed.
    untouched.itemId = 77;
    // 23, 25 and 0 bytes: one too short, one too long and empty. The 23 bytes still hold a
    // complete itemId, so only the size check can refuse them.
    QVERIFY(!sDragInfo::fromBytes(bytes.left(23), untouched));
    QVERIFY(!sDragInfo::fromBytes(bytes + 'x', untouched));
    QVERIFY(!sDragInfo::fromBytes(QByteArray(), untouched));
    QCOMPARE(untouched.itemId, qint64(77));
}

// Puts records into a QVariant and takes them out again, which compiles only for types known to
// Qt's meta-type system.
void tst_protocol::recordsTravelInVariants()
{
    sIPCInfo ipc;
    ipc.signalID = 42;
    ipc.name = "gate";
    ipc.password = "pw";
    const sIPCInfo ipcBack = QVariant::fromValue(ipc).value<sIPCInfo>();
    QVERIFY(ipcBack == ipc);
    // operator== ignores the password, as ipcEquality shows, so the line above would pass even if
    // it were lost on the way.
    QCOMPARE(ipcBack.password, ipc.password);

    sItemRight row;
    row.itemID = e_sys_device;
    // Text outside ASCII shows whether the name passes through unchanged.
    row.name = QStringLiteral("设备");
    const sItemRight rowBack = QVariant::fromValue(row).value<sItemRight>();
    QCOMPARE(rowBack.itemID, qint64(e_sys_device));
    QCOMPARE(rowBack.name, row.name);
}

// Supplies a main with a QCoreApplication and no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_protocol)
#include "tst_protocol.moc"
