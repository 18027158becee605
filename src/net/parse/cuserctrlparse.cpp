/*
 * Turns replies about users and their rights into records and passes them to the observers through
 * the base class. parseData picks a handler by command code, and replies that carry only a result
 * go to handleResultOnly. The user list and the single-user reply both go through parseSingleUser,
 * so a field added there reaches both. The list and the rights catalogue leave the reply handling
 * to base-class templates, while GetSingleUserInfo runs its own sequence of fetch, decode, check
 * and notify.
 */
#include "cuserctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

// The handlers' return values are dropped, so the result is 1 even for an unreadable reply or a
// code not listed here. A caller cannot use it to tell whether anything was decoded.
int CUserCtrlParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case server_send2host_allUserInfo:
        GetAllUserInfo(pack);
        break;
    case server_send2host_getSingleUserInfo:
        GetSingleUserInfo(pack);
        break;
    case server_send2host_getRightsInfo:
        GetRightsInfo(pack);
        break;
    case server_send2host_deleteUser:
    case server_send2host_setUserAndRightInfo:
    case server_send2host_batchResetUser:
    case server_send2host_setUserInfo:
        handleResultOnly(pack);
        break;
    default:
        break;
    }
    return 1;
}

KorvaneRights CUserCtrlParse::readModuleRights(const QJsonObject& object)
{
    const CJsonReader module(object);
    KorvaneRights rights;
    rights.scrnRights = module.integer("scrnRights");
    rights.matrixRights = module.integer("matrixRights");
    rights.centerCtrlRights = module.integer("centerCtrlRights");
    rights.ipcCtrlRights = module.integer("ipcCtrlRights");
    rights.signalRights = module.integer("signalRights");
    rights.IPCRights = module.integer("IPCRights");
    rights.scrnCtrlRights = module.integer("scrnCtrlRights");
    rights.kvmCtrlRights = module.integer("kvmCtrlRights");
    rights.permissionRights = module.integer("permissionRights");
    rights.deviceStatusRights = module.integer("deviceStatusRights");
    rights.loginRights = module.boolean("loginRights"); // written as a JSON boolean
    return rights;
}

// Fills the profile in place without clearing it. The three rights lists are appended to, so the
// caller passes a fresh profile; a second parse into the same one would double their entries. An
// object such as {"x":1} still returns true, so true does not mean that the user data was present.
bool CUserCtrlParse::parseSingleUser(const QJsonObject& object, sUserAllProfile& profile)
{
    if (object.isEmpty())
        return false;
    const CJsonReader in(object);

    const CJsonReader basic(in.child("basicInfo"));
    // A reference, so the assignments below write straight into the profile.
    sUserInfo& user = profile.basicInfo; // isCheck is the table's, not the manager's
    user.userID = basic.id("userID");
    user.username = basic.text("username");
    user.password = basic.text("password");
    user.email = basic.text("email");
    user.phoneNumber = basic.text("phoneNumber");
    user.lastLoginTime = basic.text("lastLoginTime");
    user.createTime = basic.text("createTime");
    user.description = basic.text("description");
    user.role = basic.integer("role");
    user.state = basic.integer("state");

    profile.managerRights = readModuleRights(in.child("KorvaneResRights"));

    // The client writes these four as 1/0 (request 507); reading them back as
    // JSON booleans only would switch them all off on the next save.
    const CJsonReader kvm(in.child("KVMResRights"));
    // flag() yields a bool, and the conditional stores it as exactly 1 or 0, the same form the
    // client sends back when it saves.
    profile.kvmRights.screenRights = kvm.flag("screenRights") ? 1 : 0;
    profile.kvmRights.pushRights = kvm.flag("pushRights") ? 1 : 0;
    profile.kvmRights.collaborationRights = kvm.flag("collaborationRights") ? 1 : 0;
    profile.kvmRights.settingsRights = kvm.flag("settingsRights") ? 1 : 0;

    const CJsonReader defaults(in.child("AddDefaultRights"));
    profile.addDefaultRights.scrnRights = defaults.integer("scrnRights");
    profile.addDefaultRights.signalRights = defaults.integer("signalRights");
    profile.addDefaultRights.kvmRights = defaults.integer("kvmRights");

    // The callback does not look for duplicates: two elements with scrnID 5 that reach it become
    // two entries, in the order received. The seat and signal lists below work the same way.
    CJsonReader::forEachNonEmptyObject(in.array("scrnRight"), [&profile](const QJsonObject& element) {
        const CJsonReader e(element);
        sScrnRights right;
        right.scrnName = e.text("scrnName");
        right.scrnID = e.id("scrnID");
        right.rights = e.integer("rights");
        profile.vScrnRights.push_back(right);
    });
    CJsonReader::forEachNonEmptyObject(in.array("seatRight"), [&profile](const QJsonObject& element) {
        const CJsonReader e(element);
        sSeatRights right;
        right.seatName = e.text("seatName");
        right.seatID = e.id("seatID");
        // This seat field shares its name with the module's loginRights but not its JSON form,
        // which is why it is read with flag() here and with boolean() in readModuleRights.
        right.loginRights = e.flag("loginRights"); // written as 1/0, see above
        profile.vSeatRights.push_back(right);
    });
    CJsonReader::forEachNonEmptyObject(in.array("signalRight"), [&profile](const QJsonObject& element) {
        const CJsonReader e(element);
        sSignalRights right;
        right.signalName = e.text("signalName");
        right.signalID = e.id("signalID");
        right.rights = e.integer("rights");
        profile.vSignalRights.push_back(right);
    });
    return true;
}

