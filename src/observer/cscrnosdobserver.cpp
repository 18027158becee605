#include "cscrnosdobserver.h"

#include "core/cscrnwidgetdata.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

CScrnOsdObserver::CScrnOsdObserver(CScrnWidgetData* pData, QObject* parent)
    : QObject(parent)
    , m_pScrnData(pData)
{
}

void CScrnOsdObserver::responseData(int cmd, void* pData, int res)
{
    if (!m_pScrnData || !pData)
        return;
    if (const sScrnOSDWithPic* osd = recordOf<server_send2host_get_screenosd>(cmd, pData)) {
        {
            auto lock = m_pScrnData->lockBatch();
            m_pScrnData->setScrnOSD(osd->scrnOSD);
            m_pScrnData->setCurScrnOSDBack(osd->backPic);
        }
        emit scrnOsdDataBack();
    } else if (const sScrnCurOSDInfo* used = recordOf<server_send2host_get_curscrn_osd_usedInfo>(cmd, pData)) {
        // One that comes with no read of it in flight may be a copy or sent
        // unasked: the read it makes the book ask again tells the switch.
        if (COpenRequests::getInstance().isStray(cmd, pData, res))
            return;
        sScrnCurOSDInfo shown = *used;
        // A switch of the wall that had not reached the manager when it took
        // this read is not in it: the wall keeps the switch it shows.
        if (COpenRequests::getInstance().unseenByReply(cmd, pData, res, host_set_scrnosdenable, used->scrnID))
            shown.enable = m_pScrnData->isScrnOSDEnable(used->scrnID);
        m_pScrnData->setCurScrnOSDUsedInfo(shown);
        emit scrnCurOsdUsedDataBack();
    }
}
