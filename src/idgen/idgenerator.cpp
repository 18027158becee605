/*
 * Holds one generator for the process and routes NextId to the function of the chosen method.
 * Set-up checks the options, applies them to the worker and only then stores the function pointer,
 * so a non-null pointer means the worker is ready. Set-up calls queue on setUpMutex, and
 * IdGenMutex guards the worker against id calls running meanwhile.
 */
#include "idgen/idgenerator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr uint32_t kStartUpWorkerId = 1;
constexpr std::chrono::milliseconds kMethod1SetUpPause(1000);

IdGenerator* _idGenerator = nullptr;

// Serialises set-up, including the one NextId runs when nobody set up first.
std::mutex& setUpMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The caller must hold setUpMutex; IdGenMutex is taken inside it, and that order must stay the
// same everywhere to avoid deadlock.
void SetOptions(IdGeneratorOptions options)
{
    IdGenerator* generator = GetIdGenInstance();
    if (!generator || !generator->Worker)
        std::exit(1);

    const char* error = CheckIdGenOptions(options, GetWorkerMicroTime(generator->Worker) / 1000);
    if (error) {
        std::perror(error);
        std::exit(1);
    }

    // Paused before the options take effect: a generator that already made
    // ids (and may restart its sequence) then starts on a later tick.
    if (options.Method != 2)
        std::this_thread::sleep_for(kMethod1SetUpPause);

    {
        std::lock_guard<std::mutex> lock(IdGenMutex());
        ApplyIdGenOptions(generator->Worker, options);
    }
    generator->NextId.store(options.Method == 2 ? WorkerM2Id : WorkerM1Id);
}

} // namespace

IdGenerator* GetIdGenInstance()
{
    // A static local is initialised once even when several threads arrive together.
    static IdGenerator* instance = [] {
        _idGenerator = new IdGenerator;
        _idGenerator->Worker = new SnowFlakeWorker;
        return _idGenerator;
    }();
    return instance;
}

void SetIdGenerator(IdGeneratorOptions options)
{
    std::lock_guard<std::mutex> lock(setUpMutex());
    SetOptions(options);
}

void SetWorkerId(uint32_t workerId)
{
    SetIdGenerator(BuildIdGenOptions(workerId));
}

int64_t NextId()
{
    IdGenerator* generator = GetIdGenInstance();
    uint64_t (*nextId)() = generator->NextId.load();
    if (!nextId) {
        std::lock_guard<std::mutex> lock(setUpMutex());
        nextId = generator->NextId.load();
        // Looks again under the lock, because another thread may have finished set-up while this
        // one waited.
        if (!nextId) {
            SetOptions(BuildIdGenOptions(kStartUpWorkerId));
            nextId = generator->NextId.load();
        }
    }
    return static_cast<int64_t>(nextId());
}

uint64_t WorkerM1Id()
{
    return WorkerM1NextId(GetIdGenInstance()->Worker);
}

uint64_t WorkerM2Id()
{
    return WorkerM2NextId(GetIdGenInstance()->Worker);
}

void SetIdGenClock(IdGenClock clock)
{
    IdGenerator* generator = GetIdGenInstance();
    // Id functions read the clock under this same mutex, so it cannot change halfway through an
    // id.
    std::lock_guard<std::mutex> lock(IdGenMutex());
    generator->Worker->Clock = clock;
}
