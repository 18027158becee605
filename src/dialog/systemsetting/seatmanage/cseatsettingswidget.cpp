/*
 * Runs the seat tab as three panels around one shared data object: seat list, layout panel and
 * node list. Creating, renaming, deleting and saving a seat go through the job, and a done outcome
 * requests fresh data instead of patching the panels. The observer's signals then lead to slots
 * that rebuild the panels from the data object. Layout changes and clearing make no job call here;
 * saveCurGroup is the step that sends the seat's content. The buttons follow a separate state made
 * of the enable flag, the user's rights and the seat count.
 */
#include "dialog/systemsetting/seatmanage/cseatsettingswidget.h"

#include "core/cconfig.h"
#include "core/cseatsettingwidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cnormallayoutdlg.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/common/ccommonsigsrclistwidget.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/systemsetting/seatmanage/cseatlayoutwidget.h"
#include "job/cseatsetwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cobservercontainer.h"
#include "observer/cseatsettingobserver.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>

// The job and the observer receive m_pData in their constructors, so it must be created first.
// Members are initialised in the order the class declares them, so m_pData has to stay declared
// above those two.
CSeatSettingsWidget::CSeatSettingsWidget(QWidget* parent)
    : QWidget(parent)
    , m_pData(new CSeatSettingWidgetData)
    , m_pSeatJob(new CSeatSetWidgetJob(m_pData))
    , m_pSeatSettingObserver(new CSeatSettingObserver(m_pData))
{
    fillWindow(this, QColor(17, 17, 17));
    m_pSeatListWidget = new CGroupListHasDeleteWidget(tr("坐席列表"), this);
    m_pSeatListWidget->setFixedWidth(200);
    m_pSeatLayoutWidget = new CSeatLayoutWidget(m_pData, this);
    m_pNodeListWidget = new CCommonSigSrcListWidget(tr("输出节点列表"), this);
    m_pNodeListWidget->setFixedWidth(200);
    m_pNodeListWidget->setTipsSHowLeft(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pSeatListWidget);
    layout->addSpacing(1);
    layout->addWidget(m_pSeatLayoutWidget, 1);
    layout->addSpacing(1);
    layout->addWidget(m_pNodeListWidget);

    CObserverContainer::getInstance().addObserver(m_pSeatSettingObserver);

    connect(m_pSeatListWidget, &CGroupListHasDeleteWidget::sigAddNewGroup, this,
            &CSeatSettingsWidget::addGroupBtnClicked);
    connect(m_pSeatListWidget, &CGroupListHasDeleteWidget::sigRenameGroupName, this,
            &CSeatSettingsWidget::renameGroupName);
    connect(m_pSeatListWidget, &CGroupListHasDeleteWidget::sigDeleteItem, this,
            &CSeatSettingsWidget::deleteGroupBtnClicked);
    connect(m_pSeatListWidget, &CGroupListHasDeleteWidget::sigCurrentItemChanged, this,
            &CSeatSettingsWidget::curSeatChange);
    connect(m_pNodeListWidget, &CCommonSigSrcListWidget::researchSigSrc, this,
            [this](const QString& text) { updateNodeList(text); });
    connect(m_pSeatLayoutWidget, &CSeatLayoutWidget::sigClearNode, this, &CSeatSettingsWidget::clearCurGroup);
    connect(m_pSeatLayoutWidget, &CSeatLayoutWidget::sigSaveNodeData, this, &CSeatSettingsWidget::saveCurGroup);
    connect(m_pSeatLayoutWidget, &CSeatLayoutWidget::sigLayoutChange, this, &CSeatSettingsWidget::changeLayout);
    // The signal carries no text and a connected slot can't use its default argument, so the
    // lambda makes the call with an empty search text.
    connect(m_pSeatLayoutWidget, &CSeatLayoutWidget::sigNodeStateChanged, this, [this] { updateNodeList(); });
    connect(m_pSeatSettingObserver, &CSeatSettingObserver::seatAllDataBack, this,
            &CSeatSettingsWidget::onSeatAllDataBack);
    connect(m_pSeatSettingObserver, &CSeatSettingObserver::seatNodeDataBack, this,
            &CSeatSettingsWidget::onSeatNodeDataBack);

    // Gives the panel and buttons a defined state before data arrives. The constructor requests
    // nothing; getSeatAndNode has to be called for that.
    updateSeatLayout();
    SetSeatOperateBtnRight();
}

CSeatSettingsWidget::~CSeatSettingsWidget()
{
    // Once removed, the observer is not called again (see CObserverContainer).
    CObserverContainer::getInstance().removeObserver(m_pSeatSettingObserver);
    // The observer and the job were built on m_pData, so they go before it. The child panels are
    // destroyed later still, by the QWidget base destructor, so CSeatLayoutWidget must not use its
    // data pointer while being destroyed.
    delete m_pSeatSettingObserver;
    delete m_pSeatJob;
    delete m_pData;
}

