#include "mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "dialog/ckvmclient.h"
#include "dialog/cmaintitlebar.h"
#include "dialog/customUI/claterefusaltip.h"
#include "dialog/customUI/cnotsenttip.h"
#include "dialog/customUI/coutcomedoubttip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "logger/clogger.h"
#include "net/ctcpclient.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "player/crenderthread.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "ui/overridecursor.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("MainWindow"));
    }
    resize(800, 600);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(central);
    setWindowTitle(tr("MainWindow"));

    m_screen = QGuiApplication::primaryScreen();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    if (m_screen) {
        setMinimumSize(CShellGeometry::minimumWindowSize(m_screen->availableVirtualGeometry().size()));
    }
    setMouseTracking(true);
    central->setMouseTracking(true);
    setContentsMargins(4, 4, 4, 4);
    setFocusPolicy(Qt::ClickFocus);

    m_pMainTitleBar = new CMainTitleBar(central);
    m_pMainTitleBar->setFixedHeight(48);
    m_pMainTitleBar->setMouseTracking(true);
    m_pKvmClient = new CKvmClient(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pMainTitleBar);
    layout->addSpacing(1);
    layout->addWidget(m_pKvmClient, 1);

    // The offscreen platform (tests) has no window opacity.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        auto* fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
        fadeIn->setDuration(1000);
        fadeIn->setStartValue(0.0);
        fadeIn->setEndValue(1.0);
        fadeIn->setEasingCurve(QEasingCurve::OutCurve);
        fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    }

    qRegisterMetaType<int64_t>("int64_t");
    CObserverContainer::getInstance().addObserver(CMultiDevSyncObserver::getInstanceObject());

    connect(m_pMainTitleBar, &CMainTitleBar::sigSwitch2ScrnCtrl, m_pKvmClient, &CKvmClient::switch2ScrnCtrl);
    connect(m_pMainTitleBar, &CMainTitleBar::sigSwitch2MatrixCtrl, m_pKvmClient, &CKvmClient::switch2MatrixCtrl);
    connect(m_pMainTitleBar, &CMainTitleBar::SigSwitch2EnvCtrl, m_pKvmClient, &CKvmClient::Switch2EnvCtrl);
    connect(m_pMainTitleBar, &CMainTitleBar::sigSwitch2SystemCtrl, m_pKvmClient, &CKvmClient::switch2SystemCtrl);
    connect(m_pMainTitleBar, &CMainTitleBar::sigChangeMaxState, this, &MainWindow::sigWindowChanged);
    connect(m_pMainTitleBar, &CMainTitleBar::sigWindowSizeChange, this, &MainWindow::onSizeChange);
    connect(m_pKvmClient, &CKvmClient::sigGotoSpliceSet, m_pMainTitleBar, &CMainTitleBar::onPushButtonSystemCtrl);
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigModuleRightsChange, this,
            &MainWindow::moduleRightsChange);
    // A command the page said was not answered yet, refused after all
    // (unless the dialog that asked it is open and tells it).
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigLateRefusal, this,
            [](int requestCode, qint64, quint64 serial) { CLateRefusalTip::show(requestCode, serial); });
    // The same for a success, or an answer that cannot be read, of a
    // request a dialog was left to tell (CLateRefusalTip::leaveTo), once
    // that dialog is closed.
    connect(&COpenRequests::getInstance(), &COpenRequests::lateAnswered, this,
            [](int, qint64, quint64 serial, int res, bool unreadable) {
                if (unreadable || res == 0)
                    CLateRefusalTip::showAnswered(serial, unreadable);
            },
            Qt::QueuedConnection);
    // A link back after a loss is a change of everything the pages show.
    connect(CSender::getInstance().tcpClient(), &CTcpclient::sigLinkRestored,
            CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::linkRestored);
    // A command whose told outcome came from another answer than its own:
    // what was told may be wrong; the page is read again meanwhile.
    connect(&COpenRequests::getInstance(), &COpenRequests::outcomeInDoubt, this,
            [] { COutcomeDoubtTip::show(); }, Qt::QueuedConnection);
    // A command that waited too long for its turn was never sent: the
    // operator is told which one, by the name of what it named where a page
    // knows it.
    connect(&COpenRequests::getInstance(), &COpenRequests::withdrawn, this,
            [this](int requestCode, qint64 scrnID, quint64, const QJsonObject& asked) {
                const QString name = m_pKvmClient ? m_pKvmClient->nameOfItem(requestCode, scrnID, asked) : QString();
                CNotSentTip::show(requestCode, asked, name);
            });
    // A link made anew on purpose changed nothing the manager holds.
    connect(CSender::getInstance().tcpClient(), &CTcpclient::sigLinkRenewed,
            CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::linkRenewed);

    CRenderThread::getInstance()->startRender();
}

MainWindow::~MainWindow()
{
    CObserverContainer::getInstance().removeObserver(CMultiDevSyncObserver::getInstanceObject());
    CRenderThread::getInstance()->closeRender();
    // The pages (children) go with the window; the switcher before the title bar.
    delete m_pKvmClient.data();
    delete m_pMainTitleBar.data();
}

CMainTitleBar* MainWindow::titleBar() const
{
    return m_pMainTitleBar.data();
}

CKvmClient* MainWindow::kvmClient() const
{
    return m_pKvmClient.data();
}

