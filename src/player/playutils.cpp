// STAND-IN until the preview pipeline lands: it only logs. The pipeline
// replaces this file with the real access functions of playutils.h.

#include "player/playutils.h"

#include "logger/clogger.h"

void addSignal(long long signalID)
{
    if (signalID > 0) {
        LOG_OUTPUT(1, "preview stand-in: open %lld", signalID);
    }
}

void deleteSignal(long long signalID)
{
    if (signalID > 0) {
        LOG_OUTPUT(1, "preview stand-in: close %lld", signalID);
    }
}
