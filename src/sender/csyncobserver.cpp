#include "csyncobserver.h"

#include "copenrequests.h"
#include "creadwatch.h"
#include "net/parse/cparsebase.h"

void CSyncObserver::responseData(int cmd, void* pData, int res)
{
    // The watch first: a caller released by the waiter may read again at
    // once, and must find its earlier read settled.
    CReadWatch::getInstance()->replied(cmd, pData, res);
    COpenRequests::getInstance().replied(cmd, res, CParseBase::replyUnreadable());
}
