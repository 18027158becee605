/*
 * Tries the reply as a group list, then as a command list, and replaces that part of the page's
 * data before emitting the matching signal, so a slot finds the new data in place.
 */
#include "observer/centerctrlobserver.h"

#include "core/centerctrlwidgetdata.h"
#include "net/parse/replyrecord.h"

// Keeps the pointer without owning it; with null, responseData ignores every reply.
CenterCtrlObserver::CenterCtrlObserver(CenterCtrlWidgetData* ctrlWidgetData, QObject* parent)
    : QObject(parent)
    , _ctrlWidgetData(ctrlWidgetData)
{
}

void CenterCtrlObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!pData || !_ctrlWidgetData)
        return;
    if (const auto* groups = recordOf<server_send2host_get_ctrl_cmd_group>(cmd, pData)) {
        _ctrlWidgetData->replaceCmdGroups(*groups);
        emit SigGetCmdGroupList();
    } else if (const auto* commands = recordOf<server_send2host_get_ctrl_cmd_from_group>(cmd, pData)) {
        _ctrlWidgetData->replaceCmdData(*commands);
        emit SigGetCmdFromGroupID();
    }
}
