/*
 * Ties the account list, its pager, search box, header and sliding drawer to the requests that
 * read and change accounts. _userJob sends a request; when data arrives _userObserver signals it,
 * and the slots rebuild the current page's model from _userData with the pager's page and the
 * search text. Marks live in the model's items as isCheck, and counting them drives the header and
 * the batch buttons. A row click must pass the _editable test and, unless it opens the account,
 * the role check before it reaches the job.
 */
#include "dialog/systemsetting/rightmanage/rightmanagewidget.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "core/cusermanagewidgetdata.h"
#include "core/itemroles.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/systemsetting/rightmanage/resetuserinputpswdlg.h"
#include "dialog/systemsetting/rightmanage/rightheaderview.h"
#include "dialog/systemsetting/rightmanage/rightmaintableview.h"
#include "dialog/systemsetting/rightmanage/rightsettingdrawer.h"
#include "job/cusermanagewidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/cusermanageobserver.h"
#include "ui/cborderbutton.h"
#include "ui/cresearchedit.h"
#include "ui/windowfill.h"

namespace {

// Blocks in exec() until the box is closed. An empty title leaves the box with the title it was
// constructed with.
void message(const QString& text, EDialogType type, QWidget* parent, const QString& title = QString())
{
    CMessageDialog box(text, parent, type);
    if (!title.isEmpty())
        box.SetTitle(title);
    box.exec();
}

// A request that did not go through: "not answered yet" when its wait ran
// out (the late answer has the users read again), else the failure box.
void failure(COutcome outcome, const QString& text, const QString& title = QString())
{
    if (!CUnansweredTip::shownFor(outcome))
        message(text, e_warning, nullptr, title);
}

// The row must hold an item, since item() returns null otherwise. The result is a copy: a changed
// account has to be written back with setData before the table shows it.
sUserInfo rowUser(QStandardItemModel* model, int row)
{
    return model->item(row)->data(ItemIdRole).value<sUserInfo>();
}

} // namespace

