// Page jobs against the fake manager over a real link: every operation sends
// its request and answers by its kind (sent, acknowledged, raw result); the
// guards send nothing; jobs that read or update their data object do so as
// the pages rely on; camera import reports each row of a real workbook.
#include "core/cconfig.h"
#include "core/cbmpwrite.h"
#include "core/ccameraworkbook.h"
#include "core/csignalgroupwidgetdata.h"
#include "core/csignalsource.h"
#include "core/cseatsettingwidgetdata.h"
#include "core/csplicesettingswidgetdata.h"
#include "core/ckvmbindwidgetdata.h"
#include "core/onvifipcdlgdata.h"
#include "fakemanagerprocess.h"
#include "observer/cobservercontainer.h"
#include "observer/cseatsettingobserver.h"
#include "observer/centerctrlobserver.h"
#include "core/centerctrlwidgetdata.h"
#include "job/cscrnbkpicsetwidgetjob.h"
#include "core/cscrnbkpicdata.h"
#include "job/caudiovideobindwidgetjob.h"
#include "job/centerctrljob.h"
#include "job/cipcsigsrcwidgetjob.h"
#include "job/ckvmbindwidgetjob.h"
#include "job/cloginjob.h"
#include "job/cmatrixmanagewidgetjob.h"
#include "job/cscrnosdwidgetjob.h"
#include "job/cseatsetwidgetjob.h"
#include "job/csignalclipjob.h"
#include "job/csignallistwidgetjob.h"
#include "job/csigsrcgroupwidgetjob.h"
#include "job/csplicesetwidgetjob.h"
#include "job/cusermanagewidgetjob.h"
#include "job/ipconvifjob.h"
#include "core/cipcsignalsource.h"
#include "outcomeresult.h"
#include "sender/csender.h"
#include "scratchmount.h"
#include "testlink.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Tells operationAnswersByItsKind how to judge the number an operation returns. Sent is settled
// once the request has left, Acknowledged once the manager has agreed, and Raw hands on the
// manager's own code, with 0 for success.
enum Kind { Sent, Acknowledged, Raw };
using Operation = std::function<int()>;

// Rows of different kinds share one int signature, so a yes or no answer becomes 1 or 0. The
// overload for COutcome below gives the same scale.
int flag(bool answer)
{
    return answer ? 1 : 0;
}

// Gives the scale of the Raw rows: 0 when done, the device's code when refused, and -1 when
// nothing was sent, as the guard rows expect.
int result(COutcome outcome)
{
    return outcomeResult(outcome);
}

// An operation with an outcome, read as the acknowledged ones are: 1 done.
int flag(COutcome outcome)
{
    // Refused, unanswered and not sent all come out as 0, so a row that must tell a held-back
    // request from a refused one uses notSent() instead.
    return outcome.isDone() ? 1 : 0;
}

// 1 when the guard kept it from the link.
int notSent(COutcome outcome)
{
    return outcome.kind() == COutcome::EKind::NotSent ? 1 : 0;
}

// Lies in the range of device codes, so it is read as a refusal that carries this code and not as
// a missing answer.
constexpr int kRefusal = 0xA00001;

// Builds a whole rule, with the body under "reply", as setDefaultReply and queueReply are given it
// here. The calls to setReplyBody pass the inner object alone.
QJsonObject replyWith(int res)
{
    return QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), res}}}};
}

// The account is present twice, inside the stream address and in the password field, so
// exportWritesNoSecrets can check that both are dropped. The id is left to the caller because its
// value decides whether the guards let the camera through.
sIPCInfo camera(qint64 id, const std::string& name)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name;
    c.ip = "127.0.0.9";
    c.mainStreamUrl = "rtsp://u:p@127.0.0.9/main";
    c.password = "p";
    return c;
}

} // namespace

// Qt Test stores column values as QVariant, which needs the function type declared as a metatype
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Operation)

class tst_pagejobs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds this slot, init and cleanupTestCase by name and does not count them as tests.
    // The remaining slots run in the order they are declared.
    void initTestCase();
    void init();
    void cleanupTestCase();
    void samePictureQueryAnswersWhetherTheManagerHoldsIt_data();
    void samePictureQueryAnswersWhetherTheManagerHoldsIt();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row.
    void operationAnswersByItsKind_data();
    void operationAnswersByItsKind();
    void guardsSendNothing_data();
    void guardsSendNothing();

    void replyReachesThePageDataThroughTheRegistry();
    void seatSaveAndRename();
    void screenGroupRenameAndSave();
    void inputGroupSavesTheWorkingCopy();
    void kvmCreateAndSave();
    void scannedCameraIsAddedWithItsAccount();
    void loginKeepsThisSessionsPassword();

    void importReportsEveryRow();
    void unreadableWorkbookSendsNothing();
    void exportWritesNoSecrets();
    void exportOnFullDiskKeepsOldFile_data();
    void exportOnFullDiskKeepsOldFile();

    // Has to stay the last slot: it takes down the link that the tests above share, and nothing
    // brings it back.
    void signalListAnswersTrueWithoutALink();

private:
    // Sets the answer for requests that have no reply of their own. A reply queued for a code is
    // used up first, which lets operationAnswersByItsKind queue a success and have its second call
    // meet this refusal.
    bool answerWith(int res)
    {
        return m_manager.ok(QStringLiteral("setDefaultReply"), {{QStringLiteral("rule"), replyWith(res)}});
    }

    // One process serves all the tests, so its rules and recorded frames outlast a test; init()
    // clears both.
    FakeManagerProcess m_manager;
    // Holds the replaced home folder and the files the import and export tests write, and removes
    // them when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Sets up the state the tests share: one running manager, one link from the sender singleton and
// one logged-in operator. The manager has to be started before its port can be asked for.
void tst_pagejobs::initTestCase()
{
    qputenv("HOME", m_dir.path().toUtf8()); // the login remembers nothing here, but keep the real home out
    CSender& sender = CSender::getInstance();
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    QVERIFY(connectBareLink(sender, m_manager.tcpPort()));
    // Some operations need a logged-in user: deleteSeatGroup sends nothing without one, as a row
    // of guardsSendNothing shows. A test that changes the login must put id 7 back.
    sManagerLoginInfo login;
    login.userID = 7;
    CConfig::getInstance()->setLoginInfo(login);
}

// Runs before every test function and before every data row, so a row starts with no rules and no
// recorded frames from the row before it.
void tst_pagejobs::init()
{
    // The wait belongs to the sender singleton, so a changed value would otherwise carry over into
    // the next test.
    CSender::getInstance().setReplyTimeoutMs(CSender::kReplyTimeoutMs);
    QVERIFY(m_manager.resetScenario());
    // Frame counts are compared with exact numbers and several rows share a code, 3020 and 3002
    // among them, so the record has to start empty.
    QVERIFY(m_manager.clearFrames());
}

// The manager goes first, then the link, which by then has nobody to talk to.
void tst_pagejobs::cleanupTestCase()
{
    m_manager.stop();
    takeShutdownRoad(); // the link would otherwise still be reconnecting at exit
}

