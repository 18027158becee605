/*
 * Builds the input-group page and routes control between its views, the shared data object and the
 * job that sends requests. A signal from the grid or the editor starts a slot here, which asks the
 * user where needed, lets the job send the change and, once it is done, requests the data again.
 * The observers' signals then make the data object reload and the matching view redraw. Stack page
 * 0 is the grid and page 1 the editor, and the current index decides which one a group update
 * refreshes. The DataBack slots do nothing while the page is hidden, so updateWidget has an effect
 * only on a visible page.
 */
#include "dialog/systemsetting/inputgroup/csignalsrcgroupwidget.h"

#include "core/csignalgroupwidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/inputgroup/ccurgroupwidget.h"
#include "dialog/systemsetting/inputgroup/csignalgrouplistwidget.h"
#include "dialog/systemsetting/inputgroup/csigsrclistwidget.h"
#include "job/csigsrcgroupwidgetjob.h"
#include "logger/clogger.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

CSignalSrcGroupWidget::CSignalSrcGroupWidget(QWidget* parent)
    : QWidget(parent)
{
    fillWindow(this, QColor(17, 17, 17));
    // The data object comes first because the job and the three views below all receive this
    // pointer in their constructors.
    m_pData = new CSignalGroupWidgetData;
    m_pSigSrcJob = new CSigSrcGroupWidgetJob(m_pData);

    m_pSigSrcListWidget = new CSigSrcListWidget(m_pData, this);
    m_pSigSrcListWidget->setFixedWidth(200);

    m_pGroupScrollArea = new QScrollArea(this);
    m_pGroupScrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area resizes the grid to the viewport, so the grid's width follows the page. With
    // the horizontal bar switched off, a grid wider than the viewport could not be scrolled into
    // view.
    m_pGroupScrollArea->setWidgetResizable(true);
    m_pGroupListWidget = new CSignalGroupListWidget(m_pData, m_pGroupScrollArea);
    m_pGroupScrollArea->setWidget(m_pGroupListWidget);
    m_pGroupScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGroupScrollArea->verticalScrollBar()->setObjectName(QStringLiteral("sigGroupScroll"));
    m_pGroupScrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("#sigGroupScroll{background-color:rgba(25,28,38,1);}"));

    // Created without a parent: addWidget below hands it to the stack, which then deletes it along
    // with the scroll area.
    m_pCurGroupListWidget = new CCurGroupWidget(m_pData);
    m_StackedWidget = new QStackedWidget(this);
    // The order of these two calls fixes the indexes 0 and 1 that updateGroupData and the switch2
    // slots rely on.
    m_StackedWidget->addWidget(m_pGroupScrollArea);
    m_StackedWidget->addWidget(m_pCurGroupListWidget);
    m_StackedWidget->setCurrentIndex(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pSigSrcListWidget);
    layout->addSpacing(1);
    layout->addWidget(m_StackedWidget);

    // Emitted on the socket thread: queued to this page.
    connect(CIpcSignalSrcObserver::getInstanceObject(), &CIpcSignalSrcObserver::ipcSignalDataBack, this,
            &CSignalSrcGroupWidget::onIpcSignalDataBack, Qt::QueuedConnection);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalGroupDataBack, this,
            &CSignalSrcGroupWidget::onSignalGroupDataBack, Qt::QueuedConnection);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, this,
            &CSignalSrcGroupWidget::onSignalDataBack, Qt::QueuedConnection);
    // A change of this page answered after its wait: read what the manager holds.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigSignalGroupSync, this,
            &CSignalSrcGroupWidget::getWidgetData);
    connect(m_pGroupListWidget, &CSignalGroupListWidget::sigCurrentItemChanged, this,
            &CSignalSrcGroupWidget::switch2CurGroup);
    connect(m_pGroupListWidget, &CSignalGroupListWidget::sigAddNewGroup, this, &CSignalSrcGroupWidget::addGroup);
    connect(m_pGroupListWidget, &CSignalGroupListWidget::sigDeleteItem, this, &CSignalSrcGroupWidget::deleteGroup);
    connect(m_pGroupListWidget, &CSignalGroupListWidget::sigRenameGroupName, this,
            &CSignalSrcGroupWidget::renameGroupName);
    connect(m_pCurGroupListWidget, &CCurGroupWidget::sigSaveGroup, this, &CSignalSrcGroupWidget::saveCurGroup);
    connect(m_pCurGroupListWidget, &CCurGroupWidget::sigReturnGroupList, this,
            &CSignalSrcGroupWidget::switch2GroupList);
}

