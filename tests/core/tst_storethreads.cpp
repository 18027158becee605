// Readers on other threads while the socket thread refills the stores: every
// reader sees a whole, sorted list (the old or the new one), never a partial
// one. Meant to run under ThreadSanitizer as well.
#include "core/cdevicenodedata.h"
#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "utils.h"

#include <QStandardItemModel>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kRefills = 300;
constexpr int kReaders = 3;

// Zero padding makes text order follow number order: "s0009" sorts before "s0010", while "s9"
// would sort after "s10". This holds up to 9999; the lists here stop at 120.
std::string nameOf(int i)
{
    char text[16];
    std::snprintf(text, sizeof(text), "s%04d", i);
    return text;
}

// Two replies of different sizes, listed in reverse name order so that each
// refill has to sort.
std::vector<sSignalInfo> signalReply(int count)
{
    std::vector<sSignalInfo> list;
    for (int i = count; i > 0; --i) {
        sSignalInfo s;
        s.signalID = i;
        s.signalName = nameOf(i);
        s.status = e_online;
        list.push_back(s);
    }
    return list;
}

// Camera IDs start at 1001, clear of the signal IDs, which run from 1 to at most 120, so signals
// and cameras can share one group below.
std::vector<sIPCInfo> cameraReply(int count)
{
    std::vector<sIPCInfo> list;
    for (int i = count; i > 0; --i) {
        sIPCInfo c;
        c.signalID = 1000 + i;
        c.name = nameOf(i);
        list.push_back(c);
    }
    return list;
}

std::vector<sDeviceNodeInfo> nodeReply(int count)
{
    std::vector<sDeviceNodeInfo> list;
    for (int i = count; i > 0; --i) {
        sDeviceNodeInfo n;
        n.deviceID = i;
        n.deviceIP = "10.0." + std::to_string(i / 200) + "." + std::to_string(i % 200);
        n.name = nameOf(i);
        list.push_back(n);
    }
    return list;
}

// A list passes only with the exact size of one of the two replies, so an empty or half-filled one
// fails. Names must rise strictly from neighbour to neighbour, which also catches a record listed
// twice.
template<class List, class Name>
bool wholeAndSorted(const List& list, Name name, size_t sizeA, size_t sizeB)
{
    if (list.size() != sizeA && list.size() != sizeB)
        return false;
    for (size_t i = 1; i < list.size(); ++i) {
        if (!(name(list[i - 1]) < name(list[i])))
            return false;
    }
    return true;
}

} // namespace

class TestStoreThreads : public QObject
{
    Q_OBJECT

private slots:
    void readersSeeWholeListsDuringRefills();
};

void TestStoreThreads::readersSeeWholeListsDuringRefills()
{
    const std::vector<sSignalInfo> signalsA = signalReply(120);
    const std::vector<sSignalInfo> signalsB = signalReply(80);
    // Signals 3, 4 and 5 are in both signal replies and camera 1001 is in both camera replies, so
    // the group should keep four members whichever lists are in place.
    const std::vector<sSignalGroupInfo> groups{{1, "g", {5, 3, 1001, 4}}};
    const std::vector<sIPCInfo> camerasA = cameraReply(60);
    const std::vector<sIPCInfo> camerasB = cameraReply(40);
    const std::vector<sDeviceNodeInfo> nodesA = nodeReply(50);
    const std::vector<sDeviceNodeInfo> nodesB = nodeReply(30);

    CSignalSource* signalStore = CSignalSource::getInstance();
    CIpcSignalSource* cameraStore = CIpcSignalSource::getInstance();
    CDeviceNodeData* nodeStore = CDeviceNodeData::getInstance();
    cameraStore->refill(camerasA); // first: group members name a camera
    signalStore->refill(signalsA, groups);
    nodeStore->refill(nodesA);

    std::atomic<bool> done{false};
    // Bad reads are counted because a QCOMPARE inside a thread's lambda would only return from
    // that lambda.
    std::atomic<int> badReads{0};

    // The socket thread: one reply after another, as the pollers bring them.
    std::thread writer([&] {
        for (int i = 0; i < kRefills; ++i) {
            // The stores start with the A lists, so round 0 brings B and each round changes the
            // sizes; round 299 puts A back.
            const bool a = i % 2 == 0;
            signalStore->refill(a ? signalsB : signalsA, groups);
            cameraStore->refill(a ? camerasB : camerasA);
            nodeStore->refill(a ? nodesB : nodesA);
        }
        done = true;
    });

    // Preview and page threads: walk snapshots and look records up.
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            const auto signalName = [](const sSignalInfo& s) { return s.signalName; };
            const auto cameraName = [](const sIPCInfo& c) { return c.name; };
            do {
                // The snapshot is held for the whole walk, so size and records come from one list
                // even if a refill lands meanwhile.
                const CSignalSource::SignalSnapshot signalList = signalStore->getAllSignal();
                if (!wholeAndSorted(*signalList, signalName, signalsA.size(), signalsB.size()))
                    ++badReads;
                const CIpcSignalSource::IpcSnapshot cameras = cameraStore->getIpcSignalSrcList();
                if (!wholeAndSorted(*cameras, cameraName, camerasA.size(), camerasB.size()))
                    ++badReads;
                for (const sSignalGroupInfo& g : signalStore->getAllGroup()) {
                    if (g.vSignalID.size() != 4)
                        ++badReads;
                }
                std::vector<qint64> ids;
                getIPCSignalIdList(ids, false);
                sISBasicInfo info;
                // Signals 1 and 80 are in both replies, 80 being the highest of the short one, so
                // both lookups must succeed at any moment. Node 30 below is the same edge for the
                // nodes.
                if (!getIPCSignalBasicInfo(1, info) || !signalStore->getSignalIsOnline(80))
                    ++badReads;
                std::vector<std::string> urls;
                signalStore->getAllSignalURL(urls);
                cameraStore->GetAllIpcSubStream(urls);
                if (nodeStore->GetNodeNameFromID(30).isEmpty())
                    ++badReads;
            } while (!done);
        });
    }

    // The GUI thread: check marks, the node page's model and name list. The
    // replies list the nodes by falling address; the model shows them rising.
    int modelBuilds = 0;
    while (!done) {
        cameraStore->setIpcCheckState(1001, modelBuilds % 2 == 0);
        nodeStore->updateCurData(e_allNode, 0);
        const QStandardItemModel* model = nodeStore->getModel();
        const int rows = model->rowCount();
        if (rows != int(nodesA.size()) && rows != int(nodesB.size()))
            ++badReads;
        for (int row = 1; row < rows; ++row) {
            const auto address = [model](int r) {
                return model->item(r)->data(ItemIdRole).value<sDeviceNodeInfo>().ipint;
            };
            if (!(address(row - 1) < address(row)))
                ++badReads;
        }
        if (nodeStore->GetNodeNameList().isEmpty())
            ++badReads;
        ++modelBuilds;
    }

    // Join before the checks: QCOMPARE returns from the function on failure, and destroying a
    // thread that is still joinable ends the program.
    writer.join();
    for (std::thread& reader : readers)
        reader.join();
    QCOMPARE(badReads.load(), 0);
    // Without one pass of the GUI loop, the checks on the model would have tested nothing.
    QVERIFY(modelBuilds > 0);
}

QTEST_GUILESS_MAIN(TestStoreThreads)
#include "tst_storethreads.moc"
