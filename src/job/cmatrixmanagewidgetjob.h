#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <QString>

#include <vector>

// Requests of the video-matrix page.
class CMatrixManageWidgetJob : public CJobBase
{
public:
    bool getSignalInfo();
    bool getVideoMatrixNodeInfo();
    bool getSceneList();
    // Recalls the matrix preset and waits for the answer; its routes reach
    // the data object through the observer (12507), in time or late.
    COutcome getSceneInputAndOutputID(qint64 sceneID);
    COutcome bindInputAndOutput(const sVideoMatrixInfo& videoMatrixInfo);
    COutcome saveMatrixScene(const QString& name, const std::vector<sVideoMatrixInfo>& vVideoMatrixInfo);
    COutcome clearVideoOutput();
    COutcome UnbindSingleVideoOutput(qint64 decoderID);
    COutcome deleteScene(qint64 sceneID);
    COutcome renameScene(qint64 sceneID, const QString& name);
};
