#include "job/csignalclipjob.h"

#include "sender/csender.h"

int CSignalClipJob::ClipSignal(const SignalClipInfo& signalClipInfo)
{
    startOperation();
    return keepRes(CSender::getInstance().setSignalClip(signalClipInfo));
}
