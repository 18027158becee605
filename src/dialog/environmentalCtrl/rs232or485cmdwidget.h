#pragma once
// Serial page of the command editor (RS232 and RS485): a hexadecimal command
// sent by a device node over its serial line, with the line's settings.

#include "cmdpagebase.h"

class RS232Or485CmdWidget : public CmdPageBase
{
    Q_OBJECT
public:
    RS232Or485CmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent = nullptr);

    void InitWidgetData() override;
    void SetCurrentCmdData(CenterCtrlCmd* curData) override;
    bool GetCurrentCmdData(CenterCtrlCmd& cmdData) override;
    void SetEnableCtl(bool enable) override;

    QLineEdit* cmdEdit() const { return _cmdEdit; }
    CBanWheelComboBox* baudBox() const { return _baud; }
    CBanWheelComboBox* dataBitBox() const { return _dataBit; }
    CBanWheelComboBox* checkBitBox() const { return _checkBit; }
    CBanWheelComboBox* stopBitBox() const { return _stopBit; }

private:
    QLineEdit* _cmdEdit = nullptr;
    CBanWheelComboBox* _baud = nullptr;
    CBanWheelComboBox* _dataBit = nullptr;
    CBanWheelComboBox* _checkBit = nullptr;
    CBanWheelComboBox* _stopBit = nullptr;
};