// One row for each operation: the code its request is counted under, how its answer is judged, and
// a call that can be repeated. The call runs twice, so nearly all rows build a new job inside the
// lambda and carry nothing over from the first run to the second.
void tst_pagejobs::operationAnswersByItsKind_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Operation>("operation");

    // Taking the operation as std::function converts the lambda here. Streamed directly, a lambda
    // would have a type of its own that does not match the column.
    auto row = [](const char* name, int code, Kind kind, const Operation& operation) {
        QTest::newRow(name) << code << int(kind) << operation;
    };
    // The lambdas run after this function has returned, so they capture locals such as this one by
    // value. A captured reference would dangle.
    CenterCtrlCmd cmd;
    cmd.cmdID = 3;
    CenterCtrlCmdGroup cmdGroup{4, "g"};
    row("GetCmdGroupList", 5606, Sent, [] { return flag(CenterCtrlJob().GetCmdGroupList()); });
    row("GetCmdFromGroupID", 5607, Sent, [] { return flag(CenterCtrlJob().GetCmdFromGroupID(4)); });
    row("SetCenterCtrlCmd", 5601, Raw, [cmd] { return result(CenterCtrlJob().SetCenterCtrlCmd(cmd)); });
    row("DeleteCenterCtrlCmd", 5602, Raw, [] { return result(CenterCtrlJob().DeleteCenterCtrlCmd({1, 2})); });
    row("SendCenterCtrlCmd", 5608, Raw, [] { return result(CenterCtrlJob().SendCenterCtrlCmd({1})); });
    row("CreateCmdGroup", 5603, Raw, [cmdGroup] { return result(CenterCtrlJob().CreateCmdGroup(cmdGroup)); });
    row("DeleteCtrlCmdGroup", 5604, Raw, [] { return result(CenterCtrlJob().DeleteCtrlCmdGroup(4)); });
    row("RenameCmdGroup", 5605, Raw, [cmdGroup] { return result(CenterCtrlJob().RenameCmdGroup(cmdGroup)); });

    // One account serves the camera rows below; the motion struct carries a copy of it.
    sAccountPsw account{"127.0.0.9", "u", "p"};
    sPTZMotionInfo motion;
    motion.accountInfo = account;
    row("ScanOnvifIpc", 2801, Sent, [] {
        return flag(IpcOnvifJob().ScanOnvifIpc(QStringLiteral("127.0.0.1"), QStringLiteral("255.255.255.0"), 1));
    });
    row("InputAccountPsw", 2802, Raw, [account] { return result(IpcOnvifJob().InputAccountPsw(account)); });
    row("SetPtzMotion", 2803, Raw, [motion] { return result(IpcOnvifJob().SetPtzMotion(motion)); });
    row("SetKeepPtzMotion", 2804, Raw, [motion] { return result(IpcOnvifJob().SetKeepPtzMotion(motion)); });
    row("RestoreMotionStep", 2805, Raw, [account] { return result(IpcOnvifJob().RestoreMotionStep(account)); });
    row("SaveIpcInfo", 3035, Raw, [] { return result(IpcOnvifJob().SaveIpcInfo(camera(5, "c"))); });
    // Code 1003 is requested through four different jobs in this table. The row names have to
    // differ so that a failure points to the right one.
    row("GetIpcSigSrcList (ONVIF)", 1003, Sent, [] { return flag(IpcOnvifJob().GetIpcSigSrcList()); });

    row("getIpcSigSrcList", 1003, Sent, [] { return flag(CIpcSigSrcWidgetJob().getIpcSigSrcList()); });
    // Id 5 gets past the guards. guardsSendNothing shows the other side: a negative id stops the
    // add, and id 0 stops the update below.
    row("addIpcSigSrc", 3020, Raw, [] { return result(CIpcSigSrcWidgetJob().addIpcSigSrc(camera(5, "c"))); });
    row("setIpcSigSrc", 3035, Raw, [] { return result(CIpcSigSrcWidgetJob().setIpcSigSrc(camera(5, "c"))); });
    row("deleteIpcSigSrc", 3021, Raw, [] { return result(CIpcSigSrcWidgetJob().deleteIpcSigSrc(5)); });

    // Code 3002 comes back in three more rows. Its reply must hold both lists to be readable, so
    // the test function queues one for the accepted call.
    row("matrix getSignalInfo", 3002, Sent, [] { return flag(CMatrixManageWidgetJob().getSignalInfo()); });
    row("getVideoMatrixNodeInfo", 2513, Sent, [] { return flag(CMatrixManageWidgetJob().getVideoMatrixNodeInfo()); });
    row("getSceneList", 2505, Sent, [] { return flag(CMatrixManageWidgetJob().getSceneList()); });
    // Scene 3 is also the sceneID in the reply that the test function queues for code 2507.
    row("getSceneInputAndOutputID", 2507, Raw, [] { return result(CMatrixManageWidgetJob().getSceneInputAndOutputID(3)); });
    row("bindInputAndOutput", 2501, Raw, [] { return result(CMatrixManageWidgetJob().bindInputAndOutput({1, 2})); });
    row("saveMatrixScene", 2503, Raw,
        [] { return result(CMatrixManageWidgetJob().saveMatrixScene(QStringLiteral("s"), {{1, 2}})); });
    row("clearVideoOutput", 2511, Raw, [] { return result(CMatrixManageWidgetJob().clearVideoOutput()); });
    row("UnbindSingleVideoOutput", 2514, Raw,
        [] { return result(CMatrixManageWidgetJob().UnbindSingleVideoOutput(1)); });
    row("matrix deleteScene", 2509, Raw, [] { return result(CMatrixManageWidgetJob().deleteScene(3)); });
    row("matrix renameScene", 2510, Raw,
        [] { return result(CMatrixManageWidgetJob().renameScene(3, QStringLiteral("n"))); });

    // The jobs take a pointer to this struct. Inside the lambdas &osd is the address of the
    // closure's own copy, which lives as long as the row does.
    sOSDParam osd;
    osd.scrnID = 2;
    row("saveCurOSD", 1517, Sent, [osd] { return flag(CScrnOSDWidgetJob().saveCurOSD(&osd)); });
    row("setScrnOSDEnable", 1537, Acknowledged, [] { return flag(CScrnOSDWidgetJob().setScrnOSDEnable(2, true)); });
    row("deleteScrnOSD", 1516, Acknowledged, [] { return flag(CScrnOSDWidgetJob().deleteScrnOSD(2, 3)); });
    row("getScrnOSDList", 1535, Raw, [] { return result(CScrnOSDWidgetJob().getScrnOSDList(2)); });
    row("getScrnOSDEnable", 1542, Sent, [] { return flag(CScrnOSDWidgetJob().getScrnOSDEnable(2)); });
    // The same code as askScrnOSD below, but judged differently: after a refusal this one gives 0,
    // since it waits for the answer, while askScrnOSD still gives 1.
    row("getScrnOSD", 1521, Acknowledged, [] { return flag(CScrnOSDWidgetJob().getScrnOSD(3)); });
    row("getSignalOSD", 3012, Raw, [] { return result(CScrnOSDWidgetJob().getSignalOSD(3)); });
    row("askScrnOSD", 1521, Sent, [] { quint64 serial = 0; return flag(CScrnOSDWidgetJob().askScrnOSD(3, serial)); });
    // Pairs with getSignalOSD in the same way: that one returns the device's code for 3012, this
    // one is finished once the request is out.
    row("askSignalOSD", 3012, Sent, [] { quint64 serial = 0; return flag(CScrnOSDWidgetJob().askSignalOSD(3, serial)); });
    row("setSignalOSD", 3013, Sent, [osd] { return flag(CScrnOSDWidgetJob().setSignalOSD(&osd)); });
    row("setSignalOSDEnable", 3025, Sent, [] { return flag(CScrnOSDWidgetJob().setSignalOSDEnable(3, true)); });

    row("getSeatListInfo", 2006, Sent, [] { return flag(CSeatSetWidgetJob().getSeatListInfo()); });
    row("seat getUsedAndUnusedNodeInfo", 3019, Sent, [] { return flag(CSeatSetWidgetJob().getUsedAndUnusedNodeInfo()); });
    row("createSeatGroup", 2018, Raw,
        [] { return result(CSeatSetWidgetJob().createSeatGroup(2, 2, QStringLiteral("s"))); });
    // Seat 5 need not exist in any data object, for the job has none here. What counts is that the
    // id is not 0 and that a user is logged in.
    row("deleteSeatGroup", 2019, Raw, [] { return result(CSeatSetWidgetJob().deleteSeatGroup(5)); });
    row("clearSeatGroup", 2027, Raw, [] { return result(CSeatSetWidgetJob().clearSeatGroup(5)); });

    SignalClipInfo clip;
    clip.sourceSignalID = 1;
    row("ClipSignal", 3007, Raw, [clip] { return result(CSignalClipJob().ClipSignal(clip)); });

    sSignalInfo info;
    info.signalID = 1;
    row("signalRename", 3011, Sent, [] { return flag(CSignalListWidgetJob().signalRename(1, QStringLiteral("n"))); });
    row("setSignalInfo", 3017, Sent, [info] { return flag(CSignalListWidgetJob().setSignalInfo(info)); });
    row("setSignalVolume", 3028, Sent, [] { return flag(CSignalListWidgetJob().setSignalVolume(1, 50)); });
    // With true the job waits, so the manager's code comes back and the row is Raw. The next row
    // passes false for the same request.
    row("getSigSrcGroupInfo sync", 3002, Raw, [] { return result(CSignalListWidgetJob().getSigSrcGroupInfo(true)); });
    // Without waiting there is no answer to judge yet, so anything other than not sent counts as
    // success. The comparison yields a bool, which picks the first flag().
    row("getSigSrcGroupInfo unsynced", 3002, Sent, [] { return flag(CSignalListWidgetJob().getSigSrcGroupInfo(false) != COutcome::notSent()); });
    row("signal list getIpcSigSrcList", 1003, Sent, [] { return flag(CSignalListWidgetJob().getIpcSigSrcList()); });

    row("group getSigSrcGroupInfo", 3002, Sent, [] { return flag(CSigSrcGroupWidgetJob().getSigSrcGroupInfo()); });
    row("group getIpcSigSrcList", 1003, Sent, [] { return flag(CSigSrcGroupWidgetJob().getIpcSigSrcList()); });
    row("createSigSrcGroup", 3004, Raw,
        [] { return result(CSigSrcGroupWidgetJob().createSigSrcGroup(QStringLiteral("g"))); });
    row("deleteSigSrcGroup", 3006, Raw, [] { return result(CSigSrcGroupWidgetJob().deleteSigSrcGroup(4)); });
    row("renameSigSrcGroup", 3026, Raw,
        [] { return result(CSigSrcGroupWidgetJob().renameSigSrcGroup(4, QStringLiteral("g"))); });

    // Asks with the same code as the seat row above, through another job.
    row("splice getUsedAndUnusedNodeInfo", 3019, Sent, [] { return flag(CSpliceSetWidgetJob().getUsedAndUnusedNodeInfo()); });
    row("getScrnLayout", 1532, Sent, [] { return flag(CSpliceSetWidgetJob().getScrnLayout()); });
    row("deleteScrn", 1514, Raw, [] { return result(CSpliceSetWidgetJob().deleteScrn(2)); });
    row("outputMark", 1549, Acknowledged, [] { return flag(CSpliceSetWidgetJob().outputMark(2, true)); });
    row("outputTest", 1548, Acknowledged, [] { return flag(CSpliceSetWidgetJob().outputTest(2, true, 1)); });
    // Returns once the request is sent. Device 9 stands for any id other than 0, which the guard
    // holds back.
    row("SetBlackoutParam", 1027, Sent, [] { return flag(CSpliceSetWidgetJob().SetBlackoutParam(9, 1)); });

    // Two rows use this profile: SetUserAndRightsInfo sends it whole, SetUserInfo its basic part
    // alone.
    sUserAllProfile profile;
    profile.basicInfo.userID = 9;
    row("getAllUserInfo", 501, Sent, [] { return flag(CUserManageWidgetJob().getAllUserInfo()); });
    row("getSingleUserInfo", 527, Sent, [] { return flag(CUserManageWidgetJob().getSingleUserInfo()); });
    row("GetRightsInfo", 505, Raw, [] { return result(CUserManageWidgetJob().GetRightsInfo()); });
    row("DeleteUser", 506, Raw, [] { return result(CUserManageWidgetJob().DeleteUser({9})); });
    row("ResetUser", 508, Raw, [] { return result(CUserManageWidgetJob().ResetUser({9})); });
    row("SetUserAndRightsInfo", 507, Raw,
        [profile] { return result(CUserManageWidgetJob().SetUserAndRightsInfo(profile)); });
    row("SetUserInfo", 509, Raw, [profile] { return result(CUserManageWidgetJob().SetUserInfo(profile.basicInfo)); });

    row("getKvmGroupInfo", 3030, Sent, [] { return flag(CKvmBindWidgetJob().getKvmGroupInfo()); });
    row("deleteKvmGroup", 3033, Raw, [] { return result(CKvmBindWidgetJob().deleteKvmGroup(4)); });
    row("renameKvmGroup", 3034, Raw,
        [] { return result(CKvmBindWidgetJob().renameKvmGroup(4, QStringLiteral("k"))); });
    row("getvideoAudioInfo", 3022, Sent, [] { return flag(CAudioVideoBindWidgetJob().getvideoAudioInfo()); });
    row("videoAudioBind", 3018, Raw, [] { return result(CAudioVideoBindWidgetJob().videoAudioBind({1, 2})); });
    row("videoAudioUnbind", 3029, Raw, [] { return result(CAudioVideoBindWidgetJob().videoAudioUnbind(1)); });
    row("resetVideoAudioBind", 3023, Raw, [] { return result(CAudioVideoBindWidgetJob().resetVideoAudioBind()); });
    // This job is given a data object for screen 2. It is created inside the lambda, so it
    // outlives the call and is fresh for the second run.
    row("getScrnBkPic", 1538, Sent, [] {
        CScrnBkPicData pictures(2);
        return flag(CScrnBkPicSetWidgetJob(&pictures).getScrnBkPic(2));
    });
    row("getCurScrnBkPicEnable", 1543, Sent, [] { return flag(CScrnBkPicSetWidgetJob().getCurScrnBkPicEnable(2)); });
    row("getScrnCurBackPic", 1544, Sent, [] { return flag(CScrnBkPicSetWidgetJob().getScrnCurBackPic(2)); });
    // The picture "f" is not in the data object, and the request is still expected to go out, so
    // the job leaves it to the manager to decide.
    row("deleteBkPic", 1529, Acknowledged, [] {
        CScrnBkPicData pictures(2);
        return flag(CScrnBkPicSetWidgetJob(&pictures).deleteBkPic("f", "m"));
    });
    row("setBkPicShowType", 1540, Acknowledged, [] {
        CScrnBkPicData pictures(2);
        return flag(CScrnBkPicSetWidgetJob(&pictures).setBkPicShowType(2));
    });
    // Done as soon as the upload request is sent, even with an empty picture record; a refusal by
    // the manager would not show in the answer.
    row("uploadScrnBkPic", 1527, Sent, [] { return flag(CScrnBkPicSetWidgetJob().uploadScrnBkPic(2, sScrnBkPicData{})); });
    row("setCurScrnBkPic", 1539, Sent, [] { return flag(CScrnBkPicSetWidgetJob().setCurScrnBkPic(2, "f", "m")); });
    row("setScrnBkPicEnable", 1541, Acknowledged, [] { return flag(CScrnBkPicSetWidgetJob().setScrnBkPicEnable(2, true)); });
}

