#pragma once
// Plain protocol records: what reply parsers fill, stores and pages keep and
// request builders read. Value types only; ids are signed 64-bit (0 = none),
// text is UTF-8 bytes unless a field is QString, lists keep received order,
// colours are 0xAARRGGBB. Fields the manager always fills before use start
// at 0 rather than indeterminate, so a record is never read uninitialised.

#include "commonDefine.h"
#include "cprotocolDefine.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <cstring>
#include <string>
#include <vector>

// ===========================================================================
// Screens, windows, presets and OSD
// ===========================================================================

// One guide line over a wall.
struct sCusSplitLine
{
    int direction = e_direct_vert; // ESplitelineDirect
    int pos = 0;                   // x of a vertical line, y of a horizontal one
};

// One window on a screen group.
struct sScrnWndInfo
{
    qint64 wndID = 0;
    qint64 signalID = 0;
    sPosition position;
    int index = 0; // number within its screen group, from 1
    int wndLayer = 0;
    bool bLocked = false;
    bool keepRatio = false;
    bool isAudioOutput = false;
    bool isSvep = false;
    bool contrastLine = false;
};

// One screen group as the workspace shows it.
struct sScrnInfo
{
    qint64 scrnID = 0;
    std::string name;
    int width = 0;
    int height = 0;
    int horiSpace = 0;
    int vertSpace = 0;
    int rights = e_all_right; // ERights
    bool osdEnable = false;
    bool bgPicEnable = false;
    qint64 curOSDID = 0;
    qint64 loopID = 0;
    std::vector<sCusSplitLine> vLineInfo;
    std::vector<sScrnWndInfo> vScrnWndInfo;
};

struct sScrnInfoList
{
    std::vector<sScrnInfo> vScrnInfo;
};

// Guide lines of one screen group as sent: horizontal lines first.
struct sSplitLineInfo
{
    qint64 scrnID = 0;
    int type = 0; // left 0 and not sent
    std::vector<sCusSplitLine> customLine;
};

struct sCreateScrnWnd
{
    std::string streamAudioURL;
};

struct sDeleteWndInfo
{
    qint64 scrnID = 0;
    qint64 wndID = 0;
};

struct sMoveWndInfo
{
    qint64 scrnID = 0;
    qint64 wndID = 0;
    sPosition postion; // spelled as the rest of the program knows it
};

struct sWndLayer
{
    qint64 wndID = 0;
    int layer = 0;
};

// One saved preset of a screen group.
struct sScrnScene
{
    qint64 sceneID = 0;
    std::string name;
    bool isSaveOsd = false;
    bool isSavePic = false;
    std::vector<sScrnWndInfo> vWndInfo;
    std::vector<sCusSplitLine> vSplitLine;
};

struct sSceneGroup
{
    qint64 groupID = 0;
    std::string groupName;
    std::vector<qint64> vSceneID;
};

struct sScrnSceneList
{
    std::vector<sSceneGroup> vSceneGroup;
    std::vector<sScrnScene> vScrnScene;
};

// A preset loop: recalls its presets one after the other.
struct sSceneLoop
{
    qint64 loopID = 0;
    std::string name;
    int speed = 30; // seconds per preset
    std::vector<qint64> vSceneID;
};

struct sSceneLoopList
{
    std::vector<sSceneLoop> vSceneLoop;
};

// One row of the preset lists of the loop dialog.
struct SItemData
{
    qint64 itemID = -1;
    QString name;
    bool isCheck = false;
};

// State of a running loop, pushed whenever it moves on.
struct sScrnLoopScene
{
    qint64 scrnID = 0;
    qint64 loopID = 0;
    qint64 sceneID = 0;
};

// One channel of a screen group: the wall rectangle one output node shows.
struct sChannelInfo
{
    int index = 0;
    qint64 decoderID = 0;
    std::string decoderIP;
    double x = 0;
    double y = 0;
    double w = 1920;
    double h = 1080;
};

// Definition of one screen group as the settings page edits it.
struct sScrnLayoutInfo
{
    qint64 scrnID = 0;
    int scrnType = 0; // 0 free channel rectangles, 1 splice of equal cells
    std::string scrnName;
    int scrnWidth = 0;
    int scrnHeight = 0;
    int rowCount = 0;
    int colCount = 0;
    int horiSpace = 0;
    int vertSpace = 0;
    quint32 backColor = 0xFFFFFFFFu;
    int frameRate = 60; // hertz
    std::vector<sChannelInfo> vChannelInfo;
};

