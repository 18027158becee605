// Reply envelope, fan-out order and the decoders of the link's own codes
// (13001 login, 21000 sync push, 202/10201 picture upload, 9000 link lost),
// driven through the real dispatcher.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "net/cdataanswer.h"
#include "net/parse/cjsonreader.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"

#include <QtTest>

namespace {

// One call as an observer saw it. Only the presence of the record is noted here; its contents are
// copied into the Recorder.
struct Call
{
    int cmd = 0;
    bool hasRecord = false;
    int res = 0;
    QString who;
};

// Records every call, in one shared order for all recorders.
class Recorder : public IObserver
{
public:
    // The log is borrowed, not owned. All recorders append to the same list, which is how the
    // order between them becomes visible, so it must outlive them.
    Recorder(const QString& name, QList<Call>* log) : m_name(name), m_log(log) {}
    void responseData(int cmd, void* pData, int res) override
    {
        // Logged before the null check, so calls that carry only a result are counted as well.
        m_log->append({cmd, pData != nullptr, res, m_name});
        if (!pData)
            return;
        // The code alone tells which type stands behind the void pointer. The record is copied so
        // that it can be compared after the dispatch is over; for other codes only the call is
        // logged.
        if (cmd == server_send2host_login)
            login = *static_cast<sManagerLoginInfo*>(pData);
        else if (cmd == server_send2host_syncCommand)
            sync = *static_cast<sSyncCmdType*>(pData);
        else if (cmd == host_pic_send_append_packet)
            repack = *static_cast<PicRepackInfo*>(pData);
    }
    // The latest record of each kind. Clearing the log does not reset these.
    sManagerLoginInfo login;
    sSyncCmdType sync;
    PicRepackInfo repack;

private:
    QString m_name;
    QList<Call>* m_log;
};

// Hands one reply to the dispatcher as if it had come off the link. The pack only points into the
// body, and the tests look at the log right after the call, so the observers must have been called
// by the time parseData returns.
void dispatch(CDataAnswer& answer, int code, const QByteArray& body)
{
    sCmdPack pack;
    pack.cmdType = code;
    // An empty body goes in as a null pointer with length 0, so the "empty" rows test the
    // dispatcher's handling of null as well.
    pack.pBuf = body.isEmpty() ? nullptr : body.constData();
    pack.bufLen = size_t(body.size());
    answer.parseData(pack);
}

} // namespace

// Lets QList<int> be a test data column. The macro has to stand at global scope, hence its place
// after the unnamed namespace.
Q_DECLARE_METATYPE(QList<int>)

class TestDispatch : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each starts
    // with new recorders and an empty log.
    void init();
    void cleanup();

    void envelope_data();
    void envelope();
    void login_data();
    void login();
    void syncPush();
    void pictureMessages();
    void linkLost();
    void unknownCodesNotifyNobody();
    void unreadableBodyIsWarnedOnce_data();
    void unreadableBodyIsWarnedOnce();

private:
    // Lives through all tests and rows, unlike the recorders, so anything it remembers between
    // replies carries over.
    CDataAnswer m_answer;
    QList<Call> m_log;
    Recorder* m_first = nullptr;
    Recorder* m_second = nullptr;
    Recorder* m_waiter = nullptr;
    IObserver* m_savedSync = nullptr;
};

void TestDispatch::init()
{
    m_log.clear();
    m_first = new Recorder("first", &m_log);
    m_second = new Recorder("second", &m_log);
    m_waiter = new Recorder("waiter", &m_log);
    CObserverContainer& registry = CObserverContainer::getInstance();
    // Read before it is replaced below, so that cleanup can put the previous waiter back.
    m_savedSync = registry.getSyncObserver();
    // The order of registration is the order the tests expect in the log: "first", then "second",
    // with the waiter after both.
    registry.addObserver(m_first);
    registry.addObserver(m_second);
    registry.setSyncObserver(m_waiter);
}

void TestDispatch::cleanup()
{
    CObserverContainer& registry = CObserverContainer::getInstance();
    // The registry was given raw pointers, so the recorders are taken out, and the old waiter put
    // back, before they are deleted.
    registry.removeObserver(m_first);
    registry.removeObserver(m_second);
    registry.setSyncObserver(m_savedSync);
    delete m_first;
    delete m_second;
    delete m_waiter;
}

