/*
 * Turns the device-node reply into node records: parseData picks it by command code, and
 * readKeyedList fills one record from each non-empty object.
 */
#include "cdevicectrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

int CDeviceCtrlParse::parseData(const sCmdPack& pack)
{
    // 11001 and 11002 (decoder and encoder lists) are not decoded anywhere.
    if (pack.cmdType == server_send2host_deviceNode)
        getDeviceNodeInfo(pack);
    // The result is 1 for every command, so it does not tell whether the list was readable.
    return 1;
}

int CDeviceCtrlParse::getDeviceNodeInfo(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_deviceNode>(pack, [](const QJsonArray& data, sDeviceNodeList& list) {
        return CJsonReader::readKeyedList("11010 nodes", data, list.vDeviceNode,
            [](const QJsonObject& object, sDeviceNodeInfo& node) {
                const CJsonReader in(object);
                // A missing or non-numeric id reads as 0, and readKeyedList then drops the node;
                // of ids 5, 0, 5 only the first 5 stays.
                node.deviceID = in.id("deviceID");
                node.deviceIP = in.text("deviceIP");
                node.name = in.text("name");
                node.type = in.integer("type");
                node.devMode = in.integer("deviceMode");
                node.isOnline = in.boolean("isOnline");
                // ipint stays 0: the node store derives it from deviceIP.
            },
            [](const sDeviceNodeInfo& node) { return node.deviceID; });
    });
}
