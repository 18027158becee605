/*
 * Passes the audio/video-binding requests to the shared CSender and keeps each outcome through
 * dealRes. The list request answers only whether it was handed over, while the others return how
 * their wait ended.
 */
#include "job/caudiovideobindwidgetjob.h"

#include "sender/csender.h"

bool CAudioVideoBindWidgetJob::getvideoAudioInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getAudioVideoBindInfo());
}

COutcome CAudioVideoBindWidgetJob::videoAudioBind(const sBindInfo& bindInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().videoAudioBind(bindInfo));
}

COutcome CAudioVideoBindWidgetJob::videoAudioUnbind(qint64 videoEncoderID)
{
    startOperation();
    return dealRes(CSender::getInstance().videoAudioUnbind(videoEncoderID));
}

COutcome CAudioVideoBindWidgetJob::resetVideoAudioBind()
{
    startOperation();
    return dealRes(CSender::getInstance().resetVideoAudioBind());
}
