#include "csyncctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

int CSyncCtrlParse::parseData(const sCmdPack& pack)
{
    if (pack.cmdType != server_send2host_syncCommand)
        return -1;
    syncCommand(pack);
    return 1;
}

int CSyncCtrlParse::syncCommand(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_syncCommand>(pack, [](const QJsonObject& data, sSyncCmdType& sync) {
        const CJsonReader reader(data);
        sync.syncType = reader.integer("syncType");
        sync.scrnID = reader.id("scrnID");
    });
}
