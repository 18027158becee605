/*
 * Lays out the main window's title bar and turns clicks on it into module switches, window state
 * changes and restarts of the client. The current module is one number, m_flag, which is also the
 * position of its button in moduleButtons(), so button order, rights checks and the checked state
 * all depend on the same numbering. A click on a module button goes through lableChanged(), and a
 * switch signal leaves only when the number really changed. Link loss and refused logins arrive as
 * signals of the local observer, which the constructor adds to the observer container and the
 * destructor removes.
 */
#include "cmaintitlebar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "core/appevent.h"
#include "core/cconfig.h"
#include "dialog/caboutdialog.h"
#include "core/capprestart.h"
#include "dialog/cshellrights.h"
#include "logger/clogger.h"
#include "observer/clocalobserver.h"
#include "observer/cobservercontainer.h"
#include "ui/cmainbutton.h"
#include "ui/ctoolbutton.h"
#include "ui/gradienttextlabel.h"
#include "ui/overridecursor.h"
#include "ui/windowfill.h"

namespace {

constexpr int kTooltipMs = 43200000; // 12 hours
const char* const kTitlePic = ":/res/res/image/title/";

// The three plain buttons use the image style and the close button its own style; the picture name
// is appended to the common title folder, so it must carry its extension, as in "more.svg".
CToolButton* makeToolButton(QWidget* parent, const QString& picture, bool closeStyle)
{
    auto* button = new CToolButton(parent);
    button->setFixedSize(40, 28);
    button->setBtnRadius(4);
    if (closeStyle) {
        button->setCloseStyle();
    } else {
        button->setImageStyle();
    }
    button->setIconPath(QLatin1String(kTitlePic) + picture);
    button->setToolTipDuration(kTooltipMs);
    return button;
}

// Here the picture is a stem without extension: "scrnBtn" becomes
// :/res/res/image/title/scrnBtn_normal.svg and scrnBtn_checked.svg, so both files must exist in
// the resources for a new module button.
CMainButton* makeModuleButton(QWidget* parent, const QString& text, const QString& picture)
{
    auto* button = new CMainButton(parent);
    button->setFixedSize(150, 48);
    button->setBtnText(text);
    button->setIconPath(QLatin1String(kTitlePic) + picture + QLatin1String("_normal.svg"),
                        QLatin1String(kTitlePic) + picture + QLatin1String("_checked.svg"));
    return button;
}

// Returns the bytes by value. Callers take constData() inside the log call itself, because a
// pointer kept beyond that statement would outlive the temporary array.
QByteArray accountName()
{
    return CConfig::getInstance()->GetCurUserName().toUtf8();
}

} // namespace

