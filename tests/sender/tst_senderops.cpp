// Sender operations against the fake manager, which records every frame:
// each operation that the client calls sends its request with the body its
// builder makes and waits (or not) as the protocol has it; a waiting
// operation returns its reply's result or gives up after its time-out; the
// bool operations report failure as true; 1524 returns without waiting; the
// password-carrying requests stay out of the log.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "crequesttable.h"
#include "fakemanagerprocess.h"
#include "logger/clogger.h"
#include "net/ctcpclient.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/cdevicectrldatagen.h"
#include "sender/centerctrldatagen.h"
#include "sender/cmatrixctrldatagen.h"
#include "sender/cotherctrldatagen.h"
#include "sender/cscrnctrldatagen.h"
#include "sender/cseatctrldatagen.h"
#include "outcomeresult.h"
#include "sender/csender.h"
#include "sender/cuserctrldatagen.h"
#include "sender/onvifipcdatagen.h"
#include "statewait.h"
#include "testlink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

using Operation = std::function<int()>;

namespace {

// Gives a waited call's outcome as one int, so that it fits the int-returning Operation: the tests
// below expect 0 for a success, the result code itself for a refusal (7 for a reply of 7) and
// CAutoSync::kNoAnswer when the wait ran out.
int result(COutcome outcome)
{
    return outcomeResult(outcome);
}

// A "waits if sync" operation called without its wait: 0 once handed over.
int handed(COutcome outcome)
{
    // Only notSent becomes -1; each other outcome counts as handed over, because a call made
    // without its wait cannot know yet how the request ends. The -1 differs from the 0 that
    // operationSendsItsRequest expects, so a request that never left fails its row.
    return outcome == COutcome::notSent() ? -1 : 0;
}

} // namespace
using Build = std::function<void(QByteArray&)>;
// Lets a test-table column hold the callable in a QVariant, which addColumn and QFETCH need. Build
// has no such declaration since it is run while the row is added and never stored in a column.
Q_DECLARE_METATYPE(Operation)

Q_DECLARE_METATYPE(COutcome)

class tst_senderops : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, init() before each test and each data row, and
    // cleanupTestCase() once at the end. The slots between run in the order they are declared
    // here.
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt Test finds a test's rows by the name with _data added, so a renamed test needs its data
    // slot renamed with it, or it runs without rows.
    void operationSendsItsRequest_data();
    void operationSendsItsRequest();
    void everyOperationHasItsRow_data();
    void everyOperationHasItsRow();
    void waitingOperationReturnsTheReplyResult_data();
    void waitingOperationReturnsTheReplyResult();
    void waitingOperationTimesOut();
    void outputOperationsTellTheirOutcome_data();
    void outputOperationsTellTheirOutcome();
    void moveWindowSendsWithoutWaiting();
    void waitedReadOutlivesItsWait_data();
    void waitedReadOutlivesItsWait();
    void listReadBeforeAMarkNeverLooksReadAfterIt_data();
    void listReadBeforeAMarkNeverLooksReadAfterIt();
    void passwordsNeverReachTheLog();

private:
    // Makes silence the manager's default for each request, whatever its code. The rule is sent to
    // the running manager, so it has to be in place before the operation under test is called; a
    // false return means that the manager did not take it.
    bool answerNothing()
    {
        return m_manager.ok(QStringLiteral("setDefaultReply"), {{QStringLiteral("rule"), QStringLiteral("noreply")}});
    }

    // One manager process and one connection serve the whole run. Rules and recorded frames
    // therefore outlive a test, and init() has to clear them.
    FakeManagerProcess m_manager;
    // operationSendsItsRequest_data adds only the waited reads.
    bool m_onlyWaitedReads = false;
};

// Brings up the manager first and the link second, since the port to connect to is known only from
// the running manager. A failure here makes Qt Test skip all the tests, as none can work without
// the link.
void tst_senderops::initTestCase()
{
    CSender& sender = CSender::getInstance(); // first use on the GUI thread, as at start-up
    // The process's own error text goes into the failure message, as the bare false would not tell
    // why it did not start.
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    // Only the link is needed here, not a login.
    QVERIFY(connectBareLink(sender, m_manager.tcpPort()));
}

// The sender, the manager and the list of open requests are shared by the whole run, so each data
// row starts by undoing what the row before set in them.
void tst_senderops::init()
{
    // The tests set anything from 30 ms to kStateWaitMs on the single sender, and the value stays
    // until it is set again.
    CSender::getInstance().setReplyTimeoutMs(CSender::kReplyTimeoutMs);
    QVERIFY(m_manager.resetScenario());
    // Tests count frames from zero: operationSendsItsRequest waits for exactly one, so a frame
    // left over from the row before would be taken for this row's request.
    QVERIFY(m_manager.clearFrames());
    // Answers are paired in request order: requests an earlier test left
    // unanswered would take this test's answers: forgotten.
    COpenRequests::getInstance().forgetAll();
}

// The client is taken down while the manager still runs, and the manager is stopped after it.
// Turned round, the client would see its connection lost in the middle of its own shutdown.
void tst_senderops::cleanupTestCase()
{
    QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
    m_manager.stop();
}

