// The book of open requests: one request of a code is in flight per
// connection, the next goes out as the one before is answered, every answer
// is its own request's, a reply naming another item or coming with none in
// flight is nobody's, a read asked again while the same read waits is asked
// once, a connection's end gives up its requests, and an overdue request with
// another of its code waiting behind it has the connection renewed. The link
// is played by the test: a writer that records what is handed over, written()
// and the link's end and start, and replies handed to the dispatch on a
// thread of their own, as the socket thread delivers them.
#include "cprotocolDefine.h"
#include "net/cdataanswer.h"
#include "net/clinkidentity.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "statewait.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// code, wall, result, unreadable, answered (false: the wait passed with none)
using Late = std::vector<std::tuple<int, qint64, int, bool, bool>>;

struct Reply
{
    int code = 0;
    QByteArray body;
};

constexpr quint64 kOldLink = 1001;
constexpr quint64 kNewLink = 1002;

std::tuple<int, qint64, int, bool, bool> passed(int code, qint64 wall)
{
    return {code, wall, CAutoSync::kNoAnswer, false, false};
}

QByteArray result(int res)
{
    return "{\"res\":" + QByteArray::number(res) + "}";
}

// A whole request frame with a JSON body (the book reads the item it names).
QByteArray frameOf(int code, const QByteArray& body)
{
    return FrameHeader::build(code, 0, body);
}

QByteArray wallBody(qint64 wall)
{
    return "{\"scrnID\":" + QByteArray::number(wall) + "}";
}

// A wall's description as the manager answers its read; `x` tells one
// state of the wall from another.
QByteArray description(qint64 wall, int x = 0)
{
    return "{\"res\":0,\"data\":{\"scrnID\":" + QByteArray::number(wall)
           + ",\"name\":\"w\",\"width\":1920,\"height\":1080,\"splitLine\":[],\"wndInfo\":[{\"wndID\":1,"
             "\"signalID\":2,\"x\":"
           + QByteArray::number(x) + ",\"y\":0,\"w\":960,\"h\":540,\"layer\":1}]}}";
}

// A short wait, let run out on purpose.
constexpr int kShortWaitMs = 50;

} // namespace

class tst_OpenRequests : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneRequestOfACodeIsInFlight_data();
    void oneRequestOfACodeIsInFlight();
    void answerBeforeTheNextIsWrittenIsNobodys();
    void waitRunsFromTheAskAndItsLateAnswerIsItsOwn_data();
    void waitRunsFromTheAskAndItsLateAnswerIsItsOwn();
    void commandBehindAPassedWaitIsNotWaitedFor();
    void readAskedAgainRidesOnTheOneWaiting();
    void readsPerWallAreAnsweredByTheWallTheyName_data();
    void readsPerWallAreAnsweredByTheWallTheyName();
    void replyNamingAnotherItemIsNobodys();
    void strayHasWhatItNamesReadAgainEveryTime();
    void strayOfACommandPutsItsToldOutcomeInDoubt_data();
    void strayOfACommandPutsItsToldOutcomeInDoubt();
    void endedLinkGivesUpItsRequestsAndTheRestGoOnTheNext();
    void overdueRequestWithOneBehindRenewsTheLink_data();
    void overdueRequestWithOneBehindRenewsTheLink();
    void patienceFollowsTheAnswers();
    void commandWaitingTooLongIsWithdrawn();
    void droppedAnswerCostsOneRenewal();
    void renewalTimeRunsFromTheWriteWhileTheGuiThreadIsBusy();
    void droppedCommandNoAnswerTellsIsWithdrawn();
    void renewedLoginWaitsAtTheLastConnectionsPace();
    void eachChangeIsDecidedByItsOwnPatience_data();
    void eachChangeIsDecidedByItsOwnPatience();

private:
    // Hands the replies to the dispatch on a thread of their own, as
    // connection `link` delivers them, and waits until they are handled.
    void reply(const std::vector<Reply>& replies, quint64 link = kOldLink);
    // The same, started and left running (a waiter blocks meanwhile).
    QThread* replyLater(std::vector<Reply> replies, quint64 link = kOldLink);
    // The serials handed to the writer so far, in order.
    std::vector<quint64> handed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handed;
    }
    Late late() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_late;
    }
    COpenRequests::sTicket ask(int code, qint64 wall, COpenRequests::EAnswerTo answerTo, bool command = true,
                               const QByteArray& body = "{}", int timeoutMs = kStateWaitMs);

    CDataAnswer m_answer;
    mutable std::mutex m_mutex;
    Late m_late;
    std::vector<quint64> m_handed;
    std::atomic<int> m_renewals{0};
    std::vector<std::chrono::steady_clock::time_point> m_renewedAt; // when each renewal was asked for
    std::vector<std::chrono::steady_clock::time_point> m_lateAt;    // when each late answer was told
    COpenRequests::LateAnswerHandler m_previousHandler;
    COpenRequests::Writer m_previousWriter;
    COpenRequests::Renewer m_previousRenewer;
};

void tst_OpenRequests::init()
{
    COpenRequests& requests = COpenRequests::getInstance();
    requests.forgetAll();
    m_late.clear();
    m_lateAt.clear();
    m_handed.clear();
    m_renewals = 0;
    m_previousHandler = requests.setLateAnswerHandler([this](const COpenRequests::sLateAnswer& answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_late.emplace_back(answer.requestCode, answer.scrnID, answer.res, answer.unreadable, answer.answered);
        m_lateAt.push_back(std::chrono::steady_clock::now());
    });
    m_previousWriter = requests.setWriter([this](const QByteArray&, quint64 serial) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handed.push_back(serial);
    });
    m_renewedAt.clear();
    m_previousRenewer = requests.setRenewer([this](const QString&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_renewedAt.push_back(std::chrono::steady_clock::now());
        ++m_renewals;
    });
    requests.linkUp(kOldLink);
}

