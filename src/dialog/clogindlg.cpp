/*
 * Drives a login attempt from typed account and password to an accepted dialog or a message.
 * InitData follows construction: it applies the stored language, which fills in the texts, then
 * loads the known accounts. loginAccount checks the input, looks for the manager, shows the
 * progress page and sends a blocking request. The manager's verdict comes separately through an
 * observer into m_loginSuc; when the progress bar is full, OnTimer combines it with the request's
 * own result and loginReturn stores the account or shows the reason. CConfig keeps language,
 * accounts and remembered passwords; showLinkLost adds a notice under the login button.
 */
#include "clogindlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "core/cconfig.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/systemsetting/rightmanage/autofittextcombobox.h"
#include "globaldef.h"
#include "job/cloginjob.h"
#include "logger/clogger.h"
#include "logger/cstartuptrace.h"
#include "net/cmanagerdetect.h"
#include "observer/cmanagerloginobserver.h"
#include "observer/cobservercontainer.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/ccustomlistview.h"
#include "ui/ceyepasswordedit.h"
#include "ui/ctoolbutton.h"

namespace {

// Limit of an account name in encoded bytes, not characters: 16 ASCII letters or 8 double-byte
// characters. The password field gets the same number as its text length.
constexpr int kAccountBytes = 16;

// Names are limited in bytes of the local 8-bit code page (GBK), as the
// manager counts them.
QTextCodec* localCodec()
{
    // codecForName returns null when Qt has no GBK codec; the locale's codec then does the
    // counting. Qt owns the codec, so callers must not delete it.
    QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec ? codec : QTextCodec::codecForLocale();
}

QLabel* boldLabel(QWidget* parent, int pixelSize, int height)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setFixedHeight(height);
    return label;
}

// What loginReturn shows and logs for a login state. The message is null for success only, so code
// that translates it must rule out success first.
struct LoginOutcome
{
    // Held untranslated and passed to tr() when shown, so it follows the language chosen by then.
    const char* message; // Chinese source text, translated in CLoginDlg's context
    const char* logText;
    int setRes;
};

// Maps a state to its texts. Any state without a case of its own gets the general failure message,
// so an unexpected value still tells the user something. setRes is 0 for login_failed alone.
LoginOutcome outcomeOf(int state)
{
    switch (state) {
    case login_successed:
        return {nullptr, "success", 1};
    case login_no_rights:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "无权限"), "user no permission", 1};
    case login_psw_error:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "账号或密码错误"), "Wrong password or username", 1};
    case login_user_unactive:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "当前用户未启用"), "Current user is not enabled", 1};
    case login_tomeout:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "网络连接超时"), "The result of network connection timed out", 1};
    case login_failed:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "网络连接失败"), "The result of network connection failed", 0};
    case mnager_empty:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "未探测到设备，请检查网络或设备配置"), "No device detected", 1};
    default:
        return {QT_TRANSLATE_NOOP("CLoginDlg", "登录失败"), "Login failed!", 1};
    }
}

} // namespace

