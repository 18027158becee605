/*
 * Turns slider moves into volume commands for one signal and keeps the percentage bubble level
 * with the handle. SetSignalInfo has to supply a signal first, as sendVolume drops values while
 * the signal ID is 0. Changes made by code and by the operator both arrive in onValueChanged, and
 * _isSetting tells them apart.
 */
#include "dialog/scrn/scrndialog/wndvolumeslider.h"

#include <QHBoxLayout>
#include <QSlider>

#include "job/csignallistwidgetjob.h"
#include "logger/clogger.h"
#include "ui/bubblelabel.h"
#include "ui/windowfill.h"

WndVolumeSlider::WndVolumeSlider(QWidget* parent)
    : QWidget(parent)
    , _sendJob(std::make_unique<CSignalListWidgetJob>())
{
    setObjectName(QStringLiteral("WndVolumeSlider"));
    fillWindow(this, Qt::transparent);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _slider = new QSlider(Qt::Vertical, this);
    _slider->setObjectName(QStringLiteral("vertSlider"));
    _slider->setFixedSize(24, 112);
    _slider->setRange(0, 100);
    layout->addWidget(_slider);
    layout->addStretch();

    _displayLabel = new BubbleLabel(this);
    _displayLabel->setFixedSize(40, 20);
    placeBubble(_slider->value());

    connect(_slider, &QSlider::valueChanged, this, &WndVolumeSlider::onValueChanged);
    connect(_slider, &QSlider::sliderReleased, this, [this] { sendVolume(_slider->value()); });
}

// Defaulted here, where CSignalListWidgetJob is a complete type, as the unique_ptr member needs to
// delete it.
WndVolumeSlider::~WndVolumeSlider() = default;

int WndVolumeSlider::GetVolumeWidth() const
{
    return _slider->width();
}

void WndVolumeSlider::SetSignalInfo(const sSignalInfo& info)
{
    _signalInfo = info;
    // Only full control of the signal lets the operator change its volume.
    setEnabled(info.right == e_all_right);
    SetValue(info.volume);
}

void WndVolumeSlider::SetValue(int value)
{
    // Showing a stored volume is not an operator's change: nothing is sent.
    _isSetting = true;
    _slider->setValue(value);
    _isSetting = false;
    // The slider emits no valueChanged when the value stays the same, so the bubble is placed here
    // too, from the value clamped to 0 to 100.
    placeBubble(_slider->value());
}

void WndVolumeSlider::onValueChanged(int value)
{
    placeBubble(value);
    // During a drag only the bubble follows; the sliderReleased connection sends the final value
    // once.
    if (!_isSetting && !_slider->isSliderDown())
        sendVolume(value);
}

void WndVolumeSlider::placeBubble(int value)
{
    _displayLabel->setText(QStringLiteral("%1%").arg(value));
    const int span = _slider->maximum() - _slider->minimum();
    // The handle travels 112 - 2 * 6 - 16 = 84 pixels, so the 20 pixel high bubble sits at y 4 for
    // 100, 46 for 50 and 88 for 0.
    const int travel = _slider->height() - 2 * VERT_SPACE - IMG_W_H;
    const int y = int(VERT_SPACE + IMG_W_H / 2.0 - _displayLabel->height() / 2.0
                      + (span > 0 ? (travel * (_slider->maximum() - value)) / span : 0));
    _displayLabel->move(_slider->geometry().right() + 1 + 4, y);
}

void WndVolumeSlider::sendVolume(int value)
{
    if (_signalInfo.signalID == 0)
        return;
    _sendJob->setSignalVolume(_signalInfo.signalID, value);
    LOG_OUTPUT(2, "Volume_Changed signalID: %lld, volume: %d", (long long)_signalInfo.signalID, value);
}

void WndVolumeSlider::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The signal store learns the volumes that were sent from the next list.
    (void)_sendJob->getSigSrcGroupInfo(false);
}
