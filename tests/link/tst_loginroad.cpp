// The login through CSender against the fake manager (loopback): the link is
// connected, 3001 carries exactly {"username","password"}, 13001 is decoded
// for every login status, and the operation returns the reply's result.
#include "cprotocolDefine.h"
#include "cprotocoldata.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "logger/clogger.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QElapsedTimer>
#include <QDir>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps a copy of each decoded login reply, so that a test can look at it once managerLogin() has
// returned. The mutex lets the notification and the test's reads happen on different threads.
class LoginRecorder : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        // The command is checked before the cast below, which holds for login replies only. An
        // empty list therefore means that no login data reached the observers.
        if (cmd != server_send2host_login || !pData)
            return;
        QMutexLocker locker(&m_mutex);
        // Stored by value, so the record does not depend on how long pData stays valid.
        m_logins.append(*static_cast<sManagerLoginInfo*>(pData));
        Q_UNUSED(res);
    }
    QList<sManagerLoginInfo> logins() const
    {
        QMutexLocker locker(&m_mutex);
        return m_logins;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_logins.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<sManagerLoginInfo> m_logins;
};

// The extra fields get distinct values, so a request that wrote out the whole user would differ
// from the two-key body that requestCarriesOnlyNameAndPassword() compares.
sUserInfo account(const std::string& name, const std::string& password)
{
    sUserInfo user;
    user.username = name;
    user.password = password;
    // Fields that must never travel with the login.
    user.userID = 99;
    user.email = "someone@example.org";
    user.description = "not sent";
    return user;
}

} // namespace

class TestLoginRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void loginStatus_data();
    void loginStatus();
    void requestCarriesOnlyNameAndPassword();
    void managerRefusesWithAResult();
    void noReplyTimesOut();
    void loginAfterAnUnansweredOneLogsIn();
    void noManagerFailsBeforeSending();
    void delayedReplyIsAwaited();
    void loginToAnotherAddressMovesTheLink();
    void passwordNeverReachesTheLog();

private:
    // Registered by address in initTestCase(), so it has to be removed again before this object
    // goes.
    LoginRecorder m_recorder;
    // Started in init() and stopped in cleanup(), which QtTest runs around each data row too.
    // Scripted replies and frame counts do not carry over, and the port is read anew for each
    // login.
    FakeManagerProcess m_manager;
};

void TestLoginRoad::initTestCase()
{
    CSender& sender = CSender::getInstance(); // first use on the GUI thread, as at start-up
    sender.setLinkTimings(fastLinkTimings());
    CObserverContainer::getInstance().addObserver(&m_recorder);
}

void TestLoginRoad::init()
{
    // A failure here makes QtTest skip the test function instead of running it without a manager.
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    m_recorder.clear();
    // The sender is a singleton, so the 500 ms set by noManagerFailsBeforeSending() would outlast
    // that test. Putting it back here works even when a failed check leaves the test early.
    CSender::getInstance().setLoginLinkWaitMs(CSender::kLoginLinkWaitMs);
}

void TestLoginRoad::cleanup()
{
    m_manager.stop();
}

void TestLoginRoad::cleanupTestCase()
{
    // Removed before the shutdown, so nothing told during it reaches the recorder.
    CObserverContainer::getInstance().removeObserver(&m_recorder);
    QVERIFY(takeShutdownRoad() < 5000); // a hang fails; its time is checked by tst_shutdown
}

void TestLoginRoad::loginStatus_data()
{
    QTest::addColumn<int>("status");
    // The column is declared as int and QtTest wants the same type streamed into it, hence the
    // casts of the enum values.
    QTest::newRow("login_successed") << int(login_successed);
    QTest::newRow("login_no_rights") << int(login_no_rights);
    QTest::newRow("login_psw_error") << int(login_psw_error);
    QTest::newRow("login_user_unactive") << int(login_user_unactive);
    QTest::newRow("login_tomeout") << int(login_tomeout);
    QTest::newRow("login_failed") << int(login_failed);
}

