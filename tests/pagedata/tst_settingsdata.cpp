// Data objects of the settings pages and their observers: each reply
// replaces its list whole and sorts it in the program's name order, filters
// and pages follow the family rules, and the page-specific rules (seat cell
// cleaning, node moves, even channel grids, default names, the own-password
// check) hold. Records are handed to the observers as the parsers hand them.
#include "core/cconfig.h"
#include "core/cdevicenodedata.h"
#include "core/centerctrlwidgetdata.h"
#include "core/cmatrixmanagewidgetdata.h"
#include "core/cseatsettingwidgetdata.h"
#include "core/csplicesettingswidgetdata.h"
#include "core/cusermanagewidgetdata.h"
#include "core/pagedatarules.h"
#include "observer/centerctrlobserver.h"
#include "observer/cmatrixmanageobserver.h"
#include "observer/cseatsettingobserver.h"
#include "observer/csplicesettingsobserver.h"
#include "observer/cusermanageobserver.h"
#include "net/parse/replyrecord.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// The default address is part of what nodeRepliesReachBothPages() checks, so changing it here
// breaks that test.
sNodeBasicInfo node(qint64 id, const std::string& name, const std::string& ip = "127.0.0.2")
{
    sNodeBasicInfo n;
    n.decoderID = id;
    n.name = name;
    n.ip = ip;
    return n;
}

// Keeps the order of the nodes, so comparing the result checks sorting and append position as well
// as membership.
std::vector<qint64> ids(const std::vector<sNodeBasicInfo>& nodes)
{
    std::vector<qint64> out;
    for (const sNodeBasicInfo& n : nodes)
        out.push_back(n.decoderID);
    return out;
}

// The default role is an ordinary one on purpose: root users are left out of the user table, so
// they have to be asked for explicitly.
sUserAllProfile user(qint64 id, const std::string& name, int role = e_operator)
{
    sUserAllProfile u;
    u.basicInfo.userID = id;
    u.basicInfo.username = name;
    u.basicInfo.role = role;
    return u;
}

// Reads the first column only, which is where the list and table models tested here keep the
// visible name.
QStringList rowTexts(const QStandardItemModel* model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out.append(model->item(r)->text());
    return out;
}

} // namespace

// Each test builds its own data object and observer, so page data does not carry over between
// tests. The configuration and the device nodes are shared singletons; a test that fills the
// device nodes empties them again.
class tst_settingsdata : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // Family rules.
    void replyReplacesAndSortsByName();
    void failedRepliesChangeNothing();
    void userTablePages_data();
    void userTablePages();
    void userFilterIsCaseSensitive();

    // Central control.
    void groupListHoldsTheAllCommandsEntry();
    void commandPagesAndRoles_data();
    void commandPagesAndRoles();
    void commandLookups();

    // Matrix.
    void appliedSceneResetsEveryOutput();
    void matrixLookups();

    // Seats.
    void receivedSeatKeepsOnlyBoundCellsInItsGrid();
    void seatChangeTest_data();
    void seatChangeTest();
    void transferDecoderMovesOneNodeEachWay_data();
    void transferDecoderMovesOneNodeEachWay();
    void nodeListModelsFilterAndDrag();

    // Screen groups.
    void groupWithoutChannelsGetsAnEvenGridFromOne();
    void equalNamesEndInReverseReplyOrder();
    void defaultNames_data();
    void defaultNames();
    void nodeRepliesReachBothPages();

    // Users.
    void userNamesAndRoles();
    void ownPasswordIsComparedWithThisSession();

    // Threads.
    void refillOnSocketThreadWhileGuiReads();

private:
    QTemporaryDir m_home; // remembered accounts are saved: keep them out of the real home
};

void tst_settingsdata::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The environment is changed before CConfig is first asked for, so a path it derives from the
    // home directory lies in the temporary one. XDG_CONFIG_HOME has to go too, because Qt prefers
    // it to HOME for the configuration location.
    qputenv("HOME", m_home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    CConfig::getInstance()->LoadPinyinTable(); // the name order reads Chinese by its pinyin
}

// Feeds two replies through the observer: the first shows the name order, the second that a reply
// replaces the list and does not add to it.
void tst_settingsdata::replyReplacesAndSortsByName()
{
    CMatrixManageWidgetData data;
    CMatrixManageObserver observer(&data);
    QSignalSpy spy(&observer, &CMatrixManageObserver::getVideoMatrixSceneDataBack);
    sAudioOrVideoSceneList reply;
    // The digits are compared as text, so "10" comes before "2". "A" precedes "b" whatever the
    // case, and "中" is read as zhong, which puts it last.
    reply.vAudioOrVideoSceneList = {{1, "b"}, {2, "10"}, {3, "A"}, {4, "中"}, {5, "b"}, {6, "2"}};
    observer.responseData(server_send2host_videomatrixscene, &reply, 0);
    QCOMPARE(spy.count(), 1);
    // Digits first, then letters by their (pinyin) letter without case; equal names keep reply order.
    QCOMPARE(data.getSceneNameList(), (QStringList{"10", "2", "A", "b", "b", "中"}));
    std::vector<sMatrixSceneInfo> scenes;
    data.getMatrixSceneInfo(scenes);
    // The two scenes named "b" had ids 1 and 5 in the reply and keep that order, at places 3 and 4
    // of the sorted list.
    QCOMPARE(scenes[3].sceneID, qint64(1));
    QCOMPARE(scenes[4].sceneID, qint64(5));

    // One record instead of six: any older name left in the list would show that the reply was
    // merged.
    reply.vAudioOrVideoSceneList = {{9, "z"}};
    observer.responseData(server_send2host_videomatrixscene, &reply, 0);
    QCOMPARE(data.getSceneNameList(), QStringList{"z"});
    // The model is filled by a call of its own, separate from the reply, so it has to be updated
    // before its rows are read.
    data.updateSceneModel();
    QCOMPARE(rowTexts(data.getSceneModel()), QStringList{"z"});
    // The row carries a whole sListInfo under ItemIdRole, not a bare id. The user and command
    // tables store other types under the same role, so the reader must know which model it has.
    const sListInfo info = data.getSceneModel()->item(0)->data(ItemIdRole).value<sListInfo>();
    QCOMPARE(info.itemId, qint64(9));
    QVERIFY(!data.getSceneModel()->item(0)->isDragEnabled());
}

