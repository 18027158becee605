/*
 * Decodes the configuration-change push and hands it to the observers. parseData rejects other
 * codes with -1, and syncCommand builds the record on the stack, so it lasts only for the
 * notification. Both number readers turn unusable values into 0.
 */
#include "csyncctrlparse.h"

#include "cprotocolDefine.h"
#include "cprotocoldata.h"

#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// A fraction is refused, not rounded: 7.5 gives 0. NaN also ends as 0, since it never equals its
// own truncation.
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

// Unlike readInteger, this drops a fraction: 7.9 gives 7. The upper bound is exclusive because
// 2^63 itself does not fit in qint64.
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

int CSyncCtrlParse::parseData(const sCmdPack& pack)
{
    if (pack.cmdType != server_send2host_syncCommand)
        return -1;
    syncCommand(pack);
    return 1;
}

int CSyncCtrlParse::syncCommand(const sCmdPack& pack)
{
    QJsonObject data;
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    if (res != 0) {
        responseData(pack.cmdType, nullptr, res);
        return 1;
    }
    sSyncCmdType sync;
    sync.syncType = readInteger(data.value(QStringLiteral("syncType")));
    sync.scrnID = readId(data.value(QStringLiteral("scrnID")));
    responseData(pack.cmdType, &sync, 0);
    return 1;
}
