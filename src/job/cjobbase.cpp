#include "cjobbase.h"

#include "sender/cautosync.h"

// Out of line so the vtable has one home.
CJobBase::~CJobBase() = default;

CJobBase::EOutcome CJobBase::outcomeOf(int res)
{
    if (res == 0)
        return e_outcome_done;
    return res == CAutoSync::kNoAnswer ? e_outcome_unanswered : e_outcome_failed;
}