void tst_settingsdata::failedRepliesChangeNothing()
{
    CSeatSettingWidgetData seats;
    CSeatSettingObserver seatObserver(&seats);
    QSignalSpy seatSpy(&seatObserver, &CSeatSettingObserver::seatAllDataBack);
    sSeatAllInfoList list;
    sSeatAllInfo seat;
    seat.seatID = 1;
    seat.seatName = "s";
    list.vSeatAllInfoList = {seat};
    // The good reply sets the baseline of one seat and one announcement, which the two calls after
    // it must leave untouched.
    seatObserver.responseData(server_send2host_seatsInfo, &list, 0);
    seatObserver.responseData(server_send2host_seatsInfo, nullptr, -1);
    // A record of another code's type is not taken for this one.
    seatObserver.responseData(server_send2host_get_scrnlayout, &list, 0);
    QCOMPARE(seats.GetSeatCount(), 1);
    QCOMPARE(seatSpy.count(), 1);

    CMatrixManageWidgetData matrix;
    CMatrixManageObserver matrixObserver(&matrix);
    QSignalSpy switchSpy(&matrixObserver, &CMatrixManageObserver::videoSwitchDataBack);
    // A nonzero result is enough to keep the observer silent, whatever its value; there is no
    // record to read.
    matrixObserver.responseData(server_send2host_videomatrixswitch, nullptr, 0x16000033);
    QCOMPARE(switchSpy.count(), 0);
    sVideoMatrixSwitch done;
    // The same reply code with a record and result 0 is announced, so the silence above comes from
    // the failure and not from a code the observer does not handle.
    matrixObserver.responseData(server_send2host_videomatrixswitch, &done, 0);
    QCOMPARE(switchSpy.count(), 1);
}

void tst_settingsdata::userTablePages_data()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QList<int>>("rowsPerPage");
    // 45 users fill two pages of 20 and leave 5 for the third. Asking for a fourth gives no rows.
    QTest::newRow("45 at 20") << 45 << 20 << QList<int>{20, 20, 5, 0};
    // The root user sorts between u10 and u11. If it were filtered only after the page was cut,
    // page 1 would show 19 rows instead of 20.
    QTest::newRow("20 at 20, root sorted among them") << 20 << 20 << QList<int>{20, 0};
    QTest::newRow("45 at 30") << 45 << 30 << QList<int>{30, 15, 0};
    // With the requested size of 10 the first page would hold 10 rows; it holds 20, and the
    // remaining 5 follow on page 2.
    QTest::newRow("page size below 20 counts as 20") << 25 << 10 << QList<int>{20, 5};
}

