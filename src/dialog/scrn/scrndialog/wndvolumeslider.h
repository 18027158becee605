#pragma once
// The volume control of a window's signal, shown by the wall canvas under
// the window's title bar: a vertical slider with a value bubble beside its
// handle. A move made by the operator is sent at once, or on release while
// the handle is dragged; showing a signal's stored volume sends nothing.

#include "cprotocoldata.h"

#include <QWidget>

#include <memory>

class BubbleLabel;
class CSignalListWidgetJob;
class QSlider;

class WndVolumeSlider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 68;
    static constexpr int kHeightPx = 112;

    explicit WndVolumeSlider(QWidget* parent = nullptr);
    ~WndVolumeSlider() override;

    int GetVolumeWidth() const;
    void SetSignalInfo(const sSignalInfo& info);
    void SetValue(int value);
    int64_t signalID() const { return _signalInfo.signalID; }

    QSlider* slider() const { return _slider; }
    BubbleLabel* bubble() const { return _displayLabel; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void onValueChanged(int value);
    void placeBubble(int value);
    void sendVolume(int value);

    QSlider* _slider = nullptr;
    BubbleLabel* _displayLabel = nullptr;
    sSignalInfo _signalInfo;
    std::unique_ptr<CSignalListWidgetJob> _sendJob;
    bool _isSetting = false; // SetValue moves the slider: no send
    const int VERT_SPACE = 6;
    const int IMG_W_H = 16;
};