struct sScrnLayoutInfoList
{
    std::vector<sScrnLayoutInfo> vScrnLayoutInfoList;
};

// Where one output node sits on its screen group.
struct sOutputPosi
{
    qint64 decoderID = 0;
    std::string decoderIP;
    int outputX = 0;
    int outputY = 0;
    int outputWidth = 1920;
    int outputHeight = 1080;
    float frameRate = 0;
};

struct sOutputInfo
{
    qint64 decoderID = 0;
    sOutputPosi outputPosi;
    float frameRate = 0;
};

struct sSingleScrnOutputInfo
{
    qint64 scrnID = 0;
    std::vector<sOutputInfo> vOutputInfo;
};

// One OSD caption, of a screen group or of an input signal.
struct sOSDParam
{
    qint64 signalID = 0;
    qint64 osdID = 0;
    bool enable = false;
    std::string osdName;
    qint64 scrnID = 0;
    std::string content;
    std::string fontType = "Arial";
    int fontSize = 128;
    // Bits numbered by EAlignType; the first horizontal bit set counts,
    // without the vertical-centre bit the text sits at the top.
    int alignType = 1 << e_align_left;
    bool bBold = false;
    bool bItalic = false;
    quint32 fontColor = 0xFFFF0000u; // opaque red
    quint32 backColor = 0xFFFFFFFFu; // opaque white
    std::string backPicName;
    std::string backPicMD5;
    std::string osdPicMD5;
    int alpha = 255;
    int backScroll = 0;
    bool bAnimate = false;
    int backType = e_pure_color;        // EOSDPicType
    int direction = e_run_right2left;   // ERunDirection
    int speed = 5;
    int x = 0;
    int y = 0;
    int w = 1920;
    int h = 150;
    int backPicFormat = 0;
    int backPicWidth = 0;
    int backPicHeight = 0;
};

// An OSD together with its background picture (Base64 text).
struct sScrnOSDWithPic
{
    sOSDParam scrnOSD;
    std::string backPic;
};

struct sScrnOSDBasic
{
    qint64 osdID = 0;
    std::string osdName;
};

struct sScrnOSDList
{
    qint64 scrnID = 0;
    std::vector<sScrnOSDBasic> vOSDBasicInfo;
};

struct sScrnCurOSDInfo
{
    qint64 scrnID = 0;
    qint64 osdID = 0;
    bool enable = false;
};

struct sScrnCurBgpicEnable
{
    qint64 scrnID = 0;
    bool enable = false;
};

// One picture; picBuf holds Base64 text where a reply carries it.
struct sPicInfo
{
    int srcWidth = 0;
    int srcHeight = 0;
    int format = 0;
    std::string fileName; // without folder and extension
    std::string picBuf;
    std::string md5;
    int showType = e_show_full; // EBkPicShowType
};

struct sScrnBkPicData
{
    sPicInfo picInfo;
    int showType = e_show_full; // EBkPicShowType
};

struct sScrnBkPic
{
    qint64 scrnID = 0;
    std::vector<sScrnBkPicData> vPicData;
};

struct sBackPicShowType
{
    std::string MD5;
    std::string fileName;
    int showType = e_show_full;
};

struct sQuerySameScrnPicInfo
{
    qint64 scrnID = 0;
    std::string fileName;
    std::string MD5;
};

// One packet of a picture upload (code 201).
struct PicPackInfo
{
    qint64 id = 0; // owner: screen group, OSD or signal
    std::string md5;
    std::string data; // this packet's Base64 slice
    int picFunc = e_scrn_basemap; // EOSDFuncPicType
    int packIndex = 0;
    int packCount = 0;
    QByteArray base64Buf; // whole picture while uploading; never sent
};

// The manager's request (202) to send some packets again.
struct PicRepackInfo
{
    qint64 id = 0;
    std::string md5;
    int picFunc = e_scrn_basemap;
    int protocalType = 0;
    int repackCount = 0;
    std::vector<int> repackIndex; // empty: the picture arrived whole
};

// ===========================================================================
// Signals, cameras and device nodes
// ===========================================================================

