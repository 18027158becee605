#include "csyncobserver.h"

#include "cautosync.h"
#include "creadwatch.h"

void CSyncObserver::responseData(int cmd, void* pData, int res)
{
    // The watch first: a caller released by the waiter may read again at
    // once, and must find its earlier read settled.
    CReadWatch::getInstance()->replied(cmd, pData, res);
    CAutoSync::getInstance().setRes(cmd, res);
}
