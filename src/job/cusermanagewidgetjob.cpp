/*
 * Passes user administration requests to CSender and returns what dealRes() makes of the answer.
 * The two helpers below supply what the change requests share: the ID of the operator and user
 * lists in the sender's element type. Nothing is cached between calls.
 */
#include "job/cusermanagewidgetjob.h"

#include "core/cconfig.h"
#include "sender/csender.h"

namespace {

// Read anew for each request, so a changed user ID in CConfig counts from the next request on.
qint64 operatorID()
{
    return CConfig::getInstance()->getUserID();
}

std::vector<int64_t> ids(const std::vector<qint64>& v)
{
    // qint64 and int64_t can be distinct types of the same width, and vectors of distinct types do
    // not convert; the elements are therefore copied one by one, in order. An empty list stays
    // empty and the request is still made.
    return std::vector<int64_t>(v.begin(), v.end());
}

} // namespace

bool CUserManageWidgetJob::getAllUserInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getAllUserInfo());
}

bool CUserManageWidgetJob::getSingleUserInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getSingleUserInfo(operatorID()));
}

COutcome CUserManageWidgetJob::GetRightsInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().GetRightsInfo());
}

COutcome CUserManageWidgetJob::DeleteUser(const std::vector<qint64>& vUserID)
{
    startOperation();
    return dealRes(CSender::getInstance().DeleteUser(operatorID(), ids(vUserID)));
}

COutcome CUserManageWidgetJob::ResetUser(const std::vector<qint64>& vUserID)
{
    startOperation();
    return dealRes(CSender::getInstance().ResetUser(operatorID(), ids(vUserID)));
}

COutcome CUserManageWidgetJob::SetUserAndRightsInfo(const sUserAllProfile& userInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().SetUserAndRightsInfo(operatorID(), userInfo));
}

COutcome CUserManageWidgetJob::SetUserInfo(const sUserInfo& userInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().SetUserInfo(operatorID(), userInfo));
}
