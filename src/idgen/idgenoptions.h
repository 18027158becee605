#pragma once
// Options of the 64-bit id generator. An id packs, from the top down, a time
// tick in milliseconds since BaseTime, the worker number and a sequence number.

#include <cstdint>

struct IdGenOptions
{
    uint8_t Method = 1;              // 2 selects method 2; anything else method 1
    uint64_t BaseTime = 0;           // ms since 1970 where ticks start; 0 selects the default
    uint32_t WorkerId = 0;           // worker number placed in every id
    uint8_t WorkerIdBitLength = 6;   // bits of the worker number
    uint8_t SeqBitLength = 6;        // bits of the sequence number
    uint32_t MaxSeqNumber = 0;       // highest sequence number; 0 selects 2^SeqBitLength - 1
    uint32_t MinSeqNumber = 5;       // first sequence number of each tick (1 to 4 mark turn-back ids)
    uint32_t TopOverCostCount = 0;   // most ticks one over-cost term may borrow; 0 selects 2000
};

using IdGeneratorOptions = IdGenOptions;

// 2020-02-19 18:20:02 UTC.
constexpr uint64_t kIdGenDefaultBaseTimeMs = 1582136402000ULL;
// 1989-12-31 16:00:00 UTC, the earliest base time accepted.
constexpr uint64_t kIdGenEarliestBaseTimeMs = 631123200000ULL;
constexpr uint32_t kIdGenDefaultTopOverCostCount = 2000;

// The defaults with the given worker number.
IdGeneratorOptions BuildIdGenOptions(uint32_t workerId);
