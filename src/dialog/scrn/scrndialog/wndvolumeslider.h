#pragma once
// The volume slider of a window's signal, shown by the wall canvas under the
// window's title bar. For now it only shows the signal's volume and sends
// nothing; the full slider keeps this interface.

#include "cprotocoldata.h"

#include <QWidget>

class QSlider;

class WndVolumeSlider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 68;
    static constexpr int kHeightPx = 112;

    explicit WndVolumeSlider(QWidget* parent = nullptr);

    int GetVolumeWidth() const { return kWidthPx; }
    void SetSignalInfo(const sSignalInfo& info);
    int64_t signalID() const { return m_signalInfo.signalID; }

private:
    sSignalInfo m_signalInfo;
    QSlider* m_pSlider = nullptr;
};
