// The login reply 13001 of COtherCtrlParse.
#include "cotherctrlparse.h"

#include "cjsonreader.h"
#include "commonDefine.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "cuserctrlparse.h"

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
    info.userID = CJsonReader::toId(data.value(QStringLiteral("userID")));
    // A missing or unreadable role keeps the operator default: never root by accident.
    int role = e_operator;
    if (readInteger(data.value(QStringLiteral("role")), role))
        info.role = role;

    const QJsonObject rights = CJsonReader::toObject(data.value(QStringLiteral("KorvaneResRights")));
    if (!rights.isEmpty())
        info.moduleRights = CUserCtrlParse::readModuleRights(rights);
    responseData(pack.cmdType, &info, 0);
    return 1;
}