// One input signal (an encoder input, or a clip cut from one).
struct sSignalInfo
{
    bool clipEnable = false;
    std::string streamURL;
    std::string signalName;
    std::string signalIP;
    std::string nodeName;
    qint64 signalID = 0;
    qint64 sourceID = 0; // the signal a clip was cut from; 0 for a main signal
    int right = e_all_right;
    int signalType = 0; // 0 HDMI, 1 DP, 2 DVI, 3 IP camera
    int status = e_unLink; // ESignalState
    int srcWidth = 0;
    int srcHeight = 0;
    int clipX = 0;
    int clipY = 0;
    int clipW = 0;
    int clipH = 0;
    int audioType = 0;
    int volume = 0;

    // Every field takes part: the stores use it to see whether a signal changed.
    bool operator==(const sSignalInfo& o) const
    {
        return clipEnable == o.clipEnable && streamURL == o.streamURL && signalName == o.signalName
               && signalIP == o.signalIP && nodeName == o.nodeName && signalID == o.signalID
               && sourceID == o.sourceID && right == o.right && signalType == o.signalType
               && status == o.status && srcWidth == o.srcWidth && srcHeight == o.srcHeight
               && clipX == o.clipX && clipY == o.clipY && clipW == o.clipW && clipH == o.clipH
               && audioType == o.audioType && volume == o.volume;
    }
    bool operator!=(const sSignalInfo& o) const { return !(*this == o); }
};

// An input group; member order matters for equality.
struct sSignalGroupInfo
{
    qint64 groupID = 0;
    std::string groupName;
    std::vector<qint64> vSignalID;

    bool operator==(const sSignalGroupInfo& o) const
    {
        return groupID == o.groupID && groupName == o.groupName && vSignalID == o.vSignalID;
    }
    bool operator!=(const sSignalGroupInfo& o) const { return !(*this == o); }
};

struct sSignalAndGroupList
{
    std::vector<sSignalGroupInfo> vSignalGroupInfo;
    std::vector<sSignalInfo> vSignalInfo;
};

// Create (copySignalId 0) or change a clip of a signal; position in source pixels.
struct SignalClipInfo
{
    qint64 sourceSignalID = 0;
    qint64 copySignalId = 0;
    std::string name;
    sPosition position;
};

struct sStartPreviewStream
{
    std::string streamURL;
};

struct sGroupInfo
{
    qint64 groupID = 0;
    std::string groupName;
};

struct SignalInfo
{
    qint64 signalID = 0;
    std::string signalName;
};

// Common view of an input signal or an IP camera by id.
struct sISBasicInfo
{
    qint64 signalID = 0;
    qint64 sourceID = -1; // -1 for a camera, 0 for a main signal
    int right = e_all_right;
    int signalType = 0;
    int signalState = e_unLink;
    std::string signalName;
    std::string streamUrl;
};

// One IP camera; a camera is also a signal.
struct sIPCInfo
{
    qint64 signalID = 0;
    int right = e_all_right;
    std::string ip;
    std::string mask;
    std::string name;
    std::string mainStreamUrl;
    std::string subStreamUrl;
    std::string protocolType = "rtsp";
    std::string manufactor;
    std::string model;
    std::string userName;
    std::string password;
    bool isSupportPTZ = false;
    EOnvifIpcState state = e_no_add;
    bool isOnline = true;
    bool check = false;

    // Identity and streams only: the account, PTZ support and the page's
    // state, online and tick flags do not make two cameras differ.
    bool operator==(const sIPCInfo& o) const
    {
        return signalID == o.signalID && right == o.right && name == o.name && ip == o.ip
               && protocolType == o.protocolType && mainStreamUrl == o.mainStreamUrl
               && subStreamUrl == o.subStreamUrl && manufactor == o.manufactor && model == o.model;
    }
    bool operator!=(const sIPCInfo& o) const { return !(*this == o); }
};

struct sIPCInfoList
{
    std::vector<sIPCInfo> vIPCInfo;
};

// What the manager learned from a camera over ONVIF.
struct sOnvifIpcInfo
{
    int stepLength = 0;
    bool isSupportPTZ = false;
    std::string ip;
    std::string manufacturer;
    std::string model;
    std::string firmwareVersion;
    std::string serialNumber;
    std::string rtspUrl1;
    std::string rtspUrl2;
    EOnvifIpcState state = e_no_add;
    int result = E_ONVIF_SUCCESS; // EONvifIpcRes
};

