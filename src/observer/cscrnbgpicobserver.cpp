#include "cscrnbgpicobserver.h"

#include "core/cscrnwidgetdata.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

CScrnBgpicObserver::CScrnBgpicObserver(CScrnWidgetData* pData, QObject* parent)
    : QObject(parent)
    , m_pScrnData(pData)
{
}

void CScrnBgpicObserver::responseData(int cmd, void* pData, int res)
{
    if (!m_pScrnData || !pData)
        return;
    if (const auto* enable = recordOf<server_send2host_get_curscrn_curbgpic_enable>(cmd, pData)) {
        m_pGetScrnID = enable->scrnID;
        {
            auto lock = m_pScrnData->lockBatch();
            if (enable->scrnID != m_pScrnData->getCurScrnID())
                return;
            // A switch of the wall that had not reached the manager when it
            // took this read is not in it: the wall keeps the switch it shows.
            if (!COpenRequests::getInstance().unseenByReply(cmd, pData, res, host_set_scrnbackpic_enable,
                                                            enable->scrnID))
                m_pScrnData->setScrnBgpicEnable(enable->scrnID, enable->enable);
        }
        emit scrnCurbgpicEnableBack();
    } else if (const sPicInfo* picture = recordOf<server_send2host_get_curscrn_curbgpic>(cmd, pData)) {
        {
            auto lock = m_pScrnData->lockBatch();
            if (m_pGetScrnID == 0 || m_pGetScrnID != m_pScrnData->getCurScrnID())
                return;
            m_pScrnData->setScrnCurScrnBgpic(*picture);
        }
        emit scrnCurbgpicDataBack();
    }
}
