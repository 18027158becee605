/*
 * Routes a reply by its record type into the users page's data and signals the matching change;
 * the list and the rights are signalled unconditionally, a single profile only if the data object
 * accepts it.
 */
#include "observer/cusermanageobserver.h"

#include "core/cusermanagewidgetdata.h"
#include "net/parse/replyrecord.h"

CUserManageObserver::CUserManageObserver(CUserManageWidgetData* userData, QObject* parent)
    : QObject(parent)
    , _userData(userData)
{
}

void CUserManageObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!pData || !_userData)
        return;
    if (const auto* users = recordOf<server_send2host_allUserInfo>(cmd, pData)) {
        _userData->replaceUsers(users->vsUserAllProfile);
        emit SigAllUserDataBack();
    } else if (const auto* rights = recordOf<server_send2host_getRightsInfo>(cmd, pData)) {
        // This passes the record's own pointer, which is valid only during this call, so it must
        // not be kept.
        _userData->SetAddUserRights(rights);
        emit SigRightsDataBack();
    } else if (const auto* user = recordOf<sUserAllProfile>(cmd, pData)) {
        // Only the profile delivery of 10527 counts; a user not stored is dropped.
        if (cmd == server_send2host_getSingleUserInfo && _userData->SetUserInfo(*user))
            emit SigSingleUserDataBack();
    }
}
