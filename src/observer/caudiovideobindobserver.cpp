/*
 * Passes the bindings from one reply code to the page's data object and ignores other codes. The
 * data is replaced before the signal goes out, so slots find the new bindings.
 */
#include "observer/caudiovideobindobserver.h"

#include "core/caudiovideobindwidgetdata.h"
#include "net/parse/replyrecord.h"

CAudioVideoBindObserver::CAudioVideoBindObserver(CAudioVideoBindWidgetData* pBindData, QObject* parent)
    : QObject(parent)
    , m_pBindData(pBindData)
{
}

void CAudioVideoBindObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!m_pBindData)
        return;
    if (const auto* reply = recordOf<server_send2host_get_videoaudio_bindInfo>(cmd, pData)) {
        m_pBindData->replaceBindings(*reply);
        emit audioVideoBindDataBack();
    }
}
