#pragma once
// The one table that says which record travels with each reply code.
//
// Parsers hand a record to the observers as `void*` beside its code; this
// table is what both sides agree on. Each code is decoded by exactly one
// parser, so one frame is one notification (13020, which the camera parser
// also knows, is decoded by COtherCtrlParse alone). Parsers notify through
// CParseBase::notifyRecord, which checks the record's type against the table
// (at compile time where the code is a constant), and observers read records
// only through recordOf<T>(cmd, pData), which gives null when T is not the
// table's type for cmd. A code missing from the table carries no record.

#include "cprotocolDefine.h"
#include "cprotocoldata.h"

#include <string>
#include <type_traits>
#include <vector>

// What result-only replies hand on: a non-null pointer that carries no data.
struct sResultOnly
{
};

// Records that are plain lists without a record of their own.
using OnvifIpcAddressList = std::vector<std::string>; // 12801: camera addresses
using CenterCtrlCmdGroupList = std::vector<CenterCtrlCmdGroup>; // 15606
using CenterCtrlCmdList = std::vector<CenterCtrlCmd>; // 15607

// code, record type
#define KORVANE_REPLY_RECORDS(X)                                              \
    /* screen groups, windows, layouts, outputs */                            \
    X(server_send2host_scrnlist, sScrnInfoList)                               \
    X(server_send2host_scrn_basic_list, sScrnInfoList)                        \
    X(server_send2host_onescrn, sScrnInfo)                                    \
    X(server_send2host_create_scrnwnd, sCreateScrnWnd)                        \
    X(server_send2host_get_scrnlayout, sScrnLayoutInfoList)                   \
    X(server_send2host_get_onescrndecoder, sSingleScrnNodeInfoList)           \
    X(server_send2host_get_singleScrn_outputInfo, sSingleScrnOutputInfo)      \
    X(server_send2host_createSave_screen, sResultOnly)                        \
    X(server_send2host_delete_screen, sResultOnly)                            \
    X(server_send2host_clear_screen, sResultOnly)                             \
    X(server_send2host_start_output_test, sResultOnly)                        \
    X(server_send2host_start_output_token, sResultOnly)                       \
    X(server_send2host_set_wnd_keep_whRatio, sResultOnly)                     \
    X(server_send2host_set_black_out, sResultOnly)                            \
    /* presets, preset groups, loops */                                       \
    X(server_send2host_scrn_scenelist, sScrnSceneList)                        \
    X(server_send2host_scrn_looplist, sSceneLoopList)                         \
    X(server_send2host_update_loop_scene, sScrnLoopScene)                     \
    X(server_send2host_apply_scene, sResultOnly)                              \
    X(server_send2host_save_scene, sResultOnly)                               \
    X(server_send2host_add_scrnscene2group, sResultOnly)                      \
    X(server_send2host_delete_scene, sResultOnly)                             \
    X(server_send2host_delete_scenegroup, sResultOnly)                        \
    X(server_send2host_rename_scene, sResultOnly)                             \
    X(server_send2host_rename_scenegroup, sResultOnly)                        \
    X(server_send2host_create_scrnscenegroup, sResultOnly)                    \
    X(server_send2host_set_scrnloop, sResultOnly)                             \
    X(server_send2host_remove_scene2group, sResultOnly)                       \
    X(server_send2host_start_close_loop, sResultOnly)                         \
    /* OSD captions and background pictures */                                \
    X(server_send2host_get_screenosd, sScrnOSDWithPic)                        \
    X(server_send2host_get_scrnosdlist, sScrnOSDList)                         \
    X(server_send2host_get_curscrn_osd_usedInfo, sScrnCurOSDInfo)             \
    X(server_send2host_get_scrnbackpic, sScrnBkPic)                           \
    X(server_send2host_get_curscrn_curbgpic_enable, sScrnCurBgpicEnable)      \
    X(server_send2host_get_curscrn_curbgpic, sPicInfo)                        \
    X(server_send2host_query_samepic, sResultOnly)                            \
    X(server_send2host_delete_screenosd, sResultOnly)                         \
    X(server_send2host_set_screenosd, sResultOnly)                            \
    X(server_send2host_applay_scrnosd, sResultOnly)                           \
    X(server_send2host_set_scrnosdenable, sResultOnly)                        \
    X(server_send2host_upload_scrnbackpic, sResultOnly)                       \
    X(server_send2host_delete_scrnbackpic, sResultOnly)                       \
    X(server_send2host_set_scrnbackpic, sResultOnly)                          \
    X(server_send2host_set_backpic_showtype, sResultOnly)                     \
    X(server_send2host_set_scrnbackpic_enable, sResultOnly)                   \
    /* matrix */                                                              \
    X(server_send2host_videomatrixswitch, sVideoMatrixSwitch)                 \
    X(server_send2host_setvideomatrixscene, sResultOnly)                      \
    X(server_send2host_videomatrixscene, sAudioOrVideoSceneList)              \
    X(server_send2host_audiomatrixscene, sAudioOrVideoSceneList)              \
    X(server_send2host_applymatrixvideoscene, sVideoSceneApplay)              \
    X(server_send2host_applymatrixaudioscene, sAudioSceneApplay)              \
    X(server_send2host_delete_videomatrix_scene, sResultOnly)                 \
    X(server_send2host_rename_videomatrix_scene, sResultOnly)                 \
    X(server_send2host_clear_videomatrix_output, sResultOnly)                 \
    X(server_send2host_get_videomatrix_nodeInfo, sVideoMatrixNodeList)        \
    X(server_send2host_unbind_single_videomatrix, sResultOnly)                \
    /* login, signals, cameras, signal OSD, bindings */                       \
    X(server_send2host_IPCInfo, sIPCInfoList)                                 \
    X(server_send2host_login, sManagerLoginInfo)                              \
    X(server_send2host_signalInfo, sSignalAndGroupList)                       \
    X(server_send2host_createsignalgroup, sResultOnly)                        \
    X(server_send2host_setsignalgroup, sResultOnly)                           \
    X(server_send2host_deletesignalgroup, sResultOnly)                        \
    X(server_sendhost_add_clip_signal, sResultOnly)                           \
    X(server_send2host_openclipstream, sStartPreviewStream)                   \
    X(server_send2host_signalosd, sScrnOSDWithPic)                            \
    X(server_send2host_setsignalosd, sResultOnly)                             \
    X(server_send2host_bind_videoaudio, sResultOnly)                          \
    X(server_send2host_get_used_unused_node, sNodeListInfo)                   \
    X(server_send2host_create_ipcSignal, sResultOnly)                         \
    X(server_send2host_delete_ipcSignal, sResultOnly)                         \
    X(server_send2host_get_videoaudio_bindInfo, sAudioVideoBindInfoList)      \
    X(server_send2host_reset_videoaudio_bindInfo, sResultOnly)                \
    X(server_send2host_set_signal_osdenable, sScrnOSDWithPic)                 \
    X(server_send2host_rename_signalgroup, sResultOnly)                       \
    X(server_send2host_delete_copy_signal, sResultOnly)                       \
    X(server_send2host_unbind_videoaudio, sResultOnly)                        \
    X(server_send2host_get_kvm_bind_list, sKvmListInfo)                       \
    X(server_send2host_create_kvm_bind, sResultOnly)                          \
    X(server_send2host_save_kvm_bind, sResultOnly)                            \
    X(server_send2host_delete_kvm_bind, sResultOnly)                          \
    X(server_send2host_rename_kvm_bind, sResultOnly)                          \
    X(server_send2host_set_ipcSignal, sResultOnly)                            \
    /* device nodes */                                                        \
    X(server_send2host_deviceNode, sDeviceNodeList)                           \
    /* seats */                                                               \
    X(server_send2host_seatConfig, sSeatConfigStaus)                          \
    X(server_send2host_userSignal, sSeatSignalInfo)                           \
    X(server_send2host_seatsInfo, sSeatAllInfoList)                           \
    X(server_send2host_decoderLayout, sSeatDecoderInfo)                       \
    X(server_send2host_layoutSceneList, sSeatLayoutSceneList)                 \
    X(server_send2host_createSeat, sResultOnly)                               \
    X(server_send2host_deleteSeat, sResultOnly)                               \
    X(server_send2host_saveSeat, sResultOnly)                                 \
    X(server_send2host_clearSeat, sResultOnly)                                \
    /* users and rights */                                                    \
    X(server_send2host_allUserInfo, sUserAllProfileList)                      \
    X(server_send2host_getSingleUserInfo, sUserAllProfile)                    \
    X(server_send2host_getRightsInfo, UserRights)                             \
    X(server_send2host_deleteUser, sResultOnly)                               \
    X(server_send2host_setUserAndRightInfo, sResultOnly)                      \
    X(server_send2host_batchResetUser, sResultOnly)                           \
    X(server_send2host_setUserInfo, sResultOnly)                              \
    /* sync push and local events */                                          \
    X(server_send2host_syncCommand, sSyncCmdType)                             \
    X(host_disconnect_state, sResultOnly)                                     \
    X(server_send2host_pic_send, sResultOnly)                                 \
    X(host_pic_send_append_packet, PicRepackInfo)                             \
    /* ONVIF cameras */                                                       \
    X(server_send2host_scan_ipc, OnvifIpcAddressList)                         \
    X(server_send2host_input_username_psw, sOnvifIpcInfo)                     \
    X(server_send2host_PTZ_motion, int)                                       \
    X(server_send2host_keep_PTZ_motion, sResultOnly)                          \
    X(server_send2host_restore_scele, int)                                    \
    /* central control */                                                     \
    X(server_send2host_set_ctrl_cmd, sResultOnly)                             \
    X(server_send2host_delete_ctrl_cmd, sResultOnly)                          \
    X(server_send2host_create_ctrl_cmd_group, sResultOnly)                    \
    X(server_send2host_delete_ctrl_cmd_group, sResultOnly)                    \
    X(server_send2host_rename_ctrl_cmd_group, sResultOnly)                    \
    X(server_send2host_get_ctrl_cmd_group, CenterCtrlCmdGroupList)            \
    X(server_send2host_get_ctrl_cmd_from_group, CenterCtrlCmdList)            \
    X(server_send2host_send_ctrl_cmd, sResultOnly)

