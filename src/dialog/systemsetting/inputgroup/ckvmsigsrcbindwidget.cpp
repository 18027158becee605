/*
 * Joins the three panels of the page through one data object. A list reply reaches updateKvmList,
 * which refills the left list and settles the selection; switchKvm then stores the id and
 * refreshes the grid from it. Adding, renaming and deleting go through the job, and on success the
 * list is requested again instead of being patched locally. Clearing and changing the layout touch
 * only the data object until saveCurGroup sends the source. Handlers that open a dialog test
 * m_bEditable both before and after it.
 */
#include "dialog/systemsetting/inputgroup/ckvmsigsrcbindwidget.h"

#include <QHBoxLayout>

#include "core/ckvmbindwidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cnormallayoutdlg.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/systemsetting/inputgroup/ckvmlayoutwidget.h"
#include "dialog/systemsetting/inputgroup/ckvmnodelistwidget.h"
#include "job/ckvmbindwidgetjob.h"
#include "logger/clogger.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/ckvmbindobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "ui/windowfill.h"

namespace {

// Tells whether the data still holds the source. The id is zeroed first, so a lookup that fills
// nothing in leaves 0, which differs from the id asked for. The kvmID > 0 test is needed as well:
// for id 0 that untouched 0 would compare equal and count as found.
bool hasKvm(const CKvmBindWidgetData& data, qint64 kvmID)
{
    sKvmInfo kvm;
    kvm.kvmID = 0;
    data.getDefKvmInfo(kvmID, kvm);
    return kvmID > 0 && kvm.kvmID == kvmID;
}

} // namespace

// The observer and the job are built from m_pKvmData. Members are initialised in the order the
// class declares them, so the data pointer has to stay declared ahead of those two.
CKvmSigSrcBindWidget::CKvmSigSrcBindWidget(QWidget* parent)
    : QWidget(parent)
    , m_pKvmData(new CKvmBindWidgetData)
    , m_pKvmBindObserver(new CKvmBindObserver(m_pKvmData))
    , m_pKvmJob(new CKvmBindWidgetJob(m_pKvmData))
{
    fillWindow(this, QColor(17, 17, 17));

    m_pBindListWidget = new CGroupListHasDeleteWidget(tr("KVM列表"), this);
    m_pBindListWidget->setFixedWidth(200);
    m_pKvmLayoutWidget = new CKvmLayoutWidget(m_pKvmData, this);
    m_pNodeListWidget = new CKvmNodeListWidget(m_pKvmData, this);
    m_pNodeListWidget->setFixedWidth(200);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pBindListWidget);
    layout->addSpacing(1);
    layout->addWidget(m_pKvmLayoutWidget, 1);
    layout->addSpacing(1);
    layout->addWidget(m_pNodeListWidget);

    // Called directly because getWidgetData returns early while the page is not visible, as it is
    // during construction.
    updateNodeList();
    CObserverContainer::getInstance().addObserver(m_pKvmBindObserver);

    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigKvmBindSync, this,
            &CKvmSigSrcBindWidget::getWidgetData);
    connect(m_pBindListWidget, &CGroupListHasDeleteWidget::sigAddNewGroup, this,
            &CKvmSigSrcBindWidget::addGroupBtnClicked);
    connect(m_pBindListWidget, &CGroupListHasDeleteWidget::sigRenameGroupName, this,
            &CKvmSigSrcBindWidget::renameGroupName);
    connect(m_pBindListWidget, &CGroupListHasDeleteWidget::sigDeleteItem, this,
            &CKvmSigSrcBindWidget::deleteGroupBtnClicked);
    connect(m_pBindListWidget, &CGroupListHasDeleteWidget::sigCurrentItemChanged, this,
            &CKvmSigSrcBindWidget::switchKvm);
    connect(m_pKvmLayoutWidget, &CKvmLayoutWidget::sigClearNode, this, &CKvmSigSrcBindWidget::clearCurGroup);
    connect(m_pKvmLayoutWidget, &CKvmLayoutWidget::sigSaveNodeData, this, &CKvmSigSrcBindWidget::saveCurGroup);
    connect(m_pKvmLayoutWidget, &CKvmLayoutWidget::sigLayoutChange, this, &CKvmSigSrcBindWidget::changeLayout);
    // Emitted on the socket thread: the slots run queued on the GUI thread.
    connect(m_pKvmBindObserver, &CKvmBindObserver::kvmBindDataBack, this, &CKvmSigSrcBindWidget::onKvmBindDataBack);
    // Signals and cameras are reported by two observers but share one node list, so both lead to
    // the same slot.
    connect(CIpcSignalSrcObserver::getInstanceObject(), &CIpcSignalSrcObserver::ipcSignalDataBack, this,
            &CKvmSigSrcBindWidget::onKvmNodeDataBack);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, this,
            &CKvmSigSrcBindWidget::onKvmNodeDataBack);
}