void tst_OpenRequests::cleanup()
{
    COpenRequests& requests = COpenRequests::getInstance();
    requests.linkEnded(kOldLink);
    requests.linkEnded(kNewLink);
    requests.setLateAnswerHandler(std::move(m_previousHandler));
    requests.setWriter(std::move(m_previousWriter));
    requests.setRenewer(std::move(m_previousRenewer));
    requests.setRenewTimings(-1, -1);
    requests.forgetAll();
}

COpenRequests::sTicket tst_OpenRequests::ask(int code, qint64 wall, COpenRequests::EAnswerTo answerTo, bool command,
                                             const QByteArray& body, int timeoutMs)
{
    COpenRequests::sAsk asked;
    asked.requestCode = code;
    asked.scrnID = wall;
    asked.timeoutMs = timeoutMs;
    asked.answerTo = answerTo;
    asked.command = command;
    asked.frame = frameOf(code, body);
    return COpenRequests::getInstance().ask(asked);
}

QThread* tst_OpenRequests::replyLater(std::vector<Reply> replies, quint64 link)
{
    QThread* thread = QThread::create([this, replies, link] {
        for (const Reply& one : replies) {
            sCmdPack pack;
            pack.cmdType = one.code;
            pack.pBuf = one.body.constData();
            pack.bufLen = size_t(one.body.size());
            CLinkIdentity::setReplyLink(link);
            m_answer.parseData(pack);
            CLinkIdentity::setReplyLink(0);
        }
    });
    thread->start();
    return thread;
}

void tst_OpenRequests::reply(const std::vector<Reply>& replies, quint64 link)
{
    QThread* thread = replyLater(replies, link);
    thread->wait();
    delete thread;
}

// Recalls, loop starts and loop saves asked one after another: only the
// first goes to the link; each answer settles its own request and hands the
// next one over, so the results land each on its own request, whatever the
// results and whoever asked. Another code's answer in between settles none.
void tst_OpenRequests::oneRequestOfACodeIsInFlight_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QVector<int>>("results");
    QTest::newRow("loop starts, the second refused") << int(host_start_close_loop) << QVector<int>{0, 5, 0};
    QTest::newRow("loop starts, the first refused") << int(host_start_close_loop) << QVector<int>{5, 0, 0};
    QTest::newRow("recalls, the third refused") << int(host_apply_scrn_scene) << QVector<int>{0, 0, 7};
}

void tst_OpenRequests::oneRequestOfACodeIsInFlight()
{
    QFETCH(int, code);
    QFETCH(QVector<int>, results);
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    std::vector<quint64> serials;
    for (int i = 0; i < results.size(); ++i) {
        const COpenRequests::sTicket ticket = ask(code, 11 + i, COpenRequests::EAnswerTo::Signal);
        QCOMPARE(ticket.handOverNow, i == 0);
        serials.push_back(ticket.serial);
    }
    QCOMPARE(requests.waitingCount(code), results.size() - 1);
    requests.written(serials[0], kOldLink);
    // An answer of another code, of which nothing is in flight.
    const int otherReply = code == host_start_close_loop ? server_send2host_apply_scene : server_send2host_start_close_loop;
    for (int i = 0; i < results.size(); ++i) {
        reply({{otherReply, result(0)}});
        reply({{code + kReplyCodeOffset, result(results[i])}});
        if (i + 1 < results.size()) {
            // The next one was handed over, and is in flight once written.
            QCOMPARE(handed().size(), size_t(i + 1));
            QCOMPARE(handed().back(), serials[i + 1]);
            requests.written(serials[i + 1], kOldLink);
        }
    }
    QCOMPARE(answered.count(), results.size());
    for (int i = 0; i < results.size(); ++i)
        QCOMPARE(answered.at(i), (QList<QVariant>{code, qint64(11 + i), serials[i], results[i]}));
    QCOMPARE(requests.openCount(code), 0);
    QCOMPARE(late(), Late{});
}

// A wall's description that comes with no read of its wall in flight has
// that wall read again, every time, whichever wall the code's last answer
// named; only the copy of the answer to a read a stray asked again asks
// nothing more, so that strays never feed one another.
void tst_OpenRequests::strayHasWhatItNamesReadAgainEveryTime()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy strays(&requests, &COpenRequests::strayAnswer);
    QSignalSpy doubts(&requests, &COpenRequests::outcomeInDoubt);
    auto readWall = [&](qint64 wall, int x) {
        const quint64 serial =
            ask(host_get_onescrn, wall, COpenRequests::EAnswerTo::Nobody, false, wallBody(wall)).serial;
        requests.written(serial, kOldLink);
        reply({{server_send2host_onescrn, description(wall, x)}});
        QCOMPARE(requests.openCount(host_get_onescrn), 0);
    };
    auto told = [&](qint64 wall) { return QList<QVariant>{int(host_get_onescrn), wall, wall}; };
    for (int round = 0; round < 3; ++round) {
        const int x = 100 * round;
        readWall(11, x);
        // An older copy: wall 11 read again.
        reply({{server_send2host_onescrn, description(11, x + 50)}});
        QCOMPARE(strays.size(), 2 * round + 1);
        QCOMPARE(strays.last(), told(11));
        // The read asked again is answered, and its answer sent twice: the
        // copy asks nothing more.
        readWall(11, x);
        reply({{server_send2host_onescrn, description(11, x)}});
        QCOMPARE(strays.size(), 2 * round + 1);
        // One that differs from it does.
        reply({{server_send2host_onescrn, description(11, x + 70)}});
        QCOMPARE(strays.size(), 2 * round + 2);
        QCOMPARE(strays.last(), told(11));
        readWall(11, x); // the read it asked
    }
    // Naming another wall than the code's last answer: that wall is read.
    readWall(11, 0);
    reply({{server_send2host_onescrn, description(12, 5)}});
    QCOMPARE(strays.last(), told(12));
    // A refusal names none: the wall the code's last answer named.
    readWall(12, 5);
    reply({{server_send2host_onescrn, result(-1)}});
    QCOMPARE(strays.last(), told(12));
    // The login a connection made again starts with is no stray.
    const int before = strays.size();
    const quint64 login = ask(host_manager_login, 0, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(login, kOldLink);
    reply({{server_send2host_login, "{\"res\":0,\"data\":{\"loginStatus\":0}}"}});
    reply({{server_send2host_login, "{\"res\":0,\"data\":{\"loginStatus\":0}}"}});
    QCOMPARE(strays.size(), before);
    QCOMPARE(doubts.size(), 0);
}

