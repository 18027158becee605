/*
 * Ties the camera list, the live picture and the PTZ panel to one shared OnvifIpcCtrlData.
 * GetWidgetData() clears the selection and starts a scan; the observer's signal then refills the
 * list, and choosing an entry sets the current camera, switches the picture and enables the panel.
 * A command refused for its credentials opens a login dialog, whose new account is sent to the
 * camera and saved only after the login result reports success. Slots fed by the observer drop
 * what arrives while the page is hidden.
 */
#include "ipcctrlwidget.h"

#include <QHBoxLayout>

#include "core/cconfig.h"
#include "core/onvifipcctrldata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/customUI/logindialog.h"
#include "ipcctrllist.h"
#include "ipcctrlsignalwidget.h"
#include "job/ipconvifjob.h"
#include "logger/clogger.h"
#include "observer/cobservercontainer.h"
#include "observer/onvifipcobserver.h"
#include "ui/windowfill.h"

// The data object must exist first, since the observer and the panel are both given a pointer to
// it. Data, job and observer are not tied to a Qt parent here, so the destructor deletes them.
IpcCtrlWidget::IpcCtrlWidget(QWidget* parent)
    : QWidget(parent)
    , _onvifData(new OnvifIpcCtrlData)
    , _onvifJob(new IpcOnvifJob())
    , _ipcObserver(new OnvifIpcObserver(nullptr))
{
    _ipcObserver->SetIpcCtrlData(_onvifData);
    CObserverContainer::getInstance().addObserver(_ipcObserver);

    fillWindow(this, QColor(17, 17, 17));

    _ipcListWidget = new CGroupListHasDeleteWidget(tr("IPC列表"), this);
    _ipcListWidget->setFixedWidth(200);
    _ipcListWidget->SetShowTips(true);
    _ipcListWidget->SetAddEnable(false);
    _ipcListWidget->SetDeleteBtnEnable(false);
    _ipcListWidget->SetRightMouseEnable(false);
    _ipcListWidget->SetShowResearchEdit();

    _signalRenderWidget = new IpcCtrlSignalWidget(this);
    _ipcCtrlList = new IpcCtrlList(_onvifData, this);
    _ipcCtrlList->setFixedWidth(200);
    _ipcCtrlList->setMouseTracking(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_ipcListWidget, 0);
    layout->addStretch();
    layout->addWidget(_signalRenderWidget, 1);
    layout->addStretch();
    layout->addWidget(_ipcCtrlList, 0);

    connect(_ipcListWidget, &CGroupListHasDeleteWidget::sigCurrentItemChanged, this, &IpcCtrlWidget::OnSwitchCurIpc);
    connect(_ipcListWidget, &CGroupListHasDeleteWidget::SigResearchFinish, this, &IpcCtrlWidget::OnResearchFinish);
    connect(_signalRenderWidget, &IpcCtrlSignalWidget::SigOnResoreCurSlect, this, &IpcCtrlWidget::OnResoreCurSlect);
    _progressDlg = new CProgressDialog(this);
    // The observer emits on the socket thread: these arrive queued.
    connect(_ipcObserver, &OnvifIpcObserver::SigOnvifIpcCtrlOver, this, &IpcCtrlWidget::OnvifIpcScanList,
            Qt::QueuedConnection);
    connect(_ipcObserver, &OnvifIpcObserver::SigLoginResult, this, &IpcCtrlWidget::OnLoginResult, Qt::QueuedConnection);
    connect(_ipcObserver, &OnvifIpcObserver::SigCtrlFailed, this, &IpcCtrlWidget::OnCtrlFailed, Qt::QueuedConnection);
    // No camera is chosen yet, so there is nothing to steer.
    _ipcCtrlList->setEnabled(false);
}

IpcCtrlWidget::~IpcCtrlWidget()
{
    // Closing the page hides the preview, which would clear the selection in
    // the data deleted below.
    disconnect(_signalRenderWidget, nullptr, this, nullptr);
    // Unregistering comes before the delete, otherwise the container would keep a pointer to a
    // destroyed observer.
    CObserverContainer::getInstance().removeObserver(_ipcObserver);
    delete _onvifJob;
    delete _ipcObserver;
    // The list view still shows the data's model until the children go.
    delete _ipcListWidget;
    delete _onvifData;
}

bool IpcCtrlWidget::isEditable() const
{
    return CConfig::getInstance()->getModuleRights().ipcCtrlRights == e_all_right;
}

void IpcCtrlWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

// Resets the selection before scanning, so the page starts with no camera chosen. The scan's
// outcome comes later through OnvifIpcScanList(); the return value true says nothing about it.
bool IpcCtrlWidget::GetWidgetData()
{
    OnResoreCurSlect();
    _onvifJob->ScanOnvifIpc(QString(), QString(), 0);
    StartProgressDlg(5);
    if (_onvifData->GetCurIpcId() < 1) {
        SetEnableCtl(false);
    }
    return true;
}

// Rights take precedence over the request: enable = true has no effect unless the operator has
// e_all_right, so callers need not check rights themselves.
void IpcCtrlWidget::SetEnableCtl(bool enable)
{
    const bool fullControl = CConfig::getInstance()->getModuleRights().ipcCtrlRights == e_all_right;
    _ipcCtrlList->setEnabled(enable && fullControl);
}

void IpcCtrlWidget::StartProgressDlg(int maxTimeOut)
{
    if (!_progressDlg) {
        return;
    }
    _progressDlg->initData(0);
    _progressDlg->startProgress(maxTimeOut);
    _progressDlg->setWindowModality(Qt::WindowModal);
    _progressDlg->show();
}