// One row for each way of calling an operation, used by three tests: the frames, the request table
// and the late answers of waited reads. A row holds the request code, whether the call waits, the
// call itself and the bytes that the builder makes for the same arguments. The test thus compares
// what the sender sent with what the builder gives when called directly.
void tst_senderops::operationSendsItsRequest_data()
{
    // The values streamed into a row in the lambda below must follow the order and types of these
    // four columns, or the row stops the test.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("expectedFrame");

    // The generators are static so that the build lambdas can name them without capturing them.
    static const CScrnCtrlDataGen scrn;
    static const COtherCtrlDataGen other;
    static const CSeatCtrlDataGen seat;
    static const CUserCtrlDataGen user;
    static const CMatrixCtrlDataGen matrix;
    static const CDeviceCtrlDataGen device;
    static const CenterCtrlDataGen center;
    static const OnvifIpcDataGen onvif;

    // Distinct argument values, so that arguments handed on in the wrong
    // order show in the body.
    auto row = [this](const char* name, int code, bool waits, const Operation& operation, const Build& build) {
        // With m_onlyWaitedReads set, only calls that wait and whose code the table calls a read
        // are kept. Of the two rows for 1501 "getScrnList sync" stays and "getScrnList" goes;
        // "deleteScrn" goes as well, since it waits but is a command.
        if (m_onlyWaitedReads && !(waits && CRequestTable::isRead(code)))
            return;
        // The builder runs here, while the rows are made, and only its bytes are stored. The
        // operation is stored unrun and called later by the test, after this function has
        // returned.
        QByteArray frame;
        build(frame);
        QTest::newRow(name) << code << waits << operation << frame;
    };
    // Capturing s by reference in the rows is fine after this function ends, because it refers to
    // the single sender, which lives on. The structures below are locals, so the operations must
    // capture them by value.
    CSender& s = CSender::getInstance();

    sScrnLayoutInfo layout;
    layout.scrnID = 101;
    layout.scrnName = "wall";
    sChannelInfo channel;
    channel.decoderID = 17;
    layout.vChannelInfo = {channel};
    sSceneLoop loop;
    loop.loopID = 61;
    // The lists below hold something, most of them two entries, so that a list lost on its way
    // through the sender shows as a difference in the body.
    loop.vSceneID = {7001, 7002};
    const std::vector<sSceneLoop> loops{loop};
    sScrnScene scene;
    scene.sceneID = 7001;
    scene.vWndInfo = {sScrnWndInfo()};
    // One caption serves both setScrnOSD and setSignalOSD, so the screen's ID and the signal's ID
    // are both filled in, with different numbers.
    sOSDParam osd;
    osd.scrnID = 101;
    osd.osdID = 88;
    osd.signalID = 9001;
    sPicInfo pic;
    pic.fileName = "sky";
    pic.md5 = "aa11";
    const sQuerySameScrnPicInfo query{101, "sky", "aa11"};
    const std::vector<sBackPicShowType> showTypes{sBackPicShowType{"aa11", "sky", 2}};
    sScrnWndInfo wnd;
    wnd.wndID = 501;
    wnd.signalID = 9001;
    const sDeleteWndInfo deleteWnd{101, 501};
    sMoveWndInfo move;
    move.scrnID = 101;
    move.wndID = 501;
    // Four different numbers, so that two swapped coordinates cannot compare equal.
    move.postion = sPosition{1, 2, 3, 4};
    const std::vector<sWndLayer> layers{sWndLayer{501, 2}, sWndLayer{502, 1}};
    sSplitLineInfo lines;
    lines.scrnID = 101;
    lines.customLine = {sCusSplitLine{1, 540}};
    sSignalGroupInfo group;
    group.groupID = 601;
    group.vSignalID = {9001, 9002};
    SignalClipInfo clip;
    clip.sourceSignalID = 9001;
    clip.copySignalId = 9005;
    sSignalInfo signal;
    signal.signalID = 9001;
    signal.sourceID = 9000;
    const sBindInfo bind{41, 42};
    sIPCInfo ipc;
    ipc.signalID = 3301;
    ipc.mask = "255.255.255.0";
    sKvmInfo kvm;
    kvm.kvmID = 77;
    kvm.vKvmBindInfo = {sKvmBindInfo{9001, 1}};
    const sVideoMatrixInfo route{17, 9001};
    const std::vector<sVideoMatrixInfo> routes{route, sVideoMatrixInfo{18, 9002}};
    sSeatAllInfo seatInfo;
    seatInfo.seatID = 31;
    seatInfo.vSeatDecoderInfo = {sSeatDecoderInfo{17, 0}};
    sUserAllProfile profile;
    profile.basicInfo.userID = 12;
    // Given in descending order on purpose of the comparison: JSON arrays compare entry by entry,
    // so a sender that sorted the IDs before building would send 13, 14 and fail the row.
    const std::vector<int64_t> userIDs{14, 13};
    const sAccountPsw account{"192.0.2.50", "admin", "pw"};
    sPTZMotionInfo motion;
    motion.accountInfo = account;
    motion.tilt = 1;
    motion.status = true;
    CenterCtrlCmd cmd;
    cmd.cmdID = 5001;
    cmd.cmdGroupID = 500;
    const CenterCtrlCmdGroup cmdGroup{500, "AC"};
    // Neither ascending nor descending, so that both a sorted and a reversed list differ from the
    // expected 7, 3, 9.
    const std::vector<int64_t> cmdIDs{7, 3, 9};

    // Screen groups, layouts, outputs.
    row("getScrnList sync", 1501, true, [&s] { return result(s.getScrnList(12, true)); }, [](QByteArray& d) { scrn.getScrnListDataGen(12, d); });
    // The pair of rows for one code differs only in the wait: the body expected is the same.
    // Together they also require the table to have e_wait_both for the code, because
    // everyOperationHasItsRow refuses e_wait_never-like values for the waiting row and
    // e_wait_always for this one.
    row("getScrnList", 1501, false, [&s] { return handed(s.getScrnList(12, false)); }, [](QByteArray& d) { scrn.getScrnListDataGen(12, d); });
    row("getScrnBasicList sync", 1554, true, [&s] { return result(s.getScrnBasicList(12, true)); }, [](QByteArray& d) { scrn.getScrnBasicListDataGen(12, d); });
    row("getScrnBasicList", 1554, false, [&s] { return handed(s.getScrnBasicList(12, false)); }, [](QByteArray& d) { scrn.getScrnBasicListDataGen(12, d); });
    row("getOneScrn sync", 1502, true, [&s] { return result(s.getOneScrn(12, 101, true)); }, [](QByteArray& d) { scrn.getOneScrnDataGen(12, 101, d); });
    row("getOneScrn", 1502, false, [&s] { return handed(s.getOneScrn(12, 101, false)); }, [](QByteArray& d) { scrn.getOneScrnDataGen(12, 101, d); });
    // Operations that return a plain int need no wrapper: they give 0 themselves once the request
    // is handed over, which is what the test expects of a call that does not wait.
    row("getScrnLayout", 1532, false, [&s] { return s.getScrnLayout(12); }, [](QByteArray& d) { scrn.getScrnLayoutDataGen(12, d); });
    row("createSaveScrn", 1513, true, [&s, layout] { return result(s.createSaveScrn(layout)); }, [layout](QByteArray& d) { scrn.createSaveScrnDataGen(layout, d); });
    row("deleteScrn", 1514, true, [&s] { return result(s.deleteScrn(12, 101)); }, [](QByteArray& d) { scrn.deleteScrnDataGen(12, 101, d); });
    row("clearScrn", 1515, true, [&s] { return result(s.clearScrn(101)); }, [](QByteArray& d) { scrn.clearScrnDataGen(101, d); });
    row("outputMark", 1549, true, [&s] { return result(s.outputMark(101, true)); }, [](QByteArray& d) { scrn.outputMarkDataGen(101, true, d); });
    row("outputTest", 1548, true, [&s] { return result(s.outputTest(101, true, 2)); }, [](QByteArray& d) { scrn.outputTestDataGen(101, true, 2, d); });
    // This operation returns a bool, and its true is turned into 0 here, the value that the test
    // expects of a call that does not wait.
    row("SetBlackoutParam", 1027, false, [&s] { return s.SetBlackoutParam(17, 250) ? 0 : -1; }, [](QByteArray& d) { scrn.SetBlackoutParamGen(17, 250, d); });


    // Presets, preset groups, loops.
    row("getScrnSceneList", 1503, false, [&s] { return s.getScrnSceneList(101); }, [](QByteArray& d) { scrn.getScrnSceneListDataGen(101, d); });
    row("getScrnLoop sync", 1504, true, [&s] { return result(s.getScrnLoop(101, true)); }, [](QByteArray& d) { scrn.getScrnLoopDataGen(101, d); });
    row("getScrnLoop", 1504, false, [&s] { return handed(s.getScrnLoop(101, false)); }, [](QByteArray& d) { scrn.getScrnLoopDataGen(101, d); });
    // The builder's name begins with "get", yet it makes the body of the command that sets the
    // loops, not that of the read 1504 above.
    row("setScrnLoop", 1534, true, [&s, loops] { return result(s.setScrnLoop(101, loops)); }, [loops](QByteArray& d) { scrn.getSetScrnLoop(101, loops, d); });
    row("setStartOpenLoop", 1546, false, [&s] { return s.setStartOpenLoop(101, 61, true); }, [](QByteArray& d) { scrn.setStartOpenLoopDataGen(101, 61, true, d); });
    row("createScrnGroup", 1531, true, [&s] { return result(s.createScrnGroup(101, 8001, "G")); }, [](QByteArray& d) { scrn.createSceneGroupDataGen(101, 8001, "G", d); });
    row("addSceneToGroup", 1507, true, [&s] { return result(s.addSceneToGroup(7001, 8001)); }, [](QByteArray& d) { scrn.addSceneToGroupDataGen(7001, 8001, d); });
    row("removeScenefromGroup", 1545, true, [&s] { return result(s.removeScenefromGroup(7001, 8001)); }, [](QByteArray& d) { scrn.removeScenefromGroupDataGen(7001, 8001, d); });
    row("openScene", 1505, true, [&s] { return result(s.openScene(101, 7001)); }, [](QByteArray& d) { scrn.openSceneDataGen(101, 7001, d); });
    row("saveScene", 1506, true, [&s, scene] { return result(s.saveScene(101, scene)); }, [scene](QByteArray& d) { scrn.saveSceneDataGen(101, scene, d); });
    row("deleteScene", 1508, true, [&s] { return result(s.deleteScene(7001)); }, [](QByteArray& d) { scrn.deleteSceneDataGen(7001, d); });
    row("deleteSceneGroup", 1510, true, [&s] { return result(s.deleteSceneGroup(8001)); }, [](QByteArray& d) { scrn.deleteSceneGroupDataGen(8001, d); });
    row("renameScene", 1511, true, [&s] { return result(s.renameScene(7001, "n")); }, [](QByteArray& d) { scrn.renameSceneDataGen(7001, "n", d); });
    row("renameSceneGroup", 1512, true, [&s] { return result(s.renameSceneGroup(8001, "g")); }, [](QByteArray& d) { scrn.renameSceneGroupDataGen(8001, "g", d); });

    // OSD captions and background pictures.
    row("deleteScrnOSD", 1516, true, [&s] { return result(s.deleteScrnOSD(101, 88)); }, [](QByteArray& d) { scrn.deleteScrnOSDDataGen(101, 88, d); });
    // The operation takes a pointer. Inside the lambda &osd is the address of the lambda's own
    // copy, which lives as long as the stored row, and not that of the local above, which is gone
    // when the test runs.
    row("setScrnOSD", 1517, false, [&s, osd] { return s.setScrnOSD(&osd); }, [osd](QByteArray& d) { scrn.setScrnOSDDataGen(&osd, d); });
    row("getScrnCurOSDEnableId", 1542, false, [&s] { return s.getScrnCurOSDEnableId(101); }, [](QByteArray& d) { scrn.getScrnCurOSDEnableIdGen(101, d); });
    row("getScrnOSD", 1521, true, [&s] { return result(s.getScrnOSD(88)); }, [](QByteArray& d) { scrn.getScrnOSDDataGen(88, d); });
    // The same code and body as getScrnOSD, sent without waiting. The serial that it hands out is
    // for a caller who wants to recognise the answer later; this row needs only somewhere to put
    // it.
    row("askScrnOSD", 1521, false, [&s] { quint64 serial = 0; return s.askScrnOSD(88, &serial); }, [](QByteArray& d) { scrn.getScrnOSDDataGen(88, d); });
    row("getScrnOSDList", 1535, true, [&s] { return result(s.getScrnOSDList(101)); }, [](QByteArray& d) { scrn.getScrnOSDListDataGen(101, d); });
    row("setScrnOSDEnable", 1537, true, [&s] { return result(s.setScrnOSDEnable(101, true)); }, [](QByteArray& d) { scrn.setScrnOSDEnableDataGen(101, true, d); });
    row("uploadScrnBackPicture", 1527, false, [&s, pic] { return s.uploadScrnBackPicture(101, pic); }, [pic](QByteArray& d) { scrn.uploadScrnBackPictureDataGen(101, pic, d); });
    // The flag is filled by the call and ignored here: no answer comes in this table's tests that
    // could decide it, or the answer is a bare result, and only the outcome is compared.
    row("querySameScrnBackPicture", 1528, true, [&s, query] {
        bool repeated = false;
        return result(s.querySameScrnBackPicture(query, repeated));
    },

        [query](QByteArray& d) { scrn.querySameScrnBackPictureDataGen(query, d); });
    // Both arguments are strings, so the compiler would accept them swapped; the different texts
    // make a swap show in the body.
    row("deleteScrnBackPicture", 1529, true, [&s] { return result(s.deleteScrnBackPicture("sky", "aa11")); }, [](QByteArray& d) { scrn.deleteScrnBackPictureDataGen("sky", "aa11", d); });
    row("getScrnBackPicture", 1538, false, [&s] { return s.getScrnBackPicture(101); }, [](QByteArray& d) { scrn.getScrnBackPictureDataGen(101, d); });
    // The picture reads around this line take the same single argument, so the code compared by
    // the test is what tells a call that was sent as one of its neighbours.
    row("getScrnCurBackPic", 1544, false, [&s] { return s.getScrnCurBackPic(101); }, [](QByteArray& d) { scrn.getScrnCurBackPicDataGen(101, d); });
    row("getScrnBackPicEnable", 1543, false, [&s] { return s.getScrnBackPicEnable(101); }, [](QByteArray& d) { scrn.getScrnBackPicEnableDataGen(101, d); });
    row("setScrnCurBackPic", 1539, false, [&s] { return s.setScrnCurBackPic(101, "sky", "aa11"); }, [](QByteArray& d) { scrn.setScrnCurBackPicDataGen(101, "sky", "aa11", d); });
    row("setScrnBackPicEnable", 1541, true, [&s] { return result(s.setScrnBackPicEnable(101, true)); }, [](QByteArray& d) { scrn.setScrnBackPicEnableDataGen(101, true, d); });
    row("setScrnBackPicShowType", 1540, true, [&s, showTypes] { return result(s.setScrnBackPicShowType(101, showTypes)); },
        [showTypes](QByteArray& d) { scrn.setScrnBackPicShowTypeDataGen(101, showTypes, d); });

    // Windows and split lines.
    row("createScrnWnd", 1522, true, [&s, wnd] { return result(s.createScrnWnd(101, wnd)); }, [wnd](QByteArray& d) { scrn.createScrnWndDataGen(101, wnd, d); });
    row("deleteScrnWnd", 1523, false, [&s, deleteWnd] { return s.deleteScrnWnd(deleteWnd); }, [deleteWnd](QByteArray& d) { scrn.deleteScrnWndDataGen(deleteWnd, d); });
    row("moveScrnWnd", 1524, false, [&s, move] { return s.moveScrnWnd(move); }, [move](QByteArray& d) { scrn.moveScrnWndDataGen(move, d); });
    // Here the builder bears the same name as the operation, without the DataGen ending that most
    // others have.
    row("replaceSignal", 1550, false, [&s] { return s.replaceSignal(101, 501, 9002); }, [](QByteArray& d) { scrn.replaceSignal(101, 501, 9002, d); });
    row("setScrnWndLayer", 1525, false, [&s, layers] { return s.setScrnWndLayer(101, layers); }, [layers](QByteArray& d) { scrn.setScrnWndLayerDataGen(101, layers, d); });
    row("setScrnWndLock", 1526, false, [&s] { return s.setScrnWndLock(501, true); }, [](QByteArray& d) { scrn.setScrnWndLockDataGen(501, true, d); });
    row("SetScrnWndWHRatioLock", 1551, false, [&s] { return s.SetScrnWndWHRatioLock(101, 501, true); }, [](QByteArray& d) { scrn.SetScrnWndWHRatioLockDataGen(101, 501, true, d); });
    row("SetAudioOutput", 3048, false, [&s] { return s.SetAudioOutput(101, 501); }, [](QByteArray& d) { scrn.SetAudioOutputDataGen(101, 501, d); });
    // The two flags stand side by side and have the same type; one true and one false let an
    // exchange of them show.
    row("SetVideoSvep", 1555, false, [&s] { return s.SetVideoSvep(101, 501, true, false); }, [](QByteArray& d) { scrn.SetVideoSvepDataGen(101, 501, true, false, d); });
    row("setScrnSplitLine", 1530, false, [&s, lines] { return s.setScrnSplitLine(lines); }, [lines](QByteArray& d) { scrn.setScrnSplitLineDataGen(lines, d); });

    // Signals, groups, lists, crop copies, signal OSD, cameras, bindings.
    row("getSignalGroupInfo sync", 3002, true, [&s] { return result(s.getSignalGroupInfo(12, true)); }, [](QByteArray& d) { other.getSignalGroupInfoDataGen(12, d); });
    row("getSignalGroupInfo", 3002, false, [&s] { return handed(s.getSignalGroupInfo(12, false)); }, [](QByteArray& d) { other.getSignalGroupInfoDataGen(12, d); });
    row("getIPCList", 1003, false, [&s] { return s.getIPCList(12); }, [](QByteArray& d) { other.getIPCListDataGen(12, d); });
    row("creatSignalGroup", 3004, true, [&s] { return result(s.creatSignalGroup(601, "g")); }, [](QByteArray& d) { other.creatSignalGroupDataGen(601, "g", d); });
    row("setSignalGroup", 3005, true, [&s, group] { return result(s.setSignalGroup(group)); }, [group](QByteArray& d) { other.setSignalGroupDataGen(group, d); });
    row("deleteSignalGroup", 3006, true, [&s] { return result(s.deleteSignalGroup(601)); }, [](QByteArray& d) { other.deleteSignalGroupDataGen(601, d); });
    row("renameSignalGroup", 3026, true, [&s] { return result(s.renameSignalGroup(601, "h")); }, [](QByteArray& d) { other.renameSignalGroupDataGen(601, "h", d); });
    row("DeleteAddClipSignal", 3027, true, [&s] { return result(s.DeleteAddClipSignal(9005)); }, [](QByteArray& d) { other.DeleteAddClipSignalDataGen(9005, d); });
    row("setSignalClip", 3007, true, [&s, clip] { return result(s.setSignalClip(clip)); }, [clip](QByteArray& d) { other.setSignalClipDataGen(clip, d); });
    row("renameSignal", 3011, false, [&s] { return s.renameSignal(9001, "n"); }, [](QByteArray& d) { other.renameSignalDataGen(9001, "n", d); });
    row("getSignalOSD", 3012, true, [&s] { return result(s.getSignalOSD(9001)); }, [](QByteArray& d) { other.getSignalOSDDataGen(9001, d); });
    row("askSignalOSD", 3012, false, [&s] { quint64 serial = 0; return s.askSignalOSD(9001, &serial); }, [](QByteArray& d) { other.getSignalOSDDataGen(9001, d); });
    // As with setScrnOSD, the pointer goes to the copy held by the lambda. The body comes from
    // another generator and goes out under another code.
    row("setSignalOSD", 3013, false, [&s, osd] { return s.setSignalOSD(&osd); }, [osd](QByteArray& d) { other.setSignalOSDDataGen(&osd, d); });
    row("setSignalOSDEnable", 3025, false, [&s] { return s.setSignalOSDEnable(9001, true); }, [](QByteArray& d) { other.setSignalOSDEnableDataGen(9001, true, d); });
    row("setSignalInfo", 3017, false, [&s, signal] { return s.setSignalInfo(signal); }, [signal](QByteArray& d) { other.setSignalInfoDataGen(signal, d); });
    row("setSignalVolume", 3028, false, [&s] { return s.setSignalVolume(9001, 70); }, [](QByteArray& d) { other.setSignalVolumeDataGen(9001, 70, d); });
    row("videoAudioBind", 3018, true, [&s, bind] { return result(s.videoAudioBind(bind)); }, [bind](QByteArray& d) { other.videoAudioBindDataGen(bind, d); });
    row("videoAudioUnbind", 3029, true, [&s] { return result(s.videoAudioUnbind(41)); }, [](QByteArray& d) { other.videoAudioUnbindDataGen(41, d); });
    row("getUsedAndUnusedNodeInfo", 3019, false, [&s] { return s.getUsedAndUnusedNodeInfo(true); }, [](QByteArray& d) { other.getUsedAndUnusedNodeInfoDataGen(true, d); });
    row("createIpcSignal", 3020, true, [&s, ipc] { return result(s.createIpcSignal(ipc)); }, [ipc](QByteArray& d) { other.createIpcSignalDataGen(ipc, d); });
    row("setIpcSignal", 3035, true, [&s, ipc] { return result(s.setIpcSignal(ipc)); }, [ipc](QByteArray& d) { other.setIpcSignalDataGen(ipc, d); });
    row("deleteIpcSignal", 3021, true, [&s] { return result(s.deleteIpcSignal(3301)); }, [](QByteArray& d) { other.deleteIpcSignalDataGen(3301, d); });
    row("getAudioVideoBindInfo", 3022, false, [&s] { return s.getAudioVideoBindInfo(); }, [](QByteArray& d) { other.getAudioVideoBindInfoDataGen(d); });
    row("resetVideoAudioBind", 3023, true, [&s] { return result(s.resetVideoAudioBind()); }, [](QByteArray& d) { other.resetVideoAudioBindDataGen(d); });
    row("getKvmBindList", 3030, false, [&s] { return s.getKvmBindList(); }, [](QByteArray& d) { other.getKvmBindListDataGen(d); });
    row("createKvmBind", 3031, true, [&s, kvm] { return result(s.createKvmBind(kvm)); }, [kvm](QByteArray& d) { other.createKvmBindDataGen(kvm, d); });
    row("saveKvmBind", 3032, true, [&s, kvm] { return result(s.saveKvmBind(kvm)); }, [kvm](QByteArray& d) { other.saveKvmBindDataGen(kvm, d); });
    row("deleteKvmBind", 3033, true, [&s] { return result(s.deleteKvmBind(77)); }, [](QByteArray& d) { other.deleteKvmBindDataGen(77, d); });
    row("renameKvmBind", 3034, true, [&s] { return result(s.renameKvmBind(77, "k")); }, [](QByteArray& d) { other.renameKvmBindDataGen(77, "k", d); });

    // Device lists.
    row("getDeviceNodeInfo sync", 1010, true, [&s] { return result(s.getDeviceNodeInfo(true)); }, [](QByteArray& d) { device.getDeviceNodeDataGen(d); });
    // Besides its own row, this unwaited read is what listReadBeforeAMarkNeverLooksReadAfterIt
    // sends to get a request answered behind an unanswered one.
    row("getDeviceNodeInfo", 1010, false, [&s] { return handed(s.getDeviceNodeInfo(false)); }, [](QByteArray& d) { device.getDeviceNodeDataGen(d); });

    // Matrix.
    row("videoMatrixSwitch", 2501, true, [&s, route] { return result(s.videoMatrixSwitch(route)); }, [route](QByteArray& d) { matrix.videoMatrixSwitchDataGen(route, d); });
    row("setVideoMatrixScene", 2503, true, [&s, routes] { return result(s.setVideoMatrixScene(2601, "m", routes)); },
        [routes](QByteArray& d) { matrix.setVideoMatrixSceneDataGen(2601, "m", routes, d); });
    row("getVideoMatrixNodeInfo", 2513, false, [&s] { return s.getVideoMatrixNodeInfo(); }, [](QByteArray& d) { matrix.getVideoMatrixNodeInfoDataGen(d); });
    row("getVideoMatrixScene", 2505, false, [&s] { return s.getVideoMatrixScene(); }, [](QByteArray& d) { matrix.getVideoMatrixSceneDataGen(d); });
    row("applyVideoMatrixScene", 2507, true, [&s] { return result(s.applyVideoMatrixScene(2601)); }, [](QByteArray& d) { matrix.applyVideoMatrixSceneDataGen(2601, d); });
    // The operation is spelled "Vedio" and its builder "Video", so a search for one spelling
    // misses the other.
    row("clearVedioMatrixOutput", 2511, true, [&s] { return result(s.clearVedioMatrixOutput()); }, [](QByteArray& d) { matrix.clearVideoMatrixOutputDataGen(d); });
    row("UnbindSingleVideoOutput", 2514, true, [&s] { return result(s.UnbindSingleVideoOutput(17)); }, [](QByteArray& d) { matrix.UnbindSingleVideoMatrixOutputDataGen(17, d); });
    row("deleteMatrixScene", 2509, true, [&s] { return result(s.deleteMatrixScene(2601)); }, [](QByteArray& d) { matrix.deleteMatrixSceneDataGen(2601, d); });
    row("renameMatrixScene", 2510, true, [&s] { return result(s.renameMatrixScene(2601, "r")); }, [](QByteArray& d) { matrix.renameMatrixSceneDataGen(2601, "r", d); });

    // Seats.
    row("getAllSeat", 2006, false, [&s] { return s.getAllSeat(); }, [](QByteArray& d) { seat.getAllSeatDataGen(d); });
    // Three integers in a row: 31, 2 and 3 differ so that no two of them can change places
    // unnoticed.
    row("creatSeat", 2018, true, [&s] { return result(s.creatSeat(31, 2, 3, "st")); }, [](QByteArray& d) { seat.creatSeatDataGen(31, 2, 3, "st", d); });
    row("clearSeat", 2027, true, [&s] { return result(s.clearSeat(31)); }, [](QByteArray& d) { seat.clearSeatDataGen(31, d); });
    // The user comes first and the seat second. waitingOperationReturnsTheReplyResult spells out
    // the body for these very arguments: userID 12 and seatID 31.
    row("deleteSeat", 2019, true, [&s] { return result(s.deleteSeat(12, 31)); }, [](QByteArray& d) { seat.deleteSeatDataGen(12, 31, d); });
    row("saveSeat", 2020, true, [&s, seatInfo] { return result(s.saveSeat(seatInfo)); }, [seatInfo](QByteArray& d) { seat.saveSeatDataGen(seatInfo, d); });

    // Users and rights.
    row("getAllUserInfo", 501, false, [&s] { return s.getAllUserInfo(); }, [](QByteArray& d) { user.getAllUserInfoDataGen(d); });
    row("getSingleUserInfo", 527, false, [&s] { return s.getSingleUserInfo(12); }, [](QByteArray& d) { user.getSingleUserInfoDataGen(12, d); });
    row("GetRightsInfo", 505, true, [&s] { return result(s.GetRightsInfo()); }, [](QByteArray& d) { user.GetRightsInfoDataGen(d); });
    row("DeleteUser", 506, true, [&s, userIDs] { return result(s.DeleteUser(1, userIDs)); }, [userIDs](QByteArray& d) { user.DeleteUserDataGen(1, userIDs, d); });
    row("ResetUser", 508, true, [&s, userIDs] { return result(s.ResetUser(1, userIDs)); }, [userIDs](QByteArray& d) { user.ResetUserDataGen(1, userIDs, d); });
    row("SetUserAndRightsInfo", 507, true, [&s, profile] { return result(s.SetUserAndRightsInfo(1, profile)); },
        [profile](QByteArray& d) { user.SetUserAndRightsDataGen(1, profile, d); });
    // Sends only the basic part of the profile that the row above sends whole, under its own code.
    row("SetUserInfo", 509, true, [&s, profile] { return result(s.SetUserInfo(1, profile.basicInfo)); },
        [profile](QByteArray& d) { user.SetUserInfoDataGen(1, profile.basicInfo, d); });

    // ONVIF cameras.
    row("ScanOnvifIpc", 2801, false, [&s] { return s.ScanOnvifIpc(QStringLiteral("192.0.2.1"), QStringLiteral("255.255.255.0"), 2); },
        [](QByteArray& d) { onvif.ScanOnvifIpcDataGen(QStringLiteral("192.0.2.1"), QStringLiteral("255.255.255.0"), 2, d); });
    row("InputAccountPsw", 2802, true, [&s, account] { return result(s.InputAccountPsw(account)); }, [account](QByteArray& d) { onvif.InputAccountPswDataGen(account, d); });
    row("SetPtzMotion", 2803, true, [&s, motion] { return result(s.SetPtzMotion(motion)); }, [motion](QByteArray& d) { onvif.SetPtzMotionDataGen(motion, d); });
    // The motion is the same as in the row above, but the builder and the code are not; the
    // builder's name, SetKeepMotionStep, does not follow the operation's.
    row("SetKeepPtzMotion", 2804, true, [&s, motion] { return result(s.SetKeepPtzMotion(motion)); }, [motion](QByteArray& d) { onvif.SetKeepMotionStepDataGen(motion, d); });
    row("RestoreMotionStep", 2805, true, [&s, account] { return result(s.RestoreMotionStep(account)); }, [account](QByteArray& d) { onvif.RestoreMotionStepDataGen(account, d); });

    // Central control.
    row("GetCmdGroupList", 5606, false, [&s] { return s.GetCmdGroupList(); }, [](QByteArray& d) { center.GetCmdGroupListDataGen(d); });
    row("GetCmdFromGroupID", 5607, false, [&s] { return s.GetCmdFromGroupID(500); }, [](QByteArray& d) { center.GetCmdFromGroupIDDataGen(500, d); });
    row("SetCenterCtrlCmd", 5601, true, [&s, cmd] { return result(s.SetCenterCtrlCmd(cmd)); }, [cmd](QByteArray& d) { center.SetCenterCtrlCmdDataGen(cmd, d); });
    row("DeleteCenterCtrlCmd", 5602, true, [&s, cmdIDs] { return result(s.DeleteCenterCtrlCmd(cmdIDs)); }, [cmdIDs](QByteArray& d) { center.DeleteCenterCtrlCmdDataGen(cmdIDs, d); });
    // The same IDs as for deleting in the row above, so here it is chiefly the code that keeps
    // running commands apart from deleting them.
    row("SendCenterCtrlCmd", 5608, true, [&s, cmdIDs] { return result(s.SendCenterCtrlCmd(cmdIDs)); }, [cmdIDs](QByteArray& d) { center.SendCenterCtrlCmdDataGen(cmdIDs, d); });
    row("CreateCmdGroup", 5603, true, [&s, cmdGroup] { return result(s.CreateCmdGroup(cmdGroup)); }, [cmdGroup](QByteArray& d) { center.CreateCmdGroupDataGen(cmdGroup, d); });
    row("DeleteCtrlCmdGroup", 5604, true, [&s] { return result(s.DeleteCtrlCmdGroup(500)); }, [](QByteArray& d) { center.DeleteCtrlCmdGroupDataGen(500, d); });
    row("RenameCmdGroup", 5605, true, [&s, cmdGroup] { return result(s.RenameCmdGroup(cmdGroup)); }, [cmdGroup](QByteArray& d) { center.RenameCmdGroupDataGen(cmdGroup, d); });
}

