// One table over every request body builder: for each request the
// arguments, the header and the exact expected body (keys, JSON types,
// nesting, array order), compared as parsed JSON and, for a few, byte for
// byte.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "sender/cdevicectrldatagen.h"
#include "sender/centerctrldatagen.h"
#include "sender/cmatrixctrldatagen.h"
#include "sender/cotherctrldatagen.h"
#include "sender/cscrnctrldatagen.h"
#include "sender/cseatctrldatagen.h"
#include "sender/cuserctrldatagen.h"
#include "sender/onvifipcdatagen.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QtTest>

#include <functional>
#include <limits>

namespace {

using Build = std::function<void(QByteArray&)>;

QByteArray frameOf(const Build& build)
{
    QByteArray frame("stale bytes the builder must replace");
    build(frame);
    return frame;
}

// --- argument records --------------------------------------------------

sScrnLayoutInfo layoutInfo()
{
    sScrnLayoutInfo info;
    info.scrnID = 101;
    info.scrnName = "墙A";
    info.scrnType = 0;
    info.scrnWidth = 3840;
    info.scrnHeight = 2160;
    info.rowCount = 2;
    info.colCount = 2;
    info.horiSpace = 4;
    info.vertSpace = 6;
    // backColor and frameRate keep their defaults: 0xFFFFFFFF and 60 Hz.
    sChannelInfo first;
    first.index = 1;
    first.decoderID = 17;
    first.decoderIP = "192.0.2.17";
    first.x = 0.5;
    first.y = 0;
    first.w = 1920;
    first.h = 1080.25;
    sChannelInfo second;
    second.index = 2;
    second.decoderID = 18;
    second.decoderIP = "192.0.2.18";
    second.x = 1920.5;
    second.y = 0;
    second.w = 1919.5;
    second.h = 1080;
    info.vChannelInfo = {first, second};
    return info;
}

sScrnWndInfo window(qint64 wndID, qint64 signalID, int layer)
{
    sScrnWndInfo wnd;
    wnd.wndID = wndID;
    wnd.signalID = signalID;
    wnd.position = sPosition{10, 20, 960, 540};
    wnd.index = 3;
    wnd.wndLayer = layer;
    wnd.bLocked = true;     // "isLocked"
    wnd.keepRatio = false;  // not swapped with the lock flag
    wnd.isAudioOutput = true;
    wnd.isSvep = false;
    wnd.contrastLine = true;
    return wnd;
}

sScrnScene scene()
{
    sScrnScene s;
    s.sceneID = 7001;
    s.name = "早班";
    s.isSaveOsd = true;
    s.isSavePic = false;
    s.vWndInfo = {window(501, 9001, 2)};
    s.vSplitLine = {sCusSplitLine{1, 540}, sCusSplitLine{0, 960}};
    return s;
}

std::vector<sSceneLoop> loops()
{
    sSceneLoop first;
    first.loopID = 61;
    first.name = "L1";
    first.speed = 45;
    first.vSceneID = {7003, 7001, 9007199254740993LL};
    sSceneLoop second;
    second.loopID = 62;
    second.name = "L2";
    return {first, second}; // the second has no presets and the default speed
}

sOSDParam osdParam()
{
    sOSDParam osd; // colours keep their defaults 0xFFFF0000 and 0xFFFFFFFF
    osd.signalID = 4242; // never part of 1517
    osd.osdID = 88;
    osd.enable = true;
    osd.osdName = "欢迎";
    osd.scrnID = 101;
    osd.content = "Hello \"wall\"";
    osd.fontType = "Arial";
    osd.fontSize = 64;
    osd.alignType = 10;
    osd.bBold = true;
    osd.bItalic = false;
    osd.alpha = 200;
    osd.backType = 1;
    osd.backScroll = 1;
    osd.bAnimate = true;
    osd.direction = 0;
    osd.speed = 7;
    osd.x = 1;
    osd.y = 2;
    osd.w = 1918;
    osd.h = 148;
    osd.backPicName = "bg";
    osd.backPicMD5 = "0123456789abcdef0123456789abcdef";
    osd.backPicFormat = 3;
    osd.backPicWidth = 640;
    osd.backPicHeight = 80;
    osd.osdPicMD5 = "fedcba9876543210fedcba9876543210";
    return osd;
}

sIPCInfo camera()
{
    sIPCInfo ipc;
    ipc.signalID = 3301;
    ipc.right = 1;
    ipc.ip = "192.0.2.50";
    ipc.mask = "255.255.255.0";
    ipc.name = "门口";
    ipc.mainStreamUrl = "rtsp://192.0.2.50/main";
    ipc.subStreamUrl = "rtsp://192.0.2.50/sub";
    ipc.manufactor = "maker";
    ipc.model = "m1";
    ipc.userName = "";
    ipc.password = "";
    ipc.isSupportPTZ = true;
    ipc.isOnline = false;
    ipc.check = true;
    return ipc;
}

sSignalInfo signalInfo()
{
    sSignalInfo s;
    s.clipEnable = true;
    s.streamURL = "rtsp://192.0.2.9/1";
    s.signalName = "HDMI 1";
    s.signalIP = "192.0.2.9";
    s.nodeName = "enc-9";
    s.signalID = 9001;
    s.sourceID = 9000;
    s.right = 2;
    s.signalType = 1;
    s.status = 2;
    s.srcWidth = 1920;
    s.srcHeight = 1080;
    s.clipX = 5;
    s.clipY = 6;
    s.clipW = 700;
    s.clipH = 400;
    s.audioType = 1;
    s.volume = 80;
    return s;
}

sKvmInfo kvm(bool withCells)
{
    sKvmInfo k;
    k.kvmID = 77;
    k.name = "KVM-1";
    k.column = 2;
    k.row = 1;
    if (withCells)
        k.vKvmBindInfo = {sKvmBindInfo{9002, 1}, sKvmBindInfo{0, 0}};
    return k;
}

sUserInfo user()
{
    sUserInfo u;
    u.userID = 12;
    u.username = "op";
    u.password = "s3cret";
    u.email = "op@example.org";
    u.phoneNumber = "123";
    u.lastLoginTime = "2026-01-01 08:00:00";
    u.createTime = "2025-12-01 08:00:00";
    u.description = "night shift";
    u.role = 2;
    u.state = 0;
    u.isCheck = true; // never sent
    return u;
}

sUserAllProfile profile()
{
    sUserAllProfile p;
    p.basicInfo = user();
    p.managerRights.scrnRights = 1;
    p.managerRights.IPCRights = 2;
    p.managerRights.deviceStatusRights = 3;
    p.managerRights.loginRights = false;
    p.kvmRights.pushRights = 0;
    p.addDefaultRights.signalRights = 1;
    p.addDefaultRights.kvmRights = 0;
    p.vScrnRights = {sScrnRights{101, "wall", 1}};
    p.vSeatRights = {sSeatRights{31, "seat", false}, sSeatRights{32, "seat2", true}};
    p.vSignalRights = {sSignalRights{9001, "sig", 2}};
    return p;
}

sSeatAllInfo seat(bool bound)
{
    sSeatAllInfo s;
    s.seatID = 31;
    s.seatName = "坐席1";
    s.rowCount = 2;
    s.colCount = 2;
    if (bound) {
        s.vSeatDecoderInfo = {sSeatDecoderInfo{17, 0}, sSeatDecoderInfo{0, 1}, sSeatDecoderInfo{-1, 2},
                              sSeatDecoderInfo{23, 3}};
    }
    return s;
}

CenterCtrlCmd command()
{
    CenterCtrlCmd c;
    c.cmdID = 5001;
    c.cmdName = "AC on";
    c.controlDevice = 17;
    c.cmdGroupID = 500;
    c.cmdType = 1;
    c.controlType = 1;
    c.destIP = "192.0.2.17";
    c.destPort = 4001;
    c.lanType = 1;
    c.destCom = 9600 + (qint64(8) << 32) + (qint64(2) << 36) + (qint64(1) << 38);
    c.dataType = 0;
    c.data = "A1B2";
    return c;
}

sPTZMotionInfo motion(bool status)
{
    sPTZMotionInfo m;
    m.accountInfo = sAccountPsw{"192.0.2.50", "admin", "pw"};
    m.pan = -1;
    m.tilt = 0;
    m.zoom = 0;
    m.stepLength = 60;
    m.status = status;
    return m;
}

const CScrnCtrlDataGen scrn;
const COtherCtrlDataGen other;
const CSeatCtrlDataGen seatGen;
const CUserCtrlDataGen userGen;
const CMatrixCtrlDataGen matrix;
const CDeviceCtrlDataGen device;
const CenterCtrlDataGen centerGen;
const OnvifIpcDataGen onvif;

QJsonValue parsed(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString() + QStringLiteral(" at ") + QString::number(parseError.offset);
        return QJsonValue();
    }
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

} // namespace

