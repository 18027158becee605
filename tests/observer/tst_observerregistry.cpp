// The observer registry and the fan-out over it: order, duplicates, null
// entries, records versus failures, and removal while another thread is
// still notifying.
#include "net/parse/cparsebase.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "statewait.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

struct Call
{
    int observer;
    int cmd;
    bool hasRecord;
    int res;
};

class RecordingObserver : public IObserver
{
public:
    RecordingObserver(int id, QVector<Call>* calls)
        : m_id(id)
        , m_calls(calls)
    {
    }
    void responseData(int cmd, void* pData, int res) override
    {
        m_calls->append({m_id, cmd, pData != nullptr, res});
        if (onCall)
            onCall();
    }
    std::function<void()> onCall;

private:
    int m_id;
    QVector<Call>* m_calls;
};

// The fan-out of the parse base, reachable from a test.
class FanOut : public CParseBase
{
};

} // namespace

class TestObserverRegistry : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void fanOutOrderAndRecords();
    void duplicatesAndNullEntries();
    void observerMayRemoveItselfDuringFanOut();
    void removalWaitsForFanOutOnAnotherThread();
    void twoFanOutsRemovingAtOnceFinish_data();
    void twoFanOutsRemovingAtOnceFinish();

private:
    QVector<Call> m_calls;
};

void TestObserverRegistry::cleanup()
{
    CObserverContainer& registry = CObserverContainer::getInstance();
    for (IObserver* observer : registry.getObserver())
        registry.removeObserver(observer);
    registry.setSyncObserver(nullptr);
    m_calls.clear();
}

void TestObserverRegistry::fanOutOrderAndRecords()
{
    CObserverContainer& registry = CObserverContainer::getInstance();
    RecordingObserver first(1, &m_calls);
    RecordingObserver second(2, &m_calls);
    RecordingObserver waiter(9, &m_calls);
    registry.addObserver(&first);
    registry.addObserver(&second);

    int record = 0;
    FanOut fanOut;
    // Before the sync slot is set only the registered observers hear of it.
    fanOut.responseData(11501, &record, 0);
    QCOMPARE(m_calls.size(), 2);

    registry.setSyncObserver(&waiter);
    m_calls.clear();
    fanOut.responseData(11501, &record, 0);
    QCOMPARE(m_calls.size(), 3);
    QCOMPARE(m_calls[0].observer, 1);
    QCOMPARE(m_calls[1].observer, 2);
    QCOMPARE(m_calls[2].observer, 9); // the waiter always last

    // A failure without a record reaches only the waiter.
    m_calls.clear();
    fanOut.responseData(11501, nullptr, 5);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].observer, 9);
    QVERIFY(!m_calls[0].hasRecord);
    QCOMPARE(m_calls[0].res, 5);
}

void TestObserverRegistry::duplicatesAndNullEntries()
{
    CObserverContainer& registry = CObserverContainer::getInstance();
    RecordingObserver twice(1, &m_calls);
    RecordingObserver other(2, &m_calls);
    registry.addObserver(&twice);
    registry.addObserver(nullptr);
    registry.addObserver(&twice);
    registry.addObserver(&other);

    int record = 0;
    FanOut fanOut;
    fanOut.responseData(13002, &record, 0);
    QCOMPARE(m_calls.size(), 3); // the null entry is skipped, the walk goes on

    registry.removeObserver(&twice); // takes both entries
    RecordingObserver absent(3, &m_calls);
    registry.removeObserver(&absent); // changes nothing
    m_calls.clear();
    fanOut.responseData(13002, &record, 0);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].observer, 2);
}

void TestObserverRegistry::observerMayRemoveItselfDuringFanOut()
{
    CObserverContainer& registry = CObserverContainer::getInstance();
    RecordingObserver leaving(1, &m_calls);
    RecordingObserver staying(2, &m_calls);
    leaving.onCall = [&] { registry.removeObserver(&leaving); }; // must not wait for itself
    registry.addObserver(&leaving);
    registry.addObserver(&staying);

    int record = 0;
    FanOut fanOut;
    fanOut.responseData(11003, &record, 0);
    QCOMPARE(m_calls.size(), 2); // the walk's snapshot still held it
    m_calls.clear();
    fanOut.responseData(11003, &record, 0);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].observer, 2);
}

void TestObserverRegistry::removalWaitsForFanOutOnAnotherThread()
{
    CObserverContainer& registry = CObserverContainer::getInstance();
    QVector<Call> workerCalls;
    RecordingObserver busy(1, &workerCalls);
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    busy.onCall = [&] {
        inside = true;
        while (!release)
            std::this_thread::yield();
    };
    registry.addObserver(&busy);

    std::thread socketThread([] {
        int record = 0;
        FanOut fanOut;
        fanOut.responseData(11010, &record, 0);
    });
    QTRY_VERIFY_WITH_TIMEOUT(inside.load(), kStateWaitMs);

    std::atomic<bool> removed{false};
    std::thread guiThread([&] {
        registry.removeObserver(&busy);
        removed = true;
    });
    QTest::qWait(100);
    const bool removedEarly = removed;

    release = true;
    socketThread.join();
    guiThread.join();
    QVERIFY2(!removedEarly, "removeObserver returned while another thread was still inside the observer");
    QVERIFY(removed);
    QVERIFY(registry.getObserver().isEmpty());
}