CLoginDlg::CLoginDlg()
    : QDialog(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Must match the #loginObj selector that GetBkgImgSheet writes, or the background picture is
    // not applied.
    setObjectName(QStringLiteral("loginObj"));
    setStyleSheet(GetBkgImgSheet(g_dpi));

    m_pJob = new CLoginJob();
    m_pLoginObserver = new CManagerLoginObserver();
    // The container gets a raw pointer, so the destructor has to remove the observer before
    // deleting it.
    CObserverContainer::getInstance().addObserver(m_pLoginObserver);
    // Only stores the verdict. OnTimer reads it when the bar is full, so a status that arrives
    // while the bar is still running counts.
    connect(m_pLoginObserver, &CManagerLoginObserver::sigLoginReturn, this, [this](int state) { m_loginSuc = state; });

    // Right panel.
    auto* right = new QWidget(this);
    right->setFixedWidth(297);
    right->setObjectName(QStringLiteral("loginWidget"));
    right->setStyleSheet(QStringLiteral("#loginWidget{ background: transparent;border-top-right-radius:8px;"
                                        "border-bottom-right-radius:8px;border: 0px solid #455265;}"));
    auto* closeButton = new CToolButton(right);
    closeButton->setFixedSize(20, 20);
    closeButton->setCloseStyle();
    closeButton->setIconPath(QStringLiteral(":/res/res/image/common/delete_little.svg"));
    // Return and Enter log in (keyPressEvent); no button takes them.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    auto* closeRow = new QHBoxLayout();
    closeRow->setSpacing(0);
    closeRow->setContentsMargins(16, 16, 16, 0);
    closeRow->addWidget(closeButton, 0, Qt::AlignRight | Qt::AlignTop);
    m_pTitle = boldLabel(right, 20, 26);
    m_pStackedWidget = new QStackedWidget(right);
    // Both pages are built without a parent; adding them to the stack gives them one. The input
    // page is added first and is therefore the one shown at the start.
    m_pShowWidget = initShowWidget();
    m_pProgressWidget = initProgressWidget();
    m_pStackedWidget->addWidget(m_pShowWidget);
    m_pStackedWidget->addWidget(m_pProgressWidget);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addLayout(closeRow);
    rightLayout->addSpacing(8);
    rightLayout->addWidget(m_pTitle, 0, Qt::AlignHCenter);
    rightLayout->addWidget(m_pStackedWidget);

    // Left panel.
    auto* left = new QWidget(this);
    // With the right panel's 297 and a layout without margins or spacing, the content is 576
    // pixels wide.
    left->setFixedWidth(279);
    left->setObjectName(QStringLiteral("loginLeftWidget"));
    left->setStyleSheet(QStringLiteral("#loginLeftWidget{ background: transparent;border-top-left-radius:8px;"
                                       "border-bottom-left-radius:8px;border: 0px solid #455265}"));
    _companyNameImg = new QLabel(left);
    _companyNameImg->setFixedSize(85, 24);
    _companyNameImg->setPixmap(QPixmap(QStringLiteral(":/res/res/image/login/login_app.svg")));
    _companyNameImg->setScaledContents(true);
    _companyNameImg->setVisible(CConfig::getInstance()->GetVersionType() == E_Main_Ver);
    auto* picture = new QLabel(left);
    picture->setFixedSize(246, 270);
    picture->setPixmap(QPixmap(QStringLiteral(":/res/res/image/login/login_bkg.svg")));
    picture->setScaledContents(true);
    _langComboBox = new AutofitTextComboBox(left);
    _langComboBox->SetObjectName(QStringLiteral("loginComboBox"));
    _langComboBox->SetViewWidth(110);
    _langComboBox->SetViewHeight(28);
    _langComboBox->SetTextViewPadding(6);
    _langComboBox->SetShowDirectionUp(true);
    // Only hidden, not left out: TranslateGUI and InitNameData use the box in every version.
    _langComboBox->setHidden(CConfig::getInstance()->GetVersionType() == E_H_Ver);
    auto* langRow = new QHBoxLayout();
    langRow->setContentsMargins(0, 0, 0, 0);
    langRow->setSpacing(0);
    langRow->addWidget(_langComboBox);
    langRow->addStretch();
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(26, 26, 26, 26);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(_companyNameImg);
    leftLayout->addStretch();
    leftLayout->addWidget(picture);
    leftLayout->addStretch();
    leftLayout->addLayout(langRow);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(right);

    // Has no parent, so the destructor deletes it. It runs only between startProgress and the tick
    // that fills the bar.
    m_pTimer = new QTimer();
    m_pTimer->setInterval(30);
    connect(m_pTimer, &QTimer::timeout, this, &CLoginDlg::OnTimer);
}

CLoginDlg::~CLoginDlg()
{
    // Removed first, so that the container no longer holds the observer when it is deleted.
    CObserverContainer::getInstance().removeObserver(m_pLoginObserver);
    delete m_pLoginObserver;
    delete m_pJob;
    m_pTimer->stop();
    delete m_pTimer;
}

