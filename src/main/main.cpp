// Start-up: prepares the application, guards against a second copy, installs
// the crash dump, applies style, configuration, font, language and display
// scale, sets up ids and the log, then runs the login dialog. Only a
// successful login opens the main window and the event loop.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QScreen>
#include <QTimer>

#include <malloc.h>

#include <functional>
#include <thread>
#include <utility>

#include "core/callocatortrim.h"
#include "core/ccrashhandler.h"
#include "core/cconfig.h"
#include "core/cfilesaver.h"
#include "core/csingleinstance.h"
#include "core/capprestart.h"
#include "dialog/cdrawroad.h"
#include "dialog/clogindlg.h"
#include "dialog/cpageregistry.h"
#include "dialog/csavefailurenotice.h"
#include "dialog/mainwindow.h"
#include "globaldef.h"
#include "idgen/idgenerator.h"
#include "logger/clogger.h"
#include "logger/cstartuptrace.h"
#include "sender/csender.h"
#include "shutdown/cshutdown.h"

namespace {

// "MicroSoft YaHei" is not on Linux; this installed CJK font has the same
// metrics class and is used wherever the family is asked for.
const char* const kAppFontFamily = "MicroSoft YaHei";
const char* const kAppFontSubstitute = "WenQuanYi Micro Hei";
// The manager stores "Arial" as the default OSD font; OSD pictures are drawn
// with this metric-compatible font, the record keeps the name.
const char* const kOsdFontFamily = "Arial";
const char* const kOsdFontSubstitute = "Liberation Sans";

// The allocator's slack. glibc gives every thread that allocates an arena
// of its own, up to eight per core, and the preview threads (each stream's
// reader, decoder and converter) allocate a packet and a picture per frame,
// of sizes that vary from frame to frame. Each arena keeps what was freed in
// it for reuse and grows its heap by the size asked plus 128 KiB whenever no
// free piece fits, so over hours every heap's free pieces fragment and the
// resident memory creeps up in steps of that size, with no object held.
// Two arenas keep that slack in two heaps instead of dozens (the preview
// threads allocate too seldom to contend for one), and a trim once a minute,
// on a thread of its own, hands the whole free pages inside them back to the
// system.
constexpr int kAllocatorArenas = 2;
constexpr int kAllocatorTrimIntervalMs = 60 * 1000;

// Second copy: tell the user once (flag.json keeps further copies silent
// while the box is open) and leave with -1.
int reportAlreadyRunning(CConfig* config)
{
    if (!config->GetTipDlgOpenFlag()) {
        config->SaveTipDlgOpenFlag(true);
        QMessageBox::critical(nullptr, config->GetApplicationName(),
                              QStringLiteral("Application is already running."), QMessageBox::Ok,
                              QMessageBox::NoButton);
        config->SaveTipDlgOpenFlag(false);
    }
    return -1;
}

// The configuration folder takes no file: settings, remembered accounts and
// the log are not kept. Told once per launch (not again after a log-out's
// restart), over the login dialog, without holding up the start (the box is
// window-modal and opened from the dialog's own loop).
void noticeSettingsNotKept(QWidget* loginDialog, const QString& folder, const QString& reason, bool guarded)
{
    QTimer::singleShot(0, loginDialog, [loginDialog, folder, reason, guarded] {
        QString text = QCoreApplication::translate("main", "配置文件夹 %1 无法写入（%2），本次运行的设置、记住的账号和日志都不会被保存。")
                           .arg(QDir::toNativeSeparators(folder), reason);
        if (!guarded) {
            text += QLatin1Char('\n')
                + QCoreApplication::translate("main", "也无法防止再打开一个客户端：单实例保护已关闭。");
        }
        auto* box = new QMessageBox(QMessageBox::Warning, CConfig::getInstance()->GetApplicationName(), text,
                                    QMessageBox::Ok, loginDialog);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

// Runs call once, from the event loop, after the first paint of window has
// been handled and flushed (its first picture is on screen then).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* window, std::function<void()> call)
        : m_call(std::move(call))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Two turns of the event loop: the start-up trace marks the
            // painted window one turn after the paint, and that mark must
            // not include the call.
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, m_call); });
        }
        return false;
    }

