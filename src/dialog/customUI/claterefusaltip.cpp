#include "dialog/customUI/claterefusaltip.h"

#include "cprotocolDefine.h"
#include "dialog/customUI/toastdialog.h"

QString CLateRefusalTip::textFor(int requestCode)
{
    switch (requestCode) {
    // Screen groups, presets, loops, OSD and background pictures.
    case host_apply_scrn_scene:
        return tr("场景调用失败");
    case host_save_scrn_scene:
        return tr("场景保存失败");
    case host_add_scene2group:
        return tr("添加到分组失败");
    case host_delete_scene:
        return tr("场景删除失败");
    case host_delete_scenegroup:
    case host_delete_signalgroup:
    case host_delete_ctrl_cmd_group:
        return tr("删除分组失败");
    case host_rename_scene:
        return tr("场景重命名失败");
    case host_rename_scenegroup:
        return tr("场景分组重命名失败");
    case host_createSave_scrn:
        return tr("屏组保存失败");
    case host_delete_scrn:
        return tr("屏组删除失败");
    case host_clear_scrn:
        return tr("清空屏幕失败");
    case host_delete_scrnosd:
        return tr("OSD删除失败");
    case host_applay_scrnosd:
    case host_set_scrnosdenable:
        return tr("OSD设置失败");
    case host_create_scrnwnd:
        return tr("开窗失败");
    case host_delete_scrnbackpic:
        return tr("底图删除失败");
    case host_set_backpic_showtype:
        return tr("底图显示方式设置失败");
    case host_set_scrnbackpic_enable:
        return tr("底图启用设置失败");
    case host_create_scenegroup:
    case host_create_signalgroup:
    case host_create_ctrl_cmd_group:
        return tr("新建分组失败");
    case host_remove_scene2group:
        return tr("移出分组失败");
    case host_set_scrnLoop:
        return tr("轮巡保存失败");
    case host_start_close_loop:
        return tr("轮巡启停失败");
    case host_start_output_test:
        return tr("输出测试失败");
    case host_start_output_token:
        return tr("输出标记失败");
    // Signals, cameras and bindings.
    case host_set_signal_group:
        return tr("分组保存失败");
    case host_rename_signalgroup:
    case host_rename_ctrl_cmd_group:
        return tr("分组重命名失败");
    case host_add_clip_signal:
        return tr("裁剪失败");
    case host_delete_copy_signal:
        return tr("裁剪信号删除失败");
    case host_bind_videoaudio:
        return tr("绑定失败");
    case host_unbind_videoaudio:
    case host_unbind_single_videomatrix:
        return tr("解绑失败");
    case host_reset_videoaudio_bindInfo:
        return tr("绑定重置失败");
    case host_create_ipcSignal:
        return tr("添加IPC失败");
    case host_set_ipcSignal:
        return tr("修改IPC失败");
    case host_delete_ipcSignal:
        return tr("删除IPC失败");
    case host_create_kvm_bind:
        return tr("新建KVM信号源失败");
    case host_save_kvm_bind:
        return tr("KVM信号源保存失败");
    case host_delete_kvm_bind:
        return tr("KVM信号源删除失败");
    case host_rename_kvm_bind:
        return tr("KVM信号源重命名失败");
    // Matrix.
    case host_video_switch:
        return tr("视频切换失败");
    case host_set_videomatrix_scene:
        return tr("矩阵预案保存失败");
    case host_delete_videomatrix_scene:
        return tr("矩阵预案删除失败");
    case host_rename_videomatrix_scene:
        return tr("矩阵预案重命名失败");
    case host_clear_videomatrix_output:
        return tr("矩阵输出清空失败");
    // Seats.
    case host_createSeat:
        return tr("坐席新建失败");
    case host_deleteSeat:
        return tr("删除坐席失败");
    case host_saveSeat:
        return tr("坐席保存失败");
    case host_clearSeat:
        return tr("坐席清空失败");
    // Users and rights.
    case host_deleteUser:
        return tr("用户删除失败");
    case host_setUserAndRightInfo:
        return tr("用户保存失败");
    case host_batchResetUser:
        return tr("重置密码失败");
    case host_setUserInfo:
        return tr("账号密码更新失败");
    // Central control.
    case host_set_ctrl_cmd:
        return tr("指令保存失败");
    case host_delete_ctrl_cmd:
        return tr("指令删除失败");
    case host_send_ctrl_cmd:
        return tr("调用失败");
    default:
        return QString();
    }
}

void CLateRefusalTip::show(int requestCode)
{
    const QString text = textFor(requestCode);
    if (!text.isEmpty())
        ToastDialog::popUp(text, e_erro);
}