// Runs one row: calls the operation with nobody answering, checks what it returns, then checks
// that exactly one frame reached the manager with the right code and body.
void tst_senderops::operationSendsItsRequest()
{
    QFETCH(int, code);
    QFETCH(bool, waits);
    QFETCH(Operation, operation);
    QFETCH(QByteArray, expectedFrame);

    // Nothing is answered: an operation that waits gives up after the
    // (shortened) time-out and says that no answer came; one that does not
    // returns 0 at once.
    CSender::getInstance().setReplyTimeoutMs(30);
    // Must come before the call. With an answer, a waiting operation would return the reply's
    // result in place of kNoAnswer, and the check below would say nothing about whether it waits.
    QVERIFY(answerNothing());
    // This is how the waits column is checked: "deleteScrn" has to give kNoAnswer, which it can
    // know only by having waited, and "getScrnLayout" has to give 0. A request that could not be
    // handed over gives neither.
    QCOMPARE(operation(), waits ? CAutoSync::kNoAnswer : 0);

    // The manager is another process and may record the frame after the operation has returned, so
    // the count is polled. Once it is 1, taking the first frame below is valid.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(), 1, kStateWaitMs);
    const QJsonObject frame = m_manager.frames().first();
    QCOMPARE(frame.value(QStringLiteral("code")).toInt(), code);
    // The builder's bytes begin with the frame header, which is not JSON and would make the parse
    // fail, so it is cut off. Comparing parsed objects leaves out key order and spacing, but
    // entries of arrays must still be in the same order.
    const QJsonObject expectedBody = QJsonDocument::fromJson(expectedFrame.mid(kFrameHeaderSize)).object();
    QCOMPARE(frame.value(QStringLiteral("body")).toObject(), expectedBody);
}