CKvmSigSrcBindWidget::~CKvmSigSrcBindWidget()
{
    // Once removed, the socket thread no longer calls the observer.
    CObserverContainer::getInstance().removeObserver(m_pKvmBindObserver);
    // The observer and the job were given the data object, so it is deleted after them.
    delete m_pKvmBindObserver;
    delete m_pKvmJob;
    delete m_pKvmData;
}

// A hidden page shows no tip and asks for nothing; it is brought up to date by getWidgetData once
// it shows.
void CKvmSigSrcBindWidget::syncCmdReceive()
{
    if (!isVisible())
        return;
    CSyncChangeTip::show(tr("KVM数据已被修改"));
    getWidgetData();
}

void CKvmSigSrcBindWidget::getWidgetData()
{
    if (!isVisible())
        return;
    // The answer comes later through onKvmBindDataBack, while the node list below is rebuilt at
    // once from what the data object already holds.
    m_pKvmJob->getKvmGroupInfo();
    updateNodeList();
}

void CKvmSigSrcBindWidget::onKvmBindDataBack()
{
    updateKvmList();
}

void CKvmSigSrcBindWidget::onKvmNodeDataBack()
{
    // A hidden page builds nothing: its entry (getWidgetData) lists the
    // signals and cameras of that moment. At start-up the first lists of a
    // large site would otherwise be listed here too, unseen.
    if (!isVisible())
        return;
    updateNodeList();
    // Bound cells show the names of the signals and cameras.
    m_pKvmLayoutWidget->update();
}

// The model is rebuilt and handed to the list before a row is selected, so the selection is looked
// up among the new rows.
void CKvmSigSrcBindWidget::updateKvmList()
{
    m_pKvmData->updateKvmListModel();
    m_pBindListWidget->updateGroupData(m_pKvmData->getKvmModel());
    const qint64 kvmID = m_pKvmData->getCurKvmID();
    // Reached for instance after the current source was deleted, which sets the id to 0: the title
    // and the grid are emptied before the list is asked to select a row. If that selection raises
    // sigCurrentItemChanged, switchKvm runs again with the id of the new row.
    if (kvmID <= 0)
        switchKvm(kvmID);
    m_pBindListWidget->setCurGroupFromGroupID(kvmID, true);
    // No row left to select: the grid must not keep showing a source the
    // reply no longer holds.
    if (m_pKvmData->getKvmAllInfo().empty())
        switchKvm(kvmID);
}

void CKvmSigSrcBindWidget::updateNodeList()
{
    // The empty text also resets the search box, so a refresh drops whatever filter the user had
    // typed.
    m_pNodeListWidget->updateNodeData(QString());
}

// Empties the grid of the current source in the data object only; no job runs, so the change is
// not sent until saveCurGroup.
void CKvmSigSrcBindWidget::clearCurGroup()
{
    if (!m_bEditable)
        return;
    const qint64 kvmID = m_pKvmData->getCurKvmID();
    m_pKvmData->clearCurKvmAllNode(kvmID);
    // The id is unchanged; the call is made for its side effect of refreshing the title and the
    // grid.
    switchKvm(kvmID);
    updateKvmList();
}

// Sends the current source as it stands in the data object. Unlike the add, rename and delete
// handlers, it does not request the list again afterwards.
void CKvmSigSrcBindWidget::saveCurGroup()
{
    const qint64 kvmID = m_pKvmData->getCurKvmID();
    if (!m_bEditable || kvmID <= 0)
        return;
    // A source the last reply no longer holds has nothing to send.
    if (!hasKvm(*m_pKvmData, kvmID))
        return;
    const COutcome outcome = m_pKvmJob->saveKvmGroup(kvmID);
    LOG_OUTPUT(2, "Kvm_Save: %d, KvmName: %s", outcome.isDone() ? 1 : 0, m_pKvmData->getKvmName(kvmID).toUtf8().constData());
    if (outcome.isDone())
        ToastDialog::popUp(tr("保存成功"), e_suc);
    else
        CUnansweredTip::tellFailure(outcome, tr("保存失败"));
}

void CKvmSigSrcBindWidget::changeLayout()
{
    if (!m_bEditable)
        return;
    CNormalLayoutDlg dialog;
    // exec() runs its own event loop, so setEnableCtl(false) can arrive while the dialog is open.
    // The flag is therefore read again before the choice is applied.
    if (dialog.exec() != QDialog::Accepted || !m_bEditable)
        return;
    setKvmLayout(dialog.getSelectType());
}