RightManageWidget::RightManageWidget(QWidget* parent)
    : QWidget(parent)
{
    fillWindow(this, QColor(17, 17, 17));

    // The observer and the drawer are both built on this data object, so it comes first. These
    // three are plain pointers that the destructor frees.
    _userData = new CUserManageWidgetData;
    _userObserver = new CUserManageObserver(_userData);
    _userJob = new CUserManageWidgetJob;

    _operateWidget = new QWidget(this);
    _operateWidget->setFixedHeight(64);
    auto* tools = new QHBoxLayout(_operateWidget);
    tools->setContentsMargins(0, 24, 0, 12);
    tools->setSpacing(12);
    _researchEdit = new CResearchEdit(_operateWidget);
    _researchEdit->setFixedSize(320, 28);
    _researchEdit->setPlaceholderText(tr("搜索"));
    auto makeButton = [this](const QString& text, int width, const QString& icon) {
        auto* button = new CBorderButton(_operateWidget);
        button->setFixedHeight(28);
        button->setIconPath(icon);
        button->setBtnText(text);
        button->setLeastWidth(width); // English texts are longer
        return button;
    };
    _resettingBtn = makeButton(tr("重置密码"), 140, QStringLiteral(":/res/res/image/syssetting/resetting_"));
    _resettingBtn->setWhiteStyle();
    _manualAddBtn = makeButton(tr("新增"), 100, QStringLiteral(":/res/res/image/syssetting/add_"));
    _manualAddBtn->setBlueStyle();
    _deleteBtn = makeButton(tr("批量删除"), 100, QStringLiteral(":/res/res/image/syssetting/deleteIpc_"));
    _deleteBtn->setRedStyle();
    tools->addWidget(_researchEdit);
    tools->addStretch();
    tools->addWidget(_manualAddBtn);
    tools->addWidget(_deleteBtn);
    tools->addWidget(_resettingBtn);

    _rightHeaderView = new RightHeaderView(this);
    _rightHeaderView->setFixedHeight(44);
    _rightTableView = new RightMainTableView(this);
    _btnListWIdget = new BtnPageListWidget(this, true);
    _btnListWIdget->setFixedHeight(30);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    layout->addWidget(_operateWidget);
    layout->addWidget(_rightHeaderView);
    layout->addWidget(_rightTableView, 1);
    layout->addSpacing(22);
    layout->addWidget(_btnListWIdget);
    layout->addSpacing(22);

    // Dims the page behind the open drawer and, once raised, takes the mouse clicks meant for the
    // widgets below it.
    _maskWidget = new QWidget(this);
    _maskWidget->setAttribute(Qt::WA_StyledBackground);
    _maskWidget->setStyleSheet(QStringLiteral("background-color: rgba(33, 35, 40, 132);"));
    _maskWidget->hide();
    _rightSetDrawer = new RightSettingDrawer(_userData, this);
    _rightSetDrawer->hide();
    _animation = new QPropertyAnimation(_rightSetDrawer, "geometry", this);
    _animation->setEasingCurve(QEasingCurve::InOutSine);
    _animation->setDuration(500);

    connect(_rightSetDrawer, &RightSettingDrawer::SigCloseDrawer, this, &RightManageWidget::OnOpenOrCloseSetDrawer);
    // The animation also finishes after opening, so the flag tells the two ends apart: only a
    // finished closing slide hides the drawer and the mask.
    connect(_animation, &QPropertyAnimation::finished, this, [this] {
        if (!_isShowDrawer) {
            _rightSetDrawer->hide();
            _maskWidget->hide();
            _rightTableView->SetCurUserID(0);
        }
    });
    connect(_userObserver, &CUserManageObserver::SigAllUserDataBack, this, &RightManageWidget::OnAllUserDataBack);
    connect(_userObserver, &CUserManageObserver::SigSingleUserDataBack, this,
            &RightManageWidget::OnSingleUserDataBack);
    connect(_userObserver, &CUserManageObserver::SigRightsDataBack, this, &RightManageWidget::OnAddNewUserDataBack);
    connect(_researchEdit, &QLineEdit::textChanged, this, &RightManageWidget::OnResearch);
    connect(_resettingBtn, &QPushButton::clicked, this, &RightManageWidget::OnResetUser);
    connect(_manualAddBtn, &QPushButton::clicked, this, &RightManageWidget::OnClickedAddUserBtn);
    connect(_deleteBtn, &QPushButton::clicked, this, &RightManageWidget::OnBatchDeleteUser);
    connect(_btnListWIdget, &BtnPageListWidget::SigClickPageBtn, this, &RightManageWidget::OnClickPageBtn);
    connect(_btnListWIdget, &BtnPageListWidget::SigSelectPrePageCount, this,
            &RightManageWidget::OnSelectPrePageCount);
    connect(this, &RightManageWidget::SigUpdatePageBtns, _btnListWIdget, &BtnPageListWidget::UpdatePageBtns);
    // SigAllSelect carries the page's all-marked state to the header; SigStateChanged comes back
    // from there to mark or unmark the rows.
    connect(this, &RightManageWidget::SigAllSelect, _rightHeaderView, &RightHeaderView::AllSelectStateChange);
    connect(_rightHeaderView, &RightHeaderView::SigStateChanged, this, &RightManageWidget::OnAllselectOrCancel);
    connect(_rightTableView, &RightMainTableView::SigItemClicked, this, &RightManageWidget::OnItemClicked);
    connect(_rightTableView, &RightMainTableView::rowWidthChanged, _rightHeaderView, &RightHeaderView::setRowWidth);
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigUserSync, this,
            &RightManageWidget::SyncUserCmdReceive);

    _rightTableView->setModel(_userData->getUserModel());
    SetBatchBtnEnable(false);
    // Registered last, once the widgets and connections that its signals reach are in place.
    CObserverContainer::getInstance().addObserver(_userObserver);
}

