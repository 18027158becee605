/*
 * Forwards free-function calls to the CFrame and CRenderThread singletons, which hold all the
 * state.
 */
#include "player/playutils.h"

#include "player/cframe.h"
#include "player/crenderthread.h"

void addSignal(long long signalID)
{
    CFrame::getInstance()->addSignal(signalID);
}

void deleteSignal(long long signalID)
{
    CFrame::getInstance()->deleteSignal(signalID);
}

void SetSignalUrl(long long signalID)
{
    // Deleted first, because addSignal keeps an existing input device unchanged. The new device
    // starts without an earlier choice of the main stream.
    deleteSignal(signalID);
    addSignal(signalID);
}

std::string GetSignalUrl(long long signalID)
{
    return CFrame::getInstance()->GetSignalUrl(signalID);
}

std::vector<long long> getCurRenderSignal()
{
    return CFrame::getInstance()->getAllRenderSignal();
}

void addRenderObject(QObject* widget, long long signalID)
{
    // The device is added before the widget, so the first tick can already find it.
    CFrame::getInstance()->addSignal(signalID);
    CRenderThread::getInstance()->addRenderWidget(widget);
}

void removeRenderObject(QObject* widget, long long signalID)
{
    (void)signalID; // the preview keeps running for other viewers
    CRenderThread::getInstance()->removeRenderWidget(widget);
}
