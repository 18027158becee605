#include "csyncobserver.h"

#include "copenrequests.h"
#include "creadwatch.h"
#include "net/clinkidentity.h"
#include "net/parse/cparsebase.h"

#include <optional>

void CSyncObserver::responseData(int cmd, void* pData, int res)
{
    CReadWatch* watch = CReadWatch::getInstance();
    // Asked before the watch settles the reply: a waited read of a wall is
    // released only by the reply the watch gives to that wall.
    const std::optional<qint64> wall = watch->answeredWall(cmd, pData, res);
    // The watch first: a caller released by the waiter may read again at
    // once, and must find its earlier read settled.
    watch->replied(cmd, pData, res);
    COpenRequests::getInstance().replied(cmd, res, CParseBase::replyUnreadable(), wall, CLinkIdentity::replyLink());
}
