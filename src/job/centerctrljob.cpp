#include "job/centerctrljob.h"

#include "sender/csender.h"

bool CenterCtrlJob::GetCmdGroupList()
{
    startOperation();
    return dealRes(CSender::getInstance().GetCmdGroupList());
}

bool CenterCtrlJob::GetCmdFromGroupID(qint64 goupID)
{
    startOperation();
    return dealRes(CSender::getInstance().GetCmdFromGroupID(goupID));
}

int CenterCtrlJob::SetCenterCtrlCmd(const CenterCtrlCmd& cmd)
{
    startOperation();
    return keepRes(CSender::getInstance().SetCenterCtrlCmd(cmd));
}

bool CenterCtrlJob::DeleteCenterCtrlCmd(const std::vector<qint64>& cmdIDArray)
{
    startOperation();
    return dealRes(CSender::getInstance().DeleteCenterCtrlCmd(std::vector<int64_t>(cmdIDArray.begin(), cmdIDArray.end())));
}

bool CenterCtrlJob::SendCenterCtrlCmd(const std::vector<qint64>& cmdIDArray)
{
    startOperation();
    return dealRes(CSender::getInstance().SendCenterCtrlCmd(std::vector<int64_t>(cmdIDArray.begin(), cmdIDArray.end())));
}

int CenterCtrlJob::CreateCmdGroup(const CenterCtrlCmdGroup& group)
{
    startOperation();
    return keepRes(CSender::getInstance().CreateCmdGroup(group));
}

bool CenterCtrlJob::DeleteCtrlCmdGroup(qint64 groupID)
{
    startOperation();
    return dealRes(CSender::getInstance().DeleteCtrlCmdGroup(groupID));
}

int CenterCtrlJob::RenameCmdGroup(const CenterCtrlCmdGroup& group)
{
    startOperation();
    return keepRes(CSender::getInstance().RenameCmdGroup(group));
}
