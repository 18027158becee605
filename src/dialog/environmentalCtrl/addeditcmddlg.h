#pragma once
// Adds one central-control command or edits a stored one: name and
// connection type here, the fields of the type on one of four pages.
// OK checks, builds the record and saves it on the manager (waits up to
// 2000 ms).

#include "cprotocoldata.h"
#include "dialog/customUI/ccustomdialog.h"

#include <cstdint>

class CBanWheelComboBox;
class CenterCtrlWidgetData;
class CmdPageBase;
class IrCmdWidget;
class LanCmdWidget;
class LineEdit;
class QStackedWidget;
class RelayOrPcCmdWidget;
class RS232Or485CmdWidget;

class AddEditCmdDlg : public CCustomDialog
{
    Q_OBJECT
public:
    AddEditCmdDlg(CenterCtrlWidgetData* cmdData, QWidget* parent = nullptr);

    void InitWidgetData(int64_t cmdID);
    void SetEnableCtrl(bool enable);
    void onOK() override;
    void onCancel() override {}

    LineEdit* nameEdit() const { return _nameEdit; }
    CBanWheelComboBox* connectTypeBox() const { return _connectTypeComBox; }
    RS232Or485CmdWidget* serialPage() const { return _rs232Or485CmdWidget; }
    RelayOrPcCmdWidget* relayPage() const { return _relayOrPcCmdWidget; }
    LanCmdWidget* lanPage() const { return _lanCmdWidget; }
    IrCmdWidget* irPage() const { return _irCmdWidget; }
    CmdPageBase* currentPage() const;
    bool isTipsShown() const;
    const CenterCtrlCmd& currentCmd() const { return _curCtrlCmd; }

private slots:
    void OnConnectType(int index);
    void OnSetTipsVisible(bool visible);

private:
    void SetDefaultName(QString base);
    bool GetModuleData(CenterCtrlCmd& cmd);
    CmdPageBase* pageOfType(int cmdType) const;

    LineEdit* _nameEdit = nullptr;
    QStackedWidget* _stackedWidget = nullptr;
    CBanWheelComboBox* _connectTypeComBox = nullptr;
    RS232Or485CmdWidget* _rs232Or485CmdWidget = nullptr;
    RelayOrPcCmdWidget* _relayOrPcCmdWidget = nullptr;
    LanCmdWidget* _lanCmdWidget = nullptr;
    IrCmdWidget* _irCmdWidget = nullptr;
    const int LABEL_H = 24;
    const int EDIT_H = 28;
    const int LINE_EDIT_WIDTH = 300;
    CenterCtrlWidgetData* _cmdData;
    QString _defaultName;
    CenterCtrlCmd _curCtrlCmd;
    int _storedCmdType = 0; // the edited command's own type; 0 for a new one
    bool _tipsShown = false;
};
