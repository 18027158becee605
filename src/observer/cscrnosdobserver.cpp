#include "cscrnosdobserver.h"

#include "core/cscrnwidgetdata.h"
#include "net/parse/replyrecord.h"

CScrnOsdObserver::CScrnOsdObserver(CScrnWidgetData* pData, QObject* parent)
    : QObject(parent)
    , m_pScrnData(pData)
{
}

void CScrnOsdObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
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
        m_pScrnData->setCurScrnOSDUsedInfo(*used);
        emit scrnCurOsdUsedDataBack();
    }
}
