#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

// Requests of the audio/video-binding page; the bindings arrive at
// CAudioVideoBindObserver.
class CAudioVideoBindWidgetJob : public CJobBase
{
public:
    bool getvideoAudioInfo();
    COutcome videoAudioBind(const sBindInfo& bindInfo);
    COutcome videoAudioUnbind(qint64 videoEncoderID);
    COutcome resetVideoAudioBind();
};