void tst_settingsdata::userTablePages()
{
    QFETCH(int, users);
    QFETCH(int, pageSize);
    QFETCH(QList<int>, rowsPerPage);
    CUserManageWidgetData data;
    CUserManageObserver observer(&data);
    sUserAllProfileList reply;
    // The reply runs from the last user to the first, so the final check for u01 in row 0 proves
    // the sorting. Padding the number to two digits makes text order equal to number order.
    for (int i = users; i >= 1; --i)
        reply.vsUserAllProfile.push_back(user(i, QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
    reply.vsUserAllProfile.push_back(user(100, "u10a", e_root_user)); // never listed nor counted
    observer.responseData(server_send2host_allUserInfo, &reply, 0);
    // The page size can be set after the data is there; it affects how the next model update cuts
    // the pages.
    data.SetPrePageCount(pageSize);
    // The count leaves out the root user, so it fits the number of rows over all pages: 45 for 46
    // records sent.
    QCOMPARE(data.GetUserCount(QString()), users);
    // Pages count from 1 while the expected list counts from 0. The same model is filled again for
    // each page, so rows of the page before must be gone.
    for (int page = 1; page <= rowsPerPage.size(); ++page) {
        data.UpdateUserModel(page, QString());
        QCOMPARE(data.getUserModel()->rowCount(), rowsPerPage.at(page - 1));
    }
    data.UpdateUserModel(1, QString());
    QCOMPARE(data.getUserModel()->item(0)->text(), QStringLiteral("u01"));
    // Here ItemIdRole holds an sUserInfo, unlike the scene list, which stores an sListInfo.
    QCOMPARE(data.getUserModel()->item(0)->data(ItemIdRole).value<sUserInfo>().userID, qint64(1));
}

void tst_settingsdata::userFilterIsCaseSensitive()
{
    CUserManageWidgetData data;
    // The users are added directly, without an observer. Hashing the name gives each of them an id
    // without numbering them by hand.
    for (const char* name : {"Lamp1", "lamp2", "xLamp", "Other"})
        data.AddUserInfo(user(qHash(QByteArray(name)), name));
    // The text may stand anywhere in the name, so "Lamp1" and "xLamp" match, while "lamp2" fails
    // on its small l.
    QCOMPARE(data.GetUserCount(QStringLiteral("Lamp")), 2);
    QCOMPARE(data.GetUserCount(QString()), 4);
    data.UpdateUserModel(1, QStringLiteral("Lamp"));
    QCOMPARE(rowTexts(data.getUserModel()), (QStringList{"Lamp1", "xLamp"}));
}

void tst_settingsdata::groupListHoldsTheAllCommandsEntry()
{
    CenterCtrlWidgetData data;
    CenterCtrlObserver observer(&data);
    QSignalSpy spy(&observer, &CenterCtrlObserver::SigGetCmdGroupList);
    // Even a reply without groups must leave one entry in the list: the one that stands for all
    // commands, with id 0.
    CenterCtrlCmdGroupList none;
    observer.responseData(server_send2host_get_ctrl_cmd_group, &none, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(data.GetCmdGroupList(), QStringList{"全部指令"});
    QCOMPARE(data.GetGroupIDFromName(QStringLiteral("全部指令")), qint64(0));

    // The entry is sorted like any group: a name starting with a comes first.
    CenterCtrlCmdGroupList groups{{7, "zoo"}, {8, "apple"}};
    observer.responseData(server_send2host_get_ctrl_cmd_group, &groups, 0);
    // "全部指令" is read as quan, so it falls between "apple" and "zoo". Code must not expect the
    // entry in the first row.
    QCOMPARE(data.GetCmdGroupList(), (QStringList{"apple", "全部指令", "zoo"}));
    // The model shows the added entry as well, so two groups give three rows.
    QVERIFY(data.UpdateGroupModel());
    QCOMPARE(data.getGroupModel()->rowCount(), 3);
    QCOMPARE(data.getGroupModel()->item(1)->data(ItemIdRole).value<sListInfo>().itemId, qint64(0));
    QCOMPARE(data.GetGroupIDFromName(QStringLiteral("zoo")), qint64(7));
    // A name that is not found also gives 0, the id of the all-commands entry, so the return value
    // alone does not tell the two apart. The lookup heeds case: "zoo" is 7 but "Zoo" is unknown.
    QCOMPARE(data.GetGroupIDFromName(QStringLiteral("Zoo")), qint64(0));
    QVERIFY(data.IsGroupNameDuplicate(QStringLiteral("apple")));
}

void tst_settingsdata::commandPagesAndRoles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("rows");
    // At 20 rows a page, page 3 starts with the 41st command and holds the last five.
    QTest::newRow("page 3 of 45") << QString() << 3 << QStringList{"c41", "c42", "c43", "c44", "c45"};
    // A page beyond the end is empty; it does not fall back to the last page that has rows.
    QTest::newRow("past the last page") << QString() << 4 << QStringList{};
    QTest::newRow("filter with a capital L") << "Lamp" << 1 << QStringList{"Lamp1", "xLamp"};
}

void tst_settingsdata::commandPagesAndRoles()
{
    QFETCH(QString, filter);
    QFETCH(int, page);
    QFETCH(QStringList, rows);
    CenterCtrlWidgetData data;
    CenterCtrlObserver observer(&data);
    CenterCtrlCmdList commands;
    // Built in descending order, so the rows come out right only if the reply is sorted.
    for (int i = 45; i >= 1; --i) {
        CenterCtrlCmd cmd;
        cmd.cmdID = i;
        cmd.cmdName = QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        commands.push_back(cmd);
    }
    // For the filter row the 45 commands are replaced by three whose names differ in the case and
    // position of the searched text.
    if (!filter.isEmpty()) {
        commands.clear();
        for (const char* name : {"Lamp1", "lamp2", "xLamp"}) {
            CenterCtrlCmd cmd;
            cmd.cmdName = name;
            commands.push_back(cmd);
        }
    }
    observer.responseData(server_send2host_get_ctrl_cmd_from_group, &commands, 0);
    // The return value tells whether the page got any rows, so a page past the end gives false
    // even though commands exist.
    QCOMPARE(data.UpdateCmdCompleterMode(page, filter), !rows.isEmpty());
    QCOMPARE(rowTexts(data.getCmdModel()), rows);
    // The count covers all pages, not the one shown: 45 without a filter, and 2 for "Lamp", which
    // again skips "lamp2".
    QCOMPARE(data.GetCmdCount(filter), filter.isEmpty() ? 45 : 2);
}

void tst_settingsdata::commandLookups()
{
    sDeviceNodeInfo device;
    device.deviceID = 31;
    device.deviceIP = "127.0.0.31";
    device.name = "Rack";
    // Node names and addresses in the command table come from the shared device node store and not
    // from the command reply, so the store has to be filled before the model is updated.
    CDeviceNodeData::getInstance()->refill({device});

    CenterCtrlWidgetData data;
    CenterCtrlObserver observer(&data);
    CenterCtrlCmdGroupList groups{{4, "hall"}};
    observer.responseData(server_send2host_get_ctrl_cmd_group, &groups, 0);
    CenterCtrlCmd known;
    known.cmdID = 1;
    known.cmdName = "on";
    known.controlDevice = 31;
    known.cmdGroupID = 4;
    known.controlType = E_CTRL_RELAY;
    known.cmdType = E_CMD_IR;
    CenterCtrlCmd unknown = known;
    // Starts as a copy and then points each reference at something that does not exist or is not a
    // listed type, so that the fallback text of each column can be checked.
    unknown.cmdID = 2;
    unknown.cmdName = "off";
    unknown.controlDevice = 99;
    unknown.cmdGroupID = 5;
    unknown.controlType = 5;
    unknown.cmdType = 9;
    CenterCtrlCmdList commands{known, unknown};
    observer.responseData(server_send2host_get_ctrl_cmd_from_group, &commands, 0);
    QVERIFY(data.UpdateCmdCompleterMode(1, QString()));
    // "off" sorts before "on", so the second command of the reply is in row 0.
    QStandardItem* off = data.getCmdModel()->item(0);
    QStandardItem* on = data.getCmdModel()->item(1);
    // In this model ItemIdRole holds the plain command id; the remaining columns have roles of
    // their own.
    QCOMPARE(on->data(ItemIdRole).toLongLong(), qint64(1));
    QCOMPARE(on->data(CenterCtrlWidgetData::CmdCheckRole).toBool(), false);
    QCOMPARE(on->data(CenterCtrlWidgetData::CmdNodeNameRole).toString(), QStringLiteral("Rack"));
    QCOMPARE(on->data(CenterCtrlWidgetData::CmdNodeIpRole).toString(), QStringLiteral("127.0.0.31"));
    QCOMPARE(on->data(CenterCtrlWidgetData::CmdDevTypeRole).toString(), QStringLiteral("继电器"));
    QCOMPARE(on->data(CenterCtrlWidgetData::CmdConnTypeRole).toString(), QStringLiteral("IR"));
    QCOMPARE(on->data(CenterCtrlWidgetData::CmdGroupNameRole).toString(), QStringLiteral("hall"));
    // An unknown device shows "--" for both name and address, unknown types show "其他", and an
    // unknown group gives an empty text. None of these hides the row.
    QCOMPARE(off->data(CenterCtrlWidgetData::CmdNodeNameRole).toString(), QStringLiteral("--"));
    QCOMPARE(off->data(CenterCtrlWidgetData::CmdNodeIpRole).toString(), QStringLiteral("--"));
    QCOMPARE(off->data(CenterCtrlWidgetData::CmdDevTypeRole).toString(), QStringLiteral("其他"));
    QCOMPARE(off->data(CenterCtrlWidgetData::CmdConnTypeRole).toString(), QStringLiteral("其他"));
    QCOMPARE(off->data(CenterCtrlWidgetData::CmdGroupNameRole).toString(), QString());

    QVERIFY(data.IsCmdNameDuplicate(QStringLiteral("on")));
    QVERIFY(!data.IsCmdNameDuplicate(QStringLiteral("On")));
    CenterCtrlCmd copy;
    QVERIFY(data.GetCmdDataFromCmdID(copy, 2));
    QCOMPARE(copy.cmdName, std::string("off"));
    // A failed lookup returns false and leaves the target as it was, so the copy still holds the
    // data of command 2. Callers have to check the result before using it.
    QVERIFY(!data.GetCmdDataFromCmdID(copy, 3));
    QCOMPARE(copy.cmdName, std::string("off"));

    // A failed reply leaves the commands as they were.
    observer.responseData(server_send2host_get_ctrl_cmd_from_group, nullptr, -1);
    QCOMPARE(data.GetCmdCount(QString()), 2);
    // Empties the shared store, so later tests do not find device 31 there.
    CDeviceNodeData::getInstance()->refill({});
}

void tst_settingsdata::appliedSceneResetsEveryOutput()
{
    CMatrixManageWidgetData data;
    CMatrixManageObserver observer(&data);
    QSignalSpy applied(&observer, &CMatrixManageObserver::applyVideoMatrixSceneDataBack);
    sVideoMatrixNodeList nodes;
    // The names are out of order on purpose: "Zed" comes first and has to stay first, as matrix
    // outputs are not sorted by name like the scenes.
    nodes.vVideoMatrixNodeList = {{3, "127.0.0.3", "Zed", 0, true, 0}, {1, "127.0.0.1", "Out1", 0, true, 0},
                                  {2, "127.0.0.2", "Out2", 0, true, 0}};
    observer.responseData(server_send2host_get_videomatrix_nodeInfo, &nodes, 0);
    // Binds output 3 before the scene is applied. Without this its 0 afterwards would prove
    // nothing, as the node came without a signal.
    data.setVideoMatrixInfo(3, 77);
    sVideoSceneApplay scene;
    // Each pair is an output and its signal. Output 9 does not exist and is skipped, output 1 goes
    // from 10 to 11 through its second pair, output 2 gets 20, and output 3 is not named and drops
    // from 77 to 0.
    scene.videoMatrix = {{1, 10}, {9, 90}, {1, 11}, {2, 20}};
    observer.responseData(server_send2host_applymatrixvideoscene, &scene, 0);
    QCOMPARE(applied.count(), 1);
    std::vector<sVideoMatrixInfo> pairs;
    data.getVideoMatrixInfo(pairs);
    // The manager's node order stays; the output not named is cleared; the later pair wins.
    QCOMPARE(int(pairs.size()), 3);
    QCOMPARE(pairs[0].decoderID, qint64(3));
    QCOMPARE(pairs[0].signalID, qint64(0));
    QCOMPARE(pairs[1].signalID, qint64(11));
    QCOMPARE(pairs[2].signalID, qint64(20));

    // A scene without pairs is valid and clears the outputs, instead of being taken for a reply
    // with nothing to do.
    scene.videoMatrix.clear();
    observer.responseData(server_send2host_applymatrixvideoscene, &scene, 0);
    QCOMPARE(data.GetBindSignalID(1), qint64(0));
    QCOMPARE(data.GetBindSignalID(2), qint64(0));
}

void tst_settingsdata::matrixLookups()
{
    CMatrixManageWidgetData data;
    // The last value of the record is the bound signal, as the lookup below shows by returning 8.
    data.addVideoMatrixNode({5, "10.0.0.5", "Out1", 0, true, 8});
    QCOMPARE(data.getVideoMatrixNodeName(5), QStringLiteral("Out1 (10.0.0.5)"));
    QCOMPARE(data.getVideoMatrixNodeName(6), QString());
    QCOMPARE(data.GetBindSignalID(5), qint64(8));
    // An output that is not stored gives 0, the same as a stored output without a signal.
    QCOMPARE(data.GetBindSignalID(6), qint64(0));
    data.resetVideoMatrixInfo();
    QCOMPARE(data.GetBindSignalID(5), qint64(0));
}

// Checks what is removed from a received seat before it is stored, since the manager may send
// cells that do not fit the grid or have no decoder.
void tst_settingsdata::receivedSeatKeepsOnlyBoundCellsInItsGrid()
{
    CSeatSettingWidgetData data;
    CSeatSettingObserver observer(&data);
    sSeatAllInfo seat;
    seat.seatID = 1;
    seat.seatName = "s";
    seat.rowCount = 2;
    seat.colCount = 2;
    // Pairs of decoder and cell index, for a grid of 2 by 2 with indexes 0 to 3. Kept are {7, 0}
    // and {6, 3}; {0, 1} has no decoder, and 4 and -1 lie outside the grid.
    seat.vSeatDecoderInfo = {{7, 0}, {0, 1}, {9, 4}, {8, -1}, {6, 3}};
    sSeatAllInfo again = seat; // the same seat listed twice
    // Both cells are valid by themselves, but index 0 is already bound in the first entry of this
    // seat, so only {4, 2} remains.
    again.vSeatDecoderInfo = {{5, 0}, {4, 2}};
    sSeatAllInfoList reply;
    reply.vSeatAllInfoList = {seat, again};
    observer.responseData(server_send2host_seatsInfo, &reply, 0);
    const std::vector<sSeatAllInfo> seats = data.getSeatAllInfo();
    // The repeated seat is not merged or dropped; both entries stay in the list.
    QCOMPARE(int(seats.size()), 2);
    QCOMPARE(seats[0].vSeatDecoderInfo, (std::vector<sSeatDecoderInfo>{{7, 0}, {6, 3}}));
    QCOMPARE(seats[1].vSeatDecoderInfo, (std::vector<sSeatDecoderInfo>{{4, 2}}));
    sSeatAllInfo saved;
    // The backup is looked up by seat id, finds the first of the two entries, and holds the
    // cleaned cells and not those received.
    QVERIFY(data.getBackupSeatInfo(1, saved));
    QCOMPARE(saved.vSeatDecoderInfo, seats[0].vSeatDecoderInfo);
}

void tst_settingsdata::seatChangeTest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("cells"); // decoder, index pairs
    QTest::addColumn<bool>("changed");
    // Reads as {7, 0}, {0, 1}, {0, 2}. Cells with decoder 0 do not count, so this equals the
    // stored seat, which lists only {7, 0}.
    QTest::newRow("unchanged, extra empty cells") << "Seat" << 2 << QList<int>{7, 0, 0, 1, 0, 2} << false;
    QTest::newRow("name changed in case only") << "seat" << 2 << QList<int>{7, 0} << true;
    QTest::newRow("rows changed") << "Seat" << 3 << QList<int>{7, 0} << true;
    QTest::newRow("cell moved") << "Seat" << 2 << QList<int>{7, 1} << true;
    // The cell is still listed but has decoder 0, so the stored binding of decoder 7 is missing
    // and the seat has changed.
    QTest::newRow("cell unbound") << "Seat" << 2 << QList<int>{0, 0} << true;
}

void tst_settingsdata::seatChangeTest()
{
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(QList<int>, cells);
    QFETCH(bool, changed);
    CSeatSettingWidgetData data;
    sSeatAllInfo seat;
    seat.seatID = 4;
    seat.seatName = "Seat";
    seat.rowCount = 2;
    seat.colCount = 2;
    seat.vSeatDecoderInfo = {{7, 0}};
    data.addSeatAllInfo(seat);
    // Starts equal to the stored seat, so a difference can come only from the fields set by the
    // data row.
    sSeatAllInfo edited = seat;
    edited.seatName = name.toStdString();
    edited.rowCount = rows;
    edited.vSeatDecoderInfo.clear();
    // Two numbers at a time make one cell; the bound i + 1 keeps an odd number at the end from
    // being read as half a pair.
    for (int i = 0; i + 1 < cells.size(); i += 2)
        edited.vSeatDecoderInfo.push_back({cells[i], cells[i + 1]});
    QCOMPARE(data.IsChangedSeatInfo(edited), changed);

    // The contents are equal but the id is not stored. With nothing to compare against, the seat
    // counts as changed.
    sSeatAllInfo unknown = seat;
    unknown.seatID = 5;
    QVERIFY(data.IsChangedSeatInfo(unknown));

    // Layout edits stay in the working copy until restored.
    data.setSeatLayout(4, 1, 3);
    QSize layout;
    QVERIFY(data.GetSeatLayout(4, layout));
    QCOMPARE(layout, QSize(1, 3));
    // The new layout of 1 by 3 has indexes 0 to 2, so cell 2 is now there.
    QVERIFY(data.IndexExist(4, 2));
    // There is no seat 0, so this must do nothing, above all not touch seat 4, whose layout is
    // read next.
    data.setSeatLayout(0, 5, 5);
    data.RestoreCurSeatData(4);
    QVERIFY(data.GetSeatLayout(4, layout));
    QCOMPARE(layout, QSize(2, 2));
    // Index 2 would fit the restored 2 by 2 grid, yet it does not exist: the restored seat lists
    // only cell 0. The answer therefore does not follow from the grid size alone.
    QVERIFY(!data.IndexExist(4, 2));
}

void tst_settingsdata::transferDecoderMovesOneNodeEachWay_data()
{
    // toUse leaves the free list for the used one and toFree goes the other way. A moved node is
    // appended and not sorted in: moving 5 and 3 turns used 3, 8 into 8, 5 and free 5, 6 into 6,
    // 3.
    QTest::addColumn<qint64>("toUse");
    QTest::addColumn<qint64>("toFree");
    QTest::addColumn<std::vector<qint64>>("used");
    QTest::addColumn<std::vector<qint64>>("free");
    // Before: used 3, 8; free 5, 6.
    QTest::newRow("both ways") << qint64(5) << qint64(3) << std::vector<qint64>{8, 5} << std::vector<qint64>{6, 3};
    // A 0 stands for no node in that direction, so 5 moves alone to the end of the used list.
    QTest::newRow("only to used") << qint64(5) << qint64(0) << std::vector<qint64>{3, 8, 5} << std::vector<qint64>{6};
    // A negative id means no node as well, and only 8 moves back.
    QTest::newRow("only back to free") << qint64(-1) << qint64(8) << std::vector<qint64>{3} << std::vector<qint64>{5, 6, 8};
    // Node 3 is already used and node 5 already free. An id is looked up only in the list it
    // should leave, so nothing is moved or doubled.
    QTest::newRow("ids not in the named list") << qint64(3) << qint64(5) << std::vector<qint64>{3, 8} << std::vector<qint64>{5, 6};
}

void tst_settingsdata::transferDecoderMovesOneNodeEachWay()
{
    QFETCH(qint64, toUse);
    QFETCH(qint64, toFree);
    QFETCH(std::vector<qint64>, used);
    QFETCH(std::vector<qint64>, free);
    CSeatSettingWidgetData seats;
    CSpliceSettingsWidgetData splice;
    sNodeListInfo nodes;
    nodes.vUsedNode = {node(8, "n8"), node(3, "n3")};
    nodes.vNotusedNode = {node(6, "n6"), node(5, "n5")};
    // Given out of name order, so the later comparison starts from sorted lists only if
    // replaceNodes() sorts them.
    seats.replaceNodes(nodes); // sorted by name: used 3, 8; free 5, 6
    splice.replaceNodes(nodes);
    seats.transferDecoder(toUse, toFree);
    splice.transferDecoder(toUse, toFree);
    // The seat page and the screen group page keep separate lists, and both must follow the same
    // move rule.
    for (const sNodeListInfo& after : {seats.getNodeList(), splice.getNodeList()}) {
        QCOMPARE(ids(after.vUsedNode), used);
        QCOMPARE(ids(after.vNotusedNode), free);
    }
    // Releasing a used node also puts it at the end of the free list. In the row that moves both
    // ways, 8 is released and the free list 6, 3 becomes 6, 3, 8.
    seats.deleteSingleUsedDecoderBind(used.front());
    QCOMPARE(ids(seats.getNodeList().vNotusedNode).back(), used.front());
}

void tst_settingsdata::nodeListModelsFilterAndDrag()
{
    CSeatSettingWidgetData seats;
    sSeatAllInfo seat;
    seat.seatID = 1;
    seat.seatName = "Desk";
    seat.rowCount = 1;
    seat.colCount = 2;
    // Binds decoder 3 to the seat, which is where the node list later gets the name "Desk" from.
    seat.vSeatDecoderInfo = {{3, 1}};
    seats.addSeatAllInfo(seat);
    sNodeListInfo nodes;
    nodes.vUsedNode = {node(3, "Out3", "127.0.0.3")};
    nodes.vNotusedNode = {node(5, "Out5"), node(6, "In6")};
    seats.replaceNodes(nodes);
    // One filter text serves both lists: "In6" drops out of the free nodes and "Out3" stays among
    // the used ones.
    QVERIFY(seats.updateNodeListModel(QStringLiteral("Out")));
    QCOMPARE(rowTexts(seats.getUnusedNodeModel()), QStringList{"Out5"});
    QCOMPARE(rowTexts(seats.getUsedNodeModel()), QStringList{"Out3"});
    // Only a free node may be dragged; one already in use stays where it is bound.
    QVERIFY(seats.getUnusedNodeModel()->item(0)->isDragEnabled());
    QVERIFY(!seats.getUsedNodeModel()->item(0)->isDragEnabled());
    const sListInfo used = seats.getUsedNodeModel()->item(0)->data(ItemIdRole).value<sListInfo>();
    QCOMPARE(used.groupName, std::string("Desk"));
    QCOMPARE(used.itemIP, std::string("127.0.0.3"));
    // False means that neither list has a match, so a page can tell an empty result from a filled
    // one.
    QVERIFY(!seats.updateNodeListModel(QStringLiteral("none")));

    CSpliceSettingsWidgetData splice;
    sNodeBasicInfo free = node(5, "Out5");
    free.model = E_KorvN1;
    splice.addUnusedNodeInfo(free);
    QVERIFY(splice.updateNodeListModel(QString()));
    QCOMPARE(splice.getUnusedNodeModel()->item(0)->text(), QStringLiteral("Out5"));
    const sListInfo info = splice.getUnusedNodeModel()->item(0)->data(ItemIdRole).value<sListInfo>();
    // The visible text is the name alone, while the name in the item data has the model name added
    // after a space. Code that needs the plain name must not take it from itemName.
    QCOMPARE(QString::fromStdString(info.itemName), QStringLiteral("Out5 ") + GetNodeModelName(E_KorvN1));
}

void tst_settingsdata::groupWithoutChannelsGetsAnEvenGridFromOne()
{
    CSpliceSettingsWidgetData data;
    CSpliceSettingsObserver observer(&data);
    QSignalSpy spy(&observer, &CSpliceSettingsObserver::layoutDataBack);
    sScrnLayoutInfo wall;
    wall.scrnID = 1;
    wall.scrnName = "wall";
    wall.scrnWidth = 3840;
    wall.scrnHeight = 2160;
    wall.rowCount = 2;
    wall.colCount = 3;
    // One row of three columns on a width of 1000, which does not divide evenly and so shows the
    // rounding.
    sScrnLayoutInfo narrow = wall;
    narrow.scrnID = 2;
    narrow.scrnName = "narrow";
    narrow.scrnWidth = 1000;
    narrow.rowCount = 1;
    sScrnLayoutInfo bound = wall;
    bound.scrnID = 3;
    bound.scrnName = "bound";
    sChannelInfo own;
    own.index = 1;
    own.decoderID = 44;
    // This group brings a channel of its own, so no grid may be made for it, although 2 by 3 would
    // call for six channels.
    bound.vChannelInfo = {own};
    sScrnLayoutInfoList reply;
    reply.vScrnLayoutInfoList = {wall, narrow, bound};
    observer.responseData(server_send2host_get_scrnlayout, &reply, 0);
    QCOMPARE(spy.count(), 1);

    sScrnLayoutInfo got;
    QVERIFY(data.getScrnGroup(got, 1));
    // Two rows of three give six channels, numbered from 1 and not from 0, each without a decoder,
    // which is written as -1.
    QCOMPARE(int(got.vChannelInfo.size()), 6);
    const sChannelInfo& last = got.vChannelInfo.back();
    QCOMPARE(got.vChannelInfo.front().index, 1);
    QCOMPARE(last.index, 6);
    QCOMPARE(last.decoderID, qint64(-1));
    // A channel is 3840 / 3 = 1280 wide and 2160 / 2 = 1080 high. The sixth is in the last column
    // of the second row, so x is 2 * 1280 = 2560 and y is 1080.
    QCOMPARE(last.x, 2560.0);
    QCOMPARE(last.y, 1080.0);
    QCOMPARE(last.w, 1280.0);
    QCOMPARE(last.h, 1080.0);
    QVERIFY(data.getScrnGroup(got, 2));
    // 1000 / 3 is cut to 333, so the channels start at 0, 333 and 666 and end at 999; the last
    // pixel column is not given to any channel.
    QCOMPARE(got.vChannelInfo[1].x, 333.0);
    QCOMPARE(got.vChannelInfo[2].x, 666.0);
    QCOMPARE(got.vChannelInfo[2].w, 333.0);
    QVERIFY(data.getScrnGroup(got, 3));
    QCOMPARE(int(got.vChannelInfo.size()), 1); // channels that came with the group stay
    QVERIFY(data.scrnHasBindDecoder(3));
    // Generated channels carry decoder -1, which must not be taken for a binding.
    QVERIFY(!data.scrnHasBindDecoder(1));
    QCOMPARE(QString::fromStdString(data.GetNodeScrnName(44)), QStringLiteral("bound"));
    // An unknown group gives -1 as its type, so that value has to be tested before the type is
    // used.
    QCOMPARE(data.getScrnType(9), -1);

    // Without rows there is no height to divide by; the result is an empty list.
    sScrnLayoutInfo empty = wall;
    empty.rowCount = 0;
    QVERIFY(CSpliceSettingsWidgetData::evenGridChannels(empty).empty());
}

// Screen groups break ties the other way round from the matrix scenes, which keep the reply order
// for equal names.
void tst_settingsdata::equalNamesEndInReverseReplyOrder()
{
    CSpliceSettingsWidgetData data;
    CSpliceSettingsObserver observer(&data);
    sScrnLayoutInfo a;
    a.scrnID = 1;
    a.scrnName = "same";
    sScrnLayoutInfo b = a;
    b.scrnID = 2;
    sScrnLayoutInfo c = a;
    c.scrnID = 3;
    c.scrnName = "alpha";
    sScrnLayoutInfoList reply;
    // Sorted, "alpha" comes first, followed by the two named "same" with the later one in front,
    // so the ids read 3, 2, 1.
    reply.vScrnLayoutInfoList = {a, b, c};
    observer.responseData(server_send2host_get_scrnlayout, &reply, 0);
    const std::vector<sScrnLayoutInfo> groups = data.getAllScrnGroup();
    QCOMPARE(groups[0].scrnID, qint64(3));
    QCOMPARE(groups[1].scrnID, qint64(2));
    QCOMPARE(groups[2].scrnID, qint64(1));

    // The job's bookkeeping keeps the stored order.
    sScrnLayoutInfo renamed = a;
    renamed.scrnName = "aaa";
    QVERIFY(data.saveScrnGroup(renamed));
    // "aaa" would belong at the front, but saving replaces the group in its place and does not
    // sort again. The next reply does.
    QCOMPARE(data.getScrnNameList(), (QStringList{"alpha", "same", "aaa"}));
    sScrnLayoutInfo unknown = a;
    unknown.scrnID = 9;
    // Saving only updates a stored group; an unknown id is refused and not added. Adding takes
    // createScrnGroup(), which raises the count from 3 to 4.
    QVERIFY(!data.saveScrnGroup(unknown));
    data.createScrnGroup(unknown);
    QCOMPARE(data.GetScrnCount(), 4);
    QVERIFY(data.scrnIsExist(9));
}

void tst_settingsdata::defaultNames_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<QString>("userName");
    // The lowest free number is taken, not the one after the highest: with 001 and 003 in use the
    // answer is 002.
    QTest::newRow("gap at 2") << QStringList{"屏组001", "屏组003", "USER001", "USER003"} << "屏组002" << "USER002";
    QTest::newRow("first two taken") << QStringList{"屏组001", "屏组002", "USER001", "USER002"} << "屏组003" << "USER003";
    // The search begins at 001 even when a later number is in use.
    QTest::newRow("only the second taken") << QStringList{"屏组002", "USER002"} << "屏组001" << "USER001";
    QTest::newRow("nothing taken") << QStringList{} << "屏组001" << "USER001";
}

