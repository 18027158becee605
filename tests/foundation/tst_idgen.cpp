/*
 * Tests the id generator on its two levels: single workers driven by a fake clock, and the
 * process-wide generator running in real time. An id consists of a millisecond tick counted from
 * the base time, a worker number and a sequence, and the helpers take it apart again for the
 * default six bits each. The fake clock is shared global state, so a test sets it before asking a
 * worker for ids. Rejected options end the process, which is why main() doubles as a child program
 * that tries one set of options. The first test needs a generator that nobody has touched, so the
 * order of the tests matters.
 */
#include "idgen/idgenerator.h"
#include "statewait.h"

#include <QtTest>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A clock the tests drive. It stays at its time for `frozenReads` reads and
// then moves on one millisecond per read, so a generator that waits for the
// next tick spins a bounded while instead of forever.
std::atomic<int64_t> fakeNowUs{0};
// Together with the read counter this gives the clock its own motion: a generator waiting in a
// loop reads the clock again and again, and these reads are what finally moves the time.
std::atomic<int64_t> frozenReads{0};
std::atomic<int64_t> reads{0};

// Returns microseconds. Reads are counted from 0, and the time moves once the number exceeds
// frozenReads: with 59, reads 0 to 59 show the set time, read 60 shows one millisecond more and
// read 61 two.
int64_t fakeClock()
{
    const int64_t n = reads.fetch_add(1);
    const int64_t beyond = n - frozenReads.load();
    return fakeNowUs.load() + (beyond > 0 ? beyond * 1000 : 0);
}

// Takes milliseconds and restarts the read count, so a freeze is counted from this call. The
// default of 2^40 reads amounts to a clock that stands still for the whole test.
void setFakeTime(int64_t ms, int64_t frozenFor = 1LL << 40)
{
    fakeNowUs = ms * 1000;
    reads = 0;
    frozenReads = frozenFor;
}

// Ticks are milliseconds since this base, so a test that wants tick t sets the clock to kBase + t.
// The cast keeps the sums signed.
constexpr int64_t kBase = int64_t(kIdGenDefaultBaseTimeMs);
// Some tick well after the base time.
constexpr int64_t kTick = 200000000;

// An id is tick * 4096 + worker * 64 + sequence. With worker 1 and sequence 5 the low twelve bits
// are 69: 69 >> 6 gives 1 and 69 & 63 gives 5. The three helpers hold only for six worker bits and
// six sequence bits.
int64_t tickOf(uint64_t id) { return int64_t(id >> 12); }
int workerOf(uint64_t id) { return int((id >> 6) & 63); }
int seqOf(uint64_t id) { return int(id & 63); }

// Builds a worker of its own, apart from the process-wide generator, so tests do not influence
// each other through it. The clock is put in before the options are applied, so the worker does
// not start out on real time.
SnowFlakeWorker makeWorker(IdGeneratorOptions options)
{
    SnowFlakeWorker worker;
    worker.Clock = fakeClock;
    // The check returns null for accepted options. A test with bad options aborts here instead of
    // failing later in a confusing way.
    if (CheckIdGenOptions(options, kBase + kTick) != nullptr)
        qFatal("options of the test rejected");
    ApplyIdGenOptions(&worker, options);
    return worker;
}

SnowFlakeWorker startUpWorker(uint8_t method = 1)
{
    IdGeneratorOptions options = BuildIdGenOptions(1);
    options.Method = method;
    return makeWorker(options);
}