class tst_requestbodies : public QObject
{
    Q_OBJECT
private slots:
    void body_data();
    void body();
    void exactBytes_data();
    void exactBytes();
    void largeIdsKeepEveryDigit_data();
    void largeIdsKeepEveryDigit();
};

void tst_requestbodies::body_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");

    auto row = [](const char* name, int code, const Build& build, const char* expected) {
        QTest::newRow(name) << code << frameOf(build) << QByteArray(expected);
    };
    using std::placeholders::_1;

    // ---- screen groups, layouts, outputs ---------------------------------
    row("1501 getScrnList", 1501, [](QByteArray& d) { scrn.getScrnListDataGen(12, d); }, R"({"userID":12})");
    row("1554 getScrnBasicList", 1554, [](QByteArray& d) { scrn.getScrnBasicListDataGen(12, d); }, R"({"userID":12})");
    row("1502 getOneScrn", 1502, [](QByteArray& d) { scrn.getOneScrnDataGen(12, 101, d); }, R"({"userID":12,"scrnID":101})");
    row("1532 getScrnLayout", 1532, [](QByteArray& d) { scrn.getScrnLayoutDataGen(12, d); }, R"({"userID":12})");
    row("1532 getAllScrnLayoutInfo", 1532, [](QByteArray& d) { scrn.getAllScrnLayoutInfoGen(d); }, R"({})");
    row("1533 getOneScrnDecoderInfo", 1533, [](QByteArray& d) { scrn.getOneScrnDecoderInfoDataGen(101, d); }, R"({"scrnID":101})");
    row("1533 getSingleScrnDecoderInfo", 1533, [](QByteArray& d) { scrn.getSingleScrnDecoderInfoGen(101, d); }, R"({"scrnID":101})");
    row("1536 getSingleScrnOutputInfo", 1536, [](QByteArray& d) { scrn.getSingleScrnOutputInfoGen(101, d); }, R"({"scrnID":101})");
    row("1513 createSaveScrn", 1513, [](QByteArray& d) { scrn.createSaveScrnDataGen(layoutInfo(), d); },
        R"({"scrnID":101,"scrnName":"墙A","scrnType":0,"scrnWidth":3840,"scrnHeight":2160,"rowCount":2,
            "colCount":2,"horiSpace":4,"vertSpace":6,"backColor":4294967295,"frameRate":6000,
            "channelInfo":[{"index":1,"decoderID":17,"decoderIP":"192.0.2.17","x":0.5,"y":0,"w":1920,"h":1080.25},
                           {"index":2,"decoderID":18,"decoderIP":"192.0.2.18","x":1920.5,"y":0,"w":1919.5,"h":1080}]})");
    row("1513 no channels, 24 Hz", 1513,
        [](QByteArray& d) {
            sScrnLayoutInfo info;
            info.frameRate = 24;
            info.backColor = 0x00000001u;
            scrn.createSaveScrnDataGen(info, d);
        },
        R"({"scrnID":0,"scrnName":"","scrnType":0,"scrnWidth":0,"scrnHeight":0,"rowCount":0,"colCount":0,
            "horiSpace":0,"vertSpace":0,"backColor":1,"frameRate":2400,"channelInfo":[]})");
    row("1514 deleteScrn", 1514, [](QByteArray& d) { scrn.deleteScrnDataGen(12, 101, d); }, R"({"userID":12,"scrnID":101})");
    row("1515 clearScrn", 1515, [](QByteArray& d) { scrn.clearScrnDataGen(101, d); }, R"({"scrnID":101})");
    row("1549 outputMark", 1549, [](QByteArray& d) { scrn.outputMarkDataGen(101, false, d); }, R"({"scrnID":101,"show":false})");
    row("1548 outputTest start", 1548, [](QByteArray& d) { scrn.outputTestDataGen(101, true, 2, d); },
        R"({"scrnID":101,"start":true,"color":2})");
    row("1548 outputTest stop", 1548, [](QByteArray& d) { scrn.outputTestDataGen(101, false, 0, d); },
        R"({"scrnID":101,"start":false,"color":0})");
    row("1027 SetBlackoutParam", 1027, [](QByteArray& d) { scrn.SetBlackoutParamGen(17, 250, d); }, R"({"devID":17,"blackOut":250})");

    // ---- windows and split lines -----------------------------------------
    row("1522 createScrnWnd flat", 1522, [](QByteArray& d) { scrn.createScrnWndDataGen(101, window(501, 9001, 4), d); },
        R"({"scrnID":101,"wndID":501,"signalID":9001,"x":10,"y":20,"w":960,"h":540,"index":3,"layer":4,
            "isLocked":true,"keepRatio":false,"isAudioOutput":true,"isSvep":false,"contrastLine":true})");
    row("1523 deleteScrnWnd", 1523, [](QByteArray& d) { scrn.deleteScrnWndDataGen(sDeleteWndInfo{101, 501}, d); },
        R"({"scrnID":101,"wndID":501})");
    row("1524 moveScrnWnd", 1524,
        [](QByteArray& d) {
            sMoveWndInfo move;
            move.scrnID = 101;
            move.wndID = 501;
            move.postion = sPosition{-5, 6, 700, 300};
            scrn.moveScrnWndDataGen(move, d);
        },
        R"({"scrnID":101,"wndID":501,"x":-5,"y":6,"w":700,"h":300})");
    row("1525 setScrnWndLayer", 1525,
        [](QByteArray& d) { scrn.setScrnWndLayerDataGen(101, {sWndLayer{503, 3}, sWndLayer{501, 1}, sWndLayer{502, 2}}, d); },
        R"({"scrnID":101,"wndLayer":[{"wndID":503,"layer":3},{"wndID":501,"layer":1},{"wndID":502,"layer":2}]})");
    row("1525 no windows", 1525, [](QByteArray& d) { scrn.setScrnWndLayerDataGen(101, {}, d); }, R"({"scrnID":101,"wndLayer":[]})");
    row("1526 setScrnWndLock", 1526, [](QByteArray& d) { scrn.setScrnWndLockDataGen(501, true, d); }, R"({"wndID":501,"isLocked":true})");
    row("1550 replaceSignal", 1550, [](QByteArray& d) { scrn.replaceSignal(101, 501, 9002, d); },
        R"({"scrnID":101,"wndID":501,"signalID":9002})");
    row("1551 keepRatio", 1551, [](QByteArray& d) { scrn.SetScrnWndWHRatioLockDataGen(101, 501, true, d); },
        R"({"scrnID":101,"wndID":501,"keepRatio":true})");
    row("1555 SetVideoSvep", 1555, [](QByteArray& d) { scrn.SetVideoSvepDataGen(101, 501, true, false, d); },
        R"({"scrnID":101,"wndID":501,"isSvep":true,"contrastLine":false})");
    row("3048 SetAudioOutput off", 3048, [](QByteArray& d) { scrn.SetAudioOutputDataGen(101, 0, d); }, R"({"scrnID":101,"wndID":0})");
    row("1530 split lines, horizontal first", 1530,
        [](QByteArray& d) {
            sSplitLineInfo lines;
            lines.scrnID = 101;
            lines.type = 3; // never sent
            lines.customLine = {sCusSplitLine{1, 540}, sCusSplitLine{1, 1080}, sCusSplitLine{0, 960}};
            scrn.setScrnSplitLineDataGen(lines, d);
        },
        R"({"scrnID":101,"splitLine":[{"direction":1,"pos":540},{"direction":1,"pos":1080},{"direction":0,"pos":960}]})");
    row("1530 no lines", 1530,
        [](QByteArray& d) {
            sSplitLineInfo lines;
            lines.scrnID = 101;
            scrn.setScrnSplitLineDataGen(lines, d);
        },
        R"({"scrnID":101,"splitLine":[]})");

    // ---- presets, preset groups, loops -----------------------------------
    row("1503 getScrnSceneList", 1503, [](QByteArray& d) { scrn.getScrnSceneListDataGen(101, d); }, R"({"scrnID":101})");
    row("1505 openScene", 1505, [](QByteArray& d) { scrn.openSceneDataGen(101, 7001, d); }, R"({"scrnID":101,"sceneID":7001})");
    row("1506 saveScene", 1506, [](QByteArray& d) { scrn.saveSceneDataGen(101, scene(), d); },
        R"({"scrnID":101,"sceneID":7001,"name":"早班","saveOSD":true,"saveBasemap":false,
            "wndInfo":[{"wndID":501,"signalID":9001,"x":10,"y":20,"w":960,"h":540,"index":3,"layer":2,
                        "isLocked":true,"keepRatio":false,"isAudioOutput":true,"isSvep":false,"contrastLine":true}],
            "splitLine":[{"direction":1,"pos":540},{"direction":0,"pos":960}]})");
    row("1506 empty wall", 1506,
        [](QByteArray& d) {
            sScrnScene s;
            s.sceneID = 7002;
            s.name = "x";
            scrn.saveSceneDataGen(101, s, d);
        },
        R"({"scrnID":101,"sceneID":7002,"name":"x","saveOSD":false,"saveBasemap":false,"wndInfo":[],"splitLine":[]})");
    row("1508 deleteScene", 1508, [](QByteArray& d) { scrn.deleteSceneDataGen(7001, d); }, R"({"sceneID":7001})");
    row("1511 renameScene", 1511, [](QByteArray& d) { scrn.renameSceneDataGen(7001, "晚班", d); }, R"({"sceneID":7001,"name":"晚班"})");
    row("1531 createSceneGroup", 1531, [](QByteArray& d) { scrn.createSceneGroupDataGen(101, 8001, "G", d); },
        R"({"scrnID":101,"groupID":8001,"name":"G"})");
    row("1531 createSceneGroupGen", 1531, [](QByteArray& d) { scrn.createSceneGroupGen(8001, "G", d); }, R"({"groupID":8001,"name":"G"})");
    row("1510 deleteSceneGroup", 1510, [](QByteArray& d) { scrn.deleteSceneGroupDataGen(8001, d); }, R"({"groupID":8001})");
    row("1512 renameSceneGroup", 1512, [](QByteArray& d) { scrn.renameSceneGroupDataGen(8001, "", d); }, R"({"groupID":8001,"name":""})");
    row("1507 addSceneToGroup", 1507, [](QByteArray& d) { scrn.addSceneToGroupDataGen(7001, 8001, d); },
        R"({"sceneID":7001,"groupID":8001})");
    row("1545 removeScenefromGroup", 1545, [](QByteArray& d) { scrn.removeScenefromGroupDataGen(7001, 8001, d); },
        R"({"sceneID":7001,"groupID":8001})");
    row("1504 getScrnLoop", 1504, [](QByteArray& d) { scrn.getScrnLoopDataGen(101, d); }, R"({"scrnID":101})");
    row("1534 getSetScrnLoop", 1534, [](QByteArray& d) { scrn.getSetScrnLoop(101, loops(), d); },
        R"({"scrnID":101,"sceneLoop":[{"loopID":61,"name":"L1","speed":45,"scene":[7003,7001,9007199254740993]},
                                     {"loopID":62,"name":"L2","speed":30,"scene":[]}]})");
    row("1534 setScrnGroupLoop, no loops", 1534, [](QByteArray& d) { scrn.setScrnGroupLoopGen(101, {}, d); },
        R"({"scrnID":101,"sceneLoop":[]})");
    row("1546 stop loop", 1546, [](QByteArray& d) { scrn.setStartOpenLoopDataGen(101, 61, false, d); },
        R"({"scrnID":101,"loopID":61,"open":false})");
    row("1509 deleteSceneLoop", 1509, [](QByteArray& d) { scrn.deleteSceneLoopDataGen(61, d); }, R"({"loopID":61})");

    // ---- OSD and background pictures -------------------------------------
    row("1535 getScrnOSDList", 1535, [](QByteArray& d) { scrn.getScrnOSDListDataGen(101, d); }, R"({"scrnID":101})");
    row("1535 getScrnOSDListInfo", 1535, [](QByteArray& d) { scrn.getScrnOSDListInfoGen(101, d); }, R"({"scrnID":101})");
    row("1542 getScrnCurOSDEnableId", 1542, [](QByteArray& d) { scrn.getScrnCurOSDEnableIdGen(101, d); }, R"({"scrnID":101})");
    row("1521 getScrnOSD", 1521, [](QByteArray& d) { scrn.getScrnOSDDataGen(88, d); }, R"({"osdID":88})");
    row("1517 setScrnOSD, no signalID", 1517,
        [](QByteArray& d) {
            const sOSDParam osd = osdParam();
            scrn.setScrnOSDDataGen(&osd, d);
        },
        R"({"scrnID":101,"osdID":88,"enable":true,"osdName":"欢迎","content":"Hello \"wall\"","fontType":"Arial",
            "fontSize":64,"alignType":10,"bBold":true,"bItalic":false,"fontColor":4294901760,"backColor":4294967295,
            "alpha":200,"backType":1,"backScroll":1,"bAnimate":true,"direction":0,"speed":7,"x":1,"y":2,"w":1918,"h":148,
            "backPicName":"bg","backPicMD5":"0123456789abcdef0123456789abcdef","backPicFormat":3,"backPicWidth":640,
            "backPicHeight":80,"osdPicMD5":"fedcba9876543210fedcba9876543210"})");
    row("1537 setScrnOSDEnable", 1537, [](QByteArray& d) { scrn.setScrnOSDEnableDataGen(101, true, d); }, R"({"scrnID":101,"enable":true})");
    row("1518 applayScrnOSD", 1518, [](QByteArray& d) { scrn.applayScrnOSDDataGen(101, 88, d); }, R"({"scrnID":101,"osdID":88})");
    row("1516 deleteScrnOSD", 1516, [](QByteArray& d) { scrn.deleteScrnOSDDataGen(101, 88, d); }, R"({"scrnID":101,"osdID":88})");
    row("1538 getScrnBackPicture", 1538, [](QByteArray& d) { scrn.getScrnBackPictureDataGen(101, d); }, R"({"scrnID":101})");
    row("1528 querySameScrnBackPicture", 1528,
        [](QByteArray& d) { scrn.querySameScrnBackPictureDataGen(sQuerySameScrnPicInfo{101, "sky", "aa11"}, d); },
        R"({"scrnID":101,"fileName":"sky","md5":"aa11"})");
    row("1527 upload, no picture data", 1527,
        [](QByteArray& d) {
            sPicInfo pic;
            pic.srcWidth = 1024;
            pic.srcHeight = 768;
            pic.format = 0;
            pic.fileName = "sky";
            pic.picBuf = "iVBORw0KGgo=";
            pic.md5 = "aa11";
            pic.showType = 2;
            scrn.uploadScrnBackPictureDataGen(101, pic, d);
        },
        R"({"scrnID":101,"fileName":"sky","md5":"aa11","format":0,"width":1024,"height":768,"showType":2})");
    row("1529 deleteScrnBackPicture", 1529, [](QByteArray& d) { scrn.deleteScrnBackPictureDataGen("sky", "aa11", d); },
        R"({"fileName":"sky","md5":"aa11"})");
    row("1539 setScrnCurBackPic", 1539, [](QByteArray& d) { scrn.setScrnCurBackPicDataGen(101, "sky", "aa11", d); },
        R"({"scrnID":101,"fileName":"sky","MD5":"aa11"})");
    row("1540 setScrnBackPicShowType", 1540,
        [](QByteArray& d) {
            scrn.setScrnBackPicShowTypeDataGen(101, {sBackPicShowType{"aa11", "sky", 1}, sBackPicShowType{"bb22", "sea", 0}}, d);
        },
        R"({"scrnID":101,"picShowType":[{"MD5":"aa11","fileName":"sky","showType":1},{"MD5":"bb22","fileName":"sea","showType":0}]})");
    row("1540 no pictures", 1540, [](QByteArray& d) { scrn.setScrnBackPicShowTypeDataGen(101, {}, d); },
        R"({"scrnID":101,"picShowType":[]})");
    row("1541 setScrnBackPicEnable", 1541, [](QByteArray& d) { scrn.setScrnBackPicEnableDataGen(101, false, d); },
        R"({"scrnID":101,"backEnable":false})");
    row("1543 getScrnBackPicEnable", 1543, [](QByteArray& d) { scrn.getScrnBackPicEnableDataGen(101, d); }, R"({"scrnID":101})");
    row("1544 getScrnCurBackPic", 1544, [](QByteArray& d) { scrn.getScrnCurBackPicDataGen(101, d); }, R"({"scrnID":101})");

    // ---- seats -----------------------------------------------------------
    row("2006 getAllSeat", 2006, [](QByteArray& d) { seatGen.getAllSeatDataGen(d); }, R"({})");
    row("2018 creatSeat", 2018, [](QByteArray& d) { seatGen.creatSeatDataGen(31, 2, 3, "坐席1", d); },
        R"({"seatID":31,"seatName":"坐席1","rowCount":2,"colCount":3})");
    row("2019 deleteSeat", 2019, [](QByteArray& d) { seatGen.deleteSeatDataGen(12, 31, d); }, R"({"userID":12,"seatID":31})");
    row("2020 saveSeat skips unbound cells", 2020, [](QByteArray& d) { seatGen.saveSeatDataGen(seat(true), d); },
        R"({"seatID":31,"seatName":"坐席1","rowCount":2,"colCount":2,
            "decoderInfo":[{"decoderID":17,"index":0},{"decoderID":23,"index":3}]})");
    row("2020 saveSeat nothing bound", 2020, [](QByteArray& d) { seatGen.saveSeatDataGen(seat(false), d); },
        R"({"seatID":31,"seatName":"坐席1","rowCount":2,"colCount":2,"decoderInfo":[]})");
    row("2027 clearSeat", 2027, [](QByteArray& d) { seatGen.clearSeatDataGen(31, d); }, R"({"seatID":31})");

    // ---- signals, groups, lists ------------------------------------------
    row("3002 getSignalGroupInfo", 3002, [](QByteArray& d) { other.getSignalGroupInfoDataGen(12, d); }, R"({"userID":12})");
    row("1003 getIPCList", 1003, [](QByteArray& d) { other.getIPCListDataGen(12, d); }, R"({"userID":12})");
    row("3019 node lists, seats", 3019, [](QByteArray& d) { other.getUsedAndUnusedNodeInfoDataGen(true, d); }, R"({"mode":1})");
    row("3019 node lists, screens", 3019, [](QByteArray& d) { other.getUsedAndUnusedNodeInfoDataGen(false, d); }, R"({"mode":0})");
    row("3004 creatSignalGroup", 3004, [](QByteArray& d) { other.creatSignalGroupDataGen(601, "输入组", d); },
        R"({"groupID":601,"name":"输入组"})");
    row("3005 setSignalGroup", 3005,
        [](QByteArray& d) {
            sSignalGroupInfo g;
            g.groupID = 601;
            g.groupName = "not sent";
            g.vSignalID = {9002, 9001, 9002};
            other.setSignalGroupDataGen(g, d);
        },
        R"({"groupID":601,"signalInfo":[{"signalID":9002},{"signalID":9001},{"signalID":9002}]})");
    row("3005 empty group", 3005,
        [](QByteArray& d) {
            sSignalGroupInfo g;
            g.groupID = 601;
            other.setSignalGroupDataGen(g, d);
        },
        R"({"groupID":601,"signalInfo":[]})");
    row("3006 deleteSignalGroup", 3006, [](QByteArray& d) { other.deleteSignalGroupDataGen(601, d); }, R"({"groupID":601})");
    row("3026 renameSignalGroup", 3026, [](QByteArray& d) { other.renameSignalGroupDataGen(601, "", d); },
        R"({"groupID":601,"groupName":""})");
    row("3011 renameSignal", 3011, [](QByteArray& d) { other.renameSignalDataGen(9001, "Cam", d); }, R"({"signalID":9001,"name":"Cam"})");
    row("3017 setSignalInfo", 3017, [](QByteArray& d) { other.setSignalInfoDataGen(signalInfo(), d); },
        R"({"userID":0,"signalID":9001,"sourceID":9000,"nodeName":"enc-9","signalName":"HDMI 1","signalType":1,"status":2,
            "streamUrl":"rtsp://192.0.2.9/1","sourceWidth":1920,"sourceHeight":1080,"clipEnable":true,
            "x":5,"y":6,"w":700,"h":400,"audioType":1,"volume":80})");
    row("3028 setSignalVolume", 3028, [](QByteArray& d) { other.setSignalVolumeDataGen(9001, -3, d); }, R"({"signalID":9001,"volume":-3})");

    // ---- crop copies, signal OSD, camera signals -------------------------
    row("3007 setSignalClip new", 3007,
        [](QByteArray& d) {
            SignalClipInfo clip;
            clip.sourceSignalID = 9001;
            clip.copySignalId = 0;
            clip.name = "clip";
            clip.position = sPosition{-1, 2, 300, 200};
            other.setSignalClipDataGen(clip, d);
        },
        R"({"sourceSignalID":9001,"copySignalId":0,"name":"clip","x":-1,"y":2,"w":300,"h":200})");
    row("3027 DeleteAddClipSignal", 3027, [](QByteArray& d) { other.DeleteAddClipSignalDataGen(9005, d); }, R"({"signalID":9005})");
    row("3008 openSignalClipStream", 3008, [](QByteArray& d) { other.openSignalClipStreamDataGen(9005, d); }, R"({"signalID":9005})");
    row("3009 closeSignalClipStream", 3009, [](QByteArray& d) { other.closeSignalClipStreamDataGen(9005, d); }, R"({"signalID":9005})");
    row("3012 getSignalOSD", 3012, [](QByteArray& d) { other.getSignalOSDDataGen(9001, d); }, R"({"signalID":9001})");
    row("3013 setSignalOSD", 3013,
        [](QByteArray& d) {
            const sOSDParam osd = osdParam();
            other.setSignalOSDDataGen(&osd, d);
        },
        R"({"signalID":4242,"enable":true,"content":"Hello \"wall\"","fontType":"Arial","fontSize":64,"alignType":10,
            "bBold":true,"bItalic":false,"fontColor":4294901760.0,"backColor":4294967295.0,"alpha":200,"bAnimate":true,
            "backScroll":1,"direction":0,"speed":7,"backType":1,"x":1,"y":2,"w":1918,"h":148,"backPicFormat":3,
            "backPicWidth":640,"backPicHeight":80,"backPicName":"bg","backPicMD5":"0123456789abcdef0123456789abcdef",
            "osdPicMD5":"fedcba9876543210fedcba9876543210"})");
    row("3013 black text", 3013,
        [](QByteArray& d) {
            sOSDParam osd;
            osd.signalID = 9001;
            osd.fontColor = 0;
            other.setSignalOSDDataGen(&osd, d);
        },
        R"({"signalID":9001,"enable":false,"content":"","fontType":"Arial","fontSize":128,"alignType":1,
            "bBold":false,"bItalic":false,"fontColor":0,"backColor":4294967295,"alpha":255,"bAnimate":false,
            "backScroll":0,"direction":1,"speed":5,"backType":0,"x":0,"y":0,"w":1920,"h":150,"backPicFormat":0,
            "backPicWidth":0,"backPicHeight":0,"backPicName":"","backPicMD5":"","osdPicMD5":""})");
    row("3016 deleteSignalBackPicture", 3016, [](QByteArray& d) { other.deleteSignalBackPictureDataGen(9001, d); }, R"({"signalID":9001})");
    row("3025 setSignalOSDEnable", 3025, [](QByteArray& d) { other.setSignalOSDEnableDataGen(9001, false, d); },
        R"({"signalID":9001,"enable":false})");
    row("3020 createIpcSignal with mask", 3020, [](QByteArray& d) { other.createIpcSignalDataGen(camera(), d); },
        R"({"signalID":3301,"name":"门口","ip":"192.0.2.50","mask":"255.255.255.0","mainStreamUrl":"rtsp://192.0.2.50/main",
            "subStreamUrl":"rtsp://192.0.2.50/sub","protocolType":"rtsp","manufactor":"maker","model":"m1",
            "userName":"","password":"","isSupportPTZ":true})");
    row("3035 setIpcSignal without mask", 3035, [](QByteArray& d) { other.setIpcSignalDataGen(camera(), d); },
        R"({"signalID":3301,"name":"门口","ip":"192.0.2.50","mainStreamUrl":"rtsp://192.0.2.50/main",
            "subStreamUrl":"rtsp://192.0.2.50/sub","protocolType":"rtsp","manufactor":"maker","model":"m1",
            "userName":"","password":"","isSupportPTZ":true})");
    row("3021 deleteIpcSignal", 3021, [](QByteArray& d) { other.deleteIpcSignalDataGen(3301, d); }, R"({"signalID":3301})");

    // ---- bindings --------------------------------------------------------
    row("3022 getAudioVideoBindInfo", 3022, [](QByteArray& d) { other.getAudioVideoBindInfoDataGen(d); }, R"({})");
    row("3018 videoAudioBind", 3018, [](QByteArray& d) { other.videoAudioBindDataGen(sBindInfo{41, 42}, d); },
        R"({"videoEncoderID":41,"audioEncoderID":42})");
    row("3029 videoAudioUnbind", 3029, [](QByteArray& d) { other.videoAudioUnbindDataGen(41, d); }, R"({"videoEncoderID":41})");
    row("3023 resetVideoAudioBind", 3023, [](QByteArray& d) { other.resetVideoAudioBindDataGen(d); }, R"({})");
    row("3030 getKvmBindList", 3030, [](QByteArray& d) { other.getKvmBindListDataGen(d); }, R"({})");
    row("3031 createKvmBind, cells beside kvmInfo", 3031, [](QByteArray& d) { other.createKvmBindDataGen(kvm(true), d); },
        R"({"kvmInfo":{"kvmID":77,"name":"KVM-1","column":2,"row":1},
            "bindInfo":[{"signalID":9002,"index":1},{"signalID":0,"index":0}]})");
    row("3031 no cells", 3031, [](QByteArray& d) { other.createKvmBindDataGen(kvm(false), d); },
        R"({"kvmInfo":{"kvmID":77,"name":"KVM-1","column":2,"row":1},"bindInfo":[]})");
    row("3032 saveKvmBind flat", 3032, [](QByteArray& d) { other.saveKvmBindDataGen(kvm(true), d); },
        R"({"kvmID":77,"name":"KVM-1","column":2,"row":1,"bindInfo":[{"signalID":9002,"index":1},{"signalID":0,"index":0}]})");
    row("3033 deleteKvmBind", 3033, [](QByteArray& d) { other.deleteKvmBindDataGen(77, d); }, R"({"kvmID":77})");
    row("3034 renameKvmBind", 3034, [](QByteArray& d) { other.renameKvmBindDataGen(77, "KVM-2", d); }, R"({"kvmID":77,"name":"KVM-2"})");

    // ---- users and rights ------------------------------------------------
    row("501 getAllUserInfo", 501, [](QByteArray& d) { userGen.getAllUserInfoDataGen(d); }, R"({})");
    row("527 getSingleUserInfo", 527, [](QByteArray& d) { userGen.getSingleUserInfoDataGen(12, d); }, R"({"userID":12})");
    row("505 GetRightsInfo", 505, [](QByteArray& d) { userGen.GetRightsInfoDataGen(d); }, R"({})");
    row("506 DeleteUser", 506, [](QByteArray& d) { userGen.DeleteUserDataGen(1, {14, 13}, d); }, R"({"operatorID":1,"userID":[14,13]})");
    row("508 ResetUser, empty list", 508, [](QByteArray& d) { userGen.ResetUserDataGen(1, {}, d); }, R"({"operatorID":1,"userID":[]})");
    row("507 SetUserAndRights", 507, [](QByteArray& d) { userGen.SetUserAndRightsDataGen(1, profile(), d); },
        R"({"operatorID":1,
            "basicInfo":{"userID":12,"username":"op","password":"s3cret","role":2,"email":"op@example.org","phoneNumber":"123",
                         "state":0,"lastLoginTime":"2026-01-01 08:00:00","createTime":"2025-12-01 08:00:00",
                         "description":"night shift"},
            "KorvaneResRights":{"scrnRights":1,"matrixRights":0,"centerCtrlRights":0,"ipcCtrlRights":0,"signalRights":0,
                                "IPCRights":2,"scrnCtrlRights":0,"kvmCtrlRights":0,"permissionRights":0,
                                "deviceStatusRights":3,"loginRights":false},
            "KVMResRights":{"screenRights":1,"pushRights":0,"collaborationRights":1,"settingsRights":1},
            "AddDefaultRights":{"scrnRights":0,"signalRights":1,"kvmRights":0},
            "scrnRight":[{"scrnID":101,"rights":1}],
            "seatRight":[{"seatID":31,"loginRights":0},{"seatID":32,"loginRights":1}],
            "signalRight":[{"signalID":9001,"rights":2}]})");
    row("507 no device rights", 507, [](QByteArray& d) { userGen.SetUserAndRightsDataGen(1, sUserAllProfile(), d); },
        R"({"operatorID":1,
            "basicInfo":{"userID":0,"username":"","password":"","role":3,"email":"","phoneNumber":"","state":1,
                         "lastLoginTime":"","createTime":"","description":""},
            "KorvaneResRights":{"scrnRights":0,"matrixRights":0,"centerCtrlRights":0,"ipcCtrlRights":0,"signalRights":0,
                                "IPCRights":0,"scrnCtrlRights":0,"kvmCtrlRights":0,"permissionRights":0,
                                "deviceStatusRights":0,"loginRights":true},
            "KVMResRights":{"screenRights":1,"pushRights":1,"collaborationRights":1,"settingsRights":1},
            "AddDefaultRights":{"scrnRights":0,"signalRights":0,"kvmRights":1},
            "scrnRight":[],"seatRight":[],"signalRight":[]})");
    row("509 SetUserInfo", 509, [](QByteArray& d) { userGen.SetUserInfoDataGen(1, user(), d); },
        R"({"operatorID":1,
            "basicInfo":{"userID":12,"username":"op","password":"s3cret","role":2,"email":"op@example.org","phoneNumber":"123",
                         "state":0,"lastLoginTime":"2026-01-01 08:00:00","createTime":"2025-12-01 08:00:00",
                         "description":"night shift"}})");

    // ---- matrix ----------------------------------------------------------
    row("2501 videoMatrixSwitch", 2501, [](QByteArray& d) { matrix.videoMatrixSwitchDataGen(sVideoMatrixInfo{17, 9001}, d); },
        R"({"decoderID":17,"signalID":9001})");
    row("2502 audioMatrixSwitch", 2502, [](QByteArray& d) { matrix.audioMatrixSwitchDataGen(sAudioMatrixInfo{17, 41}, d); },
        R"({"decoderID":17,"encoderID":41})");
    row("2503 setVideoMatrixScene", 2503,
        [](QByteArray& d) { matrix.setVideoMatrixSceneDataGen(2601, "矩阵", {sVideoMatrixInfo{18, 9002}, sVideoMatrixInfo{17, 9001}}, d); },
        R"({"sceneID":2601,"sceneName":"矩阵","videoMatrix":[{"decoderID":18,"signalID":9002},{"decoderID":17,"signalID":9001}]})");
    row("2503 no routes", 2503, [](QByteArray& d) { matrix.setVideoMatrixSceneDataGen(2601, "m", {}, d); },
        R"({"sceneID":2601,"sceneName":"m","videoMatrix":[]})");
    row("2504 setAudioMatrixScene", 2504, [](QByteArray& d) { matrix.setAudioMatrixSceneDataGen(2602, "a", {sAudioMatrixInfo{17, 41}}, d); },
        R"({"sceneID":2602,"sceneName":"a","audioMatrix":[{"decoderID":17,"encoderID":41}]})");
    row("2513 getVideoMatrixNodeInfo", 2513, [](QByteArray& d) { matrix.getVideoMatrixNodeInfoDataGen(d); }, R"({})");
    row("2505 getVideoMatrixScene", 2505, [](QByteArray& d) { matrix.getVideoMatrixSceneDataGen(d); }, R"({})");
    row("2506 getAudioMatrixScene", 2506, [](QByteArray& d) { matrix.getAudioMatrixSceneDataGen(d); }, R"({})");
    row("2507 applyVideoMatrixScene", 2507, [](QByteArray& d) { matrix.applyVideoMatrixSceneDataGen(2601, d); }, R"({"sceneID":2601})");
    row("2508 applyAudioMatrixScene", 2508, [](QByteArray& d) { matrix.applyAudioMatrixSceneDataGen(2602, d); }, R"({"sceneID":2602})");
    row("2511 clearVideoMatrixOutput", 2511, [](QByteArray& d) { matrix.clearVideoMatrixOutputDataGen(d); }, R"({})");
    row("2514 UnbindSingleVideoMatrixOutput", 2514, [](QByteArray& d) { matrix.UnbindSingleVideoMatrixOutputDataGen(17, d); },
        R"({"decoderID":17})");
    row("2509 deleteMatrixScene", 2509, [](QByteArray& d) { matrix.deleteMatrixSceneDataGen(2601, d); }, R"({"sceneID":2601})");
    row("2510 renameMatrixScene", 2510, [](QByteArray& d) { matrix.renameMatrixSceneDataGen(2601, "n", d); },
        R"({"sceneID":2601,"sceneName":"n"})");

    // ---- device lists and central control --------------------------------
    row("1001 getDecoder", 1001, [](QByteArray& d) { device.getDecoderDataGen(d); }, R"({})");
    row("1002 getEncoder", 1002, [](QByteArray& d) { device.getEncoderDataGen(d); }, R"({})");
    row("1010 getDeviceNode", 1010, [](QByteArray& d) { device.getDeviceNodeDataGen(d); }, R"({})");
    row("5601 SetCenterCtrlCmd", 5601, [](QByteArray& d) { centerGen.SetCenterCtrlCmdDataGen(command(), d); },
        R"({"cmdID":5001,"cmdName":"AC on","controlDevice":17,"cmdGroupID":500,"cmdType":1,"controlType":1,
            "destIP":"192.0.2.17","destPort":4001,"lanType":1,"destCom":446676608384,"dataType":0,"data":"A1B2"})");
    row("5602 DeleteCenterCtrlCmd, empty", 5602, [](QByteArray& d) { centerGen.DeleteCenterCtrlCmdDataGen({}, d); }, R"({"cmdIDArray":[]})");
    row("5603 CreateCmdGroup", 5603, [](QByteArray& d) { centerGen.CreateCmdGroupDataGen(CenterCtrlCmdGroup{500, "空调"}, d); },
        R"({"groupID":500,"groupName":"空调"})");
    row("5604 DeleteCtrlCmdGroup", 5604, [](QByteArray& d) { centerGen.DeleteCtrlCmdGroupDataGen(500, d); }, R"({"groupID":500})");
    row("5605 RenameCmdGroup", 5605, [](QByteArray& d) { centerGen.RenameCmdGroupDataGen(CenterCtrlCmdGroup{500, "AC"}, d); },
        R"({"groupID":500,"groupName":"AC"})");
    row("5606 GetCmdGroupList", 5606, [](QByteArray& d) { centerGen.GetCmdGroupListDataGen(d); }, R"({})");
    row("5607 GetCmdFromGroupID", 5607, [](QByteArray& d) { centerGen.GetCmdFromGroupIDDataGen(500, d); }, R"({"groupID":500})");
    row("5608 SendCenterCtrlCmd in order", 5608, [](QByteArray& d) { centerGen.SendCenterCtrlCmdDataGen({7, 3, 9}, d); },
        R"({"cmdIDArray":[7,3,9]})");

    // ---- ONVIF cameras ---------------------------------------------------
    row("2801 ScanOnvifIpc, no segments", 2801, [](QByteArray& d) { onvif.ScanOnvifIpcDataGen(QString(), QString(), 0, d); },
        R"({"firstIp":"","netmask":"","netSegmentNum":0})");
    row("2801 ScanOnvifIpc", 2801,
        [](QByteArray& d) { onvif.ScanOnvifIpcDataGen(QStringLiteral("192.0.2.1"), QStringLiteral("255.255.255.0"), 3, d); },
        R"({"firstIp":"192.0.2.1","netmask":"255.255.255.0","netSegmentNum":3})");
    row("2802 InputAccountPsw, empty password", 2802,
        [](QByteArray& d) { onvif.InputAccountPswDataGen(sAccountPsw{"192.0.2.50", "admin", ""}, d); },
        R"({"ip":"192.0.2.50","username":"admin","password":""})");
    row("2803 SetPtzMotion, no status", 2803, [](QByteArray& d) { onvif.SetPtzMotionDataGen(motion(true), d); },
        R"({"ip":"192.0.2.50","username":"admin","password":"pw","pan":-1,"tilt":0,"zoom":0,"stepLength":60})");
    row("2804 SetKeepMotion with status", 2804, [](QByteArray& d) { onvif.SetKeepMotionStepDataGen(motion(true), d); },
        R"({"ip":"192.0.2.50","username":"admin","password":"pw","pan":-1,"tilt":0,"zoom":0,"stepLength":60,"status":true})");
    row("2804 stop", 2804,
        [](QByteArray& d) {
            sPTZMotionInfo stop = motion(false);
            stop.pan = 0;
            onvif.SetKeepMotionStepDataGen(stop, d);
        },
        R"({"ip":"192.0.2.50","username":"admin","password":"pw","pan":0,"tilt":0,"zoom":0,"stepLength":60,"status":false})");
    row("2805 RestoreMotionStep", 2805, [](QByteArray& d) { onvif.RestoreMotionStepDataGen(sAccountPsw{"192.0.2.50", "admin", "pw"}, d); },
        R"({"ip":"192.0.2.50","username":"admin","password":"pw"})");
}

