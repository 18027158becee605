#include "csystemsetwidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "dialog/cdevicenodewidget.h"
#include "dialog/cpageregistry.h"
#include "dialog/cshellpage.h"
#include "dialog/cshellrights.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/ctabbutton.h"
#include "ui/windowfill.h"

CSystemSetWidget::CSystemSetWidget(QWidget* parent)
    : QWidget(parent)
{
    fillWindow(this, QColor(44, 46, 51));

    const bool extended = CPageRegistry::isExtendedSettings();
    auto* tabBar = new QWidget(this);
    tabBar->setFixedHeight(40);
    fillWindow(tabBar, QColor(44, 46, 51));
    const QStringList texts = {tr("输入源分组"), tr("IPC管理"), tr("屏组管理"), tr("坐席管理"),
                               tr("权限管理"),   tr("设备节点"), tr("KVM信号源"), tr("音视频绑定")};
    const int count = extended ? CShellRights::e_tabCount : CShellRights::e_kvmBindTab;
    for (int tab = 0; tab < count; ++tab) {
        auto* button = new CTabButton(tabBar);
        button->setFixedHeight(36);
        button->setBtnType(CTabButton::e_blackBack);
        button->setBtn14PxText(texts[tab]);
        m_tabButtons.append(button);
    }
    _inputGroupBtn = m_tabButtons[CShellRights::e_signalGroupTab];
    _ipcManageBtn = m_tabButtons[CShellRights::e_ipcTab];
    _scrnGroupBtn = m_tabButtons[CShellRights::e_scrnGroupTab];
    _seatManageBtn = m_tabButtons[CShellRights::e_seatTab];
    _rightManageBtn = m_tabButtons[CShellRights::e_rightTab];
    _deviceNodeBtn = m_tabButtons[CShellRights::e_deviceNodeTab];
    auto* tabLayout = new QHBoxLayout(tabBar);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    tabLayout->addSpacing(12);
    for (CTabButton* button : qAsConst(m_tabButtons)) {
        tabLayout->addWidget(button, 0, Qt::AlignBottom);
    }
    tabLayout->addStretch();
    tabLayout->addSpacing(12);

    m_stackedWidget = new QStackedWidget(this);
    m_pIpcSignalSrcWidget = CPageRegistry::createPage(e_ipcPage, m_stackedWidget);
    m_pSignalSrcGroupWidget = CPageRegistry::createPage(e_signalGroupPage, m_stackedWidget);
    m_pSpliceSettingsWidget = CPageRegistry::createPage(e_splicePage, m_stackedWidget);
    m_pSeatSettingsWidget = CPageRegistry::createPage(e_seatPage, m_stackedWidget);
    m_pUserManageWidget = CPageRegistry::createPage(e_rightManagePage, m_stackedWidget);
    m_pDeviceNodeWidget = new CDeviceNodeWidget(m_stackedWidget);
    m_tabPages = {m_pSignalSrcGroupWidget->widget(), m_pIpcSignalSrcWidget->widget(),
                  m_pSpliceSettingsWidget->widget(), m_pSeatSettingsWidget->widget(),
                  m_pUserManageWidget->widget(),     m_pDeviceNodeWidget};
    if (extended) {
        m_pKvmBindWidget = CPageRegistry::createPage(e_kvmBindPage, m_stackedWidget);
        m_pAvBindWidget = CPageRegistry::createPage(e_avBindPage, m_stackedWidget);
        m_tabPages << m_pKvmBindWidget->widget() << m_pAvBindWidget->widget();
    }
    for (QWidget* page : qAsConst(m_tabPages)) {
        m_stackedWidget->addWidget(page);
    }

    auto* splitLine = new QWidget(this);
    splitLine->setFixedHeight(1);
    splitLine->setObjectName(QStringLiteral("splitLine"));
    splitLine->setStyleSheet(QStringLiteral("#splitLine{background-color:rgba(17,17,17,1);}"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar);
    layout->addWidget(splitLine);
    layout->addWidget(m_stackedWidget);

    setCurTabSel();
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        connect(m_tabButtons[tab], &QPushButton::clicked, this, [this, tab] { selectTab(tab); });
    }
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    connect(sync, &CMultiDevSyncObserver::sigSeatSync, this, &CSystemSetWidget::seatSync);
    connect(sync, &CMultiDevSyncObserver::sigSpliceSync, this, &CSystemSetWidget::spliceSync);
}

CTabButton* CSystemSetWidget::tabButton(int tab) const
{
    return tab >= 0 && tab < m_tabButtons.size() ? m_tabButtons[tab] : nullptr;
}

QWidget* CSystemSetWidget::tabPage(int tab) const
{
    return tab >= 0 && tab < m_tabPages.size() ? m_tabPages[tab] : nullptr;
}

