#pragma once
// The process-wide id generator: start-up sets it up once, everything else
// only calls NextId() for the ids of objects it creates before sending them.

#include "idgen/idgenoptions.h"
#include "idgen/snowflakeworker.h"

#include <atomic>
#include <cstdint>

struct IdGenerator
{
    SnowFlakeWorker* Worker = nullptr;
    // Id function of the chosen method; unset until set-up has run.
    std::atomic<uint64_t (*)()> NextId{nullptr};
};

// The instance, created with a new worker on first call and never freed.
IdGenerator* GetIdGenInstance();

// Checks and applies the options; invalid options print their text through
// perror and end the process with status 1. Method 1 set-up pauses one
// second before the options take effect, which puts its first tick past the
// ticks of an earlier set-up.
void SetIdGenerator(IdGeneratorOptions options);
void SetWorkerId(uint32_t workerId);

// The next id. Before set-up the generator first sets itself up with the
// start-up options (method 1, worker 1, 6 worker and 6 sequence bits).
int64_t NextId();

uint64_t WorkerM1Id();
uint64_t WorkerM2Id();

// Replaces the instance's clock (microseconds since 1970); null restores the
// system clock. For tests.
void SetIdGenClock(IdGenClock clock);
