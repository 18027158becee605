#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

// The crop request of the signal crop dialog.
class CSignalClipJob : public CJobBase
{
public:
    // The device's result, so that the dialog can name the reason.
    COutcome ClipSignal(const SignalClipInfo& signalClipInfo);
};
