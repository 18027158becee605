/*
 * Replaces the page's binding data with the reply's list, then emits kvmBindDataBack for every
 * such reply, changed or not. With a null data object, replies are dropped.
 */
#include "observer/ckvmbindobserver.h"

#include "core/ckvmbindwidgetdata.h"
#include "net/parse/replyrecord.h"

CKvmBindObserver::CKvmBindObserver(CKvmBindWidgetData* pKvmData, QObject* parent)
    : QObject(parent)
    , m_pKvmData(pKvmData)
{
}

void CKvmBindObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!m_pKvmData)
        return;
    if (const auto* list = recordOf<server_send2host_get_kvm_bind_list>(cmd, pData)) {
        m_pKvmData->replaceKvmInfo(list->vkvmInfo);
        emit kvmBindDataBack();
    }
}
