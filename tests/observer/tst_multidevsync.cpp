// The multi-device sync observer fed with real decoded frames: the sync
// types of push 21000 and the signal each one raises, and the logged-in
// user's profile (10527) with each of the eleven module rights and the
// screen-group rights. Pushes of a kind and wall that come while its signal
// waits for the GUI thread add nothing; one during the re-read adds one.
// The late answer of this client's own request, which the manager pushes to
// nobody, raises the signal of the re-read a push would bring; so does the
// push of a command given up with its connection that the manager carried
// out still, told as the client's own.
#include "core/cconfig.h"
#include "core/cscrnrightsdata.h"
#include "cprotocolDefine.h"
#include "crequesttable.h"
#include "net/cdataanswer.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "statewait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kOperatorID = 7;

void feed(int code, const QByteArray& data)
{
    static CDataAnswer answer;
    const QByteArray body = "{\"res\":0,\"data\":" + data + "}";
    sCmdPack pack;
    pack.cmdType = code;
    pack.pBuf = body.constData();
    pack.bufLen = size_t(body.size());
    answer.parseData(pack);
}

// The signals queued so far are emitted (on the observer's thread only).
void deliverQueued()
{
    QCoreApplication::sendPostedEvents(CMultiDevSyncObserver::getInstanceObject(), QEvent::MetaCall);
}

void feedPush(int syncType, qint64 scrnID)
{
    feed(server_send2host_syncCommand,
         QJsonDocument(QJsonObject{{"syncType", syncType}, {"scrnID", scrnID}}).toJson(QJsonDocument::Compact));
}

void feed(int code, const QJsonObject& data)
{
    feed(code, QJsonDocument(data).toJson(QJsonDocument::Compact));
}

QJsonObject rightsJson(const KorvaneRights& r)
{
    return {{"scrnRights", r.scrnRights},       {"matrixRights", r.matrixRights},
            {"centerCtrlRights", r.centerCtrlRights}, {"ipcCtrlRights", r.ipcCtrlRights},
            {"signalRights", r.signalRights},   {"IPCRights", r.IPCRights},
            {"scrnCtrlRights", r.scrnCtrlRights}, {"kvmCtrlRights", r.kvmCtrlRights},
            {"permissionRights", r.permissionRights}, {"deviceStatusRights", r.deviceStatusRights},
            {"loginRights", r.loginRights}};
}

void feedProfile(qint64 userID, const KorvaneRights& rights, const QJsonArray& screens = {})
{
    feed(server_send2host_getSingleUserInfo,
         {{"basicInfo", QJsonObject{{"userID", userID}, {"username", "op"}}},
          {"KorvaneResRights", rightsJson(rights)},
          {"scrnRight", screens}});
}

bool sameRights(const KorvaneRights& a, const KorvaneRights& b)
{
    return !CMultiDevSyncObserver::moduleRightsDiffer(a, b);
}

// One spy on every signal the observer declares; reports which fired.
class SignalSpies
{
public:
    explicit SignalSpies(CMultiDevSyncObserver* observer)
    {
        const QMetaObject* meta = observer->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            m_names << QString::fromLatin1(method.name());
            m_spies.emplace_back(new QSignalSpy(observer, ("2" + method.methodSignature()).constData()));
        }
    }
    // "name(args)" of each emission, in declaration order of the signals.
    QStringList fired() const
    {
        QStringList result;
        for (size_t i = 0; i < m_spies.size(); ++i) {
            for (const QList<QVariant>& args : *m_spies[i]) {
                QStringList texts;
                for (const QVariant& arg : args)
                    texts << arg.toString();
                result << m_names[int(i)] + "(" + texts.join(",") + ")";
            }
        }
        return result;
    }

private:
    QStringList m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// Keeps deliversOwnAnswer() at each emission of the signal it is connected to.
class OwnAnswerProbe : public QObject
{
    Q_OBJECT
public:
    explicit OwnAnswerProbe(CMultiDevSyncObserver* sync)
        : m_sync(sync)
    {
    }
    QList<bool> told;

public slots:
    void record() { told << m_sync->deliversOwnAnswer(); }

private:
    CMultiDevSyncObserver* m_sync;
};

} // namespace

class TestMultiDevSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void syncTypes_data();
    void syncTypes();
    void signalsQueueToTheGuiThread();
    void burstsCoalesce();
    void pushDuringTheReReadQueuesOneMore();
    void unansweredReadsCoalesce();
    void lateAnswers_data();
    void lateAnswers();
    void everyLateAnswerReadsWhatItsRowSays_data();
    void everyLateAnswerReadsWhatItsRowSays();
    void ownAnswerIsToldApart_data();
    void ownAnswerIsToldApart();
    void givenUpCommandCarriedOutIsOwn();
    void unjudgedOwnPushExpires();
    void eachModuleRight_data();
    void eachModuleRight();
    void otherUsersProfileChangesNothing();
    void screenGroupRights_data();
    void screenGroupRights();
};

void TestMultiDevSync::initTestCase()
{
    CObserverContainer::getInstance().addObserver(CMultiDevSyncObserver::getInstanceObject());
}

void TestMultiDevSync::cleanupTestCase()
{
    CObserverContainer::getInstance().removeObserver(CMultiDevSyncObserver::getInstanceObject());
}

void TestMultiDevSync::init()
{
    sManagerLoginInfo login;
    login.userID = kOperatorID;
    login.role = e_operator;
    CConfig::getInstance()->setLoginInfo(login);
    sScrnInfo screen;
    screen.scrnID = 3;
    screen.rights = e_read_only;
    CScrnRightsData::getInstance()->refill({screen});
}

void TestMultiDevSync::syncTypes_data()
{
    QTest::addColumn<int>("syncType");
    QTest::addColumn<QStringList>("fired");

    const auto row = [](int type, const QString& signal) {
        QTest::addRow("%d", type) << type << (signal.isEmpty() ? QStringList() : QStringList{signal});
    };
    for (int type : {506, 508, 509})
        row(type, "sigUserSync()");
    for (int type : {1505, 1506, 1508, 1511})
        row(type, QString("SigScrnSceneSync(12,%1)").arg(type));
    for (int type : {1513, 1514})
        row(type, "sigSpliceSync()");
    for (int type : {1515, 1524, 1525, 1526, 1550, 1551})
        row(type, "sigScrnWndSync(12)");
    row(1518, "sigScrnOSDSync(12)");
    for (int type : {1522, 1523})
        row(type, "sigScrnSync()");
    row(1539, "sigScrnBackPicSync(12)");
    row(1546, "SigScrnLoopSync(12)");
    for (int type : {2018, 2019, 2020})
        row(type, "sigSeatSync()");
    for (int type : {2501, 2503, 2507, 2509, 2510, 2511, 2514})
        row(type, "sigMatrixSync()");
    for (int type : {3018, 3023})
        row(type, "sigAudioVideoBindSync()");
    for (int type : {0, 527, 1520, 3002, 3005, 21000})
        row(type, QString());
}

void TestMultiDevSync::syncTypes()
{
    QFETCH(int, syncType);
    QFETCH(QStringList, fired);

    SignalSpies spies(CMultiDevSyncObserver::getInstanceObject());
    feed(server_send2host_syncCommand, {{"syncType", syncType}, {"scrnID", 12}});
    deliverQueued();
    QCOMPARE(spies.fired(), fired);
}

void TestMultiDevSync::signalsQueueToTheGuiThread()
{
    // The socket thread emits; a page on the GUI thread gets the screen id.
    QObject page;
    qint64 received = 0;
    Qt::HANDLE slotThread = nullptr;
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::SigScrnSceneSync, &page,
            [&](qint64 scrnID, int) {
                received = scrnID;
                slotThread = QThread::currentThreadId();
            });
    std::thread socketThread([] {
        // Beyond 32 bits: the id travels whole.
        feed(server_send2host_syncCommand, QByteArray(R"({"syncType": 1506, "scrnID": 1099511627779})"));
    });
    socketThread.join();
    QTRY_COMPARE_WITH_TIMEOUT(received, qint64(1099511627779LL), kStateWaitMs);
    QCOMPARE(slotThread, QThread::currentThreadId());
}

