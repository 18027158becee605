// The main window with its title bar, module switcher and settings shell,
// against the fake manager's demo installation on loopback: rights decide
// buttons, start page, editing and settings tabs; a rights push shows one
// toast and applies at once; entering the wall waits for 1554; pushes reach
// only the page that shows; the wall's way to the screen-group settings opens
// them only where the user may see them; the pollers ask at construction; a
// dropped link that comes back restarts nothing, one that does not restarts
// (and logs) once; the render tick runs exactly while a main window lives.
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include "core/cconfig.h"
#include "core/capprestart.h"
#include "dialog/ckvmclient.h"
#include "dialog/cmaintitlebar.h"
#include "dialog/cpageregistry.h"
#include "dialog/csavefailurenotice.h"
#include "dialog/cshellgeometry.h"
#include "dialog/cshellpage.h"
#include "dialog/cshellrights.h"
#include "dialog/csystemsetwidget.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/mainwindow.h"
#include "logger/clogger.h"
#include "observer/clocalobserver.h"
#include "observer/cmanagerloginobserver.h"
#include "observer/cobservercontainer.h"
#include "pagetestfixture.h"
#include "player/crenderthread.h"
#include "sender/ctiminggetsingal.h"
#include "statewait.h"
#include "ui/cmainbutton.h"
#include "ui/ctoolbutton.h"
#include "ui/ctabbutton.h"

namespace {

// Every page slot gets a page that writes "<slot>:<call>" into one log.
QStringList g_calls;

void registerRecordingPages()
{
    for (int slot = 0; slot < e_pageSlotCount; ++slot) {
        CPageRegistry::registerPage(static_cast<EPageSlot>(slot), [slot](QWidget* parent) {
            auto* widget = new QWidget(parent);
            const QString name = QString::number(slot);
            return new CShellPage(widget, {[name] { g_calls << name + ":enter"; },
                                           [name](bool on) { g_calls << name + (on ? ":edit" : ":readOnly"); },
                                           [name] { g_calls << name + ":rights"; },
                                           [name] { g_calls << name + ":sync"; },
                                           [name] { g_calls << name + ":scrnSync"; }});
        });
    }
}

QString slotCall(int slot, const char* call)
{
    return QString::number(slot) + QLatin1Char(':') + QLatin1String(call);
}

KorvaneRights rightsOf(const QList<int>& v)
{
    KorvaneRights r;
    int* f[] = {&r.scrnRights,   &r.matrixRights, &r.centerCtrlRights, &r.ipcCtrlRights,    &r.signalRights,
                &r.IPCRights,    &r.scrnCtrlRights, &r.kvmCtrlRights,  &r.permissionRights, &r.deviceStatusRights};
    for (int i = 0; i < 10; ++i) {
        *f[i] = v.value(i);
    }
    return r;
}

void setRights(const KorvaneRights& rights)
{
    sManagerLoginInfo info = CConfig::getInstance()->getLoginInfo();
    info.role = e_operator;
    info.moduleRights = rights;
    CConfig::getInstance()->setLoginInfo(info);
}

QList<bool> moduleButtonsVisible(MainWindow& window)
{
    QList<bool> visible;
    for (CMainButton* button : window.titleBar()->moduleButtons()) {
        visible << !button->isHidden();
    }
    return visible;
}

QList<ToastDialog*> toasts(QWidget& window)
{
    return window.findChildren<ToastDialog*>();
}

// Counts the toasts that come up over a window (they close themselves).
class ToastCounter : public QObject
{
public:
    explicit ToastCounter(QWidget* window) { window->installEventFilter(this); }
    int count() const { return m_toasts.size(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A toast is added more than once while it sets its window flags.
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (qobject_cast<ToastDialog*>(child)) {
                m_toasts.insert(child);
            }
        }
        return false;
    }

private:
    QSet<QObject*> m_toasts;
};

QString toastText(ToastDialog* toast)
{
    QStringList texts;
    for (QLabel* label : toast->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join(QLatin1Char('|'));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8()); // before the logger starts
        qunsetenv("XDG_CONFIG_HOME");
        setLogType(CLogger::SinkFile);
        setLogLevel(1);
        setLogPath(m_home.path().toLocal8Bit().constData());
        setLogName("/basic_log.txt");
        startLogger();
        PageTestFixture::Options options;
        options.loginUserId = 0;
        options.observers = {&m_loginObserver};
        QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
        registerRecordingPages();
    }

