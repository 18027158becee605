#include "clocalparse.h"

#include "cjsonparsehelper.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Non-null pointer that carries no data, so the registered observers are called.
char g_placeholder = 0;

int readInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max())
        || number != std::trunc(number))
        return 0;
    return int(number);
}

qint64 readId(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return 0;
    return qint64(number);
}

} // namespace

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
    responseData(pack.cmdType, &g_placeholder, -1);
    return 1;
}

int CLocalParse::SendPicData(const sCmdPack& pack)
{
    QJsonObject data;
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    responseData(pack.cmdType, &g_placeholder, res);
    return 1;
}

int CLocalParse::AppendPicData(const sCmdPack& pack)
{
    QJsonObject body; // no envelope: the keys sit at the top level
    if (!getJsonObject(pack, body))
        return -1;
    PicRepackInfo info;
    info.id = readId(body.value(QStringLiteral("id")));
    info.md5 = body.value(QStringLiteral("md5")).toString().toStdString();
    info.picFunc = readInteger(body.value(QStringLiteral("picFunc")));
    info.protocalType = readInteger(body.value(QStringLiteral("protocalType")));
    info.repackCount = readInteger(body.value(QStringLiteral("repackCount")));
    const QJsonArray indexes = body.value(QStringLiteral("repackIndex")).toArray();
    info.repackIndex.reserve(size_t(indexes.size()));
    for (const QJsonValue& index : indexes)
        info.repackIndex.push_back(readInteger(index));
    responseData(pack.cmdType, &info, 0);
    return 1;
}
