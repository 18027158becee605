/*
 * Packs a time tick, a worker number and a sequence number into 64-bit ids. Method 1 runs in two
 * states chosen by _IsOverCost: NextNormalId follows the clock, and once a tick's sequence is used
 * up it borrows the next tick and hands over to NextOverCostId until the clock catches up or the
 * borrowing limit is passed. Method 2 waits for the next tick instead. Both entry points hold
 * ThreadMutex for the whole call, and the helpers rely on that.
 */
#include "idgen/snowflakeworker.h"

#include <sys/time.h>

namespace {

std::mutex ThreadMutex;

// _CurrentSeqNumber is the number to use now and moves on afterwards, so callers must check it
// against MaxSeqNumber first. With 6 worker and 6 sequence bits, tick 1000, worker 1 and sequence
// 5 give 4096000 + 64 + 5 = 4096069.
uint64_t CalcId(SnowFlakeWorker* worker)
{
    // The worker part is shifted in 32-bit arithmetic: it has at most 21 bits
    // below a shift of at most 21.
    const uint64_t id = (static_cast<uint64_t>(worker->_LastTimeTick) << worker->_TimestampShift)
        | static_cast<uint32_t>(worker->WorkerId << worker->SeqBitLength) | worker->_CurrentSeqNumber;
    worker->_CurrentSeqNumber++;
    return id;
}

// Here the tick changes from id to id while the low bits hold the turn-back index, the reverse of
// CalcId within one tick.
uint64_t CalcTurnBackId(SnowFlakeWorker* worker)
{
    const uint64_t id = (static_cast<uint64_t>(worker->_TurnBackTimeTick) << worker->_TimestampShift)
        | static_cast<uint32_t>(worker->WorkerId << worker->SeqBitLength) | worker->_TurnBackIndex;
    worker->_TurnBackTimeTick--;
    return id;
}

// The term counter is kept bounded; it is not part of an id.
void EndOverCostAction(SnowFlakeWorker* worker)
{
    if (worker->_TermIndex > 10000)
        worker->_TermIndex = 0;
}

// Ticks compare as unsigned numbers.
bool tickBefore(int64_t a, int64_t b)
{
    return static_cast<uint64_t>(a) < static_cast<uint64_t>(b);
}

// Clearing _IsOverCost sends the next method 1 call back to NextNormalId.
void resetAfterTerm(SnowFlakeWorker* worker, int64_t tick)
{
    worker->_LastTimeTick = tick;
    worker->_CurrentSeqNumber = worker->MinSeqNumber;
    worker->_IsOverCost = false;
    worker->_OverCostCountInOneTerm = 0;
    worker->_GenCountInOneTerm = 0;
}

// While this runs _LastTimeTick may lie ahead of the clock, so a clock behind it is normal here
// and is not treated as turned back.
uint64_t NextOverCostId(SnowFlakeWorker* worker)
{
    const int64_t currentTimeTick = GetCurrentTimeTick(worker);

    if (tickBefore(worker->_LastTimeTick, currentTimeTick)) {
        // The clock caught up with the borrowed ticks.
        EndOverCostAction(worker);
        resetAfterTerm(worker, currentTimeTick);
        return CalcId(worker);
    }

    if (worker->_OverCostCountInOneTerm > worker->TopOverCostCount) {
        // Borrowed too far ahead: wait for the clock instead.
        EndOverCostAction(worker);
        // The lock stays held during this wait, so other threads asking for ids wait too.
        resetAfterTerm(worker, GetNextTimeTick(worker));
        return CalcId(worker);
    }

    // With sequences 5 to 63 a tick gives 59 ids; at 64 the next tick is borrowed.
    if (worker->_CurrentSeqNumber > worker->MaxSeqNumber) {
        worker->_LastTimeTick++;
        worker->_CurrentSeqNumber = worker->MinSeqNumber;
        worker->_IsOverCost = true;
        worker->_OverCostCountInOneTerm++;
        worker->_GenCountInOneTerm++;
        return CalcId(worker);
    }

    worker->_GenCountInOneTerm++;
    return CalcId(worker);
}

// _LastTimeTick is left alone while the clock is behind, so ordinary ids resume where they stopped
// once it catches up.
uint64_t NextNormalId(SnowFlakeWorker* worker)
{
    const int64_t currentTimeTick = GetCurrentTimeTick(worker);

    if (tickBefore(currentTimeTick, worker->_LastTimeTick)) {
        // The clock went back: count ticks down below the last one, with a
        // sequence value that ordinary ids never use.
        if (worker->_TurnBackTimeTick < 1) {
            worker->_TurnBackTimeTick = worker->_LastTimeTick - 1;
            worker->_TurnBackIndex++;
            if (worker->_TurnBackIndex > 4)
                worker->_TurnBackIndex = 1;
        }
        return CalcTurnBackId(worker);
    }

    if (worker->_TurnBackTimeTick > 0)
        worker->_TurnBackTimeTick = 0;

    if (tickBefore(worker->_LastTimeTick, currentTimeTick)) {
        worker->_LastTimeTick = currentTimeTick;
        worker->_CurrentSeqNumber = worker->MinSeqNumber;
        return CalcId(worker);
    }

    if (worker->_CurrentSeqNumber > worker->MaxSeqNumber) {
        // The tick is used up: borrow the next one instead of waiting.
        worker->_TermIndex++;
        // For example, tick 1000 at sequence 64 becomes tick 1001 at sequence 5.
        worker->_LastTimeTick++;
        worker->_CurrentSeqNumber = worker->MinSeqNumber;
        worker->_IsOverCost = true;
        worker->_OverCostCountInOneTerm = 1;
        worker->_GenCountInOneTerm = 1;
        return CalcId(worker);
    }

    return CalcId(worker);
}

} // namespace