// Who is called, with a record or not, and with which result.
void TestDispatch::envelope_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("observersCalled");
    QTest::addColumn<bool>("waiterCalled");
    QTest::addColumn<int>("res");

    QTest::newRow("res 0 with data: observers, then the waiter")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"userID":7,"role":2}})") << true << true << 0;
    QTest::newRow("res 3 without data: the waiter only") << QByteArray(R"({"res":3})") << false << true << 3;
    // A record in the reply does not help when res is not 0: the observers are left out and the
    // waiter gets the result without it.
    QTest::newRow("res 2 with data: the waiter only")
        << QByteArray(R"({"res":2,"data":{"loginStatus":0}})") << false << true << 2;
    // A body without a usable res is reported as -1, so whoever waits for the reply still learns
    // that it has come.
    QTest::newRow("no res: the waiter, unreadable") << QByteArray(R"({"data":{"loginStatus":0}})") << false << true << -1;
    QTest::newRow("res null: the waiter, unreadable") << QByteArray(R"({"res":null})") << false << true << -1;
    QTest::newRow("res as string: failure, never success") << QByteArray(R"({"res":"0"})") << false << true << -1;
    QTest::newRow("res as true: failure") << QByteArray(R"({"res":true})") << false << true << -1;
    QTest::newRow("res 1.5: failure") << QByteArray(R"({"res":1.5})") << false << true << -1;
    // 4294967296 is 2 to the power of 32. Cut to 32 bits it would become 0 and turn a broken reply
    // into a success.
    QTest::newRow("res beyond 32 bits: failure") << QByteArray(R"({"res":4294967296})") << false << true << -1;
    QTest::newRow("invalid JSON: the waiter, unreadable") << QByteArray("{\"res\":0,") << false << true << -1;
    QTest::newRow("empty body: the waiter, unreadable") << QByteArray() << false << true << -1;
    QTest::newRow("JSON array: the waiter, unreadable") << QByteArray("[0]") << false << true << -1;
}

void TestDispatch::envelope()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, observersCalled);
    QFETCH(bool, waiterCalled);
    QFETCH(int, res);

    dispatch(m_answer, server_send2host_login, body);

    QList<Call> expected;
    if (observersCalled) {
        expected.append({server_send2host_login, true, res, "first"});
        expected.append({server_send2host_login, true, res, "second"});
    }
    // The waiter gets a record exactly when the observers do, so observersCalled also serves as
    // its expected hasRecord.
    if (waiterCalled)
        expected.append({server_send2host_login, observersCalled, res, "waiter"});
    // Compared first because a mismatch leaves the function, which keeps at(i) below within the
    // log.
    QCOMPARE(m_log.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(m_log.at(i).who, expected.at(i).who);
        QCOMPARE(m_log.at(i).cmd, expected.at(i).cmd);
        QCOMPARE(m_log.at(i).hasRecord, expected.at(i).hasRecord);
        QCOMPARE(m_log.at(i).res, expected.at(i).res);
    }
}

