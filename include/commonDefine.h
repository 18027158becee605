#pragma once
// Enumerations shared across the program: rights and roles, login outcomes,
// kinds and states of signals, cameras and nodes, codes carried inside OSD,
// picture and central-control records, and small widget state sets.
// Records store most of these in plain int fields; JSON carries them as integers.

// A user's right on a module or an item.
enum ERights {
    e_all_right = 0,
    e_read_only = 1,
    e_hide = 2,
    e_none = 3,
};

// Rows of the software-rights editor; each is bound to one rights field.
enum EModuleType {
    e_login_right = 0,
    e_scrn_manage = 1,
    e_matrix_manage = 2,
    e_env_center_ctrl = 3,
    e_env_ipc_ctrl = 4,
    e_sys_input = 5,
    e_sys_ipc = 6,
    e_sys_scrn = 7,
    e_sys_seat = 8,
    e_sys_right = 9,
    e_sys_device = 10,
    e_sys_seat_scrn = 11,
    e_sys_seat_push = 12,
    e_sys_seat_coop = 13,
    e_sys_seat_set = 14,
};

// Pages of the rights editor.
enum ERightType {
    e_korvane_right = 0,
    e_korvKvm_right = 1,
    e_signal_right = 2,
    e_seat_right = 3,
    e_scrn_right = 4,
};

// Kind of a rights row: check box, or radio buttons over ERights.
enum ERightItemType {
    e_enable_check = 0,
    e_radio_btn = 1,
};

// Role of a user; a login with e_root_user gets every right.
enum EUserRole {
    e_root_user = 0,
    e_super_manager = 1,
    e_manager = 2,
    e_operator = 3,
};

// Whether a user account is enabled.
enum EUserState {
    e_user_disable = 0,
    e_user_enable = 1,
};

// Outcome of a login; the client itself sets only login_failed and mnager_empty.
enum EUserLoginState {
    login_successed = 0,
    login_no_rights = 1,
    login_psw_error = 2,
    login_user_unactive = 3,
    login_tomeout = 4,
    login_failed = 5,
    mnager_empty = 6,
};

// State of an input signal; chooses its icon.
enum ESignalState {
    e_unLink = 0,
    e_offline = 1,
    e_online = 2,
};

// Kind of a device node; e_allNode is the 'every kind' list filter.
enum ENodeType {
    e_allNode = 0,
    e_decoderNode = 1,
    e_encoderNode = 2,
};

// Model code of a device node; E_ModelCount closes the list and is no model.
enum EDevModel {
    E_KorvN1 = 10,
    E_KorvN2 = 11,
    E_KorvN3 = 12,
    E_KorvN1L = 20,
    E_KorvN1M = 21,
    E_KorvN3L = 40,
    E_KorvN3M = 41,
    E_KorvR8 = 60,
    E_KorvR6 = 61,
    E_KorvR4 = 62,
    E_KorvT8 = 80,
    E_KorvT6 = 81,
    E_KorvT4 = 82,
    E_KorvT2 = 83,
    E_ModelCount = 84,
};

// Kind of a row in the signal and preset trees (item role Qt::UserRole+3).
enum ICONTYPE {
    E_FOLDER = 0,
    E_SIGNAL = 1,
    E_CLIP = 2,
    E_SCENE = 3,
};

// State of a camera on the camera pages.
enum EOnvifIpcState {
    e_no_add = 0,
    e_add = 1,
    e_psw_error = 2,
    e_other_error = 3,
    e_psw_right = 4,
};

// Result the manager reports for a camera account.
enum EONvifIpcRes {
    E_ONVIF_SUCCESS = 0,
    E_ONVIF_ERROR_LOGIN_FAILED = 1,
    E_ONVIF_ERROR_OTHER = 2,
};

// Direction of one pan, tilt or zoom axis.
enum EOnvifPTZ {
    E_LEFT_OR_DOWN = -1,
    E_PTZ_NONE = 0,
    E_RIGHT_UP = 1,
};

