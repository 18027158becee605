#include "observer/cmatrixmanageobserver.h"

#include "core/cmatrixmanagewidgetdata.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

CMatrixManageObserver::CMatrixManageObserver(CMatrixManageWidgetData* pMatrixData, QObject* parent)
    : QObject(parent)
    , m_pMatrixData(pMatrixData)
{
}

void CMatrixManageObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!pData || !m_pMatrixData)
        return;
    if (const auto* scenes = recordOf<server_send2host_videomatrixscene>(cmd, pData)) {
        m_pMatrixData->replaceScenes(scenes->vAudioOrVideoSceneList);
        emit getVideoMatrixSceneDataBack();
    } else if (recordOf<server_send2host_videomatrixswitch>(cmd, pData)) {
        emit videoSwitchDataBack();
    } else if (const auto* applied = recordOf<server_send2host_applymatrixvideoscene>(cmd, pData)) {
        m_pMatrixData->applyVideoMatrixScene(applied->videoMatrix);
        emit applyVideoMatrixSceneDataBack(COpenRequests::getInstance().surelyAnswered(cmd, pData, res));
    } else if (const auto* nodes = recordOf<server_send2host_get_videomatrix_nodeInfo>(cmd, pData)) {
        m_pMatrixData->replaceVideoMatrixNodes(nodes->vVideoMatrixNodeList);
        emit getVideoMatrixNodeDataBack();
    }
}
