#include "observer/cmatrixmanageobserver.h"

#include "core/cmatrixmanagewidgetdata.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

#include <set>

CMatrixManageObserver::CMatrixManageObserver(CMatrixManageWidgetData* pMatrixData, QObject* parent)
    : QObject(parent)
    , m_pMatrixData(pMatrixData)
{
    // A refusal reaches no observer: only the book tells it.
    connect(&COpenRequests::getInstance(), &COpenRequests::lateAnswered, this, &CMatrixManageObserver::lateAnswered,
            Qt::QueuedConnection);
}

void CMatrixManageObserver::lateAnswered(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable)
{
    Q_UNUSED(scrnID);
    if (!m_pMatrixData || unreadable || res == 0)
        return;
    switch (requestCode) {
    case host_video_switch:
    case host_unbind_single_videomatrix:
    case host_clear_videomatrix_output:
        // Drawn back at once; the outputs are read again as for every late answer.
        if (m_pMatrixData->takeBackRoutes(serial))
            emit routesTakenBack();
        break;
    default:
        break;
    }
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
        const quint64 serial = COpenRequests::getInstance().surelyAnswered(cmd, pData, res);
        m_pMatrixData->applyVideoMatrixScene(applied->videoMatrix, serial);
        emit applyVideoMatrixSceneDataBack(serial);
    } else if (const auto* nodes = recordOf<server_send2host_get_videomatrix_nodeInfo>(cmd, pData)) {
        // The switches the read shows what became of: only those it settles
        // (one asked meanwhile is laid over it).
        COpenRequests& requests = COpenRequests::getInstance();
        std::set<quint64> shown;
        for (const quint64 serial : m_pMatrixData->routeAskSerials()) {
            if (requests.readShowsChange(cmd, pData, res, serial))
                shown.insert(serial);
        }
        m_pMatrixData->replaceVideoMatrixNodes(nodes->vVideoMatrixNodeList, shown);
        emit getVideoMatrixNodeDataBack();
    }
}