struct sAccountPsw
{
    std::string ip;
    std::string username;
    std::string password;
};

// One camera motion; one axis moves at a time (EOnvifPTZ values).
struct sPTZMotionInfo
{
    sAccountPsw accountInfo;
    int pan = E_PTZ_NONE;
    int tilt = E_PTZ_NONE;
    int zoom = E_PTZ_NONE;
    int stepLength = 50;
    bool status = false; // continuous motion: true while held
};

// One camera row of a workbook import and its outcome.
struct importInfo
{
    qint64 signalID = 0;
    std::string name;
    int status = 0; // 0 imported, 1 duplicate id, 2 id 0, 3 refused, 4 not answered yet
};

// One device node (decoder or encoder box).
struct sDeviceNodeInfo
{
    qint64 deviceID = 0;
    std::string deviceIP;
    std::string name;
    int devMode = 0; // EDevModel
    int type = 0;    // ENodeType
    bool isOnline = false;
    quint32 ipint = 0; // deviceIP as a number, for sorting

    bool operator==(const sDeviceNodeInfo& o) const
    {
        return deviceID == o.deviceID && deviceIP == o.deviceIP && name == o.name
               && devMode == o.devMode && type == o.type && isOnline == o.isOnline
               && ipint == o.ipint;
    }
    bool operator!=(const sDeviceNodeInfo& o) const { return !(*this == o); }
};

struct sDeviceNodeList
{
    std::vector<sDeviceNodeInfo> vDeviceNode;
};

// One decoder in the used / not used lists.
struct sNodeBasicInfo
{
    qint64 decoderID = 0;
    int model = E_KorvN3; // EDevModel
    int right = e_all_right;
    std::string ip;
    std::string name;
};

struct sNodeListInfo
{
    std::vector<sNodeBasicInfo> vUsedNode;
    std::vector<sNodeBasicInfo> vNotusedNode;
};

// A device's identity and versions.
struct sDeviceInfo
{
    qint64 id = 0;
    std::string ip;
    std::string mask;
    std::string getway; // gateway; spelled as the rest of the program knows it
    std::string macAddr;
    std::string name;
    int model = 0; // EDevModel
    int mainVersion = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    bool isOnline = false;
};

// Output settings of a decoder.
struct sAdvanceInfo
{
    int outputWidth = 0;
    int outputHeight = 0;
    float frameRate = 0;
    bool usbEnable = false;
    int deviceMode = 0;
    int audioOutput = 0;
};

struct sSingleScrnNodeInfo
{
    sDeviceInfo deviceInfo;
    sAdvanceInfo advanceInfo;
};

struct sSingleScrnNodeInfoList
{
    std::vector<sSingleScrnNodeInfo> vSingleScrnNodeInfoList;
};

// One decoder of a decoder-device list: the fields of sDeviceInfo.
struct sDecoderInfo
{
    qint64 id = 0;
    std::string ip;
    std::string mask;
    std::string getway;
    std::string macAddr;
    std::string name;
    int model = 0;
    int mainVersion = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    bool isOnline = false;
};

struct sDeviceBasicInfo
{
    qint64 id = 0;
    std::string ip;
    std::string name;
};

// One row of a list or tree, stored as the row's item data.
struct sListInfo
{
    qint64 itemId = 0;
    std::string itemName;
    std::string itemtype;
    std::string itemIP;
    std::string groupName;
};

// Payload of a device node dragged from a node list (drag format "nodeDrag"):
// 24 bytes, the node id then the four numbers of its IPv4 address, little-endian.
struct sDragInfo
{
    qint64 itemId = 0;
    int itemIP1 = 0;
    int itemIP2 = 0;
    int itemIP3 = 0;
    int itemIP4 = 0;

    static constexpr int kSizeBytes = 24;

    QByteArray toBytes() const
    {
        QByteArray bytes(kSizeBytes, '\0');
        uchar* out = reinterpret_cast<uchar*>(bytes.data());
        qToLittleEndian<qint64>(itemId, out);
        qToLittleEndian<qint32>(itemIP1, out + 8);
        qToLittleEndian<qint32>(itemIP2, out + 12);
        qToLittleEndian<qint32>(itemIP3, out + 16);
        qToLittleEndian<qint32>(itemIP4, out + 20);
        return bytes;
    }

