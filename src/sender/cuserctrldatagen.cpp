/*
 * Turns user and rights structs into the JSON bodies of the user requests and passes each body,
 * with its command constant, to generateProtocolData together with the caller's byte array. The
 * file-local helpers and basicInfoObject each build one nested block; the generator methods only
 * assemble those blocks and pick the command. Ids go through idValue and user texts through
 * textValue, while rights values are inserted directly. The methods here store nothing themselves,
 * so one request does not depend on an earlier one.
 */
#include "cuserctrldatagen.h"

namespace {

// Shared by deletion and batch reset, whose bodies differ in nothing but the command they are sent
// under. The key is "userID" in the singular although its value is an array: users 5 and 7 give
// one array of two ids. An empty list still sends the key, with an empty array.
QJsonObject operatorAndUsers(int64_t operatorID, const std::vector<int64_t>& userIDs)
{
    QJsonArray ids;
    for (const int64_t id : userIDs)
        ids.append(CDataGenBase::idValue(id));
    return QJsonObject{{QStringLiteral("operatorID"), CDataGenBase::idValue(operatorID)}, {QStringLiteral("userID"), ids}};
}

// JSON keys are case-sensitive, so "ipcCtrlRights" and "IPCRights" are two separate rights; keep
// the spelling of each key exactly when editing.
QJsonObject moduleRightsObject(const KorvaneRights& rights)
{
    return QJsonObject{
        {QStringLiteral("scrnRights"), rights.scrnRights},
        {QStringLiteral("matrixRights"), rights.matrixRights},
        {QStringLiteral("centerCtrlRights"), rights.centerCtrlRights},
        {QStringLiteral("ipcCtrlRights"), rights.ipcCtrlRights},
        {QStringLiteral("signalRights"), rights.signalRights},
        {QStringLiteral("IPCRights"), rights.IPCRights},
        {QStringLiteral("scrnCtrlRights"), rights.scrnCtrlRights},
        {QStringLiteral("kvmCtrlRights"), rights.kvmCtrlRights},
        {QStringLiteral("permissionRights"), rights.permissionRights},
        {QStringLiteral("deviceStatusRights"), rights.deviceStatusRights},
        {QStringLiteral("loginRights"), rights.loginRights}, // the one JSON boolean among the rights
    };
}

QJsonObject kvmRightsObject(const KorvKvmRights& rights)
{
    return QJsonObject{
        {QStringLiteral("screenRights"), rights.screenRights},
        {QStringLiteral("pushRights"), rights.pushRights},
        {QStringLiteral("collaborationRights"), rights.collaborationRights},
        {QStringLiteral("settingsRights"), rights.settingsRights},
    };
}

// "scrnRights" and "signalRights" also occur in moduleRightsObject. Only the enclosing key,
// "AddDefaultRights" or "KorvaneResRights", tells them apart, so the two blocks must stay nested
// and cannot be merged into one object.
QJsonObject addDefaultRightsObject(const AddDefaultRights& rights)
{
    return QJsonObject{
        {QStringLiteral("scrnRights"), rights.scrnRights},
        {QStringLiteral("signalRights"), rights.signalRights},
        {QStringLiteral("kvmRights"), rights.kvmRights},
    };
}

} // namespace

// Every key is written even when its field is empty, so the body cannot tell a field left unset
// from one cleared on purpose. Callers should pass a fully filled record. The result contains the
// password, so the rule against logging applies to this object too.
QJsonObject CUserCtrlDataGen::basicInfoObject(const sUserInfo& user)
{
    // isCheck is a mark of the user table and never travels.
    return QJsonObject{
        {QStringLiteral("userID"), idValue(user.userID)},
        {QStringLiteral("username"), textValue(user.username)},
        {QStringLiteral("password"), textValue(user.password)},
        {QStringLiteral("role"), user.role},
        {QStringLiteral("email"), textValue(user.email)},
        {QStringLiteral("phoneNumber"), textValue(user.phoneNumber)},
        {QStringLiteral("state"), user.state},
        {QStringLiteral("lastLoginTime"), textValue(user.lastLoginTime)},
        {QStringLiteral("createTime"), textValue(user.createTime)},
        {QStringLiteral("description"), textValue(user.description)},
    };
}