// Options a child process sets up with, by case name.
IdGeneratorOptions optionsForCase(const QByteArray& name)
{
    // Starts from valid options and spoils one thing per case, so the expected message can have
    // only one cause. A name without a branch leaves the options valid, and the child then reports
    // success.
    IdGeneratorOptions o = BuildIdGenOptions(1);
    o.Method = 2; // no set-up pause for accepted rows
    if (name == "bit sum over 22") {
        // 10 + 13 = 23, one more than the 22 bits allowed for both together, while either length
        // is allowed by itself.
        o.WorkerIdBitLength = 10;
        o.SeqBitLength = 13;
    } else if (name == "min seq 4") {
        o.MinSeqNumber = 4;
    } else if (name == "min seq over bits") {
        // Six sequence bits reach up to 63, so 64 is the first value that does not fit. The worker
        // and maximum cases use the same edge.
        o.MinSeqNumber = 64;
    } else if (name == "worker 64 in 6 bits") {
        o.WorkerId = 64;
    } else if (name == "base time in future") {
        // One day ahead in milliseconds, far enough that the time between this line and the check
        // does not matter.
        o.BaseTime = uint64_t(GetCurrentTime()) + 24 * 3600 * 1000;
    } else if (name == "base time too early") {
        o.BaseTime = kIdGenEarliestBaseTimeMs - 1;
    } else if (name == "no worker bits") {
        o.WorkerIdBitLength = 0;
    } else if (name == "one seq bit") {
        o.SeqBitLength = 1;
    } else if (name == "max seq over bits") {
        o.MaxSeqNumber = 64;
    } else if (name == "accepted edges") {
        // Every limit is met exactly: the earliest base time, 1 + 21 = 22 bits, the highest worker
        // number one bit can hold, and the highest sequence 21 bits can hold, 2097151.
        o.BaseTime = kIdGenEarliestBaseTimeMs;
        o.WorkerIdBitLength = 1;
        o.SeqBitLength = 21;
        o.WorkerId = 1;
        o.MaxSeqNumber = (1u << 21) - 1;
    }
    return o;
}

} // namespace

class tst_idgen : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first slot: Qt Test runs them in this order, and the next test already sets
    // the process-wide generator up.
    void nextIdBeforeSetUp();
    void setUpPauseByMethod();
    void firstIdOfTick_data();
    void firstIdOfTick();
    void burstInOneMillisecond_data();
    void burstInOneMillisecond();
    void termEndsWhenClockCatchesUp();
    void termBorrowsAtMostTopOverCost();
    void clockSetBack();
    void turnBackIndexCycles();
    void method2WrapsToNextTick();
    void setUpAgainRepeatsNoId_data();
    void setUpAgainRepeatsNoId();
    void rejectedOptions_data();
    void rejectedOptions();
    void uniqueAcrossThreads();
};

void tst_idgen::nextIdBeforeSetUp()
{
    // Nothing set the process-wide generator up: it sets itself up with the
    // start-up options instead of calling through a null pointer.
    QVERIFY(GetIdGenInstance()->NextId.load() == nullptr);
    // Real time is taken before and after the call, so the tick of the id can be checked to lie
    // between the two.
    const int64_t beforeMs = GetCurrentTime();
    QElapsedTimer timer;
    timer.start();
    const int64_t id = NextId();
    // The pause lasts a second; 990 leaves a little room for timer rounding.
    QVERIFY(timer.elapsed() >= 990); // method 1 set-up pause
    const int64_t afterMs = GetCurrentTime();

    QVERIFY(id > 0);
    QCOMPARE(workerOf(uint64_t(id)), 1);
    QCOMPARE(seqOf(uint64_t(id)), 5);
    QVERIFY(tickOf(uint64_t(id)) >= beforeMs - kBase);
    QVERIFY(tickOf(uint64_t(id)) <= afterMs - kBase);
    QVERIFY(NextId() > id);
}

void tst_idgen::setUpPauseByMethod()
{
    QElapsedTimer timer;
    IdGeneratorOptions options = BuildIdGenOptions(1);
    options.Method = 2;
    timer.start();
    SetIdGenerator(options);
    // restart() returns the time so far and starts the next measurement in one step.
    const qint64 method2Ms = timer.restart();
    const int64_t fromMethod2 = NextId();
    SetWorkerId(1);
    const qint64 method1Ms = timer.elapsed();

    // Method 2 sets up without the 1 s pause method 1 takes; the bound lies
    // far above the normal millisecond, for a busy machine. (The second
    // figure was timed from the restart: nothing to subtract.)
    QVERIFY2(method2Ms < 900, qPrintable(QString::number(method2Ms)));
    QVERIFY2(method1Ms >= 990, qPrintable(QString::number(method1Ms)));
    QVERIFY(NextId() > fromMethod2);
}