CMainTitleBar::CMainTitleBar(QWidget* parent)
    : QWidget(parent)
{
    fillWindow(this, QColor(44, 46, 51));
    setFocusPolicy(Qt::ClickFocus);

    _softImage = new QLabel(this);
    _softImage->setFixedSize(32, 32);
    _softImage->setObjectName(QStringLiteral("softImg"));
    _softName = new GradientTextLabel(this);
    _softName->setFixedHeight(32);
    QFont titleFont = _softName->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    _softName->setFont(titleFont);
    // The gradient runs straight down from 0 to 32, the fixed height of the title label; a change
    // of that height needs the same change here to keep the full colour range.
    QLinearGradient gradient(0, 0, 0, 32);
    gradient.setColorAt(0, QColor(219, 237, 255));
    gradient.setColorAt(1, QColor(101, 169, 236));
    _softName->SetLinearGradient(gradient);

    // These texts are the defaults; InitNameData() replaces the first and the third at the end of
    // the constructor for one version type.
    m_pScrnCtrlButton = makeModuleButton(this, tr("大屏管理"), QStringLiteral("scrnBtn"));
    m_pMatrixCtrlButton = makeModuleButton(this, tr("矩阵管理"), QStringLiteral("matrixBtn"));
    _envCtrlButton = makeModuleButton(this, tr("环境控制管理"), QStringLiteral("envCtrlBtn"));
    m_pSystemCtrlButton = makeModuleButton(this, tr("系统管理"), QStringLiteral("sysBtn"));

    m_pMoreButton = makeToolButton(this, QStringLiteral("more.svg"), false);
    m_pMinButton = makeToolButton(this, QStringLiteral("min_normal.svg"), false);
    m_pMinButton->setToolTip(tr("最小化"));
    m_pMaxButton = makeToolButton(this, QStringLiteral("max_normal.svg"), false);
    m_pMaxButton->setToolTip(tr("最大化"));
    m_pCloseButton = makeToolButton(this, QStringLiteral("close_normal.svg"), true);
    m_pCloseButton->setToolTip(tr("关闭"));

    auto* userPic = new QLabel(this);
    userPic->setFixedSize(16, 17);
    userPic->setPixmap(QPixmap(QLatin1String(kTitlePic) + QLatin1String("user_normal.svg")));
    userPic->setScaledContents(true);
    m_pUserName = new QLabel(this);
    m_pUserName->setObjectName(QStringLiteral("userNameLabel"));
    // The selector works only while it matches the object name set on the line before.
    m_pUserName->setStyleSheet(QStringLiteral("#userNameLabel{ background: transparent; color: rgb(153, 153, 153); }"));
    // An account name is shown as typed, never interpreted as markup.
    m_pUserName->setTextFormat(Qt::PlainText);
    m_pUserName->setText(CConfig::getInstance()->GetCurUserName());
    // The width is fixed to the name as it is now, measured with the bar's own font plus 2 pixels;
    // a name set later would not widen the label.
    m_pUserName->setFixedWidth(QFontMetrics(font()).boundingRect(m_pUserName->text()).width() + 2);
    m_pUserName->setFixedHeight(28);

    // The module buttons stay centred: the narrower side gets the difference.
    const int leftWidth = 12 + _softImage->width() + 8 + _softName->width();
    // Adds up what the layout puts right of the module buttons: icon, name, two gaps of 8, four
    // tool buttons of 40 and the closing gap of 6. With a 16-pixel icon and a 60-pixel name that
    // is 16 + 60 + 16 + 160 + 6 = 258. A widget added on that side must be added here too.
    const int rightWidth = userPic->width() + m_pUserName->width() + 2 * 8 + 4 * 40 + 6;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(12);
    layout->addWidget(_softImage);
    layout->addSpacing(8);
    layout->addWidget(_softName);
    if (leftWidth < rightWidth) {
        layout->addSpacing(rightWidth - leftWidth);
    }
    layout->addStretch();
    layout->addWidget(m_pScrnCtrlButton);
    layout->addWidget(m_pMatrixCtrlButton);
    layout->addWidget(_envCtrlButton);
    layout->addWidget(m_pSystemCtrlButton);
    layout->addStretch();
    if (rightWidth < leftWidth) {
        layout->addSpacing(leftWidth - rightWidth);
    }
    layout->addWidget(userPic);
    layout->addSpacing(8);
    layout->addWidget(m_pUserName);
    layout->addSpacing(8);
    layout->addWidget(m_pMoreButton);
    layout->addWidget(m_pMinButton);
    layout->addWidget(m_pMaxButton);
    layout->addWidget(m_pCloseButton);
    layout->addSpacing(6);

    connect(m_pMoreButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonMore);
    connect(m_pMinButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonMin);
    connect(m_pMaxButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonNormalMax);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonClose);
    connect(m_pScrnCtrlButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonScrnCtrl);
    connect(m_pMatrixCtrlButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonMatrixCtrl);
    connect(_envCtrlButton, &QPushButton::clicked, this, &CMainTitleBar::OnPushButtonEnvCtrl);
    connect(m_pSystemCtrlButton, &QPushButton::clicked, this, &CMainTitleBar::onPushButtonSystemCtrl);

    // Registered before the signals are connected and taken out again in the destructor; the
    // observer itself is a shared object that this bar does not delete.
    CObserverContainer::getInstance().addObserver(CLocalObserver::getInstanceObject());
    connect(CLocalObserver::getInstanceObject(), &CLocalObserver::sigDisconnect, this, &CMainTitleBar::onDisconnect);
    connect(CLocalObserver::getInstanceObject(), &CLocalObserver::sigLoginRefused, this,
            &CMainTitleBar::onLoginRefused);
    // Signal to signal: a mouse release on the bar is passed on through AppEvent, so listeners
    // need no pointer to the title bar.
    connect(this, &CMainTitleBar::sigMouseRelease, AppEvent::getInstance(), &AppEvent::SigScrnExternalMouseRelease);

    // Needs the four buttons to exist. m_flag starts at 0, so the video wall button is the checked
    // one at first.
    setCurLableSel();
    InitNameData();
}