void TestMultiDevSync::burstsCoalesce()
{
    SignalSpies spies(CMultiDevSyncObserver::getInstanceObject());
    // A thousand pushes of each, waiting for the GUI thread: one signal per
    // kind and wall. An applied
    // preset among other preset changes is handed on as applied (it also
    // redraws the wall).
    for (int i = 0; i < 1000; ++i) {
        feedPush(1522, 0);
        feedPush(1524, 12);
        feedPush(1525, 13);
        feedPush(i == 500 ? 1505 : 1506, 12);
        feedPush(2020, 0);
        feedPush(2501, 0);
    }
    CMultiDevSyncObserver::getInstanceObject()->linkRestored();
    CMultiDevSyncObserver::getInstanceObject()->linkRestored();
    deliverQueued();
    QCOMPARE(spies.fired(), (QStringList{"sigScrnSync()", "sigScrnWndSync(12)", "sigScrnWndSync(13)",
                                         "SigScrnSceneSync(12,1505)", "sigMatrixSync()", "sigSeatSync()",
                                         "sigLinkRestored()"}));
    // Once emitted, a kind asks again.
    feedPush(1524, 12);
    deliverQueued();
    QCOMPARE(spies.fired().count(QStringLiteral("sigScrnWndSync(12)")), 2);
}

void TestMultiDevSync::pushDuringTheReReadQueuesOneMore()
{
    // The page's re-read runs in the slot; pushes meanwhile (here fed from
    // the slot itself) queue exactly one more re-read after it.
    QObject page;
    int reads = 0;
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigScrnSync, &page, [&reads] {
        if (++reads == 1) {
            for (int i = 0; i < 100; ++i)
                feedPush(1523, 0);
        }
    });
    feedPush(1522, 0);
    deliverQueued();
    deliverQueued();
    QCOMPARE(reads, 2);
    deliverQueued();
    QCOMPARE(reads, 2);
}

// Reads the manager left unanswered, handed on again and again while their
// re-read waits for the GUI thread: one re-read per read and wall.
void TestMultiDevSync::unansweredReadsCoalesce()
{
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    SignalSpies spies(sync);
    for (int i = 0; i < 100; ++i) {
        sync->readAgain(1502, 12);
        sync->readAgain(1503, 12);
        sync->readAgain(1502, 13);
        sync->readAgain(2505, 0);
    }
    deliverQueued();
    QCOMPARE(spies.fired(), (QStringList{"sigReadAgain(1502,12)", "sigReadAgain(1503,12)", "sigReadAgain(1502,13)",
                                         "sigReadAgain(2505,0)"}));
    sync->readAgain(1502, 12);
    deliverQueued();
    QCOMPARE(spies.fired().count(QStringLiteral("sigReadAgain(1502,12)")), 2);
}

