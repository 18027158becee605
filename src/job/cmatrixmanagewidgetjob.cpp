/*
 * Sends the video-matrix page's requests for signals, nodes, scenes and routes through the shared
 * CSender. The three list requests answer whether they were handed over; the others return the
 * COutcome that dealRes keeps.
 */
#include "job/cmatrixmanagewidgetjob.h"

#include "core/cconfig.h"
#include "idgen/idgenerator.h"
#include "sender/csender.h"

bool CMatrixManageWidgetJob::getSignalInfo()
{
    startOperation();
    // The false asks for no wait, yet the sender still returns a COutcome, which is why handedOver
    // is used here: anything but NotSent counts as true.
    return handedOver(CSender::getInstance().getSignalGroupInfo(CConfig::getInstance()->getUserID(), false));
}

bool CMatrixManageWidgetJob::getVideoMatrixNodeInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getVideoMatrixNodeInfo());
}

bool CMatrixManageWidgetJob::getSceneList()
{
    startOperation();
    return dealRes(CSender::getInstance().getVideoMatrixScene());
}

COutcome CMatrixManageWidgetJob::getSceneInputAndOutputID(qint64 sceneID)
{
    startOperation();
    // This applies the scene, so calling it is more than a read.
    return dealRes(CSender::getInstance().applyVideoMatrixScene(sceneID));
}

COutcome CMatrixManageWidgetJob::bindInputAndOutput(const sVideoMatrixInfo& videoMatrixInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().videoMatrixSwitch(videoMatrixInfo));
}

COutcome CMatrixManageWidgetJob::saveMatrixScene(const QString& name, const std::vector<sVideoMatrixInfo>& vVideoMatrixInfo)
{
    startOperation();
    // Each save takes a new id, so saving twice under one name sends two different scene ids. To
    // change the name of an existing scene, renameScene keeps its id.
    return dealRes(CSender::getInstance().setVideoMatrixScene(NextId(), name.toStdString(), vVideoMatrixInfo));
}

COutcome CMatrixManageWidgetJob::clearVideoOutput()
{
    startOperation();
    return dealRes(CSender::getInstance().clearVedioMatrixOutput());
}

COutcome CMatrixManageWidgetJob::UnbindSingleVideoOutput(qint64 decoderID)
{
    startOperation();
    return dealRes(CSender::getInstance().UnbindSingleVideoOutput(decoderID));
}

COutcome CMatrixManageWidgetJob::deleteScene(qint64 sceneID)
{
    startOperation();
    return dealRes(CSender::getInstance().deleteMatrixScene(sceneID));
}

COutcome CMatrixManageWidgetJob::renameScene(qint64 sceneID, const QString& name)
{
    startOperation();
    return dealRes(CSender::getInstance().renameMatrixScene(sceneID, name.toStdString()));
}
