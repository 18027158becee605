/*
 * Sends the screen-group requests and keeps the page's CSpliceSettingsWidgetData in step with
 * them. Arguments are checked before anything is sent, and a failed check returns notSent() or
 * false. Renaming and creating or saving write to the data object only after the outcome is done,
 * so a refused change leaves it as it was.
 */
#include "job/csplicesetwidgetjob.h"

#include "core/cconfig.h"
#include "core/csplicesettingswidgetdata.h"
#include "sender/csender.h"

#include <algorithm>

bool CSpliceSetWidgetJob::getUsedAndUnusedNodeInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getUsedAndUnusedNodeInfo(false));
}

bool CSpliceSetWidgetJob::getScrnLayout()
{
    startOperation();
    const qint64 userID = CConfig::getInstance()->getUserID();
    // A user ID of 0 or less sends no request.
    if (userID <= 0)
        return false;
    return dealRes(CSender::getInstance().getScrnLayout(userID));
}

COutcome CSpliceSetWidgetJob::renameScrn(qint64 scrnID, const QString& newName)
{
    startOperation();
    if (scrnID < 1 || !m_pSpliceData)
        return COutcome::notSent();
    // The rename works on this local copy, so the stored group keeps its old name until the
    // request is done.
    sScrnLayoutInfo layout;
    if (!m_pSpliceData->getScrnGroup(layout, scrnID))
        return COutcome::notSent();
    const std::string name = newName.toStdString();
    const std::vector<sScrnLayoutInfo> groups = m_pSpliceData->getAllScrnGroup();
    // Names need to be unique only within one scrnType: if a group of type 1 is to become "Wall",
    // another type 1 group called "Wall" blocks it, while a type 2 group with that name does not.
    const bool taken = std::any_of(groups.begin(), groups.end(), [&layout, &name](const sScrnLayoutInfo& group) {
        return group.scrnType == layout.scrnType && group.scrnName == name;
    });
    if (taken)
        return COutcome::notSent();
    layout.scrnName = name;
    // A rename travels as a save of the whole layout, so the other fields of the copy are sent
    // along with the new name.
    const COutcome outcome = dealRes(CSender::getInstance().createSaveScrn(layout));
    // Only the layout the manager accepted is kept; an unanswered one is
    // read again when its answer comes.
    if (outcome.isDone())
        m_pSpliceData->saveScrnGroup(layout);
    return outcome;
}

COutcome CSpliceSetWidgetJob::createSaveScrn(const sScrnLayoutInfo& scrnLayoutInfo, bool isSave)
{
    startOperation();
    if (scrnLayoutInfo.scrnID < 1)
        return COutcome::notSent();
    const COutcome outcome = dealRes(CSender::getInstance().createSaveScrn(scrnLayoutInfo));
    // The data object is optional here: without one the request has still been sent and its
    // outcome is returned, but nothing is stored.
    if (!outcome.isDone() || !m_pSpliceData)
        return outcome;
    if (isSave)
        m_pSpliceData->saveScrnGroup(scrnLayoutInfo);
    else
        m_pSpliceData->createScrnGroup(scrnLayoutInfo);
    return outcome;
}

COutcome CSpliceSetWidgetJob::deleteScrn(qint64 scrnID)
{
    startOperation();
    const qint64 userID = CConfig::getInstance()->getUserID();
    if (scrnID <= 0 || userID <= 0)
        return COutcome::notSent();
    // The request names both the user and the group, which is why both IDs had to be positive.
    return dealRes(CSender::getInstance().deleteScrn(userID, scrnID));
}

COutcome CSpliceSetWidgetJob::outputMark(qint64 scrnID, bool isStart)
{
    startOperation();
    if (scrnID <= 0)
        return COutcome::notSent();
    // The sender's outcome is returned directly, without dealRes(); outputTest() does the same.
    return CSender::getInstance().outputMark(scrnID, isStart);
}

COutcome CSpliceSetWidgetJob::outputTest(qint64 scrnID, bool isStart, int color)
{
    startOperation();
    if (scrnID <= 0)
        return COutcome::notSent();
    return CSender::getInstance().outputTest(scrnID, isStart, color);
}

bool CSpliceSetWidgetJob::SetBlackoutParam(qint64 devID, int blackout)
{
    startOperation();
    // The && stops at a device ID of 0 or less, so the sender is not called for it.
    return devID > 0 && CSender::getInstance().SetBlackoutParam(devID, blackout);
}