// Runs the operation twice against the manager, first accepted and then refused, and checks the
// answer and the number of requests each time. The frame count after the second run is 2 because
// the record is cleared between rows, not between the runs.
void tst_pagejobs::operationAnswersByItsKind()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(Operation, operation);

    // The signal list and a recalled preset's routes are answered with
    // well-formed, empty lists: a reply without them cannot be read, and a
    // waiter hears of that as a failure.
    if (code == 3002) {
        const QJsonObject lists{{"groupInfo", QJsonArray{}}, {"signalInfo", QJsonArray{}}};
        // Queued and not set as a fixed reply, so it serves the accepted call and is gone when the
        // refused one comes.
        QVERIFY(m_manager.queueReply(code, QJsonObject{{"reply", QJsonObject{{"res", 0}, {"data", lists}}}}));
    } else if (code == 2507) {
        const QJsonObject routes{{"sceneID", 3}, {"videoMatrix", QJsonArray{}}};
        QVERIFY(m_manager.queueReply(code, QJsonObject{{"reply", QJsonObject{{"res", 0}, {"data", routes}}}}));
    }
    // Accepted: every kind answers success and the request went out once.
    QCOMPARE(operation(), kind == Raw ? 0 : 1);
    // Polls because a Sent operation returns before the manager has recorded the frame.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(code), 1, kStateWaitMs);

    // Refused by the device: only a sent request still counts as done.
    QVERIFY(answerWith(kRefusal));
    const int refused = operation();
    // For example DeleteUser (Raw) gives 0xA00001, getSeatListInfo (Sent) still gives 1 and
    // outputMark (Acknowledged) drops from 1 to 0.
    QCOMPARE(refused, kind == Raw ? kRefusal : kind == Sent ? 1 : 0);
    // A request that is not awaited must be in before the next row clears the record.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(code), 2, kStateWaitMs);
}

