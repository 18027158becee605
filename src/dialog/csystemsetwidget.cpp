/*
 * Builds the settings tabs and keeps buttons, stacked pages and rights in step. The tab number is
 * the shared key: it indexes kSettingsTabs, m_tabButtons, m_tabPages, m_shellPages and the stack
 * itself. A click goes through selectTab, which records the tab, shows its page and then enters it
 * to fetch data. Pages start as empty widgets that buildPage swaps out one by one; functions that
 * hand out or use real pages first call buildAllPages. Rights are applied by SetModuleRights,
 * which moves off a hidden tab before it sets what is editable.
 */
#include "csystemsetwidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "dialog/cdevicenodewidget.h"
#include "dialog/cpageregistry.h"
#include "dialog/cshellpage.h"
#include "dialog/cshellrights.h"
#include "dialog/settingstabs.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/ctabbutton.h"
#include "ui/windowfill.h"

CSystemSetWidget::CSystemSetWidget(QWidget* parent)
    : QWidget(parent)
{
    fillWindow(this, QColor(44, 46, 51));

    const bool extended = CPageRegistry::isExtendedSettings();
    // Kept because the pages are built later, when the global option may have changed.
    m_extended = extended;
    auto* tabBar = new QWidget(this);
    tabBar->setFixedHeight(40);
    fillWindow(tabBar, QColor(44, 46, 51));
    const int count = settingsTabCount(extended);
    for (int tab = 0; tab < count; ++tab) {
        auto* button = new CTabButton(tabBar);
        button->setFixedHeight(36);
        button->setBtnType(CTabButton::e_blackBack);
        button->setBtn14PxText(tr(kSettingsTabs[tab].title));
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
        // Buttons of 36 pixels in a bar of 40 stand on its lower edge, leaving 4 pixels above.
        tabLayout->addWidget(button, 0, Qt::AlignBottom);
    }
    tabLayout->addStretch();
    tabLayout->addSpacing(12);

    m_stackedWidget = new QStackedWidget(this);
    // The pages are built after the main window is up, one per turn of the
    // event loop (at once when one is needed earlier): together they take
    // longer to build than the rest of the window, which the operator sees
    // first. Until then each tab holds an empty stand-in.
    m_shellPages.fill(nullptr, count);
    for (int tab = 0; tab < count; ++tab) {
        auto* standIn = new QWidget(m_stackedWidget);
        m_tabPages.append(standIn);
        m_stackedWidget->addWidget(standIn);
    }
    // The IP-camera page is built first, then the others in tab order, the
    // device-node page (the shell's own) last.
    m_buildOrder.append(CShellRights::e_ipcTab);
    for (int tab = 0; tab < count; ++tab) {
        if (kSettingsTabs[tab].slot != kNoPageSlot && tab != CShellRights::e_ipcTab)
            m_buildOrder.append(tab);
    }
    for (int tab = 0; tab < count; ++tab) {
        if (kSettingsTabs[tab].slot == kNoPageSlot)
            m_buildOrder.append(tab);
    }
    // With this as context, the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, &CSystemSetWidget::buildNextPage);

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

    // Only marks the first button; no page is entered until updateWidget or selectTab runs.
    setCurTabSel();
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        connect(m_tabButtons[tab], &QPushButton::clicked, this, [this, tab] { selectTab(tab); });
    }
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    connect(sync, &CMultiDevSyncObserver::sigSeatSync, this, &CSystemSetWidget::seatSync);
    connect(sync, &CMultiDevSyncObserver::sigSpliceSync, this, &CSystemSetWidget::spliceSync);
}