void tst_requestbodies::body()
{
    QFETCH(int, code);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);

    // Header: code, sub code 0, whole length, version, JSON type, zero reserve.
    QVERIFY(frame.size() >= kFrameHeaderSize);
    QCOMPARE(FrameHeader::code(frame.constData()), code);
    QCOMPARE(qFromLittleEndian<quint16>(frame.constData() + 2), quint16(0));
    QCOMPARE(FrameHeader::frameLength(frame.constData()), quint32(frame.size()));
    QCOMPARE(quint8(frame.at(8)), quint8(0x11));
    QCOMPARE(quint8(frame.at(9)), quint8(0));
    QCOMPARE(frame.mid(10, 8), QByteArray(8, '\0'));

    const QByteArray body = frame.mid(kFrameHeaderSize);
    QString error;
    const QJsonValue actual = parsed(body, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(actual.isObject());
    const QJsonValue want = parsed(expected, &error);
    QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("expected text: ") + error));
    if (actual != want) {
        qWarning().noquote() << "actual:  " << QJsonDocument(actual.toObject()).toJson(QJsonDocument::Compact);
        qWarning().noquote() << "expected:" << QJsonDocument(want.toObject()).toJson(QJsonDocument::Compact);
    }
    QCOMPARE(actual, want);

    // Integers never go out with a fraction or an exponent: only the channel
    // rectangles of 1513 carry real numbers.
    if (code != host_createSave_scrn) {
        QRegularExpression nonInteger(QStringLiteral(R"(:\s*-?[0-9]+[.eE])"));
        QVERIFY2(!nonInteger.match(QString::fromUtf8(body)).hasMatch(), body.constData());
    }
}