void tst_idgen::firstIdOfTick_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<uint>("workerId");
    QTest::addColumn<qint64>("tick");
    QTest::newRow("method 1") << 1 << 1u << qint64(kTick);
    // A method value other than 1 and 2 passes the option check and yields the same id as method
    // 1.
    QTest::newRow("method 1, other method value") << 7 << 1u << qint64(kTick);
    QTest::newRow("method 1, worker 63") << 1 << 63u << qint64(kTick + 17);
    QTest::newRow("method 2") << 2 << 1u << qint64(kTick);
    // The smallest numbers: 1 * 4096 + 0 * 64 + 5 = 4101.
    QTest::newRow("method 2, worker 0") << 2 << 0u << qint64(1);
}

void tst_idgen::firstIdOfTick()
{
    QFETCH(int, method);
    QFETCH(uint, workerId);
    QFETCH(qint64, tick);
    IdGeneratorOptions options = BuildIdGenOptions(workerId);
    options.Method = uint8_t(method);
    SnowFlakeWorker worker = makeWorker(options);
    setFakeTime(kBase + tick);
    const uint64_t id = method == 2 ? WorkerM2NextId(&worker) : WorkerM1NextId(&worker);
    // The sequence starts at 5 with both methods. For worker 63 the low part is 63 * 64 + 5 =
    // 4037, still below 4096, so the highest worker does not spill into the tick.
    QCOMPARE(id, uint64_t(tick) * 4096 + workerId * 64 + 5);
}

void tst_idgen::burstInOneMillisecond_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tickOffset");
    QTest::addColumn<int>("seq");
    QTest::addColumn<bool>("overCost");
    // Sequences 5 to 63 give 59 ids per tick, from which the rows follow: 118 = 2 * 59 is the last
    // id of the first borrowed tick. For the 1000th, 16 full ticks use up 944 ids; 999 % 59 = 55
    // puts the sequence at 60, sixteen ticks ahead.
    QTest::newRow("59th: last of the tick") << 59 << 0 << 63 << false;
    QTest::newRow("60th: borrows the next tick") << 60 << 1 << 5 << true;
    QTest::newRow("118th: end of the first borrowed tick") << 118 << 1 << 63 << true;
    QTest::newRow("119th: second borrowed tick") << 119 << 2 << 5 << true;
    QTest::newRow("1000th") << 1000 << 1000 / 59 << 5 + (1000 - 1) % 59 << true;
}

void tst_idgen::burstInOneMillisecond()
{
    QFETCH(int, count);
    QFETCH(int, tickOffset);
    QFETCH(int, seq);
    QFETCH(bool, overCost);
    SnowFlakeWorker worker = startUpWorker();
    // The clock stands still for the whole burst, so each tick beyond kTick is borrowed from the
    // future rather than read from the clock.
    setFakeTime(kBase + kTick);
    uint64_t previous = 0;
    uint64_t id = 0;
    for (int i = 0; i < count; ++i) {
        id = WorkerM1NextId(&worker);
        QVERIFY(id > previous);
        previous = id;
    }
    QCOMPARE(tickOf(id), kTick + tickOffset);
    QCOMPARE(workerOf(id), 1);
    QCOMPARE(seqOf(id), seq);
    QCOMPARE(worker._IsOverCost, overCost);
}

