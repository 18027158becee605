/*
 * Links the overview, the single-wall editor and the node list to one data object, which the job
 * and the observer also use. Requests arrive as widget signals, go through the job and come back
 * as an outcome that picks the message shown. Fresh data takes the other path: the observer
 * signals it, and the slots redraw the grid and refill the node lists. Page 0 of the stack is the
 * overview and page 1 the editor, and the reload logic depends on which one is current.
 */
#include "dialog/systemsetting/scrnmanage/csplicesettingswidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/common/ccommonsigsrclistwidget.h"
#include "dialog/systemsetting/scrnmanage/cscrngrouppaintwidget.h"
#include "dialog/systemsetting/scrnmanage/cscrntypedlg.h"
#include "dialog/systemsetting/scrnmanage/csinglescrnsetwidget.h"
#include "job/csplicesetwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/csplicesettingsobserver.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

// The observer and the job receive m_pData in the initialiser list, so the header must keep
// m_pData declared before both: members are initialised in declaration order.
CSpliceSettingsWidget::CSpliceSettingsWidget(QWidget* parent)
    : QWidget(parent)
    , m_pData(new CSpliceSettingsWidgetData)
    , m_pSpliceSetObserver(new CSpliceSettingsObserver(m_pData))
    , m_pSpliceJob(new CSpliceSetWidgetJob(m_pData))
{
    fillWindow(this, QColor(17, 17, 17));

    m_pSigSrcListWidget = new CCommonSigSrcListWidget(tr("输出节点列表"), this);
    m_pSigSrcListWidget->setFixedWidth(200);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The object name is what the style sheet selector below matches.
    m_pScrollArea->verticalScrollBar()->setObjectName(QStringLiteral("scrnScroll"));
    m_pScrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("#scrnScroll{background-color:rgba(25,28,38,1);}"));
    m_pScrnGroupWidget = new CScrnGroupPaintWidget(m_pData, m_pScrollArea);
    m_pScrollArea->setWidget(m_pScrnGroupWidget);

    m_pSingleScrnWidget = new CSingleScrnSetWidget(m_pData, this);

    m_StackedWidget = new QStackedWidget(this);
    // The order of these two calls fixes the indexes used as plain numbers elsewhere: 0 for the
    // overview, 1 for the editor.
    m_StackedWidget->addWidget(m_pScrollArea);
    m_StackedWidget->addWidget(m_pSingleScrnWidget);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pSigSrcListWidget);
    // The stretch factor gives the stack all the width left beside the fixed 200 pixel node list.
    layout->addWidget(m_StackedWidget, 1);
    layout->addSpacing(0);

    CObserverContainer::getInstance().addObserver(m_pSpliceSetObserver);

    connect(m_pSpliceSetObserver, &CSpliceSettingsObserver::layoutDataBack, this,
            &CSpliceSettingsWidget::updateLayoutData);
    connect(m_pSpliceSetObserver, &CSpliceSettingsObserver::spliceNodeDataBack, this,
            &CSpliceSettingsWidget::updateNodeData);
    connect(m_pSingleScrnWidget, &CSingleScrnSetWidget::sigSwitch2ScrnGroup, this,
            &CSpliceSettingsWidget::switch2ScrnGroup);
    connect(m_pSingleScrnWidget, &CSingleScrnSetWidget::sigSaveSingleScrnData, this,
            &CSpliceSettingsWidget::saveSingleScrnData);
    connect(m_pScrnGroupWidget, &CScrnGroupPaintWidget::sigSwitchSetSingleScrn, this,
            &CSpliceSettingsWidget::switchSetSingleScrn);
    connect(m_pScrnGroupWidget, &CScrnGroupPaintWidget::sigCreateScrn, this, &CSpliceSettingsWidget::addNewScrn);
    connect(m_pScrnGroupWidget, &CScrnGroupPaintWidget::sigRenameScrnScrn, this, &CSpliceSettingsWidget::renameScrn);
    connect(m_pScrnGroupWidget, &CScrnGroupPaintWidget::sigDeleteScrn, this, &CSpliceSettingsWidget::deleteScrn);
    // Passes no search text, so the list is rebuilt with the default argument, unlike the search
    // signal below.
    connect(m_pSingleScrnWidget, &CSingleScrnSetWidget::sigUpdateDecoderList, this, [this] { updateNodeList(); });
    connect(m_pSigSrcListWidget, &CCommonSigSrcListWidget::researchSigSrc, this,
            [this](const QString& text) { updateNodeList(text); });
}