void TestDispatch::login_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("loginStatus");
    QTest::addColumn<qint64>("userID");
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<int>>("rights"); // ten rights, then loginRights as 0/1

    // What a login record holds when the reply brings no rights: the ten rights are 0, but
    // loginRights is 1.
    const QList<int> defaults{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // The values alternate between 1 and 2, so two neighbouring rights mixed up by the decoder
    // would show, and loginRights is the opposite of its default.
    QTest::newRow("full reply")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"userID":4242,"role":1,"KorvaneResRights":{
            "scrnRights":1,"matrixRights":2,"centerCtrlRights":1,"ipcCtrlRights":2,"signalRights":1,
            "IPCRights":2,"scrnCtrlRights":1,"kvmCtrlRights":2,"permissionRights":1,"deviceStatusRights":2,
            "loginRights":false}}})")
        << 0 << qint64(4242) << 1 << QList<int>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 0};
    // Each status passes through unchanged. The res is 0 in all of them, so a refused login also
    // reaches the observers, and they have to look at loginStatus.
    for (int status : {0, 1, 2, 3, 4}) {
        QTest::addRow("login status %d", status)
            << QByteArray(R"({"res":0,"data":{"loginStatus":)" + QByteArray::number(status) + R"(,"userID":1,"role":2}})")
            << status << qint64(1) << 2 << defaults;
    }
    QTest::newRow("no data: failed login, operator")
        << QByteArray(R"({"res":0})") << int(login_failed) << qint64(0) << int(e_operator) << defaults;
    QTest::newRow("data not an object: failed login")
        << QByteArray(R"({"res":0,"data":[1,2]})") << int(login_failed) << qint64(0) << int(e_operator) << defaults;
    // Role 0 means root, so it must not leak out of a reply that has no valid status. The userID 3
    // is dropped with it.
    QTest::newRow("no loginStatus: failed login, role never root")
        << QByteArray(R"({"res":0,"data":{"userID":3,"role":0}})") << int(login_failed) << qint64(0) << int(e_operator)
        << defaults;
    QTest::newRow("loginStatus as text: failed login")
        << QByteArray(R"({"res":0,"data":{"loginStatus":"0","role":1}})") << int(login_failed) << qint64(0)
        << int(e_operator) << defaults;
    // Cut to a whole number, 0.5 would become 0, which is the status of a successful login.
    QTest::newRow("loginStatus 0.5: failed login")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0.5}})") << int(login_failed) << qint64(0) << int(e_operator)
        << defaults;
    QTest::newRow("missing role: operator, not root")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"userID":9}})") << 0 << qint64(9) << int(e_operator)
        << defaults;
    QTest::newRow("role as text: operator, not root")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"role":"0"}})") << 0 << qint64(0) << int(e_operator)
        << defaults;
    QTest::newRow("role 0 given: root")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"role":0}})") << 0 << qint64(0) << int(e_root_user)
        << defaults;
    // Unlike loginStatus, a fractional userID is not refused: 12.9 becomes 12.
    QTest::newRow("fractional userID is truncated")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"userID":12.9,"role":3}})") << 0 << qint64(12) << 3
        << defaults;
    // Once one right is given, the missing ones read as 0 or false, so loginRights falls to 0 here
    // although its default is 1.
    QTest::newRow("partial rights: missing ones 0, loginRights false")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"role":3,"KorvaneResRights":{"matrixRights":2}}})") << 0
        << qint64(0) << 3 << QList<int>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // An object without any key counts as no rights at all, so loginRights stays 1, unlike in the
    // row above.
    QTest::newRow("empty rights object keeps the defaults")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"role":3,"KorvaneResRights":{}}})") << 0 << qint64(0) << 3
        << defaults;
    QTest::newRow("rights not an object keep the defaults")
        << QByteArray(R"({"res":0,"data":{"loginStatus":0,"role":3,"KorvaneResRights":5}})") << 0 << qint64(0) << 3
        << defaults;
}

void TestDispatch::login()
{
    QFETCH(QByteArray, body);
    QFETCH(int, loginStatus);
    QFETCH(qint64, userID);
    QFETCH(int, role);
    QFETCH(QList<int>, rights);

    dispatch(m_answer, server_send2host_login, body);
    // Every row has res 0, so both observers and the waiter are called even where the data is
    // missing or unusable.
    QCOMPARE(m_log.size(), 3);
    QCOMPARE(m_log.last().who, QString("waiter"));
    QCOMPARE(m_log.last().res, 0);

    const sManagerLoginInfo& info = m_first->login;
    QCOMPARE(info.loginStatus, loginStatus);
    QCOMPARE(info.userID, userID);
    QCOMPARE(info.role, role);
    const KorvaneRights& r = info.moduleRights;
    // Must list the rights in the same order as the "rights" column, with loginRights turned into
    // 0 or 1 at the end.
    const QList<int> got{r.scrnRights,     r.matrixRights,   r.centerCtrlRights, r.ipcCtrlRights,
                         r.signalRights,   r.IPCRights,      r.scrnCtrlRights,   r.kvmCtrlRights,
                         r.permissionRights, r.deviceStatusRights, r.loginRights ? 1 : 0};
    QCOMPARE(got, rights);
}

void TestDispatch::syncPush()
{
    dispatch(m_answer, server_send2host_syncCommand, R"({"res":0,"data":{"syncType":1506,"scrnID":12}})");
    QCOMPARE(m_log.size(), 3);
    QCOMPARE(m_first->sync.syncType, 1506);
    QCOMPARE(m_first->sync.scrnID, qint64(12));

    m_log.clear();
    // The recorders still hold scrnID 12 from the first push, so the 0 below shows that a missing
    // scrnID is written as 0 and not left over.
    dispatch(m_answer, server_send2host_syncCommand, R"({"res":0,"data":{"syncType":506}})");
    QCOMPARE(m_second->sync.syncType, 506);
    QCOMPARE(m_second->sync.scrnID, qint64(0));

    m_log.clear();
    dispatch(m_answer, server_send2host_syncCommand, R"({"res":5})");
    QCOMPARE(m_log.size(), 1);
    QCOMPARE(m_log.first().who, QString("waiter"));
    QCOMPARE(m_log.first().res, 5);
}