    void cleanupTestCase()
    {
        CPageRegistry::clearRegisteredPages();
        m_fixture.cleanup();
    }

    void init() { g_calls.clear(); }

    // Rights in field order: scrn, matrix, centerCtrl, ipcCtrl, signal, IPC,
    // scrnCtrl, kvmCtrl, permission, deviceStatus.
    void rightsTable_data()
    {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QList<bool>>("buttons");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QStringList>("expected"); // calls that must be among the entry calls
        QTest::newRow("all 0: wall, editable") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                               << QList<bool>{true, true, true, true} << 0
                                               << QStringList{slotCall(e_scrnCtrlPage, "enter"),
                                                              slotCall(e_scrnCtrlPage, "edit")};
        QTest::newRow("wall 1: read only") << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                           << QList<bool>{true, true, true, true} << 0
                                           << QStringList{slotCall(e_scrnCtrlPage, "readOnly")};
        QTest::newRow("wall 3: not editable either") << QList<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                                     << QList<bool>{true, true, true, true} << 0
                                                     << QStringList{slotCall(e_scrnCtrlPage, "readOnly")};
        QTest::newRow("wall hidden: matrix") << QList<int>{2, 3, 0, 0, 0, 0, 0, 0, 0, 0}
                                             << QList<bool>{false, true, true, true} << 1
                                             << QStringList{slotCall(e_matrixPage, "enter"),
                                                            slotCall(e_matrixPage, "readOnly")};
        QTest::newRow("wall, matrix hidden: central control") << QList<int>{2, 2, 2, 1, 0, 0, 0, 0, 0, 0}
                                                              << QList<bool>{false, false, true, true} << 2
                                                              << QStringList{slotCall(e_envCtrlPage, "rights"),
                                                                             slotCall(e_envCtrlPage, "enter")};
        QTest::newRow("only settings, signal hidden: IPC tab") << QList<int>{2, 2, 2, 2, 2, 0, 2, 2, 2, 2}
                                                               << QList<bool>{false, false, false, true} << 3
                                                               << QStringList{slotCall(e_ipcPage, "enter"),
                                                                              slotCall(e_ipcPage, "edit")};
        QTest::newRow("out of range counts as hidden") << QList<int>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                                       << QList<bool>{false, true, true, true} << 1
                                                       << QStringList{slotCall(e_matrixPage, "edit")};
    }
    void rightsTable()
    {
        QFETCH(QList<int>, rights);
        setRights(rightsOf(rights));
        MainWindow window;
        window.showInitWidget();
        window.show();
        QTEST(moduleButtonsVisible(window), "buttons");
        QFETCH(int, startPage);
        QCOMPARE(window.kvmClient()->currentIndex(), startPage);
        QCOMPARE(window.titleBar()->currentModule(), startPage);
        QFETCH(QStringList, expected);
        for (const QString& call : expected) {
            QVERIFY2(g_calls.contains(call), qPrintable(g_calls.join(' ')));
        }
    }