// Every code in the table, in table order.
#define KORVANE_REPLY_RECORD_CODE(code, type) int(code),
inline constexpr int kReplyRecordCodes[] = {KORVANE_REPLY_RECORDS(KORVANE_REPLY_RECORD_CODE)};
#undef KORVANE_REPLY_RECORD_CODE

// ReplyRecordT<Code>: the record type of a code; a code without an entry
// does not compile.
template<int Code>
struct ReplyRecord;
#define KORVANE_REPLY_RECORD_SPECIALISATION(code, type) \
    template<>                                          \
    struct ReplyRecord<code>                            \
    {                                                   \
        using Type = type;                              \
    };
KORVANE_REPLY_RECORDS(KORVANE_REPLY_RECORD_SPECIALISATION)
#undef KORVANE_REPLY_RECORD_SPECIALISATION
template<int Code>
using ReplyRecordT = typename ReplyRecord<Code>::Type;

// True when `cmd` is in the table with the record type T.
template<class T>
constexpr bool isRecordOf(int cmd)
{
#define KORVANE_REPLY_RECORD_TEST(code, type) \
    if (cmd == (code))                        \
        return std::is_same<T, type>::value;
    KORVANE_REPLY_RECORDS(KORVANE_REPLY_RECORD_TEST)
#undef KORVANE_REPLY_RECORD_TEST
    return false;
}

