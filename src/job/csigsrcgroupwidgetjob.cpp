/*
 * Sends the requests that read, create, change and delete signal groups, and the one that reads
 * the camera list. Most need only their arguments, but saving takes the group's content from the
 * CSignalGroupWidgetData handed to the constructor, so edits must be in that object before
 * saveSigSrcGroup() is called.
 */
#include "job/csigsrcgroupwidgetjob.h"

#include "core/cconfig.h"
#include "core/csignalgroupwidgetdata.h"
#include "idgen/idgenerator.h"
#include "sender/csender.h"

bool CSigSrcGroupWidgetJob::getSigSrcGroupInfo()
{
    startOperation();
    // The result goes through handedOver() here, not dealRes() as in the other requests of this
    // class.
    return handedOver(CSender::getInstance().getSignalGroupInfo(CConfig::getInstance()->getUserID(), false));
}

bool CSigSrcGroupWidgetJob::getIpcSigSrcList()
{
    startOperation();
    return dealRes(CSender::getInstance().getIPCList(CConfig::getInstance()->getUserID()));
}

COutcome CSigSrcGroupWidgetJob::createSigSrcGroup(const QString& name)
{
    startOperation();
    // The new group's ID is drawn here with NextId(); the caller gets back only the outcome, not
    // the ID.
    return dealRes(CSender::getInstance().creatSignalGroup(NextId(), name.toStdString()));
}

COutcome CSigSrcGroupWidgetJob::deleteSigSrcGroup(qint64 groupID)
{
    startOperation();
    return dealRes(CSender::getInstance().deleteSignalGroup(groupID));
}

COutcome CSigSrcGroupWidgetJob::saveSigSrcGroup(qint64 groupID)
{
    startOperation();
    if (!m_pSigGroupData)
        return COutcome::notSent();
    // The first group with this ID is sent whole. An ID that is not in the list ends in notSent().
    for (const sSignalGroupInfo& group : *m_pSigGroupData->getSigSrcGroupInfo()) {
        if (group.groupID == groupID)
            return dealRes(CSender::getInstance().setSignalGroup(group));
    }
    return COutcome::notSent();
}

COutcome CSigSrcGroupWidgetJob::renameSigSrcGroup(qint64 groupID, const QString& name)
{
    startOperation();
    return dealRes(CSender::getInstance().renameSignalGroup(groupID, name.toStdString()));
}