    void settingsTabsFollowRights()
    {
        // signal 2, IPC 0, screen groups 1, seats 3, users 2, nodes 1
        setRights(rightsOf({0, 0, 0, 0, 2, 0, 1, 3, 2, 1}));
        MainWindow window;
        window.showInitWidget();
        window.show();
        window.titleBar()->onPushButtonSystemCtrl();
        CSystemSetWidget* settings = window.kvmClient()->systemSetWidget();
        QCOMPARE(settings->currentTab(), int(CShellRights::e_ipcTab));
        QVERIFY(settings->tabButton(CShellRights::e_signalGroupTab)->isHidden());
        QVERIFY(settings->tabButton(CShellRights::e_rightTab)->isHidden());
        QVERIFY(!settings->tabButton(CShellRights::e_deviceNodeTab)->isHidden());
        QVERIFY(g_calls.contains(slotCall(e_ipcPage, "enter")));
        QVERIFY(g_calls.contains(slotCall(e_ipcPage, "edit")));
        QVERIFY(g_calls.contains(slotCall(e_splicePage, "readOnly")));
        QVERIFY(g_calls.contains(slotCall(e_seatPage, "readOnly")));
        QVERIFY(!g_calls.contains(slotCall(e_signalGroupPage, "edit")));
        QVERIFY(!g_calls.contains(slotCall(e_signalGroupPage, "readOnly")));
        // Clicking the current tab fetches nothing again; another tab does.
        g_calls.clear();
        settings->switch2IpcManage();
        QVERIFY(g_calls.isEmpty());
        settings->switch2ScrnGroup();
        QCOMPARE(g_calls, QStringList{slotCall(e_splicePage, "enter")});
        // A seat push while the screen-group tab shows does nothing; a splice push reaches it.
        g_calls.clear();
        settings->seatSync();
        settings->spliceSync();
        QCOMPARE(g_calls, QStringList{slotCall(e_splicePage, "sync")});
    }

    void loginRightsPushShowsOneToast()
    {
        sUserInfo user;
        user.username = "operator";
        user.password = "operator123";
        QCOMPARE(CSender::getInstance().managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CConfig::getInstance()->getModuleRights().matrixRights, 2, kStateWaitMs);
        MainWindow window;
        window.showInitWidget();
        window.show();
        QCOMPARE(moduleButtonsVisible(window), (QList<bool>{true, false, false, true}));
        QVERIFY(g_calls.contains(slotCall(e_scrnCtrlPage, "readOnly")));
        g_calls.clear();

        const QJsonObject answer = m_manager.command(
            QStringLiteral("setRights"),
            {{QStringLiteral("username"), QStringLiteral("operator")},
             {QStringLiteral("rights"), QJsonObject{{QStringLiteral("matrixRights"), 0}, {QStringLiteral("scrnRights"), 2}}}});
        QVERIFY2(answer.value(QStringLiteral("ok")).toBool(), qPrintable(QJsonDocument(answer).toJson()));
        QTRY_COMPARE_WITH_TIMEOUT(toasts(window).size(), 1, kStateWaitMs);
        QVERIFY(toastText(toasts(window).first()).contains(QStringLiteral("权限已被修改")));
        QCOMPARE(moduleButtonsVisible(window), (QList<bool>{false, true, false, true}));
        QCOMPARE(window.kvmClient()->currentIndex(), int(CShellRights::e_matrixModule));
        QVERIFY(g_calls.contains(slotCall(e_matrixPage, "edit")));
        // The same rights again change nothing: no second toast.
        m_manager.command(QStringLiteral("setRights"),
                          {{QStringLiteral("username"), QStringLiteral("operator")},
                           {QStringLiteral("rights"), QJsonObject{{QStringLiteral("matrixRights"), 0}}}});
        QTest::qWait(300);
        QCOMPARE(toasts(window).size(), 1);
    }

