#pragma once
// Camera tab of the environmental-control page: the PTZ cameras the manager's
// scan reached (list with search), the selected camera's live picture and the
// PTZ panel. Owns the camera login asked for when the camera refuses its
// stored account.

#include <QWidget>

#include <cstdint>

class CGroupListHasDeleteWidget;
class CProgressDialog;
class IpcCtrlList;
class IpcCtrlSignalWidget;
class IpcOnvifJob;
class OnvifIpcCtrlData;
class OnvifIpcObserver;

class IpcCtrlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IpcCtrlWidget(QWidget* parent = nullptr);
    ~IpcCtrlWidget() override;

    bool GetWidgetData();
    void SetEnableCtl(bool enable);
    // The operator may steer cameras (the panel is enabled once one is chosen).
    bool isEditable() const;

    void StartProgressDlg(int maxTimeOut);
    void StopProgressDlg();

    CGroupListHasDeleteWidget* cameraList() const { return _ipcListWidget; }
    IpcCtrlSignalWidget* preview() const { return _signalRenderWidget; }
    IpcCtrlList* ptzPanel() const { return _ipcCtrlList; }
    OnvifIpcCtrlData* cameraData() const { return _onvifData; }

public slots:
    void OnSwitchCurIpc(int64_t ipcID);
    void OnvifIpcScanList();
    void OnResearchFinish(QString text);
    void OnResoreCurSlect();
    void OnCtrlFailed(int errorValue);
    void OnLoginResult(int errorValue);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CGroupListHasDeleteWidget* _ipcListWidget;
    IpcCtrlSignalWidget* _signalRenderWidget;
    IpcCtrlList* _ipcCtrlList;
    CProgressDialog* _progressDlg = nullptr;
    OnvifIpcCtrlData* _onvifData;
    IpcOnvifJob* _onvifJob;
    OnvifIpcObserver* _ipcObserver;
    // One camera login dialog at a time.
    bool _loginOpen = false;
};