void TestLoginRoad::loginStatus()
{
    QFETCH(int, status);
    // Only loginStatus changes from row to row; the outer res stays 0.
    QVERIFY(m_manager.setReplyBody(host_manager_login,
                                   {{"res", 0},
                                    {"data", QJsonObject{{"loginStatus", status},
                                                         {"userID", 4242},
                                                         {"role", 2},
                                                         {"KorvaneResRights", QJsonObject{{"scrnRights", 1},
                                                                                          {"loginRights", true}}}}}}));
    // The return value is the reply's res, not the login status: it is 0 even in the login_failed
    // row. Whether the operator is logged in has to be read from loginStatus.
    QCOMPARE(CSender::getInstance().managerLogin(account("operator", "secret"), "127.0.0.1", m_manager.tcpPort()), 0);
    // The observers have handled the reply before the operation returns.
    const QList<sManagerLoginInfo> logins = m_recorder.logins();
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins.first().loginStatus, status);
    QCOMPARE(logins.first().userID, qint64(4242));
    QCOMPARE(logins.first().role, 2);
    QCOMPARE(logins.first().moduleRights.scrnRights, 1);
    // The reply has no matrixRights, so this checks that an absent right is decoded as 0.
    QCOMPARE(logins.first().moduleRights.matrixRights, 0);
    QCOMPARE(logins.first().moduleRights.loginRights, true);
}

void TestLoginRoad::requestCarriesOnlyNameAndPassword()
{
    // Quotes, backslashes, a slash, a newline and non-ASCII letters have to survive both the JSON
    // escaping and the UTF-8 conversion.
    const std::string name = "Jürgen \"the\" \\admin";
    const std::string password = "pä ss\"\\/\n";
    QCOMPARE(CSender::getInstance().managerLogin(account(name, password), "127.0.0.1", m_manager.tcpPort()), 0);
    const QList<QJsonObject> frames = m_manager.frames(host_manager_login);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().value("sub").toInt(), 0);
    QCOMPARE(frames.first().value("type").toInt(), 0);
    // The whole object is compared, so one additional key, such as an email, fails the test.
    QCOMPARE(frames.first().value("body").toObject(),
             (QJsonObject{{"username", QString::fromStdString(name)}, {"password", QString::fromStdString(password)}}));
}

void TestLoginRoad::managerRefusesWithAResult()
{
    QVERIFY(m_manager.setReplyBody(host_manager_login, {{"res", 2}}));
    // The manager's own 2 comes back unchanged, distinct from the -1 that stands for a login
    // without any reply.
    QCOMPARE(CSender::getInstance().managerLogin(account("a", "b"), "127.0.0.1", m_manager.tcpPort()), 2);
    QVERIFY(m_recorder.logins().isEmpty());
}

void TestLoginRoad::noReplyTimesOut()
{
    QVERIFY(m_manager.setNoReply(host_manager_login));
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(CSender::getInstance().managerLogin(account("a", "b"), "127.0.0.1", m_manager.tcpPort()), -1);
    QVERIFY(elapsed.elapsed() >= 2000);
    // At the 2 s time-out, not a multiple of it; the margin covers a busy machine.
    QVERIFY2(elapsed.elapsed() < 3900, qPrintable(QString::number(elapsed.elapsed())));
    // One frame: the request did go out, and the time-out did not send it again.
    QCOMPARE(m_manager.frameCount(host_manager_login), 1);
}

// A login the manager leaves unanswered, then another one that it accepts
// at once: the second goes out on a new connection, so that its answer is
// never taken for the first login's late one, and the operator is logged
// in. The first login's answer, released once the second was answered,
// reaches nobody.
void TestLoginRoad::loginAfterAnUnansweredOneLogsIn()
{
    const QJsonObject accepted{{"res", 0}, {"data", QJsonObject{{"loginStatus", 0}, {"userID", 7}}}};
    // The queued reply serves the first login only and is held back, so that login times out. The
    // standing reply set next answers the later ones.
    QVERIFY(m_manager.queueReply(host_manager_login, QJsonObject{{"reply", accepted}, {"hold", true}}));
    QVERIFY(m_manager.setReplyBody(host_manager_login, accepted));
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.managerLogin(account("a", "b"), "127.0.0.1", m_manager.tcpPort()), -1);
    QCOMPARE(sender.managerLogin(account("c", "d"), "127.0.0.1", m_manager.tcpPort()), 0);
    QCOMPARE(m_recorder.logins().size(), 1);
    // One connection for each of the two logins.
    QCOMPARE(m_manager.acceptedCount(), 2);
    QCOMPARE(m_manager.bodies(host_manager_login).last().value("username").toString(), QString("c"));
    m_manager.release(host_manager_login);
    // A login after one that was answered stays on its connection.
    QCOMPARE(sender.managerLogin(account("c", "d"), "127.0.0.1", m_manager.tcpPort()), 0);
    QCOMPARE(m_manager.acceptedCount(), 2);
    // Two records after three logins: the second and the third. Had the released answer reached
    // the observers, there would be three.
    QCOMPARE(m_recorder.logins().size(), 2);
}