// Each operation's code has its row in the request table, which says how
// the operations send it; a command whose answer may come after its wait
// has something to read again and a refusal text.
void tst_senderops::everyOperationHasItsRow_data()
{
    // Borrows the full table. Only the code and the waits column are fetched by this test, so no
    // operation is run and nothing is sent.
    operationSendsItsRequest_data();
}

// Compares how each operation is called in the table above with what CRequestTable says of its
// code. An operation added there with a new code fails here until the code has its row.
void tst_senderops::everyOperationHasItsRow()
{
    QFETCH(int, code);
    QFETCH(bool, waits);
    const CRequestTable::sRow* row = CRequestTable::find(code);
    QVERIFY2(row != nullptr, "the code has no row in the request table");
    // A code may be waited for in some calls and not in others, so only the contradiction is
    // refused. For 1501, listed both ways, e_wait_both alone passes both rows; 1514 is listed as
    // waiting only and may also have e_wait_always.
    if (waits) {
        QVERIFY2(row->wait == CRequestTable::e_wait_always || row->wait == CRequestTable::e_wait_both,
                 "the table says the code is never waited for");
    } else {
        QVERIFY2(row->wait != CRequestTable::e_wait_always, "the table says the code is always waited for");
    }
    // The rules below are for commands. A read changes nothing, so its late answer leaves nothing
    // to read again and no refusal to tell.
    if (row->kind != CRequestTable::e_command)
        return;
    // Asked of unwaited commands too, such as 1530, while the refusal text below is asked only
    // where the call waits.
    QVERIFY2(row->reread != CRequestTable::e_reread_nothing, "a command with nothing to read again");
    if (waits)
        QVERIFY2(row->lateRefusalText != nullptr, "a waited command with no late refusal text");
}