void TestDispatch::pictureMessages()
{
    // Code 202 has no envelope: its fields stand at the top level and there is no res, yet all
    // three recorders are called.
    dispatch(m_answer, host_pic_send_append_packet,
             R"({"id":77,"md5":"abc","picFunc":3,"protocalType":1,"repackCount":2,"repackIndex":[3,7]})");
    QCOMPARE(m_log.size(), 3);
    QCOMPARE(m_first->repack.id, qint64(77));
    QCOMPARE(m_first->repack.md5, std::string("abc"));
    QCOMPARE(m_first->repack.picFunc, 3);
    QCOMPARE(m_first->repack.repackCount, 2);
    QCOMPARE(m_first->repack.repackIndex, (std::vector<int>{3, 7}));

    // The same keys inside an envelope are not where 202 carries them.
    m_log.clear();
    // Still readable JSON, so everyone is called, but with an empty record: the id goes from 77
    // back to 0.
    dispatch(m_answer, host_pic_send_append_packet, R"({"res":0,"data":{"id":77,"repackIndex":[3,7]}})");
    QCOMPARE(m_log.size(), 3);
    QCOMPARE(m_first->repack.id, qint64(0));
    QVERIFY(m_first->repack.repackIndex.empty());

    m_log.clear();
    // Unlike an enveloped reply, an unreadable 202 does not reach the waiter either.
    dispatch(m_answer, host_pic_send_append_packet, "not json");
    QVERIFY(m_log.isEmpty());

    // 10201 is result-only: every observer sees it, whatever the result.
    dispatch(m_answer, server_send2host_pic_send, R"({"res":4})");
    QCOMPARE(m_log.size(), 3);
    QVERIFY(m_log.at(0).hasRecord);
    QCOMPARE(m_log.at(0).res, 4);
}

void TestDispatch::linkLost()
{
    // Only the code is set, since a lost link has no body. Everyone is told, with a record and the
    // result -1.
    sCmdPack pack;
    pack.cmdType = host_disconnect_state;
    m_answer.parseData(pack);
    QCOMPARE(m_log.size(), 3);
    for (const Call& call : m_log) {
        QCOMPARE(call.cmd, int(host_disconnect_state));
        QVERIFY(call.hasRecord);
        QCOMPARE(call.res, -1);
    }
}

void TestDispatch::unknownCodesNotifyNobody()
{
    // The body is a good envelope, so the silence can only come from the code. 0 and 65535 are the
    // ends of the 16-bit range.
    for (int code : {11523, 13011, 13017, 21001, 0, 65535})
        dispatch(m_answer, code, R"({"res":0,"data":{}})");
    QVERIFY(m_log.isEmpty());
}

// A body that cannot be read reaches no observer and is logged as a warning,
// once per fault and not again at each poll that repeats it; after a good
// reply the same fault is news again.
void TestDispatch::unreadableBodyIsWarnedOnce_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("text") << QByteArray("no list today");
    QTest::newRow("cut JSON") << QByteArray(R"({"res":0,"data":[)");
    // The brackets are balanced, so the depth alone makes this body unreadable.
    QTest::newRow("nested 3000 levels")
        << QByteArray(R"({"res":0,"data":)") + QByteArray(3000, '[') + QByteArray(3000, ']') + "}";
    // The reply inside the array is well formed, but it must not be unwrapped.
    QTest::newRow("top-level array") << QByteArray(R"([{"res":0,"data":[{"scrnID":3}]}])");
    QTest::newRow("empty") << QByteArray();
}

void TestDispatch::unreadableBodyIsWarnedOnce()
{
    QFETCH(QByteArray, body);
    const int code = server_send2host_scrn_basic_list;
    const QByteArray good(R"({"res":0,"data":[{"scrnID":3}]})");
    // A good reply first, because m_answer is shared between the rows and the fault must count as
    // new in each of them.
    dispatch(m_answer, code, good);
    m_log.clear();

    // The counter runs on over all tests, so only the difference is compared.
    int before = CJsonReader::faultsLogged();
    for (int poll = 0; poll < 3; ++poll)
        dispatch(m_answer, code, body);
    QCOMPARE(CJsonReader::faultsLogged() - before, 1);
    // No observer gets a record; the waiter learns each was unreadable.
    QCOMPARE(m_log.size(), 3);
    for (const Call& call : qAsConst(m_log)) {
        QCOMPARE(call.who, QString("waiter"));
        QVERIFY(!call.hasRecord);
        QCOMPARE(call.res, -1);
    }

    // After the good reply the first bad body is logged again and the second is not, which makes
    // one more warning for two bad bodies.
    before = CJsonReader::faultsLogged();
    dispatch(m_answer, code, good);
    dispatch(m_answer, code, body);
    dispatch(m_answer, code, body);
    QCOMPARE(CJsonReader::faultsLogged() - before, 1);
}

QTEST_GUILESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