QWidget* CLoginDlg::initShowWidget()
{
    auto* page = new QWidget();
    // The same constant sets the configured maximum of account records and the number of rows the
    // account popup shows before it scrolls.
    CConfig::getInstance()->setMaxAccountRecoder(MAX_ACCOUNT_RECODER);
    m_pUsernameLabel = new QLabel(page);
    m_pUsernameLabel->setFixedHeight(16);
    m_pUsernameLabel->setObjectName(QStringLiteral("m_pUsernameLabel"));
    m_pUsernameLabel->setStyleSheet(
        QStringLiteral("#m_pUsernameLabel{ background: transparent;color: rgba(255, 255, 255, 0.5);}"));
    m_pUsername = new CBanWheelComboBox(page);
    m_pUsername->setFixedHeight(32);
    m_pUsername->setEditable(true);
    m_pUsername->setObjectName(QStringLiteral("transparentBox"));
    m_pUsername->setMaxVisibleItems(MAX_ACCOUNT_RECODER);
    // The completer of a combo box ignores case by default and could turn a typed name into a
    // stored one that differs only in case. Account names are compared with case here, as in
    // deleteUserRecoder.
    m_pUsername->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The class excludes '[', '^' and the space, so these cannot be typed. An empty name passes,
    // which is why loginAccount checks for it. Validators do not act on text set by code.
    m_pUsername->lineEdit()->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[^[^ ]*$")), m_pUsername->lineEdit()));
    m_pPasswordLabel = new QLabel(page);
    m_pPasswordLabel->setFixedHeight(16);
    m_pPasswordLabel->setObjectName(QStringLiteral("m_pPasswordLabel"));
    m_pPasswordLabel->setStyleSheet(
        QStringLiteral("#m_pPasswordLabel{ background: transparent;color: rgba(255, 255, 255, 0.5);}"));
    m_pPassword = new CEyePasswordEdit(page);
    m_pPassword->setFixedHeight(32);
    m_pPassword->setTextLength(kAccountBytes);
    m_pPassword->setText(QString());
    m_pRememberPsw = new QCheckBox(page);
    m_pLoginBtn = new QPushButton(page);
    m_pLoginBtn->setFixedHeight(40);
    m_pLoginBtn->setObjectName(QStringLiteral("blueButton"));
    m_pLoginBtn->setAutoDefault(false);
    m_pNotice = new QLabel(page);
    m_pNotice->setObjectName(QStringLiteral("loginNotice"));
    m_pNotice->setStyleSheet(QStringLiteral("#loginNotice{ background: transparent;color: rgb(255, 159, 10);font-size: 12px;}"));
    m_pNotice->setTextFormat(Qt::PlainText);
    m_pNotice->setWordWrap(true);
    m_pNotice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pNotice->hide();
    // The height the wrapped text needs depends on the label's width, so eventFilter watches for
    // its resizes.
    m_pNotice->installEventFilter(this);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 0, 32, 32);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft);
    layout->addSpacing(16);
    layout->addWidget(m_pUsernameLabel);
    layout->addSpacing(4);
    layout->addWidget(m_pUsername);
    layout->addSpacing(8);
    layout->addWidget(m_pPasswordLabel);
    layout->addSpacing(4);
    layout->addWidget(m_pPassword);
    layout->addSpacing(16);
    layout->addWidget(m_pRememberPsw);
    layout->addSpacing(24);
    layout->addWidget(m_pLoginBtn);
    layout->addSpacing(12);
    layout->addWidget(m_pNotice);
    layout->addStretch();

    // textChanged also fires for text set by code, so names taken from the stored list go through
    // the byte limit too.
    connect(m_pUsername->lineEdit(), &QLineEdit::textChanged, this, &CLoginDlg::usernameChanged);
    connect(m_pLoginBtn, &QPushButton::clicked, this, &CLoginDlg::loginAccount);
    return page;
}