// Redraws nothing itself: the panels are refreshed in onSeatAllDataBack and onSeatNodeDataBack.
void CSeatSettingsWidget::getSeatAndNode()
{
    m_pSeatJob->getUsedAndUnusedNodeInfo();
    m_pSeatJob->getSeatListInfo();
}

void CSeatSettingsWidget::setEnableCtl(bool enable)
{
    // Stored before SetSeatOperateBtnRight reads it below. Passing true doesn't by itself turn the
    // buttons on, as rights and seat count still count.
    m_bEnable = enable;
    m_pSeatListWidget->setEnableCtl(enable);
    m_pNodeListWidget->setEnableCtl(enable);
    m_pSeatLayoutWidget->setGridEnableCtl(enable);
    SetSeatOperateBtnRight();
}

void CSeatSettingsWidget::syncCmdReceive()
{
    // A hidden page reloads when its tab is shown.
    if (!isVisible())
        return;
    getSeatAndNode();
    CSyncChangeTip::show(tr("坐席数据已被修改"));
}

void CSeatSettingsWidget::onSeatAllDataBack()
{
    if (!isVisible())
        return;
    updateSeatList();
    updateNodeList();
}

// Unlike onSeatAllDataBack, this leaves the seat list alone and redraws the grid directly.
void CSeatSettingsWidget::onSeatNodeDataBack()
{
    if (!isVisible())
        return;
    updateNodeList();
    updateSeatLayout();
}

void CSeatSettingsWidget::updateSeatList()
{
    // The model has to be rebuilt before it is handed to the list and before the branch below
    // decides on the seat count.
    m_pData->updateSeatListModel();
    m_pSeatListWidget->updateGroupData(m_pData->getSeatModel());
    if (m_pData->GetSeatCount() == 0) {
        // No seat left (deleted elsewhere too): nothing is current.
        m_pData->setCurSeatID(0);
        updateSeatLayout();
    } else {
        // The selection is carried over by seat ID, not by row. The ID can be 0 here, after
        // deleteGroupBtnClicked has removed the current seat.
        m_pSeatListWidget->setCurGroupFromGroupID(m_pData->getCurSeatID(), true);
    }
    // The count may just have gone to or from zero, which switches the buttons.
    SetSeatOperateBtnRight();
}

// The same text goes to the data object and to the panel, so the lists and the search text shown
// stay in step. Callers that pass nothing rebuild the lists with an empty text, dropping an
// earlier search.
void CSeatSettingsWidget::updateNodeList(const QString& text)
{
    m_pData->updateNodeListModel(text);
    m_pNodeListWidget->updateResearchText(text);
    m_pNodeListWidget->updateUnusedNodeMode(m_pData->getUnusedNodeModel());
    m_pNodeListWidget->updateUsedNodeMode(m_pData->getUsedNodeModel());
}

void CSeatSettingsWidget::updateSeatLayout()
{
    m_pSeatLayoutWidget->curGroupChanged();
}

// Three conditions must hold together: with the page enabled and full rights but 0 seats, the
// buttons stay off. Nothing here watches the rights, so a change in them takes effect at the next
// call.
void CSeatSettingsWidget::SetSeatOperateBtnRight()
{
    const bool fullControl = CConfig::getInstance()->getModuleRights().kvmCtrlRights == e_all_right;
    m_pSeatLayoutWidget->setEnableCtl(m_bEnable && fullControl && m_pData->GetSeatCount() > 0);
}

// The ID and the restored data must be in place before updateSeatLayout redraws the panel.
void CSeatSettingsWidget::curSeatChange(int64_t groupID)
{
    m_pData->setCurSeatID(groupID);
    // Selecting a seat, the same one too, drops its unsaved edits.
    m_pData->RestoreCurSeatData(groupID);
    updateSeatLayout();
    m_pSeatJob->getUsedAndUnusedNodeInfo();
}

