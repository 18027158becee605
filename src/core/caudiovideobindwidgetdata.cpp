/*
 * Keeps two lists in step: a device adds one entry to the audio list and one to the video list,
 * and a binding writes its audio source into the matching video entry. The public methods take the
 * mutex; the Locked helpers expect it to be held already.
 */
#include "core/caudiovideobindwidgetdata.h"

void CAudioVideoBindWidgetData::deleteAllData()
{
    QMutexLocker lock(&m_mutex);
    m_vAudioInfo.clear();
    m_vVideoBindInfo.clear();
}

void CAudioVideoBindWidgetData::addDeviceLocked(const sDeviceBasicInfo& device)
{
    sAudioVideoBindInfo audio;
    audio.audioEncoderID = device.id;
    audio.audioEncoderIP = device.ip;
    m_vAudioInfo.push_back(audio);
    sAudioVideoBindInfo video;
    video.videoEncoderID = device.id;
    video.videoEncoderIP = device.ip;
    m_vVideoBindInfo.push_back(video);
}

void CAudioVideoBindWidgetData::bindLocked(const sAudioVideoBindInfo& binding)
{
    // Without a match nothing changes, so devices must be added before their bindings. An encoder
    // listed twice gets the binding in both entries.
    for (sAudioVideoBindInfo& video : m_vVideoBindInfo) {
        if (video.videoEncoderID == binding.videoEncoderID) {
            video.audioEncoderID = binding.audioEncoderID;
            video.audioEncoderIP = binding.audioEncoderIP;
        }
    }
}

void CAudioVideoBindWidgetData::addDeviceBasicInfo(const sDeviceBasicInfo& device)
{
    QMutexLocker lock(&m_mutex);
    addDeviceLocked(device);
}

void CAudioVideoBindWidgetData::setVideoBindInfo(const sAudioVideoBindInfo& binding)
{
    QMutexLocker lock(&m_mutex);
    bindLocked(binding);
}

void CAudioVideoBindWidgetData::replaceBindings(const sAudioVideoBindInfoList& reply)
{
    // Held from clearing to the last binding, so a reader gets the old lists or the new ones, not
    // a half-filled mix. The public add and bind methods would lock this non-recursive mutex a
    // second time.
    QMutexLocker lock(&m_mutex);
    m_vAudioInfo.clear();
    m_vVideoBindInfo.clear();
    for (const sDeviceBasicInfo& device : reply.vDeviceBsInfo)
        addDeviceLocked(device);
    for (const sAudioVideoBindInfo& binding : reply.vAudioVideoBind)
        bindLocked(binding);
}

std::vector<sAudioVideoBindInfo> CAudioVideoBindWidgetData::getAudioInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_vAudioInfo;
}

std::vector<sAudioVideoBindInfo> CAudioVideoBindWidgetData::getVideoInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_vVideoBindInfo;
}

int CAudioVideoBindWidgetData::getCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_vAudioInfo.size());
}
