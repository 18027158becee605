#include "ckvmclient.h"

#include <QMouseEvent>
#include <QStackedLayout>

#include "core/cconfig.h"
#include "cprotocolDefine.h"
#include "dialog/cpageregistry.h"
#include "dialog/cshellpage.h"
#include "dialog/cshellrights.h"
#include "dialog/csystemsetwidget.h"
#include "job/cscrndatagetjob.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "sender/copenrequests.h"
#include "sender/ctiminggetsingal.h"
#include "ui/overridecursor.h"

namespace {
int g_pollIntervalMs = CTimingGetSingal::kIntervalMs;
}

void CKvmClient::setPollIntervalMs(int intervalMs)
{
    g_pollIntervalMs = intervalMs;
}

CKvmClient::CKvmClient(QWidget* parent)
    : QWidget(parent)
{
    m_pStackedLayout = new QStackedLayout(this);
    m_pScrnWidget = CPageRegistry::createPage(e_scrnCtrlPage, this);
    m_pMatrixWidget = CPageRegistry::createPage(e_matrixPage, this);
    m_pSystemSetWidget = new CSystemSetWidget(this);
    _EnvironmentalCtrlWidget = CPageRegistry::createPage(e_envCtrlPage, this);
    m_pStackedLayout->addWidget(m_pScrnWidget->widget());
    m_pStackedLayout->addWidget(m_pMatrixWidget->widget());
    m_pStackedLayout->addWidget(_EnvironmentalCtrlWidget->widget());
    m_pStackedLayout->addWidget(m_pSystemSetWidget);
    m_pStackedLayout->setCurrentIndex(CShellRights::e_scrnModule);

    CObserverContainer::getInstance().addObserver(CCommonObserver::getInstanceObject());
    CObserverContainer::getInstance().addObserver(CIpcSignalSrcObserver::getInstanceObject());

    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    connect(sync, &CMultiDevSyncObserver::sigScrnSync, this, &CKvmClient::scrnSync);
    connect(sync, &CMultiDevSyncObserver::sigMatrixSync, this, &CKvmClient::matrixSync);
    connect(sync, &CMultiDevSyncObserver::sigLinkRestored, this, &CKvmClient::linkRestored);
    connect(sync, &CMultiDevSyncObserver::sigLinkRenewed, this, &CKvmClient::linkRenewed);
    connect(m_pScrnWidget, &CShellPage::sigGotoSpliceSet, this, &CKvmClient::gotoSpliceSet);

    m_pGetSingal = new CTimingGetSingal(g_pollIntervalMs);
}

CKvmClient::~CKvmClient()
{
    CObserverContainer::getInstance().removeObserver(CIpcSignalSrcObserver::getInstanceObject());
    CObserverContainer::getInstance().removeObserver(CCommonObserver::getInstanceObject());
    delete m_pGetSingal;
    m_pGetSingal = nullptr;
}

int CKvmClient::currentIndex() const
{
    return m_pStackedLayout->currentIndex();
}

CShellPage* CKvmClient::page(int module) const
{
    switch (module) {
    case CShellRights::e_scrnModule:
        return m_pScrnWidget;
    case CShellRights::e_matrixModule:
        return m_pMatrixWidget;
    case CShellRights::e_envCtrlModule:
        return _EnvironmentalCtrlWidget;
    default:
        return nullptr;
    }
}

