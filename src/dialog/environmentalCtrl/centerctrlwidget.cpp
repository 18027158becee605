/*
 * Runs the central-control page by tying the group column, search field, command table and pager
 * to one shared data object. A refresh is a chain: GetWidgetData asks for the groups, their
 * arrival rebuilds the group model and asks for the commands of the current group, and their
 * arrival refills pager and table. Searching and paging work on the data already held and send
 * nothing. Adding, renaming and deleting go through the job, and the lists are asked for again
 * afterwards, so the table shows what the manager holds and not a local guess.
 */
#include "centerctrlwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "core/centerctrlwidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/customlistview.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/environmentalCtrl/addeditcmddlg.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/environmentalCtrl/centerctrllistview.h"
#include "idgen/idgenerator.h"
#include "job/centerctrljob.h"
#include "logger/clogger.h"
#include "observer/centerctrlobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "ui/cborderbutton.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"

namespace {

// Refusal code for a group name already in use. OnAddCmdGroup and OnRenameCmdGroup compare the
// outcome with it to show the more exact tip.
const int kSameNameCmdGroup = 0xD00000;

} // namespace

CenterCtrlWidget::CenterCtrlWidget(QWidget* parent)
    : QWidget(parent)
{
    // The data object comes first because job and observer both work on it. This page owns all
    // three; they have no Qt parent and are deleted in the destructor.
    _cmdData = new CenterCtrlWidgetData;
    _cmdJob = new CenterCtrlJob(_cmdData);
    _cmdObserver = new CenterCtrlObserver(_cmdData);
    CObserverContainer::getInstance().addObserver(_cmdObserver);

    // Must run before the connects below, which need the child widgets to exist.
    InitWidgetLayout();

    connect(_researchEdit, &QLineEdit::textChanged, this, &CenterCtrlWidget::OnResearchFinished);
    // The lambdas drop the bool that clicked carries. Connected directly, it would be converted to
    // the cmdID parameter; with no argument the default 0 applies, which means a new command here
    // and the checked rows for the two batch buttons.
    connect(_AddCmdBtn, &QPushButton::clicked, this, [this] { OnAddSetCmd(); });
    connect(_BatchSendBtn, &QPushButton::clicked, this, [this] { OnBatchSend(); });
    connect(_deleteBtn, &QPushButton::clicked, this, [this] { OnBatchDelete(); });
    connect(_commandList, &CenterCtrlListview::SigCurrentItemChanged, this, &CenterCtrlWidget::OnSwitchCmdGroup);
    connect(_commandList, &CenterCtrlListview::SigRenameGroupName, this, &CenterCtrlWidget::OnRenameCmdGroup);
    connect(_commandList, &CenterCtrlListview::SigDeleteItem, this, &CenterCtrlWidget::OnDeleteCmdGroup);
    connect(_commandList, &CenterCtrlListview::SigAddNewGroup, this, &CenterCtrlWidget::OnAddCmdGroup);
    connect(this, &CenterCtrlWidget::SigUpdatePageBtns, _btnListWidget, &BtnPageListWidget::UpdatePageBtns);
    connect(_centerListView, &CustomListView::SigHasItemSelect, this, &CenterCtrlWidget::OnOperateBtnEnabled);
    connect(_centerListView, &CustomListView::SigListItemClicked, this, &CenterCtrlWidget::OnListItemClicked);
    connect(_btnListWidget, &BtnPageListWidget::SigClickPageBtn, this, &CenterCtrlWidget::OnClickPageBtn);
    connect(_btnListWidget, &BtnPageListWidget::SigSelectPrePageCount, this, &CenterCtrlWidget::OnSelectPrePageCount);
    // A change of this page answered after its wait: read what the manager holds.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigCenterCtrlSync, this,
            &CenterCtrlWidget::GetWidgetData);
    // The observer emits on the socket thread.
    connect(_cmdObserver, &CenterCtrlObserver::SigGetCmdGroupList, this, &CenterCtrlWidget::OnUpdateCmdGroupModel,
            Qt::QueuedConnection);
    connect(_cmdObserver, &CenterCtrlObserver::SigGetCmdFromGroupID, this, &CenterCtrlWidget::OnCmdListArrived,
            Qt::QueuedConnection);

    // Nothing may be changed before the environmental page has applied the
    // user's right.
    SetEnableCtl(false);
}

CenterCtrlWidget::~CenterCtrlWidget()
{
    // The order matters: the observer leaves the container before it is deleted, so no message is
    // delivered to a dead object, and the data goes last because job and observer hold a pointer
    // to it.
    CObserverContainer::getInstance().removeObserver(_cmdObserver);
    delete _cmdJob;
    delete _cmdObserver;
    delete _cmdData;
}