void TestMultiDevSync::lateAnswers_data()
{
    QTest::addColumn<int>("requestCode");
    QTest::addColumn<qint64>("scrnID"); // the wall the request named, 0 none
    QTest::addColumn<int>("res");
    QTest::addColumn<QStringList>("fired");
    const auto row = [](const char* name, int code, qint64 scrnID, int res, const QString& signal) {
        QTest::newRow(name) << code << scrnID << res << (signal.isEmpty() ? QStringList() : QStringList{signal});
    };
    row("recall", 1505, 12, 0, "SigScrnSceneSync(12,1505)");
    row("preset save", 1506, 12, 0, "SigScrnSceneSync(12,1506)");
    row("preset delete, no wall named", 1508, 0, 0, "SigScrnSceneSync(0,1508)");
    row("group created", 1531, 12, 0, "SigScrnSceneSync(12,1531)");
    row("group renamed", 1512, 0, 0, "SigScrnSceneSync(0,1512)");
    row("preset into a group", 1507, 0, 0, "SigScrnSceneSync(0,1507)");
    row("loops saved", 1534, 12, 0, "SigScrnLoopSync(12)");
    row("window created", 1522, 12, 0, "sigScrnSync()");
    row("matrix preset saved", 2503, 0, 0, "sigMatrixSync()");
    // The settings and control pages' own changes, which the manager pushes to nobody.
    row("account saved", 507, 0, 0, "sigUserSync()");
    row("input group created", 3004, 0, 0, "sigSignalGroupSync()");
    row("crop copy made", 3007, 0, 0, "sigSignalGroupSync()");
    row("camera added", 3020, 0, 0, "sigIPCSync()");
    row("camera changed", 3035, 0, 0, "sigIPCSync()");
    row("KVM source created", 3031, 0, 0, "sigKvmBindSync()");
    row("audio unbound", 3029, 0, 0, "sigAudioVideoBindSync()");
    row("seat cleared", 2027, 0, 0, "sigSeatSync()");
    row("seat created", 2018, 0, 0, "sigSeatSync()");
    row("screen group saved", 1513, 0, 0, "sigSpliceSync()");
    row("control command saved", 5601, 0, 0, "sigCenterCtrlSync()");
    row("control group created", 5603, 0, 0, "sigCenterCtrlSync()");
    // The wall's OSD and basemap dialogs read their switch (and list) again.
    row("OSD switched", 1537, 12, 0, "sigScrnOSDSync(12)");
    row("OSD deleted", 1516, 12, 0, "sigScrnOSDSync(12)");
    row("OSD applied", 1518, 12, 0, "sigScrnOSDSync(12)");
    row("basemap switched", 1541, 12, 0, "sigScrnBackPicSync(12)");
    row("basemap fit modes saved", 1540, 12, 0, "sigScrnBackPicSync(12)");
    row("basemap deleted, no wall named", 1529, 0, 0, "sigScrnBackPicSync(0)");
    // Output marking and test: the wall settings are read again (they hold
    // no state of either; the page keeps what was asked).
    row("output marking", 1549, 12, 0, "sigSpliceSync()");
    row("output test", 1548, 12, 0, "sigSpliceSync()");
    row("login", 3001, 0, 0, QString());
    // A refusal is told, and the page read again to show what the manager holds.
    QTest::newRow("recall refused late") << 1505 << qint64(12) << 5
                                         << QStringList{"SigScrnSceneSync(12,1505)", "sigLateRefusal(1505,12)"};
    QTest::newRow("basemap switch refused late")
        << 1541 << qint64(12) << 5 << QStringList{"sigScrnBackPicSync(12)", "sigLateRefusal(1541,12)"};
    QTest::newRow("output marking refused late") << 1549 << qint64(12) << 5 << QStringList{"sigSpliceSync()", "sigLateRefusal(1549,12)"};
    QTest::newRow("camera added, refused late")
        << 3020 << qint64(0) << 5 << QStringList{"sigIPCSync()", "sigLateRefusal(3020,0)"};
    // An answer that cannot be read says nothing of what was done: read again.
    row("recall answered unreadably", 1505, 12, -99, "SigScrnSceneSync(12,1505)");
}

void TestMultiDevSync::lateAnswers()
{
    QFETCH(int, requestCode);
    QFETCH(qint64, scrnID);
    QFETCH(int, res);
    QFETCH(QStringList, fired);
    SignalSpies spies(CMultiDevSyncObserver::getInstanceObject());
    sSyncInfo wait;
    wait.cmd = replyCode(requestCode);
    wait.timeout = 0;
    wait.scrnID = scrnID;
    QCOMPARE(CAutoSync::getInstance().res(wait), CAutoSync::kNoAnswer);
    // A refusal names the request it answers, so that the dialog that asked
    // it may tell it instead of the main window.
    const QString serial = QString::number(CAutoSync::getInstance().lastSerial());
    for (QString& signal : fired) {
        if (signal.startsWith(QLatin1String("sigLateRefusal(")))
            signal.insert(signal.size() - 1, QLatin1Char(',') + serial);
    }
    const QByteArray body = res == -99 ? QByteArray("{}") : "{\"res\":" + QByteArray::number(res) + "}";
    sCmdPack pack;
    pack.cmdType = replyCode(requestCode);
    pack.pBuf = body.constData();
    pack.bufLen = size_t(body.size());
    CDataAnswer answer;
    answer.parseData(pack);
    deliverQueued();
    QCOMPARE(spies.fired(), fired);
}