void tst_settingsdata::defaultNames()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, groupName);
    QFETCH(QString, userName);
    CSpliceSettingsWidgetData groups;
    CUserManageWidgetData users;
    qint64 id = 1;
    // Each name goes into both objects, so each also sees names with the other prefix, which must
    // not use up a number.
    for (const QString& name : taken) {
        sScrnLayoutInfo group;
        group.scrnID = id;
        group.scrnType = int(id % 2); // every type counts
        group.scrnName = name.toStdString();
        groups.createScrnGroup(group);
        // The id is raised only here, after the group has taken it, so group and user share it and
        // the next name gets a new one.
        users.AddUserInfo(user(id++, name.toStdString()));
    }
    QCOMPARE(groups.genDefScrnName(), groupName);
    QCOMPARE(users.GetDefaultUserName(), userName);
}

void tst_settingsdata::nodeRepliesReachBothPages()
{
    CSeatSettingWidgetData seats;
    CSpliceSettingsWidgetData splice;
    CSeatSettingObserver seatObserver(&seats);
    CSpliceSettingsObserver spliceObserver(&splice);
    QSignalSpy seatSpy(&seatObserver, &CSeatSettingObserver::seatNodeDataBack);
    QSignalSpy spliceSpy(&spliceObserver, &CSpliceSettingsObserver::spliceNodeDataBack);
    sNodeListInfo nodes;
    nodes.vNotusedNode = {node(2, "b"), node(1, "a")};
    // Both observers answer to the same reply code and each fills its own data object, so the
    // record passed to the first must still be intact for the second.
    for (IObserver* observer : std::initializer_list<IObserver*>{&seatObserver, &spliceObserver})
        observer->responseData(server_send2host_get_used_unused_node, &nodes, 0);
    QCOMPARE(seatSpy.count(), 1);
    QCOMPARE(spliceSpy.count(), 1);
    QCOMPARE(ids(seats.getNodeList().vNotusedNode), (std::vector<qint64>{1, 2}));
    QCOMPARE(ids(splice.getNodeList().vNotusedNode), (std::vector<qint64>{1, 2}));
    // This address is the default of node(); an unknown decoder gives an empty string instead of
    // an error.
    QCOMPARE(seats.getDecoderIp(2), std::string("127.0.0.2"));
    QCOMPARE(seats.getDecoderIp(7), std::string());
}

