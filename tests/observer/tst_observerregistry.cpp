// The observer registry and the fan-out over it: order, duplicates, null
// entries, records versus failures, and removal while another thread is
// still notifying.
#include "net/parse/cparsebase.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"

#include <QtTest>

#include <atomic>
#include <functional>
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
    QTRY_VERIFY(inside.load());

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

QTEST_GUILESS_MAIN(TestObserverRegistry)
#include "tst_observerregistry.moc"
