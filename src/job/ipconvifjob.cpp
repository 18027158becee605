/*
 * Forwards camera scanning, login, motion and saving requests to CSender. Most methods only start
 * the operation and pass their arguments on. AddOnvifIpcToProxy() is the exception: it joins the
 * scan result held in OnvifIpcDlgData with the account the caller gives, sends the camera, and
 * writes the result back to the scan data under the same IP.
 */
#include "job/ipconvifjob.h"

#include "core/cconfig.h"
#include "core/onvifipcdlgdata.h"
#include "sender/csender.h"

bool IpcOnvifJob::ScanOnvifIpc(const QString& startIP, const QString& netmask, int netSegmentNum)
{
    startOperation();
    return dealRes(CSender::getInstance().ScanOnvifIpc(startIP, netmask, netSegmentNum));
}

COutcome IpcOnvifJob::InputAccountPsw(const sAccountPsw& accountPsw, bool sync)
{
    startOperation();
    // `sync` is handed on untouched, here and in the three motion requests, so the sender decides
    // between waiting and returning at once.
    return dealRes(CSender::getInstance().InputAccountPsw(accountPsw, sync));
}

COutcome IpcOnvifJob::SetPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().SetPtzMotion(PTZMotionInfo, sync));
}

COutcome IpcOnvifJob::SetKeepPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().SetKeepPtzMotion(PTZMotionInfo, sync));
}

COutcome IpcOnvifJob::RestoreMotionStep(const sAccountPsw& accountPsw, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().RestoreMotionStep(accountPsw, sync));
}

COutcome IpcOnvifJob::SaveIpcInfo(const sIPCInfo& ipcInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().setIpcSignal(ipcInfo));
}

COutcome IpcOnvifJob::AddOnvifIpcToProxy(const sAccountPsw& accountPsw, const std::string& mask)
{
    startOperation();
    if (!_onvifData)
        return COutcome::notSent();
    sIPCInfo camera;
    // The scan data must know the IP and must have given the camera a signal ID of at least 1.
    // Otherwise nothing is sent and the camera's state stays unchanged.
    if (!_onvifData->GetAddToProxyOnvifIpcInfo(accountPsw.ip, camera) || camera.signalID < 1)
        return COutcome::notSent();
    // `camera` is a local record, so the account and mask set here go into the request without
    // being written to the scan data by these lines.
    camera.userName = accountPsw.username;
    camera.password = accountPsw.password;
    camera.mask = mask;
    const COutcome added = dealRes(CSender::getInstance().createIpcSignal(camera));
    // Marked added only once the manager says so; the camera list read
    // after a late answer shows it then.
    _onvifData->SetOnvifIpcState(accountPsw.ip, added.isDone() ? e_add : e_no_add);
    // The caller gets the full outcome, while the scan data records only done or not done.
    return added;
}

bool IpcOnvifJob::GetIpcSigSrcList()
{
    startOperation();
    return dealRes(CSender::getInstance().getIPCList(CConfig::getInstance()->getUserID()));
}
