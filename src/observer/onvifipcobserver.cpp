/*
 * Splits camera replies between two data objects: a scan result goes to the control data if that
 * is set, otherwise to the dialog data, while a login result prefers the dialog data. Motion and
 * restore replies store nothing and are signalled only on failure.
 */
#include "observer/onvifipcobserver.h"

#include "core/onvifipcctrldata.h"
#include "core/onvifipcdlgdata.h"
#include "net/parse/replyrecord.h"

OnvifIpcObserver::OnvifIpcObserver(OnvifIpcDlgData* onvifData, QObject* parent)
    : QObject(parent)
    , _onvifData(onvifData)
{
}

void OnvifIpcObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!pData)
        return;
    // Loaded once, so one reply sees the same pointer in every branch.
    OnvifIpcCtrlData* const ctrlData = _onvifCtrlData.load();
    if (const auto* addresses = recordOf<server_send2host_scan_ipc>(cmd, pData)) {
        if (ctrlData) {
            ctrlData->UpdateOnvifIpcIp(*addresses);
            emit SigOnvifIpcCtrlOver();
        } else if (_onvifData && (!_scanGated || _scanOutstanding.exchange(false))) {
            // With the gate on, the exchange clears the outstanding flag, so a second list finds
            // it false and is dropped unsignalled.
            _onvifData->replaceOnvifIpcIp(*addresses);
            emit SigOnvifIpcScanOver();
        }
    } else if (const auto* login = recordOf<server_send2host_input_username_psw>(cmd, pData)) {
        // Copied because the record is const and the state is derived here.
        sOnvifIpcInfo info = *login;
        info.state = info.result == E_ONVIF_SUCCESS             ? e_psw_right
                     : info.result == E_ONVIF_ERROR_LOGIN_FAILED ? e_psw_error
                                                                 : e_other_error;
        if (_onvifData)
            _onvifData->UpdateOnvifIpcData(info);
        else if (ctrlData)
            emit SigLoginResult(info.result);
    } else if (const int* step = recordOf<server_send2host_PTZ_motion>(cmd, pData)) {
        // A result of 0 stays silent; 3 would emit SigCtrlFailed(3).
        if (*step != 0)
            emit SigCtrlFailed(*step);
    } else if (const int* restore = recordOf<server_send2host_restore_scele>(cmd, pData)) {
        if (*restore != 0)
            emit SigCtrlFailed(*restore);
    }
}
