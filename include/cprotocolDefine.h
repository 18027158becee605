/*
 * Defines how a message is framed and which numbers identify it. To send, FrameHeader::make()
 * fills an SHeader and build() puts it in front of the body in one byte array. To receive, code()
 * and frameLength() read their fields straight from the raw bytes, and sCmdPack then carries the
 * body on as a pointer and a length. The struct layout, the fixed offsets in the readers and
 * kFrameHeaderSize depend on each other and must change together. Requests and replies are matched
 * by number through replyCode(), not by name.
 */
#pragma once
// Wire vocabulary of the manager protocol: the 18-byte frame header, the
// record a received frame travels in, command codes and result codes.

#include <QByteArray>
#include <QtEndian>
#include <cstddef>
#include <cstring>

// Used as the byte count when build() copies the header and as the part added to every frame
// length, so it must equal sizeof(SHeader).
constexpr int kFrameHeaderSize = 18;
// make() writes it into each header; as a single byte it has no byte order.
constexpr unsigned char kProtocolVersion = 0x11;

// The value goes into the one-byte frameType field, so a new kind must fit in 0 to 255.
enum EFrameType {
    e_frame_json = 0,   // body is JSON text
    e_frame_binary = 1, // body is raw bytes
};

// The first 18 bytes of every frame, exactly as they travel (little-endian).
#pragma pack(push, 1)
struct SHeader
{
    // Holds the command code. The fields are byte arrays rather than integers, so the struct has
    // no alignment needs and its bytes don't depend on the host's byte order.
    unsigned char frameFlag[2];
    unsigned char subFrameFlag[2];
    // Starts at offset 4, after the two 2-byte flags; frameLength() relies on that position.
    unsigned char frameLen[4];
    unsigned char version[1];
    unsigned char frameType[1];
    // make() never sets these bytes, so they travel as the zeros left by the constructor.
    unsigned char reserve[8];

    // Clearing the whole object with memset works because it holds nothing but unsigned char
    // arrays. A member with its own constructor, or a virtual function, would make this invalid.
    SHeader() { std::memset(this, 0, sizeof(SHeader)); }
};
#pragma pack(pop)
// The fields add up to 2 + 2 + 4 + 1 + 1 + 8 = 18. With another size, build() would cut the header
// short or read past its end.
static_assert(sizeof(SHeader) == kFrameHeaderSize, "SHeader must be exactly the 18 wire bytes");

// One received frame, or the local link-lost event, as the reply parsers get it.
struct sCmdPack
{
    // The start value -1 lies outside the 0 to 65535 that FrameHeader::code() can return, so an
    // unfilled record matches no frame.
    int cmdType = -1;
    // The record doesn't keep the buffer alive, so whoever passes it on must hold the bytes until
    // the parser is done. The body has a length and no promised terminating zero.
    const char* pBuf = nullptr; // first body byte; not owned
    // A frame of 50 bytes has a body of 32; a frame that is only a header gives 0.
    size_t bufLen = 0;          // body length: frameLen - 18
    // Starts at 0, the same value as KORV_SUCCESS, so a failure has to be set explicitly.
    int res = 0;
};

// Rectangle on a wall, in wall pixels from the top left corner of the group.
struct sPosition
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