std::mutex& IdGenMutex()
{
    return ThreadMutex;
}

// Six worker bits allow worker numbers 0 to 63, and the zero MaxSeqNumber becomes 63 when the
// options are applied.
IdGeneratorOptions BuildIdGenOptions(uint32_t workerId)
{
    IdGeneratorOptions options;
    options.Method = 1;
    options.BaseTime = kIdGenDefaultBaseTimeMs;
    options.WorkerId = workerId;
    options.WorkerIdBitLength = 6;
    options.SeqBitLength = 6;
    options.MaxSeqNumber = 0;
    options.MinSeqNumber = 5;
    options.TopOverCostCount = kIdGenDefaultTopOverCostCount;
    return options;
}

// Returns null for acceptable options, otherwise a string literal that the caller must not free. A
// zero BaseTime skips its check because the default replaces it.
const char* CheckIdGenOptions(const IdGeneratorOptions& options, int64_t nowMs)
{
    if (options.BaseTime != 0
        && (options.BaseTime < kIdGenEarliestBaseTimeMs || nowMs < 0 || options.BaseTime > static_cast<uint64_t>(nowMs)))
        return "BaseTime error.";
    if (options.WorkerIdBitLength == 0)
        return "WorkerIdBitLength error.(range:[1, 21])";
    // Must come before the shift below: it limits the worker bits to 22, while shifting a 32-bit
    // value by 32 or more is undefined.
    if (int(options.WorkerIdBitLength) + int(options.SeqBitLength) > 22)
        return "error\xEF\xBC\x9AWorkerIdBitLength + SeqBitLength <= 22";
    const uint32_t maxWorkerId = (1u << options.WorkerIdBitLength) - 1;
    if (options.WorkerId > maxWorkerId)
        return "WorkerId error. (range:[0, {2^options.WorkerIdBitLength-1]}";
    if (options.SeqBitLength < 2 || options.SeqBitLength > 21)
        return "SeqBitLength error. (range:[2, 21])";
    const uint32_t maxSeq = (1u << options.SeqBitLength) - 1;
    if (options.MaxSeqNumber > maxSeq)
        return "MaxSeqNumber error. (range:[1, {2^options.SeqBitLength-1}]";
    // Values below 5 are kept for turn-back ids. Two sequence bits reach only 3, so at least three
    // are needed to pass this check.
    if (options.MinSeqNumber < 5 || options.MinSeqNumber > maxSeq)
        return "MinSeqNumber error. (range:[5, {options.MinSeqNumber}]";
    return nullptr;
}

