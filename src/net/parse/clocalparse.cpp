#include "clocalparse.h"

#include "cjsonparsehelper.h"
#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

#include <QJsonObject>

int CLocalParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case host_disconnect_state:
        linkDisconnect(pack);
        break;
    case server_send2host_pic_send:
        SendPicData(pack);
        break;
    case host_pic_send_append_packet:
        AppendPicData(pack);
        break;
    default:
        break;
    }
    return 1;
}

int CLocalParse::linkDisconnect(const sCmdPack& pack)
{
    notifyResult(pack.cmdType, -1);
    return 1;
}

int CLocalParse::SendPicData(const sCmdPack& pack)
{
    return handleResultOnly(pack);
}

int CLocalParse::AppendPicData(const sCmdPack& pack)
{
    QJsonObject body; // no envelope: the keys sit at the top level
    if (!getJsonObject(pack, body))
        return -1;
    beginDecode();
    const CJsonReader reader(body);
    PicRepackInfo info;
    info.id = reader.id("id");
    info.md5 = reader.text("md5");
    info.picFunc = reader.integer("picFunc");
    info.protocalType = reader.integer("protocalType");
    info.repackCount = reader.integer("repackCount");
    reader.appendInts("repackIndex", info.repackIndex);
    // A "repackIndex" of another type than a list is not read as empty,
    // which would say that no packet is missing (as null or an absent key
    // do); such a request is dropped like an unreadable body.
    if (!finishDecode(host_pic_send_append_packet, true))
        return -1;
    notifyRecord<host_pic_send_append_packet>(info);
    return 1;
}
