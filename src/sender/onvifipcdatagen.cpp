/*
 * Builds the JSON bodies of the camera requests and passes each to generateProtocolData with its
 * command. Apart from the scan, every body starts from the same account block, which the motion
 * requests extend with their movement values.
 */
#include "onvifipcdatagen.h"

namespace {

QJsonObject accountObject(const sAccountPsw& account)
{
    return QJsonObject{
        {QStringLiteral("ip"), CDataGenBase::textValue(account.ip)},
        {QStringLiteral("username"), CDataGenBase::textValue(account.username)},
        {QStringLiteral("password"), CDataGenBase::textValue(account.password)},
    };
}

QJsonObject motionObject(const sPTZMotionInfo& motion)
{
    // The motion values are added to the account object itself, so "ip" and "pan" end up side by
    // side and not nested. "status" is left out here because only continuous motion sends it.
    QJsonObject body = accountObject(motion.accountInfo);
    body.insert(QStringLiteral("pan"), motion.pan);
    body.insert(QStringLiteral("tilt"), motion.tilt);
    body.insert(QStringLiteral("zoom"), motion.zoom);
    body.insert(QStringLiteral("stepLength"), motion.stepLength);
    return body;
}

} // namespace

void OnvifIpcDataGen::ScanOnvifIpcDataGen(const QString& startIP, const QString& netmask, int netSegmentNum, QByteArray& data) const
{
    // The start address travels under the key "firstIp".
    const QJsonObject body{
        {QStringLiteral("firstIp"), startIP},
        {QStringLiteral("netmask"), netmask},
        {QStringLiteral("netSegmentNum"), netSegmentNum},
    };
    generateProtocolData(host_scan_ipc, 0, body, data);
}

void OnvifIpcDataGen::InputAccountPswDataGen(const sAccountPsw& accountPsw, QByteArray& data) const
{
    generateProtocolData(host_input_username_psw, 0, accountObject(accountPsw), data);
}

void OnvifIpcDataGen::SetPtzMotionDataGen(const sPTZMotionInfo& PTZMotionInfo, QByteArray& data) const
{
    // One step: no "status".
    generateProtocolData(host_PTZ_motion, 0, motionObject(PTZMotionInfo), data);
}

void OnvifIpcDataGen::SetKeepMotionStepDataGen(const sPTZMotionInfo& PTZMotionInfo, QByteArray& data) const
{
    // Continuous motion: "status" true starts it, false stops it.
    QJsonObject body = motionObject(PTZMotionInfo);
    body.insert(QStringLiteral("status"), PTZMotionInfo.status);
    generateProtocolData(host_keep_PTZ_motion, 0, body, data);
}

// Only the account is sent; the body carries no step value.
void OnvifIpcDataGen::RestoreMotionStepDataGen(const sAccountPsw& accountPsw, QByteArray& data) const
{
    generateProtocolData(host_restore_motion_step, 0, accountObject(accountPsw), data);
}