void TestLoginRoad::noManagerFailsBeforeSending()
{
    QVERIFY(m_manager.setListening(false));
    CSender::getInstance().setLoginLinkWaitMs(500);
    QElapsedTimer elapsed;
    elapsed.start();
    // The same -1 as for a missing reply; the elapsed time and the frame count below tell the two
    // cases apart.
    QCOMPARE(CSender::getInstance().managerLogin(account("a", "b"), "127.0.0.1", m_manager.tcpPort()), -1);
    QVERIFY(elapsed.elapsed() >= 500);
    // The wait set, not the default 2 s one; the margin covers a busy machine.
    QVERIFY2(elapsed.elapsed() < CSender::kLoginLinkWaitMs - 100, qPrintable(QString::number(elapsed.elapsed())));
    // Without a code the frames of all codes are counted, so nothing whatever was sent.
    QCOMPARE(m_manager.frameCount(), 0);
}

void TestLoginRoad::delayedReplyIsAwaited()
{
    // 400 ms is well inside the 2 s reply time-out, so the login has to wait and still succeed.
    QVERIFY(m_manager.setReplyBody(host_manager_login, {{"res", 0}, {"data", QJsonObject{{"loginStatus", 0}}}}, 400));
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(CSender::getInstance().managerLogin(account("a", "b"), "127.0.0.1", m_manager.tcpPort()), 0);
    QVERIFY(elapsed.elapsed() >= 400);
    QCOMPARE(m_recorder.logins().size(), 1);
}

void TestLoginRoad::loginToAnotherAddressMovesTheLink()
{
    FakeManagerProcess other;
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    QVERIFY(other.setReplyBody(host_manager_login, {{"res", 0}, {"data", QJsonObject{{"loginStatus", 1}}}}));
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.managerLogin(account("a", "b"), "127.0.0.1", m_manager.tcpPort()), 0);
    QCOMPARE(sender.managerLogin(account("c", "d"), "127.0.0.1", other.tcpPort()), 0);
    QCOMPARE(m_manager.frameCount(host_manager_login), 1);
    QCOMPARE(other.frameCount(host_manager_login), 1);
    QCOMPARE(other.bodies(host_manager_login).first().value("username").toString(), QString("c"));
    QCOMPARE(m_recorder.logins().last().loginStatus, 1);
    // The manager notices the closed connection some time after the login returns, so the count is
    // polled.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.linkCount(), 0, kStateWaitMs);
}

void TestLoginRoad::passwordNeverReachesTheLog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    setLogType(CLogger::SinkFile);
    setLogPath(QString(dir.path() + "/").toUtf8().constData());
    setLogName("login.log");
    setLogLevel(0); // everything, trace included
    startLogger();
    const std::string password = "Pa55-never-logged";
    QCOMPARE(CSender::getInstance().managerLogin(account("operator", password), "127.0.0.1", m_manager.tcpPort()), 0);
    // Must come before the files are read: a line still waiting to be written would be missed, and
    // the password check could pass without having seen it.
    CLogger::getInstance()->drainAndStop();

    QByteArray logText;
    // Reads whatever files the logger made, not just login.log.
    for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        logText += f.readAll();
    }
    // Without this an empty log would pass the password check below.
    QVERIFY2(logText.contains("send 3001"), "the request was logged");
    QVERIFY(!logText.contains(QByteArray::fromStdString(password)));
}

// The sockets and timers need a QCoreApplication, but no GUI.
QTEST_GUILESS_MAIN(TestLoginRoad)
#include "tst_loginroad.moc"