RightManageWidget::~RightManageWidget()
{
    // Taken out of the container before it is deleted, so the container is not left with a
    // dangling pointer. It also goes before _userData, which it was built on.
    CObserverContainer::getInstance().removeObserver(_userObserver);
    delete _userObserver;
    delete _userJob;
    // The views hold the data object's model: they go first.
    delete _rightSetDrawer;
    // A child widget deleted by hand leaves its parent's child list, so the QWidget destructor
    // does not delete it again.
    delete _rightTableView;
    delete _userData;
}

void RightManageWidget::setDrawerAnimationMs(int durationMs)
{
    _animation->setDuration(durationMs);
}

// A hidden page sends no request. An open drawer is closed with false, because true would call
// back into this method.
void RightManageWidget::GetWidgetData()
{
    if (!isVisible())
        return;
    _userJob->getAllUserInfo();
    if (_isShowDrawer)
        OnOpenOrCloseSetDrawer(false);
}

void RightManageWidget::SetEnableCtl(bool enable)
{
    // Stored first, because SetBatchBtnEnable reads it below.
    _editable = enable;
    _rightHeaderView->setEnabled(enable);
    _rightTableView->SetEnabled(enable);
    _manualAddBtn->setEnabled(enable && _userData->GetCurLoginUserRole() <= e_manager);
    // The batch buttons follow the marks, so nothing is sent for an empty selection.
    SetBatchBtnEnable(enable && markedCount() > 0);
    // Rights taken away while the drawer is open: it closes without saving.
    if (!enable && _isShowDrawer)
        GetWidgetData();
}

void RightManageWidget::SyncUserCmdReceive()
{
    CSyncChangeTip::show(tr("用户数据已被修改"));
    GetWidgetData();
}

// The pager gets the new total before UpdateUserModel asks it for the current page.
void RightManageWidget::OnAllUserDataBack()
{
    _rightTableView->SetCurRole(_userData->GetCurLoginUserRole());
    InitBtnListLayout();
    UpdateUserModel();
    SignalSelectOrCancel(-1);
}

void RightManageWidget::OnSingleUserDataBack()
{
    UpdateUserModel();
}

void RightManageWidget::InitBtnListLayout()
{
    // The total is asked for with the same search text that fills the page, so pager and rows go
    // by one result.
    emit SigUpdatePageBtns(_userData->GetUserCount(_researchEdit->text()), _userData->GetPrePageCount());
}

void RightManageWidget::UpdateUserModel()
{
    // A stored size below kMinPageCount is raised to it before it serves as a divisor.
    const int pageSize = qMax(_userData->GetPrePageCount(), int(CUserManageWidgetData::kMinPageCount));
    const int count = _userData->GetUserCount(_researchEdit->text());
    // Rounds up: 41 accounts at 20 a page give (41 + 19) / 20 = 3 pages. An empty result still
    // counts as one page, so page 1 stays valid.
    const int pages = qMax(1, (count + pageSize - 1) / pageSize);
    int page = _btnListWIdget->GetCurPage();
    // A search or a deletion can leave the pager beyond the end: on page 3 with 5 accounts left at
    // 20 a page, pages is 1, so page 1 is shown and the pager is sent the new total.
    if (page > pages) {
        page = 1;
        InitBtnListLayout();
    }
    OnClickPageBtn(page);
}

void RightManageWidget::OnClickPageBtn(int curPage)
{
    _userData->UpdateUserModel(curPage, _researchEdit->text());
    _rightTableView->setModel(_userData->getUserModel());
    SignalSelectOrCancel(-1);
}

void RightManageWidget::OnSelectPrePageCount(int count)
{
    // Stored before UpdateUserModel, which reads the size back to work out the pages.
    _userData->SetPrePageCount(count);
    UpdateUserModel();
    SignalSelectOrCancel(-1);
}

void RightManageWidget::OnResearch(const QString& userName)
{
    Q_UNUSED(userName);
    InitBtnListLayout();
    UpdateUserModel();
}

