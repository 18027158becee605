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
    COutcome GetRightsInfo();
    COutcome DeleteUser(const std::vector<qint64>& vUserID);
    COutcome ResetUser(const std::vector<qint64>& vUserID);
    COutcome SetUserAndRightsInfo(const sUserAllProfile& userInfo);
    COutcome SetUserInfo(const sUserInfo& userInfo);
};