void tst_OpenRequests::strayOfACommandPutsItsToldOutcomeInDoubt_data()
{
    QTest::addColumn<int>("toldRes");  // the result the recall took and was told
    QTest::addColumn<int>("strayRes"); // the answer that came after with none in flight
    QTest::addColumn<bool>("doubt");
    QTest::newRow("told done, its own a refusal") << 0 << -1 << true;
    QTest::newRow("told refused, its own done") << -1 << 0 << true;
    QTest::newRow("a copy of what it was told") << 0 << 0 << false;
}

// A recall told by signal whose answer was another's: its own answer comes
// after it with nothing of its code in flight. When the two differ, the
// outcome told may be wrong (outcomeInDoubt, with the recall's serial); a
// copy of what it was told puts nothing in doubt. Its wall is read again
// either way.
void tst_OpenRequests::strayOfACommandPutsItsToldOutcomeInDoubt()
{
    QFETCH(int, toldRes);
    QFETCH(int, strayRes);
    QFETCH(bool, doubt);
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy strays(&requests, &COpenRequests::strayAnswer);
    QSignalSpy doubts(&requests, &COpenRequests::outcomeInDoubt);
    const quint64 recall =
        ask(host_apply_scrn_scene, 11, COpenRequests::EAnswerTo::Signal, true, wallBody(11)).serial;
    requests.written(recall, kOldLink);
    reply({{server_send2host_apply_scene, result(toldRes)}});
    reply({{server_send2host_apply_scene, result(strayRes)}});
    QCOMPARE(strays.size(), 1);
    QCOMPARE(strays.at(0).at(1).toLongLong(), 11);
    QCOMPARE(doubts.size(), doubt ? 1 : 0);
    if (doubt)
        QCOMPARE(doubts.at(0), (QList<QVariant>{int(host_apply_scrn_scene), qint64(11), recall}));
    // Read again every time; the doubt told once.
    reply({{server_send2host_apply_scene, result(strayRes)}});
    QCOMPARE(strays.size(), 2);
    QCOMPARE(doubts.size(), doubt ? 1 : 0);
}

// A manager that sends an answer twice: the copy that comes before the next
// request of the code was written is nobody's, and the next request gets
// only its own answer.
void tst_OpenRequests::answerBeforeTheNextIsWrittenIsNobodys()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    const quint64 first = ask(host_start_close_loop, 11, COpenRequests::EAnswerTo::Signal).serial;
    const quint64 second = ask(host_start_close_loop, 12, COpenRequests::EAnswerTo::Signal).serial;
    requests.written(first, kOldLink);
    reply({{server_send2host_start_close_loop, result(0)}, {server_send2host_start_close_loop, result(0)}});
    QCOMPARE(answered.count(), 1);
    QCOMPARE(handed(), std::vector<quint64>{second});
    requests.written(second, kOldLink);
    reply({{server_send2host_start_close_loop, result(5)}});
    QCOMPARE(answered.count(), 2);
    QCOMPARE(answered.at(1), (QList<QVariant>{int(host_start_close_loop), qint64(12), second, 5}));
}

// A recall asked while the one before is held: its wait runs from the ask
// and runs out while it waits its turn ("not answered yet", its wall read
// again); it goes out when the one before is answered, and its own answer,
// refusal or not, is told as its late answer, never the one before's.
void tst_OpenRequests::waitRunsFromTheAskAndItsLateAnswerIsItsOwn_data()
{
    QTest::addColumn<int>("firstRes");
    QTest::addColumn<int>("secondRes");
    QTest::newRow("the second refused") << 0 << 5;
    QTest::newRow("the first refused") << 5 << 0;
}

void tst_OpenRequests::waitRunsFromTheAskAndItsLateAnswerIsItsOwn()
{
    QFETCH(int, firstRes);
    QFETCH(int, secondRes);
    COpenRequests& requests = COpenRequests::getInstance();
    CAutoSync& waiter = CAutoSync::getInstance();
    const quint64 first = ask(host_apply_scrn_scene, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(first, kOldLink);
    sSyncInfo recall;
    recall.cmd = server_send2host_apply_scene;
    recall.timeout = kShortWaitMs;
    recall.scrnID = 12;
    const COpenRequests::sTicket second = waiter.arm(recall, frameOf(host_apply_scrn_scene, "{\"scrnID\":12}"));
    QVERIFY(!second.handOverNow);
    QCOMPARE(waiter.wait(), CAutoSync::kNoAnswer);
    QCOMPARE(late(), Late{passed(host_apply_scrn_scene, 12)});
    QVERIFY(handed().empty()); // still waiting its turn
    reply({{server_send2host_apply_scene, result(firstRes)}});
    QCOMPARE(handed(), std::vector<quint64>{second.serial});
    requests.written(second.serial, kOldLink);
    reply({{server_send2host_apply_scene, result(secondRes)}});
    QCOMPARE(late(), (Late{passed(host_apply_scrn_scene, 12), {host_apply_scrn_scene, 12, secondRes, false, true}}));
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 0);
}