// A success and one refusal, to show that the number in the reply comes back unchanged and is not
// reduced to a plain failure.
void tst_senderops::waitingOperationReturnsTheReplyResult_data()
{
    QTest::addColumn<int>("res");
    QTest::newRow("success") << 0;
    QTest::newRow("seat in a call") << int(KORV_ERR_SEAT_ON_CALLING);
}

// Shows that a waiting call ends with its reply: the answer is held back by 150 ms, and the call
// must neither return before it nor lose its result.
void tst_senderops::waitingOperationReturnsTheReplyResult()
{
    QFETCH(int, res);
    // The delay is what makes the wait measurable. With an immediate reply, a call that did not
    // wait at all could hardly be told by its duration.
    QVERIFY(m_manager.setReplyBody(host_deleteSeat, QJsonObject{{QStringLiteral("res"), res}}, 150));
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs); // the reply comes, however busy the machine

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(result(CSender::getInstance().deleteSeat(12, 31)), res);
    // 10 ms less than the 150 ms delay, which leaves room for the coarseness of the timers in two
    // processes.
    QVERIFY2(timer.elapsed() >= 140, "returned before the delayed reply came");
    // Comparing the whole list also shows that the request went out once: a repeated one would
    // give a second entry. The body is written out here, independent of the builder.
    QCOMPARE(m_manager.bodies(host_deleteSeat),
             (QList<QJsonObject>{QJsonObject{{QStringLiteral("userID"), 12}, {QStringLiteral("seatID"), 31}}}));
}

