#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <QString>

// Request bodies of the ONVIF camera requests the manager carries out for
// the client. 2802-2805 carry the camera password in plain text (the
// protocol has it so): never log their frames.
class OnvifIpcDataGen : public CDataGenBase
{
public:
    void ScanOnvifIpcDataGen(const QString& startIP, const QString& netmask, int netSegmentNum, QByteArray& data) const;
    void InputAccountPswDataGen(const sAccountPsw& accountPsw, QByteArray& data) const;
    void SetPtzMotionDataGen(const sPTZMotionInfo& PTZMotionInfo, QByteArray& data) const;
    void SetKeepMotionStepDataGen(const sPTZMotionInfo& PTZMotionInfo, QByteArray& data) const;
    void RestoreMotionStepDataGen(const sAccountPsw& accountPsw, QByteArray& data) const;
};