namespace {

// Who the observer acting on a thread removes, once both threads are inside
// their fan-outs.
enum ERemoves { e_removes_itself, e_removes_the_other, e_removes_the_first, e_removes_nothing };

// An observer that acts only on its own thread: it waits until the other
// thread's fan-out is inside its observer too, then removes, then (for the
// "waits" rows) waits until the other thread has finished its removal, as an
// observer waiting on the GUI thread would.
class RendezvousObserver : public IObserver
{
public:
    std::atomic<std::thread::id> home{};
    std::function<void()> act;
    std::atomic<bool> inside{false};
    void responseData(int, void*, int) override
    {
        if (std::this_thread::get_id() != home || acted)
            return;
        acted = true;
        inside = true;
        act();
    }

private:
    bool acted = false;
};

bool waitFor(const std::atomic<bool>& flag)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStateWaitMs);
    while (!flag) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

void TestObserverRegistry::twoFanOutsRemovingAtOnceFinish_data()
{
    QTest::addColumn<int>("firstRemoves");
    QTest::addColumn<int>("secondRemoves");
    QTest::addColumn<bool>("secondWaitsForFirst");
    QTest::newRow("each removes itself") << int(e_removes_itself) << int(e_removes_itself) << false;
    QTest::newRow("each removes the other") << int(e_removes_the_other) << int(e_removes_the_other) << false;
    QTest::newRow("both remove the first") << int(e_removes_itself) << int(e_removes_the_first) << false;
    QTest::newRow("one removes, the other waits for it") << int(e_removes_the_other) << int(e_removes_nothing) << true;
    QTest::newRow("removes itself while the other waits for it")
        << int(e_removes_itself) << int(e_removes_nothing) << true;
}

void TestObserverRegistry::twoFanOutsRemovingAtOnceFinish()
{
    QFETCH(int, firstRemoves);
    QFETCH(int, secondRemoves);
    QFETCH(bool, secondWaitsForFirst);
    CObserverContainer& registry = CObserverContainer::getInstance();
    constexpr int kRounds = 100;

    for (int round = 0; round < kRounds; ++round) {
        RendezvousObserver first;
        RendezvousObserver second;
        std::atomic<bool> firstDone{false};
        std::atomic<bool> secondDone{false};
        std::atomic<bool> lost{false};
        auto target = [&](int removes, RendezvousObserver* self, RendezvousObserver* other) -> IObserver* {
            switch (removes) {
            case e_removes_itself:
                return self;
            case e_removes_the_other:
                return other;
            case e_removes_the_first:
                return &first;
            default:
                return nullptr;
            }
        };
        first.act = [&] {
            if (!waitFor(second.inside))
                lost = true;
            if (IObserver* gone = target(firstRemoves, &first, &second))
                registry.removeObserver(gone);
            firstDone = true;
        };
        second.act = [&] {
            if (!waitFor(first.inside))
                lost = true;
            if (IObserver* gone = target(secondRemoves, &second, &first))
                registry.removeObserver(gone);
            if (secondWaitsForFirst && !waitFor(firstDone))
                lost = true;
            secondDone = true;
        };
        registry.addObserver(&first);
        registry.addObserver(&second);

        // Two threads fan out at once: the socket thread's replies and the
        // GUI thread's link-lost event.
        std::promise<void> go;
        std::shared_future<void> start = go.get_future().share();
        auto one = std::async(std::launch::async, [&] {
            first.home = std::this_thread::get_id();
            start.wait();
            int record = 0;
            FanOut().responseData(11501, &record, 0);
        });
        auto two = std::async(std::launch::async, [&] {
            second.home = std::this_thread::get_id();
            start.wait();
            FanOut().responseData(9000, &second, -1);
        });
        go.set_value();
        // Twice the observers' own wait, so that a lost fan-out is told apart from a deadlock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * kStateWaitMs);
        if (one.wait_until(deadline) != std::future_status::ready || two.wait_until(deadline) != std::future_status::ready)
            qFatal("round %d: the two fan-outs deadlocked", round); // the threads cannot be joined
        QVERIFY2(!lost, "a fan-out did not reach its observer in time");
        QVERIFY(firstDone && secondDone);

        // Whatever was removed is not called by a later fan-out.
        const QList<IObserver*> left = registry.getObserver();
        for (IObserver* removed : {target(firstRemoves, &first, &second), target(secondRemoves, &second, &first)}) {
            if (removed)
                QVERIFY(!left.contains(removed));
        }
        registry.removeObserver(&first);
        registry.removeObserver(&second);
    }
}

QTEST_GUILESS_MAIN(TestObserverRegistry)
#include "tst_observerregistry.moc"
