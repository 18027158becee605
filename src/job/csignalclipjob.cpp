#include "job/csignalclipjob.h"

#include "sender/csender.h"

int CSignalClipJob::ClipSignal(const SignalClipInfo& signalClipInfo)
{
    return CSender::getInstance().setSignalClip(signalClipInfo);
}