CSpliceSettingsWidget::~CSpliceSettingsWidget()
{
    // Runs first, while the data, the job and the observer still exist; the child widgets
    // themselves are destroyed only after this body, by the QWidget base.
    m_pSingleScrnWidget->ClearOutputOperation();
    // Once removed, the observer is not called again (see CObserverContainer).
    CObserverContainer::getInstance().removeObserver(m_pSpliceSetObserver);
    delete m_pData;
    delete m_pSpliceJob;
    delete m_pSpliceSetObserver;
    m_pData = nullptr;
}

// Full reload that ends on the overview. It stops any output mark or test of the editor before
// hiding it. The grid and the lists are not refreshed here but in the slots connected to the
// observer.
void CSpliceSettingsWidget::getSpliceLayoutAndNode()
{
    m_pSpliceJob->getUsedAndUnusedNodeInfo();
    m_pSingleScrnWidget->ClearOutputOperation();
    m_StackedWidget->setCurrentIndex(0);
    m_pSpliceJob->getScrnLayout();
}

void CSpliceSettingsWidget::setEnableCtl(bool enable)
{
    m_pSigSrcListWidget->setEnableCtl(enable);
    m_pScrnGroupWidget->setEnableCtl(enable);
    m_pSingleScrnWidget->setEnableCtl(enable);
}

void CSpliceSettingsWidget::syncCmdReceive()
{
    // A hidden page reloads when its tab is shown.
    if (!isVisible())
        return;
    // The client's own late answer takes the quiet path, without the tip, which tells of a change
    // to the walls.
    if (CMultiDevSyncObserver::getInstanceObject()->deliversOwnAnswer()) {
        rereadInPlace();
        return;
    }
    getSpliceLayoutAndNode();
    CSyncChangeTip::show(tr("拼接数据已被修改"));
}

void CSpliceSettingsWidget::rereadInPlace()
{
    // Only this client's own command, answered late or not within its wait
    // (an output mark or test, a save): nothing another client changed. An
    // open editor stays as the operator left it, with its unsaved copy and a
    // running mark or test; the node lists it changed while binding are read
    // again when the operator returns to the overview.
    if (m_StackedWidget->currentIndex() == 0)
        m_pSpliceJob->getUsedAndUnusedNodeInfo();
    // Read in both states: the editor works on its own copy, so new wall data does not overwrite
    // unsaved edits.
    m_pSpliceJob->getScrnLayout();
}

void CSpliceSettingsWidget::updateLayoutGrid()
{
    m_pScrnGroupWidget->updateWidget();
}

void CSpliceSettingsWidget::updateLayoutData()
{
    updateLayoutGrid();
    updateNodeList();
}

void CSpliceSettingsWidget::updateNodeData()
{
    updateNodeList();
}

// Rebuilds the node models for the search text, then hands that text and both models to the list
// widget. The models must be updated first, since the getters below are read right after.
void CSpliceSettingsWidget::updateNodeList(const QString& researchName)
{
    if (!isVisible())
        return;
    m_pData->updateNodeListModel(researchName);
    m_pSigSrcListWidget->updateResearchText(researchName);
    m_pSigSrcListWidget->updateUnusedNodeMode(m_pData->getUnusedNodeModel());
    m_pSigSrcListWidget->updateUsedNodeMode(m_pData->getUsedNodeModel());
}

void CSpliceSettingsWidget::switchSetSingleScrn(int64_t scrnID)
{
    m_StackedWidget->setCurrentIndex(1);
    m_pSingleScrnWidget->openAndSetScrn(scrnID);
}

void CSpliceSettingsWidget::switchCreateSingleScrn(int scrnType)
{
    m_StackedWidget->setCurrentIndex(1);
    m_pSingleScrnWidget->openAndCtreateScrn(scrnType);
}

// Also reached after a new wall was created. The reload matters because binding in the editor
// moves nodes between the free and the used list.
void CSpliceSettingsWidget::switch2ScrnGroup()
{
    m_StackedWidget->setCurrentIndex(0);
    getSpliceLayoutAndNode();
}