// True when replies of `cmd` are decoded at all.
constexpr bool hasReplyRecord(int cmd)
{
#define KORVANE_REPLY_RECORD_KNOWN(code, type) \
    if (cmd == (code))                         \
        return true;
    KORVANE_REPLY_RECORDS(KORVANE_REPLY_RECORD_KNOWN)
#undef KORVANE_REPLY_RECORD_KNOWN
    return false;
}

constexpr bool isResultOnly(int cmd)
{
    return isRecordOf<sResultOnly>(cmd);
}

// The record of a notification, or null when there is none or T is not the
// table's type for `cmd`. Valid only during the notification.
template<class T>
const T* recordOf(int cmd, const void* pData)
{
    return (pData && isRecordOf<T>(cmd)) ? static_cast<const T*>(pData) : nullptr;
}

// The same with the type taken from the table: null unless cmd is Code.
template<int Code>
const ReplyRecordT<Code>* recordOf(int cmd, const void* pData)
{
    return (pData && cmd == Code) ? static_cast<const ReplyRecordT<Code>*>(pData) : nullptr;
}

// Calls visitor(const T&) with the record of a notification, T taken from the
// table; false when there is no record or the code is not in the table.
template<class Visitor>
bool visitReplyRecord(int cmd, const void* pData, Visitor&& visitor)
{
    if (!pData)
        return false;
#define KORVANE_REPLY_RECORD_VISIT(code, type)             \
    if (cmd == (code)) {                                   \
        visitor(*static_cast<const type*>(pData));         \
        return true;                                       \
    }
    KORVANE_REPLY_RECORDS(KORVANE_REPLY_RECORD_VISIT)
#undef KORVANE_REPLY_RECORD_VISIT
    return false;
}