namespace FrameHeader {

// Header for a frame of `bodySizeBytes` body bytes.
inline SHeader make(int code, int subCode, size_t bodySizeBytes, int frameType)
{
    SHeader header;
    // Only the low 16 bits are kept, so codes must lie in 0 to 65535; 65537 would go out as 1.
    // Code 13001 is 0x32C9 and travels as the bytes C9 32.
    qToLittleEndian<quint16>(quint16(code & 0xFFFF), header.frameFlag);
    qToLittleEndian<quint16>(quint16(subCode & 0xFFFF), header.subFrameFlag);
    // The length counts the header too: a body of 100 bytes gives 118, sent as 76 00 00 00, and an
    // empty body gives 18. The sum has to fit in 32 bits.
    qToLittleEndian<quint32>(quint32(bodySizeBytes + kFrameHeaderSize), header.frameLen);
    header.version[0] = kProtocolVersion;
    header.frameType[0] = static_cast<unsigned char>(frameType);
    return header;
}

// Header + body as one frame.
inline QByteArray build(int code, int subCode, const QByteArray& body, int frameType = e_frame_json)
{
    const SHeader header = make(code, subCode, size_t(body.size()), frameType);
    QByteArray frame;
    // Reserves the full size up front so that the two appends need no further allocation.
    frame.reserve(kFrameHeaderSize + body.size());
    // The length is passed explicitly because the header contains zero bytes, at which an append
    // of a plain C string would stop.
    frame.append(reinterpret_cast<const char*>(&header), kFrameHeaderSize);
    frame.append(body);
    return frame;
}

// Command code of a header, read unsigned (0..65535). `bytes` holds at least 18 bytes.
inline int code(const char* bytes)
{
    // Reads byte by byte, so the pointer needs no alignment and may point into the middle of a
    // receive buffer. Reading as unsigned keeps codes above 32767 from turning negative.
    return int(qFromLittleEndian<quint16>(bytes));
}

// Whole frame length of a header, including the 18 header bytes.
inline quint32 frameLength(const char* bytes)
{
    // Skips the two 2-byte flags. The number is returned just as it was received; subtracting 18
    // to get the body length makes sense only from 18 upwards.
    return qFromLittleEndian<quint32>(bytes + 4);
}

} // namespace FrameHeader

// ---------------------------------------------------------------------------
// Command codes. Requests (host_*) and replies (server_send2host_*) are
// declared in pairs of enumerations per domain; a reply carries its
// request's code + 10000. Irregular spellings are the protocol's own.
// ---------------------------------------------------------------------------

constexpr int kReplyCodeOffset = 10000;

// Code of the reply that answers `requestCode`.
constexpr int replyCode(int requestCode)
{
    // For example, 3001 gives 13001. Being constexpr, it can be used in the static_assert checks
    // further down. It doesn't test whether the argument really is a request.
    return requestCode + kReplyCodeOffset;
}

// Users and rights: requests
enum USERHOST2SERVER {
    // Enumerators here convert to int without a cast, which is how they reach make() and build().
    // Each value is written out, so inserting an entry can't shift the numbers after it.
    host_allUserInfo = 501,
    host_getRightsInfo = 505,
    host_deleteUser = 506,
    host_setUserAndRightInfo = 507,
    host_batchResetUser = 508,
    host_setUserInfo = 509,
    host_getSingleUserInfo = 527,
};

// Users and rights: replies
enum USERSERVER2HOST {
    server_send2host_allUserInfo = 10501,
    server_send2host_getRightsInfo = 10505,
    server_send2host_deleteUser = 10506,
    server_send2host_setUserAndRightInfo = 10507,
    server_send2host_batchResetUser = 10508,
    server_send2host_setUserInfo = 10509,
    server_send2host_getSingleUserInfo = 10527,
};

// Device lists: requests
enum DEVICEHOST2SERVER {
    // All four requests have their reply in the next enumeration, 11001 to 11003 and 11010.
    host_decoderInfo = 1001,
    host_encoderInfo = 1002,
    host_IPCInfo = 1003,
    host_deviceNode = 1010,
};

// Device lists: replies
enum DEVICESERVER2HOST {
    server_send2host_decoderInfo = 11001,
    server_send2host_encoderInfo = 11002,
    server_send2host_IPCInfo = 11003,
    server_send2host_deviceNode = 11010,
};