// Expects options that passed CheckIdGenOptions, and IdGenMutex held by the caller.
void ApplyIdGenOptions(SnowFlakeWorker* worker, const IdGeneratorOptions& options)
{
    worker->BaseTime = options.BaseTime != 0 ? options.BaseTime : kIdGenDefaultBaseTimeMs;
    worker->WorkerIdBitLength = options.WorkerIdBitLength;
    worker->WorkerId = options.WorkerId;
    worker->SeqBitLength = options.SeqBitLength;
    const uint32_t maxSeq = (1u << options.SeqBitLength) - 1;
    worker->MaxSeqNumber = options.MaxSeqNumber != 0 ? options.MaxSeqNumber : maxSeq;
    worker->MinSeqNumber = options.MinSeqNumber;
    worker->TopOverCostCount = options.TopOverCostCount != 0 ? options.TopOverCostCount : kIdGenDefaultTopOverCostCount;
    // Six and six bits give a shift of 12, leaving the upper 52 bits for the tick.
    worker->_TimestampShift = static_cast<uint8_t>(options.WorkerIdBitLength + options.SeqBitLength);
    // A worker that already made ids in its last tick goes on from its
    // sequence, so setting it up again cannot repeat an id of that tick.
    if (worker->_LastTimeTick == 0 || worker->_CurrentSeqNumber < options.MinSeqNumber)
        worker->_CurrentSeqNumber = options.MinSeqNumber;
    worker->Method = options.Method;
}

uint64_t WorkerM1NextId(SnowFlakeWorker* worker)
{
    std::lock_guard<std::mutex> lock(ThreadMutex);
    return worker->_IsOverCost ? NextOverCostId(worker) : NextNormalId(worker);
}

uint64_t WorkerM2NextId(SnowFlakeWorker* worker)
{
    std::lock_guard<std::mutex> lock(ThreadMutex);
    int64_t currentTimeTick = GetCurrentTimeTick(worker);
    if (worker->_LastTimeTick == currentTimeTick) {
        // Wraps past MaxSeqNumber to 0 (the same as masking when it is
        // 2^n - 1, and without repeats when it is not).
        worker->_CurrentSeqNumber = worker->_CurrentSeqNumber >= worker->MaxSeqNumber ? 0 : worker->_CurrentSeqNumber + 1;
        // GetNextTimeTick compares with _LastTimeTick, so that field must still hold the used-up
        // tick here and is updated only afterwards. With a maximum of 63, the id after 63 has
        // sequence 0 on a later tick.
        if (worker->_CurrentSeqNumber == 0)
            currentTimeTick = GetNextTimeTick(worker);
    } else {
        worker->_CurrentSeqNumber = worker->MinSeqNumber;
    }
    worker->_LastTimeTick = currentTimeTick;
    return (static_cast<uint64_t>(currentTimeTick) << worker->_TimestampShift)
        | static_cast<uint32_t>(worker->WorkerId << worker->SeqBitLength) | worker->_CurrentSeqNumber;
}

int64_t GetCurrentTime()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

int64_t GetCurrentMicroTime()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

int64_t GetWorkerMicroTime(const SnowFlakeWorker* worker)
{
    return worker->Clock ? worker->Clock() : GetCurrentMicroTime();
}

int64_t GetCurrentTimeTick(const SnowFlakeWorker* worker)
{
    // Microseconds are cut to milliseconds before the base is taken off: 1582136403000 ms with the
    // default base is tick 1000.
    return GetWorkerMicroTime(worker) / 1000 - static_cast<int64_t>(worker->BaseTime);
}

int64_t GetNextTimeTick(const SnowFlakeWorker* worker)
{
    int64_t tempTimeTick = GetCurrentTimeTick(worker);
    // Polls without sleeping until the tick passes the last one. A replacement clock must keep
    // advancing, or this loop does not end.
    while (!tickBefore(worker->_LastTimeTick, tempTimeTick))
        tempTimeTick = GetCurrentTimeTick(worker);
    return tempTimeTick;
}
