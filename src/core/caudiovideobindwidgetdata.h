#pragma once
// The audio/video-binding page: every encoder as an audio source, and every
// encoder as a video source with the audio source bound to it.
//
// A 13022 reply is written by CAudioVideoBindObserver on the socket thread;
// the page reads copies on the GUI thread under the one lock.

#include "cprotocoldata.h"

#include <QMutex>

#include <vector>

class CAudioVideoBindWidgetData
{
public:
    void deleteAllData();
    void addDeviceBasicInfo(const sDeviceBasicInfo& device);
    void setVideoBindInfo(const sAudioVideoBindInfo& binding);
    // A 13022 reply in one step: devices, then bindings.
    void replaceBindings(const sAudioVideoBindInfoList& reply);
    std::vector<sAudioVideoBindInfo> getAudioInfo() const;
    std::vector<sAudioVideoBindInfo> getVideoInfo() const;
    int getCount() const;

private:
    void addDeviceLocked(const sDeviceBasicInfo& device);
    void bindLocked(const sAudioVideoBindInfo& binding);

    mutable QMutex m_mutex;
    std::vector<sAudioVideoBindInfo> m_vAudioInfo;
    std::vector<sAudioVideoBindInfo> m_vVideoBindInfo;
};