// The old bindings go first, so none keeps a cell of the former grid. QSize(2, 3) passes 2 as rows
// and 3 as columns. m_bEditable is not tested here; changeLayout does that before calling.
void CKvmSigSrcBindWidget::setKvmLayout(QSize size)
{
    clearCurBind();
    const qint64 kvmID = m_pKvmData->getCurKvmID();
    m_pKvmData->setKvmLayout(kvmID, size.width(), size.height());
    switchKvm(kvmID);
}

// Same as clearCurGroup but without the m_bEditable test and the rebuild of the list.
void CKvmSigSrcBindWidget::clearCurBind()
{
    const qint64 kvmID = m_pKvmData->getCurKvmID();
    m_pKvmData->clearCurKvmAllNode(kvmID);
    switchKvm(kvmID);
}

void CKvmSigSrcBindWidget::addGroupBtnClicked()
{
    if (!m_bEditable)
        return;
    CNewGroupItemDlg dialog(tr("新建KVM信号源"), tr("名称"), this);
    dialog.setNameList(m_pKvmData->getKvmNameList());
    dialog.setDefaultName(tr("KVM信号源"));
    if (dialog.exec() != QDialog::Accepted || !m_bEditable)
        return;
    const QString name = dialog.getNewName();
    const COutcome outcome = m_pKvmJob->createKvmGroup(name);
    LOG_OUTPUT(2, "Kvm_Create: %d, KvmName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
    // The new row is not inserted here: it appears when the reply to this request reaches
    // updateKvmList.
    if (outcome.isDone())
        m_pKvmJob->getKvmGroupInfo();
    else
        CUnansweredTip::tellFailure(outcome, tr("新建KVM信号源失败"));
}

void CKvmSigSrcBindWidget::renameGroupName(int64_t kvmID)
{
    if (!m_bEditable)
        return;
    // Copied before the dialog opens: it is the preset text and is later compared with the result,
    // so confirming an unchanged name sends nothing.
    const QString current = m_pKvmData->getKvmName(kvmID);
    CNewGroupItemDlg dialog(tr("重命名"), tr("KVM信号源名称"), this);
    dialog.setNameList(m_pKvmData->getKvmNameList());
    dialog.setCurName(current);
    if (dialog.exec() != QDialog::Accepted || !m_bEditable)
        return;
    const QString name = dialog.getNewName();
    if (name == current)
        return;
    const COutcome outcome = m_pKvmJob->renameKvmGroup(kvmID, name);
    LOG_OUTPUT(2, "Kvm_Rename: %d, KvmName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
    if (outcome.isDone())
        m_pKvmJob->getKvmGroupInfo();
    else
        CUnansweredTip::tellFailure(outcome, tr("重命名失败"));
}

void CKvmSigSrcBindWidget::deleteGroupBtnClicked(int64_t kvmID)
{
    if (!m_bEditable)
        return;
    CDeleteConfirmDlg confirm(tr("删除KVM信号源"), tr("是否删除所选KVM信号源?"), this);
    if (confirm.exec() != QDialog::Accepted || !m_bEditable)
        return;
    // Read before the job runs, so the log line can still name the source after it has been
    // deleted.
    const QString name = m_pKvmData->getKvmName(kvmID);
    const COutcome outcome = m_pKvmJob->deleteKvmGroup(kvmID);
    LOG_OUTPUT(2, "Kvm_Delete: %d, KvmName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
    if (!outcome.isDone()) {
        CUnansweredTip::tellFailure(outcome, tr("删除分组失败"));
        return;
    }
    // Dropping the id makes the next updateKvmList take its nothing-selected path instead of
    // looking for a row that is gone. Deleting another source leaves the current selection alone.
    if (kvmID == m_pKvmData->getCurKvmID())
        m_pKvmData->setCurKvmID(0);
    m_pKvmJob->getKvmGroupInfo();
}

// The id must be stored first, because curGroupChanged reads it back from the data object.
void CKvmSigSrcBindWidget::switchKvm(int64_t kvmID)
{
    m_pKvmData->setCurKvmID(kvmID);
    m_pKvmLayoutWidget->curGroupChanged();
}

void CKvmSigSrcBindWidget::setEnableCtl(bool enable)
{
    // Disabling the panels is not enough: a handler waiting in a modal dialog learns of the change
    // only through this flag.
    m_bEditable = enable;
    m_pBindListWidget->setEnableCtl(enable);
    m_pNodeListWidget->setEnableCtl(enable);
    m_pKvmLayoutWidget->setEnableCtl(enable);
}