    void usersTabFollowsARightsPush()
    {
        // "netadmin", an administrator with every right at 0, on the users tab.
        sUserInfo user;
        user.username = "netadmin";
        user.password = "netadmin123";
        QCOMPARE(CSender::getInstance().managerLogin(user, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(CConfig::getInstance()->getUserID(), qint64(15), kStateWaitMs);
        MainWindow window;
        window.showInitWidget();
        window.show();
        window.titleBar()->onPushButtonSystemCtrl();
        CSystemSetWidget* settings = window.kvmClient()->systemSetWidget();
        settings->switch2RightManage();
        QCOMPARE(settings->currentTab(), int(CShellRights::e_rightTab));
        QVERIFY(g_calls.contains(slotCall(e_rightManagePage, "edit")));
        g_calls.clear();

        auto push = [this](int permissionRights) {
            const QJsonObject answer = m_manager.command(
                QStringLiteral("setRights"),
                {{QStringLiteral("username"), QStringLiteral("netadmin")},
                 {QStringLiteral("rights"), QJsonObject{{QStringLiteral("permissionRights"), permissionRights}}}});
            QVERIFY2(answer.value(QStringLiteral("ok")).toBool(), qPrintable(QJsonDocument(answer).toJson()));
        };
        // View only: the toast, and the page turns read-only where it stands.
        push(1);
        QTRY_VERIFY_WITH_TIMEOUT(g_calls.contains(slotCall(e_rightManagePage, "readOnly")), kStateWaitMs);
        QVERIFY(!g_calls.contains(slotCall(e_rightManagePage, "edit")));
        QCOMPARE(toasts(window).size(), 1);
        QVERIFY(toastText(toasts(window).first()).contains(QStringLiteral("权限已被修改")));
        QCOMPARE(settings->currentTab(), int(CShellRights::e_rightTab));
        QVERIFY(!settings->tabButton(CShellRights::e_rightTab)->isHidden());

        // Hidden: the tab goes and the settings show the first visible one.
        push(2);
        QTRY_VERIFY_WITH_TIMEOUT(settings->tabButton(CShellRights::e_rightTab)->isHidden(), kStateWaitMs);
        QCOMPARE(settings->currentTab(), int(CShellRights::e_signalGroupTab));
        push(0);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->tabButton(CShellRights::e_rightTab)->isHidden(), kStateWaitMs);
    }

    void entryFetchesAndPushes()
    {
        setRights(rightsOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        m_manager.clearFrames();
        MainWindow window;
        // The pollers ask at construction.
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(3002) >= 1, kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1003) >= 1, kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1010) >= 1, kStateWaitMs);
        m_manager.clearFrames();
        window.showInitWidget();
        // Entering the wall waited for 1554 with the user's id.
        const QList<QJsonObject> bodies = m_manager.bodies(1554);
        QCOMPARE(bodies.size(), 1);
        QVERIFY(bodies.first().contains(QStringLiteral("userID")));
        QVERIFY(g_calls.contains(slotCall(e_scrnCtrlPage, "enter")));

