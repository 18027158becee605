#include "job/caudiovideobindwidgetjob.h"

#include "sender/csender.h"

bool CAudioVideoBindWidgetJob::getvideoAudioInfo()
{
    return dealRes(CSender::getInstance().getAudioVideoBindInfo());
}

bool CAudioVideoBindWidgetJob::videoAudioBind(const sBindInfo& bindInfo)
{
    return dealRes(CSender::getInstance().videoAudioBind(bindInfo));
}

bool CAudioVideoBindWidgetJob::videoAudioUnbind(qint64 videoEncoderID)
{
    return dealRes(CSender::getInstance().videoAudioUnbind(videoEncoderID));
}

bool CAudioVideoBindWidgetJob::resetVideoAudioBind()
{
    return dealRes(CSender::getInstance().resetVideoAudioBind());
}
