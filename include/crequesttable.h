#pragma once
// What the client knows of each request code it sends, in one place: whether
// it reads or changes something, whether its sender operation waits for the
// answer, what is read again when an answer comes after its wait, and the
// text that tells the operator of a refusal that came that late. The sender's
// read check, the link's watch of the pollers' requests, the sync observer's
// re-read of a late answer and the late refusal's tip all ask here, so a new
// request is known everywhere once it has its row (doc/extending.md), and a
// code with no row is a command with nothing to read again and no text,
// which the table's test finds.
//
// The texts are translated in the contexts "CLateRefusalTip" and
// "CNotSentTip", which show them.

#include "cprotocolDefine.h"

#include <QtGlobal>

class CRequestTable
{
public:
    enum EKind
    {
        e_command,     // changes something at the manager
        e_read,        // changes nothing: its late answer tells nothing the next read will not
        e_polled_read, // a read the pollers repeat every few seconds (the link's silence watch)
    };

    // How the sender operations of the code send it.
    enum EWait
    {
        e_wait_never,  // handed to the link only; its answer keeps the order (COpenRequests)
        e_wait_always, // the caller waits for the answer
        e_wait_both,   // one operation waits and one does not, or the caller chooses ("waits if sync")
        e_wait_told,   // not waited for, but its answer, or none, is told by signal
    };

    // What is read again when the answer of a command comes after its wait:
    // the re-read a push of that change would bring (CMultiDevSyncObserver
    // turns each into its signal). Only a read re-reads nothing; a command
    // not waited for names what its answer would have read again too.
    enum EReread
    {
        e_reread_nothing,
        e_reread_users,
        e_reread_walls,           // the list of walls
        e_reread_wall,            // the windows of the wall the request named
        e_reread_wall_presets,    // that wall's presets and preset groups
        e_reread_wall_loops,      // that wall's loops
        e_reread_wall_osd,        // that wall's captions
        e_reread_wall_background, // that wall's background pictures
        e_reread_wall_settings,   // the screen groups' settings pages
        e_reread_matrix,
        e_reread_av_binds,
        e_reread_cameras,
        e_reread_signal_groups,
        e_reread_kvm_binds,
        e_reread_central_control,
        e_reread_seats,
    };

    struct sRow
    {
        int code;
        EKind kind;
        EWait wait;
        EReread reread;
        // QT_TRANSLATE_NOOP in the context "CLateRefusalTip"; null where a
        // refusal is never told late (a read, a command not waited for).
        const char* lateRefusalText;
        // What a command does, as the operator is told it was not sent
        // (withdrawn while it waited its turn): QT_TRANSLATE_NOOP in the
        // context "CNotSentTip"; null for a read.
        const char* what;
    };