void IpcCtrlWidget::StopProgressDlg()
{
    if (_progressDlg) {
        _progressDlg->StopProgress();
    }
}

// Takes the scan result into the list, but only while the page is still waiting for it.
void IpcCtrlWidget::OnvifIpcScanList()
{
    if (!isVisible()) {
        return;
    }
    // A hidden progress dialog means the wait is already over, so a late result does not replace
    // the list under the operator.
    if (_progressDlg && _progressDlg->isHidden()) {
        return;
    }
    StopProgressDlg();
    _onvifData->UpdateOnvifModel(QString());
    _ipcListWidget->updateGroupData(_onvifData->getModel());
}

// Filters through the data's model rather than in the view, so the list has to be given the model
// again after each search.
void IpcCtrlWidget::OnResearchFinish(QString text)
{
    _onvifData->UpdateOnvifModel(text);
    _ipcListWidget->updateGroupData(_onvifData->getModel());
}

// Makes a camera current. An id of 0 or less means nothing is chosen and only disables the panel;
// the picture and the stored id stay as they are.
void IpcCtrlWidget::OnSwitchCurIpc(int64_t ipcID)
{
    if (ipcID <= 0) {
        SetEnableCtl(false);
        return;
    }
    // Choosing the current camera again must not restart its stream or reset the step the operator
    // has set.
    if (ipcID == _onvifData->GetCurIpcId()) {
        return;
    }
    SetEnableCtl(true);
    // The id is stored first because GetCurIpcName() below looks up the name of the current
    // camera.
    _onvifData->SetCurIpcId(ipcID);
    _signalRenderWidget->SetSignalID(ipcID);
    _signalRenderWidget->SetIpcName(_onvifData->GetCurIpcName());
    // Every newly chosen camera starts at step 30, whatever was used for the one before.
    _ipcCtrlList->SetDefaultSteplen(30);
}

// Returns to the state with no camera. It runs at the start of GetWidgetData() and whenever the
// preview is hidden.
void IpcCtrlWidget::OnResoreCurSlect()
{
    // Id 0 also defeats the same-camera check in OnSwitchCurIpc(), so the camera shown last can be
    // chosen again afterwards.
    _onvifData->SetCurIpcId(0);
    _ipcListWidget->setCurGroupFromGroupID(0, false);
    _signalRenderWidget->SetSignalID(0);
    _signalRenderWidget->SetIpcName(QStringLiteral("---"));
    SetEnableCtl(false);
}

// Handles a refused PTZ command. Code 1 stands for a wrong account or password and leads to the
// login dialog; other codes are only logged.
void IpcCtrlWidget::OnCtrlFailed(int errorValue)
{
    if (!isVisible()) {
        return;
    }
    if (errorValue != 1) {
        LOG_OUTPUT(3, "Onvif_Ipc_Ctrl_Error, error result = : %d", errorValue);
        return;
    }
    // The dialog's exec() runs its own event loop, so further queued failures can arrive while it
    // is open. A held button or repeated clicks would otherwise stack up dialogs.
    if (_loginOpen) {
        return;
    }
    ToastDialog::popUp(tr("账号或密码错误"), e_warning);
    sAccountPsw account;
    _onvifData->GetCurAccountInfo(account);
    _loginOpen = true;
    LoginDialog login;
    login.setFixedSize(348, 248);
    login.SetAccountInfo(account.username, account.password);
    const bool accepted = login.exec() == QDialog::Accepted;
    _loginOpen = false;
    if (!accepted) {
        return;
    }
    StartProgressDlg(5);
    login.GetAccountInfo(account.username, account.password);
    // The new account goes into the data before the request is sent, because OnLoginResult() reads
    // the camera back from there to save it.
    _onvifData->UpdateCurAccountInfo(account);
    // The result arrives through the observer; nothing reads the job's.
    (void)_onvifJob->InputAccountPsw(account, false);
    LOG_OUTPUT(3, "Onvif_Ipc_Ctrl_Error, username or password error.");
}

// Closes the wait started by OnCtrlFailed() and reports the result: 0 is success, 1 wrong
// credentials, anything else a general failure.
void IpcCtrlWidget::OnLoginResult(int errorValue)
{
    if (!isVisible()) {
        return;
    }
    StopProgressDlg();
    if (errorValue == 0) {
        ToastDialog::popUp(tr("登录成功"), e_suc);
        LOG_OUTPUT(3, "Onvif_Ipc_Ctrl_Login_Success.");
        // Saved only now, once the camera has accepted the account. A failed save is reported
        // separately and does not undo the login.
        sIPCInfo camera;
        _onvifData->GetCurIpcInfo(camera);
        const COutcome saved = _onvifJob->SaveIpcInfo(camera);
        if (!saved.isDone()) {
            CUnansweredTip::tellFailure(saved, tr("账号密码更新失败"));
            LOG_OUTPUT(3, "Onvif_Ipc_Ctrl_Update_Account_Failed, update account failed.");
        }
    } else if (errorValue == 1) {
        CMessageDialog::showModal(tr("账号或密码错误"), e_warning);
        LOG_OUTPUT(3, "Onvif_Ipc_Ctrl_Login_Failed, username or password error.");
    } else {
        CMessageDialog::showModal(tr("登录失败"), e_warning);
        LOG_OUTPUT(3, "Onvif_Ipc_Ctrl_Login_Failed, error result = : %d", errorValue);
    }
}