    // Drop data can come from any process offering the format: a payload of
    // the wrong size is refused and leaves `info` untouched.
    static bool fromBytes(const QByteArray& bytes, sDragInfo& info)
    {
        if (bytes.size() != kSizeBytes)
            return false;
        const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
        info.itemId = qFromLittleEndian<qint64>(in);
        info.itemIP1 = qFromLittleEndian<qint32>(in + 8);
        info.itemIP2 = qFromLittleEndian<qint32>(in + 12);
        info.itemIP3 = qFromLittleEndian<qint32>(in + 16);
        info.itemIP4 = qFromLittleEndian<qint32>(in + 20);
        return true;
    }
};
static_assert(sizeof(sDragInfo) == sDragInfo::kSizeBytes, "sDragInfo is the 24 payload bytes");

// One local network interface address, dotted IPv4 text.
struct NetworkAddress
{
    std::string ip;
    std::string netmask;
    std::string broadcast;
};

// ===========================================================================
// Users, rights, seats, matrix, central control, bindings and sync
// ===========================================================================

// A user account; passwords are held as plain text, as the protocol sends them.
struct sUserInfo
{
    qint64 userID = 0;
    std::string username;
    std::string password;
    std::string email;
    std::string phoneNumber;
    std::string lastLoginTime;
    std::string createTime;
    std::string description;
    int role = e_operator;     // EUserRole
    int state = e_user_enable; // EUserState
    bool isCheck = false;
};

// Module rights in the manager application: ERights values.
struct KorvaneRights
{
    int scrnRights = e_all_right;
    int matrixRights = e_all_right;
    int centerCtrlRights = e_all_right;
    int ipcCtrlRights = e_all_right;
    int signalRights = e_all_right;
    int IPCRights = e_all_right;
    int scrnCtrlRights = e_all_right;
    int kvmCtrlRights = e_all_right;
    int permissionRights = e_all_right;
    int deviceStatusRights = e_all_right;
    bool loginRights = true;
};

// Rights in the KVM workstation application: 1 enabled, 0 disabled.
struct KorvKvmRights
{
    int screenRights = 1;
    int pushRights = 1;
    int collaborationRights = 1;
    int settingsRights = 1;
};

// Rights a user gets on items created later.
struct AddDefaultRights
{
    int scrnRights = e_all_right;
    int signalRights = e_all_right;
    int kvmRights = 1; // login on new seats when above 0
};

// Default ids of -1 name no real item.
struct sScrnRights
{
    qint64 scrnID = -1;
    std::string scrnName;
    int rights = e_all_right;
};

struct sSeatRights
{
    qint64 seatID = -1;
    std::string seatName;
    bool loginRights = true;
};

struct sSignalRights
{
    qint64 signalID = -1;
    std::string signalName;
    int rights = e_all_right;
};

struct UserRights
{
    std::vector<sScrnRights> vScrnRights;
    std::vector<sSeatRights> vSeatRights;
    std::vector<sSignalRights> vSignalRights;
};

// A user with all rights.
struct sUserAllProfile
{
    sUserInfo basicInfo;
    KorvaneRights managerRights;
    KorvKvmRights kvmRights;
    AddDefaultRights addDefaultRights;
    std::vector<sScrnRights> vScrnRights;
    std::vector<sSeatRights> vSeatRights;
    std::vector<sSignalRights> vSignalRights;
};

struct sUserAllProfileList
{
    std::vector<sUserAllProfile> vsUserAllProfile;
};

// One row of the rights editor's table.
struct sItemRight
{
    qint64 itemID = -1; // module row id or item id
    int right = -1;     // -1 until filled
    QString name;
    ERightItemType type = e_radio_btn;
};

// One remembered account of the login dialog.
struct sLoginInfo
{
    std::string userName;
    std::string password;
    bool remeberPsw = false;
};

// The login result and the current login.
struct sManagerLoginInfo
{
    int loginStatus = login_user_unactive; // EUserLoginState
    qint64 userID = 0;
    int role = e_operator; // EUserRole
    KorvaneRights moduleRights;
};