// The views read the data object (its models, its working copy), so they go
// before it.
CSignalSrcGroupWidget::~CSignalSrcGroupWidget()
{
    // Deleting the stack takes the grid and the editor with it. Leaving this to the parent-child
    // cleanup would be too late, since QWidget's destructor removes the children only after this
    // body has freed m_pData. The job holds the same pointer and so also goes before it.
    delete m_StackedWidget;
    delete m_pSigSrcListWidget;
    delete m_pSigSrcJob;
    delete m_pData;
}

void CSignalSrcGroupWidget::setEnableCtl(bool enable)
{
    m_pGroupListWidget->setEnableCtl(enable);
    m_pCurGroupListWidget->setEnableCtl(enable);
    m_pSigSrcListWidget->setEnableCtl(enable);
}

void CSignalSrcGroupWidget::updateWidget()
{
    // The slots are called directly, so the views are refreshed from what is already held and no
    // request is sent.
    onSignalGroupDataBack();
    onSignalDataBack();
    onIpcSignalDataBack();
}

void CSignalSrcGroupWidget::onSignalGroupDataBack()
{
    if (!isVisible())
        return;
    m_pData->updateSigSrcGroup();
    updateGroupData();
}

// The grid needs the data object's groups reloaded before it redraws. With the editor open, only
// the editor is told to update, and the grid catches up in switch2GroupList.
void CSignalSrcGroupWidget::updateGroupData()
{
    if (m_StackedWidget->currentIndex() == 0) {
        m_pData->updateSigSrcGroup();
        m_pGroupListWidget->updateWidget();
    } else {
        m_pCurGroupListWidget->updateCurGroup();
    }
}

void CSignalSrcGroupWidget::onSignalDataBack()
{
    if (!isVisible())
        return;
    m_pData->updateSigSrc();
    m_pSigSrcListWidget->updateSigSrcData(QString());
}

void CSignalSrcGroupWidget::onIpcSignalDataBack()
{
    if (!isVisible())
        return;
    m_pData->updateIpcSigSrc();
    m_pSigSrcListWidget->updateIpcSigSrcData(QString());
}

// Only sends the requests and redraws nothing itself; the views are refreshed by the DataBack
// slots. A hidden page sends nothing.
void CSignalSrcGroupWidget::getWidgetData()
{
    if (!isVisible())
        return;
    m_pSigSrcJob->getIpcSigSrcList();
    m_pSigSrcJob->getSigSrcGroupInfo();
}

void CSignalSrcGroupWidget::switch2GroupList()
{
    m_StackedWidget->setCurrentIndex(0);
    // Unsaved edits of the open group are dropped here.
    m_pData->updateSigSrcGroup();
    m_pGroupListWidget->updateWidget();
}

void CSignalSrcGroupWidget::switch2CurGroup(int64_t groupID)
{
    m_StackedWidget->setCurrentIndex(1);
    if (groupID > 0) {
        // The ID must be set before the refresh, because updateCurGroup takes no argument and
        // relies on the data object for the open group.
        m_pData->setCurGroupID(groupID);
        m_pCurGroupListWidget->updateCurGroup();
    }
}

// The group names plus the two fixed labels for all signal sources and all IPCs, so that the name
// dialogs count those labels as taken too.
QStringList CSignalSrcGroupWidget::takenNames() const
{
    return m_pData->getListAllGroupName() << tr("所有信号源") << tr("所有IPC");
}