int RightManageWidget::markedCount() const
{
    QStandardItemModel* model = _userData->getUserModel();
    int marked = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (rowUser(model, row).isCheck)
            ++marked;
    }
    return marked;
}

// Toggles the mark of one account, then brings the header and the batch buttons in line with the
// marks. Callers that need only this second half pass -1.
void RightManageWidget::SignalSelectOrCancel(qint64 userID)
{
    QStandardItemModel* model = _userData->getUserModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        sUserInfo user = rowUser(model, row);
        if (user.userID == userID) {
            user.isCheck = !user.isCheck;
            model->item(row)->setData(QVariant::fromValue(user), ItemIdRole);
        }
    }
    const int marked = markedCount();
    // Without the row count test an empty page would report everything as selected, since 0 equals
    // 0.
    emit SigAllSelect(model->rowCount() > 0 && marked == model->rowCount());
    _rightHeaderView->UpdateSelectCount(marked);
    SetBatchBtnEnable(marked > 0);
}

void RightManageWidget::OnAllselectOrCancel(bool isChecked)
{
    QStandardItemModel* model = _userData->getUserModel();
    const int R = _userData->GetCurLoginUserRole();
    for (int row = 0; row < model->rowCount(); ++row) {
        sUserInfo user = rowUser(model, row);
        // Only weaker roles, those with a larger number, take the mark: for an operator of role 1,
        // rows with the roles 1, 2 and 2 end up with two marks.
        if (user.role > R) {
            user.isCheck = isChecked;
            model->item(row)->setData(QVariant::fromValue(user), ItemIdRole);
        }
    }
    const int marked = markedCount();
    _rightHeaderView->UpdateSelectCount(marked);
    SetBatchBtnEnable(marked > 0);
}

// Collects the marked ids of the page now in the model, replacing what the vector held. The role
// test is repeated here, so a marked row of an equal or stronger role is left out of the batch
// requests.
void RightManageWidget::BatchSelectUser(std::vector<qint64>& vUserID)
{
    vUserID.clear();
    QStandardItemModel* model = _userData->getUserModel();
    const int R = _userData->GetCurLoginUserRole();
    for (int row = 0; row < model->rowCount(); ++row) {
        const sUserInfo user = rowUser(model, row);
        if (user.isCheck && user.role > R)
            vUserID.push_back(user.userID);
    }
}

void RightManageWidget::SetBatchBtnEnable(bool enable)
{
    // _editable is tested here as well, because the mark counting passes true for marked rows even
    // while editing is switched off.
    _deleteBtn->setEnabled(enable && _editable);
    _resettingBtn->setEnabled(enable && _editable);
}

// Refuses a target whose role number is smaller than the operator's: with an operator of role 1,
// role 2 passes and role 0 gets the toast.
bool RightManageWidget::CompareUserOperateRight(int role)
{
    if (role >= _userData->GetCurLoginUserRole())
        return true;
    ToastDialog::popUp(tr("当前账号权限不足"), e_tip);
    return false;
}

void RightManageWidget::OnItemClicked(ClickType type, qint64 userID)
{
    if (!_editable)
        return;
    // Opening an account skips the role check, so the operator can open the own one.
    if (type != E_EDIT && !CompareUserOperateRight(_userData->GetUserRole(userID)))
        return;
    switch (type) {
    case E_CHECK:
        SignalSelectOrCancel(userID);
        break;
    case E_ENABLE:
        SetUserEnableState(userID);
        break;
    case E_EDIT: {
        // The profile is local to this case, so the pointer handed on is valid only during the
        // call.
        sUserAllProfile profile;
        if (_userData->GetSingleUserAllData(profile, userID))
            EditSingleUser(&profile, false);
        break;
    }
    case E_DELETE:
        DeleteSingleUser(userID);
        break;
    default:
        break;
    }
}

