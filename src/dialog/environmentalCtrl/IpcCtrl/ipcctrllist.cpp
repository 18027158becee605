/*
 * Builds the camera control panel and turns its gestures into PTZ requests. A pad or zoom signal
 * reaches a slot that picks the axis and direction, send() has GetPTZMotionInfo() fill one request
 * from the slider and the current camera's account, and the job sends it without waiting. A short
 * press goes out as a single step; a hold starts a keep-moving request, which OnStopMoved() must
 * later end. Nothing about a gesture is stored here, so the buttons themselves must report the end
 * of every hold they announced.
 */
#include "ipcctrllist.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "core/onvifipcctrldata.h"
#include "ipccloudctrlbtn.h"
#include "job/ipconvifjob.h"
#include "specialroundbtn.h"
#include "ui/windowfill.h"

// The child widgets belong to this widget through Qt's parent link. The job has no parent and is
// deleted in the destructor; the camera data is only borrowed from the caller and must outlive the
// panel's use of it.
IpcCtrlList::IpcCtrlList(OnvifIpcCtrlData* onvifData, QWidget* parent)
    : QWidget(parent)
    , _moveSpeedSlider(new QSlider(Qt::Horizontal, this))
    , _zoomInBtn(new SpecialRoundBtn(this))
    , _zoomOutBtn(new SpecialRoundBtn(this))
    , _restoreBtn(new SpecialRoundBtn(this))
    , _cloudCtrlBtn(new IpcCloudCtrlBtn(this))
    , _ipcJob(new IpcOnvifJob())
    , _onvifData(onvifData)
{
    fillWindow(this, QColor(54, 58, 64));

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("ipcCtrlTitleBar"));
    titleBar->setFixedSize(200, 32);
    fillWindow(titleBar, QColor(54, 58, 64));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("操作列表"), titleBar);
    title->setFixedHeight(32);
    titleLayout->addWidget(title, 0, Qt::AlignVCenter);
    // The line is placed by hand, outside the layout, at y = 32, directly under the title bar of
    // height 32. A change to that height has to be made here too.
    auto* separator = new QFrame(this);
    separator->setGeometry(0, 32, 200, 1);
    separator->setStyleSheet(QStringLiteral("background-color: rgb(17,17,17);"));

    auto sectionLabel = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setFixedHeight(16);
        return label;
    };

    _cloudCtrlBtn->setFixedSize(160, 160);
    _moveSpeedSlider->setFixedHeight(36);
    _moveSpeedSlider->setRange(0, 100);
    // Neither arrow keys nor the wheel move the step.
    _moveSpeedSlider->setSingleStep(0);
    _moveSpeedSlider->setValue(0);

    _zoomOutBtn->SetRoundType(E_LEFT);
    _zoomOutBtn->SetIconPath(QStringLiteral(":/res/res/image/scale/zoom_out.svg"));
    _restoreBtn->SetRoundType(E_NO_ROUND);
    _restoreBtn->SetIconPath(QStringLiteral(":/res/res/image/scale/restore.svg"));
    _zoomInBtn->SetRoundType(E_RIGHT);
    _zoomInBtn->SetIconPath(QStringLiteral(":/res/res/image/scale/zoom_in.svg"));
    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(0, 0, 0, 0);
    // Three buttons of 60 plus two gaps of 1 make 182, which fits the 184 left when IpcCtrlWidget
    // fixes the panel at 200 and the layout takes 8 on either side.
    zoomRow->setSpacing(1);
    for (SpecialRoundBtn* button : {_zoomOutBtn, _restoreBtn, _zoomInBtn}) {
        button->setFixedSize(60, 28);
        zoomRow->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addSpacing(12);
    layout->addWidget(sectionLabel(tr("方向")));
    layout->addSpacing(8);
    layout->addWidget(_cloudCtrlBtn, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(sectionLabel(tr("移动幅度")));
    layout->addSpacing(8);
    layout->addWidget(_moveSpeedSlider);
    layout->addSpacing(12);
    layout->addWidget(sectionLabel(tr("缩放")));
    layout->addSpacing(8);
    layout->addLayout(zoomRow);
    layout->addStretch();

    // Restore listens to the plain clicked signal, so a hold on it has no continuous form. The
    // zoom buttons use SigClicked, whose flag separates a step from a hold, and need the stop
    // signal as its counterpart.
    connect(_restoreBtn, &QPushButton::clicked, this, &IpcCtrlList::OnRestore);
    connect(_zoomOutBtn, &SpecialRoundBtn::SigClicked, this, &IpcCtrlList::OnZoomOut);
    connect(_zoomInBtn, &SpecialRoundBtn::SigClicked, this, &IpcCtrlList::OnZoomIn);
    connect(_zoomOutBtn, &SpecialRoundBtn::SigStopLongPress, this, &IpcCtrlList::OnStopMoved);
    connect(_zoomInBtn, &SpecialRoundBtn::SigStopLongPress, this, &IpcCtrlList::OnStopMoved);
    connect(_moveSpeedSlider, &QSlider::valueChanged, this, &IpcCtrlList::OnMoveSpeedChanged);
    connect(_cloudCtrlBtn, &IpcCloudCtrlBtn::SigHorizonMoved, this, &IpcCtrlList::OnHorizonMoved);
    connect(_cloudCtrlBtn, &IpcCloudCtrlBtn::SigVerticalMoved, this, &IpcCtrlList::OnVerticalMoved);
    connect(_cloudCtrlBtn, &IpcCloudCtrlBtn::SigStopMoved, this, &IpcCtrlList::OnStopMoved);
}

IpcCtrlList::~IpcCtrlList()
{
    delete _ipcJob;
}

// QSlider clamps the value to the range set in the constructor, so 150 would end up as 100.
void IpcCtrlList::SetDefaultSteplen(int len)
{
    _moveSpeedSlider->setValue(len);
}

// Fills a request for one axis: the other axes stay at E_PTZ_NONE, so a tilt command carries
// neither pan nor zoom. The step and the account are read at this moment, so a slider change
// applies from the next command on. E_STOP ignores the value and clears status; the axis types
// leave status alone, and send() sets it for a hold.
void IpcCtrlList::GetPTZMotionInfo(sPTZMotionInfo& info, PTZType type, int value)
{
    _onvifData->GetCurAccountInfo(info.accountInfo);
    info.stepLength = _moveSpeedSlider->value();
    info.pan = E_PTZ_NONE;
    info.tilt = E_PTZ_NONE;
    info.zoom = E_PTZ_NONE;
    switch (type) {
    case E_ONVIF_PAN:
        info.pan = value;
        break;
    case E_ONVIF_TILT:
        info.tilt = value;
        break;
    case E_ONVIF_ZOOM:
        info.zoom = value;
        break;
    case E_STOP:
        info.status = false;
        break;
    }
}

// Sent without waiting: nobody reads the job's result (a refused step comes
// back through the page), and a stop must not queue behind its start's wait.
void IpcCtrlList::send(PTZType type, int value, bool isLongPress)
{
    sPTZMotionInfo info;
    GetPTZMotionInfo(info, type, value);
    // Status true marks the start of a continuous move; OnStopMoved() sends the same kind of
    // request with status false to end it.
    if (isLongPress) {
        info.status = true;
        (void)_ipcJob->SetKeepPtzMotion(info, false);
    } else {
        (void)_ipcJob->SetPtzMotion(info, false);
    }
}

void IpcCtrlList::OnZoomOut(bool isLongPress)
{
    send(E_ONVIF_ZOOM, E_RIGHT_UP, isLongPress);
}

void IpcCtrlList::OnZoomIn(bool isLongPress)
{
    send(E_ONVIF_ZOOM, E_LEFT_OR_DOWN, isLongPress);
}

// Needs only the account, since no axis, direction or step is involved.
void IpcCtrlList::OnRestore()
{
    sAccountPsw account;
    _onvifData->GetCurAccountInfo(account);
    (void)_ipcJob->RestoreMotionStep(account, false);
}

void IpcCtrlList::OnMoveSpeedChanged(int)
{
    // The step is read when a command is built.
}

void IpcCtrlList::OnHorizonMoved(EOnvifPTZ value, bool isLongPress)
{
    send(E_ONVIF_PAN, value, isLongPress);
}

void IpcCtrlList::OnVerticalMoved(EOnvifPTZ value, bool isLongPress)
{
    send(E_ONVIF_TILT, value, isLongPress);
}

// Shared by the pad and both zoom buttons. The request names no axis, so the slot need not know
// which move was running.
void IpcCtrlList::OnStopMoved()
{
    sPTZMotionInfo info;
    GetPTZMotionInfo(info, E_STOP, 0);
    (void)_ipcJob->SetKeepPtzMotion(info, false);
}