// Every request of the table whose answer may come after its wait: its late
// answer raises the one signal of the re-read its row names (a read's, none).
void TestMultiDevSync::everyLateAnswerReadsWhatItsRowSays_data()
{
    QTest::addColumn<int>("requestCode");
    QTest::addColumn<QStringList>("fired");
    // The signal of each re-read, for a request that named wall 12.
    const auto signalOf = [](CRequestTable::EReread reread, int code) -> QString {
        switch (reread) {
        case CRequestTable::e_reread_nothing:
            return QString();
        case CRequestTable::e_reread_users:
            return QStringLiteral("sigUserSync()");
        case CRequestTable::e_reread_walls:
            return QStringLiteral("sigScrnSync()");
        case CRequestTable::e_reread_wall:
            return QStringLiteral("sigScrnWndSync(12)");
        case CRequestTable::e_reread_wall_presets:
            return QStringLiteral("SigScrnSceneSync(12,%1)").arg(code);
        case CRequestTable::e_reread_wall_loops:
            return QStringLiteral("SigScrnLoopSync(12)");
        case CRequestTable::e_reread_wall_osd:
            return QStringLiteral("sigScrnOSDSync(12)");
        case CRequestTable::e_reread_wall_background:
            return QStringLiteral("sigScrnBackPicSync(12)");
        case CRequestTable::e_reread_wall_settings:
            return QStringLiteral("sigSpliceSync()");
        case CRequestTable::e_reread_matrix:
            return QStringLiteral("sigMatrixSync()");
        case CRequestTable::e_reread_av_binds:
            return QStringLiteral("sigAudioVideoBindSync()");
        case CRequestTable::e_reread_cameras:
            return QStringLiteral("sigIPCSync()");
        case CRequestTable::e_reread_signal_groups:
            return QStringLiteral("sigSignalGroupSync()");
        case CRequestTable::e_reread_kvm_binds:
            return QStringLiteral("sigKvmBindSync()");
        case CRequestTable::e_reread_central_control:
            return QStringLiteral("sigCenterCtrlSync()");
        case CRequestTable::e_reread_seats:
            return QStringLiteral("sigSeatSync()");
        }
        return QStringLiteral("an unknown re-read");
    };
    for (const CRequestTable::sRow& row : CRequestTable()) {
        if (!CRequestTable::isWaited(row))
            continue;
        const QString signal = signalOf(row.reread, row.code);
        QTest::newRow(QByteArray::number(row.code).constData())
            << row.code << (signal.isEmpty() ? QStringList() : QStringList{signal});
    }
}

void TestMultiDevSync::everyLateAnswerReadsWhatItsRowSays()
{
    QFETCH(int, requestCode);
    QFETCH(QStringList, fired);
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    SignalSpies spies(sync);
    sync->lateAnswer(requestCode, 12);
    deliverQueued();
    QCOMPARE(spies.fired(), fired);
}

// A re-read asked only by late answers to this client's own commands is
// told apart from one a push (another client's change) asked for, so that
// the page does not speak of another client's change: for the presets and
// for each kind of data a page tells of another client's change.
void TestMultiDevSync::ownAnswerIsToldApart_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("lateCode"); // this client's request answered late, 0 none
    QTest::addColumn<int>("pushType"); // another client's change pushed, 0 none
    QTest::addColumn<bool>("own");
    const QByteArray scene = QMetaObject::normalizedSignature("SigScrnSceneSync(qint64,int)");
    QTest::newRow("late answer") << scene << int(host_apply_scrn_scene) << 0 << true;
    QTest::newRow("push") << scene << 0 << int(host_apply_scrn_scene) << false;
    QTest::newRow("late answer and push at once")
        << scene << int(host_apply_scrn_scene) << int(host_apply_scrn_scene) << false;
    QTest::newRow("account saved late") << QByteArray("sigUserSync()") << int(host_setUserAndRightInfo) << 0 << true;
    QTest::newRow("account pushed") << QByteArray("sigUserSync()") << 0 << int(host_setUserInfo) << false;
    QTest::newRow("seat created late") << QByteArray("sigSeatSync()") << int(host_createSeat) << 0 << true;
    QTest::newRow("seat pushed") << QByteArray("sigSeatSync()") << 0 << int(host_createSeat) << false;
    QTest::newRow("screen group saved late") << QByteArray("sigSpliceSync()") << int(host_createSave_scrn) << 0 << true;
    QTest::newRow("screen group pushed") << QByteArray("sigSpliceSync()") << 0 << int(host_createSave_scrn) << false;
    QTest::newRow("matrix preset saved late")
        << QByteArray("sigMatrixSync()") << int(host_set_videomatrix_scene) << 0 << true;
    QTest::newRow("matrix preset pushed")
        << QByteArray("sigMatrixSync()") << 0 << int(host_set_videomatrix_scene) << false;
    QTest::newRow("audio unbound late") << QByteArray("sigAudioVideoBindSync()") << int(host_unbind_videoaudio) << 0
                                        << true;
    QTest::newRow("audio bound pushed") << QByteArray("sigAudioVideoBindSync()") << 0 << int(host_bind_videoaudio)
                                        << false;
    QTest::newRow("KVM source saved late") << QByteArray("sigKvmBindSync()") << int(host_save_kvm_bind) << 0 << true;
}

