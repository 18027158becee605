/*
 * Sorts a wait's integer result into done, unanswered or refused.
 */
#include "coutcome.h"

#include "cautosync.h"

COutcome COutcome::ofWaitResult(int res)
{
    if (res == 0)
        return done();
    if (res == CAutoSync::kNoAnswer)
        return unanswered();
    return refused(res);
}