void tst_requestbodies::exactBytes_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("2006 empty object") << frameOf([](QByteArray& d) { seatGen.getAllSeatDataGen(d); }) << QByteArray("{\n}\n");

    QTest::newRow("1513 frame rate and real rectangles")
        << frameOf([](QByteArray& d) { scrn.createSaveScrnDataGen(layoutInfo(), d); })
        << QByteArray("{\n"
                      "    \"backColor\": 4294967295,\n"
                      "    \"channelInfo\": [\n"
                      "        {\n"
                      "            \"decoderID\": 17,\n"
                      "            \"decoderIP\": \"192.0.2.17\",\n"
                      "            \"h\": 1080.25,\n"
                      "            \"index\": 1,\n"
                      "            \"w\": 1920,\n"
                      "            \"x\": 0.5,\n"
                      "            \"y\": 0\n"
                      "        },\n"
                      "        {\n"
                      "            \"decoderID\": 18,\n"
                      "            \"decoderIP\": \"192.0.2.18\",\n"
                      "            \"h\": 1080,\n"
                      "            \"index\": 2,\n"
                      "            \"w\": 1919.5,\n"
                      "            \"x\": 1920.5,\n"
                      "            \"y\": 0\n"
                      "        }\n"
                      "    ],\n"
                      "    \"colCount\": 2,\n"
                      "    \"frameRate\": 6000,\n"
                      "    \"horiSpace\": 4,\n"
                      "    \"rowCount\": 2,\n"
                      "    \"scrnHeight\": 2160,\n"
                      "    \"scrnID\": 101,\n"
                      "    \"scrnName\": \"\xE5\xA2\x99" "A\",\n"
                      "    \"scrnType\": 0,\n"
                      "    \"scrnWidth\": 3840,\n"
                      "    \"vertSpace\": 6\n"
                      "}\n");

    QTest::newRow("3031 bindInfo beside kvmInfo, empty array")
        << frameOf([](QByteArray& d) { other.createKvmBindDataGen(kvm(false), d); })
        << QByteArray("{\n"
                      "    \"bindInfo\": [\n"
                      "    ],\n"
                      "    \"kvmInfo\": {\n"
                      "        \"column\": 2,\n"
                      "        \"kvmID\": 77,\n"
                      "        \"name\": \"KVM-1\",\n"
                      "        \"row\": 1\n"
                      "    }\n"
                      "}\n");

    // Ids beyond 2^53 keep every digit, at the top level, in arrays and nested.
    QTest::newRow("ids beyond 2^53")
        << frameOf([](QByteArray& d) {
               sSceneLoop loop;
               loop.loopID = std::numeric_limits<qint64>::max();
               loop.name = "{\"$exactInteger\": \"1\"}"; // text that looks like the placeholder stays text
               loop.speed = 30;
               loop.vSceneID = {9007199254740993LL, std::numeric_limits<qint64>::min(), 9007199254740992LL};
               scrn.getSetScrnLoop(-9007199254740995LL, {loop}, d);
           })
        << QByteArray("{\n"
                      "    \"sceneLoop\": [\n"
                      "        {\n"
                      "            \"loopID\": 9223372036854775807,\n"
                      "            \"name\": \"{\\\"$exactInteger\\\": \\\"1\\\"}\",\n"
                      "            \"scene\": [\n"
                      "                9007199254740993,\n"
                      "                -9223372036854775808,\n"
                      "                9007199254740992\n"
                      "            ],\n"
                      "            \"speed\": 30\n"
                      "        }\n"
                      "    ],\n"
                      "    \"scrnID\": -9007199254740995\n"
                      "}\n");

    QTest::newRow("5601 destCom packing")
        << frameOf([](QByteArray& d) {
               CenterCtrlCmd cmd = command();
               cmd.destCom = std::numeric_limits<qint64>::max() - 1; // beyond what a double holds
               centerGen.SetCenterCtrlCmdDataGen(cmd, d);
           })
        << QByteArray("{\n"
                      "    \"cmdGroupID\": 500,\n"
                      "    \"cmdID\": 5001,\n"
                      "    \"cmdName\": \"AC on\",\n"
                      "    \"cmdType\": 1,\n"
                      "    \"controlDevice\": 17,\n"
                      "    \"controlType\": 1,\n"
                      "    \"data\": \"A1B2\",\n"
                      "    \"dataType\": 0,\n"
                      "    \"destCom\": 9223372036854775806,\n"
                      "    \"destIP\": \"192.0.2.17\",\n"
                      "    \"destPort\": 4001,\n"
                      "    \"lanType\": 1\n"
                      "}\n");
}