// What an uploaded picture is for (picFunc).
enum EOSDFuncPicType {
    e_scrn_basemap = 0,
    e_scrn_osd = 1,
    e_scrn_osd_basemap = 2,
    e_signal_osd = 3,
    e_signal_basemap = 4,
};

// Background of an OSD.
enum EOSDPicType {
    e_pure_color = 0,
    e_pic_bkg = 1,
};

// Bit numbers inside an OSD's alignType.
enum EAlignType {
    e_align_left = 0,
    e_align_hcenter = 1,
    e_align_right = 2,
    e_align_vcenter = 3,
};

// Scroll direction of a moving OSD text.
enum ERunDirection {
    e_run_left2right = 0,
    e_run_right2left = 1,
};

// How a background picture fills its screen group.
enum EBkPicShowType {
    e_show_full = 0,
    e_show_src = 1,
    e_show_tile = 2,
};

// Direction of a guide line.
enum ESplitelineDirect {
    e_direct_vert = 0,
    e_direct_hori = 1,
};

// Part of a window item under the mouse on the wall canvas.
enum MOUSEHANDLE {
    handleNone = 0,
    handleTopLeft = 1,
    handleTopMiddle = 2,
    handleTopRight = 3,
    handleMiddleRight = 4,
    handleBottomRight = 5,
    handleBottomMiddle = 6,
    handleBottomLeft = 7,
    handleMiddleLeft = 8,
    handleIn = 9,
};

// Drawing state of the delete icon of a canvas item.
enum eDeleteState {
    e_DeleteNormal = 0,
    e_DeleteHover = 1,
    e_DeleteDown = 2,
    e_DeleteNone = 3,
};

// Drawing state of the widget kit's image buttons.
enum EToolState {
    e_toolNormal = 0,
    e_toolHover = 1,
    e_toolDown = 2,
    e_toolDisable = 3,
};

// How a central-control command reaches its device.
enum ECtrlCmdType {
    E_CMD_NONE = 0,
    E_CMD_RS232 = 1,
    E_CMD_RS485 = 2,
    E_CMD_LAN = 3,
    E_CMD_RELAY = 4,
    E_CMD_IR = 5,
    E_CMD_PC = 6,
    E_CMD_OTHER = 7,
};

// Kind of device a central-control command controls.
enum ECtrlDev {
    E_CTRL_NONE = 0,
    E_CTRL_AC = 1,
    E_CTRL_MULTI_FUNC_CARD = 2,
    E_CTRL_RELAY = 3,
    E_CTRL_PC = 4,
    E_CTRL_OTHER = 65535,
};

// State of the TCP link to the manager.
enum ELinkState {
    e_unlink = 0,
    e_link_successed = 1,
    e_link_failed = 2,
};

// Result of handing a frame over for sending.
enum ESendState {
    e_send_successed = 0,
    e_send_failed = -1,
};

// Result of adding a signal to an input group.
enum EState {
    e_success = 0,
    e_failed = 1,
    e_innernal_exist = 2,
    e_external_exist = 3,
};

// Kind of a message box or toast.
enum EDialogType {
    e_null = 0,
    e_tip = 1,
    e_suc = 2,
    e_erro = 3,
    e_inquiry = 4,
    e_warning = 5,
};

// Which part of a list or table row was clicked.
enum ClickType {
    E_CLICK_NONE = 0,
    E_CHECK = 1,
    E_ENABLE = 2,
    E_SEND = 3,
    E_EDIT = 4,
    E_DELETE = 5,
    E_RIGHT_CLICK = 6,
    E_DOUBLE_CLICK = 7,
};

// Character class used by the name order.
enum CHARTYPE {
    E_NON_NORMAL = 0,
    E_CHINESE = 1,
    E_ENGLISH = 2,
    E_NUMBER = 3,
};

// Edition of a build, fixed at build time.
enum VerType {
    E_Neutral_Ver = 0,
    E_Main_Ver = 1,
    E_A_Ver = 2,
    E_B_Ver = 3,
    E_C_Ver = 4,
    E_D_Ver = 5,
    E_G_Ver = 6,
    E_H_Ver = 7,
};