void CSpliceSettingsWidget::addNewScrn()
{
    // With 127 walls one more may be added; with 128 the request ends here, before the type dialog
    // opens.
    if (m_pData->GetScrnCount() >= SCREEN_MAX) {
        CMessageDialog::showModal(tr("屏组最大数量为 %1").arg(SCREEN_MAX), e_tip);
        return;
    }
    CScrnTypeDlg dialog(this);
    dialog.setFixedSize(480, 234);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int type = dialog.getSelectType();
    // A negative type opens no editor, even when the dialog was accepted.
    if (type >= 0)
        switchCreateSingleScrn(type);
}

void CSpliceSettingsWidget::renameScrn(int64_t scrnID)
{
    const QString oldName = m_pData->getScrnName(scrnID);
    CNewGroupItemDlg dialog(tr("重命名"), tr("屏组名称"), this);
    dialog.setNameList(m_pData->getScrnNameList());
    dialog.setCurName(oldName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.getNewName();
    // An unchanged name sends no command and shows no message.
    if (name == oldName)
        return;
    const COutcome outcome = m_pSpliceJob->renameScrn(scrnID, name);
    if (outcome.isDone()) {
        // Only the grid is redrawn; layouts and nodes are not requested again.
        updateLayoutGrid();
        ToastDialog::popUp(tr("重命名成功"), e_suc);
    } else {
        CUnansweredTip::tellFailure(outcome, tr("重命名失败"));
    }
    // Logged for success and failure alike, but not when the dialog was cancelled or the name
    // kept.
    LOG_OUTPUT(2, "Scrn_Rename: %d, NewName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
}

void CSpliceSettingsWidget::deleteScrn(int64_t scrnID)
{
    CDeleteConfirmDlg confirm(tr("删除屏组"), tr("确认删除所选屏组?"), this);
    // 1 is the value of QDialog::Accepted; any other result leaves the wall alone.
    if (confirm.exec() != 1)
        return;
    const COutcome outcome = m_pSpliceJob->deleteScrn(scrnID);
    if (outcome.isDone())
        getSpliceLayoutAndNode();
    else
        CUnansweredTip::tellFailure(outcome, tr("删除失败"));
    LOG_OUTPUT(2, "Scrn_Delete: %d, ScrnID: %lld", outcome.isDone() ? 1 : 0, qlonglong(scrnID));
}

// Sends the editor's wall as a change (isSave true) or as a new wall (false). The result is logged
// before the switch, so failures are recorded too.
void CSpliceSettingsWidget::saveSingleScrnData(sScrnLayoutInfo scrnInfo, bool isSave)
{
    const COutcome outcome = m_pSpliceJob->createSaveScrn(scrnInfo, isSave);
    if (isSave)
        LOG_OUTPUT(2, "Scrn_Save: %d, ScrnName: %s", outcome.managerCode(), scrnInfo.scrnName.c_str());
    else
        LOG_OUTPUT(2, "Scrn_New: %d, ScrnName: %s", outcome.managerCode(), scrnInfo.scrnName.c_str());
    // Only Done goes on past the switch. The other kinds return, which leaves the editor open with
    // its copy so that the operator can try again.
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        ToastDialog::popUp(isSave ? tr("保存成功") : tr("新建成功"), e_suc);
        break;
    case COutcome::EKind::Unanswered:
        // The late answer has the layouts read again.
        CUnansweredTip::show();
        return;
    case COutcome::EKind::Refused:
        // A name already in use is tested first, so it gets its own text for a save and for a new
        // wall alike.
        CMessageDialog::showModal(outcome.managerCode() == KORV_ERR_ITEM_EXIST ? tr("屏组名称已被使用")
                                  : isSave                                        ? tr("保存失败")
                                                                                  : tr("新建失败"),
                                  e_warning);
        return;
    case COutcome::EKind::NotSent:
        CMessageDialog::showModal(isSave ? tr("保存失败") : tr("新建失败"), e_warning);
        return;
    }
    // After a save the editor stays open and just the node lists are read again; a new wall leads
    // back to the overview with a full reload.
    if (isSave)
        m_pSpliceJob->getUsedAndUnusedNodeInfo();
    else
        switch2ScrnGroup();
}