// The rule is a QJsonValue because it is an object when a reply is wanted and the plain string
// "noreply" when none is.
void tst_senderops::outputOperationsTellTheirOutcome_data()
{
    QTest::addColumn<QJsonValue>("rule");
    QTest::addColumn<COutcome>("outcome");
    QTest::newRow("result 0") << QJsonValue(QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), 0}}}})
                              << COutcome::done();
    QTest::newRow("result 5") << QJsonValue(QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), 5}}}})
                              << COutcome::refused(5);
    // Silence has to stay apart from a refusal: a caller told of a refusal knows that nothing was
    // done, while after unanswered() the request may still have been carried out.
    QTest::newRow("no reply") << QJsonValue(QStringLiteral("noreply")) << COutcome::unanswered();
}

// Checks the COutcome itself and not the int made of it, for the two output operations. Each row
// runs both, the test picture switched on and the mark switched off.
void tst_senderops::outputOperationsTellTheirOutcome()
{
    QFETCH(QJsonValue, rule);
    QFETCH(COutcome, outcome);
    // Short only where no reply comes; an awaited reply may be slow on a
    // busy machine.
    CSender::getInstance().setReplyTimeoutMs(rule == QJsonValue(QStringLiteral("noreply")) ? 300 : kStateWaitMs);
    // The rule is set for each code just before its own operation, since setReply speaks for one
    // code only.
    QVERIFY(m_manager.setReply(host_start_output_test, rule));
    QVERIFY(CSender::getInstance().outputTest(101, true, 2) == outcome);
    // outputMark travels under the code named host_start_output_token, for switching off as well
    // as on.
    QVERIFY(m_manager.setReply(host_start_output_token, rule));
    QVERIFY(CSender::getInstance().outputMark(101, false) == outcome);
}