void MainWindow::showInitWidget()
{
    if (!m_pMainTitleBar || !m_pKvmClient) {
        return;
    }
    m_pMainTitleBar->onPushButtonNormalMax();
    m_pMainTitleBar->SetModuleRights();
    m_pKvmClient->SetModuleRights();
}

void MainWindow::moduleRightsChange()
{
    ToastDialog::popUp(tr("权限已被修改"), e_tip);
    if (!m_pMainTitleBar || !m_pKvmClient) {
        return;
    }
    m_pMainTitleBar->SetModuleRights();
    m_pKvmClient->SetModuleRights();
}

void MainWindow::onSizeChange(bool isMax)
{
    m_isMax = isMax;
    if (isMax) {
        // The window manager maximises the window; without one (a bare X
        // server) nothing happens, so the window takes the available area of
        // the screen under the cursor itself.
        QTimer::singleShot(kMaximiseSettleMs, this, [this] {
            const QRect area = CShellGeometry::maximisedArea();
            if (isMaximized() && area.isValid() && geometry() != area) {
                setGeometry(area);
            }
        });
    }
}

int MainWindow::getCurUserRights()
{
    return CSender::getInstance().getSingleUserInfo(CConfig::getInstance()->getUserID());
}

bool MainWindow::isMaxOrFull() const
{
    return isMaximized() || isFullScreen();
}

void MainWindow::region(const QPoint& cursorGlobalPoint)
{
    const QPoint a = mapToGlobal(QPoint(-1, -1));
    const QPoint b = mapToGlobal(QPoint(width(), height()));
    m_direction = CShellGeometry::hitTest(a, b, cursorGlobalPoint, m_padding);
    setOverrideCursorShape(CShellGeometry::cursorFor(m_direction));
    m_bStretch = m_direction != CShellGeometry::None;
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // A click into the inactive window activates it (the window manager may
    // not do so for a frameless window).
    if (event->button() == Qt::LeftButton && !isActiveWindow()) {
        activateWindow();
    }
    if (isMaxOrFull() || event->button() != Qt::LeftButton) {
        return;
    }
    event->accept();
    m_isLeftPressDown = true;
    m_movePosition = event->globalPos() - frameGeometry().topLeft();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (isMaxOrFull()) {
        return;
    }
    const QPoint globalPos = event->globalPos();
    if (!m_isLeftPressDown) {
        region(globalPos);
    } else if (m_bStretch) {
        const QRect window(mapToGlobal(QPoint(0, 0)), mapToGlobal(QPoint(width() - 1, height() - 1)));
        setGeometry(CShellGeometry::stretchRect(window, m_direction, globalPos, minimumSize()));
    } else {
        event->accept();
        move(globalPos - m_movePosition);
    }
    trackScreen(globalPos);
}

void MainWindow::trackScreen(const QPoint& eventGlobalPos)
{
    QScreen* eventScreen = QGuiApplication::screenAt(eventGlobalPos);
    QScreen* cursorScreen = QGuiApplication::screenAt(QCursor::pos());
    if (!cursorScreen) {
        LOG_OUTPUT(3, "CurFullScreen is nullptr!");
        return;
    }
    CShellGeometry::ScreenMove move;
    move.hasEventScreen = eventScreen != nullptr;
    if (eventScreen) {
        move.eventAvailable = eventScreen->availableSize();
        move.eventFull = eventScreen->size();
    }
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        move.primaryFull = primary->size();
    }
    move.hasTracked = m_screen != nullptr;
    if (m_screen) {
        move.trackedFull = m_screen->size();
    }
    move.cursorFull = cursorScreen->geometry().size();
    move.lastWindowSize = m_curWndSize;
    const auto result = CShellGeometry::trackScreen(move);
    if (result.screenChanged) {
        m_screen = eventScreen;
    }
    m_curScreenSize = result.curScreenSize;
    m_isChanged = false; // a change of screen is consumed by this move's resize
    if (result.resizeTo.isValid()) {
        resize(result.resizeTo);
    }
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    m_isLeftPressDown = false;
    if (size() != _oldScreenSize) {
        _oldScreenSize = size();
        emit sigWindowChanged();
    }
    releaseMouse();
    setOverrideCursorShape(Qt::ArrowCursor);
}

void MainWindow::leaveEvent(QEvent* event)
{
    QMainWindow::leaveEvent(event);
    setOverrideCursorShape(Qt::ArrowCursor);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    _oldScreenSize = event->oldSize();
    m_curWndSize = event->size();
    if (m_isMax) {
        m_isMax = false;
        m_isChanged = false;
        // Before the first mouse move no screen size is recorded: take the
        // area of the screen under the cursor instead of an invalid size.
        const QSize target = m_curScreenSize.isValid() ? m_curScreenSize : CShellGeometry::maximisedArea().size();
        if (target.isValid() && target != size()) {
            resize(target);
        }
        return;
    }
    // Without a window manager nothing stops another program's configure
    // request from making the window smaller than its minimum, and the pages
    // are laid out for the minimum: take the minimum back.
    const QSize allowed = event->size().expandedTo(minimumSize());
    if (allowed != event->size()) {
        resize(allowed);
        return;
    }
    QMainWindow::resizeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close button and the window manager's close take the
    // same road: log, save, quit; the start-up then stops the link and the pages.
    LOG_OUTPUT(2, "Close Sofrware, Current Account is : %s", CConfig::getInstance()->GetCurUserName().toUtf8().constData());
    CConfig::getInstance()->saveConfig();
    event->accept();
    QCoreApplication::quit();
}
