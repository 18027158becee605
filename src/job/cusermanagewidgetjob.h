#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <vector>

// Requests of the users page and the rights drawer; the logged-in user is
// sent as the operator of every change.
class CUserManageWidgetJob : public CJobBase
{
public:
    bool getAllUserInfo();
    bool getSingleUserInfo();
    bool GetRightsInfo();
    bool DeleteUser(const std::vector<qint64>& vUserID);
    bool ResetUser(const std::vector<qint64>& vUserID);
    bool SetUserAndRightsInfo(const sUserAllProfile& userInfo);
    bool SetUserInfo(const sUserInfo& userInfo);
};