QWidget* CLoginDlg::initProgressWidget()
{
    auto* page = new QWidget();
    auto* userPic = new QLabel(page);
    userPic->setFixedSize(46, 46);
    userPic->setObjectName(QStringLiteral("loginUserPic"));
    userPic->setStyleSheet(QStringLiteral("QLabel#loginUserPic{image: url(:/res/res/image/login/login_user.svg);}"));
    m_pLoinUsername = boldLabel(page, 14, 18);
    // The account name is shown as typed, never interpreted as markup.
    m_pLoinUsername->setTextFormat(Qt::PlainText);
    m_pLogin = boldLabel(page, 14, 18);
    m_pLoginProBar = new QProgressBar(page);
    m_pLoginProBar->setFixedSize(240, 6);
    m_pLoginProBar->setObjectName(QStringLiteral("loginProBar"));
    m_pLoginProBar->setOrientation(Qt::Horizontal);
    // OnTimer takes the bar's value reaching TIMES as the end of the run, so range and comparison
    // must use the same constant.
    m_pLoginProBar->setRange(0, TIMES);
    m_pLoginProBar->setValue(0);
    m_pLoginProBar->setTextVisible(false);

    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignHCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(userPic, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_pLoinUsername, 0, Qt::AlignHCenter);
    layout->addSpacing(52);
    layout->addWidget(m_pLogin, 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    layout->addWidget(m_pLoginProBar, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addStretch();
    return page;
}

// Picks the background drawn for the display scale. Only listed factors match, within 1e-5 for
// rounding: 1.25 gives gradient_125x.png, while 1.1 matches nothing and keeps gradient_100x.png.
QString CLoginDlg::GetBkgImgSheet(double scaleFactor)
{
    struct Picture
    {
        double factor;
        const char* file;
    };
    static const Picture pictures[] = {{1.25, "gradient_125x.png"}, {1.5, "gradient_150x.png"},
                                       {1.75, "gradient_175x.png"}, {2.0, "gradient_200x.png"},
                                       {2.25, "gradient_225x.png"}, {2.5, "gradient_250x.png"},
                                       {2.75, "gradient_275x.png"}, {3.0, "gradient_300x.png"},
                                       {3.5, "gradient_350x.png"}};
    QString picture = QStringLiteral(":/res/res/image/login/gradient_100x.png");
    for (const Picture& p : pictures) {
        if (std::fabs(scaleFactor - p.factor) < 1e-5) {
            picture = QStringLiteral(":/res/res/image/login/") + QLatin1String(p.file);
            break;
        }
    }
    return QStringLiteral("#loginObj{ border: none; background-color: transparent; image: url(%1);}").arg(picture);
}

// Changes the pace of the progress run and with it how long the manager's status may take to
// arrive before OnTimer decides.
void CLoginDlg::setProgressTickMs(int tickMs)
{
    m_pTimer->setInterval(tickMs);
}

void CLoginDlg::InitData()
{
    // -1 is no entry of the language box, so the stored language is applied. This also sets the
    // labels, which the constructor leaves empty.
    TranslateGUI(-1);
    const QStringList names = CConfig::getInstance()->getUserNameList();
    if (names.isEmpty()) {
        m_pUsername->setEditText(QString());
        m_pPassword->setText(QString());
        m_pRememberPsw->setChecked(false);
        return;
    }
    // Created only when accounts are stored; with none, m_pUserList stays unset and
    // deleteUserRecoder tests for that.
    m_pUserList = new CCustomListView(true, m_pUsername);
    m_pUserList->setLeftSpace(0);
    m_pUserList->setBorderRadius(3);
    m_pUserList->setStringList(names);
    // The model goes in before the view, because a combo box shows its own model in any view it is
    // given.
    m_pUsername->setModel(m_pUserList->model());
    m_pUsername->setView(m_pUserList);
    connect(m_pUserList, &CCustomListView::sigCurGroupChanged, this, &CLoginDlg::scrnUserChanged);
    connect(m_pUserList, &CCustomListView::sigDeleteGroup, this, &CLoginDlg::deleteUserRecoder);
    // Starts with the first stored account, including its password if that was remembered.
    scrnUserChanged(names.first());
}

// Index 0 asks for Chinese, 1 for English, and any other value keeps the stored language. With EN
// stored, 0 switches to CN; with CN stored, 1 switches to EN; choosing the language already in use
// loads it again. A stored value other than EN or CN ends up as CN.
void CLoginDlg::TranslateGUI(int index)
{
    QCoreApplication::removeTranslator(&_sysTranslator);
    QCoreApplication::removeTranslator(&_appTranslator);
    CConfig* config = CConfig::getInstance();
    const QString stored = config->GetLanguageType();
    bool english;
    if (index == 0 && stored == QLatin1String("EN")) {
        english = false;
    } else if (index == 1 && stored == QLatin1String("CN")) {
        english = true;
    } else {
        english = stored == QLatin1String("EN");
    }
    // Written back even when unchanged, so from here on the stored value is exactly EN or CN,
    // which InitNameData relies on to select the entry.
    config->SetLanguageType(english ? QStringLiteral("EN") : QStringLiteral("CN"));
    if (english) {
        _sysTranslator.load(QStringLiteral(":/res/res/systrans/qt_en.qm"));
        _appTranslator.load(QStringLiteral(":/res/res/systrans/english_en.qm"));
    } else {
        _sysTranslator.load(QStringLiteral(":/res/res/systrans/qt_zh_CN.qm"));
        _appTranslator.load(QStringLiteral(":/res/res/systrans/chinese_cn.qm"));
    }
    // Qt searches the translator installed last first, so the application's texts take precedence
    // over Qt's own.
    QCoreApplication::installTranslator(&_sysTranslator);
    QCoreApplication::installTranslator(&_appTranslator);
    // Comes after the installation, since tr() looks texts up in the translators installed at that
    // moment.
    InitNameData();
}

void CLoginDlg::InitNameData()
{
    // Refilling the box changes its current index. Still connected, clear() would call
    // TranslateGUI again from within itself, and the first added entry, index 0, would switch a
    // stored EN to CN.
    disconnect(_langComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CLoginDlg::TranslateGUI);
    _langComboBox->clear();
    // The order of the entries is fixed: TranslateGUI reads index 0 as Chinese and 1 as English.
    _langComboBox->addItem(tr("中文(Chinese)"));
    _langComboBox->addItem(tr("英文(English)"));
    _langComboBox->setCurrentIndex(CConfig::getInstance()->GetLanguageType() == QLatin1String("CN") ? 0 : 1);
    connect(_langComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CLoginDlg::TranslateGUI);
    m_pUsernameLabel->setText(tr("账号"));
    m_pPasswordLabel->setText(tr("密码"));
    m_pLoginBtn->setText(tr("登录"));
    m_pLogin->setText(tr("登录中"));
    m_pRememberPsw->setText(tr("记住密码"));
    m_pTitle->setText(CConfig::getInstance()->GetSoftName());
    // The notice is put together from translated parts, so it is built again in the new language.
    updateNotice();
}

// An invalid time takes the notice away and drops the refusal with it, so no old reason turns up
// in a later notice.
void CLoginDlg::showLinkLost(const QDateTime& lostAt, std::optional<int> refusedLogin)
{
    m_linkLostAt = lostAt;
    m_refusedLogin = lostAt.isValid() ? refusedLogin : std::nullopt;
    updateNotice();
}

void CLoginDlg::updateNotice()
{
    if (!m_linkLostAt.isValid()) {
        m_pNotice->clear();
        m_pNotice->hide();
        return;
    }
    const QString time = m_linkLostAt.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    // Two lines, so that neither language breaks inside a phrase.
    // A login the manager refused on a connection made again says why.
    const char* refusal = m_refusedLogin ? outcomeOf(*m_refusedLogin).message : nullptr;
    const QString reason = refusal ? tr(refusal) + QLatin1Char('\n') : QString();
    m_pNotice->setText(tr("与管理设备的连接已于 %1 断开").arg(time) + QLatin1Char('\n') + reason + tr("请重新登录"));
    m_pNotice->show();
    // The label may not have its final width yet; if the layout resizes it, eventFilter fits the
    // height again.
    fitNoticeHeight();
}

void CLoginDlg::fitNoticeHeight()
{
    const int needed = m_pNotice->text().isEmpty() ? 0 : m_pNotice->heightForWidth(m_pNotice->width());
    // This also runs from the label's own resize event. Setting the height only when it differs
    // keeps one layout pass from setting off another without end.
    if (m_pNotice->minimumHeight() != needed)
        m_pNotice->setMinimumHeight(needed);
}

bool CLoginDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pNotice && event->type() == QEvent::Resize)
        fitNoticeHeight();
    // The resize is only observed, so the event goes on to the label.
    return QDialog::eventFilter(watched, event);
}