// A command behind one of its code whose wait has passed cannot be answered
// before it: its wait ends at once, told as passed, and it goes out in its
// turn. One behind a request still within its wait (or waited for by
// nobody) is waited for.
void tst_OpenRequests::commandBehindAPassedWaitIsNotWaitedFor()
{
    COpenRequests& requests = COpenRequests::getInstance();
    CAutoSync& waiter = CAutoSync::getInstance();
    const auto recallOf = [](qint64 wall) {
        sSyncInfo recall;
        recall.cmd = server_send2host_apply_scene;
        recall.timeout = kShortWaitMs;
        recall.scrnID = wall;
        return recall;
    };
    const quint64 unwaited = ask(host_apply_scrn_scene, 10, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(unwaited, kOldLink);
    const COpenRequests::sTicket first = waiter.arm(recallOf(11), frameOf(host_apply_scrn_scene, "{\"scrnID\":11}"));
    QVERIFY(!first.handOverNow);
    QVERIFY(!requests.behindPassedWait(first.serial)); // nobody waited for the one before
    QCOMPARE(waiter.wait(), CAutoSync::kNoAnswer);
    const quint64 waitsBefore = waiter.waitCount();
    const COpenRequests::sTicket second = waiter.arm(recallOf(12), frameOf(host_apply_scrn_scene, "{\"scrnID\":12}"));
    QVERIFY(requests.behindPassedWait(second.serial));
    QCOMPARE(waiter.endWithoutWait(), CAutoSync::kNoAnswer);
    const COpenRequests::sTicket third = waiter.arm(recallOf(13), frameOf(host_apply_scrn_scene, "{\"scrnID\":13}"));
    QVERIFY(requests.behindPassedWait(third.serial)); // the second's wait passed too
    QCOMPARE(waiter.endWithoutWait(), CAutoSync::kNoAnswer);
    QCOMPARE(waiter.waitCount(), waitsBefore);
    QCOMPARE(late(), (Late{passed(host_apply_scrn_scene, 11), passed(host_apply_scrn_scene, 12),
                           passed(host_apply_scrn_scene, 13)}));
    // Each goes out in its turn, and its answer is told as a late one.
    reply({{server_send2host_apply_scene, result(0)}});
    QCOMPARE(handed(), std::vector<quint64>{first.serial});
    requests.written(first.serial, kOldLink);
    reply({{server_send2host_apply_scene, result(0)}});
    QCOMPARE(handed(), (std::vector<quint64>{first.serial, second.serial}));
    requests.written(second.serial, kOldLink);
    reply({{server_send2host_apply_scene, result(5)}});
    requests.written(third.serial, kOldLink);
    reply({{server_send2host_apply_scene, result(0)}});
    QCOMPARE(late().size(), size_t(6));
    QCOMPARE(late()[4], (Late::value_type{host_apply_scrn_scene, 12, 5, false, true}));
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 0);
}

// A read asked again while the same read waits its turn is asked once: one
// frame goes out and its answer releases the waiter that rode on it. A read
// of other content waits on its own.
void tst_OpenRequests::readAskedAgainRidesOnTheOneWaiting()
{
    COpenRequests& requests = COpenRequests::getInstance();
    const QByteArray poll = "{\"userID\":1}";
    const quint64 inFlight = ask(host_deviceNode, 0, COpenRequests::EAnswerTo::Nobody, false, poll).serial;
    requests.written(inFlight, kOldLink);
    const quint64 waiting = ask(host_deviceNode, 0, COpenRequests::EAnswerTo::Nobody, false, poll).serial;
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo read;
    read.cmd = server_send2host_deviceNode;
    read.timeout = kStateWaitMs;
    read.command = false;
    const COpenRequests::sTicket rider = waiter.arm(read, frameOf(host_deviceNode, poll));
    QVERIFY(!rider.handOverNow);
    const quint64 other = ask(host_deviceNode, 0, COpenRequests::EAnswerTo::Nobody, false, "{\"userID\":2}").serial;
    QCOMPARE(requests.waitingCount(host_deviceNode), 3);
    reply({{server_send2host_deviceNode, result(0)}});
    QCOMPARE(handed(), std::vector<quint64>{waiting});
    requests.written(waiting, kOldLink);
    QThread* thread = replyLater({{server_send2host_deviceNode, result(0)}});
    QCOMPARE(waiter.wait(), 0);
    thread->wait();
    delete thread;
    QCOMPARE(handed(), (std::vector<quint64>{waiting, other}));
    QCOMPARE(requests.openCount(host_deviceNode), 1);
}

// Descriptions of two walls are in flight side by side; a usable answer
// settles the read of the wall it names, one naming a wall not read is
// nobody's, and a refusal (naming none) is taken as the oldest's, for
// certain only when that one is the only one in flight.
void tst_OpenRequests::readsPerWallAreAnsweredByTheWallTheyName_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("answeredWall"); // 0: nobody's
    QTest::addColumn<bool>("certain");
    QTest::newRow("the later wall named") << QByteArray("{\"res\":0,\"data\":{\"scrnID\":22}}") << 22 << true;
    QTest::newRow("the earlier wall named") << QByteArray("{\"res\":0,\"data\":{\"scrnID\":21}}") << 21 << true;
    QTest::newRow("a wall not read") << QByteArray("{\"res\":0,\"data\":{\"scrnID\":23}}") << 0 << true;
    QTest::newRow("refused") << result(5) << 21 << false;
}

