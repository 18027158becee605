/*
 * Tests each reply against two record types in turn, replaces the seats or the nodes in the page's
 * data with what it brought, then signals.
 */
#include "observer/cseatsettingobserver.h"

#include "core/cseatsettingwidgetdata.h"
#include "net/parse/replyrecord.h"

CSeatSettingObserver::CSeatSettingObserver(CSeatSettingWidgetData* pSeatData, QObject* parent)
    : QObject(parent)
    , m_pSeatData(pSeatData)
{
}

void CSeatSettingObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!pData || !m_pSeatData)
        return;
    if (const auto* seats = recordOf<server_send2host_seatsInfo>(cmd, pData)) {
        // Stored before the signal goes out, so a slot run by it finds the new seats.
        m_pSeatData->replaceSeats(seats->vSeatAllInfoList);
        emit seatAllDataBack();
    } else if (const auto* nodes = recordOf<server_send2host_get_used_unused_node>(cmd, pData)) {
        m_pSeatData->replaceNodes(*nodes);
        emit seatNodeDataBack();
    }
}