CShellPage* CSystemSetWidget::shellPage(int tab) const
{
    switch (tab) {
    case CShellRights::e_signalGroupTab:
        return m_pSignalSrcGroupWidget;
    case CShellRights::e_ipcTab:
        return m_pIpcSignalSrcWidget;
    case CShellRights::e_scrnGroupTab:
        return m_pSpliceSettingsWidget;
    case CShellRights::e_seatTab:
        return m_pSeatSettingsWidget;
    case CShellRights::e_rightTab:
        return m_pUserManageWidget;
    case CShellRights::e_kvmBindTab:
        return m_pKvmBindWidget;
    case CShellRights::e_avBindTab:
        return m_pAvBindWidget;
    default:
        return nullptr; // the device-node tab is the shell's own page
    }
}

void CSystemSetWidget::selectTab(int tab)
{
    if (tabChanged(tab)) {
        SetCurrentWidget();
        updateWidget();
    }
}

void CSystemSetWidget::switch2InputGroup()
{
    selectTab(CShellRights::e_signalGroupTab);
}

void CSystemSetWidget::switch2IpcManage()
{
    selectTab(CShellRights::e_ipcTab);
}

void CSystemSetWidget::switch2ScrnGroup()
{
    selectTab(CShellRights::e_scrnGroupTab);
}

void CSystemSetWidget::switch2SeatManage()
{
    selectTab(CShellRights::e_seatTab);
}

void CSystemSetWidget::switch2RightManage()
{
    selectTab(CShellRights::e_rightTab);
}

void CSystemSetWidget::switch2DeviceNode()
{
    selectTab(CShellRights::e_deviceNodeTab);
}

void CSystemSetWidget::switch2KvmBind()
{
    selectTab(CShellRights::e_kvmBindTab);
}

void CSystemSetWidget::switch2AvBind()
{
    selectTab(CShellRights::e_avBindTab);
}

bool CSystemSetWidget::tabChanged(int flag)
{
    if (flag == m_tabFlag || flag < 0 || flag >= m_tabButtons.size()) {
        return false;
    }
    m_tabFlag = flag;
    setCurTabSel();
    return true;
}

void CSystemSetWidget::setCurTabSel()
{
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        m_tabButtons[tab]->setCheckable(true);
        m_tabButtons[tab]->setChecked(tab == m_tabFlag);
    }
}

void CSystemSetWidget::SetCurrentWidget()
{
    if (QWidget* page = tabPage(m_tabFlag)) {
        m_stackedWidget->setCurrentWidget(page);
    }
}

void CSystemSetWidget::updateWidget()
{
    const int tab = m_stackedWidget->currentIndex();
    if (tab == CShellRights::e_deviceNodeTab) {
        m_pDeviceNodeWidget->updateDeviceInfo();
        m_pDeviceNodeWidget->getWidgetData();
    } else if (CShellPage* page = shellPage(tab)) {
        page->enter();
    }
}

void CSystemSetWidget::SetModuleRights()
{
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        const bool hidden = CShellRights::isHidden(CShellRights::tabRight(tab, rights));
        m_tabButtons[tab]->setHidden(hidden);
        m_tabPages[tab]->setHidden(hidden || tab != m_stackedWidget->currentIndex());
    }
    if (CShellRights::isHidden(CShellRights::tabRight(m_tabFlag, rights))) {
        LoopSetVisibleRightToCur();
    }
    SetEnableRights();
}

void CSystemSetWidget::LoopSetVisibleRightToCur()
{
    const int target = CShellRights::firstVisibleTab(CConfig::getInstance()->getModuleRights(),
                                                     m_tabButtons.size() > CShellRights::e_kvmBindTab);
    if (target < 0) {
        return; // every tab hidden: the current one stays
    }
    tabChanged(target);
    SetCurrentWidget();
}

void CSystemSetWidget::SetEnableRights()
{
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        const int right = CShellRights::tabRight(tab, rights);
        if (CShellRights::isHidden(right)) {
            continue;
        }
        const bool editable = CShellRights::isEditable(right);
        if (tab == CShellRights::e_deviceNodeTab) {
            m_pDeviceNodeWidget->setEnableCtl(editable);
        } else if (CShellPage* page = shellPage(tab)) {
            page->setEnableCtl(editable);
        }
    }
}

void CSystemSetWidget::seatSync()
{
    if (m_stackedWidget->currentIndex() == CShellRights::e_seatTab) {
        m_pSeatSettingsWidget->syncCmdReceive();
    }
}

void CSystemSetWidget::spliceSync()
{
    if (m_stackedWidget->currentIndex() == CShellRights::e_scrnGroupTab) {
        m_pSpliceSettingsWidget->syncCmdReceive();
    }
}