void CSeatSettingsWidget::addGroupBtnClicked()
{
    // With 65024 seats one more can be added; at 65025 the name dialog doesn't open.
    if (m_pData->GetSeatCount() >= SEAT_MAX) {
        CMessageDialog::showModal(tr("坐席最大数量为 %1").arg(SEAT_MAX), e_tip);
        return;
    }
    CNewGroupItemDlg dialog(tr("新建坐席"), tr("坐席名称"), this);
    dialog.setNameList(m_pData->getSeatNameList());
    dialog.setDefaultName(tr("坐席"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const COutcome outcome = m_pSeatJob->createSeatGroup(1, 1, dialog.getNewName());
    if (outcome.isDone())
        m_pSeatJob->getSeatListInfo();
    CUnansweredTip::tell(outcome, tr("新建成功"), tr("新建失败"));
}

void CSeatSettingsWidget::renameGroupName(int64_t groupID)
{
    const QString oldName = m_pData->getSeatName(groupID);
    CNewGroupItemDlg dialog(tr("重命名"), tr("坐席名称"), this);
    dialog.setNameList(m_pData->getSeatNameList());
    dialog.setCurName(oldName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.getNewName();
    // The manager's copy with only the name changed: an unsaved template or
    // binding of this seat is not committed by a rename.
    const COutcome outcome = m_pSeatJob->renameSeatGroup(groupID, name);
    // Success is silent apart from the refreshed list; a message appears on failure alone.
    if (outcome.isDone())
        m_pSeatJob->getSeatListInfo();
    else
        CUnansweredTip::tellFailure(outcome, tr("重命名失败"));
    LOG_OUTPUT(2, "Seat_Rename: %d, SeatName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
}

void CSeatSettingsWidget::deleteGroupBtnClicked(int64_t groupID)
{
    CDeleteConfirmDlg confirm(tr("删除坐席"), tr("是否删除所选坐席?"), this);
    if (confirm.exec() != 1)
        return;
    const COutcome outcome = m_pSeatJob->deleteSeatGroup(groupID);
    if (outcome.isDone()) {
        // Deleting another seat keeps the current selection. For the current one the ID is reset
        // before the reload, so updateSeatList doesn't ask for a seat that is gone.
        if (m_pData->getCurSeatID() == groupID)
            m_pData->setCurSeatID(0);
        getSeatAndNode();
        LOG_OUTPUT(2, "Seat_Delete success, SeatID: %lld", qlonglong(groupID));
    } else if (outcome == COutcome::refused(KORV_ERR_SEAT_ON_CALLING)) {
        CMessageDialog::showModal(tr("坐席正在通话中，删除坐席失败"), e_warning);
        LOG_OUTPUT(2, "Seat_Delete failed, The seat is currently on a call.  SeatID: %lld", qlonglong(groupID));
    } else {
        CUnansweredTip::tellFailure(outcome, tr("删除坐席失败"));
        LOG_OUTPUT(2, "Seat_Delete failed, SeatID: %lld", qlonglong(groupID));
    }
}

void CSeatSettingsWidget::changeLayout()
{
    // Without a current seat nothing changes (the button is off then too).
    const qint64 seatID = m_pData->getCurSeatID();
    if (seatID <= 0)
        return;
    CNormalLayoutDlg dialog(this);
    QSize layout;
    // If the seat's layout can't be read, the dialog keeps its own initial choice.
    if (m_pData->GetSeatLayout(seatID, layout))
        dialog.SetLayoutType(layout);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setSeatLayout(dialog.getSelectType());
}

// Nodes are cleared while the old layout is still in place, then the new size is stored and both
// panels are redrawn from it. The size isn't compared with the old one, so accepting the same
// layout again also empties the seat.
void CSeatSettingsWidget::setSeatLayout(const QSize& size)
{
    m_pSeatLayoutWidget->clearCurGroupDecoderAndUpdate();
    m_pData->setSeatLayout(m_pData->getCurSeatID(), size.width(), size.height());
    updateSeatLayout();
    updateNodeList();
}

void CSeatSettingsWidget::clearCurGroup()
{
    if (m_pData->getCurSeatID() <= 0)
        return;
    CDeleteConfirmDlg confirm(tr("清空坐席"), tr("是否清空所选坐席下所有节点?"), this);
    if (confirm.exec() != 1)
        return;
    m_pSeatLayoutWidget->clearCurGroupDecoderAndUpdate();
    updateNodeList();
}

void CSeatSettingsWidget::saveCurGroup(bool status)
{
    if (m_pData->getCurSeatID() <= 0)
        return;
    // A false status means that the first screen has no node, and nothing is sent.
    if (!status) {
        CMessageDialog::showModal(tr("当前坐席主屏幕(第一块屏幕)未配置节点，请配置后保存设置"), e_tip);
        return;
    }
    // getSeatInfo is dereferenced at once, so it must return a seat whenever the current ID is
    // above 0. After a failed save no reload is requested, which leaves the edits on the panel for
    // another try.
    const COutcome outcome = m_pSeatJob->saveSeatGroup(*m_pSeatLayoutWidget->getSeatInfo());
    if (outcome.isDone())
        getSeatAndNode();
    CUnansweredTip::tell(outcome, tr("保存成功"), tr("保存失败"));
}
