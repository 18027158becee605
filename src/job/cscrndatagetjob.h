#pragma once
// Fetches the screen lists of the logged-in user; created for one call.
// Without `sync` the outcome is Unanswered once the read is handed over.

#include "sender/coutcome.h"

class CScrnDataGetJob
{
public:
    CScrnDataGetJob() = default;

    COutcome getScrnList(bool sync);      // 1501
    COutcome getScrnBasicList(bool sync); // 1554
};