private:
    std::function<void()> m_call;
};

} // namespace

int main(int argc, char* argv[])
{
    CStartupTrace::start();
    // Before any thread exists: a thread takes its arena at its first allocation.
    mallopt(M_ARENA_MAX, kAllocatorArenas);
    // 1. Attributes that must precede the application object.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    // 2. The application.
    QApplication app(argc, argv);
    CStartupTrace::mark("application created");
    CConfig* config = CConfig::getInstance();
    QApplication::setApplicationName(config->GetApplicationName());
    CPageRegistry::setExtendedSettings(
        QCoreApplication::arguments().contains(QLatin1String(CPageRegistry::extendedSettingsOption())));

    // 3. One copy at a time.
    CSingleInstance* guard = CSingleInstance::getInstance();
    if (!guard->tryAcquire(config->getConfigPath(), config->GetApplicationName() + QStringLiteral("_KEY"),
                           CAppRestart::takePredecessorPid())) {
        return reportAlreadyRunning(config);
    }
    config->SaveTipDlgOpenFlag(false); // clears a flag left by a copy that ended with its box open

    CStartupTrace::mark("single-instance guard held");
    CAllocatorTrim::getInstance()->start(kAllocatorTrimIntervalMs); // stopped by the shutdown road

    // 4. The links to the manager never go through a system proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));

    // 5. Crash dump.
    CCrashHandler::install();

    // 6. Style sheet; without it the program runs unstyled.
    QFile styleSheet(GlobalSpace::STYLE_QSS_FILE_PATH);
    if (styleSheet.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
        styleSheet.close();
    }

    CStartupTrace::mark("style sheet applied");

    // 7. Configuration and the reading table.
    config->loadConfig();
    CStartupTrace::mark("configuration loaded");
    // The reading table only serves name sorting, first needed after the
    // login: it is read beside the login dialog instead of before it (a
    // sort that comes first waits for it). Joined before main leaves.
    std::thread pinyinReader([config] { config->LoadPinyinTable(); });

    // 8. Application font.
    QFont::insertSubstitution(QLatin1String(kAppFontFamily), QLatin1String(kAppFontSubstitute));
    QFont::insertSubstitution(QLatin1String(kOsdFontFamily), QLatin1String(kOsdFontSubstitute));
    // Point size and weight unset (-1), not italic; the size is in pixels.
    QFont font(QLatin1String(kAppFontFamily), -1, -1, false);
    font.setPixelSize(12);
    QApplication::setFont(font);

    // 9. Language: a stored choice stays, otherwise the system decides.
    const QString language = config->GetLanguageType();
    if (language != QLatin1String("CN") && language != QLatin1String("EN")) {
        config->SetLanguageType(CConfig::languageForLocale(QLocale::system()));
    }

    CStartupTrace::mark("font and language set");

    // 10. Display scale.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        g_dpi = static_cast<float>(screen->logicalDotsPerInch() / 96.0);
    }

    // 11. Id generator. With method 1 the set-up pauses one second; ids are
    // made only from the main window on, so the pause runs beside the login
    // dialog (an id asked for meanwhile waits for the set-up). Joined when
    // the dialog has closed.
    IdGeneratorOptions options = BuildIdGenOptions(1);
    options.Method = 1;
    options.WorkerId = 1;
    options.SeqBitLength = 6;
    std::thread idSetUp([options] { SetIdGenerator(options); });
    auto joinStartUpThreads = [&pinyinReader, &idSetUp] {
        idSetUp.join();
        pinyinReader.join();
        CStartupTrace::mark("id generator and reading table ready");
    };

    // 12. Log: console and file basic_log.txt in the configuration folder.
    setLogType(3);
    setLogLevel(1);
    setLogPath(config->getConfigPath().toLocal8Bit().constData());
    setLogName("/basic_log.txt");
    startLogger();
    installQtMessageRouting();
    CStartupTrace::mark("log started");

    // Once per launch the operator learns that settings are not kept: a
    // copy started by a restart of a copy that told it says nothing more.
    if (CAppRestart::settingsNoticeIn(QCoreApplication::arguments().mid(1))) {
        CAppRestart::markSettingsNoticeGiven();
    }
    // A save that fails later in the run (full disk, I/O error, a folder
    // made read-only) is told as well.
    CSaveFailureNotice::install();

    // The client runs on without a usable configuration folder; the
    // operator learns that nothing will be kept and why.
    QString folderProblem;
    const bool folderUsable = CFileSaver::canCreateIn(config->getConfigPath(), &folderProblem);
    if (!folderUsable) {
        LOG_OUTPUT(3, "settings are not kept: configuration folder %s takes no file (%s); single-instance lock %s",
                   qPrintable(config->getConfigPath()), qPrintable(folderProblem),
                   guard->isHeld() ? qPrintable(guard->lockPath()) : "off");
    }

    // The sender (and with it the link) is created here, on the GUI thread,
    // so the link-lost event is delivered there.
    CSender::getInstance();
    CStartupTrace::mark("sender created");

    // 13. Login.
    CLoginDlg loginDlg;
    loginDlg.setFixedSize(574, 390);
    CStartupTrace::mark("login dialog built");
    loginDlg.InitData();
    // Back here after a lost link: the dialog says when it was lost.
    loginDlg.showLinkLost(CAppRestart::linkLostAt(QCoreApplication::arguments().mid(1)),
                          CAppRestart::refusedLoginStatus(QCoreApplication::arguments().mid(1)));
    loginDlg.setFocus(Qt::ActiveWindowFocusReason);
    CStartupTrace::mark("login dialog filled");
    if (!folderUsable && !CAppRestart::isSettingsNoticeGiven()) {
        noticeSettingsNotKept(&loginDlg, config->getConfigPath(), folderProblem, guard->isHeld());
        CAppRestart::markSettingsNoticeGiven();
    }
    CStartupTrace::markAfterFirstPaint(&loginDlg, "login dialog painted");
    // How previews are drawn, from the GL renderer (logged): QPainter where
    // OpenGL is software, OpenGL surfaces where it is hardware. Asking
    // creates a throwaway GL context; the first preview widget comes with
    // the main window, so the driver is asked once the dialog is on screen,
    // while the user types.
    bool drawRoadChosen = false;
    auto chooseDrawRoad = [&drawRoadChosen] {
        if (drawRoadChosen)
            return;
        drawRoadChosen = true;
        CDrawRoad::initialise();
        CStartupTrace::mark("drawing road chosen");
    };
    AfterFirstPaint chooseWhenShown(&loginDlg, chooseDrawRoad);
    const int loginResult = loginDlg.exec();
    joinStartUpThreads();
    if (loginResult == 0) {
        QCoreApplication::exit(0);
        CShutdown::run(); // releases the guard, among the rest
        return 0;
    }

    // 14. Main window, centred on the primary screen's full area.
    CStartupTrace::mark("login accepted");
    chooseDrawRoad(); // a dialog that closed before it was painted
    MainWindow mainWindow(nullptr);
    CStartupTrace::mark("main window built");
    CStartupTrace::markAfterFirstPaint(&mainWindow, "main window painted");
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        mainWindow.move((area.width() - mainWindow.width()) / 2, (area.height() - mainWindow.height()) / 2);
    }
    mainWindow.showInitWidget();
    mainWindow.show();
    CStartupTrace::mark("main window shown");
    CSaveFailureNotice::mainWindowShown(); // a save that failed before it had nothing to show on
    CAppRestart::arm(); // log-out and link loss may restart the client from now on

    // 15. Save at quit and on every change of the activation state.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { CConfig::getInstance()->saveConfig(); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app,
                     [](Qt::ApplicationState) { CConfig::getInstance()->saveConfig(); });

    // 16. Event loop; then the shutdown road: threads stopped and joined,
    // configuration saved, guard released, log written out.
    const int result = app.exec();
    CShutdown::run();
    return result;
}