QString CKvmClient::nameOfItem(int requestCode, qint64 scrnID, const QJsonObject& asked) const
{
    for (const CShellPage* shellPage : {m_pScrnWidget, m_pMatrixWidget}) {
        const QString name = shellPage->nameOfItem(requestCode, scrnID, asked);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

bool CKvmClient::IsHiddenEnvironmentalCtrl() const
{
    return CShellRights::isModuleHidden(CShellRights::e_envCtrlModule, CConfig::getInstance()->getModuleRights());
}

bool CKvmClient::IsHiddenSystemManage() const
{
    return CShellRights::isModuleHidden(CShellRights::e_systemModule, CConfig::getInstance()->getModuleRights());
}

void CKvmClient::switch2ScrnCtrl()
{
    // Waited, so the page is entered with the current screen-group list.
    (void)CScrnDataGetJob().getScrnBasicList(true);
    m_pStackedLayout->setCurrentIndex(CShellRights::e_scrnModule);
    m_pScrnWidget->enter();
    SetEnableRights();
}

void CKvmClient::switch2MatrixCtrl()
{
    m_pStackedLayout->setCurrentIndex(CShellRights::e_matrixModule);
    onUpdateMatrixShow();
    SetEnableRights();
}

void CKvmClient::onUpdateMatrixShow()
{
    m_pMatrixWidget->enter();
}

void CKvmClient::Switch2EnvCtrl()
{
    m_pStackedLayout->setCurrentIndex(CShellRights::e_envCtrlModule);
    _EnvironmentalCtrlWidget->SetModuleRights();
    _EnvironmentalCtrlWidget->enter();
}

void CKvmClient::switch2SystemCtrl()
{
    m_pStackedLayout->setCurrentIndex(CShellRights::e_systemModule);
    m_pSystemSetWidget->SetModuleRights();
    m_pSystemSetWidget->updateWidget();
}

void CKvmClient::enterPage(int module)
{
    switch (module) {
    case CShellRights::e_scrnModule:
        switch2ScrnCtrl();
        break;
    case CShellRights::e_matrixModule:
        switch2MatrixCtrl();
        break;
    case CShellRights::e_envCtrlModule:
        Switch2EnvCtrl();
        break;
    default:
        switch2SystemCtrl();
        break;
    }
}

void CKvmClient::UpdateWidget()
{
    enterPage(currentIndex());
}

void CKvmClient::SetModuleRights()
{
    // A hidden module's page is never current: the stack shows only the
    // current page, and the title bar hides the hidden modules' buttons.
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    if (CShellRights::isModuleHidden(currentIndex(), rights)) {
        LoopSetVisibleRightToCur();
    }
    UpdateWidget();
}

void CKvmClient::LoopSetVisibleRightToCur()
{
    m_pStackedLayout->setCurrentIndex(CShellRights::firstVisibleModule(CConfig::getInstance()->getModuleRights()));
}

void CKvmClient::SetEnableRights()
{
    // Editing only at right 0: read only (1) and none (3) both disable it.
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    if (currentIndex() == CShellRights::e_scrnModule && !CShellRights::isHidden(rights.scrnRights)) {
        m_pScrnWidget->setEnableCtl(CShellRights::isEditable(rights.scrnRights));
    } else if (currentIndex() == CShellRights::e_matrixModule && !CShellRights::isHidden(rights.matrixRights)) {
        m_pMatrixWidget->setEnableCtl(CShellRights::isEditable(rights.matrixRights));
    }
}

void CKvmClient::gotoSpliceSet()
{
    // The wall page may offer this way to a user who may not see the
    // screen-group settings: the shell never opens a hidden tab. Where that
    // tab shows, the settings module shows too.
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    if (CShellRights::isHidden(CShellRights::tabRight(CShellRights::e_scrnGroupTab, rights))) {
        return;
    }
    emit sigGotoSpliceSet();
    m_pSystemSetWidget->switch2ScrnGroup();
}

void CKvmClient::scrnSync()
{
    if (currentIndex() != CShellRights::e_scrnModule) {
        return;
    }
    // The basic list (1554) is what the workspace observer reads; its reply
    // refills the screen groups, and its notice has the page read the shown
    // wall again. A re-read this client asked for itself (a late answer of
    // its own, a stray) is not waited for: the operator has already waited
    // for the request once, and the list's notice brings the page up to
    // date when the reply comes.
    if (CMultiDevSyncObserver::getInstanceObject()->deliversOwnAnswer()) {
        (void)CScrnDataGetJob().getScrnBasicList(false);
        return;
    }
    // Another client's change: the shown wall is read at once, beside the
    // list, so that the change shows with the first answer rather than
    // after the list's.
    m_pScrnWidget->readPushed();
    // The push waits for the list, so that the page is told of the change
    // with the list refilled; but once in a burst. A push that comes while a
    // list read is still open after a push's wait ran out would wait behind
    // that overdue read, whose answer cannot come within the wait: it asks
    // without waiting.
    if (m_pushListOverdue && COpenRequests::getInstance().openCount(host_scrn_basic_list) > 0) {
        (void)CScrnDataGetJob().getScrnBasicList(false);
    } else {
        m_pushListOverdue = CScrnDataGetJob().getScrnBasicList(true).isUnanswered();
    }
    m_pScrnWidget->scrnSyncDlg();
}

void CKvmClient::linkRestored()
{
    // Whatever changed while the link was down came with pushes that were
    // lost: the current page is entered again, which reads all it shows (the
    // wall: the list of walls, then the current wall's windows, presets,
    // loops, OSD and background).
    UpdateWidget();
}

void CKvmClient::linkRenewed()
{
    // Nothing was lost but the answers of the requests the old connection
    // carried: the page shown reads again what it shows, in place, so that
    // nothing on it goes away meanwhile (entering it again would start it
    // from nothing).
    if (currentIndex() == CShellRights::e_systemModule) {
        m_pSystemSetWidget->linkRenewed();
        return;
    }
    CShellPage* shown = page(currentIndex());
    if (!shown || !shown->readAgain())
        UpdateWidget();
}

void CKvmClient::matrixSync()
{
    if (currentIndex() == CShellRights::e_matrixModule) {
        m_pMatrixWidget->syncCmdReceive();
    }
}

void CKvmClient::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CKvmClient::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CKvmClient::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CKvmClient::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    setOverrideCursorShape(Qt::ArrowCursor);
}