void tst_OpenRequests::readsPerWallAreAnsweredByTheWallTheyName()
{
    QFETCH(QByteArray, body);
    QFETCH(int, answeredWall);
    QFETCH(bool, certain);
    COpenRequests& requests = COpenRequests::getInstance();
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo read;
    read.cmd = server_send2host_onescrn;
    read.timeout = kStateWaitMs;
    read.command = false;
    read.scrnID = 21;
    read.pairedByWall = true;
    const COpenRequests::sTicket first = waiter.arm(read, frameOf(host_get_onescrn, wallBody(21)));
    const COpenRequests::sTicket second =
        ask(host_get_onescrn, 22, COpenRequests::EAnswerTo::Nobody, false, wallBody(22));
    QVERIFY2(first.handOverNow && second.handOverNow, "walls are read side by side");
    requests.written(first.serial, kOldLink);
    requests.written(second.serial, kOldLink);
    // The same wall read again waits behind its own read.
    QVERIFY(!ask(host_get_onescrn, 22, COpenRequests::EAnswerTo::Nobody, false, wallBody(22)).handOverNow);

    // The reply, then (unless it answered wall 21) wall 21's own answer.
    std::vector<Reply> replies{{server_send2host_onescrn, body}};
    if (answeredWall != 21)
        replies.push_back({server_send2host_onescrn, "{\"res\":0,\"data\":{\"scrnID\":21}}"});
    QThread* thread = replyLater(replies);
    // A refusal taken as the oldest's while two are in flight is not surely
    // its own: the waiter hears "not answered" and its wall is read again.
    QCOMPARE(waiter.wait(), certain ? 0 : int(CAutoSync::kNoAnswer));
    thread->wait();
    delete thread;
    // Wall 22's read again goes out once wall 22's read in flight is answered.
    const bool secondAnswered = answeredWall == 22;
    QCOMPARE(handed().size(), size_t(secondAnswered ? 1 : 0));
    QCOMPARE(requests.openCount(host_get_onescrn), secondAnswered ? 1 : 2);
}

// A signal's OSD read answered with another signal's OSD: nobody's, and the
// read stays in flight for its own, which then settles it; "no logo", which
// names no signal, is its own.
void tst_OpenRequests::replyNamingAnotherItemIsNobodys()
{
    COpenRequests& requests = COpenRequests::getInstance();
    const COpenRequests::sTicket ticket =
        ask(host_get_signal_osd, 0, COpenRequests::EAnswerTo::Nobody, false, "{\"signalID\":7}");
    QVERIFY(ticket.handOverNow);
    requests.written(ticket.serial, kOldLink);
    reply({{server_send2host_signalosd, "{\"res\":0,\"data\":{\"signalID\":8}}"}});
    QCOMPARE(requests.openCount(host_get_signal_osd), 1);
    reply({{server_send2host_signalosd, "{\"res\":0,\"data\":{\"signalID\":0}}"}});
    QCOMPARE(requests.openCount(host_get_signal_osd), 0);
}

// A connection that ends gives up every request written on it (the waiter
// hears "not answered" at once, the told request is unsettled, each
// command's item is read again); what waited its turn, and a request the
// link dropped before writing it, go out on the next connection, where
// their answers are their own.
void tst_OpenRequests::endedLinkGivesUpItsRequestsAndTheRestGoOnTheNext()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    QSignalSpy unsettled(&requests, &COpenRequests::commandUnsettled);
    CAutoSync& waiter = CAutoSync::getInstance();
    sSyncInfo recall;
    recall.cmd = server_send2host_apply_scene;
    recall.timeout = kStateWaitMs;
    recall.scrnID = 11;
    const quint64 waited = waiter.arm(recall, frameOf(host_apply_scrn_scene, "{}")).serial;
    const quint64 told = ask(host_start_close_loop, 12, COpenRequests::EAnswerTo::Signal).serial;
    const quint64 behind = ask(host_start_close_loop, 13, COpenRequests::EAnswerTo::Signal).serial;
    const quint64 dropped = ask(host_set_scrnLoop, 14, COpenRequests::EAnswerTo::Nobody).serial;
    QThread* link = QThread::create([&requests, waited, told, dropped] {
        requests.written(waited, kOldLink);
        requests.written(told, kOldLink);
        requests.written(dropped, 0);
        requests.linkEnded(kOldLink);
    });
    link->start();
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(waiter.wait(), CAutoSync::kNoAnswer);
    QVERIFY2(elapsed.elapsed() < kStateWaitMs, "released when given up, not at the end of its wait");
    link->wait();
    delete link;
    QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kStateWaitMs);
    QCOMPARE(unsettled.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(12), told}));
    QCOMPARE(late(), (Late{passed(host_apply_scrn_scene, 11), passed(host_start_close_loop, 12)}));
    QVERIFY(handed().empty()); // no connection up
    requests.linkUp(kNewLink);
    const std::vector<quint64> next = handed();
    QCOMPARE(next.size(), size_t(2));
    QVERIFY(std::find(next.begin(), next.end(), behind) != next.end());
    QVERIFY(std::find(next.begin(), next.end(), dropped) != next.end());
    requests.written(behind, kNewLink);
    reply({{server_send2host_start_close_loop, result(5)}}, kNewLink);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(13), behind, 5}));
}

// A request unanswered past its code's patience with another of its code
// waiting behind it has the connection renewed once the manager has passed
// it by (answered a request written after it), and at most once per gap: a
// second renewal comes only after the gap. With nothing behind it, or with
// the manager answering nothing written after it (slow, answering in
// order), it simply stays open.
void tst_OpenRequests::overdueRequestWithOneBehindRenewsTheLink_data()
{
    QTest::addColumn<bool>("oneBehind");
    QTest::addColumn<bool>("passedBy");
    QTest::newRow("one behind, passed by") << true << true;
    QTest::newRow("one behind, the manager answering nothing later") << true << false;
    QTest::newRow("nothing behind, passed by") << false << true;
}

