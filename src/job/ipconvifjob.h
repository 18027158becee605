#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <QString>

#include <string>

class OnvifIpcDlgData;

// Requests of the ONVIF scan dialog and the camera pan-tilt-zoom page; the
// manager does the ONVIF work. Found cameras and login details arrive through
// OnvifIpcObserver.
class IpcOnvifJob : public CJobBase
{
public:
    explicit IpcOnvifJob(OnvifIpcDlgData* onvifData = nullptr)
        : _onvifData(onvifData)
    {
    }

    bool ScanOnvifIpc(const QString& startIP, const QString& netmask, int netSegmentNum);
    // `sync` false: sent without waiting for the reply (true: the send went out).
    COutcome InputAccountPsw(const sAccountPsw& accountPsw, bool sync = true);
    COutcome SetPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync = true);
    COutcome SetKeepPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync = true);
    COutcome RestoreMotionStep(const sAccountPsw& accountPsw, bool sync = true);
    COutcome SaveIpcInfo(const sIPCInfo& ipcInfo);
    // Adds a scanned camera whose login succeeded as a signal, with the
    // account and mask given, and marks it added (or not) in the scan data.
    COutcome AddOnvifIpcToProxy(const sAccountPsw& accountPsw, const std::string& mask);
    bool GetIpcSigSrcList();

private:
    OnvifIpcDlgData* _onvifData;
};