// Screen groups, windows, presets, OSD and background pictures: requests
enum SCRNHOST2SERVER {
    // Numbered apart from the 1500 range of its neighbours, but its reply follows the usual rule
    // with 11027.
    host_set_black_out = 1027,
    host_get_scrnlist = 1501,
    host_get_onescrn = 1502,
    host_get_scrn_scenelist = 1503,
    host_get_scrn_looplist = 1504,
    host_apply_scrn_scene = 1505,
    host_save_scrn_scene = 1506,
    host_add_scene2group = 1507,
    host_delete_scene = 1508,
    host_delete_sceneloop = 1509,
    host_delete_scenegroup = 1510,
    host_rename_scene = 1511,
    host_rename_scenegroup = 1512,
    host_createSave_scrn = 1513,
    host_delete_scrn = 1514,
    host_clear_scrn = 1515,
    host_delete_scrnosd = 1516,
    host_set_scrnosd = 1517,
    host_applay_scrnosd = 1518,
    host_get_scrnosd = 1521,
    host_create_scrnwnd = 1522,
    host_delete_scrnwnd = 1523,
    // This request and the next two have no reply declared: 11524, 11525 and 11526 don't occur
    // below, so code that waits for an answer has no constant to wait for.
    host_set_wndpos = 1524,
    host_set_wndlayer = 1525,
    host_set_wndlock = 1526,
    host_upload_scrnbackpic = 1527,
    host_query_samepic = 1528,
    host_delete_scrnbackpic = 1529,
    host_set_scrnspliteline = 1530,
    host_create_scenegroup = 1531,
    host_get_scrnlayout = 1532,
    host_get_onescrndecoder = 1533,
    host_set_scrnLoop = 1534,
    host_get_scrnosdlist = 1535,
    host_get_singleScrn_outputInfo = 1536,
    host_set_scrnosdenable = 1537,
    host_get_scrnbackpic = 1538,
    host_set_scrnbackpic = 1539,
    host_set_backpic_showtype = 1540,
    host_set_scrnbackpic_enable = 1541,
    host_get_curscrn_osd_usedInfo = 1542,
    host_get_curscrn_curbgpic_enable = 1543,
    host_get_curscrn_curbgpic = 1544,
    host_remove_scene2group = 1545,
    host_start_close_loop = 1546,
    host_start_output_test = 1548,
    host_start_output_token = 1549,
    host_replace_wnd_signal = 1550,
    host_set_wnd_keep_whRatio = 1551,
    host_scrn_basic_list = 1554,
    host_set_wnd_video_svep = 1555,
};

// Screen groups, windows, presets, OSD and background pictures: replies
enum SCRNSERVER2HOST {
    server_send2host_set_black_out = 11027,
    server_send2host_scrnlist = 11501,
    server_send2host_onescrn = 11502,
    server_send2host_scrn_scenelist = 11503,
    server_send2host_scrn_looplist = 11504,
    server_send2host_apply_scene = 11505,
    server_send2host_save_scene = 11506,
    server_send2host_add_scrnscene2group = 11507,
    server_send2host_delete_scene = 11508,
    server_send2host_delete_sceneloop = 11509,
    server_send2host_delete_scenegroup = 11510,
    server_send2host_rename_scene = 11511,
    server_send2host_rename_scenegroup = 11512,
    // Names in this enumeration often differ from those of the requests, here "screen" against
    // "scrn". Find the partner by number: 11513 answers 1513, host_createSave_scrn.
    server_send2host_createSave_screen = 11513,
    server_send2host_delete_screen = 11514,
    server_send2host_clear_screen = 11515,
    server_send2host_delete_screenosd = 11516,
    server_send2host_set_screenosd = 11517,
    server_send2host_applay_scrnosd = 11518,
    server_send2host_get_screenosd = 11521,
    server_send2host_create_scrnwnd = 11522,
    server_send2host_delete_scrnwnd = 11523,
    server_send2host_upload_scrnbackpic = 11527,
    server_send2host_query_samepic = 11528,
    server_send2host_delete_scrnbackpic = 11529,
    server_send2host_set_scrnsplitline = 11530,
    server_send2host_create_scrnscenegroup = 11531,
    server_send2host_get_scrnlayout = 11532,
    server_send2host_get_onescrndecoder = 11533,
    server_send2host_set_scrnloop = 11534,
    server_send2host_get_scrnosdlist = 11535,
    server_send2host_get_singleScrn_outputInfo = 11536,
    server_send2host_set_scrnosdenable = 11537,
    server_send2host_get_scrnbackpic = 11538,
    server_send2host_set_scrnbackpic = 11539,
    server_send2host_set_backpic_showtype = 11540,
    server_send2host_set_scrnbackpic_enable = 11541,
    server_send2host_get_curscrn_osd_usedInfo = 11542,
    server_send2host_get_curscrn_curbgpic_enable = 11543,
    server_send2host_get_curscrn_curbgpic = 11544,
    server_send2host_remove_scene2group = 11545,
    server_send2host_start_close_loop = 11546,
    server_send2host_start_output_test = 11548,
    server_send2host_start_output_token = 11549,
    server_send2host_replace_wnd_signal = 11550,
    server_send2host_set_wnd_keep_whRatio = 11551,
    server_send2host_scrn_basic_list = 11554,
    server_send2host_set_wnd_video_svep = 11555,
    // There is no request 1547 in the list above, so this code can't be paired with one. It also
    // stands out of numeric order at the end.
    server_send2host_update_loop_scene = 11547,
};

