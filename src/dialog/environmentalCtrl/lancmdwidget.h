#pragma once
// LAN page of the command editor: a hexadecimal payload the manager sends to
// a target host over TCP or UDP.

#include "cmdpagebase.h"

class IPAddressEdit;

class LanCmdWidget : public CmdPageBase
{
    Q_OBJECT
public:
    LanCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent = nullptr);

    void InitWidgetData() override;
    void SetCurrentCmdData(CenterCtrlCmd* cmd) override;
    bool GetCurrentCmdData(CenterCtrlCmd& cmd) override;
    void SetEnableCtl(bool enable) override;

    QLineEdit* cmdEdit() const { return _cmdEdit; }
    IPAddressEdit* ipEdit() const { return _desIPEdit; }
    QLineEdit* portEdit() const { return _portEdit; }
    CBanWheelComboBox* deviceBox() const { return _ctrlDev; }
    CBanWheelComboBox* protocolBox() const { return _protocolType; }

private:
    QLineEdit* _cmdEdit = nullptr;
    CBanWheelComboBox* _protocolType = nullptr;
    IPAddressEdit* _desIPEdit = nullptr;
    QLineEdit* _portEdit = nullptr;
};