void tst_idgen::termEndsWhenClockCatchesUp()
{
    SnowFlakeWorker worker = startUpWorker();
    setFakeTime(kBase + kTick);
    uint64_t last = 0;
    for (int i = 0; i < 200; ++i) // borrows up to kTick + 3
        last = WorkerM1NextId(&worker);
    // The 200th id: 199 / 59 = 3 full ticks lie before it, so it falls into the third borrowed
    // one.
    QCOMPARE(tickOf(last), kTick + 3);

    // Still behind the borrowed ticks: the term goes on.
    setFakeTime(kBase + kTick + 2);
    const uint64_t during = WorkerM1NextId(&worker);
    QVERIFY(during > last);
    QVERIFY(worker._IsOverCost);

    setFakeTime(kBase + kTick + 10);
    // The clock has passed the last borrowed tick, so the term ends: the id takes the clock's own
    // tick, the sequence starts again at 5 and the count of borrowed ticks goes back to zero.
    const uint64_t after = WorkerM1NextId(&worker);
    QVERIFY(after > during);
    QCOMPARE(tickOf(after), kTick + 10);
    QCOMPARE(seqOf(after), 5);
    QVERIFY(!worker._IsOverCost);
    QCOMPARE(worker._OverCostCountInOneTerm, 0u);
}

void tst_idgen::termBorrowsAtMostTopOverCost()
{
    IdGeneratorOptions options = BuildIdGenOptions(1);
    // A small limit lets the term end after a few hundred ids: 59 in the real tick and 59 in each
    // borrowed one.
    options.TopOverCostCount = 3;
    SnowFlakeWorker worker = makeWorker(options);
    // The clock stands still long enough for the term to hit its limit, then
    // moves so that the generator's wait for the next tick ends.
    constexpr int64_t kFrozenReads = 5000;
    setFakeTime(kBase + kTick, kFrozenReads);

    uint64_t previous = 0;
    int64_t highestBorrowed = 0;
    bool sawTerm = false;
    // 4000 is only a bound to keep a generator that borrows without end from looping forever; the
    // test returns from inside as soon as the term is over.
    for (int i = 0; i < 4000; ++i) {
        const uint64_t id = WorkerM1NextId(&worker);
        QVERIFY(id > previous);
        previous = id;
        if (worker._IsOverCost) {
            sawTerm = true;
            highestBorrowed = qMax(highestBorrowed, tickOf(id));
            continue;
        }
        if (sawTerm) {
            // The term ended by waiting for the clock, not by borrowing more.
            QVERIFY(reads.load() > kFrozenReads);
            QVERIFY(tickOf(id) > highestBorrowed);
            // The counter already points to the next read, so the last one had the number reads -
            // 1. With 5006 reads that is number 5005, five milliseconds past the freeze, and the
            // id must carry exactly that tick.
            QCOMPARE(tickOf(id), fakeNowUs.load() / 1000 - kBase + (reads.load() - 1 - kFrozenReads));
            QCOMPARE(seqOf(id), 5);
            // One tick beyond the limit of 3 is still accepted.
            QVERIFY(highestBorrowed <= kTick + 3 + 1);
            return;
        }
    }
    QFAIL("the over-cost term never ended");
}

void tst_idgen::clockSetBack()
{
    SnowFlakeWorker worker = startUpWorker();
    setFakeTime(kBase + kTick);
    QSet<uint64_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.insert(WorkerM1NextId(&worker));

    // The clock goes back by a second: ticks count down below the last one.
    setFakeTime(kBase + kTick - 1000);
    for (int k = 1; k <= 4; ++k) {
        const uint64_t id = WorkerM1NextId(&worker);
        // The ids do not use the clock's own tick, a thousand back, but count down from just below
        // the last one: kTick - 1, kTick - 2 and so on. Sequence 1 marks them as turn-back ids;
        // ordinary ones start at 5, so the two kinds cannot meet within a tick.
        QCOMPARE(tickOf(id), kTick - k);
        QCOMPARE(seqOf(id), 1);
        QCOMPARE(workerOf(id), 1);
        QVERIFY(!ids.contains(id));
        ids.insert(id);
    }

    // Back at the last tick: ordinary ids resume where they left off.
    setFakeTime(kBase + kTick);
    const uint64_t resumed = WorkerM1NextId(&worker);
    QCOMPARE(tickOf(resumed), kTick);
    // Sequences 5, 6 and 7 were given out before the clock went back, so 8 is the next free one.
    // Starting at 5 again would repeat ids.
    QCOMPARE(seqOf(resumed), 8);
    QVERIFY(!ids.contains(resumed));
    QCOMPARE(worker._TurnBackTimeTick, int64_t(0));

    setFakeTime(kBase + kTick + 1);
    QCOMPARE(WorkerM1NextId(&worker), uint64_t(kTick + 1) * 4096 + 64 + 5);
}

