/*
 * Carries user actions on signals to the CSender singleton. Requests open with startOperation(),
 * and the sender's answer passes through dealRes() on its way to the caller. The group and camera
 * queries take the user ID from CConfig at the moment of the call.
 */
#include "job/csignallistwidgetjob.h"

#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "sender/csender.h"

COutcome CSignalListWidgetJob::signalDelete(qint64 signalID)
{
    startOperation();
    if (!CSignalSource::getInstance()->IsClipSignal(signalID))
        return COutcome::notSent();
    return dealRes(CSender::getInstance().DeleteAddClipSignal(signalID));
}

bool CSignalListWidgetJob::signalRename(qint64 signalID, const QString& name)
{
    startOperation();
    return dealRes(CSender::getInstance().renameSignal(signalID, name.toStdString()));
}

bool CSignalListWidgetJob::setSignalInfo(const sSignalInfo& signalInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().setSignalInfo(signalInfo));
}

bool CSignalListWidgetJob::setSignalVolume(qint64 signalID, int vulume)
{
    startOperation();
    return dealRes(CSender::getInstance().setSignalVolume(signalID, vulume));
}

bool CSignalListWidgetJob::getSigSrcAndIpc()
{
    startOperation();
    (void)getSigSrcGroupInfo(false);
    // Runs whatever the group query returned. Both helpers call startOperation() again themselves,
    // so the camera query is the last operation started here.
    getIpcSigSrcList();
    return true;
}

COutcome CSignalListWidgetJob::getSigSrcGroupInfo(bool sync)
{
    startOperation();
    // `sync` reaches the sender unchanged; getSigSrcAndIpc() passes false.
    return dealRes(CSender::getInstance().getSignalGroupInfo(CConfig::getInstance()->getUserID(), sync));
}

bool CSignalListWidgetJob::getIpcSigSrcList()
{
    startOperation();
    return dealRes(CSender::getInstance().getIPCList(CConfig::getInstance()->getUserID()));
}