// The counterpart of the delayed reply above: without an answer the call must end by itself, at
// the time-out that was set, and say that it was not answered.
void tst_senderops::waitingOperationTimesOut()
{
    CSender::getInstance().setReplyTimeoutMs(300);
    // Silences this one code; other requests keep the manager's usual answers.
    QVERIFY(m_manager.setNoReply(host_saveSeat));

    sSeatAllInfo seat;
    seat.seatID = 31;
    QElapsedTimer timer;
    timer.start();
    // The request stays open in COpenRequests after the call has given up. init() forgets it
    // before the next test.
    QVERIFY(CSender::getInstance().saveSeat(seat).isUnanswered());
    // Ended by the 300 ms set, not the default 2000 ms; the margin between
    // covers a busy machine.
    QVERIFY2(timer.elapsed() >= 290 && timer.elapsed() < CSender::kReplyTimeoutMs - 100,
             qPrintable(QString::number(timer.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_saveSeat), 1, kStateWaitMs); // it was sent, just not answered
}

// Every waited read, sent through the sender, whose answer comes after its
// wait: the answer is its own late one, and the next call of the operation
// waits for its own answer (here a refusal), never taking the first one's.
// The reads the read watch pairs by wall included: a late answer that
// names no wall (a bare result) keeps the order too.
void tst_senderops::waitedReadOutlivesItsWait_data()
{
    // The flag is read while the rows are added, so it is needed only around this call. Left set,
    // it would drop the commands and the unwaited calls from any table built later in the run.
    m_onlyWaitedReads = true;
    operationSendsItsRequest_data();
    m_onlyWaitedReads = false;
}

// With the numbers below: the first call gives up at 300 ms, its answer of 0 comes about 300 ms
// later, when the second call is already waiting, and the second answer is a 7. A sender that gave
// any next answer to whoever waits would return 0 from the second call.
void tst_senderops::waitedReadOutlivesItsWait()
{
    QFETCH(int, code);
    QFETCH(Operation, operation);
    constexpr int kLateMs = 600;
    // The two replies are queued before any request is sent and are used in order, one for each
    // request of the code. Their different results, 0 and 7, tell which answer a call was given.
    QVERIFY(m_manager.queueReply(code, QJsonObject{{"reply", QJsonObject{{"res", 0}}}, {"delayMs", kLateMs}}));
    QVERIFY(m_manager.queueReply(code, QJsonObject{{"reply", QJsonObject{{"res", 7}}}, {"delayMs", kLateMs}}));
    // Half the delay: long before the first answer is due, so that the first call surely misses
    // it.
    CSender::getInstance().setReplyTimeoutMs(kLateMs / 2);
    QCOMPARE(operation(), int(CAutoSync::kNoAnswer));
    // The second call must outlast both the rest of the first answer's delay and its own, so it
    // gets the long time-out.
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
    QCOMPARE(operation(), 7);
    // Both requests have to be closed, the one given up by its late answer too. One left open
    // would be paired with the answer to a later request.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(code), 0, kStateWaitMs);
}

namespace {

// Asks, during each loop list's fan-out as the wall's observer does, the
// serial of the read the list is taken to answer.
class LoopListSerials : public IObserver
{
public:
    // Called for each notification, so other codes are passed over first. The question to the read
    // watch belongs inside this call: it is about the answer being handed out at this moment, with
    // the same arguments.
    void responseData(int cmd, void* pData, int res) override
    {
        if (cmd != server_send2host_scrn_looplist)
            return;
        const std::optional<CReadWatch::sAnswered> read = CReadWatch::getInstance()->answeredRead(cmd, pData, res);
        // Taken only after the read watch has answered, so that no lock of this class is held
        // while calling into it.
        std::lock_guard<std::mutex> lock(m_mutex);
        // A list that belongs to no known read is recorded as an empty entry and not left out: the
        // number of lists stays right, and the test fails on the missing serial.
        m_serials.push_back(read ? std::optional<quint64>(read->serial) : std::nullopt);
    }
    // Returns a copy made under the lock, so the test can poll and walk it while further
    // notifications arrive.
    std::vector<std::optional<quint64>> serials()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_serials;
    }

private:
    // Guards m_serials, which is written by the notification and read by the test's polling.
    std::mutex m_mutex;
    // In the order in which the lists arrived; the test relies on it to take the first and the
    // last.
    std::vector<std::optional<quint64>> m_serials;
};

} // namespace

// Two reads of a wall's loops through the sender, a mark taken between
// them (as a loop save's answer takes one): the second waits for the first
// to be answered, and each list is taken to answer its own read, so only the
// second's list looks read after the mark. The first answered late is the
// first's; the first dropped is given up with its connection (renewed, since
// the second waits behind it and the manager answers a request asked after
// it), and the only list is the second's.
void tst_senderops::listReadBeforeAMarkNeverLooksReadAfterIt_data()
{
    // The first column is the manager's rule for the first read; the second tells the test whether
    // to expect that read's list at all.
    QTest::addColumn<QJsonValue>("firstRule");
    QTest::addColumn<bool>("firstAnswered");
    const QJsonObject loops{{"res", 0},
                            {"data", QJsonArray{QJsonObject{{"loopID", 61}, {"name", "r"}, {"speed", 1},
                                                            {"sceneID", QJsonArray{501}}}}}};
    // The 800 ms keep the first read open while the second is asked, and still end well before the
    // 1500 ms after which the test lets a renewal begin.
    QTest::newRow("the first answered late") << QJsonValue(QJsonObject{{"reply", loops}, {"delayMs", 800}}) << true;
    QTest::newRow("the first dropped") << QJsonValue(QStringLiteral("noreply")) << false;
}