// Seats: requests
enum SEATHOST2SERVER {
    host_seatConfig = 2001,
    host_seatLogin = 2002,
    host_userSignal = 2003,
    host_favorites = 2004,
    host_signalCommand = 2005,
    host_seatsInfo = 2006,
    host_pushSeat = 2007,
    host_unresolvedEvents = 2008,
    host_handleEvent = 2009,
    host_decoderLayout = 2010,
    host_layoutSceneList = 2011,
    host_saveScene = 2012,
    host_clearLayout = 2013,
    host_changeLayout = 2014,
    host_openScene = 2015,
    host_addSignal = 2016,
    host_deleteSignal = 2017,
    host_createSeat = 2018,
    host_deleteSeat = 2019,
    host_saveSeat = 2020,
    // The numbers jump from 2020 to 2027 here, and the reply side has the same gap.
    host_clearSeat = 2027,
};

// Seats: replies
enum SEATSERVER2HOST {
    server_send2host_seatConfig = 12001,
    server_send2host_seatLogin = 12002,
    server_send2host_userSignal = 12003,
    server_send2host_favorites = 12004,
    server_send2host_signalCommand = 12005,
    server_send2host_seatsInfo = 12006,
    server_send2host_pushSeat = 12007,
    server_send2host_unresolvedEvents = 12008,
    server_send2host_handleEvent = 12009,
    server_send2host_decoderLayout = 12010,
    server_send2host_layoutSceneList = 12011,
    server_send2host_saveScene = 12012,
    server_send2host_clearLayout = 12013,
    server_send2host_changeLayout = 12014,
    server_send2host_openScene = 12015,
    server_send2host_addSignal = 12016,
    server_send2host_deleteSignal = 12017,
    server_send2host_createSeat = 12018,
    server_send2host_deleteSeat = 12019,
    server_send2host_saveSeat = 12020,
    server_send2host_clearSeat = 12027,
};

// Matrix: requests
enum MATRIXHOST2SERVER {
    host_video_switch = 2501,
    // Has no reply constant; the list below goes from 12501 straight to 12503.
    host_audio_switch = 2502,
    host_set_videomatrix_scene = 2503,
    host_set_audiomatrix_scene = 2504,
    host_get_videomatrix_scene = 2505,
    host_get_audiomatrix_scene = 2506,
    host_apply_videomatrix_scene = 2507,
    host_apply_audiomatrix_scene = 2508,
    host_delete_videomatrix_scene = 2509,
    host_rename_videomatrix_scene = 2510,
    host_clear_videomatrix_output = 2511,
    host_clear_audiomatrix_output = 2512,
    host_get_videomatrix_nodeInfo = 2513,
    host_unbind_single_videomatrix = 2514,
};

// Matrix: replies
enum MATRIXSERVER2HOST {
    server_send2host_videomatrixswitch = 12501,
    server_send2host_setvideomatrixscene = 12503,
    server_send2host_setaudiomatrixscene = 12504,
    server_send2host_videomatrixscene = 12505,
    server_send2host_audiomatrixscene = 12506,
    server_send2host_applymatrixvideoscene = 12507,
    server_send2host_applymatrixaudioscene = 12508,
    server_send2host_delete_videomatrix_scene = 12509,
    server_send2host_rename_videomatrix_scene = 12510,
    server_send2host_clear_videomatrix_output = 12511,
    server_send2host_clear_audiomatrix_output = 12512,
    server_send2host_get_videomatrix_nodeInfo = 12513,
    server_send2host_unbind_single_videomatrix = 12514,
};

// ONVIF cameras: requests
enum ONVIFHOST2SERVER {
    host_scan_ipc = 2801,
    host_input_username_psw = 2802,
    host_PTZ_motion = 2803,
    host_keep_PTZ_motion = 2804,
    host_restore_motion_step = 2805,
};

