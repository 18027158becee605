/*
 * Sends the dialog's crop request and returns its outcome through dealRes.
 */
#include "job/csignalclipjob.h"

#include "sender/csender.h"

COutcome CSignalClipJob::ClipSignal(const SignalClipInfo& signalClipInfo)
{
    startOperation();
    return dealRes(CSender::getInstance().setSignalClip(signalClipInfo));
}
