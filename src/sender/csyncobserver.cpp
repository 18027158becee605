#include "csyncobserver.h"

#include "cautosync.h"
#include "creadwatch.h"

void CSyncObserver::responseData(int cmd, void* pData, int res)
{
    CAutoSync::getInstance().setRes(cmd, res);
    CReadWatch::getInstance()->replied(cmd, pData, res);
}