// A decoder in one cell of a seat's grid.
struct sSeatDecoderInfo
{
    qint64 decoderID = 0;
    int index = 0;

    bool operator==(const sSeatDecoderInfo& o) const
    {
        return decoderID == o.decoderID && index == o.index;
    }
    bool operator!=(const sSeatDecoderInfo& o) const { return !(*this == o); }
};

// One operator seat: a grid of decoders.
struct sSeatAllInfo
{
    qint64 seatID = 0;
    std::string seatName;
    int rowCount = 1;
    int colCount = 1;
    std::vector<sSeatDecoderInfo> vSeatDecoderInfo;
};

struct sSeatAllInfoList
{
    std::vector<sSeatAllInfo> vSeatAllInfoList;
};

struct sSeatConfigStaus
{
    bool isConfigured = false;
};

struct sSeatSignalInfo
{
    qint64 signalID = 0;
    qint64 seatID = 0;
    std::string seatName;
};

struct sSignalLayoutInfo
{
    qint64 signalID = 0;
    int index = 0;
};

struct sLayoutScene
{
    qint64 sceneID = 0;
    std::string name;
    int layoutType = 0;
    std::vector<sSignalLayoutInfo> vSignalInfo;
};

struct sSeatLayoutSceneList
{
    std::vector<sLayoutScene> vLayoutScene;
};

struct sUnresolvedEventInfo
{
    qint64 eventID = 0;
    int eventType = 0;
    std::string seatName;
    std::string pushTime;
};

struct sUnresolvedEventInfoList
{
    std::vector<sUnresolvedEventInfo> vUnresolvedEventInfo;
};

// One video route: input signal to output node.
struct sVideoMatrixInfo
{
    qint64 decoderID = 0;
    qint64 signalID = 0;
};

// One audio route: encoder audio to output node.
struct sAudioMatrixInfo
{
    qint64 decoderID = 0;
    qint64 encoderID = 0;
};

struct sMatrixSceneInfo
{
    qint64 sceneID = 0;
    std::string sceneName;
};

struct sAudioOrVideoSceneList
{
    std::vector<sMatrixSceneInfo> vAudioOrVideoSceneList;
};

struct sVideoSceneApplay
{
    qint64 sceneID = 0;
    std::vector<sVideoMatrixInfo> videoMatrix;
};

struct sAudioSceneApplay
{
    qint64 sceneID = 0;
    std::vector<sAudioMatrixInfo> audioMatrix;
};

// One output node of the matrix page.
struct sVideoMatrixNodeInfo
{
    qint64 id = 0;
    std::string ip;
    std::string name;
    int model = 0; // EDevModel
    bool isOnline = false;
    qint64 signalID = 0; // routed input; 0 when none
};

struct sVideoMatrixNodeList
{
    std::vector<sVideoMatrixNodeInfo> vVideoMatrixNodeList;
};

struct sVideoMatrixSwitch
{
    std::string streamAudioURL;
    std::string streamURLForPreview;
};

// One central-control command.
struct CenterCtrlCmd
{
    qint64 cmdID = 0;
    std::string cmdName;
    qint64 controlDevice = 0;
    qint64 cmdGroupID = 0;
    int cmdType = E_CMD_RS232;    // ECtrlCmdType
    int controlType = E_CTRL_AC;  // ECtrlDev
    std::string destIP;
    int destPort = 0;
    int lanType = 0; // 0 TCP, 1 UDP
    qint64 destCom = 9600; // serial line settings, see packDestCom
    int dataType = 0;
    std::string data;

    // Serial line settings in destCom: bits 0-31 baud rate, 32-35 data bits,
    // 36-37 parity (0 none, 1 odd, 2 even), 38-39 stop bits, 40-63 zero.
    static qint64 packDestCom(quint32 baudRate, int dataBits, int parity, int stopBits)
    {
        const quint64 line = quint64(dataBits & 0xF) | (quint64(parity & 0x3) << 4)
                             | (quint64(stopBits & 0x3) << 6);
        return qint64(quint64(baudRate) | (line << 32));
    }
    static quint32 destComBaudRate(qint64 destCom) { return quint32(quint64(destCom) & 0xFFFFFFFFu); }
    static int destComDataBits(qint64 destCom) { return int((quint64(destCom) >> 32) & 0xF); }
    static int destComParity(qint64 destCom) { return int((quint64(destCom) >> 36) & 0x3); }
    static int destComStopBits(qint64 destCom) { return int((quint64(destCom) >> 38) & 0x3); }
};

