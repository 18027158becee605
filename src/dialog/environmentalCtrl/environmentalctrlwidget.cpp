/*
 * Builds the two-tab page and keeps the checked button, the page on display and the user's right
 * to edit it in step. _tabFlag is the shared state, 0 for central control and 1 for the camera
 * page: tabChanged sets it and the buttons, then SetCurrentWidget makes the stack follow. A click
 * goes through switchTo, which also applies the right and fetches. New rights come in through
 * SetModuleRights, which may move to the other tab but fetches nothing, so UpdateWidget has to
 * follow it.
 */
#include "environmentalctrlwidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "centerctrlwidget.h"
#include "core/cconfig.h"
#include "IpcCtrl/ipcctrlwidget.h"
#include "ui/ctabbutton.h"

EnvironmentalCtrlWidget::EnvironmentalCtrlWidget(QWidget* parent)
    : QWidget(parent)
{
    // A QWidget subclass needs this attribute to paint the background its style sheet sets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("EnvironmentalCtrlWidget{background-color:rgb(44,46,51);}"));

    auto* tabBar = new QWidget(this);
    tabBar->setFixedHeight(40);
    _centerCtrlBtn = new CTabButton(tabBar);
    _ipcCtrlBtn = new CTabButton(tabBar);
    for (CTabButton* button : {_centerCtrlBtn, _ipcCtrlBtn}) {
        button->setFixedHeight(36);
        button->setBtnType(CTabButton::e_blackBack);
    }
    _centerCtrlBtn->setBtn14PxText(tr("中央控制"));
    _ipcCtrlBtn->setBtn14PxText(tr("IPC云台控制"));
    auto* tabLayout = new QHBoxLayout(tabBar);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    tabLayout->addSpacing(12);
    tabLayout->addWidget(_centerCtrlBtn, 0, Qt::AlignBottom);
    tabLayout->addWidget(_ipcCtrlBtn, 0, Qt::AlignBottom);
    tabLayout->addStretch();
    tabLayout->addSpacing(12);

    auto* splitLine = new QWidget(this);
    splitLine->setFixedHeight(1);
    splitLine->setObjectName(QStringLiteral("splitLine"));
    splitLine->setAttribute(Qt::WA_StyledBackground);
    splitLine->setStyleSheet(QStringLiteral("#splitLine{background-color:rgba(17,17,17,1);}"));

    _stackedWidget = new QStackedWidget(this);
    _ipcCtrlWidget = new IpcCtrlWidget(_stackedWidget);
    _centerCtrlWidget = new CenterCtrlWidget(_stackedWidget);
    // The central page has to be added first: UpdateWidget takes index 0 for it, and _tabFlag
    // starts at 0.
    _stackedWidget->addWidget(_centerCtrlWidget);
    _stackedWidget->addWidget(_ipcCtrlWidget);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar);
    layout->addWidget(splitLine);
    layout->addWidget(_stackedWidget, 1);

    connect(_centerCtrlBtn, &QAbstractButton::clicked, this, &EnvironmentalCtrlWidget::Switch2CenterCtrl);
    connect(_ipcCtrlBtn, &QAbstractButton::clicked, this, &EnvironmentalCtrlWidget::Switch2IpcCtrl);
    // Called directly because tabChanged(0) would return early, _tabFlag being 0 already. Both
    // calls need the buttons and pages made above.
    SetCurTabSel();
    SetCurrentWidget();
}

void EnvironmentalCtrlWidget::UpdateWidget()
{
    if (_stackedWidget->currentIndex() == 0)
        _centerCtrlWidget->GetWidgetData();
    else
        _ipcCtrlWidget->GetWidgetData();
}

void EnvironmentalCtrlWidget::SetModuleRights()
{
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    _centerCtrlBtn->setHidden(rights.centerCtrlRights == e_hide);
    _centerCtrlWidget->setHidden(rights.centerCtrlRights == e_hide);
    _ipcCtrlBtn->setHidden(rights.ipcCtrlRights == e_hide);
    _ipcCtrlWidget->setHidden(rights.ipcCtrlRights == e_hide);
    // The right of the selected tab decides whether to move. With tab 0 selected, central control
    // hidden and the camera page allowed, the page ends on tab 1.
    const int ownRight = _tabFlag == 0 ? rights.centerCtrlRights : rights.ipcCtrlRights;
    if (ownRight == e_hide)
        LoopSetVisibleRightToCur();
    SetEnableRights();
}

// Updates the page on display and leaves the other in its last state until switchTo shows it. A
// right other than e_all_right disables editing.
void EnvironmentalCtrlWidget::SetEnableRights()
{
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    if (_stackedWidget->currentWidget() == _ipcCtrlWidget)
        _ipcCtrlWidget->SetEnableCtl(rights.ipcCtrlRights == e_all_right);
    else if (_stackedWidget->currentWidget() == _centerCtrlWidget)
        _centerCtrlWidget->SetEnableCtl(rights.centerCtrlRights == e_all_right);
}

void EnvironmentalCtrlWidget::LoopSetVisibleRightToCur()
{
    const KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    int tab = -1;
    if (rights.centerCtrlRights != e_hide)
        tab = 0;
    else if (rights.ipcCtrlRights != e_hide)
        tab = 1;
    // With both tabs hidden there is nowhere to go, and the selection stays as it was.
    if (tab < 0)
        return;
    tabChanged(tab);
    SetCurrentWidget();
}

void EnvironmentalCtrlWidget::Switch2CenterCtrl()
{
    switchTo(0);
}

void EnvironmentalCtrlWidget::Switch2IpcCtrl()
{
    switchTo(1);
}

void EnvironmentalCtrlWidget::switchTo(int flag)
{
    // A click on the tab already selected does not fetch again.
    if (!tabChanged(flag))
        return;
    SetCurrentWidget();
    // The page now on display gets its own right before it fetches: otherwise
    // a read-only user who entered on the other tab could change things here.
    SetEnableRights();
    UpdateWidget();
}

// Leaves the stack alone, so callers follow it with SetCurrentWidget. False means the tab was
// selected already and nothing was touched.
bool EnvironmentalCtrlWidget::tabChanged(int flag)
{
    if (flag == _tabFlag)
        return false;
    _tabFlag = flag;
    SetCurTabSel();
    return true;
}

void EnvironmentalCtrlWidget::SetCurTabSel()
{
    _centerCtrlBtn->setChecked(_tabFlag == 0);
    _ipcCtrlBtn->setChecked(_tabFlag == 1);
}

void EnvironmentalCtrlWidget::SetCurrentWidget()
{
    _stackedWidget->setCurrentWidget(_tabFlag == 0 ? static_cast<QWidget*>(_centerCtrlWidget) : _ipcCtrlWidget);
}
