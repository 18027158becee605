/*
 * Picks the layout or the node branch by the record type that fits the reply, replaces that part
 * of the page's data and signals it; a reply that fits neither changes nothing.
 */
#include "observer/csplicesettingsobserver.h"

#include "core/csplicesettingswidgetdata.h"
#include "net/parse/replyrecord.h"

CSpliceSettingsObserver::CSpliceSettingsObserver(CSpliceSettingsWidgetData* pSpliceData, QObject* parent)
    : QObject(parent)
    , m_pSpliceData(pSpliceData)
{
}

void CSpliceSettingsObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res); // failed replies come without a record
    if (!pData || !m_pSpliceData)
        return;
    if (const auto* layouts = recordOf<server_send2host_get_scrnlayout>(cmd, pData)) {
        m_pSpliceData->replaceScrnLayouts(layouts->vScrnLayoutInfoList);
        emit layoutDataBack();
    } else if (const auto* nodes = recordOf<server_send2host_get_used_unused_node>(cmd, pData)) {
        // The store must come before the signal, which carries no data itself.
        m_pSpliceData->replaceNodes(*nodes);
        emit spliceNodeDataBack();
    }
}