int CUserCtrlParse::GetAllUserInfo(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_allUserInfo>(pack, [](const QJsonArray& data, sUserAllProfileList& list) {
        // The inner callback ignores parseSingleUser's result. The key is taken from the decoded
        // profile and not from the JSON, so it depends on parseSingleUser filling
        // basicInfo.userID.
        return CJsonReader::readKeyedList("10501 users", data, list.vsUserAllProfile,
            [](const QJsonObject& object, sUserAllProfile& profile) { parseSingleUser(object, profile); },
            [](const sUserAllProfile& profile) { return profile.basicInfo.userID; });
    });
}

// Returns -1 when no user could be read, and then no observer is notified. It returns 1 when
// observers were told something, be it the record or a failure, so 1 does not mean success.
int CUserCtrlParse::GetSingleUserInfo(const sCmdPack& pack)
{
    QJsonObject data;
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    if (res != 0) {
        notifyFailure(server_send2host_getSingleUserInfo, res);
        return 1;
    }
    sUserAllProfile profile;
    // Opens the decode that finishDecode closes below. The check has to follow the parse, because
    // parseSingleUser itself returns true even when a rights list has the wrong type.
    beginDecode();
    if (!parseSingleUser(data, profile))
        return -1; // no user: nobody is told, as with an unreadable reply
    if (!finishDecode(server_send2host_getSingleUserInfo, true)) {
        // A rights list that is not a list: the user's rights shown stay.
        notifyFailure(server_send2host_getSingleUserInfo, KORV_FAILED);
        return 1;
    }
    // The profile is a local variable, so an observer that needs it later must copy it during the
    // notification. The code given as template argument ties the record type to the table at
    // compile time.
    notifyRecord<server_send2host_getSingleUserInfo>(profile);
    return 1;
}

int CUserCtrlParse::GetRightsInfo(const sCmdPack& pack)
{
    // The catalogue names what rights can be given on; every entry starts
    // with full rights, whatever the manager sends.
    return handleObjectReply<server_send2host_getRightsInfo>(pack, [](const QJsonObject& data, UserRights& record) {
        // Only names and IDs are taken from the reply. The starting value depends on the kind of
        // entry: 0 for screens and signals, true for a seat's login right.
        const CJsonReader in(data);
        CJsonReader::forEachNonEmptyObject(in.array("scrnRight"), [&record](const QJsonObject& element) {
            const CJsonReader e(element);
            sScrnRights right;
            right.scrnName = e.text("scrnName");
            right.scrnID = e.id("scrnID");
            right.rights = 0;
            record.vScrnRights.push_back(right);
        });
        CJsonReader::forEachNonEmptyObject(in.array("seatRight"), [&record](const QJsonObject& element) {
            const CJsonReader e(element);
            sSeatRights right;
            right.seatName = e.text("seatName");
            right.seatID = e.id("seatID");
            right.loginRights = true;
            record.vSeatRights.push_back(right);
        });
        CJsonReader::forEachNonEmptyObject(in.array("signalRight"), [&record](const QJsonObject& element) {
            const CJsonReader e(element);
            sSignalRights right;
            right.signalName = e.text("signalName");
            right.signalID = e.id("signalID");
            right.rights = 0;
            record.vSignalRights.push_back(right);
        });
    });
}
