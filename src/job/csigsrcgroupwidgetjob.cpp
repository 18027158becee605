#include "job/csigsrcgroupwidgetjob.h"

#include "core/cconfig.h"
#include "core/csignalgroupwidgetdata.h"
#include "idgen/idgenerator.h"
#include "sender/csender.h"

bool CSigSrcGroupWidgetJob::getSigSrcGroupInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getSignalGroupInfo(CConfig::getInstance()->getUserID(), false));
}

bool CSigSrcGroupWidgetJob::getIpcSigSrcList()
{
    startOperation();
    return dealRes(CSender::getInstance().getIPCList(CConfig::getInstance()->getUserID()));
}

bool CSigSrcGroupWidgetJob::createSigSrcGroup(const QString& name)
{
    startOperation();
    return dealRes(CSender::getInstance().creatSignalGroup(NextId(), name.toStdString()));
}

bool CSigSrcGroupWidgetJob::deleteSigSrcGroup(qint64 groupID)
{
    startOperation();
    return dealRes(CSender::getInstance().deleteSignalGroup(groupID));
}

bool CSigSrcGroupWidgetJob::saveSigSrcGroup(qint64 groupID)
{
    startOperation();
    if (!m_pSigGroupData)
        return false;
    for (const sSignalGroupInfo& group : *m_pSigGroupData->getSigSrcGroupInfo()) {
        if (group.groupID == groupID)
            return dealRes(CSender::getInstance().setSignalGroup(group));
    }
    return false;
}

bool CSigSrcGroupWidgetJob::renameSigSrcGroup(qint64 groupID, const QString& name)
{
    startOperation();
    return dealRes(CSender::getInstance().renameSignalGroup(groupID, name.toStdString()));
}
