#include "cmultidevsyncobserver.h"

#include "core/cconfig.h"
#include "core/cscrnrightsdata.h"
#include "logger/clogger.h"
#include "net/parse/replyrecord.h"

#include <QCoreApplication>
#include <QThread>

CMultiDevSyncObserver* CMultiDevSyncObserver::getInstanceObject()
{
    static CMultiDevSyncObserver* instance = [] {
        auto* observer = new CMultiDevSyncObserver; // never destroyed
        // Its signals are delivered to the pages through the GUI thread's
        // event loop, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            observer->moveToThread(app->thread());
        return observer;
    }();
    return instance;
}

void CMultiDevSyncObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    if (const auto* push = recordOf<server_send2host_syncCommand>(cmd, pData))
        onSync(push->syncType, push->scrnID);
    else if (const auto* profile = recordOf<server_send2host_getSingleUserInfo>(cmd, pData))
        onUserProfile(*profile);
}

void CMultiDevSyncObserver::linkRestored()
{
    emit sigLinkRestored();
}

void CMultiDevSyncObserver::onSync(int syncType, qint64 scrnID)
{
    LOG_OUTPUT(2, "Mutil Client Sync, cmd = %d", syncType);
    switch (syncType) {
    case host_deleteUser:
    case host_batchResetUser:
    case host_setUserInfo:
        emit sigUserSync();
        break;
    case host_apply_scrn_scene:
    case host_save_scrn_scene:
    case host_delete_scene:
    case host_rename_scene:
        emit SigScrnSceneSync(scrnID, syncType);
        break;
    case host_createSave_scrn:
    case host_delete_scrn:
        emit sigSpliceSync();
        break;
    case host_clear_scrn:
    case host_set_wndpos:
    case host_set_wndlayer:
    case host_set_wndlock:
    case host_replace_wnd_signal:
    case host_set_wnd_keep_whRatio:
        emit sigScrnWndSync(scrnID);
        break;
    case host_applay_scrnosd:
        emit sigScrnOSDSync(scrnID);
        break;
    case host_create_scrnwnd:
    case host_delete_scrnwnd:
        emit sigScrnSync();
        break;
    case host_set_scrnbackpic:
        emit sigScrnBackPicSync(scrnID);
        break;
    case host_start_close_loop:
        emit SigScrnLoopSync(scrnID);
        break;
    case host_createSeat:
    case host_deleteSeat:
    case host_saveSeat:
        emit sigSeatSync();
        break;
    case host_video_switch:
    case host_set_videomatrix_scene:
    case host_apply_videomatrix_scene:
    case host_delete_videomatrix_scene:
    case host_rename_videomatrix_scene:
    case host_clear_videomatrix_output:
    case host_unbind_single_videomatrix:
        emit sigMatrixSync();
        break;
    case host_bind_videoaudio:
    case host_reset_videoaudio_bindInfo:
        emit sigAudioVideoBindSync();
        break;
    default:
        break;
    }
}

bool CMultiDevSyncObserver::moduleRightsDiffer(const KorvaneRights& a, const KorvaneRights& b)
{
    return a.scrnRights != b.scrnRights || a.matrixRights != b.matrixRights
           || a.centerCtrlRights != b.centerCtrlRights || a.ipcCtrlRights != b.ipcCtrlRights
           || a.signalRights != b.signalRights || a.IPCRights != b.IPCRights
           || a.scrnCtrlRights != b.scrnCtrlRights || a.kvmCtrlRights != b.kvmCtrlRights
           || a.permissionRights != b.permissionRights || a.deviceStatusRights != b.deviceStatusRights
           || a.loginRights != b.loginRights;
}

void CMultiDevSyncObserver::onUserProfile(const sUserAllProfile& profile)
{
    // The users page asks for single accounts too: only the operator's own
    // profile may change the operator's rights.
    CConfig* config = CConfig::getInstance();
    if (profile.basicInfo.userID != config->getUserID())
        return;
    if (moduleRightsDiffer(profile.managerRights, config->getModuleRights())) {
        config->setModuleRights(profile.managerRights);
        emit sigModuleRightsChange();
    }
    if (CScrnRightsData::getInstance()->scrnRightsChange(profile.vScrnRights))
        emit sigScrnSync();
}
