/*
 * Shows the node list as a table over the shared store's model, under a filter header and a
 * refresh button. A refresh runs a progress dialog and then sends the request; the answer arrives
 * as an observer signal, which reloads the filter lists and the table. Both filter handlers and
 * the answer path end alike: the store is told the type and mode in force, then the table is given
 * the store's model again.
 */
#include "cdevicenodewidget.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <QStandardItemModel>

#include "core/cdevicenodedata.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/systemsetting/ui/cnodeheaderview.h"
#include "dialog/systemsetting/ui/cnodetableview.h"
#include "observer/cdevicectrlobserver.h"
#include "observer/cobservercontainer.h"
#include "sender/csender.h"
#include "sender/ctiminggetnode.h"
#include "ui/windowfill.h"

CDeviceNodeWidget::CDeviceNodeWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pDeviceCtrlObserver = new CDeviceCtrlObserver();

    fillWindow(this, QColor(17, 17, 17));

    m_pFreshBtn = new QPushButton(tr("刷新"), this);
    m_pFreshBtn->setFixedSize(72, 28);
    m_pFreshBtn->setObjectName(QStringLiteral("blueButton"));
    m_pNodeHeader = new CNodeHeaderView(this);
    m_pNodeHeader->setFixedHeight(44);
    m_pScanTable = new CNodeTableView(this);
    m_pScanTable->setModel(CDeviceNodeData::getInstance()->getModel());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    layout->addSpacing(16);
    layout->addWidget(m_pFreshBtn, 0, Qt::AlignLeft);
    layout->addSpacing(12);
    layout->addWidget(m_pNodeHeader);
    layout->addWidget(m_pScanTable);

    connect(m_pNodeHeader, &CNodeHeaderView::sigTypeIndexChanged, this, &CDeviceNodeWidget::allTypeStateChanged);
    connect(m_pNodeHeader, &CNodeHeaderView::sigModelIndexChanged, this, &CDeviceNodeWidget::allModelStateChanged);
    CObserverContainer::getInstance().addObserver(m_pDeviceCtrlObserver);
    connect(m_pFreshBtn, &QPushButton::clicked, this, &CDeviceNodeWidget::getWidgetData);
    connect(m_pDeviceCtrlObserver, &CDeviceCtrlObserver::deviceNodeDataBack, this,
            &CDeviceNodeWidget::receiveDevicereturn);
    connect(m_pScanTable, &CNodeTableView::sigShowScrollBar, m_pNodeHeader, &CNodeHeaderView::showRightSpace);

    m_pGetNode = new CTimingGetNode();
    _progressDlg = new CProgressDialog(this);
}

// The observer leaves the container before it is deleted, so no notice can reach a dead object. It
// and the poller were created without a parent, so they are deleted here; the child widgets go
// with the page.
CDeviceNodeWidget::~CDeviceNodeWidget()
{
    CObserverContainer::getInstance().removeObserver(m_pDeviceCtrlObserver);
    delete m_pDeviceCtrlObserver;
    m_pDeviceCtrlObserver = nullptr;
    delete m_pGetNode;
    m_pGetNode = nullptr;
}

void CDeviceNodeWidget::getWidgetData()
{
    if (!isVisible()) {
        return;
    }
    _progressDlg->initData(0);
    _progressDlg->startProgress(m_refreshWaitSec);
    // Runs a nested event loop and returns when the dialog closes, so the request goes out after
    // the wait, not during it.
    _progressDlg->exec();
    (void)CSender::getInstance().getDeviceNodeInfo(false); // not waited for: the observer carries on
}

void CDeviceNodeWidget::receiveDevicereturn()
{
    // An answer that arrives while the page is hidden leaves its header and table untouched.
    if (isVisible()) {
        updateDeviceInfo();
    }
}

void CDeviceNodeWidget::updateDeviceInfo()
{
    CDeviceNodeData* store = CDeviceNodeData::getInstance();
    QStringList types;
    QStringList modes;
    store->getDeviceTypeList(types);
    store->getDeviceModelList(modes);
    m_pNodeHeader->setTypeList(types);
    m_pNodeHeader->setModelList(modes);
    store->updateCurData(_typeIndex, _modeIndex);
    // Set after the lists are refilled, so the filter in force is selected among the new entries.
    m_pNodeHeader->setCurCombox(_typeIndex, _modeIndex);
    resetTableContent();
}

void CDeviceNodeWidget::resetTableContent()
{
    m_pScanTable->setModel(CDeviceNodeData::getInstance()->getModel());
}

void CDeviceNodeWidget::allTypeStateChanged(int state)
{
    m_pNodeHeader->initCombox(1);
    _modeIndex = 0;
    // A state outside the node types keeps the previous type, though the mode filter has been
    // cleared by then.
    if (state >= e_allNode && state <= e_encoderNode) {
        _typeIndex = static_cast<ENodeType>(state);
    }
    CDeviceNodeData::getInstance()->updateCurData(_typeIndex, _modeIndex);
    resetTableContent();
}

void CDeviceNodeWidget::allModelStateChanged(int index)
{
    _modeIndex = index;
    // Choosing mode 3 while a type is set leaves the pair (e_allNode, 3).
    _typeIndex = e_allNode;
    m_pNodeHeader->initCombox(2);
    CDeviceNodeData::getInstance()->updateCurData(_typeIndex, _modeIndex);
    resetTableContent();
}

void CDeviceNodeWidget::setEnableCtl(bool enable)
{
    m_pNodeHeader->setEnabled(enable);
    m_pFreshBtn->setEnabled(enable);
}