// The reply column holds a bare body for setReplyBody. The refused row has no data at all, so the
// job must cope with a reply that lacks isRepeated.
void tst_pagejobs::samePictureQueryAnswersWhetherTheManagerHoldsIt_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("held");
    const int done = int(COutcome::EKind::Done);
    QTest::newRow("held") << QJsonObject{{"res", 0}, {"data", QJsonObject{{"isRepeated", true}}}} << done << true;
    QTest::newRow("not held") << QJsonObject{{"res", 0}, {"data", QJsonObject{{"isRepeated", false}}}} << done << false;
    QTest::newRow("refused") << QJsonObject{{"res", kRefusal}} << int(COutcome::EKind::Refused) << false;
}

// Held only when the manager answered that it holds the picture (the upload
// is then skipped); a refusal is no answer to the question.
void tst_pagejobs::samePictureQueryAnswersWhetherTheManagerHoldsIt()
{
    QFETCH(QJsonObject, reply);
    QFETCH(int, kind);
    QFETCH(bool, held);
    QVERIFY(m_manager.setReplyBody(1528, reply));
    // Starts as the opposite of the expected value, so a query that leaves it untouched fails. In
    // the refused row it starts true and has to be set to false.
    bool repeated = !held;
    const COutcome outcome = CScrnBkPicSetWidgetJob().querySameScrnBackPicture(sQuerySameScrnPicInfo{2, "f", "m"}, repeated);
    QCOMPARE(int(outcome.kind()), kind);
    QCOMPARE(repeated, held);
}

// Lists calls that must stop before the link, each with the code that would be counted had it gone
// out and the answer expected in its place.
void tst_pagejobs::guardsSendNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Operation>("operation");
    // The number depends on the helper in the row: -1 through result(), 1 through notSent() and 0
    // through flag().
    QTest::addColumn<int>("answer");

    // Every guard below answers failure (-1: not sent); a delete that sent nothing deleted nothing.
    QTest::newRow("deleteSeatGroup of seat 0") << 2019 << Operation([] { return result(CSeatSetWidgetJob().deleteSeatGroup(0)); }) << -1;
    QTest::newRow("deleteSeatGroup without a logged-in user") << 2019 << Operation([] {
        // The login is shared by the whole run, so it is emptied just for this call. The answer is
        // kept in a local to allow the operator to be put back before returning.
        CConfig::getInstance()->setLoginInfo(sManagerLoginInfo{});
        const int answer = result(CSeatSetWidgetJob().deleteSeatGroup(5));
        sManagerLoginInfo login;
        login.userID = 7; // the operator id the other rows send
        CConfig::getInstance()->setLoginInfo(login);
        return answer;
    }) << -1;
    QTest::newRow("clearSeatGroup of seat 0") << 2027 << Operation([] { return result(CSeatSetWidgetJob().clearSeatGroup(0)); }) << -1;
    // A default seat has no usable id, which is enough to stop the save.
    QTest::newRow("saveSeatGroup of seat 0")
        << 2020 << Operation([] { return result(CSeatSetWidgetJob().saveSeatGroup(sSeatAllInfo{})); }) << -1;
    QTest::newRow("renameSeatGroup without data") << 2020
        << Operation([] { return result(CSeatSetWidgetJob().renameSeatGroup(5, QStringLiteral("x"))); }) << -1;
    // The id is negative here and 0 in the update row below; both are held back.
    QTest::newRow("addIpcSigSrc with a negative id")
        << 3020 << Operation([] { return result(CIpcSigSrcWidgetJob().addIpcSigSrc(camera(-3, "c"))); }) << -1;
    QTest::newRow("setIpcSigSrc with id 0")
        << 3035 << Operation([] { return result(CIpcSigSrcWidgetJob().setIpcSigSrc(camera(0, "c"))); }) << -1;
    // guardsSendNothing() puts a signal 1 into the signal source beforehand, so the id is known
    // and the delete is not stopped by a missing record.
    QTest::newRow("signalDelete of a signal that is no clip")
        << 3027 << Operation([] { return result(CSignalListWidgetJob().signalDelete(1)); }) << -1;
    QTest::newRow("createSaveScrn without an id")
        << 1513 << Operation([] { return result(CSpliceSetWidgetJob().createSaveScrn(sScrnLayoutInfo{}, false)); }) << -1;
    // The job is built without a data object, so there is no layout to take the rest of the
    // request from. Renaming a seat without data is stopped the same way.
    QTest::newRow("renameScrn without data")
        << 1513 << Operation([] { return result(CSpliceSetWidgetJob().renameScrn(2, QStringLiteral("x"))); }) << -1;
    QTest::newRow("deleteScrn of group 0") << 1514 << Operation([] { return result(CSpliceSetWidgetJob().deleteScrn(0)); }) << -1;
    // Uses notSent() because flag() would give 0 for a refusal too, and the row must show that the
    // request never left.
    QTest::newRow("outputMark of group 0") << 1549 << Operation([] { return notSent(CSpliceSetWidgetJob().outputMark(0, true)); }) << 1;
    QTest::newRow("SetBlackoutParam of device 0")
        << 1027 << Operation([] { return flag(CSpliceSetWidgetJob().SetBlackoutParam(0, 1)); }) << 0;
    // Group 4 could be saved only from a data object that holds it, and this job has none.
    QTest::newRow("saveSigSrcGroup without data")
        << 3005 << Operation([] { return result(CSigSrcGroupWidgetJob().saveSigSrcGroup(4)); }) << -1;
    QTest::newRow("AddOnvifIpcToProxy without scan data")
        << 3020 << Operation([] { return result(IpcOnvifJob().AddOnvifIpcToProxy(sAccountPsw{"127.0.0.9", "u", "p"}, "m")); })
        << -1;
    // Must return before the pointer is read.
    QTest::newRow("saveCurOSD of nothing") << 1517 << Operation([] { return flag(CScrnOSDWidgetJob().saveCurOSD(nullptr)); }) << 0;
}