void tst_idgen::turnBackIndexCycles()
{
    SnowFlakeWorker worker = startUpWorker();
    // The turn-back number runs from 1 to 4 and then starts over; 5 would already belong to the
    // ordinary ids.
    const QList<int> expected{1, 2, 3, 4, 1};
    for (int n = 0; n < expected.size(); ++n) {
        // Each round moves past the one before, which ends the previous turn-back and makes the
        // next one count as new. In the second round the last tick is kTick + 100, the clock drops
        // to kTick + 50, and the id comes from kTick + 99.
        const int64_t tick = kTick + 100 * n;
        setFakeTime(kBase + tick);
        WorkerM1NextId(&worker);
        setFakeTime(kBase + tick - 50);
        const uint64_t id = WorkerM1NextId(&worker);
        QCOMPARE(tickOf(id), tick - 1);
        QCOMPARE(seqOf(id), expected.at(n));
    }
}

void tst_idgen::method2WrapsToNextTick()
{
    SnowFlakeWorker worker = startUpWorker(2);
    // With one read per id, reads 0 to 58 serve the 59 ids. Read 59 still shows kTick, where the
    // sequence is used up, and read 60 shows the next tick, so the wait ends after a single step.
    setFakeTime(kBase + kTick, 59);
    uint64_t previous = 0;
    for (int i = 0; i < 59; ++i) {
        const uint64_t id = WorkerM2NextId(&worker);
        QCOMPARE(tickOf(id), kTick);
        QCOMPARE(seqOf(id), 5 + i);
        QVERIFY(id > previous);
        previous = id;
    }
    // The sequence wraps: the generator waits for the next tick and uses
    // sequence 0 there.
    const uint64_t wrapped = WorkerM2NextId(&worker);
    QCOMPARE(tickOf(wrapped), kTick + 1);
    QCOMPARE(seqOf(wrapped), 0);
    // Although the sequence falls from 63 to 0, the id grows, because the tick stands in the
    // higher bits.
    QVERIFY(wrapped > previous);
}

void tst_idgen::setUpAgainRepeatsNoId_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("method 1") << 1;
    QTest::newRow("method 2") << 2;
}

void tst_idgen::setUpAgainRepeatsNoId()
{
    QFETCH(int, method);
    IdGeneratorOptions options = BuildIdGenOptions(1);
    options.Method = uint8_t(method);
    SnowFlakeWorker worker = makeWorker(options);
    setFakeTime(kBase + kTick);
    QSet<uint64_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.insert(method == 2 ? WorkerM2NextId(&worker) : WorkerM1NextId(&worker));
    // Applied again while the clock shows the same millisecond. A worker that forgot its last tick
    // and sequence here would begin at sequence 5 again and repeat the three ids above.
    ApplyIdGenOptions(&worker, options);
    for (int i = 0; i < 3; ++i) {
        const uint64_t id = method == 2 ? WorkerM2NextId(&worker) : WorkerM1NextId(&worker);
        QVERIFY(!ids.contains(id));
        ids.insert(id);
    }
}