void CSystemSetWidget::buildNextPage()
{
    // m_built moves on before buildPage runs, so the index already points past the tab being
    // built.
    if (m_built < m_buildOrder.size())
        buildPage(m_buildOrder[m_built++]);
    while (m_built < m_buildOrder.size() && !isStandIn(m_buildOrder[m_built]))
        ++m_built; // built earlier, when it was needed
    // The chain ends when the order is used up. A shot still pending after buildAllPages finds
    // nothing left and does not start another.
    if (m_built < m_buildOrder.size())
        QTimer::singleShot(0, this, &CSystemSetWidget::buildNextPage);
}

bool CSystemSetWidget::isStandIn(int tab) const
{
    // The device-node page has no CShellPage, so its own pointer tells whether it was built.
    return kSettingsTabs[tab].slot == kNoPageSlot ? m_pDeviceNodeWidget == nullptr : m_shellPages[tab] == nullptr;
}

void CSystemSetWidget::buildPage(int tab)
{
    if (!isStandIn(tab))
        return;
    QWidget* page = nullptr;
    if (kSettingsTabs[tab].slot == kNoPageSlot) {
        m_pDeviceNodeWidget = new CDeviceNodeWidget(m_stackedWidget);
        page = m_pDeviceNodeWidget;
    } else {
        // Built with the start-up options in force when the module was made.
        const bool extended = CPageRegistry::isExtendedSettings();
        // The global option is changed only around createPage and then put back, so that other
        // users of it keep the current value.
        CPageRegistry::setExtendedSettings(m_extended);
        m_shellPages[tab] = CPageRegistry::createPage(kSettingsTabs[tab].slot, m_stackedWidget);
        CPageRegistry::setExtendedSettings(extended);
        page = m_shellPages[tab]->widget();
    }
    // The page takes its stand-in's place in the stack, the current one included.
    QWidget* standIn = m_tabPages[tab];
    const bool current = m_stackedWidget->currentWidget() == standIn;
    m_stackedWidget->insertWidget(tab, page);
    if (current)
        m_stackedWidget->setCurrentWidget(page);
    m_stackedWidget->removeWidget(standIn);
    delete standIn;
    m_tabPages[tab] = page;
    // Refreshed after each build; a pointer stays null until its own tab has been built.
    m_pSignalSrcGroupWidget = m_shellPages[CShellRights::e_signalGroupTab];
    m_pIpcSignalSrcWidget = m_shellPages[CShellRights::e_ipcTab];
    m_pSpliceSettingsWidget = m_shellPages[CShellRights::e_scrnGroupTab];
    m_pSeatSettingsWidget = m_shellPages[CShellRights::e_seatTab];
    m_pUserManageWidget = m_shellPages[CShellRights::e_rightTab];
}

void CSystemSetWidget::buildAllPages()
{
    // Shares m_built with buildNextPage, so the two continue each other's work. Once everything is
    // built this costs one comparison, which is why callers can repeat it freely.
    while (m_built < m_buildOrder.size())
        buildPage(m_buildOrder[m_built++]);
}

CTabButton* CSystemSetWidget::tabButton(int tab) const
{
    // Buttons exist from the constructor on, so no pages need building here.
    return tab >= 0 && tab < m_tabButtons.size() ? m_tabButtons[tab] : nullptr;
}

QWidget* CSystemSetWidget::tabPage(int tab)
{
    buildAllPages();
    return tab >= 0 && tab < m_tabPages.size() ? m_tabPages[tab] : nullptr;
}

CShellPage* CSystemSetWidget::shellPage(int tab)
{
    buildAllPages();
    // Null for the device-node tab, the shell's own page.
    return tab >= 0 && tab < m_shellPages.size() ? m_shellPages[tab] : nullptr;
}

CDeviceNodeWidget* CSystemSetWidget::deviceNodeWidget()
{
    buildAllPages();
    return m_pDeviceNodeWidget;
}

void CSystemSetWidget::selectTab(int tab)
{
    buildAllPages();
    // tabChanged refuses the tab already selected, so its page is not entered a second time. The
    // page must be current before updateWidget, which works on the stack's current index.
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
    // Without extended settings this tab has no button, so tabChanged rejects the number and
    // nothing happens; the same holds for switch2AvBind.
    selectTab(CShellRights::e_kvmBindTab);
}

