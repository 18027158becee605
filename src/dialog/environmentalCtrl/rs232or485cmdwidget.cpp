/*
 * Edits a serial command: the node that sends it, the hexadecimal text and four line settings
 * packed into the single number destCom. SetCurrentCmdData unpacks that number into the boxes, and
 * GetCurrentCmdData packs it again from the choices. A box without a choice takes its part from
 * the command passed in, so the caller must hand over the stored command when editing, not a blank
 * one.
 */
#include "rs232or485cmdwidget.h"

#include <QLabel>
#include <QLineEdit>

#include "core/centerctrlwidgetdata.h"
#include "ui/cbanwheelcombobox.h"

RS232Or485CmdWidget::RS232Or485CmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : CmdPageBase(cmdData, parent)
{
    createNodeInputs();
    _cmdEdit = makeHexEdit();
    // As wide as two columns and the gap between them, 616, because the field fills its own row.
    _cmdEdit->setFixedWidth(2 * LINE_EDIT_WIDTH + 16);
    // These texts are also the values: they are matched with findText on loading and parsed with
    // toUInt on saving, so an entry must be a plain decimal number.
    _baud = makeBox({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("8000"),
                     QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                     QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("460800")});
    _dataBit = makeBox({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    // Here the index is the stored value, 0 for none, 1 for odd and 2 for even, so the texts can
    // be translated but not reordered.
    _checkBit = makeBox({tr("无校验"), tr("奇校验"), tr("偶校验")});
    _stopBit = makeBox({QStringLiteral("1"), QStringLiteral("2")});

    layOutFields({
        {tr("节点名称"), true, _nodeName},
        {tr("波特率"), true, _baud},
        {tr("节点IP"), true, _nodeIpEdit},
        {tr("数据位"), true, _dataBit},
        {tr("控制设备"), true, _ctrlDev},
        {tr("校验位"), true, _checkBit},
        {tr("指令分组"), false, _cmdGroup},
        {tr("停止位"), true, _stopBit},
        {tr("指令"), true, _cmdEdit, true},
    }, 16);
}

void RS232Or485CmdWidget::InitWidgetData()
{
    fillNodeBox();
    fillGroupBox();
    _ctrlDev->setCurrentIndex(0);
    // Chosen by text, so the default holds when rates are added to or removed from the list around
    // it.
    _baud->setCurrentText(QStringLiteral("9600"));
    _dataBit->setCurrentText(QStringLiteral("8"));
    _checkBit->setCurrentIndex(0);
    _stopBit->setCurrentText(QStringLiteral("1"));
    _cmdEdit->clear();
}

void RS232Or485CmdWidget::SetCurrentCmdData(CenterCtrlCmd* curData)
{
    selectNode(curData->controlDevice);
    selectGroup(curData->cmdGroupID);
    _ctrlDev->setCurrentIndex(qBound(0, curData->controlType - 1, _ctrlDev->count() - 1));
    // A stored value no entry has leaves its box without a choice; saving
    // then keeps the stored bits.
    const qint64 destCom = curData->destCom;
    // findText gives -1 for a rate not in the list, for example 14400, and that clears the choice.
    _baud->setCurrentIndex(_baud->findText(QString::number(CenterCtrlCmd::destComBaudRate(destCom))));
    _dataBit->setCurrentIndex(_dataBit->findText(QString::number(CenterCtrlCmd::destComDataBits(destCom))));
    const int parity = CenterCtrlCmd::destComParity(destCom);
    // Parity has no text to look up, so the index is tested against the count: a stored 3 gives
    // -1.
    _checkBit->setCurrentIndex(parity < _checkBit->count() ? parity : -1);
    _stopBit->setCurrentIndex(_stopBit->findText(QString::number(CenterCtrlCmd::destComStopBits(destCom))));
    _cmdEdit->setText(QString::fromStdString(curData->data));
}

bool RS232Or485CmdWidget::GetCurrentCmdData(CenterCtrlCmd& cmdData)
{
    // The node is checked before the command text, so with both wrong the tip is about the node.
    // Nothing is written until both pass.
    if (!checkNode())
        return false;
    QString packed;
    if (!checkHexCommand(_cmdEdit->text(), packed))
        return false;
    // Read before destCom is overwritten below, as it supplies the parts whose box has no choice.
    // With a stored rate of 14400 and just the stop bits changed, 14400 is packed again.
    const qint64 stored = cmdData.destCom;
    const quint32 baud = _baud->currentIndex() >= 0 ? _baud->currentText().toUInt()
                                                    : CenterCtrlCmd::destComBaudRate(stored);
    const int dataBits = _dataBit->currentIndex() >= 0 ? _dataBit->currentText().toInt()
                                                       : CenterCtrlCmd::destComDataBits(stored);
    const int parity = _checkBit->currentIndex() >= 0 ? _checkBit->currentIndex()
                                                      : CenterCtrlCmd::destComParity(stored);
    const int stopBits = _stopBit->currentIndex() >= 0 ? _stopBit->currentText().toInt()
                                                       : CenterCtrlCmd::destComStopBits(stored);
    cmdData.controlDevice = chosenNodeID();
    cmdData.controlType = _ctrlDev->currentIndex() + 1;
    cmdData.cmdGroupID = chosenGroupID();
    // The address shown for the chosen node is saved along with its ID.
    cmdData.destIP = _nodeIpEdit->text().toStdString();
    cmdData.destCom = CenterCtrlCmd::packDestCom(baud, dataBits, parity, stopBits);
    cmdData.data = packed.toStdString();
    return true;
}

void RS232Or485CmdWidget::SetEnableCtl(bool enable)
{
    for (QWidget* input : std::initializer_list<QWidget*>{_nodeName, _nodeIpEdit, _ctrlDev, _cmdGroup, _cmdEdit, _baud,
                                                         _dataBit, _checkBit, _stopBit})
        input->setEnabled(enable);
}