// Shows the new state in the row at once and sends the request afterwards; if that does not go
// through, the old state is put back.
void RightManageWidget::SetUserEnableState(qint64 userID)
{
    QStandardItemModel* model = _userData->getUserModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        sUserInfo user = rowUser(model, row);
        if (user.userID != userID)
            continue;
        const int oldState = user.state;
        // Any state other than e_user_disable counts as on and turns into e_user_disable.
        user.state = oldState == e_user_disable ? e_user_enable : e_user_disable;
        model->item(row)->setData(QVariant::fromValue(user), ItemIdRole);
        const COutcome outcome = _userJob->SetUserInfo(user);
        if (outcome.isDone()) {
            ToastDialog::popUp(tr("设置成功"), e_suc);
            // The data object is told only once the request is done, so a failed switch has just
            // the row to restore.
            _userData->SetUserEnable(userID, user.state);
        } else {
            // The row may have been rebuilt while the request waited.
            for (int r = 0; r < model->rowCount(); ++r) {
                if (rowUser(model, r).userID == userID) {
                    sUserInfo restored = rowUser(model, r);
                    // Only the state goes back; the rest comes from the row as it is now, so a
                    // mark changed in the meantime is kept.
                    restored.state = oldState;
                    model->item(r)->setData(QVariant::fromValue(restored), ItemIdRole);
                }
            }
            failure(outcome, tr("设置失败"));
        }
        LOG_OUTPUT(2, "UserProperty_Enable_Modify: %d, UserID: %lld", outcome.isDone() ? 1 : 0, static_cast<long long>(userID));
        return;
    }
}

void RightManageWidget::DeleteSingleUser(qint64 userID)
{
    if (!CompareUserOperateRight(_userData->GetUserRole(userID)))
        return;
    CDeleteConfirmDlg confirm(tr("删除用户"), tr("是否删除所选用户?"));
    const int answer = confirm.exec();
    // The table's current user is cleared for either answer, hence before the early return.
    _rightTableView->SetCurUserID(0);
    if (answer != QDialog::Accepted)
        return;
    const COutcome outcome = _userJob->DeleteUser({userID});
    if (outcome.isDone()) {
        GetWidgetData();
        ToastDialog::popUp(tr("删除成功"), e_suc);
    } else {
        failure(outcome, tr("删除失败"));
    }
    LOG_OUTPUT(2, "User_Delete: %d, UserID: %lld", outcome.isDone() ? 1 : 0, static_cast<long long>(userID));
}

void RightManageWidget::OnBatchDeleteUser()
{
    std::vector<qint64> ids;
    // The ids are taken before the dialog opens, so the request covers the accounts marked at the
    // click even if the page is rebuilt while the dialog is up.
    BatchSelectUser(ids);
    if (ids.empty())
        return;
    CDeleteConfirmDlg confirm(tr("批量删除用户"), tr("是否删除所选用户?"));
    if (confirm.exec() != QDialog::Accepted)
        return;
    const COutcome outcome = _userJob->DeleteUser(ids);
    if (outcome.isDone()) {
        // Asked for before the message, because message() does not return until the operator
        // closes the box.
        GetWidgetData();
        message(tr("批量删除成功"), e_suc, this, tr("删除成功"));
    } else {
        failure(outcome, tr("批量删除失败"), tr("删除失败"));
    }
    LOG_OUTPUT(2, "User_Delete: %d", outcome.isDone() ? 1 : 0);
}

void RightManageWidget::OnResetUser()
{
    std::vector<qint64> ids;
    BatchSelectUser(ids);
    if (ids.empty())
        return;
    // The reset request is sent only if this dialog is accepted; it gets the password to work with
    // before exec().
    ResetUserInputPswDlg gate(this);
    gate.setFixedSize(380, 156);
    // This session's login password, held in memory, never a remembered one.
    gate.SetPassword(CConfig::getInstance()->GetSessionPassword());
    gate.SetShowSubtiltle(false);
    if (gate.exec() != QDialog::Accepted)
        return;
    const COutcome outcome = _userJob->ResetUser(ids);
    if (outcome.isDone()) {
        GetWidgetData();
        message(tr("批量重置密码成功"), e_suc, this, tr("重置密码成功"));
    } else {
        failure(outcome, tr("批量重置密码失败"), tr("重置密码失败"));
    }
    LOG_OUTPUT(2, "User_Reset: %d", outcome.isDone() ? 1 : 0);
}