// Runs the call, makes sure that anything sent has arrived, and then expects no frame under the
// row's code.
void tst_pagejobs::guardsSendNothing()
{
    QFETCH(int, code);
    QFETCH(Operation, operation);
    QFETCH(int, answer);
    sSignalInfo mainSignal;
    mainSignal.signalID = 1;
    // Replaces what earlier tests left in the singleton, so the rows see one signal and no groups.
    CSignalSource::getInstance()->refill({mainSignal}, {});
    QCOMPARE(operation(), answer);
    // A request sent anyway would be recorded by now: the sender has handed it over.
    QVERIFY(m_manager.sendFrame(21000, QJsonObject{{QStringLiteral("res"), 0}}));
    // A plain compare is enough. Polling for 0 would succeed at the first look and prove nothing
    // more.
    QCOMPARE(m_manager.frameCount(code), 0);
}

void tst_pagejobs::replyReachesThePageDataThroughTheRegistry()
{
    // The page road: the job asks, the manager answers, the parser decodes on
    // the socket thread, the registered observer fills the data object and
    // its signal reaches the page on this thread, queued.
    CSeatSettingWidgetData seats;
    // Declared after the data object it points to, so it is destroyed before it.
    CSeatSettingObserver seatObserver(&seats);
    CenterCtrlWidgetData center;
    CenterCtrlObserver centerObserver(&center);
    // Replies are handed to observers through this registry. Both observers are locals, so they
    // have to be removed again before the function ends.
    CObserverContainer::getInstance().addObserver(&seatObserver);
    CObserverContainer::getInstance().addObserver(&centerObserver);
    // Counted by slots of this thread (as a page's), which run queued.
    int seatSignals = 0;
    int groupSignals = 0;
    bool allOnThisThread = true;
    // Passing this as the context ties the slot to the thread of the test object. A signal emitted
    // on the socket thread is queued for it, so the counters are touched by one thread and need no
    // lock.
    connect(&seatObserver, &CSeatSettingObserver::seatAllDataBack, this, [&] {
        ++seatSignals;
        // Combined with the earlier result, so a single call on a wrong thread leaves it false for
        // good.
        allOnThisThread = allOnThisThread && QThread::currentThread() == thread();
    });
    connect(&centerObserver, &CenterCtrlObserver::SigGetCmdGroupList, this, [&] {
        ++groupSignals;
        allOnThisThread = allOnThisThread && QThread::currentThread() == thread();
    });

    // The names arrive as b, a to show that the list is sorted later. Seat 4 has 1 x 2 = 2 places,
    // indexes 0 and 1, so decoder 31 at index 1 is kept and decoder 32 at index 2 is dropped.
    const QJsonArray seatList{
        QJsonObject{{"seatID", 4}, {"seatName", "b"}, {"rowCount", 1}, {"colCount", 2},
                    {"decoderInfo", QJsonArray{QJsonObject{{"decoderID", 31}, {"index", 1}},
                                               QJsonObject{{"decoderID", 32}, {"index", 2}}}}},
        QJsonObject{{"seatID", 5}, {"seatName", "a"}, {"rowCount", 1}, {"colCount", 1}}};
    QVERIFY(m_manager.setReplyBody(2006, QJsonObject{{"res", 0}, {"data", seatList}}));
    QVERIFY(m_manager.setReplyBody(5606, QJsonObject{{"res", 0}, {"data", QJsonArray{QJsonObject{{"groupID", 9}, {"groupName", "b"}}}}}));
    // True means no more than that the request was sent. The list arrives later, which is why the
    // checks below poll the counters.
    QVERIFY(CSeatSetWidgetJob(&seats).getSeatListInfo());
    QVERIFY(CenterCtrlJob(&center).GetCmdGroupList());
    QTRY_COMPARE_WITH_TIMEOUT(seatSignals, 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(groupSignals, 1, kStateWaitMs);
    QVERIFY(allOnThisThread);

    QCOMPARE(seats.getSeatNameList(), (QStringList{"a", "b"}));
    sSeatAllInfo b;
    seats.getDefSeatInfo(4, b);
    QCOMPARE(b.vSeatDecoderInfo, (std::vector<sSeatDecoderInfo>{{31, 1}})); // index 2 is outside 1 x 2
    // The manager sent group b alone; the second entry is added by the data object itself.
    QCOMPARE(center.GetCmdGroupList(), (QStringList{"b", "全部指令"}));

    // A refused list changes nothing and announces nothing.
    QVERIFY(m_manager.setReplyBody(2006, QJsonObject{{"res", kRefusal}, {"data", QJsonArray{}}}));
    // Still true although the manager refuses, because this request is not awaited.
    QVERIFY(CSeatSetWidgetJob(&seats).getSeatListInfo());
    // Replies are handled in order: once the next list is announced, the
    // refusal before it has been handled too.
    QVERIFY(CenterCtrlJob(&center).GetCmdGroupList());
    // The counter goes on from the first round, so 2 means one further announcement.
    QTRY_COMPARE_WITH_TIMEOUT(groupSignals, 2, kStateWaitMs);
    QCOMPARE(seatSignals, 1);
    // The refusal came with an empty list. Had it been applied, the count would be 0.
    QCOMPARE(seats.GetSeatCount(), 2);

    // The registry must not keep the addresses of locals that are about to be destroyed.
    CObserverContainer::getInstance().removeObserver(&seatObserver);
    CObserverContainer::getInstance().removeObserver(&centerObserver);
}

// Follows one seat through the job: an unchanged save, a rename while an edit is pending, a save
// of that edit and a refused delete.
void tst_pagejobs::seatSaveAndRename()
{
    CSeatSettingWidgetData data;
    sSeatAllInfo seat;
    seat.seatID = 5;
    seat.seatName = "desk";
    seat.rowCount = 1;
    seat.colCount = 2;
    // One decoder at index 0, which lies within the 1 x 2 places; the rename must carry it along.
    seat.vSeatDecoderInfo = {{9, 0}};
    data.addSeatAllInfo(seat);
    CSeatSetWidgetJob job(&data);

    // Unchanged: answered true without a request.
    QVERIFY(job.saveSeatGroup(seat).isDone());
    // The page edits the working copy; a rename still sends the saved seat.
    data.setSeatLayout(5, 3, 3);
    QVERIFY(job.renameSeatGroup(5, QStringLiteral("desk2")).isDone());
    // Exactly 1 also proves that the unchanged save above sent nothing, as both operations use
    // code 2020.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2020), 1, kStateWaitMs);
    const QJsonObject body = m_manager.bodies(2020).first();
    QCOMPARE(body.value(QStringLiteral("seatName")).toString(), QStringLiteral("desk2"));
    // 1 comes from the saved seat. The working copy already has 3 rows, and sending that would
    // store an edit the operator had not saved.
    QCOMPARE(body.value(QStringLiteral("rowCount")).toInt(), 1);
    QCOMPARE(body.value(QStringLiteral("decoderInfo")).toArray().size(), 1);
    // Seat 6 is not in the data object, so there is nothing to send along with the new name.
    QCOMPARE(job.renameSeatGroup(6, QStringLiteral("x")), COutcome::notSent());

    sSeatAllInfo edited;
    // Reads back the seat with its pending edit. It now differs from the saved one, so this save
    // does send, unlike the first.
    data.getDefSeatInfo(5, edited);
    QVERIFY(job.saveSeatGroup(edited).isDone());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(2020), 2, kStateWaitMs);

    // The device's reason reaches the page unchanged.
    QVERIFY(m_manager.setReplyBody(2019, QJsonObject{{QStringLiteral("res"), 0x16000033}}));
    // The job must neither map the code to another nor turn it into a plain failure.
    QCOMPARE(job.deleteSeatGroup(5), COutcome::refused(0x16000033));
}