    // The row of `code`, or null when the client never sends it.
    static constexpr const sRow* find(int code)
    {
        int low = 0;
        int high = kRowCount;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (kRows[middle].code < code)
                low = middle + 1;
            else
                high = middle;
        }
        return low < kRowCount && kRows[low].code == code ? &kRows[low] : nullptr;
    }

    // A request that changes nothing (a code with no row is taken as a command).
    static constexpr bool isRead(int code)
    {
        const sRow* row = find(code);
        return row && row->kind != e_command;
    }
    // Whether the manager answers requests of the code with a reply the
    // dispatch hands on: only then does a request of it wait for the one
    // before to be answered (COpenRequests). Some codes have no reply at
    // all, and the replies of others are dropped unread.
    static constexpr bool isAnswered(int code)
    {
        if (!find(code))
            return false;
        for (int unanswered : kUnanswered) {
            if (unanswered == code)
                return false;
        }
        return true;
    }
    // Whether a request of the code goes out at once, never behind the one
    // before of its code: a camera's motion, whose stop must leave while its
    // start is unanswered (nobody reads their answers).
    static constexpr bool leavesAtOnce(int code)
    {
        return code == host_PTZ_motion || code == host_keep_PTZ_motion || code == host_restore_motion_step;
    }
    static constexpr bool isPolled(int code)
    {
        const sRow* row = find(code);
        return row && row->kind == e_polled_read;
    }
    // Whether an answer of the code may come after its wait had run out.
    static constexpr bool isWaited(const sRow& row) { return row.wait != e_wait_never; }
    // Whether the answer of the code, or none, is told by signal (e_wait_told).
    static constexpr bool isTold(int code)
    {
        const sRow* row = find(code);
        return row && row->wait == e_wait_told;
    }
    static constexpr EReread reread(int code)
    {
        const sRow* row = find(code);
        return row ? row->reread : e_reread_nothing;
    }
    // Untranslated; null when there is none.
    static constexpr const char* lateRefusalText(int code)
    {
        const sRow* row = find(code);
        return row ? row->lateRefusalText : nullptr;
    }

    // Untranslated; null for a read or a code the client never sends.
    static constexpr const char* whatText(int code)
    {
        const sRow* row = find(code);
        return row ? row->what : nullptr;
    }

    // Whether the client follows a change of that code that another client
    // made (a sync push naming it): it then reads again what the row names,
    // as for its own late answer.
    static constexpr bool followsPush(int code)
    {
        for (int pushed : kFollowedPushes) {
            if (pushed == code)
                return find(code) != nullptr;
        }
        return false;
    }

    static constexpr const sRow* begin() { return kRows; }
    static constexpr const sRow* end() { return kRows + kRowCount; }

    // Rows in ascending order of their codes, each code once (find searches
    // by halves).
    static constexpr bool isSorted()
    {
        for (int i = 1; i < kRowCount; ++i) {
            if (kRows[i - 1].code >= kRows[i].code)
                return false;
        }
        return true;
    }

