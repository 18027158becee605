#include "cdevicectrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

int CDeviceCtrlParse::parseData(const sCmdPack& pack)
{
    // 11001 and 11002 (decoder and encoder lists) are not decoded anywhere.
    if (pack.cmdType == server_send2host_deviceNode)
        getDeviceNodeInfo(pack);
    return 1;
}

int CDeviceCtrlParse::getDeviceNodeInfo(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_deviceNode>(pack, [](const QJsonArray& data, sDeviceNodeList& list) {
        CJsonReader::forEachNonEmptyObject(data, [&list](const QJsonObject& object) {
            const CJsonReader in(object);
            sDeviceNodeInfo node;
            node.deviceID = in.id("deviceID");
            node.deviceIP = in.text("deviceIP");
            node.name = in.text("name");
            node.type = in.integer("type");
            node.devMode = in.integer("deviceMode");
            node.isOnline = in.boolean("isOnline");
            // ipint stays 0: the node store derives it from deviceIP.
            list.vDeviceNode.push_back(node);
        });
    });
}
