#pragma once
// The state of the id generator and the two methods that make ids from it.
// Method 1 lends future ticks to bursts (over-cost terms) and absorbs a clock
// that goes back with turn-back ids; method 2 is the plain scheme.

#include "idgen/idgenoptions.h"

#include <cstdint>
#include <mutex>

// Microseconds since 1970; injectable so that tests can drive the ticks.
using IdGenClock = int64_t (*)();

struct SnowFlakeWorker
{
    // The options as applied.
    uint8_t Method = 1;
    uint64_t BaseTime = kIdGenDefaultBaseTimeMs;
    uint32_t WorkerId = 0;
    uint8_t WorkerIdBitLength = 6;
    uint8_t SeqBitLength = 6;
    uint32_t MaxSeqNumber = 63;
    uint32_t MinSeqNumber = 5;
    uint32_t TopOverCostCount = kIdGenDefaultTopOverCostCount;

    uint8_t _TimestampShift = 12;
    uint32_t _CurrentSeqNumber = 5;
    int64_t _LastTimeTick = 0;
    int64_t _TurnBackTimeTick = 0;  // 0 or less outside a turn-back
    uint8_t _TurnBackIndex = 0;     // sequence value of turn-back ids, 1 to 4
    bool _IsOverCost = false;
    uint32_t _OverCostCountInOneTerm = 0;
    uint32_t _GenCountInOneTerm = 0;
    uint32_t _TermIndex = 0;

    IdGenClock Clock = nullptr;     // null reads the system clock
};

// The error text for the first option that is not acceptable, or null.
// nowMs is the current time, the latest base time accepted.
const char* CheckIdGenOptions(const IdGeneratorOptions& options, int64_t nowMs);
// Stores checked options in the worker; its tick and term state is kept.
void ApplyIdGenOptions(SnowFlakeWorker* worker, const IdGeneratorOptions& options);

// Both take the process-wide id mutex.
uint64_t WorkerM1NextId(SnowFlakeWorker* worker);
uint64_t WorkerM2NextId(SnowFlakeWorker* worker);

int64_t GetCurrentTime();       // ms since 1970
int64_t GetCurrentMicroTime();  // us since 1970
int64_t GetWorkerMicroTime(const SnowFlakeWorker* worker);
int64_t GetCurrentTimeTick(const SnowFlakeWorker* worker);
// Spins (without sleeping) until the tick passes the worker's last tick.
int64_t GetNextTimeTick(const SnowFlakeWorker* worker);

// The process-wide mutex held while any id is made, and while options are
// applied to the running generator.
std::mutex& IdGenMutex();