void tst_settingsdata::userNamesAndRoles()
{
    CUserManageWidgetData data;
    CUserManageObserver observer(&data);
    QSignalSpy single(&observer, &CUserManageObserver::SigSingleUserDataBack);
    QSignalSpy rights(&observer, &CUserManageObserver::SigRightsDataBack);
    // With no user stored, even "admin" is accepted. Once others are stored, it counts as taken
    // although no stored user has that name.
    QVERIFY(!data.CheckUserDuplicateName(1, QStringLiteral("admin"))); // no other user yet
    data.AddUserInfo(user(1, "ann", e_manager));
    data.AddUserInfo(user(2, "bob"));
    // A user's own name is no duplicate for that user, so saving without a rename passes; the same
    // name under id 2 is refused.
    QVERIFY(!data.CheckUserDuplicateName(1, QStringLiteral("ann")));
    QVERIFY(data.CheckUserDuplicateName(2, QStringLiteral("ann")));
    QVERIFY(data.CheckUserDuplicateName(1, QStringLiteral("admin")));
    QVERIFY(!data.CheckUserDuplicateName(1, QStringLiteral("Ann")));
    QCOMPARE(data.GetUserRole(1), int(e_manager));
    // An unknown user gives -1, and not 0, which would be a role with every right.
    QCOMPARE(data.GetUserRole(9), -1);

    // The second argument is a state code and not a flag: 2 disables the user and 1 enables it.
    data.SetUserEnable(2, 2);
    sUserAllProfile got;
    QVERIFY(data.GetSingleUserAllData(got, 2));
    QCOMPARE(got.basicInfo.state, int(e_user_disable));
    data.SetUserEnable(2, 1);
    QVERIFY(data.GetSingleUserAllData(got, 2));
    QCOMPARE(got.basicInfo.state, int(e_user_enable));

    // The reply replaces the stored record with the same id, so user 2 is called "bobby" from here
    // on.
    sUserAllProfile changed = user(2, "bobby");
    observer.responseData(server_send2host_getSingleUserInfo, &changed, 0);
    QCOMPARE(single.count(), 1);
    sUserAllProfile stranger = user(7, "x");
    observer.responseData(server_send2host_getSingleUserInfo, &stranger, 0);
    QCOMPARE(single.count(), 1); // a user not stored is dropped
    QVERIFY(data.GetSingleUserAllData(got, 2));
    QCOMPARE(got.basicInfo.username, std::string("bobby"));

    UserRights catalogue;
    catalogue.vScrnRights = {sScrnRights{4, "wall", e_read_only}};
    observer.responseData(server_send2host_getRightsInfo, &catalogue, 0);
    QCOMPARE(rights.count(), 1);
    sUserAllProfile fresh = user(0, "new");
    // Fills the rights from the catalogue into the new user and leaves the name already set
    // untouched.
    data.GetAddUserInfo(fresh);
    QCOMPARE(int(fresh.vScrnRights.size()), 1);
    QCOMPARE(fresh.basicInfo.username, std::string("new"));
}