struct CenterCtrlCmdGroup
{
    qint64 groupID = 0;
    std::string groupName;
};

// One column of a list header: title and width in pixels.
struct StrIntInfo
{
    std::string name;
    int length = 0;
};

struct sKvmBindInfo
{
    qint64 signalID = 0;
    int index = 0;
};

// A KVM binding group: column x row cells with signals bound.
struct sKvmInfo
{
    qint64 kvmID = 0;
    std::string name;
    int column = 0;
    int row = 0;
    std::vector<sKvmBindInfo> vKvmBindInfo;
};

struct sKvmListInfo
{
    std::vector<sKvmInfo> vkvmInfo;
};

struct sBindInfo
{
    qint64 videoEncoderID = 0;
    qint64 audioEncoderID = 0;
};

struct sAudioVideoBindInfo
{
    qint64 videoEncoderID = 0;
    qint64 audioEncoderID = 0;
    std::string videoEncoderIP;
    std::string audioEncoderIP;
};

struct sAudioVideoBindInfoList
{
    std::vector<sDeviceBasicInfo> vDeviceBsInfo;
    std::vector<sAudioVideoBindInfo> vAudioVideoBind;
};

// Body of push 21000: the request code of a change another client made.
struct sSyncCmdType
{
    int syncType = 0;
    qint64 scrnID = 0;
};

