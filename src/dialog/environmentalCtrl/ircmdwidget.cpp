/*
 * Edits an infrared command as two text fields that are stored joined in one data string.
 * InitWidgetData fills the node and group boxes and resets the form, SetCurrentCmdData then shows
 * a stored command, and GetCurrentCmdData checks the input and writes it back.
 */
#include "ircmdwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/centerctrlwidgetdata.h"
#include "ui/cbanwheelcombobox.h"

IrCmdWidget::IrCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : CmdPageBase(cmdData, parent)
{
    createNodeInputs();
    // One validator serves both fields. It accepts an empty text so that a field can be cleared
    // while typing; the empty case is refused on saving.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9 ]*")), this);
    auto makeCodeEdit = [this, validator](const QString& placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setFixedSize(LINE_EDIT_WIDTH, EDIT_H);
        edit->setPlaceholderText(placeholder);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setValidator(validator);
        return edit;
    };
    _userCodeEdit = makeCodeEdit(tr("请输入用户码"));
    _dataCodeEdit = makeCodeEdit(tr("请输入数据码"));

    layOutFields({
        {tr("节点名称"), true, _nodeName},
        {tr("指令分组"), false, _cmdGroup},
        {tr("节点IP"), true, _nodeIpEdit},
        {tr("用户码"), true, _userCodeEdit},
        {tr("控制设备"), true, _ctrlDev},
        {tr("数据码"), true, _dataCodeEdit},
    }, 16);
}

void IrCmdWidget::InitWidgetData()
{
    fillNodeBox();
    fillGroupBox();
    _ctrlDev->setCurrentIndex(0);
    _userCodeEdit->clear();
    _dataCodeEdit->clear();
}

void IrCmdWidget::SetCurrentCmdData(CenterCtrlCmd* curData)
{
    selectNode(curData->controlDevice);
    selectGroup(curData->cmdGroupID);
    // controlType counts from 1 and the box from 0, so 2 selects index 1; a stored 0 is clamped to
    // the first entry.
    _ctrlDev->setCurrentIndex(qBound(0, curData->controlType - 1, _ctrlDev->count() - 1));
    // Nothing marks where the user code ends: split at the middle, the odd
    // character going to the user code, so an unchanged save stores the same.
    const QString data = QString::fromStdString(curData->data);
    // Five characters give (5 + 1) / 2 = 3, so "ABCDE" shows as "ABC" and "DE". A single character
    // leaves the data code empty, which GetCurrentCmdData refuses.
    const int userLength = (data.size() + 1) / 2;
    _userCodeEdit->setText(data.left(userLength));
    _dataCodeEdit->setText(data.mid(userLength));
}

bool IrCmdWidget::GetCurrentCmdData(CenterCtrlCmd& cmdData)
{
    // Both checks come before the first write, so a refused input leaves cmdData unchanged.
    if (!checkNode())
        return false;
    if (_userCodeEdit->text().isEmpty() || _dataCodeEdit->text().isEmpty()) {
        showTip(tr("用户码、数据码不可为空，请重新输入"));
        return false;
    }
    cmdData.controlDevice = chosenNodeID();
    cmdData.controlType = _ctrlDev->currentIndex() + 1;
    cmdData.cmdGroupID = chosenGroupID();
    cmdData.data = (_userCodeEdit->text() + _dataCodeEdit->text()).toStdString();
    return true;
}

void IrCmdWidget::SetEnableCtl(bool enable)
{
    for (QWidget* input :
         std::initializer_list<QWidget*>{_nodeName, _nodeIpEdit, _ctrlDev, _cmdGroup, _userCodeEdit, _dataCodeEdit})
        input->setEnabled(enable);
}
