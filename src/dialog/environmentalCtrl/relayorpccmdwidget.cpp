#include "relayorpccmdwidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/centerctrlwidgetdata.h"
#include "ui/cbanwheelcombobox.h"

RelayOrPcCmdWidget::RelayOrPcCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : CmdPageBase(cmdData, parent)
{
    createNodeInputs();
    _nodeIpEdit->setContextMenuPolicy(Qt::NoContextMenu);
    _cmdBox = makeBox({tr("关"), tr("开")});
    _cmdBox->setFixedWidth(2 * LINE_EDIT_WIDTH + 16);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignTop);
    const Qt::Alignment left = Qt::AlignLeft;
    grid->addWidget(makeLabel(tr("节点名称"), true), 0, 0, left);
    grid->addWidget(makeLabel(tr("控制设备"), true), 0, 1, left);
    grid->addWidget(_nodeName, 1, 0, left);
    grid->addWidget(_ctrlDev, 1, 1, left);
    grid->addWidget(makeLabel(tr("节点IP"), true), 2, 0, left);
    grid->addWidget(makeLabel(tr("指令分组"), false), 2, 1, left);
    grid->addWidget(_nodeIpEdit, 3, 0, left);
    grid->addWidget(_cmdGroup, 3, 1, left);
    grid->addWidget(makeLabel(tr("指令"), true), 4, 0, left);
    grid->addWidget(_cmdBox, 5, 0, 1, 2, left);
}

void RelayOrPcCmdWidget::InitWidgetData()
{
    fillNodeBox();
    fillGroupBox();
    _ctrlDev->setCurrentIndex(0);
    _cmdBox->setCurrentIndex(0);
}

void RelayOrPcCmdWidget::SetCurrentCmdData(CenterCtrlCmd* curData)
{
    selectNode(curData->controlDevice);
    selectGroup(curData->cmdGroupID);
    _ctrlDev->setCurrentIndex(qBound(0, curData->controlType - 1, _ctrlDev->count() - 1));
    bool isNumber = false;
    const int state = QString::fromStdString(curData->data).toInt(&isNumber);
    // A number no entry has leaves the box without a choice.
    _cmdBox->setCurrentIndex(!isNumber ? 0 : (state == 0 || state == 1) ? state : -1);
}

bool RelayOrPcCmdWidget::GetCurrentCmdData(CenterCtrlCmd& cmdData)
{
    if (!checkNode())
        return false;
    cmdData.controlDevice = chosenNodeID();
    cmdData.controlType = _ctrlDev->currentIndex() + 1;
    cmdData.cmdGroupID = chosenGroupID();
    // Without a choice the stored data stays as it was.
    if (_cmdBox->currentIndex() >= 0)
        cmdData.data = QString::number(_cmdBox->currentIndex()).toStdString();
    return true;
}

void RelayOrPcCmdWidget::SetEnableCtl(bool enable)
{
    for (QWidget* input : std::initializer_list<QWidget*>{_nodeName, _nodeIpEdit, _ctrlDev, _cmdGroup, _cmdBox})
        input->setEnabled(enable);
}
