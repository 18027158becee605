/*
 * Forwards the command and command-group requests to the shared CSender, with dealRes keeping each
 * outcome. The return type of the sender call picks the dealRes overload: an int becomes true only
 * for 0, while a COutcome goes back to the page unchanged.
 */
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

COutcome CenterCtrlJob::SetCenterCtrlCmd(const CenterCtrlCmd& cmd)
{
    startOperation();
    return dealRes(CSender::getInstance().SetCenterCtrlCmd(cmd));
}

COutcome CenterCtrlJob::DeleteCenterCtrlCmd(const std::vector<qint64>& cmdIDArray)
{
    // The ids are copied one by one because qint64 and int64_t can be different types of the same
    // width, and vectors of them do not convert. An empty list is passed on as an empty list.
    startOperation();
    return dealRes(CSender::getInstance().DeleteCenterCtrlCmd(std::vector<int64_t>(cmdIDArray.begin(), cmdIDArray.end())));
}

COutcome CenterCtrlJob::SendCenterCtrlCmd(const std::vector<qint64>& cmdIDArray)
{
    startOperation();
    return dealRes(CSender::getInstance().SendCenterCtrlCmd(std::vector<int64_t>(cmdIDArray.begin(), cmdIDArray.end())));
}

COutcome CenterCtrlJob::CreateCmdGroup(const CenterCtrlCmdGroup& group)
{
    startOperation();
    return dealRes(CSender::getInstance().CreateCmdGroup(group));
}

COutcome CenterCtrlJob::DeleteCtrlCmdGroup(qint64 groupID)
{
    startOperation();
    return dealRes(CSender::getInstance().DeleteCtrlCmdGroup(groupID));
}

COutcome CenterCtrlJob::RenameCmdGroup(const CenterCtrlCmdGroup& group)
{
    startOperation();
    return dealRes(CSender::getInstance().RenameCmdGroup(group));
}