// Checks the naming rule for screen groups first, then that the page data changes when the manager
// accepts and stays as it was when it refuses.
void tst_pagejobs::screenGroupRenameAndSave()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo led;
    led.scrnID = 1;
    led.scrnType = 0;
    led.scrnName = "led";
    // Copied from led, so the groups differ just in id, type and name. The type matters because
    // names must be unique within a type.
    sScrnLayoutInfo lcd = led;
    lcd.scrnID = 2;
    lcd.scrnType = 1;
    lcd.scrnName = "lcd";
    data.createScrnGroup(led);
    data.createScrnGroup(lcd);
    CSpliceSetWidgetJob job(&data);

    QCOMPARE(job.renameScrn(1, QStringLiteral("led")), COutcome::notSent()); // its own name
    sScrnLayoutInfo led2 = led;
    led2.scrnID = 3;
    led2.scrnName = "wall";
    data.createScrnGroup(led2);
    // Group 3 holds this name and has type 0 like group 1, so the job stops the rename itself.
    QCOMPARE(job.renameScrn(1, QStringLiteral("wall")), COutcome::notSent()); // same type
    QCOMPARE(m_manager.frameCount(1513), 0);
    QVERIFY(job.renameScrn(1, QStringLiteral("lcd")).isDone()); // another type's name is free
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1513), 1, kStateWaitMs);
    // The new name is in the data object after the manager's consent, without reading the list
    // again.
    QCOMPARE(data.getScrnName(1), QStringLiteral("lcd"));

    // A refusal keeps the old layout and hands the device's code on.
    sScrnLayoutInfo changed = lcd;
    changed.scrnWidth = 999;
    QVERIFY(m_manager.setReplyBody(1513, QJsonObject{{QStringLiteral("res"), kRefusal}}));
    // True goes with a group already held, here 2; the call for the new id 8 further down passes
    // false.
    QCOMPARE(job.createSaveScrn(changed, true), COutcome::refused(kRefusal));
    sScrnLayoutInfo stored;
    QVERIFY(data.getScrnGroup(stored, 2));
    // Width was never set on the stored group, so 0 is its old value and 999 would mean the
    // refused layout had slipped in.
    QCOMPARE(stored.scrnWidth, 0);
    QCOMPARE(job.renameScrn(2, QStringLiteral("other")), COutcome::refused(kRefusal));
    QCOMPARE(data.getScrnName(2), QStringLiteral("lcd"));

    // Removes the refusal for this code, and the manager accepts again.
    QVERIFY(m_manager.clearReply(1513));
    QCOMPARE(job.createSaveScrn(changed, true), COutcome::done());
    QVERIFY(data.getScrnGroup(stored, 2));
    QCOMPARE(stored.scrnWidth, 999);
    sScrnLayoutInfo fresh = lcd;
    fresh.scrnID = 8;
    QCOMPARE(job.createSaveScrn(fresh, false), COutcome::done());
    QVERIFY(data.scrnIsExist(8));
}

// Shows that a save sends the group as edited on the page, not as the signal source last delivered
// it.
void tst_pagejobs::inputGroupSavesTheWorkingCopy()
{
    sSignalInfo a;
    a.signalID = 1;
    a.signalName = "a";
    sSignalGroupInfo group;
    group.groupID = 4;
    group.groupName = "g";
    CSignalSource::getInstance()->refill({a}, {group});
    CSignalGroupWidgetData data;
    // Copies the groups from the signal source into the page data. Without it group 4 would be
    // unknown and the member could not be added.
    data.updateSigSrcGroup();
    QCOMPARE(data.addGroupSignalID(4, 1), int(e_success));
    CSigSrcGroupWidgetJob job(&data);
    QVERIFY(job.saveSigSrcGroup(4).isDone());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3005), 1, kStateWaitMs);
    // The member added on the page travels.
    QCOMPARE(m_manager.bodies(3005).first().value(QStringLiteral("signalInfo")).toArray().size(), 1);
    // Group 5 is not in the page data, so no request leaves that could overwrite it with an empty
    // one.
    QCOMPARE(job.saveSigSrcGroup(5), COutcome::notSent());
}

// Covers a new group, which needs no stored record, and the save of an existing one, which does.
void tst_pagejobs::kvmCreateAndSave()
{
    CKvmBindWidgetData data;
    CKvmBindWidgetJob job(&data);
    QVERIFY(job.createKvmGroup(QStringLiteral("desk")).isDone());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3031), 1, kStateWaitMs);
    const QJsonObject created = m_manager.bodies(3031).first();
    QCOMPARE(created.value(QStringLiteral("kvmInfo")).toObject().value(QStringLiteral("row")).toInt(), 1);
    QCOMPARE(created.value(QStringLiteral("kvmInfo")).toObject().value(QStringLiteral("column")).toInt(), 1);
    // A new group starts with 1 x 1 places, and its one place is sent as an entry of its own.
    QCOMPARE(created.value(QStringLiteral("bindInfo")).toArray().size(), 1);

    sKvmInfo kvm;
    kvm.kvmID = 6;
    kvm.name = "k";
    data.addKvmInfo(kvm);
    // 2 x 2 makes 4 places. The save below is expected to send 4 entries in bindInfo although
    // nothing has been bound to them.
    data.setKvmLayout(6, 2, 2);
    // A source the list read holds no record of is not saved as an empty one.
    QCOMPARE(job.saveKvmGroup(7), COutcome::notSent());
    // Without a data object the job has to answer before looking up the group.
    QCOMPARE(CKvmBindWidgetJob(nullptr).saveKvmGroup(6), COutcome::notSent());
    QVERIFY(job.saveKvmGroup(6).isDone());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3032), 1, kStateWaitMs);
    QCOMPARE(m_manager.bodies(3032).first().value(QStringLiteral("row")).toInt(), 2);
    QCOMPARE(m_manager.bodies(3032).first().value(QStringLiteral("bindInfo")).toArray().size(), 4);
}

