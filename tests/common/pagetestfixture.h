#pragma once
// Test helper: the set-up shared by the page tests that talk to the fake
// manager. A private HOME, the fake manager on the demo installation, the
// bare link to it, a login record and the observers the page listens through;
// the recorded request codes and a wait for them; a settle between steps; the
// shutdown road at the end.
//
//   PageTestFixture m_fixture;
//   FakeManagerProcess& m_manager = m_fixture.manager();
//   void initTestCase() { QVERIFY2(m_fixture.start(), qPrintable(m_fixture.errorString())); }
//   void init()         { QVERIFY(m_fixture.loadDemo()); }
//   void cleanup()      { m_page.reset(); QVERIFY(m_fixture.settle()); }
//   void cleanupTestCase() { QVERIFY(m_fixture.cleanup() < 5000); }

#include "core/cconfig.h"
#include "fakemanagerprocess.h"
#include "linksettle.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <functional>

// The fake manager's demo installation.
inline QString pageTestDemoPath()
{
    return QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json");
}

// How PageTestFixture sets up.
struct PageTestOptions
{
    // Scenario laid over the fake manager's defaults; empty = the defaults.
    QString scenarioPath = pageTestDemoPath();
    // User of the login record set after the link is up; 0 = no record.
    qint64 loginUserId = 1;
    // Observers registered on start and removed on cleanup.
    QList<IObserver*> observers{CMultiDevSyncObserver::getInstanceObject()};
    // The codes codes() and waitForCodes() look at; empty = every code.
    std::function<bool(int)> relevantCode;
};

class PageTestFixture
{
public:
    using Options = PageTestOptions;

    static QString demoPath() { return pageTestDemoPath(); }

    PageTestFixture() = default;
    PageTestFixture(const PageTestFixture&) = delete;
    PageTestFixture& operator=(const PageTestFixture&) = delete;

    FakeManagerProcess& manager() { return m_manager; }
    const QTemporaryDir& home() const { return m_home; }
    QString errorString() const { return m_error; }

    // Called from initTestCase(). False with errorString() on failure.
    bool start(const Options& options = Options())
    {
        m_options = options;
        m_error.clear();
        if (!m_home.isValid())
            return fail(QStringLiteral("cannot create a temporary HOME"));
        qputenv("HOME", m_home.path().toUtf8());
        qRegisterMetaType<int64_t>("int64_t");
        FakeManagerProcess::Options managerOptions;
        managerOptions.scenarioPath = options.scenarioPath;
        if (!m_manager.start(managerOptions, kStateWaitMs))
            return fail(m_manager.errorString());
        if (!connectBareLink(CSender::getInstance(), m_manager.tcpPort(), kStateWaitMs))
            return fail(QStringLiteral("the link to the fake manager did not come up"));
        if (options.loginUserId != 0) {
            sManagerLoginInfo login;
            login.userID = options.loginUserId;
            CConfig::getInstance()->setLoginInfo(login);
        }
        for (IObserver* observer : options.observers)
            CObserverContainer::getInstance().addObserver(observer);
        m_observersAdded = true;
        return true;
    }

    // The demo installation again, as the manager starts with it (init()).
    bool loadDemo()
    {
        return m_manager.ok(QStringLiteral("loadInstallation"), {{QStringLiteral("path"), demoPath()}});
    }

    // Recorded request codes the options keep, oldest first.
    QList<int> codes()
    {
        QList<int> out;
        for (const QJsonObject& frame : m_manager.frames()) {
            const int code = frame.value(QStringLiteral("code")).toInt();
            if (!m_options.relevantCode || m_options.relevantCode(code))
                out << code;
        }
        return out;
    }

    enum class Match { Exactly, StartsWith };

    // Waits until the kept codes are `expected` (or begin with it).
    bool waitForCodes(const QList<int>& expected, Match match = Match::Exactly, int timeoutMs = kStateWaitMs)
    {
        return QTest::qWaitFor(
            [this, &expected, match] {
                const QList<int> seen = codes();
                return match == Match::Exactly ? seen == expected : seen.mid(0, expected.size()) == expected;
            },
            timeoutMs);
    }

    // What settle() does with the manager's record of requests.
    enum class Record { Cleared, Kept };

    // The requests handed to the link so far have been recorded and answered,
    // and the answers handled (LinkSettle); then the record is cleared, so
    // that it starts with what is sent afterwards. Called from cleanup()
    // after the page is gone: what the last test left in flight (the re-read
    // after a save, a selection's node read) never lands in the next one.
    // A test that judges what was sent across a settle keeps the record; one
    // whose page lives on keeps the requests still open (LinkSettle::Open).
    bool settle(Record record = Record::Cleared, LinkSettle::Open open = LinkSettle::Open::Forgotten)
    {
        if (!m_settle.settle(kStateWaitMs, open)) {
            m_error = QStringLiteral("the link did not settle");
            return false;
        }
        return record == Record::Kept || m_manager.clearFrames();
    }

    // Called from cleanupTestCase(): observers removed, the client's shutdown
    // road, then the fake manager stopped. Returns how long the road took.
    qint64 cleanup()
    {
        if (m_observersAdded) {
            for (IObserver* observer : m_options.observers)
                CObserverContainer::getInstance().removeObserver(observer);
            m_observersAdded = false;
        }
        m_settle.stop();
        const qint64 roadMs = takeShutdownRoad();
        m_manager.stop();
        return roadMs;
    }

private:
    bool fail(const QString& text)
    {
        m_error = text;
        return false;
    }

    FakeManagerProcess m_manager;
    LinkSettle m_settle{m_manager};
    QTemporaryDir m_home;
    Options m_options;
    QString m_error;
    bool m_observersAdded = false;
};
