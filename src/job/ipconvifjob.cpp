#include "job/ipconvifjob.h"

#include "core/cconfig.h"
#include "core/onvifipcdlgdata.h"
#include "sender/csender.h"

bool IpcOnvifJob::ScanOnvifIpc(const QString& startIP, const QString& netmask, int netSegmentNum)
{
    startOperation();
    return dealRes(CSender::getInstance().ScanOnvifIpc(startIP, netmask, netSegmentNum));
}

bool IpcOnvifJob::InputAccountPsw(const sAccountPsw& accountPsw, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().InputAccountPsw(accountPsw, sync));
}

bool IpcOnvifJob::SetPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().SetPtzMotion(PTZMotionInfo, sync));
}

bool IpcOnvifJob::SetKeepPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().SetKeepPtzMotion(PTZMotionInfo, sync));
}

bool IpcOnvifJob::RestoreMotionStep(const sAccountPsw& accountPsw, bool sync)
{
    startOperation();
    return dealRes(CSender::getInstance().RestoreMotionStep(accountPsw, sync));
}

bool IpcOnvifJob::SaveIpcInfo(const sIPCInfo& ipcInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().setIpcSignal(ipcInfo));
}

bool IpcOnvifJob::AddOnvifIpcToProxy(const sAccountPsw& accountPsw, const std::string& mask)
{
    startOperation();
    if (!_onvifData)
        return false;
    sIPCInfo camera;
    if (!_onvifData->GetAddToProxyOnvifIpcInfo(accountPsw.ip, camera) || camera.signalID < 1)
        return false;
    camera.userName = accountPsw.username;
    camera.password = accountPsw.password;
    camera.mask = mask;
    const bool added = dealRes(CSender::getInstance().createIpcSignal(camera));
    _onvifData->SetOnvifIpcState(accountPsw.ip, added ? e_add : e_no_add);
    return added;
}

bool IpcOnvifJob::GetIpcSigSrcList()
{
    startOperation();
    return dealRes(CSender::getInstance().getIPCList(CConfig::getInstance()->getUserID()));
}