void tst_idgen::rejectedOptions_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("text");
    const QByteArray accepted;
    QTest::newRow("bit sum") << QByteArray("bit sum over 22")
                             << QByteArray("error\xEF\xBC\x9AWorkerIdBitLength + SeqBitLength <= 22");
    // The expected texts are compared literally, with the braces and bracket pairs just as the
    // generator prints them.
    QTest::newRow("min seq") << QByteArray("min seq 4") << QByteArray("MinSeqNumber error. (range:[5, {options.MinSeqNumber}]");
    QTest::newRow("min seq high") << QByteArray("min seq over bits")
                                  << QByteArray("MinSeqNumber error. (range:[5, {options.MinSeqNumber}]");
    QTest::newRow("worker id") << QByteArray("worker 64 in 6 bits")
                               << QByteArray("WorkerId error. (range:[0, {2^options.WorkerIdBitLength-1]}");
    QTest::newRow("future base") << QByteArray("base time in future") << QByteArray("BaseTime error.");
    QTest::newRow("early base") << QByteArray("base time too early") << QByteArray("BaseTime error.");
    QTest::newRow("worker bits") << QByteArray("no worker bits") << QByteArray("WorkerIdBitLength error.(range:[1, 21])");
    QTest::newRow("seq bits") << QByteArray("one seq bit") << QByteArray("SeqBitLength error. (range:[2, 21])");
    QTest::newRow("max seq") << QByteArray("max seq over bits")
                             << QByteArray("MaxSeqNumber error. (range:[1, {2^options.SeqBitLength-1}]");
    QTest::newRow("accepted edges") << QByteArray("accepted edges") << accepted;
}

void tst_idgen::rejectedOptions()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, text);
    // Rejection ends the process, so each case runs in a child.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // main() looks for this variable and then runs one case instead of the tests. The rest of the
    // environment is passed on, so that the child still finds its libraries.
    env.insert(QStringLiteral("KORVANE_IDGEN_CHILD"), QString::fromUtf8(name));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(kStateWaitMs));
    // Rejection must be an orderly exit with code 1; a crash would show up here as a different
    // status.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QByteArray err = child.readAllStandardError();
    if (text.isEmpty()) {
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("ok\n"));
    } else {
        // Only the beginning of the error output is compared, since the system's part after the
        // colon depends on errno and the platform. The empty standard output shows that the child
        // ended before it could print "ok".
        QCOMPARE(child.exitCode(), 1);
        // perror: the text, a colon, a blank and the system's error text.
        QVERIFY2(err.startsWith(text + ": "), err.constData());
        QVERIFY(child.readAllStandardOutput().isEmpty());
    }
}

void tst_idgen::uniqueAcrossThreads()
{
    SetIdGenClock(nullptr);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    // Sized in full before the threads start and not resized afterwards. Each thread appends only
    // to its own inner list, so no lock is needed.
    std::vector<std::vector<int64_t>> made(kThreads);
    // std::thread: ThreadSanitizer sees its join, not QThread::wait().
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value, because the loop variable moves on while the thread
        // runs.
        threads.emplace_back([&made, t] {
            int64_t previous = 0;
            for (int i = 0; i < kPerThread; ++i) {
                const int64_t id = NextId();
                // Within one thread ids must grow strictly. Duplicates between threads are found
                // afterwards by the set, which must hold 4 * 5000 = 20000 different ids.
                if (id <= previous)
                    return; // leaves the list short, caught below
                previous = id;
                made[t].push_back(id);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QSet<int64_t> all;
    for (int t = 0; t < kThreads; ++t) {
        QCOMPARE(int(made[t].size()), kPerThread);
        for (int64_t id : made[t])
            all.insert(id);
    }
    QCOMPARE(all.size(), kThreads * kPerThread);
}

int main(int argc, char* argv[])
{
    // Checked before any Qt application object or test exists. Rejected options end the process
    // inside SetIdGenerator, so "ok" and exit code 0 are reached only with accepted ones.
    const QByteArray childCase = qgetenv("KORVANE_IDGEN_CHILD");
    if (!childCase.isEmpty()) {
        SetIdGenerator(optionsForCase(childCase));
        std::printf("ok\n");
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_idgen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_idgen.moc"
