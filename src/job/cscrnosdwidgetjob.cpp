/*
 * Passes the OSD reads, saves and switches of screens and signals on to the sender, opening a new
 * operation before each request. Nothing is kept between calls and the dialog data is not touched,
 * so what a read brings back has to be picked up elsewhere.
 */
#include "job/cscrnosdwidgetjob.h"

#include "sender/csender.h"

bool CScrnOSDWidgetJob::saveCurOSD(const sOSDParam* pScrnOSD)
{
    startOperation();
    // The null test comes first and short-circuits, so without a caption neither the sender nor
    // dealRes is reached and the answer is false.
    return pScrnOSD && dealRes(CSender::getInstance().setScrnOSD(pScrnOSD));
}

COutcome CScrnOSDWidgetJob::setScrnOSDEnable(qint64 scrnID, bool enable)
{
    startOperation();
    return CSender::getInstance().setScrnOSDEnable(scrnID, enable);
}

COutcome CScrnOSDWidgetJob::deleteScrnOSD(qint64 scrnID, qint64 osdID)
{
    startOperation();
    return CSender::getInstance().deleteScrnOSD(scrnID, osdID);
}

COutcome CScrnOSDWidgetJob::getScrnOSDList(qint64 scrnID)
{
    startOperation();
    return dealRes(CSender::getInstance().getScrnOSDList(scrnID));
}

bool CScrnOSDWidgetJob::getScrnOSDEnable(qint64 scrnID)
{
    startOperation();
    return dealRes(CSender::getInstance().getScrnCurOSDEnableId(scrnID));
}

COutcome CScrnOSDWidgetJob::getScrnOSD(qint64 osdID)
{
    startOperation();
    return dealRes(CSender::getInstance().getScrnOSD(osdID));
}

COutcome CScrnOSDWidgetJob::getSignalOSD(qint64 signalID)
{
    startOperation();
    return dealRes(CSender::getInstance().getSignalOSD(signalID));
}

bool CScrnOSDWidgetJob::askScrnOSD(qint64 osdID, quint64& serial)
{
    startOperation();
    // Cleared before the call, so a request that does not go out cannot leave the caller matching
    // answers against the serial of an earlier one.
    serial = 0;
    return dealRes(CSender::getInstance().askScrnOSD(osdID, &serial));
}

bool CScrnOSDWidgetJob::askSignalOSD(qint64 signalID, quint64& serial)
{
    startOperation();
    serial = 0;
    return dealRes(CSender::getInstance().askSignalOSD(signalID, &serial));
}

bool CScrnOSDWidgetJob::setSignalOSD(const sOSDParam* pScrnOSD)
{
    startOperation();
    return pScrnOSD && dealRes(CSender::getInstance().setSignalOSD(pScrnOSD));
}

bool CScrnOSDWidgetJob::setSignalOSDEnable(qint64 signalID, bool enable)
{
    startOperation();
    return dealRes(CSender::getInstance().setSignalOSDEnable(signalID, enable));
}
