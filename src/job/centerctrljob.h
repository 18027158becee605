#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <vector>

class CenterCtrlWidgetData;

// Requests of the environmental-control page and its command dialog.
class CenterCtrlJob : public CJobBase
{
public:
    explicit CenterCtrlJob(CenterCtrlWidgetData* centerCtrlData = nullptr)
        : _centerCtrlData(centerCtrlData)
    {
    }

    bool GetCmdGroupList();
    bool GetCmdFromGroupID(qint64 goupID);
    // The device's result: the page tells 0xD00001 (name taken) apart.
    COutcome SetCenterCtrlCmd(const CenterCtrlCmd& cmd);
    COutcome DeleteCenterCtrlCmd(const std::vector<qint64>& cmdIDArray);
    COutcome SendCenterCtrlCmd(const std::vector<qint64>& cmdIDArray);
    // The device's result: the page tells 0xD00000 (name taken) apart.
    COutcome CreateCmdGroup(const CenterCtrlCmdGroup& group);
    COutcome DeleteCtrlCmdGroup(qint64 groupID);
    COutcome RenameCmdGroup(const CenterCtrlCmdGroup& group);

private:
    CenterCtrlWidgetData* _centerCtrlData; // not read by the requests
};