// ---------------------------------------------------------------------------
// Qt type-system declarations (item data, queued signals).
// ---------------------------------------------------------------------------
Q_DECLARE_METATYPE(sPosition)
Q_DECLARE_METATYPE(sCusSplitLine)
Q_DECLARE_METATYPE(sScrnWndInfo)
Q_DECLARE_METATYPE(sScrnInfo)
Q_DECLARE_METATYPE(sScrnInfoList)
Q_DECLARE_METATYPE(sSplitLineInfo)
Q_DECLARE_METATYPE(sCreateScrnWnd)
Q_DECLARE_METATYPE(sDeleteWndInfo)
Q_DECLARE_METATYPE(sMoveWndInfo)
Q_DECLARE_METATYPE(sWndLayer)
Q_DECLARE_METATYPE(sScrnScene)
Q_DECLARE_METATYPE(sSceneGroup)
Q_DECLARE_METATYPE(sScrnSceneList)
Q_DECLARE_METATYPE(sSceneLoop)
Q_DECLARE_METATYPE(sSceneLoopList)
Q_DECLARE_METATYPE(SItemData)
Q_DECLARE_METATYPE(sScrnLoopScene)
Q_DECLARE_METATYPE(sChannelInfo)
Q_DECLARE_METATYPE(sScrnLayoutInfo)
Q_DECLARE_METATYPE(sScrnLayoutInfoList)
Q_DECLARE_METATYPE(sOutputPosi)
Q_DECLARE_METATYPE(sOutputInfo)
Q_DECLARE_METATYPE(sSingleScrnOutputInfo)
Q_DECLARE_METATYPE(sOSDParam)
Q_DECLARE_METATYPE(sScrnOSDWithPic)
Q_DECLARE_METATYPE(sScrnOSDBasic)
Q_DECLARE_METATYPE(sScrnOSDList)
Q_DECLARE_METATYPE(sScrnCurOSDInfo)
Q_DECLARE_METATYPE(sScrnCurBgpicEnable)
Q_DECLARE_METATYPE(sPicInfo)
Q_DECLARE_METATYPE(sScrnBkPicData)
Q_DECLARE_METATYPE(sScrnBkPic)
Q_DECLARE_METATYPE(sBackPicShowType)
Q_DECLARE_METATYPE(sQuerySameScrnPicInfo)
Q_DECLARE_METATYPE(PicPackInfo)
Q_DECLARE_METATYPE(PicRepackInfo)
Q_DECLARE_METATYPE(sSignalInfo)
Q_DECLARE_METATYPE(sSignalGroupInfo)
Q_DECLARE_METATYPE(sSignalAndGroupList)
Q_DECLARE_METATYPE(SignalClipInfo)
Q_DECLARE_METATYPE(sStartPreviewStream)
Q_DECLARE_METATYPE(sGroupInfo)
Q_DECLARE_METATYPE(SignalInfo)
Q_DECLARE_METATYPE(sISBasicInfo)
Q_DECLARE_METATYPE(sIPCInfo)
Q_DECLARE_METATYPE(sIPCInfoList)
Q_DECLARE_METATYPE(sOnvifIpcInfo)
Q_DECLARE_METATYPE(sAccountPsw)
Q_DECLARE_METATYPE(sPTZMotionInfo)
Q_DECLARE_METATYPE(importInfo)
Q_DECLARE_METATYPE(sDeviceNodeInfo)
Q_DECLARE_METATYPE(sDeviceNodeList)
Q_DECLARE_METATYPE(sNodeBasicInfo)
Q_DECLARE_METATYPE(sNodeListInfo)
Q_DECLARE_METATYPE(sDeviceInfo)
Q_DECLARE_METATYPE(sAdvanceInfo)
Q_DECLARE_METATYPE(sSingleScrnNodeInfo)
Q_DECLARE_METATYPE(sSingleScrnNodeInfoList)
Q_DECLARE_METATYPE(sDecoderInfo)
Q_DECLARE_METATYPE(sDeviceBasicInfo)
Q_DECLARE_METATYPE(sListInfo)
Q_DECLARE_METATYPE(sDragInfo)
Q_DECLARE_METATYPE(NetworkAddress)
Q_DECLARE_METATYPE(sUserInfo)
Q_DECLARE_METATYPE(KorvaneRights)
Q_DECLARE_METATYPE(KorvKvmRights)
Q_DECLARE_METATYPE(AddDefaultRights)
Q_DECLARE_METATYPE(sScrnRights)
Q_DECLARE_METATYPE(sSeatRights)
Q_DECLARE_METATYPE(sSignalRights)
Q_DECLARE_METATYPE(UserRights)
Q_DECLARE_METATYPE(sUserAllProfile)
Q_DECLARE_METATYPE(sUserAllProfileList)
Q_DECLARE_METATYPE(sItemRight)
Q_DECLARE_METATYPE(sLoginInfo)
Q_DECLARE_METATYPE(sManagerLoginInfo)
Q_DECLARE_METATYPE(sSeatDecoderInfo)
Q_DECLARE_METATYPE(sSeatAllInfo)
Q_DECLARE_METATYPE(sSeatAllInfoList)
Q_DECLARE_METATYPE(sSeatConfigStaus)
Q_DECLARE_METATYPE(sSeatSignalInfo)
Q_DECLARE_METATYPE(sSignalLayoutInfo)
Q_DECLARE_METATYPE(sLayoutScene)
Q_DECLARE_METATYPE(sSeatLayoutSceneList)
Q_DECLARE_METATYPE(sUnresolvedEventInfo)
Q_DECLARE_METATYPE(sUnresolvedEventInfoList)
Q_DECLARE_METATYPE(sVideoMatrixInfo)
Q_DECLARE_METATYPE(sAudioMatrixInfo)
Q_DECLARE_METATYPE(sMatrixSceneInfo)
Q_DECLARE_METATYPE(sAudioOrVideoSceneList)
Q_DECLARE_METATYPE(sVideoSceneApplay)
Q_DECLARE_METATYPE(sAudioSceneApplay)
Q_DECLARE_METATYPE(sVideoMatrixNodeInfo)
Q_DECLARE_METATYPE(sVideoMatrixNodeList)
Q_DECLARE_METATYPE(sVideoMatrixSwitch)
Q_DECLARE_METATYPE(CenterCtrlCmd)
Q_DECLARE_METATYPE(CenterCtrlCmdGroup)
Q_DECLARE_METATYPE(StrIntInfo)
Q_DECLARE_METATYPE(sKvmBindInfo)
Q_DECLARE_METATYPE(sKvmInfo)
Q_DECLARE_METATYPE(sKvmListInfo)
Q_DECLARE_METATYPE(sBindInfo)
Q_DECLARE_METATYPE(sAudioVideoBindInfo)
Q_DECLARE_METATYPE(sAudioVideoBindInfoList)
Q_DECLARE_METATYPE(sSyncCmdType)
