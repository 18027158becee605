#pragma once
// A waited operation's outcome as the manager's result, for tables of
// operations that compare results: 0 done, its code when refused,
// CAutoSync::kNoAnswer unanswered, -1 not sent.

#include "sender/cautosync.h"
#include "sender/coutcome.h"

inline int outcomeResult(COutcome outcome)
{
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        return 0;
    case COutcome::EKind::Refused:
        return outcome.managerCode();
    case COutcome::EKind::Unanswered:
        return CAutoSync::kNoAnswer;
    case COutcome::EKind::NotSent:
        return -1;
    }
    return -1;
}