        // A matrix push while the wall shows does nothing; a screen push re-reads 1554.
        g_calls.clear();
        m_manager.clearFrames();
        window.kvmClient()->matrixSync();
        QVERIFY(g_calls.isEmpty());
        window.kvmClient()->scrnSync();
        QCOMPARE(m_manager.frameCount(1554), 1);
        QCOMPARE(m_manager.frameCount(1501), 0);
        QCOMPARE(g_calls, QStringList{slotCall(e_scrnCtrlPage, "scrnSync")});
        // On the matrix page a screen push does nothing and a matrix push arrives.
        window.titleBar()->findChild<CMainButton*>(); // title bar built
        emit window.titleBar()->sigSwitch2MatrixCtrl();
        g_calls.clear();
        m_manager.clearFrames();
        window.kvmClient()->scrnSync();
        window.kvmClient()->matrixSync();
        QCOMPARE(m_manager.frameCount(1554), 0);
        QCOMPARE(g_calls, QStringList{slotCall(e_matrixPage, "sync")});
    }

    void gotoSpliceSetOpensScreenGroups_data()
    {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("opened");
        QTest::newRow("screen groups visible") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("screen groups read only") << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0} << true;
        // The wall stays: neither the hidden tab nor the settings opens.
        QTest::newRow("screen groups hidden") << QList<int>{0, 0, 0, 0, 0, 0, 2, 0, 0, 0} << false;
        QTest::newRow("every settings tab hidden") << QList<int>{0, 0, 0, 0, 2, 2, 2, 2, 2, 2} << false;
    }
    void gotoSpliceSetOpensScreenGroups()
    {
        QFETCH(QList<int>, rights);
        QFETCH(bool, opened);
        setRights(rightsOf(rights));
        MainWindow window;
        window.showInitWidget();
        g_calls.clear();
        emit window.kvmClient()->page(CShellRights::e_scrnModule)->sigGotoSpliceSet();
        const int module = opened ? CShellRights::e_systemModule : CShellRights::e_scrnModule;
        QCOMPARE(window.titleBar()->currentModule(), module);
        QCOMPARE(window.kvmClient()->currentIndex(), module);
        QCOMPARE(window.kvmClient()->systemSetWidget()->currentTab() == CShellRights::e_scrnGroupTab, opened);
        QCOMPARE(g_calls.contains(slotCall(e_splicePage, "enter")), opened);
    }

    void titleBarButtons()
    {
        setRights(rightsOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        MainWindow window;
        window.show();
        CMainTitleBar* bar = window.titleBar();
        QSignalSpy changed(bar, &CMainTitleBar::sigChangeMaxState);
        QSignalSpy sized(bar, &CMainTitleBar::sigWindowSizeChange);
        // A double-click on the bar toggles like the maximise button.
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
        QVERIFY(window.isMaximized());
        QCOMPARE(sized.takeFirst().at(0).toBool(), true);
        QCOMPARE(bar->maxButton()->toolTip(), QStringLiteral("恢复"));
        QVERIFY(bar->maxButton()->GetIconPath().endsWith("maxReturn_normal.svg"));
        QTest::mouseClick(bar->maxButton(), Qt::LeftButton);
        QVERIFY(!window.isMaximized());
        QCOMPARE(sized.takeFirst().at(0).toBool(), false);
        QCOMPARE(bar->maxButton()->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(changed.count(), 2);
        // The checked module button emits nothing; another one switches.
        QSignalSpy wall(bar, &CMainTitleBar::sigSwitch2ScrnCtrl);
        QSignalSpy matrix(bar, &CMainTitleBar::sigSwitch2MatrixCtrl);
        QTest::mouseClick(bar->moduleButtons().at(0), Qt::LeftButton);
        QCOMPARE(wall.count(), 0);
        QTest::mouseClick(bar->moduleButtons().at(1), Qt::LeftButton);
        QCOMPARE(matrix.count(), 1);
        QCOMPARE(window.kvmClient()->currentIndex(), int(CShellRights::e_matrixModule));
    }

    void accountNameIsPlainText()
    {
        sLoginInfo info;
        info.userName = "<b>op</b>";
        CConfig::getInstance()->addUpdateUserInfo(info);
        MainWindow window;
        auto* label = window.titleBar()->findChild<QLabel*>(QStringLiteral("userNameLabel"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("<b>op</b>"));
        CConfig::getInstance()->deleteUserInfo("<b>op</b>");
    }

    void maximiseBeforeAnyMouseMove()
    {
        MainWindow window;
        window.show();
        // No mouse move has recorded a screen size yet: the resize after
        // maximising takes the screen's available area, never -1 x -1.
        window.onSizeChange(true);
        window.resize(900, 700);
        QVERIFY(window.size().isValid());
        QCOMPARE(window.size(), CShellGeometry::maximisedArea().size().expandedTo(window.minimumSize()));
    }

    void renderTickWhileWindowLives()
    {
        QVERIFY(!CRenderThread::getInstance()->isRunning());
        {
            MainWindow window;
            QVERIFY(CRenderThread::getInstance()->isRunning());
        }
        QVERIFY(!CRenderThread::getInstance()->isRunning());
    }

    void linkLossRestartsOnlyWhenTheManagerStaysAway()
    {
        setRights(rightsOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QStringList started;
        int starts = 0;
        CAppRestart::resetForTest();
        CAppRestart::setStarter([&](const QString& program, const QStringList& arguments) {
            ++starts;
            started = QStringList{program} + arguments;
            return true;
        });
        CKvmClient::setPollIntervalMs(200);
        const int logBefore = logText().size();
        MainWindow window;
        window.showInitWidget();

        // Dropped, the manager back: the link returns, nothing restarts, polling goes on.
        QVERIFY(m_manager.closeLinks());
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.linkCount() == 1, kStateWaitMs);
        m_manager.clearFrames();
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(3002) >= 1, kStateWaitMs);
        QCOMPARE(starts, 0);
        CKvmClient::setPollIntervalMs(CTimingGetSingal::kIntervalMs);

        // Listening off: the reconnection fails, 9000 restarts once.
        // The new copy is told that, and when, the link was lost (to the second).
        const QDateTime lossStart = QDateTime::currentDateTimeUtc().addSecs(-1);
        QVERIFY(m_manager.setListening(false));
        QVERIFY(m_manager.closeLinks());
        QTRY_COMPARE_WITH_TIMEOUT(starts, 1, kStateWaitMs);
        const QDateTime lossEnd = QDateTime::currentDateTimeUtc().addSecs(1);
        QCOMPARE(started.mid(0, started.size() - 1),
                 QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1));
        QVERIFY2(started.last().startsWith(CAppRestart::linkLostOption()), qPrintable(started.last()));
        const QDateTime lostAt = CAppRestart::linkLostAt(started);
        QVERIFY2(lostAt >= lossStart && lostAt <= lossEnd, qPrintable(started.last()));
        QTest::qWait(500);
        QCOMPARE(starts, 1);
        // A late notice of the same loss neither restarts nor logs again; the
        // marker is written after every earlier line.
        emit CLocalObserver::getInstanceObject()->sigDisconnect();
        QCOMPARE(starts, 1);
        LOG_OUTPUT(2, "link loss checked");
        QTRY_VERIFY_WITH_TIMEOUT(logText().mid(logBefore).contains(QStringLiteral("link loss checked")), kStateWaitMs);
        QCOMPARE(logText().mid(logBefore).count(QStringLiteral("Network Disconnect And Reboot")), 1);
        QVERIFY(m_manager.setListening(true));
        CAppRestart::resetForTest();
    }

    // Log-out restarts without a reason: the new copy's login dialog says nothing.
    void logOutRestartCarriesNoReason()
    {
        setRights(rightsOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QStringList started;
        CAppRestart::resetForTest();
        CAppRestart::setStarter([&](const QString& program, const QStringList& arguments) {
            started = QStringList{program} + arguments;
            return true;
        });
        MainWindow window;
        window.showInitWidget();
        window.titleBar()->onPushButtonLogout();
        QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1));
        QVERIFY(!CAppRestart::linkLostAt(started).isValid());
        CAppRestart::resetForTest();
    }

    // Saves that fail during the run (here: a folder holds the name of
    // config.json) are told once, as a toast over the main window with the
    // file and the reason; a failure before the main window waits for it.
    // The restart of a log-out tells the new copy that it was told.
    void failedSavesToldOncePerLaunch()
    {
        setRights(rightsOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        CAppRestart::resetForTest();
        CSaveFailureNotice::install();
        CConfig* config = CConfig::getInstance();
        const QString path = config->getConfigPath() + QStringLiteral("/config.json");
        QFile::remove(path);
        QVERIFY(QDir().mkdir(path));
        const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));

        QVERIFY(!config->saveConfig()); // before the main window: held
        QCoreApplication::sendPostedEvents();
        QVERIFY(!CAppRestart::isSettingsNoticeGiven());
        MainWindow window;
        ToastCounter counter(&window);
        window.showInitWidget();
        window.show();
        CSaveFailureNotice::mainWindowShown();
        QCOMPARE(counter.count(), 1);
        QVERIFY(CAppRestart::isSettingsNoticeGiven());
        const QString shown = toastText(toasts(window).first());
        QVERIFY2(shown.startsWith(CSaveFailureNotice::text(path, reason)), qPrintable(shown));
        QVERIFY(shown.contains(path) && shown.contains(reason));

        for (int save = 0; save < 3; ++save) {
            QVERIFY(!config->saveConfig());
            QCoreApplication::sendPostedEvents();
        }
        QCOMPARE(counter.count(), 1);

        QStringList started;
        CAppRestart::setStarter([&](const QString& program, const QStringList& arguments) {
            started = QStringList{program} + arguments;
            return true;
        });
        window.titleBar()->onPushButtonLogout();
        QVERIFY(CAppRestart::settingsNoticeIn(started));

        // A failure with the main window up is shown at once.
        CAppRestart::resetForTest();
        QVERIFY(!config->saveConfig());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(counter.count(), 2);

        config->setSaveFailedHandler({});
        CAppRestart::resetForTest();
        QVERIFY(QDir(path).removeRecursively());
    }

private:
    QString logText()
    {
        QFile file(m_home.path() + QStringLiteral("/basic_log.txt"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    CManagerLoginObserver m_loginObserver;
    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    const QTemporaryDir& m_home = m_fixture.home();
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