void CSystemSetWidget::switch2AvBind()
{
    selectTab(CShellRights::e_avBindTab);
}

bool CSystemSetWidget::tabChanged(int flag)
{
    // Also the range check for the tab numbers that selectTab receives. On success only the number
    // and the buttons change; showing the page is left to SetCurrentWidget.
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
        // Must precede setChecked, which has no effect on a button that is not checkable.
        m_tabButtons[tab]->setCheckable(true);
        m_tabButtons[tab]->setChecked(tab == m_tabFlag);
    }
}

void CSystemSetWidget::SetCurrentWidget()
{
    buildAllPages();
    if (QWidget* page = tabPage(m_tabFlag)) {
        m_stackedWidget->setCurrentWidget(page);
    }
}

void CSystemSetWidget::updateWidget()
{
    buildAllPages();
    // The stack index can be used as a tab number because buildPage keeps each page at its tab's
    // index.
    const int tab = m_stackedWidget->currentIndex();
    if (tab == CShellRights::e_deviceNodeTab) {
        m_pDeviceNodeWidget->updateDeviceInfo();
        m_pDeviceNodeWidget->getWidgetData();
    } else if (CShellPage* page = shellPage(tab)) {
        page->enter();
    }
}

void CSystemSetWidget::linkRenewed()
{
    buildAllPages();
    CShellPage* page = shellPage(m_stackedWidget->currentIndex());
    // The device-node tab has no CShellPage, so it goes straight to updateWidget.
    if (!page || !page->readAgain())
        updateWidget();
}

void CSystemSetWidget::SetModuleRights()
{
    buildAllPages();
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        const bool hidden = CShellRights::isHidden(CShellRights::tabRight(tab, rights));
        m_tabButtons[tab]->setHidden(hidden);
        // Pages other than the current one must stay hidden, as the stack shows one at a time. A
        // current page hidden by earlier rights shows again once its right allows it.
        m_tabPages[tab]->setHidden(hidden || tab != m_stackedWidget->currentIndex());
    }
    if (CShellRights::isHidden(CShellRights::tabRight(m_tabFlag, rights))) {
        LoopSetVisibleRightToCur();
    }
    SetEnableRights();
}

void CSystemSetWidget::LoopSetVisibleRightToCur()
{
    buildAllPages();
    // Whether the binding tabs take part is read from the number of buttons, which was fixed at
    // construction, not from the global option.
    const int target = CShellRights::firstVisibleTab(CConfig::getInstance()->getModuleRights(),
                                                     m_tabButtons.size() > settingsTabCount(false));
    if (target < 0) {
        return; // every tab hidden: the current one stays
    }
    // The result is ignored: even if the number is unchanged, the page still has to be shown. The
    // page is not entered here; fetching its data is left to updateWidget.
    tabChanged(target);
    SetCurrentWidget();
}

void CSystemSetWidget::SetEnableRights()
{
    buildAllPages();
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    for (int tab = 0; tab < m_tabButtons.size(); ++tab) {
        const int right = CShellRights::tabRight(tab, rights);
        if (CShellRights::isHidden(right)) {
            // A hidden tab keeps the editable state it had; it is set when rights that show the
            // tab are applied.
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
    buildAllPages();
    // A page that is not showing needs no push, since selectTab enters it, and so fetches, when it
    // is chosen.
    if (m_stackedWidget->currentIndex() == CShellRights::e_seatTab) {
        m_pSeatSettingsWidget->syncCmdReceive();
    }
}

void CSystemSetWidget::spliceSync()
{
    buildAllPages();
    if (m_stackedWidget->currentIndex() == CShellRights::e_scrnGroupTab) {
        m_pSpliceSettingsWidget->syncCmdReceive();
    }
}
