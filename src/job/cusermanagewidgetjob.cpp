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
    startOperation();
    return dealRes(CSender::getInstance().getAllUserInfo());
}

bool CUserManageWidgetJob::getSingleUserInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getSingleUserInfo(operatorID()));
}

bool CUserManageWidgetJob::GetRightsInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().GetRightsInfo());
}

bool CUserManageWidgetJob::DeleteUser(const std::vector<qint64>& vUserID)
{
    startOperation();
    return dealRes(CSender::getInstance().DeleteUser(operatorID(), ids(vUserID)));
}

bool CUserManageWidgetJob::ResetUser(const std::vector<qint64>& vUserID)
{
    startOperation();
    return dealRes(CSender::getInstance().ResetUser(operatorID(), ids(vUserID)));
}

bool CUserManageWidgetJob::SetUserAndRightsInfo(const sUserAllProfile& userInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().SetUserAndRightsInfo(operatorID(), userInfo));
}

bool CUserManageWidgetJob::SetUserInfo(const sUserInfo& userInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().SetUserInfo(operatorID(), userInfo));
}
