// The login reply 13001 of COtherCtrlParse.
#include "cotherctrlparse.h"

#include "commonDefine.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A whole number in the signed 32-bit range, or nothing.
bool readInteger(const QJsonValue& value, int& out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max())
        || number != std::trunc(number))
        return false;
    out = int(number);
    return true;
}

int integerOrZero(const QJsonValue& value)
{
    int out = 0;
    return readInteger(value, out) ? out : 0;
}

// Truncated toward zero; a number outside the 64-bit range gives 0.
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

int COtherCtrlParse::getManagerLoginInfo(const sCmdPack& pack)
{
    QJsonObject data; // stays empty when "data" is missing or not an object
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    if (res != 0) {
        responseData(pack.cmdType, nullptr, res);
        return 1;
    }

    sManagerLoginInfo info;
    int loginStatus = login_failed;
    // Without a readable login status the login did not succeed, whatever "res" said.
    if (!readInteger(data.value(QStringLiteral("loginStatus")), loginStatus)) {
        info.loginStatus = login_failed;
        responseData(pack.cmdType, &info, 0);
        return 1;
    }
    info.loginStatus = loginStatus;
    info.userID = readId(data.value(QStringLiteral("userID")));
    // A missing or unreadable role keeps the operator default: never root by accident.
    int role = e_operator;
    if (readInteger(data.value(QStringLiteral("role")), role))
        info.role = role;

    const QJsonObject rights = data.value(QStringLiteral("KorvaneResRights")).toObject();
    if (!rights.isEmpty()) {
        KorvaneRights moduleRights;
        moduleRights.scrnRights = integerOrZero(rights.value(QStringLiteral("scrnRights")));
        moduleRights.matrixRights = integerOrZero(rights.value(QStringLiteral("matrixRights")));
        moduleRights.centerCtrlRights = integerOrZero(rights.value(QStringLiteral("centerCtrlRights")));
        moduleRights.ipcCtrlRights = integerOrZero(rights.value(QStringLiteral("ipcCtrlRights")));
        moduleRights.signalRights = integerOrZero(rights.value(QStringLiteral("signalRights")));
        moduleRights.IPCRights = integerOrZero(rights.value(QStringLiteral("IPCRights")));
        moduleRights.scrnCtrlRights = integerOrZero(rights.value(QStringLiteral("scrnCtrlRights")));
        moduleRights.kvmCtrlRights = integerOrZero(rights.value(QStringLiteral("kvmCtrlRights")));
        moduleRights.permissionRights = integerOrZero(rights.value(QStringLiteral("permissionRights")));
        moduleRights.deviceStatusRights = integerOrZero(rights.value(QStringLiteral("deviceStatusRights")));
        moduleRights.loginRights = rights.value(QStringLiteral("loginRights")).toBool(false);
        info.moduleRights = moduleRights;
    }
    responseData(pack.cmdType, &info, 0);
    return 1;
}