void CUserCtrlDataGen::getAllUserInfoDataGen(QByteArray& data) const
{
    // The request has no parameters, so its body is an empty object.
    generateProtocolData(host_allUserInfo, 0, QJsonObject(), data);
}

void CUserCtrlDataGen::getSingleUserInfoDataGen(int64_t userID, QByteArray& data) const
{
    generateProtocolData(host_getSingleUserInfo, 0, QJsonObject{{QStringLiteral("userID"), idValue(userID)}}, data);
}

void CUserCtrlDataGen::GetRightsInfoDataGen(QByteArray& data) const
{
    generateProtocolData(host_getRightsInfo, 0, QJsonObject(), data);
}

void CUserCtrlDataGen::DeleteUserDataGen(int64_t operatorID, std::vector<int64_t> vUserID, QByteArray& data) const
{
    generateProtocolData(host_deleteUser, 0, operatorAndUsers(operatorID, vUserID), data);
}

void CUserCtrlDataGen::ResetUserDataGen(int64_t operateID, std::vector<int64_t> vUserID, QByteArray& data) const
{
    generateProtocolData(host_batchResetUser, 0, operatorAndUsers(operateID, vUserID), data);
}

// Builds the full profile in one request: the basic data, three fixed rights blocks and three
// lists with one entry per screen, seat and signal. Compare SetUserInfoDataGen, which sends the
// basic data alone.
void CUserCtrlDataGen::SetUserAndRightsDataGen(int64_t operateID, const sUserAllProfile& profile, QByteArray& data) const
{
    // Entries keep the order of the vector, and an empty vector yields an empty array rather than
    // a missing key. The seat and signal lists below work the same way.
    QJsonArray scrnRights;
    for (const sScrnRights& right : profile.vScrnRights) {
        scrnRights.append(QJsonObject{
            {QStringLiteral("scrnID"), idValue(right.scrnID)},
            {QStringLiteral("rights"), right.rights},
        });
    }
    QJsonArray seatRights;
    for (const sSeatRights& right : profile.vSeatRights) {
        // Seat login goes out as 1/0, unlike the module's boolean "loginRights".
        seatRights.append(QJsonObject{
            {QStringLiteral("seatID"), idValue(right.seatID)},
            {QStringLiteral("loginRights"), right.loginRights ? 1 : 0},
        });
    }
    QJsonArray signalRights;
    for (const sSignalRights& right : profile.vSignalRights) {
        signalRights.append(QJsonObject{
            {QStringLiteral("signalID"), idValue(right.signalID)},
            {QStringLiteral("rights"), right.rights},
        });
    }
    // The list keys here are singular ("scrnRight", "signalRight"), while the plural forms belong
    // to single values inside the nested blocks. QJsonObject sorts its keys, so the order of these
    // lines has no effect.
    const QJsonObject body{
        {QStringLiteral("operatorID"), idValue(operateID)},
        {QStringLiteral("basicInfo"), basicInfoObject(profile.basicInfo)},
        {QStringLiteral("KorvaneResRights"), moduleRightsObject(profile.managerRights)},
        {QStringLiteral("KVMResRights"), kvmRightsObject(profile.kvmRights)},
        {QStringLiteral("AddDefaultRights"), addDefaultRightsObject(profile.addDefaultRights)},
        {QStringLiteral("scrnRight"), scrnRights},
        {QStringLiteral("seatRight"), seatRights},
        {QStringLiteral("signalRight"), signalRights},
    };
    generateProtocolData(host_setUserAndRightInfo, 0, body, data);
}

// The body has no rights keys at all, so rights can only be sent through SetUserAndRightsDataGen.
void CUserCtrlDataGen::SetUserInfoDataGen(int64_t operateID, const sUserInfo& userInfo, QByteArray& data) const
{
    const QJsonObject body{
        {QStringLiteral("operatorID"), idValue(operateID)},
        {QStringLiteral("basicInfo"), basicInfoObject(userInfo)},
    };
    generateProtocolData(host_setUserInfo, 0, body, data);
}