// ONVIF cameras: replies
enum ONVIFSERVER2HOST {
    server_send2host_scan_ipc = 12801,
    server_send2host_input_username_psw = 12802,
    server_send2host_PTZ_motion = 12803,
    server_send2host_keep_PTZ_motion = 12804,
    // Its name departs from that of host_restore_motion_step, but 12805 shows it to be the reply
    // to 2805.
    server_send2host_restore_scele = 12805,
};

// Login, signals, signal groups, IP cameras, OSD of signals and bindings: requests
enum OTHERHOST2SERVER {
    host_manager_login = 3001,
    host_get_signal_and_group = 3002,
    host_create_signalgroup = 3004,
    host_set_signal_group = 3005,
    host_delete_signalgroup = 3006,
    host_add_clip_signal = 3007,
    host_open_clipsignalpreview = 3008,
    // Opening a preview has a reply, 13008, while for closing one no 13009 is declared.
    host_close_clipsignalpreview = 3009,
    host_signal_rename = 3011,
    host_get_signal_osd = 3012,
    host_set_signal_osd = 3013,
    host_delete_signal_osdbackpic = 3016,
    host_set_signal = 3017,
    host_bind_videoaudio = 3018,
    host_get_used_unused_node = 3019,
    host_create_ipcSignal = 3020,
    host_delete_ipcSignal = 3021,
    host_get_videoaudio_bindInfo = 3022,
    host_reset_videoaudio_bindInfo = 3023,
    host_set_signal_osdenable = 3025,
    host_rename_signalgroup = 3026,
    host_delete_copy_signal = 3027,
    host_set_signal_volume = 3028,
    host_unbind_videoaudio = 3029,
    host_get_kvm_bind_list = 3030,
    host_create_kvm_bind = 3031,
    host_save_kvm_bind = 3032,
    host_delete_kvm_bind = 3033,
    host_rename_kvm_bind = 3034,
    host_set_ipcSignal = 3035,
    host_set_wnd_audio_output = 3048,
};

// Login, signals, signal groups, IP cameras, OSD of signals and bindings: replies
enum OTHERSERVER2HOST {
    server_send2host_login = 13001,
    server_send2host_signalInfo = 13002,
    server_send2host_createsignalgroup = 13004,
    server_send2host_setsignalgroup = 13005,
    server_send2host_deletesignalgroup = 13006,
    // The prefix lacks the "2" that the other replies have, so a text search for server_send2host_
    // misses this one.
    server_sendhost_add_clip_signal = 13007,
    server_send2host_openclipstream = 13008,
    server_send2host_signalrename = 13011,
    server_send2host_signalosd = 13012,
    server_send2host_setsignalosd = 13013,
    server_send2host_deletesignalosdbackpic = 13016,
    server_send2host_setsignalinfo = 13017,
    server_send2host_bind_videoaudio = 13018,
    server_send2host_get_used_unused_node = 13019,
    server_send2host_create_ipcSignal = 13020,
    server_send2host_delete_ipcSignal = 13021,
    server_send2host_get_videoaudio_bindInfo = 13022,
    server_send2host_reset_videoaudio_bindInfo = 13023,
    server_send2host_set_signal_osdenable = 13025,
    server_send2host_rename_signalgroup = 13026,
    server_send2host_delete_copy_signal = 13027,
    server_send2host_set_signal_volume = 13028,
    server_send2host_unbind_videoaudio = 13029,
    server_send2host_get_kvm_bind_list = 13030,
    server_send2host_create_kvm_bind = 13031,
    server_send2host_save_kvm_bind = 13032,
    server_send2host_delete_kvm_bind = 13033,
    server_send2host_rename_kvm_bind = 13034,
    server_send2host_set_ipcSignal = 13035,
    server_send2host_set_wnd_audio_output = 13048,
    // This code and the next would answer 3014 and 3015, but the requests above contain neither.
    // Both stand after 13048, out of numeric order.
    server_send2host_setsignalosdbackpic = 13014,
    server_send2host_setsignalosdparam = 13015,
};