// Runs one login attempt up to the answer of the request; the outcome is reported later from
// OnTimer. Empty fields and a missing manager end it early, before the progress page appears.
void CLoginDlg::loginAccount()
{
    const QString account = m_pUsername->lineEdit()->text();
    const QString password = m_pPassword->getPsw();
    if (account.isEmpty()) {
        CMessageDialog::showModal(tr("账号输入不能为空"), e_tip, this);
        return;
    }
    if (password.isEmpty()) {
        CMessageDialog::showModal(tr("密码输入不能为空"), e_tip, this);
        return;
    }
    // Each attempt starts without a status: a late or missing status of an
    // earlier attempt must not decide this one.
    m_loginSuc = 9;
    // Reset as well, so a success of the previous attempt cannot carry over.
    m_bLinkSuc = false;
    CStartupTrace::mark("login requested");
    CManagerDetect* detect = CManagerDetect::getInstance();
    detect->detectManager();
    // Read only after detectManager has run; an empty address is treated as no device found.
    const QString ip = detect->getproxyIP();
    CStartupTrace::mark("manager detected");
    if (ip.isEmpty()) {
        loginReturn(mnager_empty);
        return;
    }
    m_pLoinUsername->setText(account);
    m_pStackedWidget->setCurrentWidget(m_pProgressWidget);
    // The timer is started before the blocking call, but its ticks wait for the event loop. The
    // first one is therefore handled after login has returned and m_bLinkSuc is set.
    startProgress();
    // The login blocks the GUI thread: paint the progress page first.
    repaint();
    // The result covers only the request itself. If true, the status from the observer decides; if
    // false, the attempt counts as login_failed whatever status came in.
    m_bLinkSuc = m_pJob->login(m_pUsername->currentText(), password, ip, MANAGER_PORT);
    CStartupTrace::mark(m_bLinkSuc ? "login request answered" : "login request failed");
}