CMainTitleBar::~CMainTitleBar()
{
    CObserverContainer::getInstance().removeObserver(CLocalObserver::getInstanceObject());
}

QList<CMainButton*> CMainTitleBar::moduleButtons() const
{
    // The position in this list is used as the module number for the rights check and for the
    // comparison with m_flag. Reordering or inserting a button therefore has to go together with
    // the module numbers in CShellRights.
    return {m_pScrnCtrlButton, m_pMatrixCtrlButton, _envCtrlButton, m_pSystemCtrlButton};
}

void CMainTitleBar::InitNameData()
{
    CConfig* config = CConfig::getInstance();
    if (config->GetVersionType() == E_A_Ver) {
        m_pScrnCtrlButton->setBtnText(tr("分布式管理"));
        _envCtrlButton->setBtnText(tr("中控管理"));
    }
    _softName->setText(config->GetSoftName());
    _softImage->setStyleSheet(QStringLiteral("#softImg{ image: url(%1); }").arg(config->GetSoftLogoImgPath()));
}

QWidget* CMainTitleBar::mainWindow() const
{
    // Expects the bar to sit directly on the central widget, whose parent is the main window. With
    // another nesting this returns the wrong widget or null; callers handle null.
    QWidget* central = parentWidget();
    return central ? central->parentWidget() : nullptr;
}

bool CMainTitleBar::IsHiddenEnvironmentalCtrl() const
{
    return CShellRights::isModuleHidden(CShellRights::e_envCtrlModule, CConfig::getInstance()->getModuleRights());
}

bool CMainTitleBar::IsHiddenSystemManage() const
{
    return CShellRights::isModuleHidden(CShellRights::e_systemModule, CConfig::getInstance()->getModuleRights());
}

void CMainTitleBar::SetModuleRights()
{
    // Read once, so all buttons and the check of the current module below judge by the same
    // rights.
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    const QList<CMainButton*> buttons = moduleButtons();
    for (int module = 0; module < buttons.size(); ++module) {
        buttons[module]->setHidden(CShellRights::isModuleHidden(module, rights));
    }
    // The module on show may just have been hidden. For example, with m_flag 2 and module 2
    // hidden, while module 0 is the first visible one, m_flag becomes 0 and button 0 is checked.
    if (CShellRights::isModuleHidden(m_flag, rights)) {
        LoopSetVisibleRightToCur();
    }
}

void CMainTitleBar::LoopSetVisibleRightToCur()
{
    // The switcher makes the same choice for its pages; no signal here.
    lableChanged(CShellRights::firstVisibleModule(CConfig::getInstance()->getModuleRights()));
}

// Returns true only for a real change, which is what the click slots use to decide whether to
// emit. Callers that must stay silent, such as the rights update, ignore the result.
bool CMainTitleBar::lableChanged(int flag)
{
    if (flag == m_flag) {
        return false;
    }
    m_flag = flag;
    setCurLableSel();
    return true;
}

void CMainTitleBar::setCurLableSel()
{
    const QList<CMainButton*> buttons = moduleButtons();
    for (int module = 0; module < buttons.size(); ++module) {
        // Qt ignores setChecked() on a button that is not checkable, so this has to come first.
        buttons[module]->setCheckable(true);
        buttons[module]->setChecked(module == m_flag);
    }
}

void CMainTitleBar::onPushButtonScrnCtrl()
{
    if (lableChanged(CShellRights::e_scrnModule)) {
        emit sigSwitch2ScrnCtrl();
    }
}

void CMainTitleBar::onPushButtonMatrixCtrl()
{
    if (lableChanged(CShellRights::e_matrixModule)) {
        emit sigSwitch2MatrixCtrl();
    }
}

void CMainTitleBar::OnPushButtonEnvCtrl()
{
    if (lableChanged(CShellRights::e_envCtrlModule)) {
        emit SigSwitch2EnvCtrl();
    }
}

void CMainTitleBar::onPushButtonSystemCtrl()
{
    if (lableChanged(CShellRights::e_systemModule)) {
        emit sigSwitch2SystemCtrl();
    }
}

