#include "csyncobserver.h"

#include "copenrequests.h"
#include "creadwatch.h"
#include "net/clinkidentity.h"
#include "net/parse/cparsebase.h"

void CSyncObserver::responseData(int cmd, void* pData, int res)
{
    // The watch first, while the book still holds the request the reply
    // answers; then the book settles it, and a caller released by the
    // waiter may read again at once.
    CReadWatch::getInstance()->replied(cmd, pData, res);
    COpenRequests::getInstance().replied(cmd, pData, res, CParseBase::replyUnreadable(), CLinkIdentity::replyLink());
}