void CLoginDlg::startProgress()
{
    m_percent = 0;
    m_pLoginProBar->reset();
    m_pLoginProBar->setValue(0);
    m_pTimer->start();
}

// Moves the bar by 2 each tick and reports the outcome once it is full. If TIMES were 100, the
// values would run 0, 2, 4 up to 100, which is 51 ticks or about 1.5 seconds at 30 ms. TIMES has
// to be even: QProgressBar ignores values beyond its range, so an odd maximum would never be
// reached.
void CLoginDlg::OnTimer()
{
    m_pLoginProBar->setValue(m_percent);
    m_percent += 2;
    if (m_pLoginProBar->value() == TIMES) {
        // Stopped before the result is handled. The bar stays at TIMES, so another tick while a
        // message is open would report the same result again.
        m_pTimer->stop();
        loginReturn(m_bLinkSuc ? m_loginSuc : login_failed);
    }
}

// Ends an attempt. Success stores the account and closes the dialog with Accepted; any other state
// shows its message and returns to the input page, where the typed name and password are still in
// place.
void CLoginDlg::loginReturn(int state)
{
    if (!m_pProgressWidget) {
        return;
    }
    const LoginOutcome outcome = outcomeOf(state);
    // Accounts are recorded only after the manager has accepted them, so a mistyped name does not
    // enter the stored list.
    if (state == login_successed) {
        // The password reaches the file only when it is to be remembered;
        // otherwise an earlier stored password is dropped.
        sLoginInfo info;
        info.userName = m_pUsername->lineEdit()->text().toStdString();
        info.remeberPsw = m_pRememberPsw->isChecked();
        info.password = info.remeberPsw ? m_pPassword->getPsw().toStdString() : std::string();
        CConfig::getInstance()->addUpdateUserInfo(info);
    }
    LOG_OUTPUT(2, "Login_Result SetRes: %d, Return: %s", outcome.setRes, outcome.logText);
    if (state == login_successed) {
        CStartupTrace::mark("login progress run ended");
        // Returning here also keeps the null message of the success case away from tr().
        accept();
        return;
    }
    CMessageDialog::showModal(tr(outcome.message), e_warning, this);
    m_pStackedWidget->setCurrentWidget(m_pShowWidget);
}

// Fills the input page for an account picked from the list, or chosen by InitData or
// deleteUserRecoder. The password field is cleared for an account without a remembered password,
// so that of the previous account does not remain under the new name.
void CLoginDlg::scrnUserChanged(QString userName)
{
    m_pUsername->hidePopup();
    m_pUsername->setEditText(userName);
    const std::string name = userName.toStdString();
    const bool remembered = CConfig::getInstance()->getRemberPassword(name);
    m_pRememberPsw->setChecked(remembered);
    m_pPassword->setText(remembered ? QString::fromStdString(CConfig::getInstance()->getUserPassword(name))
                                    : QString());
}