void TestMultiDevSync::ownAnswerIsToldApart()
{
    QFETCH(QByteArray, signal);
    QFETCH(int, lateCode);
    QFETCH(int, pushType);
    QFETCH(bool, own);
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    const int index = sync->metaObject()->indexOfSignal(signal.constData());
    QVERIFY(index >= 0);
    OwnAnswerProbe probe(sync);
    QVERIFY(QObject::connect(sync, sync->metaObject()->method(index), &probe,
                             probe.metaObject()->method(probe.metaObject()->indexOfSlot("record()"))));
    if (lateCode != 0)
        sync->lateAnswer(lateCode, 12);
    if (pushType != 0)
        feedPush(pushType, 12);
    deliverQueued();
    QCOMPARE(probe.told, QList<bool>{own});
    QVERIFY(!sync->deliversOwnAnswer());
}

// A recall written on a connection that ended before its answer came (a
// renewal gave it up) may still be carried out by the manager, which pushes
// the change to every other connection, the client's new one among them:
// that push is the operator's own recall, read again quietly, never another
// client's change. Only the push of its own code and wall, and once.
void TestMultiDevSync::givenUpCommandCarriedOutIsOwn()
{
    constexpr quint64 kOldLink = 901;
    constexpr quint64 kNewLink = 902;
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    const auto forget = qScopeGuard([&requests] {
        requests.linkEnded(kNewLink);
        requests.forgetAll();
    });
    requests.linkUp(kOldLink);
    COpenRequests::sAsk recall;
    recall.requestCode = host_apply_scrn_scene;
    recall.scrnID = 12;
    recall.frame = QByteArray(kFrameHeaderSize, '\0');
    const COpenRequests::sTicket ticket = requests.ask(recall);
    QVERIFY(ticket.handOverNow);
    requests.written(ticket.serial, kOldLink);
    requests.linkEnded(kOldLink);
    requests.linkUp(kNewLink);
    deliverQueued(); // the re-read its give-up asks for, the client's own

    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    OwnAnswerProbe probe(sync);
    QVERIFY(QObject::connect(sync, &CMultiDevSyncObserver::SigScrnSceneSync, &probe, &OwnAnswerProbe::record));
    feedPush(host_apply_scrn_scene, 13); // another wall's recall
    deliverQueued();
    feedPush(host_apply_scrn_scene, 12);
    deliverQueued();
    feedPush(host_apply_scrn_scene, 12); // taken once: now another client's
    deliverQueued();
    QCOMPARE(probe.told, (QList<bool>{false, true, false}));
}

