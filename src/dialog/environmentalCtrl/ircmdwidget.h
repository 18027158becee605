#pragma once
// Infrared page of the command editor: a user code and a data code sent by a
// device node's infrared output.

#include "cmdpagebase.h"

class IrCmdWidget : public CmdPageBase
{
    Q_OBJECT
public:
    IrCmdWidget(CenterCtrlWidgetData* cmdData, QWidget* parent = nullptr);

    void InitWidgetData() override;
    void SetCurrentCmdData(CenterCtrlCmd* curData) override;
    bool GetCurrentCmdData(CenterCtrlCmd& cmdData) override;
    void SetEnableCtl(bool enable) override;

    QLineEdit* userCodeEdit() const { return _userCodeEdit; }
    QLineEdit* dataCodeEdit() const { return _dataCodeEdit; }

private:
    QLineEdit* _userCodeEdit = nullptr;
    QLineEdit* _dataCodeEdit = nullptr;
};