// Follows two scanned cameras: one is accepted by the manager and one refused, and the scan list
// has to show the difference.
void tst_pagejobs::scannedCameraIsAddedWithItsAccount()
{
    // The camera source is a singleton; emptying it keeps cameras from earlier tests out of the
    // picture.
    CIpcSignalSource::getInstance()->refill({});
    OnvifIpcDlgData data;
    // The addresses must be in the list before their details are filled in below. Their order
    // gives the indexes 0 and 1 used in the checks.
    data.UpdateOnvifIpcIp({"127.0.0.20", "127.0.0.21"});
    for (const char* ip : {"127.0.0.20", "127.0.0.21"}) {
        sOnvifIpcInfo info;
        info.ip = ip;
        info.state = e_psw_right;
        info.rtspUrl1 = std::string("rtsp://") + ip + "/1";
        data.UpdateOnvifIpcData(info);
    }
    IpcOnvifJob job(&data);
    // This address was not scanned, so there is no stream address to add and nothing is sent.
    QCOMPARE(job.AddOnvifIpcToProxy(sAccountPsw{"127.0.0.99", "u", "p"}, "255.0.0.0"), COutcome::notSent());
    QCOMPARE(m_manager.frameCount(3020), 0);

    QVERIFY(job.AddOnvifIpcToProxy(sAccountPsw{"127.0.0.20", "admin", "pw"}, "255.0.0.0").isDone());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3020), 1, kStateWaitMs);
    const QJsonObject body = m_manager.bodies(3020).first();
    // User and password come from the account passed in, and the mask from the second argument;
    // the scan record set none of them.
    QCOMPARE(body.value(QStringLiteral("userName")).toString(), QStringLiteral("admin"));
    QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("pw"));
    QCOMPARE(body.value(QStringLiteral("mask")).toString(), QStringLiteral("255.0.0.0"));
    QCOMPARE(int(data.getOnvifIpcList()[0].state), int(e_add));

    QVERIFY(answerWith(kRefusal));
    // The second camera is used because the first is already marked as added.
    QCOMPARE(job.AddOnvifIpcToProxy(sAccountPsw{"127.0.0.21", "admin", "pw"}, "255.0.0.0"), COutcome::refused(kRefusal));
    // A refused camera ends in a state of its own, so the page can tell it from one that was never
    // tried.
    QCOMPARE(int(data.getOnvifIpcList()[1].state), int(e_no_add));
}

// A refused login must leave no password behind, while an accepted one keeps exactly what was
// typed.
void tst_pagejobs::loginKeepsThisSessionsPassword()
{
    CSender::getInstance().setLoginLinkWaitMs(2000);
    // Cleared first, so that an empty value after the refused login cannot be confused with one
    // left by an earlier test.
    CConfig::getInstance()->setSessionPassword(QString());
    QVERIFY(m_manager.setReplyBody(3001, QJsonObject{{QStringLiteral("res"), kRefusal}}));
    CLoginJob job;
    QVERIFY(!job.login(QStringLiteral("admin"), QStringLiteral("wrong"), QStringLiteral("127.0.0.1"), m_manager.tcpPort()));
    QCOMPARE(CConfig::getInstance()->GetSessionPassword(), QString());
    QVERIFY(m_manager.clearReply(3001));
    QVERIFY(job.login(QStringLiteral("admin"), QStringLiteral("pw 1"), QStringLiteral("127.0.0.1"), m_manager.tcpPort()));
    // The space in the password shows that it is neither trimmed nor cut.
    QCOMPARE(CConfig::getInstance()->GetSessionPassword(), QStringLiteral("pw 1"));
    // Takes the last body because the refused attempt was recorded before it under the same code.
    const QJsonObject body = m_manager.bodies(3001).last();
    QCOMPARE(body.value(QStringLiteral("username")).toString(), QStringLiteral("admin"));
    QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("pw 1"));
    // The login of the test fixture must not change the operator id the other rows send.
    sManagerLoginInfo login;
    login.userID = 7;
    CConfig::getInstance()->setLoginInfo(login);
}

// Imports eight rows that between them reach every status in the report, then a file whose single
// row succeeds.
void tst_pagejobs::importReportsEveryRow()
{
    const qint64 high = (Q_INT64_C(1) << 32) + 5; // the same low 32 bits as 5
    // Repeated ids, two zeros, a negative id, one already in use and one that the device refuses.
    // The order matters because a row is compared with the ids before it.
    const std::vector<sIPCInfo> rows{camera(5, "a"), camera(5, "b"), camera(0, "c"), camera(-3, "d"),
                                     camera(high, "e"), camera(0, "f"), camera(7, "g"), camera(8, "h")};
    const QString path = m_dir.filePath("import.xlsx");
    QString error;
    QVERIFY2(CCameraWorkbook::write(path, rows, error), qPrintable(error));

    // 8 is refused by the device; 7 is already in use.
    QVERIFY(m_manager.loadScenario(QJsonObject{{QStringLiteral("tcp"), QJsonObject{}}}));
    std::set<qint64> inUse{7};
    std::vector<importInfo> report;
    QString rate;
    CIpcSigSrcWidgetJob job;
    // Replies are used in the order the requests arrive. Three rows are sent, ids 5, high and 8,
    // so the refusal meets 8.
    QVERIFY(m_manager.queueReply(3020, replyWith(0)));
    QVERIFY(m_manager.queueReply(3020, replyWith(0)));
    QVERIFY(m_manager.queueReply(3020, replyWith(kRefusal)));
    // False as soon as one row was not added, even though two were.
    QVERIFY(!job.importIpcSigSrc(path, inUse, report, rate));
    QCOMPARE(inUse, std::set<qint64>{7}); // the caller's set is not changed

    std::vector<int> statuses;
    for (const importInfo& row : report)
        statuses.push_back(row.status);
    // 0 is added. 1 is an id already taken: the second 5, the second 0 and the 7 in use. 2 is the
    // first 0. 3 is a row that could not be added: -3, which the guard stops, and 8, which the
    // device refuses.
    QCOMPARE(statuses, (std::vector<int>{0, 1, 2, 3, 0, 1, 1, 3}));
    // 4294967301 in full. Cut to 32 bits it would be 5 and count as a repetition of the first row.
    QCOMPARE(report[4].signalID, high);
    QCOMPARE(report[1].name, std::string("b"));
    // Two rows were added, 5 and high, out of eight read; refused and skipped rows still count in
    // the total.
    QCOMPARE(rate, QStringLiteral("<font color='green'>2</font>/8"));
    // The other five rows were settled without asking the manager.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3020), 3, kStateWaitMs);
    // A password from the workbook would travel; an exported one never exists.
    QVERIFY(m_manager.bodies(3020).first().value(QStringLiteral("password")).toString().isEmpty());

    // Every row added: true.
    const QString single = m_dir.filePath("single.xlsx");
    QVERIFY(CCameraWorkbook::write(single, {camera(11, "z")}, error));
    report.clear();
    // The set of ids in use is empty, and the report was cleared so that it holds this file's row
    // alone.
    QVERIFY(job.importIpcSigSrc(single, {}, report, rate));
    QCOMPARE(rate, QStringLiteral("<font color='green'>1</font>/1"));
}

