#include "job/caudiovideobindwidgetjob.h"

#include "sender/csender.h"

bool CAudioVideoBindWidgetJob::getvideoAudioInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getAudioVideoBindInfo());
}

bool CAudioVideoBindWidgetJob::videoAudioBind(const sBindInfo& bindInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().videoAudioBind(bindInfo));
}

bool CAudioVideoBindWidgetJob::videoAudioUnbind(qint64 videoEncoderID)
{
    startOperation();
    return dealRes(CSender::getInstance().videoAudioUnbind(videoEncoderID));
}

bool CAudioVideoBindWidgetJob::resetVideoAudioBind()
{
    startOperation();
    return dealRes(CSender::getInstance().resetVideoAudioBind());
}
