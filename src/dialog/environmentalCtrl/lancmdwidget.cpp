/*
 * Edits a command sent over the network: hexadecimal text, protocol, target address and port.
 * SetCurrentCmdData shows a stored command in the inputs, and GetCurrentCmdData checks them one
 * after another, stops at the first refusal with a tip, and writes the command once all have
 * passed. There is no node box here, so controlDevice stays as the caller gave it.
 */
#include "lancmdwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/centerctrlwidgetdata.h"
#include "dialog/customUI/ipaddressedit.h"
#include "ui/cbanwheelcombobox.h"
#include "utils.h"

LanCmdWidget::LanCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : CmdPageBase(cmdData, parent)
{
    _cmdEdit = makeHexEdit();
    _cmdEdit->setFixedWidth(LINE_EDIT_WIDTH);
    _protocolType = makeBox({QStringLiteral("TCP"), QStringLiteral("UDP")});
    _desIPEdit = new IPAddressEdit(this);
    _desIPEdit->SetFixedSize(LINE_EDIT_WIDTH, EDIT_H);
    _portEdit = new QLineEdit(this);
    _portEdit->setFixedSize(LINE_EDIT_WIDTH, EDIT_H);
    _portEdit->setPlaceholderText(tr("请输入端口号"));
    _portEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Keeps typing to digits but sets no limit; the range is checked on saving.
    _portEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _portEdit));

    layOutFields({
        {tr("控制设备"), true, _ctrlDev},
        {tr("协议类型"), true, _protocolType},
        {tr("指令分组"), false, _cmdGroup},
        {tr("目标IP"), true, _desIPEdit},
        {tr("指令"), true, _cmdEdit},
        {tr("端口"), true, _portEdit},
    }, 8);
}

void LanCmdWidget::InitWidgetData()
{
    fillGroupBox();
    _ctrlDev->setCurrentIndex(0);
    _protocolType->setCurrentIndex(0);
}

void LanCmdWidget::SetCurrentCmdData(CenterCtrlCmd* cmd)
{
    selectGroup(cmd->cmdGroupID);
    _ctrlDev->setCurrentIndex(qBound(0, cmd->controlType - 1, _ctrlDev->count() - 1));
    // The box index is the stored value, 0 for TCP and 1 for UDP, so the entries must keep their
    // order. Values outside are clamped: 5 shows as UDP.
    _protocolType->setCurrentIndex(qBound(0, cmd->lanType, 1));
    _desIPEdit->SetText(QString::fromStdString(cmd->destIP));
    _portEdit->setText(QString::number(cmd->destPort));
    _cmdEdit->setText(QString::fromStdString(cmd->data));
}

bool LanCmdWidget::GetCurrentCmdData(CenterCtrlCmd& cmd)
{
    QString packed;
    if (!checkHexCommand(_cmdEdit->text(), packed))
        return false;
    const QString ip = _desIPEdit->GetText();
    // An address text without a digit, such as bare separators, counts as empty and gets this
    // message instead of the one for an invalid address.
    if (!ip.contains(QRegularExpression(QStringLiteral("[0-9]"))) || _portEdit->text().isEmpty()) {
        showTip(tr("目标IP、端口不可为空，请重新输入"));
        return false;
    }
    if (!IsValidIP(ip)) {
        showTip(tr("目标IP无效，请重新输入"));
        return false;
    }
    bool isNumber = false;
    // toInt also fails on a number too large for an int, so "99999999999" is refused like "0" or
    // "65536", while "0080" is accepted as 80.
    const int port = _portEdit->text().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535) {
        showTip(tr("端口无效，请重新输入"));
        return false;
    }
    cmd.controlType = _ctrlDev->currentIndex() + 1;
    cmd.cmdGroupID = chosenGroupID();
    // The packed digits are stored, so "AB CD" is saved as "ABCD" and shown without the space next
    // time.
    cmd.data = packed.toStdString();
    cmd.lanType = _protocolType->currentIndex();
    cmd.destIP = ip.toStdString();
    cmd.destPort = port;
    return true;
}

void LanCmdWidget::SetEnableCtl(bool enable)
{
    for (QWidget* input : std::initializer_list<QWidget*>{_ctrlDev, _cmdGroup, _cmdEdit, _protocolType, _desIPEdit,
                                                         _portEdit})
        input->setEnabled(enable);
}