private:
    // One row per request code, in ascending order.
    static constexpr sRow kRows[] = {
        // Users and rights.
        {host_allUserInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_getRightsInfo, e_read, e_wait_always, e_reread_nothing, nullptr, nullptr},
        {host_deleteUser, e_command, e_wait_always, e_reread_users, QT_TRANSLATE_NOOP("CLateRefusalTip", "用户删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除用户")},
        {host_setUserAndRightInfo, e_command, e_wait_always, e_reread_users, QT_TRANSLATE_NOOP("CLateRefusalTip", "用户保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存用户")},
        {host_batchResetUser, e_command, e_wait_always, e_reread_users, QT_TRANSLATE_NOOP("CLateRefusalTip", "重置密码失败"), QT_TRANSLATE_NOOP("CNotSentTip", "重置密码")},
        {host_setUserInfo, e_command, e_wait_always, e_reread_users, QT_TRANSLATE_NOOP("CLateRefusalTip", "账号密码更新失败"), QT_TRANSLATE_NOOP("CNotSentTip", "更新账号密码")},
        {host_getSingleUserInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},

        // Device lists and the output blackout.
        {host_decoderInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_encoderInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_IPCInfo, e_polled_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_deviceNode, e_polled_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_set_black_out, e_command, e_wait_never, e_reread_wall_settings, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "输出黑屏")},

        // Screen walls: layouts, presets, loops, OSD, background pictures, windows.
        {host_get_scrnlist, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_get_onescrn, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_get_scrn_scenelist, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_get_scrn_looplist, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_apply_scrn_scene, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "场景调用失败"), QT_TRANSLATE_NOOP("CNotSentTip", "调取场景")},
        {host_save_scrn_scene, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "场景保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存场景")},
        {host_add_scene2group, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "添加到分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "添加到分组")},
        {host_delete_scene, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "场景删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除场景")},
        {host_delete_sceneloop, e_command, e_wait_never, e_reread_wall_loops, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "删除轮巡")},
        {host_delete_scenegroup, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "删除分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除分组")},
        {host_rename_scene, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "场景重命名失败"), QT_TRANSLATE_NOOP("CNotSentTip", "场景重命名")},
        {host_rename_scenegroup, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "场景分组重命名失败"), QT_TRANSLATE_NOOP("CNotSentTip", "场景分组重命名")},
        {host_createSave_scrn, e_command, e_wait_always, e_reread_wall_settings, QT_TRANSLATE_NOOP("CLateRefusalTip", "屏组保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存屏组")},
        {host_delete_scrn, e_command, e_wait_always, e_reread_wall_settings, QT_TRANSLATE_NOOP("CLateRefusalTip", "屏组删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除屏组")},
        {host_clear_scrn, e_command, e_wait_always, e_reread_wall, QT_TRANSLATE_NOOP("CLateRefusalTip", "清空屏幕失败"), QT_TRANSLATE_NOOP("CNotSentTip", "清空屏幕")},
        {host_delete_scrnosd, e_command, e_wait_always, e_reread_wall_osd, QT_TRANSLATE_NOOP("CLateRefusalTip", "OSD删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除OSD")},
        {host_set_scrnosd, e_command, e_wait_never, e_reread_wall_osd, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "保存OSD")},
        {host_applay_scrnosd, e_command, e_wait_always, e_reread_wall_osd, QT_TRANSLATE_NOOP("CLateRefusalTip", "OSD设置失败"), QT_TRANSLATE_NOOP("CNotSentTip", "设置OSD")},
        {host_get_scrnosd, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_create_scrnwnd, e_command, e_wait_always, e_reread_walls, QT_TRANSLATE_NOOP("CLateRefusalTip", "开窗失败"), QT_TRANSLATE_NOOP("CNotSentTip", "开窗")},
        {host_delete_scrnwnd, e_command, e_wait_never, e_reread_walls, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "关窗")},
        {host_set_wndpos, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "移动窗口")},
        {host_set_wndlayer, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "调整窗口层次")},
        {host_set_wndlock, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "锁定窗口")},
        {host_upload_scrnbackpic, e_command, e_wait_never, e_reread_wall_background, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "上传底图")},
        // The duplicate question changes nothing: an unanswered one uploads nothing.
        {host_query_samepic, e_read, e_wait_always, e_reread_nothing, nullptr, nullptr},
        {host_delete_scrnbackpic, e_command, e_wait_always, e_reread_wall_background, QT_TRANSLATE_NOOP("CLateRefusalTip", "底图删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除底图")},
        {host_set_scrnspliteline, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "设置分割线")},
        {host_create_scenegroup, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "新建分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "新建分组")},
        {host_get_scrnlayout, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_get_onescrndecoder, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_set_scrnLoop, e_command, e_wait_both, e_reread_wall_loops, QT_TRANSLATE_NOOP("CLateRefusalTip", "轮巡保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存轮巡")},
        {host_get_scrnosdlist, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_get_singleScrn_outputInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_set_scrnosdenable, e_command, e_wait_always, e_reread_wall_osd, QT_TRANSLATE_NOOP("CLateRefusalTip", "OSD设置失败"), QT_TRANSLATE_NOOP("CNotSentTip", "设置OSD")},
        {host_get_scrnbackpic, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_set_scrnbackpic, e_command, e_wait_never, e_reread_wall_background, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "设置底图")},
        {host_set_backpic_showtype, e_command, e_wait_always, e_reread_wall_background, QT_TRANSLATE_NOOP("CLateRefusalTip", "底图显示方式设置失败"), QT_TRANSLATE_NOOP("CNotSentTip", "设置底图显示方式")},
        {host_set_scrnbackpic_enable, e_command, e_wait_always, e_reread_wall_background, QT_TRANSLATE_NOOP("CLateRefusalTip", "底图启用设置失败"), QT_TRANSLATE_NOOP("CNotSentTip", "底图启用设置")},
        {host_get_curscrn_osd_usedInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_get_curscrn_curbgpic_enable, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_get_curscrn_curbgpic, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_remove_scene2group, e_command, e_wait_always, e_reread_wall_presets, QT_TRANSLATE_NOOP("CLateRefusalTip", "移出分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "移出分组")},
        {host_start_close_loop, e_command, e_wait_told, e_reread_wall_loops, QT_TRANSLATE_NOOP("CLateRefusalTip", "轮巡启停失败"), QT_TRANSLATE_NOOP("CNotSentTip", "轮巡启停")},
        {host_start_output_test, e_command, e_wait_always, e_reread_wall_settings, QT_TRANSLATE_NOOP("CLateRefusalTip", "输出测试失败"), QT_TRANSLATE_NOOP("CNotSentTip", "输出测试")},
        {host_start_output_token, e_command, e_wait_always, e_reread_wall_settings, QT_TRANSLATE_NOOP("CLateRefusalTip", "输出标记失败"), QT_TRANSLATE_NOOP("CNotSentTip", "输出标记")},
        {host_replace_wnd_signal, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "替换窗口信号")},
        {host_set_wnd_keep_whRatio, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "保持窗口宽高比")},
        {host_scrn_basic_list, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_set_wnd_video_svep, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "设置窗口画质增强")},

        // Seats.
        {host_seatsInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_createSeat, e_command, e_wait_always, e_reread_seats, QT_TRANSLATE_NOOP("CLateRefusalTip", "坐席新建失败"), QT_TRANSLATE_NOOP("CNotSentTip", "新建坐席")},
        {host_deleteSeat, e_command, e_wait_always, e_reread_seats, QT_TRANSLATE_NOOP("CLateRefusalTip", "删除坐席失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除坐席")},
        {host_saveSeat, e_command, e_wait_always, e_reread_seats, QT_TRANSLATE_NOOP("CLateRefusalTip", "坐席保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存坐席")},
        {host_clearSeat, e_command, e_wait_always, e_reread_seats, QT_TRANSLATE_NOOP("CLateRefusalTip", "坐席清空失败"), QT_TRANSLATE_NOOP("CNotSentTip", "清空坐席")},

        // Matrix.
        {host_video_switch, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "视频切换失败"), QT_TRANSLATE_NOOP("CNotSentTip", "视频切换")},
        {host_audio_switch, e_command, e_wait_never, e_reread_matrix, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "音频切换")},
        {host_set_videomatrix_scene, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "矩阵预案保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存矩阵预案")},
        {host_set_audiomatrix_scene, e_command, e_wait_never, e_reread_matrix, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "保存音频矩阵预案")},
        {host_get_videomatrix_scene, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_get_audiomatrix_scene, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_apply_videomatrix_scene, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "矩阵预案调用失败"), QT_TRANSLATE_NOOP("CNotSentTip", "调取矩阵预案")},
        {host_apply_audiomatrix_scene, e_command, e_wait_never, e_reread_matrix, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "调取音频矩阵预案")},
        {host_delete_videomatrix_scene, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "矩阵预案删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除矩阵预案")},
        {host_rename_videomatrix_scene, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "矩阵预案重命名失败"), QT_TRANSLATE_NOOP("CNotSentTip", "矩阵预案重命名")},
        {host_clear_videomatrix_output, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "矩阵输出清空失败"), QT_TRANSLATE_NOOP("CNotSentTip", "清空矩阵输出")},
        {host_get_videomatrix_nodeInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_unbind_single_videomatrix, e_command, e_wait_always, e_reread_matrix, QT_TRANSLATE_NOOP("CLateRefusalTip", "解绑失败"), QT_TRANSLATE_NOOP("CNotSentTip", "解绑")},

        // ONVIF cameras through the manager.
        {host_scan_ipc, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_input_username_psw, e_command, e_wait_both, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "IPC账号密码验证失败"), QT_TRANSLATE_NOOP("CNotSentTip", "IPC账号密码验证")},
        {host_PTZ_motion, e_command, e_wait_both, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "云台控制失败"), QT_TRANSLATE_NOOP("CNotSentTip", "云台控制")},
        {host_keep_PTZ_motion, e_command, e_wait_both, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "云台控制失败"), QT_TRANSLATE_NOOP("CNotSentTip", "云台控制")},
        {host_restore_motion_step, e_command, e_wait_both, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "云台步长恢复失败"), QT_TRANSLATE_NOOP("CNotSentTip", "云台步长恢复")},

        // Login, signals, groups, crop copies, signal OSD, cameras, bindings.
        // The login road tries again afresh: its late answer tells nothing.
        {host_manager_login, e_read, e_wait_always, e_reread_nothing, nullptr, nullptr},
        {host_get_signal_and_group, e_polled_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_create_signalgroup, e_command, e_wait_always, e_reread_signal_groups, QT_TRANSLATE_NOOP("CLateRefusalTip", "新建分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "新建分组")},
        {host_set_signal_group, e_command, e_wait_always, e_reread_signal_groups, QT_TRANSLATE_NOOP("CLateRefusalTip", "分组保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存分组")},
        {host_delete_signalgroup, e_command, e_wait_always, e_reread_signal_groups, QT_TRANSLATE_NOOP("CLateRefusalTip", "删除分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除分组")},
        {host_add_clip_signal, e_command, e_wait_always, e_reread_signal_groups, QT_TRANSLATE_NOOP("CLateRefusalTip", "裁剪失败"), QT_TRANSLATE_NOOP("CNotSentTip", "裁剪")},
        {host_open_clipsignalpreview, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "打开裁剪预览")},
        {host_close_clipsignalpreview, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "关闭裁剪预览")},
        {host_signal_rename, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "信号重命名")},
        {host_get_signal_osd, e_read, e_wait_both, e_reread_nothing, nullptr, nullptr},
        {host_set_signal_osd, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "设置信号OSD")},
        {host_delete_signal_osdbackpic, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "删除信号OSD底图")},
        {host_set_signal, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "修改信号")},
        {host_bind_videoaudio, e_command, e_wait_always, e_reread_av_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "绑定失败"), QT_TRANSLATE_NOOP("CNotSentTip", "绑定")},
        {host_get_used_unused_node, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_create_ipcSignal, e_command, e_wait_always, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "添加IPC失败"), QT_TRANSLATE_NOOP("CNotSentTip", "添加IPC")},
        {host_delete_ipcSignal, e_command, e_wait_always, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "删除IPC失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除IPC")},
        {host_get_videoaudio_bindInfo, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_reset_videoaudio_bindInfo, e_command, e_wait_always, e_reread_av_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "绑定重置失败"), QT_TRANSLATE_NOOP("CNotSentTip", "重置绑定")},
        {host_set_signal_osdenable, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "信号OSD启用设置")},
        {host_rename_signalgroup, e_command, e_wait_always, e_reread_signal_groups, QT_TRANSLATE_NOOP("CLateRefusalTip", "分组重命名失败"), QT_TRANSLATE_NOOP("CNotSentTip", "分组重命名")},
        {host_delete_copy_signal, e_command, e_wait_always, e_reread_signal_groups, QT_TRANSLATE_NOOP("CLateRefusalTip", "裁剪信号删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除裁剪信号")},
        {host_set_signal_volume, e_command, e_wait_never, e_reread_signal_groups, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "设置信号音量")},
        {host_unbind_videoaudio, e_command, e_wait_always, e_reread_av_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "解绑失败"), QT_TRANSLATE_NOOP("CNotSentTip", "解绑")},
        {host_get_kvm_bind_list, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_create_kvm_bind, e_command, e_wait_always, e_reread_kvm_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "新建KVM信号源失败"), QT_TRANSLATE_NOOP("CNotSentTip", "新建KVM信号源")},
        {host_save_kvm_bind, e_command, e_wait_always, e_reread_kvm_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "KVM信号源保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存KVM信号源")},
        {host_delete_kvm_bind, e_command, e_wait_always, e_reread_kvm_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "KVM信号源删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除KVM信号源")},
        {host_rename_kvm_bind, e_command, e_wait_always, e_reread_kvm_binds, QT_TRANSLATE_NOOP("CLateRefusalTip", "KVM信号源重命名失败"), QT_TRANSLATE_NOOP("CNotSentTip", "KVM信号源重命名")},
        {host_set_ipcSignal, e_command, e_wait_always, e_reread_cameras, QT_TRANSLATE_NOOP("CLateRefusalTip", "修改IPC失败"), QT_TRANSLATE_NOOP("CNotSentTip", "修改IPC")},
        {host_set_wnd_audio_output, e_command, e_wait_never, e_reread_wall, nullptr, QT_TRANSLATE_NOOP("CNotSentTip", "设置窗口音频输出")},

        // Central control.
        {host_set_ctrl_cmd, e_command, e_wait_always, e_reread_central_control, QT_TRANSLATE_NOOP("CLateRefusalTip", "指令保存失败"), QT_TRANSLATE_NOOP("CNotSentTip", "保存指令")},
        {host_delete_ctrl_cmd, e_command, e_wait_always, e_reread_central_control, QT_TRANSLATE_NOOP("CLateRefusalTip", "指令删除失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除指令")},
        {host_create_ctrl_cmd_group, e_command, e_wait_always, e_reread_central_control, QT_TRANSLATE_NOOP("CLateRefusalTip", "新建分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "新建分组")},
        {host_delete_ctrl_cmd_group, e_command, e_wait_always, e_reread_central_control, QT_TRANSLATE_NOOP("CLateRefusalTip", "删除分组失败"), QT_TRANSLATE_NOOP("CNotSentTip", "删除分组")},
        {host_rename_ctrl_cmd_group, e_command, e_wait_always, e_reread_central_control, QT_TRANSLATE_NOOP("CLateRefusalTip", "分组重命名失败"), QT_TRANSLATE_NOOP("CNotSentTip", "分组重命名")},
        {host_get_ctrl_cmd_group, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_get_ctrl_cmd_from_group, e_read, e_wait_never, e_reread_nothing, nullptr, nullptr},
        {host_send_ctrl_cmd, e_command, e_wait_always, e_reread_central_control, QT_TRANSLATE_NOOP("CLateRefusalTip", "调用失败"), QT_TRANSLATE_NOOP("CNotSentTip", "调用指令")},
    };
    static constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

    // Requests whose answers never reach the dispatch's observers: no reply
    // exists (1524-1526, 2502, 3009), or the reply is dropped unread (1001,
    // 1002, 1509, 1523, 1530, 1550, 1555, 2504, 3011, 3016, 3017, 3028,
    // 3048), or a refusal is (527, whose reply is also the manager's push of
    // a saved account, never a certain answer).
    static constexpr int kUnanswered[] = {
        host_getSingleUserInfo, host_decoderInfo, host_encoderInfo, host_delete_sceneloop, host_delete_scrnwnd,
        host_set_wndpos, host_set_wndlayer, host_set_wndlock, host_set_scrnspliteline, host_replace_wnd_signal,
        host_set_wnd_video_svep, host_audio_switch, host_set_audiomatrix_scene, host_close_clipsignalpreview,
        host_signal_rename, host_delete_signal_osdbackpic, host_set_signal, host_set_signal_volume,
        host_set_wnd_audio_output,
    };

    // The changes of other clients that the manager pushes and the client
    // follows; any other pushed code is only logged.
    static constexpr int kFollowedPushes[] = {
        host_deleteUser, host_batchResetUser, host_setUserInfo,
        host_apply_scrn_scene, host_save_scrn_scene, host_delete_scene, host_rename_scene,
        host_createSave_scrn, host_delete_scrn,
        host_clear_scrn, host_set_wndpos, host_set_wndlayer, host_set_wndlock, host_replace_wnd_signal,
        host_set_wnd_keep_whRatio,
        host_applay_scrnosd,
        host_create_scrnwnd, host_delete_scrnwnd,
        host_set_scrnbackpic,
        host_start_close_loop,
        host_createSeat, host_deleteSeat, host_saveSeat,
        host_video_switch, host_set_videomatrix_scene, host_apply_videomatrix_scene, host_delete_videomatrix_scene,
        host_rename_videomatrix_scene, host_clear_videomatrix_output, host_unbind_single_videomatrix,
        host_bind_videoaudio, host_reset_videoaudio_bindInfo,
    };

public:
    static constexpr const int* followedPushesBegin() { return kFollowedPushes; }
    static constexpr const int* followedPushesEnd()
    {
        return kFollowedPushes + sizeof(kFollowedPushes) / sizeof(kFollowedPushes[0]);
    }
};

static_assert(CRequestTable::isSorted(), "request table rows in ascending order of their codes, each code once");
