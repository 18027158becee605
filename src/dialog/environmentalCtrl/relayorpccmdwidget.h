#pragma once
// Relay and PC-power page of the command editor: a device node's contact or
// power line switched off or on.

#include "cmdpagebase.h"

class RelayOrPcCmdWidget : public CmdPageBase
{
    Q_OBJECT
public:
    RelayOrPcCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent = nullptr);

    void InitWidgetData() override;
    void SetCurrentCmdData(CenterCtrlCmd* curData) override;
    bool GetCurrentCmdData(CenterCtrlCmd& cmdData) override;
    void SetEnableCtl(bool enable) override;

    CBanWheelComboBox* cmdBox() const { return _cmdBox; }

private:
    CBanWheelComboBox* _cmdBox = nullptr;
};