void tst_pagejobs::unreadableWorkbookSendsNothing()
{
    const QString path = m_dir.filePath("notes.xlsx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    file.close();
    CIpcSigSrcWidgetJob job;
    std::vector<importInfo> report;
    // A value the job would never produce, so it is plain afterwards that the job did not touch
    // it.
    QString rate = QStringLiteral("unchanged");
    QString error;
    // The file has the right extension but the wrong content, so the failure has to come from
    // reading it, and the operator gets a message.
    QVERIFY(!job.importIpcSigSrc(path, {}, report, rate, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(report.empty());
    QCOMPARE(rate, QStringLiteral("unchanged"));
    QCOMPARE(m_manager.frameCount(3020), 0);
}

void tst_pagejobs::exportOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("scratchFull"); // the temporary folder is full, not the target's
    QTest::newRow("camera workbook") << QStringLiteral("cameras.xlsx") << false;
    // The target has room here, yet the export is still expected to fail, because the workbook
    // cannot be written without the temporary folder.
    QTest::newRow("camera workbook, temporary folder full") << QStringLiteral("cameras.xlsx") << true;
    QTest::newRow("camera list") << QStringLiteral("cameras.json") << false;
    QTest::newRow("picture") << QStringLiteral("picture.bmp") << false;
}

// An export over an earlier file on a disk that fills up meanwhile reports
// failure and leaves the earlier file as it was (not empty, not removed).
void tst_pagejobs::exportOnFullDiskKeepsOldFile()
{
    QFETCH(QString, fileName);
    QFETCH(bool, scratchFull);
    QTemporaryDir dir;
    QTemporaryDir scratchDir;
    QVERIFY(dir.isValid() && scratchDir.isValid());
    // Declared after both folders and therefore destroyed before them.
    ScratchMount scratch;
    // 128 * 1024 is 131072 bytes, small enough to fill quickly. It covers the temporary folder or
    // the target, depending on the row, and has to be in place before the first file is written
    // there.
    if (!scratch.mount(scratchFull ? scratchDir.path() : dir.path(), 128 * 1024)) {
        QSKIP(qPrintable("no private file system: " + scratch.error()));
    }
    // Kept to be restored later, since the environment belongs to the whole process and the
    // following tests use it too.
    const QByteArray tmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(scratchDir.path()));
    // A failing check returns from the function at once, and the guard restores the variable on
    // that path too. An empty value means there was none to put back, so it is unset.
    auto restoreTmpDir = qScopeGuard([&tmpDir] {
        if (tmpDir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpDir);
    });
    const QString path = dir.filePath(fileName);
    CIpcSigSrcWidgetJob job;
    // Writes the file the row names, in the format its extension selects, and tells whether that
    // worked. It runs once with room and once without, on the same path.
    auto write = [&](int count) {
        std::vector<sIPCInfo> cameras;
        for (int i = 1; i <= count; ++i)
            cameras.push_back(camera(i, "c" + std::to_string(i)));
        if (fileName.endsWith(".xlsx")) {
            QString error;
            const bool written = job.exportIpcSigSrc(path, cameras, &error);
            if (!written && error.isEmpty())
                return true; // a failure without a message for the operator counts as a fault
            return written;
        }
        if (fileName.endsWith(".json")) {
            QJsonArray array;
            job.jsonDataGen(cameras, array);
            return job.saveJsonFile(path, QJsonDocument(array).toJson());
        }
        tagImage image;
        image.format = IMAGE_RGBA;
        // The picture grows with the count: 8 x 8 pixels of 4 bytes are 256 bytes for 1, and 24 x
        // 8 are 768 for 3.
        image.width = 8 * count;
        image.height = 8;
        image.pBuffer = QByteArray(image.width * image.height * 4, char(0x7f));
        image.iBufSize = quint32(image.pBuffer.size());
        BmpWriter writer;
        return writer.SetImageData(image) && writer.Write(path);
    };
    QVERIFY(write(1));
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // With an empty earlier file the comparison at the end could not tell a kept file from a
    // truncated one.
    QVERIFY(!old.isEmpty());
    // Filled only now, so that the earlier file is complete and the second write is the one that
    // runs out of space.
    QVERIFY(scratch.fill());

    // Three cameras or a wider picture, so the new content differs from the old and a partial
    // overwrite would show.
    QVERIFY(!write(3));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), old);
}

// Exports a camera that has an account, reads the file back and checks that the account is gone
// while the rest survives, for both file formats.
void tst_pagejobs::exportWritesNoSecrets()
{
    CIpcSigSrcWidgetJob job;
    const QString path = m_dir.filePath("export.xlsx");
    QString error;
    QVERIFY2(job.exportIpcSigSrc(path, {camera(5, "a")}, &error), qPrintable(error));
    std::vector<sIPCInfo> back;
    QVERIFY(job.readExcelFile(path, back));
    QCOMPARE(int(back.size()), 1);
    // camera() puts u:p@ in front of the host; that part must be gone and the address otherwise
    // unchanged.
    QCOMPARE(back[0].mainStreamUrl, std::string("rtsp://127.0.0.9/main"));
    QCOMPARE(back[0].password, std::string());
    // The folder "none" does not exist, so the file cannot be created and the operator must get a
    // message.
    QVERIFY(!job.exportIpcSigSrc(m_dir.filePath("none/x.xlsx"), {camera(5, "a")}, &error));
    QVERIFY(!error.isEmpty());

    // The JSON form leaves accounts out too, and reads back what it writes.
    QJsonArray array;
    // The id is above 4294967295, the largest 32-bit value, so narrowing it anywhere between
    // writing and reading would change it.
    job.jsonDataGen({camera(Q_INT64_C(123456789012), "a")}, array);
    QVERIFY(job.saveJsonFile(m_dir.filePath("c.json"), QJsonDocument(array).toJson()));
    // The name is passed without its extension, although the file just saved is c.json.
    QVERIFY(job.isFileExist(m_dir.filePath("c")));
    QJsonArray read;
    QVERIFY(job.readJsonFile(m_dir.filePath("c.json"), read));
    std::vector<sIPCInfo> parsed;
    job.jsonDataParse(read, parsed);
    QCOMPARE(int(parsed.size()), 1);
    QCOMPARE(parsed[0].signalID, Q_INT64_C(123456789012));
    QCOMPARE(parsed[0].mainStreamUrl, std::string("rtsp://127.0.0.9/main"));
}

void tst_pagejobs::signalListAnswersTrueWithoutALink()
{
    // Last: the link goes down and stays down.
    QVERIFY(m_manager.setListening(false));
    // The manager stopped listening first. In the other order the sender could connect again
    // between the two steps.
    QVERIFY(m_manager.closeLinks());
    // The sender notices the closed connection some time later, so this polls, with a wait of 0 to
    // ask for the present state alone.
    QTRY_VERIFY_WITH_TIMEOUT(!CSender::getInstance().tcpClient()->waitForLink(0), kStateWaitMs);
    CSignalListWidgetJob job;
    // The combined request answers true even now, whereas the single camera list below reports
    // that it could not be sent. A caller cannot use this answer to tell whether the link is up.
    QVERIFY(job.getSigSrcAndIpc());
    QVERIFY(!job.getIpcSigSrcList());
}

// Supplies the application object the tests need: the queued slots above run while the polling
// checks process its events.
QTEST_MAIN(tst_pagejobs)
#include "tst_pagejobs.moc"
