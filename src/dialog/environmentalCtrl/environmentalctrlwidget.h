#pragma once
// Module page of central control: two tabs, the central-control commands and
// the camera pan/tilt/zoom control, each shown under the user's right. The
// module switcher drives it (SetModuleRights, then UpdateWidget).
//
// GUI thread only.

#include <QWidget>

class CTabButton;
class CenterCtrlWidget;
class IpcCtrlWidget;
class QStackedWidget;

class EnvironmentalCtrlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EnvironmentalCtrlWidget(QWidget* parent = nullptr);

    void UpdateWidget();
    void SetModuleRights();
    void SetEnableRights();
    void LoopSetVisibleRightToCur();

    int currentTab() const { return _tabFlag; }
    CTabButton* centerCtrlButton() const { return _centerCtrlBtn; }
    CTabButton* ipcCtrlButton() const { return _ipcCtrlBtn; }
    CenterCtrlWidget* centerCtrlWidget() const { return _centerCtrlWidget; }
    IpcCtrlWidget* ipcCtrlWidget() const { return _ipcCtrlWidget; }
    QStackedWidget* stackedWidget() const { return _stackedWidget; }

public slots:
    void Switch2CenterCtrl();
    void Switch2IpcCtrl();

private:
    bool tabChanged(int flag);
    void SetCurTabSel();
    void SetCurrentWidget();
    void switchTo(int flag);

    CTabButton* _ipcCtrlBtn = nullptr;
    CTabButton* _centerCtrlBtn = nullptr;
    QStackedWidget* _stackedWidget = nullptr;
    IpcCtrlWidget* _ipcCtrlWidget = nullptr;
    CenterCtrlWidget* _centerCtrlWidget = nullptr;
    int _tabFlag = 0;
};