void tst_OpenRequests::overdueRequestWithOneBehindRenewsTheLink()
{
    QFETCH(bool, oneBehind);
    QFETCH(bool, passedBy);
    COpenRequests& requests = COpenRequests::getInstance();
    constexpr int kPatienceMs = 100;
    constexpr int kGapMs = 1500;
    // Far above the time a renewal takes to be decided: a "never" bound.
    constexpr int kNeverMs = 20 * kPatienceMs;
    requests.setRenewTimings(kPatienceMs, kGapMs);
    const quint64 held = ask(host_apply_scrn_scene, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(held, kOldLink);
    if (oneBehind)
        ask(host_apply_scrn_scene, 12, COpenRequests::EAnswerTo::Nobody);
    // Another code asked after it, and answered.
    const quint64 later = ask(host_start_close_loop, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(later, kOldLink);
    if (passedBy)
        reply({{server_send2host_start_close_loop, result(0)}});
    if (!oneBehind || !passedBy) {
        QTest::qWait(kNeverMs);
        QCOMPARE(m_renewals.load(), 0);
        QCOMPARE(requests.openCount(host_apply_scrn_scene), oneBehind ? 2 : 1);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_renewals.load(), 1, kStateWaitMs);
    // Nothing renewed in fact (the test plays the link): the same stall
    // renews again, but only a gap after the first.
    QTRY_COMPARE_WITH_TIMEOUT(m_renewals.load(), 2, kStateWaitMs);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto apartMs = std::chrono::duration_cast<std::chrono::milliseconds>(m_renewedAt[1] - m_renewedAt[0]).count();
    QVERIFY2(apartMs >= kGapMs, qPrintable(QString::number(apartMs)));
}

// A code's patience follows its answers: at least the least patience; a
// code answered slowly waits longer (its smoothed time plus four times its
// variation); each renewal it causes doubles it up to the most, and an
// answer of it brings it back to the measured value.
void tst_OpenRequests::patienceFollowsTheAnswers()
{
    COpenRequests& requests = COpenRequests::getInstance();
    constexpr int kLeastMs = 100;
    constexpr int kMostMs = 700;
    requests.setRenewTimings(kLeastMs, 0, 10 * kMostMs);
    QCOMPARE(requests.patienceMs(host_apply_scrn_scene), kLeastMs);
    // Answered about 300 ms after the write: 300 + 4 * 150 from one sample.
    constexpr int kAnswerMs = 300;
    const quint64 first = ask(host_apply_scrn_scene, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(first, kOldLink);
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    QTest::qWait(kAnswerMs);
    reply({{server_send2host_apply_scene, result(0)}});
    const qint64 sampleMs = sinceWrite.elapsed(); // the answer came before this
    const int measuredMs = requests.patienceMs(host_apply_scrn_scene);
    // The book's clock started just before the test's, at the write.
    QVERIFY2(measuredMs >= 3 * kAnswerMs && measuredMs <= 3 * (sampleMs + 5), qPrintable(QString::number(measuredMs)));
    // Another code is not measured by it.
    QCOMPARE(requests.patienceMs(host_start_close_loop), kLeastMs);

    // A dropped answer of the loop start: renewed after the least patience,
    // then twice, four times ... up to the most. (The gap keeps a renewal
    // asked for from being asked again before the test has played it.)
    requests.setRenewTimings(kLeastMs, 1000, kMostMs);
    QVector<int> patiences;
    quint64 dropped = ask(host_start_close_loop, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(dropped, kOldLink);
    quint64 link = kOldLink;
    for (int renewal = 1; renewal <= 4; ++renewal) {
        patiences << requests.patienceMs(host_start_close_loop);
        const quint64 behind = ask(host_start_close_loop, 11 + renewal, COpenRequests::EAnswerTo::Nobody).serial;
        const quint64 other = ask(host_get_scrn_scenelist, 0, COpenRequests::EAnswerTo::Nobody, false).serial;
        requests.written(other, link);
        reply({{server_send2host_scrn_scenelist, "{\"res\":0,\"data\":[]}"}}, link);
        QTRY_COMPARE_WITH_TIMEOUT(m_renewals.load(), renewal, kStateWaitMs);
        requests.linkEnded(link);
        link = link == kOldLink ? kNewLink : kOldLink;
        requests.linkUp(link);
        requests.written(behind, link);
        sinceWrite.restart();
        dropped = behind;
    }
    QCOMPARE(patiences, (QVector<int>{kLeastMs, 2 * kLeastMs, 4 * kLeastMs, kMostMs}));
    // Its answer comes about 300 ms after the write of the request it
    // answers (written on the connection made anew: no renewal gave it up):
    // back to the measured value, 300 + 4 * 150 from its one sample, above
    // the most the renewals had doubled it to (raised again here, so that
    // it cuts neither the measured value nor what doubling it would give).
    requests.setRenewTimings(kLeastMs, 1000, 10 * kMostMs);
    QTest::qWait(kAnswerMs);
    reply({{server_send2host_start_close_loop, result(0)}}, link);
    const qint64 loopSampleMs = sinceWrite.elapsed();
    const int backMs = requests.patienceMs(host_start_close_loop);
    QVERIFY2(backMs >= 3 * kAnswerMs && backMs <= 3 * (loopSampleMs + 5), qPrintable(QString::number(backMs)));
}

// A command still waiting its turn behind an unanswered one of its code when
// the withdrawal time has passed is withdrawn: told, given up, and never
// handed to the link, not even when the one before is answered. One whose
// turn came before is sent as ever, and a read waiting keeps its road.
void tst_OpenRequests::commandWaitingTooLongIsWithdrawn()
{
    COpenRequests& requests = COpenRequests::getInstance();
    constexpr int kWithdrawMs = 300;
    requests.setWithdrawAfterMs(kWithdrawMs);
    const auto restore = qScopeGuard([&requests] { requests.setWithdrawAfterMs(-1); });
    QSignalSpy withdrawn(&requests, &COpenRequests::withdrawn);
    QSignalSpy givenUp(&requests, &COpenRequests::givenUp);
    const quint64 held = ask(host_apply_scrn_scene, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(held, kOldLink);
    const quint64 behind =
        ask(host_apply_scrn_scene, 12, COpenRequests::EAnswerTo::Signal, true, "{\"scrnID\":12,\"sceneID\":502}",
            kShortWaitMs)
            .serial;
    const quint64 read = ask(host_get_scrn_scenelist, 0, COpenRequests::EAnswerTo::Nobody, false).serial;
    requests.written(read, kOldLink);
    const quint64 readBehind =
        ask(host_get_scrn_scenelist, 0, COpenRequests::EAnswerTo::Nobody, false, "{\"scrnID\":1}").serial;
    // Its turn comes before the withdrawal: sent.
    const quint64 loopStart = ask(host_start_close_loop, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(loopStart, kOldLink);
    const quint64 nextStart = ask(host_start_close_loop, 12, COpenRequests::EAnswerTo::Nobody).serial;
    reply({{server_send2host_start_close_loop, result(0)}});
    QCOMPARE(handed(), std::vector<quint64>{nextStart});

    QTRY_COMPARE_WITH_TIMEOUT(withdrawn.count(), 1, kStateWaitMs);
    QCOMPARE(withdrawn.at(0).mid(0, 3), (QList<QVariant>{int(host_apply_scrn_scene), qint64(12), behind}));
    // What was asked goes with it, so that the operator is told what was not sent.
    QCOMPARE(withdrawn.at(0).at(3).toJsonObject().value("sceneID").toInt(), 502);
    QVERIFY(std::any_of(givenUp.cbegin(), givenUp.cend(),
                        [behind](const QList<QVariant>& args) { return args.at(2).toULongLong() == behind; }));
    QCOMPARE(requests.waitingCount(host_apply_scrn_scene), 0);
    QCOMPARE(requests.waitingCount(host_get_scrn_scenelist), 1);
    // The one before answered at last: nothing of the withdrawn one leaves.
    reply({{server_send2host_apply_scene, result(0)}});
    QCOMPARE(requests.openCount(host_apply_scrn_scene), 0);
    reply({{server_send2host_scrn_scenelist, "{\"res\":0,\"data\":[]}"}});
    QCOMPARE(handed(), (std::vector<quint64>{nextStart, readBehind}));
    QCOMPARE(withdrawn.count(), 1);
}

// One answer the manager never gives, then requests of its code at a steady
// pace, each answered at once: they wait behind the unanswered one until the
// renewal gives it up with its connection; from then on each is answered
// and told done, its own result each time.
void tst_OpenRequests::droppedAnswerCostsOneRenewal()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy answered(&requests, &COpenRequests::commandAnswered);
    QSignalSpy unsettled(&requests, &COpenRequests::commandUnsettled);
    requests.setRenewTimings(100, 100);
    const quint64 dropped = ask(host_start_close_loop, 11, COpenRequests::EAnswerTo::Signal, true, "{}", kShortWaitMs).serial;
    requests.written(dropped, kOldLink);
    const quint64 next = ask(host_start_close_loop, 12, COpenRequests::EAnswerTo::Signal).serial;
    // The wall read again after the passed wait is answered: the manager passed the start by.
    const quint64 reread = ask(host_get_onescrn, 11, COpenRequests::EAnswerTo::Nobody, false, wallBody(11)).serial;
    requests.written(reread, kOldLink);
    reply({{server_send2host_onescrn, "{\"res\":0,\"data\":{\"scrnID\":11}}"}});
    QTRY_COMPARE_WITH_TIMEOUT(m_renewals.load(), 1, kStateWaitMs);
    // The link renews: the old connection ends, the new one comes up.
    requests.linkEnded(kOldLink);
    requests.linkUp(kNewLink);
    QCOMPARE(handed(), std::vector<quint64>{next});
    requests.written(next, kNewLink);
    reply({{server_send2host_start_close_loop, result(0)}}, kNewLink);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0), (QList<QVariant>{int(host_start_close_loop), qint64(12), next, 0}));
    // The dropped one was told unsettled once (at its wait), never done.
    QTRY_COMPARE_WITH_TIMEOUT(unsettled.count(), 1, kStateWaitMs);
    QCOMPARE(unsettled.at(0).at(2).toULongLong(), dropped);
}

// A request written while the GUI thread is blocked (a waited command) is
// overdue its renewal time after it was written, not after the GUI thread
// came free: blocked for as long as the renewal time, the link is renewed
// as soon as it is free, well before a second renewal time has passed.
void tst_OpenRequests::renewalTimeRunsFromTheWriteWhileTheGuiThreadIsBusy()
{
    COpenRequests& requests = COpenRequests::getInstance();
    constexpr int kRenewAfterMs = 4000;
    requests.setRenewTimings(kRenewAfterMs, kStateWaitMs);
    const quint64 held = ask(host_apply_scrn_scene, 11, COpenRequests::EAnswerTo::Nobody).serial;
    ask(host_apply_scrn_scene, 12, COpenRequests::EAnswerTo::Nobody);
    requests.written(held, kOldLink);
    const quint64 later = ask(host_start_close_loop, 11, COpenRequests::EAnswerTo::Nobody).serial;
    requests.written(later, kOldLink);
    reply({{server_send2host_start_close_loop, result(0)}});
    std::this_thread::sleep_for(std::chrono::milliseconds(kRenewAfterMs));
    QCOMPARE(m_renewals.load(), 0);
    // Counted from the block's end, the renewal time would end only here.
    QTRY_COMPARE_WITH_TIMEOUT(m_renewals.load(), 1, kRenewAfterMs * 3 / 4);
}

// A command of a code no reply answers (a window's move) whose frame the link
// dropped at the hand-over: nothing would ever tell of it, and no later
// connection carries it. It is withdrawn at once (told, with its body),
// given up, and what it named is read again; a read of its wall shows it
// from then on (the book knows it no more).
void tst_OpenRequests::droppedCommandNoAnswerTellsIsWithdrawn()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QSignalSpy withdrawn(&requests, &COpenRequests::withdrawn);
    QSignalSpy givenUp(&requests, &COpenRequests::givenUp);
    const COpenRequests::sTicket move =
        ask(host_set_wndpos, 11, COpenRequests::EAnswerTo::Nobody, true, "{\"scrnID\":11,\"wndID\":7}");
    QVERIFY(move.handOverNow);
    requests.written(move.serial, 0);
    QCOMPARE(withdrawn.count(), 1);
    QCOMPARE(withdrawn.at(0).mid(0, 3), (QList<QVariant>{int(host_set_wndpos), qint64(11), move.serial}));
    QCOMPARE(withdrawn.at(0).at(3).toJsonObject().value("wndID").toInt(), 7);
    QCOMPARE(givenUp.count(), 1);
    QCOMPARE(late(), (Late{passed(host_set_wndpos, 11)}));
    QVERIFY(!requests.changeWritten(move.serial));
    // One written is kept, and told of nothing.
    const COpenRequests::sTicket written = ask(host_set_wndpos, 11, COpenRequests::EAnswerTo::Nobody);
    requests.written(written.serial, kOldLink);
    QVERIFY(requests.changeWritten(written.serial));
    QCOMPARE(withdrawn.count(), 1);
}

// The login a connection made again starts with is waited for at the pace
// of every answer on the last connection (smoothed time plus four times its
// variation), at least the login's own wait and at most the silence watch;
// with nothing measured, the login's own wait.
void tst_OpenRequests::renewedLoginWaitsAtTheLastConnectionsPace()
{
    COpenRequests& requests = COpenRequests::getInstance();
    QCOMPARE(requests.greetingWaitMs(2000, 15000), 2000);
    constexpr int kAnswerMs = 300;
    for (int i = 0; i < 4; ++i) {
        const quint64 read = ask(host_get_scrnlist, 0, COpenRequests::EAnswerTo::Nobody, false).serial;
        requests.written(read, kOldLink);
        QThread::msleep(kAnswerMs); // the manager's pace, the case's input
        reply({{server_send2host_scrnlist, "{\"res\":0,\"data\":[]}"}});
    }
    // Measured while the connection is up; told once it ended.
    QCOMPARE(requests.greetingWaitMs(50, 15000), 50);
    requests.linkEnded(kOldLink);
    const int paceMs = requests.greetingWaitMs(50, 15000);
    QVERIFY2(paceMs >= kAnswerMs && paceMs < 4 * kAnswerMs, qPrintable(QString::number(paceMs)));
    QCOMPARE(requests.greetingWaitMs(2000, 15000), 2000);
    QCOMPARE(requests.greetingWaitMs(50, 100), 100);
    // A connection that ended with no answer leaves the pace as it was.
    requests.linkUp(kNewLink);
    requests.linkEnded(kNewLink);
    QCOMPARE(requests.greetingWaitMs(50, 15000), paceMs);
}

// Two changes of one code and wall, the later written `laterAfterMs` after
// the earlier (on a new connection when the earlier one's ended first), and
// answered `answerAfterMs` after the earlier was written, or never (a move
// has no answer). Unanswered past its patience, the earlier one has its
// wall read by a read written after that patience: its own, or the later
// one's when that one's check comes within the shared gap, however the
// later one is answered. A later change answered never excuses it.
void tst_OpenRequests::eachChangeIsDecidedByItsOwnPatience_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("patienceMs");
    QTest::addColumn<bool>("givenUp");
    QTest::addColumn<int>("laterAfterMs");
    QTest::addColumn<int>("answerAfterMs"); // -1: never
    QTest::addColumn<int>("reads");
    QTest::newRow("a creation given up, a later one answered at once")
        << int(host_create_scrnwnd) << 1000 << true << 300 << 300 << 1;
    QTest::newRow("a creation given up, a later one answered past its patience")
        << int(host_create_scrnwnd) << 1000 << true << 500 << 1300 << 1;
    QTest::newRow("a burst of moves") << int(host_set_wndpos) << 1000 << false << 100 << -1 << 1;
    QTest::newRow("moves farther apart than the shared gap")
        << int(host_set_wndpos) << 2500 << false << 1800 << -1 << 2;
}

void tst_OpenRequests::eachChangeIsDecidedByItsOwnPatience()
{
    QFETCH(int, code);
    QFETCH(int, patienceMs);
    QFETCH(bool, givenUp);
    QFETCH(int, laterAfterMs);
    QFETCH(int, answerAfterMs);
    QFETCH(int, reads);
    COpenRequests& requests = COpenRequests::getInstance();
    requests.setRenewTimings(patienceMs, kStateWaitMs, patienceMs);
    constexpr qint64 kWall = 7;
    const QByteArray body = "{\"scrnID\":7,\"wndID\":3}";
    const auto start = std::chrono::steady_clock::now();
    const COpenRequests::sTicket earlier = ask(code, kWall, COpenRequests::EAnswerTo::Nobody, true, body);
    QVERIFY(earlier.handOverNow);
    requests.written(earlier.serial, kOldLink);
    quint64 link = kOldLink;
    if (givenUp) {
        requests.linkEnded(kOldLink);
        requests.linkUp(kNewLink);
        link = kNewLink;
    }
    // The operator's pace is the case's input.
    QTest::qWait(laterAfterMs);
    const COpenRequests::sTicket later = ask(code, kWall, COpenRequests::EAnswerTo::Nobody, true, body);
    QVERIFY(later.handOverNow);
    requests.written(later.serial, link);
    if (answerAfterMs >= 0) {
        QTest::qWait(answerAfterMs - laterAfterMs);
        reply({{code + kReplyCodeOffset, result(0)}}, link);
    }
    // Past both patience checks (and the gap), every read told.
    const auto laterEnd = start + std::chrono::milliseconds(laterAfterMs + patienceMs
                                                            + COpenRequests::kSharedReadGapMs + 200);
    QTRY_VERIFY_WITH_TIMEOUT(std::chrono::steady_clock::now() > laterEnd, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(late().size()), reads, kStateWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(late(), Late(size_t(reads), passed(code, kWall)));
    std::lock_guard<std::mutex> lock(m_mutex);
    // None before the earlier change's patience.
    const auto firstMs = std::chrono::duration_cast<std::chrono::milliseconds>(m_lateAt.front() - start).count();
    QVERIFY2(firstMs >= patienceMs, qPrintable(QString::number(firstMs)));
}

QTEST_GUILESS_MAIN(tst_OpenRequests)
#include "tst_openrequests.moc"
