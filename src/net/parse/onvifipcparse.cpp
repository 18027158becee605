#include "onvifipcparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

int OnvifIpcParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case server_send2host_scan_ipc:
        ScanOnvifIpc(pack);
        break;
    case server_send2host_input_username_psw:
        InputAccountPsw(pack);
        break;
    case server_send2host_PTZ_motion:
    case server_send2host_restore_scele:
        cameraResult(pack);
        break;
    case server_send2host_keep_PTZ_motion:
        handleResultOnly(pack);
        break;
    default:
        // 13020 (a camera added as a signal) is decoded once, by
        // COtherCtrlParse: a second notification of the same frame could
        // release the next wait for 13020 with a stale result.
        break;
    }
    return 1;
}

int OnvifIpcParse::ScanOnvifIpc(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_scan_ipc>(pack, [](const QJsonArray& data, OnvifIpcAddressList& addresses) {
        CJsonReader::forEachNonEmptyObject(data, [&addresses](const QJsonObject& object) {
            addresses.push_back(CJsonReader(object).text("ip"));
        });
    });
}

int OnvifIpcParse::InputAccountPsw(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_input_username_psw>(pack, [](const QJsonObject& data, sOnvifIpcInfo& record) {
        const CJsonReader in(data);
        record.ip = in.text("ip");
        record.isSupportPTZ = in.boolean("isSupportPTZ");
        record.manufacturer = in.text("manufacturer");
        record.model = in.text("model");
        record.firmwareVersion = in.text("firmwareVersion");
        record.serialNumber = in.text("serialNumber");
        record.rtspUrl1 = in.text("rtspUrl1");
        record.rtspUrl2 = in.text("rtspUrl2");
        record.stepLength = in.integer("stepLength");
        record.result = in.integer("result"); // a failed login comes with "res" 0
        // state stays e_no_add; the camera observer derives it from result.
    });
}

int OnvifIpcParse::cameraResult(const sCmdPack& pack)
{
    auto decode = [](const QJsonObject& data, int& result) { result = CJsonReader(data).integer("result"); };
    if (pack.cmdType == server_send2host_restore_scele)
        return handleObjectReply<server_send2host_restore_scele>(pack, decode);
    return handleObjectReply<server_send2host_PTZ_motion>(pack, decode);
}