// A push taken as the operator's own given-up recall waits for a read of its
// wall to judge it; a wall not shown is never read for it. It expires by
// itself after the keep time (shortened here), staying the client's own: a
// read of that wall minutes later finds nothing to judge.
void TestMultiDevSync::unjudgedOwnPushExpires()
{
    constexpr quint64 kOldLink = 903;
    constexpr quint64 kNewLink = 904;
    constexpr int kKeepMs = 3000; // far above the few calls between the give-up and the push
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    requests.setGivenUpKeepMs(kKeepMs);
    const auto forget = qScopeGuard([&requests] {
        requests.setGivenUpKeepMs(-1);
        requests.linkEnded(kNewLink);
        requests.forgetAll();
    });
    requests.linkUp(kOldLink);
    COpenRequests::sAsk recall;
    recall.requestCode = host_apply_scrn_scene;
    recall.scrnID = 12;
    recall.frame = QByteArray(kFrameHeaderSize, '\0');
    const COpenRequests::sTicket ticket = requests.ask(recall);
    QVERIFY(ticket.handOverNow);
    requests.written(ticket.serial, kOldLink);
    requests.linkEnded(kOldLink);
    requests.linkUp(kNewLink);
    deliverQueued();

    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    OwnAnswerProbe probe(sync);
    QVERIFY(QObject::connect(sync, &CMultiDevSyncObserver::SigScrnSceneSync, &probe, &OwnAnswerProbe::record));
    feedPush(host_apply_scrn_scene, 12);
    deliverQueued();
    QCOMPARE(probe.told, QList<bool>{true});
    QCOMPARE(requests.ownPushesWaiting(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(requests.ownPushesWaiting(), 0, 60000);
    QCOMPARE(probe.told, QList<bool>{true}); // expired quietly
}

void TestMultiDevSync::eachModuleRight_data()
{
    QTest::addColumn<KorvaneRights>("profile");

    const auto row = [](const char* name, auto field, auto value) {
        KorvaneRights rights;
        rights.*field = value;
        QTest::newRow(name) << rights;
    };
    row("scrnRights", &KorvaneRights::scrnRights, int(e_read_only));
    row("matrixRights", &KorvaneRights::matrixRights, int(e_hide));
    row("centerCtrlRights", &KorvaneRights::centerCtrlRights, int(e_none));
    row("ipcCtrlRights", &KorvaneRights::ipcCtrlRights, int(e_hide));
    row("signalRights", &KorvaneRights::signalRights, int(e_read_only));
    row("IPCRights", &KorvaneRights::IPCRights, int(e_none));
    row("scrnCtrlRights", &KorvaneRights::scrnCtrlRights, int(e_hide));
    row("kvmCtrlRights", &KorvaneRights::kvmCtrlRights, int(e_read_only));
    row("permissionRights", &KorvaneRights::permissionRights, int(e_none));
    row("deviceStatusRights", &KorvaneRights::deviceStatusRights, int(e_hide));
    row("loginRights", &KorvaneRights::loginRights, false);
}

void TestMultiDevSync::eachModuleRight()
{
    QFETCH(KorvaneRights, profile);

    SignalSpies spies(CMultiDevSyncObserver::getInstanceObject());
    feedProfile(kOperatorID, KorvaneRights()); // the stored rights: nothing to do
    deliverQueued();
    QCOMPARE(spies.fired(), QStringList());
    feedProfile(kOperatorID, profile);
    deliverQueued();
    QCOMPARE(spies.fired(), QStringList{"sigModuleRightsChange()"});
    QVERIFY(sameRights(CConfig::getInstance()->getModuleRights(), profile));
}

void TestMultiDevSync::otherUsersProfileChangesNothing()
{
    // The users page asks for other accounts with the same request.
    SignalSpies spies(CMultiDevSyncObserver::getInstanceObject());
    KorvaneRights revoked;
    revoked.scrnRights = e_none;
    revoked.centerCtrlRights = e_none;
    feedProfile(kOperatorID + 1, revoked, QJsonArray{QJsonObject{{"scrnID", 99}, {"rights", 0}}});
    deliverQueued();
    QCOMPARE(spies.fired(), QStringList());
    QVERIFY(sameRights(CConfig::getInstance()->getModuleRights(), KorvaneRights()));
}

void TestMultiDevSync::screenGroupRights_data()
{
    QTest::addColumn<QJsonArray>("screens");
    QTest::addColumn<QStringList>("fired");

    QTest::newRow("no screens") << QJsonArray() << QStringList();
    QTest::newRow("same right") << QJsonArray{QJsonObject{{"scrnID", 3}, {"rights", 1}}} << QStringList();
    QTest::newRow("another right") << QJsonArray{QJsonObject{{"scrnID", 3}, {"rights", 0}}}
                                   << QStringList{"sigScrnSync()"};
    QTest::newRow("unknown screen") << QJsonArray{QJsonObject{{"scrnID", 4}, {"rights", 1}}}
                                    << QStringList{"sigScrnSync()"};
}

void TestMultiDevSync::screenGroupRights()
{
    QFETCH(QJsonArray, screens);
    QFETCH(QStringList, fired);

    SignalSpies spies(CMultiDevSyncObserver::getInstanceObject());
    feedProfile(kOperatorID, KorvaneRights(), screens);
    deliverQueued();
    QCOMPARE(spies.fired(), fired);
}

QTEST_GUILESS_MAIN(TestMultiDevSync)
#include "tst_multidevsync.moc"