void CLoginDlg::deleteUserRecoder(QString userName)
{
    // Closes the popup before the confirmation opens, so that the two are not on screen together.
    m_pUsername->hidePopup();
    CDeleteConfirmDlg confirm(tr("删除账号记录"), tr("是否删除该账号记录?"), this);
    if (confirm.exec() != QDialog::Accepted) {
        return;
    }
    QString current = m_pUsername->lineEdit()->text();
    CConfig::getInstance()->deleteUserInfo(userName.toStdString());
    const QStringList names = CConfig::getInstance()->getUserNameList();
    if (m_pUserList) {
        // Refills the model the account box already shows.
        m_pUserList->setStringList(names);
    }
    // The name in the box stays if it is still stored, otherwise the first stored one replaces it.
    // With a, b and c stored and b in the box, deleting c keeps b, and deleting b selects a. After
    // the last deletion the box is empty.
    if (names.isEmpty()) {
        current.clear();
    } else if (!names.contains(current, Qt::CaseSensitive)) {
        current = names.first();
    }
    scrnUserChanged(current);
}

// Keeps the account name within kAccountBytes by cutting its end, also when the extra characters
// were inserted in the middle. For 15 ASCII letters followed by one Chinese character GBK needs 17
// bytes; the cut at 16 splits that character, so it is dropped and the 15 letters remain.
void CLoginDlg::usernameChanged(QString userName)
{
    QTextCodec* codec = localCodec();
    const QByteArray bytes = codec->fromUnicode(userName);
    if (bytes.size() <= kAccountBytes) {
        return;
    }
    // Cut at a character boundary: a double-byte character is kept whole or dropped.
    QString cut = codec->toUnicode(bytes.left(kAccountBytes));
    // Half a character may decode to the replacement character, so that is removed too. The size
    // is checked again because the decoded text need not encode to the same number of bytes.
    while (codec->fromUnicode(cut).size() > kAccountBytes || cut.endsWith(QChar::ReplacementCharacter)) {
        cut.chop(1);
    }
    QLineEdit* edit = m_pUsername->lineEdit();
    const int cursor = edit->cursorPosition();
    // Setting the text calls this slot again; the shortened name is within the limit, so the
    // second call returns at once.
    edit->setText(cut);
    // setText moves the cursor to the end. It is put back where the user was typing, or at the new
    // end if the text is now shorter than that.
    edit->setCursorPosition(std::min(cursor, cut.size()));
}

void CLoginDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Period:
        // Swallowed, because QDialog would take Escape as a rejection and close the login.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        loginAccount();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CLoginDlg::mousePressEvent(QMouseEvent* event)
{
    // Dragging starts only in the strip above the title, across both panels. With the rows at
    // their set sizes the title begins at 16 + 20 + 8 = 44, so the strip covers y from 0 to 43.
    // mapTo is needed because the title lies inside the right panel and its own y is relative to
    // that.
    if (event->button() == Qt::LeftButton && QRect(0, 0, width(), m_pTitle->mapTo(this, QPoint(0, 0)).y()).contains(event->pos())) {
        m_isLeftPressDown = true;
        // Offset of the cursor within the window, kept for the whole drag. Pressed at (500, 300)
        // with the window at (400, 280) it is (100, 20); moving the cursor to (520, 310) then
        // places the window at (420, 290).
        m_movePosition = event->globalPos() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void CLoginDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Compares the whole button state, so the window stops following while a second button is
    // held.
    if (m_isLeftPressDown && event->buttons() == Qt::LeftButton) {
        move(event->globalPos() - m_movePosition);
    }
    QDialog::mouseMoveEvent(event);
}

void CLoginDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_isLeftPressDown = false;
    QDialog::mouseReleaseEvent(event);
}

// The frameless, translucent window has no background of its own. Drawing PE_Widget lets the style
// sheet paint the picture that GetBkgImgSheet selected; without it the area behind the panels
// would stay transparent.
void CLoginDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
