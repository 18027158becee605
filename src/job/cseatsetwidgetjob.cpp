/*
 * Sends the seat page's reads and edits to the sender and converts the results with dealRes.
 * Requests that cannot be meant for a real seat are refused as not sent, and saves are compared
 * with or built from the saved copies in the page's data.
 */
#include "job/cseatsetwidgetjob.h"

#include "core/cconfig.h"
#include "core/cseatsettingwidgetdata.h"
#include "idgen/idgenerator.h"
#include "sender/csender.h"

bool CSeatSetWidgetJob::getSeatListInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getAllSeat());
}

bool CSeatSetWidgetJob::getUsedAndUnusedNodeInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getUsedAndUnusedNodeInfo(true));
}

COutcome CSeatSetWidgetJob::createSeatGroup(int rowCount, int colCount, const QString& name)
{
    startOperation();
    // The new seat's id is generated on this side and goes out with the request.
    return dealRes(CSender::getInstance().creatSeat(NextId(), rowCount, colCount, name.toStdString()));
}

COutcome CSeatSetWidgetJob::deleteSeatGroup(qint64 groupID)
{
    startOperation();
    const qint64 userID = CConfig::getInstance()->getUserID();
    // Nothing is sent, so nothing was deleted: that is a failure, not success.
    if (groupID <= 0 || userID <= 0)
        return COutcome::notSent();
    return dealRes(CSender::getInstance().deleteSeat(userID, groupID));
}

COutcome CSeatSetWidgetJob::clearSeatGroup(qint64 groupID)
{
    startOperation();
    if (groupID <= 0)
        return COutcome::notSent();
    return dealRes(CSender::getInstance().clearSeat(groupID));
}

COutcome CSeatSetWidgetJob::saveSeatGroup(const sSeatAllInfo& seatAllInfo)
{
    startOperation();
    if (seatAllInfo.seatID < 1)
        return COutcome::notSent();
    // Comes after the id check, so a seat without a valid id is refused even when unchanged.
    // Without a data object there is nothing to compare with and the seat is always sent.
    if (m_pSeatData && !m_pSeatData->IsChangedSeatInfo(seatAllInfo))
        return COutcome::done();
    return dealRes(CSender::getInstance().saveSeat(seatAllInfo));
}

COutcome CSeatSetWidgetJob::renameSeatGroup(qint64 groupID, const QString& name)
{
    startOperation();
    sSeatAllInfo seat;
    if (!m_pSeatData || !m_pSeatData->getBackupSeatInfo(groupID, seat))
        return COutcome::notSent();
    // Only the name in this local copy changes. The request carries a whole seat, so the other
    // fields must come from the saved copy.
    seat.seatName = name.toStdString();
    return dealRes(CSender::getInstance().saveSeat(seat));
}