void RightManageWidget::OnClickedAddUserBtn()
{
    const COutcome outcome = _userJob->GetRightsInfo();
    LOG_OUTPUT(2, "Get_User_Right_Info: %d", outcome.isDone() ? 1 : 0);
    // The catalogue's signal is already queued and opens the drawer; not
    // answered in time, the catalogue opens it when it comes.
    _awaitingRights = outcome.isDone() || outcome.isUnanswered();
    // An unanswered request comes here too and shows its tip, while _awaitingRights stays set for
    // the late catalogue. Any other failure has left the flag false.
    if (!outcome.isDone())
        failure(outcome, tr("获取权限失败"), tr("获取失败"));
}

void RightManageWidget::OnAddNewUserDataBack()
{
    // Only the catalogue this page asked for opens the drawer, and only a closed one.
    if (!_awaitingRights || _isShowDrawer)
        return;
    // Cleared before the drawer opens, so one request opens it once and a further catalogue is
    // ignored.
    _awaitingRights = false;
    sUserAllProfile profile;
    _userData->GetAddUserInfo(profile);
    EditSingleUser(&profile, true);
}

void RightManageWidget::EditSingleUser(sUserAllProfile* userInfo, bool isAddUser)
{
    // OnOpenOrCloseSetDrawer is a toggle, so calling it with the drawer open would close it.
    if (_isShowDrawer)
        return;
    _rightSetDrawer->SetCurUserInfo(userInfo, isAddUser);
    OnOpenOrCloseSetDrawer(false);
}

// Flips the drawer's state rather than setting it, so callers must know the current one. The flag
// changes first; the slide's direction and the handler at its end go by the new value.
void RightManageWidget::OnOpenOrCloseSetDrawer(bool saveSuc)
{
    _isShowDrawer = !_isShowDrawer;
    const int h = height();
    const QRect open(width() - DRAWER_WIDTH, 0, DRAWER_WIDTH, h);
    // In a page 1400 wide the drawer is open at x = 1400 - 600 = 800 and closed at x = 1399, the
    // last pixel column.
    const QRect closed(width() - 1, 0, DRAWER_WIDTH, h);
    _animation->stop();
    if (_isShowDrawer) {
        _maskWidget->setGeometry(rect());
        _maskWidget->show();
        _maskWidget->raise();
        _rightSetDrawer->setGeometry(closed);
        _rightSetDrawer->show();
        // Raised after the mask, or the mask would cover the drawer.
        _rightSetDrawer->raise();
        _animation->setStartValue(closed);
        _animation->setEndValue(open);
    } else {
        // Closing starts from where the drawer is now, so one closed halfway through opening does
        // not jump.
        _animation->setStartValue(_rightSetDrawer->geometry());
        _animation->setEndValue(closed);
    }
    _animation->start();
    // After a close the flag is already false, so GetWidgetData reads the users without toggling
    // the drawer again.
    if (saveSuc)
        GetWidgetData();
}

void RightManageWidget::resizeEvent(QResizeEvent* event)
{
    _rightSetDrawer->setFixedSize(DRAWER_WIDTH, height());
    _maskWidget->resize(size());
    // Uses the same x positions as the slide: when the page shrinks from 1400 to 1000, an open
    // drawer moves from x = 800 to x = 400 and a closed one to x = 999.
    _rightSetDrawer->move(_isShowDrawer ? width() - DRAWER_WIDTH : width() - 1, 0);
    QWidget::resizeEvent(event);
}