void CenterCtrlWidget::InitWidgetLayout()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CenterCtrlWidget{background-color:rgb(17,17,17);}"));

    _commandList = new CenterCtrlListview(this);
    _commandList->setFixedWidth(200);

    auto* operationBar = new QWidget(this);
    operationBar->setFixedHeight(54);
    _researchEdit = new CResearchEdit(operationBar);
    _researchEdit->setFixedSize(320, 28);
    _researchEdit->setPlaceholderText(tr("请输入指令名称"));
    auto makeButton = [operationBar](const QString& text, const QString& icon, bool red) {
        auto* button = new CBorderButton(operationBar);
        button->setFixedHeight(28);
        button->setBtnText(text);
        button->setIconPath(icon);
        button->setLeastWidth(96); // English texts are longer
        if (red)
            button->setRedStyle();
        else
            button->setBlueStyle();
        return button;
    };
    _AddCmdBtn = makeButton(tr("新增指令"), QStringLiteral(":/res/res/image/syssetting/add_"), false);
    _BatchSendBtn = makeButton(tr("批量调用"), QStringLiteral(":/res/res/image/syssetting/add_"), false);
    _deleteBtn = makeButton(tr("批量删除"), QStringLiteral(":/res/res/image/syssetting/deleteIpc_"), true);
    auto* barLayout = new QHBoxLayout(operationBar);
    barLayout->setContentsMargins(16, 10, 16, 16);
    barLayout->setSpacing(16);
    barLayout->addWidget(_researchEdit);
    barLayout->addSpacing(8);
    barLayout->addStretch();
    barLayout->addWidget(_AddCmdBtn);
    barLayout->addWidget(_BatchSendBtn);
    barLayout->addWidget(_deleteBtn);

    _centerListView = new CustomListView(this);
    _centerListView->SetShowSendBtn(true);
    _centerListView->SetHeaderBkGColor(QColor(44, 46, 51));
    std::vector<StrIntInfo> columns;
    for (const QString& title : {tr("序号"), tr("指令名称"), tr("节点名称"), tr("节点IP"), tr("控制设备"),
                                 tr("连接方式"), tr("分组"), tr("操作")})
        columns.push_back({title.toStdString(), 120});
    _centerListView->SetHeaderLayout(columns);

    _btnListWidget = new BtnPageListWidget(this, true);
    _btnListWidget->setFixedHeight(30);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(operationBar);
    right->addWidget(_centerListView, 1);
    right->addWidget(_btnListWidget);
    right->addSpacing(16);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_commandList);
    layout->addLayout(right, 1);
}

// Reads the right from the configuration on each call, so a changed right counts from the next
// call on. Any value other than e_all_right means read-only.
bool CenterCtrlWidget::isEditable() const
{
    return CConfig::getInstance()->getModuleRights().centerCtrlRights == e_all_right;
}

// Both the caller's wish and the user's right must allow editing: SetEnableCtl(true) under a
// read-only right still leaves _enabled false. The changing slots test _enabled again themselves,
// so it must be set here and not only on the buttons.
void CenterCtrlWidget::SetEnableCtl(bool enable)
{
    _enabled = enable && isEditable();
    _AddCmdBtn->setEnabled(_enabled);
    _BatchSendBtn->setEnabled(_enabled);
    _deleteBtn->setEnabled(_enabled);
    _commandList->SetEnableCtl(_enabled);
    _centerListView->SetEnabled(_enabled);
}

// Only sends the request for the groups. The lists are not yet updated on return; they follow
// through OnUpdateCmdGroupModel and OnCmdListArrived.
bool CenterCtrlWidget::GetWidgetData()
{
    return _cmdJob->GetCmdGroupList();
}

void CenterCtrlWidget::OnUpdateCmdGroupModel()
{
    // The model is rebuilt before the column gets it, and the commands are asked for last, so a
    // group refresh is always followed by a command request for the group on display.
    _cmdData->UpdateGroupModel();
    _commandList->UpdateGroupModel(_cmdData->getGroupModel());
    _cmdJob->GetCmdFromGroupID(_cmdData->GetCurCmdGroupID());
}

void CenterCtrlWidget::OnCmdListArrived()
{
    // The pager is updated first because it may fall back to page 1 when there are fewer commands
    // than before. GetCurPage must be read after that, or the table could be filled for a page
    // that is gone.
    UpdateBtnLayout();
    OnClickPageBtn(_btnListWidget->GetCurPage());
}