// Central control: requests
enum CENTERCTRLHOST2SERVER {
    // The eight requests 5601 to 5608 are matched one to one by 15601 to 15608.
    host_set_ctrl_cmd = 5601,
    host_delete_ctrl_cmd = 5602,
    host_create_ctrl_cmd_group = 5603,
    host_delete_ctrl_cmd_group = 5604,
    host_rename_ctrl_cmd_group = 5605,
    host_get_ctrl_cmd_group = 5606,
    host_get_ctrl_cmd_from_group = 5607,
    host_send_ctrl_cmd = 5608,
};

// Central control: replies
enum CENTERCTRLSERVER2HOST {
    server_send2host_set_ctrl_cmd = 15601,
    server_send2host_delete_ctrl_cmd = 15602,
    server_send2host_create_ctrl_cmd_group = 15603,
    server_send2host_delete_ctrl_cmd_group = 15604,
    server_send2host_rename_ctrl_cmd_group = 15605,
    server_send2host_get_ctrl_cmd_group = 15606,
    server_send2host_get_ctrl_cmd_from_group = 15607,
    server_send2host_send_ctrl_cmd = 15608,
};

// Picture transfer: codes
enum PIVSEND {
    host_pic_send = 201,
    // Only the first picture code has a reply here, 10201; no 10202 is declared for the append
    // packets.
    host_pic_send_append_packet = 202,
    server_send2host_pic_send = 10201,
};

// Connection state: codes
enum CONNECTSTATEHOST {
    host_detect_manager = 60,
    host_detect_manager_reply = 10060,
    // Belongs to no request and reply pair: it is the one code that isLocalEventCode() accepts.
    host_disconnect_state = 9000,
};

// Codes of events the program raises itself; they never come from the network.
constexpr bool isLocalEventCode(int code)
{
    // A further event raised inside the program has to be added to this test, or it will be taken
    // for a network code.
    return code == host_disconnect_state;
}

// Synchronisation push: codes
enum SYNCSERVER2HOST {
    // Doesn't follow the reply rule: subtracting 10000 leaves 11000, which is not a request code
    // in this header.
    server_send2host_syncCommand = 21000,
};

// These six checks each cover a single pair, so a mistyped number in another pair still compiles.
// Devices, seats, matrix and ONVIF have no check at all; add one when changing their numbers.
static_assert(server_send2host_allUserInfo == replyCode(host_allUserInfo), "reply = request + 10000");
static_assert(server_send2host_scrnlist == replyCode(host_get_scrnlist), "reply = request + 10000");
static_assert(server_send2host_login == replyCode(host_manager_login), "reply = request + 10000");
static_assert(server_send2host_set_ctrl_cmd == replyCode(host_set_ctrl_cmd), "reply = request + 10000");
static_assert(host_detect_manager_reply == replyCode(host_detect_manager), "reply = request + 10000");
static_assert(server_send2host_pic_send == replyCode(host_pic_send), "reply = request + 10000");

// Result codes carried in reply bodies; 0 is success, anything else failure.
enum EResultState {
    // The only negative code. Test for failure with "not equal to 0", because a test for "less
    // than 0" would miss all the others.
    KORV_FAILED = -1, // also: no reply in time, or no link
    KORV_SUCCESS = 0,
    // The codes come in blocks told apart by their leading hex digits, and this block runs from
    // 0xA00001 to 0xA00007.
    KORV_NET_ERROR = 0xA00001,
    KORV_EMPTY_POINTER = 0xA00002,
    KORV_ILLEGAL_PARAMETER = 0xA00003,
    KORV_FILE_NOEXIST = 0xA00004,
    KORV_READ_ERROR = 0xA00005,
    KORV_WRITE_ERROR = 0xA00006,
    KORV_MAIN_KEY_EXIST = 0xA00007,
    KORV_EXIST_SAME_NAME_SIGNAL = 0xB00001,
    KORV_NO_FIND_SOURCE_SIGNAL = 0xB00002,
    // This block starts at 0xD00000 itself, so a code ending in zeros is still a real error here.
    KORV_CENTER_CTRL_SAME_NAME_CMD_GROUP = 0xD00000,
    KORV_CENTER_CTRL_SAME_NAME_CMD = 0xD00001,
    // Equals 369098774 in decimal, which still fits a signed 32-bit int, as does the larger code
    // below.
    KORV_ERR_ITEM_EXIST = 0x16000016,
    KORV_ERR_SEAT_ON_CALLING = 0x16000033,
};
