#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <QString>

// Requests of the signal list, the signal property dialog, the volume slider
// and the crop dialog.
class CSignalListWidgetJob : public CJobBase
{
public:
    // Only clips can be deleted; any other signal answers false unsent.
    COutcome signalDelete(qint64 signalID);
    bool signalRename(qint64 signalID, const QString& name);
    bool setSignalInfo(const sSignalInfo& signalInfo);
    bool setSignalVolume(qint64 signalID, int vulume);
    // Asks for the signal groups, then the cameras; true whatever they answered.
    bool getSigSrcAndIpc();
    COutcome getSigSrcGroupInfo(bool sync);
    bool getIpcSigSrcList();
};