void CenterCtrlWidget::UpdateBtnLayout()
{
    // Counts the commands that match the search text, not the whole group. The signal is connected
    // within the GUI thread, so the pager has handled it when emit returns.
    emit SigUpdatePageBtns(_cmdData->GetCmdCount(_researchEdit->text()), _cmdData->GetPrePageCount());
}

void CenterCtrlWidget::OnResearchFinished(QString text)
{
    // The page buttons follow the commands the search leaves, so no button
    // offers an empty page; the pager falls back to page 1 when the current
    // one is gone.
    UpdateBtnLayout();
    _cmdData->UpdateCmdCompleterMode(_btnListWidget->GetCurPage(), text);
    _centerListView->UpdateListModel(_cmdData->getCmdModel());
}

void CenterCtrlWidget::OnClickPageBtn(int page)
{
    _cmdData->UpdateCmdCompleterMode(page, _researchEdit->text());
    _centerListView->UpdateListModel(_cmdData->getCmdModel());
}

// Keeps the current page if it still exists under the new page size, otherwise goes to page 1.
// With 45 commands at 20 rows there are 3 pages; on page 3, a change to 50 rows gives (45 + 49) /
// 50 = 1 page, so page 1 is shown.
void CenterCtrlWidget::OnSelectPrePageCount(int count)
{
    _cmdData->SetPrePageCount(count);
    const int total = _cmdData->GetCmdCount(_researchEdit->text());
    // The floor of 20 also keeps the divisor below from being 0. The page count is at least 1, so
    // an empty list still has page 1.
    const int rows = qMax(20, _cmdData->GetPrePageCount());
    const int pages = qMax(1, (total + rows - 1) / rows);
    int page = _btnListWidget->GetCurPage();
    if (pages < page) {
        page = 1;
        UpdateBtnLayout();
    }
    OnClickPageBtn(page);
}

void CenterCtrlWidget::OnSwitchCmdGroup(int64_t groupID)
{
    // The id is stored as well as sent, because later refreshes ask for the commands of the stored
    // group.
    _cmdData->SetCurCmdGroupID(groupID);
    _cmdJob->GetCmdFromGroupID(groupID);
}

// Follows the table's selection but cannot lift the read-only state, since _enabled must hold too.
// The add button needs no selection and is left alone.
void CenterCtrlWidget::OnOperateBtnEnabled(bool enable)
{
    _BatchSendBtn->setEnabled(enable && _enabled);
    _deleteBtn->setEnabled(enable && _enabled);
}

// Editing and a double click open the same dialog, also for a read-only user, who gets it with its
// controls disabled. Sending and deleting return early in that case.
void CenterCtrlWidget::OnListItemClicked(ClickType type, int64_t cmdID)
{
    switch (type) {
    case E_SEND:
        OnBatchSend(cmdID);
        break;
    case E_EDIT:
    case E_DOUBLE_CLICK:
        OnAddSetCmd(cmdID);
        break;
    case E_DELETE:
        OnBatchDelete(cmdID);
        break;
    default:
        break;
    }
}

bool CenterCtrlWidget::targetIds(int64_t cmdID, std::vector<qint64>& ids) const
{
    ids.clear();
    // A positive id comes from a row's own button and ignores the check marks. With 0 the checked
    // rows count: rows 7 and 9 checked give {7, 9}.
    if (cmdID > 0) {
        ids.push_back(cmdID);
        return true;
    }
    std::vector<long long> checked;
    if (!_centerListView->GetSelectIdArray(checked))
        return false;
    ids.assign(checked.begin(), checked.end());
    // An empty id list would be fired or deleted as if something was chosen.
    return !ids.empty();
}

void CenterCtrlWidget::showResult(COutcome outcome, const QString& success, const QString& failure)
{
    CUnansweredTip::tell(outcome, success, failure, this);
}

// An id of 0 opens the dialog for a new command, a positive one for the stored command. The dialog
// saves by itself on OK, so its result is not looked at here.
void CenterCtrlWidget::OnAddSetCmd(int64_t cmdID)
{
    // Read once before the dialog opens, so the same answer decides whether its fields can be
    // edited and whether the list is reloaded after it closes.
    const bool editable = isEditable();
    AddEditCmdDlg dialog(_cmdData, this);
    dialog.setFixedSize(664, 520);
    dialog.InitWidgetData(cmdID);
    dialog.SetEnableCtrl(editable);
    dialog.exec();
    if (editable)
        OnSwitchCmdGroup(_cmdData->GetCurCmdGroupID());
}