void CMainTitleBar::onPushButtonNormalMax()
{
    QWidget* window = mainWindow();
    if (!window) {
        return;
    }
    // The state is read before the change and decides the whole branch: window call, signal
    // argument, icon and tooltip. The icon and tooltip describe what the next click will do, so a
    // maximised window shows the restore picture. A double click on the bar comes through here as
    // well.
    if (window->isMaximized()) {
        window->showNormal();
        emit sigWindowSizeChange(false);
        m_pMaxButton->setIconPath(QLatin1String(kTitlePic) + QLatin1String("max_normal.svg"));
        m_pMaxButton->setToolTip(tr("最大化"));
    } else {
        window->showMaximized();
        emit sigWindowSizeChange(true);
        m_pMaxButton->setIconPath(QLatin1String(kTitlePic) + QLatin1String("maxReturn_normal.svg"));
        m_pMaxButton->setToolTip(tr("恢复"));
    }
    // Sent after both branches, once the window call has been made and the button updated; it
    // carries no state, unlike sigWindowSizeChange.
    emit sigChangeMaxState();
}

void CMainTitleBar::onPushButtonMin()
{
    if (QWidget* window = mainWindow()) {
        window->showMinimized();
    }
}

void CMainTitleBar::onPushButtonClose()
{
    // The main window's close event logs, saves and quits.
    if (QWidget* window = mainWindow()) {
        window->close();
    } else {
        // Without a main window there is no close event to end the program, so the event loop is
        // told to quit directly.
        QCoreApplication::quit();
    }
}

void CMainTitleBar::onPushButtonMore()
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("moreMenu"));
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    menu.setFixedWidth(166);
    QAction* about = menu.addAction(tr("关于"));
    QAction* logout = menu.addAction(tr("退出登录"));
    // The menu lives on the stack and exec() runs its own event loop, so the pointer is valid only
    // between these two assignments and must be cleared before the function returns.
    m_pMoreMenu = &menu;
    // Opens with its left edge at the More button and its top at the lower edge of the bar. The
    // result is null when the menu is dismissed, and then neither action runs.
    QAction* chosen = menu.exec(mapToGlobal(QPoint(m_pMoreButton->x(), height())));
    m_pMoreMenu = nullptr;
    if (chosen == about) {
        onPushButtonAbout();
    } else if (chosen == logout) {
        onPushButtonLogout();
    }
}

void CMainTitleBar::onPushButtonAbout()
{
    // A modal dialog on the stack: exec() returns when it is closed, and the object goes with the
    // function.
    CAboutDialog about(nullptr);
    about.setFixedSize(420, 200);
    about.exec();
}

void CMainTitleBar::onPushButtonLogout()
{
    LOG_OUTPUT(2, "Switch Account, Current Account is : %s", accountName().constData());
    reboot();
}

void CMainTitleBar::onDisconnect()
{
    // One loss may bring several link-lost notices (each poll retries the
    // link); the first one restarts, the others are part of the same loss.
    if (CAppRestart::hasRestarted()) {
        return;
    }
    LOG_OUTPUT(2, "Network Disconnect And Reboot, Current Account is: %s", accountName().constData());
    // The new copy's login dialog says when the link was lost.
    CAppRestart::restart(CAppRestart::Reason::LinkLost);
}

void CMainTitleBar::onLoginRefused(int loginStatus)
{
    // The same guard as in onDisconnect(): whichever of the two signals comes first decides the
    // reason handed to the new copy, and the later one is dropped.
    if (CAppRestart::hasRestarted()) {
        return;
    }
    LOG_OUTPUT(2, "Login refused on the link made again (status %d), Current Account is: %s", loginStatus,
               accountName().constData());
    // Not logged in any more: as a lost link, the new copy's login dialog
    // says when and why.
    CAppRestart::restart(CAppRestart::Reason::LoginRefused, loginStatus);
}

void CMainTitleBar::reboot()
{
    // A restart without a reason or status, because the operator asked for it; the two link slots
    // pass theirs explicitly.
    CAppRestart::restart();
}

void CMainTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit sigMouseRelease();
    QWidget::mouseReleaseEvent(event);
}

void CMainTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    onPushButtonNormalMax();
}

void CMainTitleBar::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    // Set after the base class has handled the event, so the pointer becomes an arrow whenever it
    // enters the bar, whatever override shape was wanted elsewhere.
    setOverrideCursorShape(Qt::ArrowCursor);
}
