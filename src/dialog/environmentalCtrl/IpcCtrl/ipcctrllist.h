/*
 * Declares the panel that joins the pad, the slider and the zoom buttons to one job. The public
 * slots are the targets of the widgets' signals, and the accessors hand out the panel's own
 * widgets, which callers must not delete.
 */
#pragma once
// Right-hand column of the camera page: direction pad, step slider and the
// zoom row. Each gesture becomes one request about the selected camera; the
// manager drives the camera.

#include <QWidget>

#include "commonDefine.h"
#include "cprotocoldata.h"

class IpcCloudCtrlBtn;
class IpcOnvifJob;
class OnvifIpcCtrlData;
class QSlider;
class SpecialRoundBtn;

// Selects which field of sPTZMotionInfo receives the value; E_STOP fills no axis and clears the
// status instead.
enum PTZType { E_ONVIF_PAN = 0, E_ONVIF_TILT = 1, E_ONVIF_ZOOM = 2, E_STOP = 3 };

class IpcCtrlList : public QWidget
{
    Q_OBJECT
public:
    IpcCtrlList(OnvifIpcCtrlData* onvifData, QWidget* parent);
    ~IpcCtrlList() override;

    void SetDefaultSteplen(int len);
    void GetPTZMotionInfo(sPTZMotionInfo& info, PTZType type, int value);

    QSlider* stepSlider() const { return _moveSpeedSlider; }
    SpecialRoundBtn* zoomInButton() const { return _zoomInBtn; }
    SpecialRoundBtn* zoomOutButton() const { return _zoomOutBtn; }
    SpecialRoundBtn* restoreButton() const { return _restoreBtn; }
    IpcCloudCtrlBtn* directionPad() const { return _cloudCtrlBtn; }

public slots:
    void OnZoomOut(bool isLongPress);
    void OnRestore();
    void OnZoomIn(bool isLongPress);
    void OnMoveSpeedChanged(int value);
    void OnHorizonMoved(EOnvifPTZ value, bool isLongPress);
    void OnVerticalMoved(EOnvifPTZ value, bool isLongPress);
    void OnStopMoved();

private:
    void send(PTZType type, int value, bool isLongPress);

    QSlider* _moveSpeedSlider;
    SpecialRoundBtn* _zoomInBtn;
    SpecialRoundBtn* _zoomOutBtn;
    SpecialRoundBtn* _restoreBtn;
    IpcCloudCtrlBtn* _cloudCtrlBtn;
    // Owned: created in the constructor and deleted in the destructor.
    IpcOnvifJob* _ipcJob;
    // Borrowed: IpcCtrlWidget creates and deletes it.
    OnvifIpcCtrlData* _onvifData;
};
