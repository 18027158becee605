#include "job/cusermanagewidgetjob.h"

#include "core/cconfig.h"
#include "sender/csender.h"

namespace {

qint64 operatorID()
{
    return CConfig::getInstance()->getUserID();
}

std::vector<int64_t> ids(const std::vector<qint64>& v)
{
    return std::vector<int64_t>(v.begin(), v.end());
}

} // namespace

bool CUserManageWidgetJob::getAllUserInfo()
{
    return dealRes(CSender::getInstance().getAllUserInfo());
}

bool CUserManageWidgetJob::getSingleUserInfo()
{
    return dealRes(CSender::getInstance().getSingleUserInfo(operatorID()));
}

bool CUserManageWidgetJob::GetRightsInfo()
{
    return dealRes(CSender::getInstance().GetRightsInfo());
}

bool CUserManageWidgetJob::DeleteUser(const std::vector<qint64>& vUserID)
{
    return dealRes(CSender::getInstance().DeleteUser(operatorID(), ids(vUserID)));
}

bool CUserManageWidgetJob::ResetUser(const std::vector<qint64>& vUserID)
{
    return dealRes(CSender::getInstance().ResetUser(operatorID(), ids(vUserID)));
}

bool CUserManageWidgetJob::SetUserAndRightsInfo(const sUserAllProfile& userInfo)
{
    return dealRes(CSender::getInstance().SetUserAndRightsInfo(operatorID(), userInfo));
}

bool CUserManageWidgetJob::SetUserInfo(const sUserInfo& userInfo)
{
    return dealRes(CSender::getInstance().SetUserInfo(operatorID(), userInfo));
}
