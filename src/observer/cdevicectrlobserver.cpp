/*
 * Passes the reply's node list to the device-node store and emits deviceNodeDataBack only when
 * refill returns true, so an unchanged list stays silent.
 */
#include "observer/cdevicectrlobserver.h"

#include "core/cdevicenodedata.h"
#include "net/parse/replyrecord.h"

CDeviceCtrlObserver::CDeviceCtrlObserver(QObject* parent)
    : QObject(parent)
{
}

void CDeviceCtrlObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    const auto* reply = recordOf<server_send2host_deviceNode>(cmd, pData);
    if (!reply)
        return;
    if (CDeviceNodeData::getInstance()->refill(reply->vDeviceNode))
        emit deviceNodeDataBack();
}