void tst_settingsdata::ownPasswordIsComparedWithThisSession()
{
    CConfig* config = CConfig::getInstance();
    sManagerLoginInfo login;
    login.userID = 42;
    // Makes 42 the logged-in user; the password check depends on this id and on the session
    // password set next.
    config->setLoginInfo(login);
    config->setSessionPassword(QStringLiteral("session-pw"));
    // A remembered account with another password must not be taken for this session.
    sLoginInfo remembered;
    remembered.userName = "someone";
    remembered.password = "remembered-pw";
    config->addUpdateUserInfo(remembered);

    CUserManageWidgetData data;
    QVERIFY(!data.CurUserPswIsChanged(42, QStringLiteral("session-pw")));
    QVERIFY(data.CurUserPswIsChanged(42, QStringLiteral("remembered-pw")));
    // For a user other than the logged-in one there is no password to compare with, so the answer
    // is false whatever the text. It does not mean that the password matches.
    QVERIFY(!data.CurUserPswIsChanged(43, QStringLiteral("anything")));
}

// One thread keeps refilling the seats while this one counts them and builds the model, so the
// list has to be replaced in one step under the readers.
void tst_settingsdata::refillOnSocketThreadWhileGuiReads()
{
    CSeatSettingWidgetData data;
    CSeatSettingObserver observer(&data);
    sSeatAllInfoList reply;
    for (int i = 0; i < 200; ++i) {
        sSeatAllInfo seat;
        seat.seatID = i + 1;
        seat.seatName = "seat" + std::to_string(i);
        seat.rowCount = 2;
        seat.colCount = 2;
        seat.vSeatDecoderInfo = {{i + 1, 0}};
        reply.vSeatAllInfoList.push_back(seat);
    }
    std::atomic<bool> stop{false};
    // The lambda holds references to locals of this function, so the thread has to be joined
    // before they go out of scope.
    std::thread socketThread([&] {
        while (!stop.load())
            observer.responseData(server_send2host_seatsInfo, &reply, 0);
    });
    // Every read sees either nothing or the whole reply, never a half list.
    for (int i = 0; i < 300; ++i) {
        // Read once into a variable: two calls could fall on either side of the first refill and
        // would not judge the same value.
        const int count = data.GetSeatCount();
        QVERIFY(count == 0 || count == 200);
        // The model is rebuilt on this thread and the socket thread fills only the plain list, as
        // Qt item models must not be changed from a second thread while in use.
        data.updateSeatListModel();
        QVERIFY(data.getSeatModel()->rowCount() == 0 || data.getSeatModel()->rowCount() == 200);
    }
    // The flag has to be set before the join, or the loop in the thread would not end and the join
    // would wait forever.
    stop = true;
    socketThread.join();
}

// Unlike the observer tests this needs more than a core application, since it works with the item
// models of the pages.
QTEST_MAIN(tst_settingsdata)
#include "tst_settingsdata.moc"