// Sends at once, without a confirmation. The list is not asked for again, unlike after a deletion.
void CenterCtrlWidget::OnBatchSend(int64_t cmdID)
{
    if (!_enabled)
        return;
    std::vector<qint64> ids;
    if (!targetIds(cmdID, ids))
        return;
    const COutcome outcome = _cmdJob->SendCenterCtrlCmd(ids);
    showResult(outcome, tr("调用成功"), tr("调用失败"));
    LOG_OUTPUT(2, "Center_Ctrl_BatchSend_Res = %d", outcome.isDone() ? 1 : 0);
}

void CenterCtrlWidget::OnBatchDelete(int64_t cmdID)
{
    if (!_enabled)
        return;
    std::vector<qint64> ids;
    if (!targetIds(cmdID, ids))
        return;
    CDeleteConfirmDlg confirm(tr("删除指令"), tr("请确认是否删除?"), this);
    // 1 is the accepted result of the dialog; closing it in another way deletes nothing.
    if (confirm.exec() != 1)
        return;
    const COutcome outcome = _cmdJob->DeleteCenterCtrlCmd(ids);
    // The list is asked for again only after a confirmed deletion, so rows stay in the table when
    // the request failed.
    if (outcome.isDone())
        _cmdJob->GetCmdFromGroupID(_cmdData->GetCurCmdGroupID());
    showResult(outcome, tr("删除成功"), tr("删除失败"));
    LOG_OUTPUT(2, "Center_Ctrl_BatchDelete_Res = %d", outcome.isDone() ? 1 : 0);
}

void CenterCtrlWidget::OnAddCmdGroup()
{
    if (!_enabled)
        return;
    CNewGroupItemDlg dialog(tr("新建指令分组"), tr("指令分组名称"), this);
    // Gives the dialog the names known here. The manager has the last word and can still refuse a
    // name, which is handled through kSameNameCmdGroup below.
    dialog.setNameList(_cmdData->GetCmdGroupList());
    dialog.setDefaultName(tr("指令分组"));
    if (dialog.exec() != 1)
        return;
    CenterCtrlCmdGroup group;
    // The id of a new group is generated on this side and sent along with the name.
    group.groupID = NextId();
    group.groupName = dialog.getNewName().toStdString();
    const COutcome outcome = _cmdJob->CreateCmdGroup(group);
    if (outcome.isDone())
        GetWidgetData();
    const bool sameName = outcome == COutcome::refused(kSameNameCmdGroup);
    CUnansweredTip::tell(outcome, tr("新建成功"), sameName ? tr("存在同名指令分组") : tr("新建失败"), this);
    LOG_OUTPUT(2, "Center_Ctrl_AddCmdGroup_Res = %d", outcome.managerCode());
}

void CenterCtrlWidget::OnRenameCmdGroup(int64_t groupID)
{
    if (!_enabled)
        return;
    CNewGroupItemDlg dialog(tr("重命名"), tr("指令分组名称"), this);
    dialog.setNameList(_cmdData->GetCmdGroupList());
    dialog.setCurName(_cmdData->GetGroupName(groupID));
    if (dialog.exec() != 1)
        return;
    CenterCtrlCmdGroup group;
    group.groupID = groupID;
    group.groupName = dialog.getNewName().toStdString();
    const COutcome outcome = _cmdJob->RenameCmdGroup(group);
    // Reloads groups and commands, since the command table has a group column as well.
    if (outcome.isDone())
        GetWidgetData();
    const bool sameName = outcome == COutcome::refused(kSameNameCmdGroup);
    CUnansweredTip::tell(outcome, tr("重命名成功"), sameName ? tr("存在同名指令分组") : tr("重命名失败"), this);
    LOG_OUTPUT(2, "Center_Ctrl_RenameCmdGroup_Res = %d", outcome.managerCode());
}

void CenterCtrlWidget::OnDeleteCmdGroup(int64_t groupID)
{
    if (!_enabled)
        return;
    CDeleteConfirmDlg confirm(tr("删除指令分组"), tr("请确认是否删除?"), this);
    if (confirm.exec() != 1)
        return;
    const COutcome outcome = _cmdJob->DeleteCtrlCmdGroup(groupID);
    if (outcome.isDone()) {
        // The group on display is gone: show all commands instead.
        if (_cmdData->GetCurCmdGroupID() == groupID) {
            // Must happen before GetWidgetData, whose chain asks for the commands of the stored
            // group. If group 12 is deleted while on display, the next request is for group 0; if
            // group 15 is on display, it stays chosen.
            _cmdData->SetCurCmdGroupID(0);
            _commandList->listView()->setCurGroupId(0);
        }
        GetWidgetData();
    }
    showResult(outcome, tr("删除成功"), tr("删除失败"));
    LOG_OUTPUT(2, "Center_Ctrl_DeleteCmdGroup_Res = %d", outcome.isDone() ? 1 : 0);
}