// Serials order the reads: with n for the first read, the mark is above n, and the second read's
// serial is not below the mark. A list credited to the wrong read would therefore land on the
// wrong side of the mark.
void tst_senderops::listReadBeforeAMarkNeverLooksReadAfterIt()
{
    QFETCH(QJsonValue, firstRule);
    QFETCH(bool, firstAnswered);
    COpenRequests& requests = COpenRequests::getInstance();
    // A renewal soon after the drop (but after the late answer's 800 ms),
    // so that the test is short.
    requests.setRenewTimings(1500, 3000);
    // The timings belong to the single COpenRequests and would stay for later tests. The guard
    // also runs when a QVERIFY returns early, which a plain call at the end would not.
    const auto restoreTimings = qScopeGuard([&requests] { requests.setRenewTimings(-1, -1); });
    LoopListSerials serials;
    CObserverContainer::getInstance().addObserver(&serials);
    // Declared after serials, so it is destroyed before it: the container lets go of the observer
    // while the observer still exists, on an early return too.
    const auto removeProbe = qScopeGuard([&serials] { CObserverContainer::getInstance().removeObserver(&serials); });
    const QJsonObject loops{{"res", 0},
                            {"data", QJsonArray{QJsonObject{{"loopID", 61}, {"name", "r"}, {"speed", 1},
                                                            {"sceneID", QJsonArray{501}}}}}};
    // Queued first, so the first read gets this rule and the second gets the immediate reply
    // queued on the next line.
    QVERIFY(m_manager.queueReply(host_get_scrn_looplist, firstRule));
    QVERIFY(m_manager.queueReply(host_get_scrn_looplist, QJsonObject{{"reply", loops}}));
    CSender& sender = CSender::getInstance();
    // Read before the request is made: it is the serial that the first read is about to get, as
    // the comparison with taken[0] below confirms.
    const quint64 first = requests.nextSerial();
    QCOMPARE(handed(sender.getScrnLoop(101, false)), 0);
    // Taken between the two reads. It is compared with COpenRequests' serials, so both classes
    // have to count in one series.
    const quint64 mark = CReadWatch::getInstance()->nextSerial();
    QVERIFY(mark > first);
    // Handed over means accepted, not yet on the wire: this read waits behind the unanswered first
    // one of its code.
    QCOMPARE(handed(sender.getScrnLoop(101, false)), 0);
    // Another code asked after them and answered: the manager passed the
    // first by.
    QVERIFY(sender.getDeviceNodeInfo(false) != COutcome::notSent());
    // A dropped read never brings a list, so only the second read's is awaited in that row.
    const size_t expected = firstAnswered ? 2 : 1;
    // In the dropped row the list comes only after the connection has been renewed, which is why
    // the wait has to be far longer than the renewal timings set above.
    QTRY_COMPARE_WITH_TIMEOUT(serials.serials().size(), expected, kStateWaitMs);
    const std::vector<std::optional<quint64>> taken = serials.serials();
    for (const std::optional<quint64>& serial : taken)
        QVERIFY(serial.has_value());
    // The late list must still be credited to the first read, whose serial lies below the mark. In
    // the dropped row taken[0] is already the second read's list, so this comparison would be
    // wrong there.
    if (firstAnswered)
        QCOMPARE(*taken[0], first);
    // The last list is the second read's in both rows, and the awaited count of at least one makes
    // back() valid.
    QVERIFY2(*taken.back() >= mark, qPrintable(QString::number(*taken.back())));
    // Neither the read answered late nor the one given up may stay open, or the next read of this
    // code would wait behind it.
    QTRY_COMPARE_WITH_TIMEOUT(requests.openCount(host_get_scrn_looplist), 0, kStateWaitMs);
}

void tst_senderops::moveWindowSendsWithoutWaiting()
{
    // 1524 has no reply in the protocol: the operation returns as soon as the
    // frame is handed over.
    sMoveWndInfo move;
    move.scrnID = 101;
    move.wndID = 501;
    move.postion = sPosition{10, 20, 640, 360};
    // A wait for a reply would last the whole (long) time-out; the bound is
    // far above the normal millisecond.
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
    QElapsedTimer timer;
    timer.start();
    // Here 0 means only that the frame was handed over; that it arrived is checked separately
    // below.
    QCOMPARE(CSender::getInstance().moveScrnWnd(move), 0);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(host_set_wndpos), 1, kStateWaitMs);
    // Written out by hand, so this checks the field names as well: the position's four values
    // become x, y, w and h, in that order.
    QCOMPARE(m_manager.bodies(host_set_wndpos).first(),
             (QJsonObject{{QStringLiteral("scrnID"), 101}, {QStringLiteral("wndID"), 501}, {QStringLiteral("x"), 10},
                          {QStringLiteral("y"), 20}, {QStringLiteral("w"), 640}, {QStringLiteral("h"), 360}}));
}

// Sends each of the eight requests that carry a password with everything logged, then searches the
// log files. The log has to show the requests and not the password, while the manager must have
// received it.
void tst_senderops::passwordsNeverReachTheLog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sink, path, name and level are set before the logger starts, so that its first line
    // already goes to the temporary folder.
    setLogType(CLogger::SinkFile);
    setLogPath(QString(dir.path() + "/").toUtf8().constData());
    setLogName("senderops.log");
    setLogLevel(0); // everything, trace included
    startLogger();

    CSender& sender = CSender::getInstance();
    // Each of the eight calls waits and none is answered, so together they take about 240 ms; at
    // the default time-out it would be 16 seconds.
    sender.setReplyTimeoutMs(30); // the outcome does not matter here
    QVERIFY(answerNothing());
    // Long and unusual, so that it cannot turn up in the log by chance, as the "pw" of the table's
    // account might.
    const std::string password = "Pa55-never-logged";
    sIPCInfo camera;
    camera.signalID = 3301;
    camera.password = password;
    (void)sender.createIpcSignal(camera);
    (void)sender.setIpcSignal(camera);
    sUserAllProfile profile;
    profile.basicInfo.password = password;
    (void)sender.SetUserAndRightsInfo(1, profile);
    (void)sender.SetUserInfo(1, profile.basicInfo);
    const sAccountPsw account{"192.0.2.50", "admin", password};
    (void)sender.InputAccountPsw(account);
    (void)sender.RestoreMotionStep(account);
    sPTZMotionInfo motion;
    // The motion requests carry the account inside, and with it the password, so they belong to
    // this test too.
    motion.accountInfo = account;
    (void)sender.SetPtzMotion(motion);
    (void)sender.SetKeepPtzMotion(motion);
    // Must come before the files are read. Lines still waiting to be written would be missing, and
    // a password among them would go unseen.
    CLogger::getInstance()->drainAndStop();

    QByteArray logText;
    // All files of the folder are read, so the check does not depend on the log's exact file name
    // or on its being a single file.
    for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        logText += f.readAll();
    }
    // Without this the next check would pass on an empty log. Each of the eight requests must have
    // left its line.
    for (const char* code : {"send 3020", "send 3035", "send 507", "send 509", "send 2802", "send 2803", "send 2804", "send 2805"})
        QVERIFY2(logText.contains(code), code);
    QVERIFY(!logText.contains(QByteArray::fromStdString(password)));
    // It does travel, in plain text, as the protocol has it.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(), 8, kStateWaitMs);
    // Shows that the password is kept out of the log only and not out of the request, by the
    // example of the first camera request.
    QCOMPARE(m_manager.bodies(host_create_ipcSignal).first().value(QStringLiteral("password")).toString(),
             QString::fromStdString(password));
}

// Runs the tests with a QCoreApplication and no windows; the QTRY_ checks above need its event
// loop to keep events moving while they poll.
QTEST_GUILESS_MAIN(tst_senderops)
#include "tst_senderops.moc"
