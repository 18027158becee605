/*
 * Edits an off or on command for a device node. The choice is stored as the text of its box index,
 * "0" or "1", and a stored number outside these survives a load and save unless the user picks an
 * entry.
 */
#include "relayorpccmdwidget.h"

#include <QLabel>
#include <QLineEdit>

#include "core/centerctrlwidgetdata.h"
#include "ui/cbanwheelcombobox.h"

RelayOrPcCmdWidget::RelayOrPcCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : CmdPageBase(cmdData, parent)
{
    createNodeInputs();
    _nodeIpEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // The order of the entries is the stored value, 0 for off and 1 for on; swapping them would
    // invert saved commands.
    _cmdBox = makeBox({tr("关"), tr("开")});
    // Spans both columns and the gap of 16 passed to layOutFields: 2 * 300 + 16 = 616.
    _cmdBox->setFixedWidth(2 * LINE_EDIT_WIDTH + 16);

    layOutFields({
        {tr("节点名称"), true, _nodeName},
        {tr("控制设备"), true, _ctrlDev},
        {tr("节点IP"), true, _nodeIpEdit},
        {tr("指令分组"), false, _cmdGroup},
        {tr("指令"), true, _cmdBox, true},
    }, 16);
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
    // Text that is not a number, the empty text included, shows as off. "1" selects on, and "2"
    // gives index -1, which GetCurrentCmdData takes as no choice.
    const int state = QString::fromStdString(curData->data).toInt(&isNumber);
    // A number no entry has leaves the box without a choice.
    _cmdBox->setCurrentIndex(!isNumber ? 0 : (state == 0 || state == 1) ? state : -1);
}

bool RelayOrPcCmdWidget::GetCurrentCmdData(CenterCtrlCmd& cmdData)
{
    // Checked before anything is written, so a refusal leaves cmdData unchanged.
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