void CSignalSrcGroupWidget::addGroup()
{
    // Checked before the dialog opens, so the user does not type a name in vain. With 127 groups
    // one more can be added; with 128 the message appears and nothing is sent.
    if (m_pData->getListAllGroupName().size() >= GROUP_MAX) {
        CMessageDialog::showModal(tr("分组个数不超过 %1").arg(GROUP_MAX), e_tip);
        return;
    }
    CNewGroupItemDlg dialog(tr("新建分组"), tr("分组名称"));
    dialog.setNameList(takenNames());
    dialog.setDefaultName(tr("分组"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.getNewName();
    const COutcome outcome = m_pSigSrcJob->createSigSrcGroup(name);
    if (outcome.isDone()) {
        // The new group is not inserted locally: the list is requested again, so the grid shows
        // what comes back.
        m_pSigSrcJob->getSigSrcGroupInfo();
        ToastDialog::popUp(tr("新建成功"), e_suc);
    } else {
        CUnansweredTip::tellFailure(outcome, tr("新建失败"));
    }
    LOG_OUTPUT(2, "SignalGroup_New: %d, GroupName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
}

void CSignalSrcGroupWidget::renameGroupName(int64_t groupID)
{
    const QString current = m_pData->getGroupName(groupID);
    CNewGroupItemDlg dialog(tr("重命名"), tr("分组名称"));
    dialog.setNameList(takenNames());
    dialog.setCurName(current);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name = dialog.getNewName();
    // An empty entry means keeping the old name. The rename request is still sent, with the
    // current name.
    if (name.isEmpty())
        name = current;
    const COutcome outcome = m_pSigSrcJob->renameSigSrcGroup(groupID, name);
    if (outcome.isDone())
        m_pSigSrcJob->getSigSrcGroupInfo();
    else
        CUnansweredTip::tellFailure(outcome, tr("重命名失败"));
    LOG_OUTPUT(2, "SignalGroup_Rename: %d, GroupID: %lld, GroupName: %s", outcome.isDone() ? 1 : 0, qlonglong(groupID),
               name.toUtf8().constData());
}

void CSignalSrcGroupWidget::deleteGroup(int64_t groupID)
{
    CDeleteConfirmDlg confirm(tr("删除分组"), tr("是否删除所选分组?"));
    // Any result other than 1 counts as a refusal and leaves the group untouched.
    if (confirm.exec() != 1)
        return;
    const COutcome outcome = m_pSigSrcJob->deleteSigSrcGroup(groupID);
    if (outcome.isDone()) {
        // The open-group ID must not go on naming a deleted group. It falls back to 0, which is no
        // group: switch2CurGroup accepts only IDs above 0.
        if (groupID == m_pData->getCurGroupID())
            m_pData->setCurGroupID(0);
        getWidgetData();
    } else {
        CUnansweredTip::tellFailure(outcome, tr("删除分组失败"));
    }
    LOG_OUTPUT(2, "SignalGroup_Delete: %d, GroupID: %lld", outcome.isDone() ? 1 : 0, qlonglong(groupID));
}

void CSignalSrcGroupWidget::saveCurGroup()
{
    const int64_t groupID = m_pData->getCurGroupID();
    if (groupID < 0)
        return;
    const COutcome outcome = m_pSigSrcJob->saveSigSrcGroup(groupID);
    if (outcome.isDone()) {
        ToastDialog::popUp(tr("保存成功"), e_suc);
    } else {
        m_pSigSrcJob->getSigSrcGroupInfo();
        CUnansweredTip::tellFailure(outcome, tr("保存失败"));
    }
    LOG_OUTPUT(2, "SignalGroup_Save: %d, GroupID: %lld", outcome.isDone() ? 1 : 0, qlonglong(groupID));
    // Runs after success and failure alike, whereas adding, renaming and deleting request the data
    // again only when they succeeded.
    getWidgetData();
}
