#include "csyncobserver.h"

#include "cautosync.h"

void CSyncObserver::responseData(int cmd, void* /*pData*/, int res)
{
    CAutoSync::getInstance().setRes(cmd, res);
}
