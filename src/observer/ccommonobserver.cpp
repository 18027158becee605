/*
 * Hands the signal and group lists of one reply to the signal store in a single refill, then emits
 * a signal for each list that changed. Only a changed signal list also leads to the preview check,
 * which gets the ids from GetSignalIdList.
 */
#include "observer/ccommonobserver.h"

#include "core/csignalsource.h"
#include "net/parse/replyrecord.h"
#include "observer/previewcheck.h"
#include "utils.h"

#include <QCoreApplication>

CCommonObserver* CCommonObserver::getInstanceObject()
{
    static CCommonObserver* instance = [] {
        auto* observer = new CCommonObserver; // never destroyed
        // With no application object at the first call, the observer stays on the thread that
        // created it; later calls do not move it.
        if (QCoreApplication* app = QCoreApplication::instance())
            observer->moveToThread(app->thread());
        return observer;
    }();
    return instance;
}

void CCommonObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    const auto* reply = recordOf<server_send2host_signalInfo>(cmd, pData);
    if (!reply)
        return;
    // One step: the change tests run against the lists being replaced.
    const CSignalSource::RefillResult result = CSignalSource::getInstance()->refill(reply->vSignalInfo, reply->vSignalGroupInfo);
    if (result.groupsChanged)
        emit signalGroupDataBack();
    if (result.signalsChanged) {
        emit signalDataBack();
        checkPlayer();
    }
}

void CCommonObserver::checkPlayer()
{
    std::vector<qint64> ids;
    GetSignalIdList(ids);
    ::checkPlayer(ids);
}