void tst_requestbodies::exactBytes()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, body);
    QCOMPARE(frame.mid(kFrameHeaderSize), body);
    QCOMPARE(FrameHeader::frameLength(frame.constData()), quint32(kFrameHeaderSize + body.size()));
}

// An id beyond 2^53 in every id place of a body, at every nesting: each one
// must reach the wire with all its digits (a double would round it), and
// fields that a body leaves out must not show up.
namespace {
constexpr qint64 kBigId = 4611686018427387905LL; // 2^62 + 1
}

void tst_requestbodies::largeIdsKeepEveryDigit_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("occurrences");

    auto row = [](const char* name, const Build& build, int occurrences) {
        QTest::newRow(name) << frameOf(build) << occurrences;
    };
    const qint64 K = kBigId;

    row("1513 group and channel decoders", [K](QByteArray& d) {
        sScrnLayoutInfo info = layoutInfo();
        info.scrnID = K;
        info.vChannelInfo[0].decoderID = K;
        info.vChannelInfo[1].decoderID = K;
        scrn.createSaveScrnDataGen(info, d);
    }, 3);
    row("1522 window beside its group", [K](QByteArray& d) { scrn.createScrnWndDataGen(K, window(K, K, 1), d); }, 3);
    row("1525 layers", [K](QByteArray& d) { scrn.setScrnWndLayerDataGen(K, {sWndLayer{K, 1}, sWndLayer{K, 2}}, d); }, 3);
    row("1506 preset with windows", [K](QByteArray& d) {
        sScrnScene s = scene();
        s.sceneID = K;
        s.vWndInfo = {window(K, K, 1)};
        scrn.saveSceneDataGen(K, s, d);
    }, 4);
    row("1517 screen caption without signalID", [K](QByteArray& d) {
        sOSDParam osd = osdParam();
        osd.scrnID = K;
        osd.osdID = K;
        osd.signalID = K;
        scrn.setScrnOSDDataGen(&osd, d);
    }, 2);
    row("3013 signal caption without osdID and scrnID", [K](QByteArray& d) {
        sOSDParam osd = osdParam();
        osd.scrnID = K;
        osd.osdID = K;
        osd.signalID = K;
        other.setSignalOSDDataGen(&osd, d);
    }, 1);
    row("3005 group members", [K](QByteArray& d) {
        sSignalGroupInfo g;
        g.groupID = K;
        g.vSignalID = {K, K};
        other.setSignalGroupDataGen(g, d);
    }, 3);
    row("3007 crop copy", [K](QByteArray& d) {
        SignalClipInfo clip;
        clip.sourceSignalID = K;
        clip.copySignalId = K;
        other.setSignalClipDataGen(clip, d);
    }, 2);
    row("3017 signal and source", [K](QByteArray& d) {
        sSignalInfo s = signalInfo();
        s.signalID = K;
        s.sourceID = K;
        other.setSignalInfoDataGen(s, d);
    }, 2);
    row("3018 encoders", [K](QByteArray& d) { other.videoAudioBindDataGen(sBindInfo{K, K}, d); }, 2);
    row("3020 camera", [K](QByteArray& d) {
        sIPCInfo ipc = camera();
        ipc.signalID = K;
        other.createIpcSignalDataGen(ipc, d);
    }, 1);
    row("3031 nested header and cells", [K](QByteArray& d) {
        sKvmInfo k = kvm(true);
        k.kvmID = K;
        k.vKvmBindInfo[0].signalID = K;
        other.createKvmBindDataGen(k, d);
    }, 2);
    row("3032 flat header and cells", [K](QByteArray& d) {
        sKvmInfo k = kvm(true);
        k.kvmID = K;
        k.vKvmBindInfo[0].signalID = K;
        other.saveKvmBindDataGen(k, d);
    }, 2);
    row("201 picture owner", [K](QByteArray& d) {
        PicPackInfo pack;
        pack.id = K;
        other.SendPicDataGen(pack, d);
    }, 1);
    row("2019 user and seat", [K](QByteArray& d) { seatGen.deleteSeatDataGen(K, K, d); }, 2);
    row("2020 seat and bound cells", [K](QByteArray& d) {
        sSeatAllInfo s = seat(true);
        s.seatID = K;
        s.vSeatDecoderInfo[0].decoderID = K;
        seatGen.saveSeatDataGen(s, d);
    }, 2);
    row("506 operator and users", [K](QByteArray& d) { userGen.DeleteUserDataGen(K, {K, K}, d); }, 3);
    row("507 operator, user and item rights", [K](QByteArray& d) {
        sUserAllProfile p = profile();
        p.basicInfo.userID = K;
        p.vScrnRights[0].scrnID = K;
        p.vSeatRights[0].seatID = K;
        p.vSignalRights[0].signalID = K;
        userGen.SetUserAndRightsDataGen(K, p, d);
    }, 5);
    row("509 operator and user", [K](QByteArray& d) {
        sUserInfo u = user();
        u.userID = K;
        userGen.SetUserInfoDataGen(K, u, d);
    }, 2);
    row("2503 scene and routes", [K](QByteArray& d) { matrix.setVideoMatrixSceneDataGen(K, "m", {sVideoMatrixInfo{K, K}}, d); }, 3);
    row("2504 audio scene and routes", [K](QByteArray& d) { matrix.setAudioMatrixSceneDataGen(K, "a", {sAudioMatrixInfo{K, K}}, d); }, 3);
    row("5601 command ids", [K](QByteArray& d) {
        CenterCtrlCmd c = command();
        c.cmdID = K;
        c.controlDevice = K;
        c.cmdGroupID = K;
        centerGen.SetCenterCtrlCmdDataGen(c, d);
    }, 3);
    row("5608 command list", [K](QByteArray& d) { centerGen.SendCenterCtrlCmdDataGen({K, 3, K}, d); }, 2);
    row("5603 group", [K](QByteArray& d) { centerGen.CreateCmdGroupDataGen(CenterCtrlCmdGroup{K, "g"}, d); }, 1);
}

void tst_requestbodies::largeIdsKeepEveryDigit()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, occurrences);

    const QByteArray body = frame.mid(kFrameHeaderSize);
    QString error;
    QVERIFY2(parsed(body, &error).isObject(), qPrintable(error));
    QVERIFY2(!body.contains("exactInteger"), body.constData());
    QCOMPARE(body.count(QByteArray::number(kBigId)), occurrences);
    // Through a double the id would round to 2^62.
    QVERIFY2(!body.contains("4611686018427387904"), body.constData());
}

QTEST_GUILESS_MAIN(tst_requestbodies)
#include "tst_requestbodies.moc"
