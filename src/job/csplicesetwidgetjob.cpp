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
    if (userID <= 0)
        return false;
    return dealRes(CSender::getInstance().getScrnLayout(userID));
}

bool CSpliceSetWidgetJob::renameScrn(qint64 scrnID, const QString& newName)
{
    startOperation();
    if (scrnID < 1 || !m_pSpliceData)
        return false;
    sScrnLayoutInfo layout;
    if (!m_pSpliceData->getScrnGroup(layout, scrnID))
        return false;
    const std::string name = newName.toStdString();
    const std::vector<sScrnLayoutInfo> groups = m_pSpliceData->getAllScrnGroup();
    const bool taken = std::any_of(groups.begin(), groups.end(), [&layout, &name](const sScrnLayoutInfo& group) {
        return group.scrnType == layout.scrnType && group.scrnName == name;
    });
    if (taken)
        return false;
    layout.scrnName = name;
    if (!dealRes(CSender::getInstance().createSaveScrn(layout)))
        return false;
    m_pSpliceData->saveScrnGroup(layout);
    return true;
}

int CSpliceSetWidgetJob::createSaveScrn(const sScrnLayoutInfo& scrnLayoutInfo, bool isSave)
{
    startOperation();
    if (scrnLayoutInfo.scrnID < 1)
        return -1;
    const int result = keepRes(CSender::getInstance().createSaveScrn(scrnLayoutInfo));
    if (result != 0 || !m_pSpliceData)
        return result;
    if (isSave)
        m_pSpliceData->saveScrnGroup(scrnLayoutInfo);
    else
        m_pSpliceData->createScrnGroup(scrnLayoutInfo);
    return 0;
}

bool CSpliceSetWidgetJob::deleteScrn(qint64 scrnID)
{
    startOperation();
    const qint64 userID = CConfig::getInstance()->getUserID();
    if (scrnID <= 0 || userID <= 0)
        return false;
    return dealRes(CSender::getInstance().deleteScrn(userID, scrnID));
}

COutcome CSpliceSetWidgetJob::outputMark(qint64 scrnID, bool isStart)
{
    startOperation();
    if (scrnID <= 0)
        return COutcome::notSent();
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
    return devID > 0 && CSender::getInstance().SetBlackoutParam(devID, blackout);
}
