/*
 * Keeps one preview device per id in two containers that change together under m_mutex:
 * m_decoderList owns the devices in order of creation, and m_byId finds the same devices quickly.
 * Calls that need pictures or serials copy the stream's shared pointer under the lock and use it
 * after unlocking, so deleting the device meanwhile can't pull the stream away from them. An id
 * without a device gives false, zero, null or an empty string.
 */
#include "player/cframe.h"

#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "player/WebMediaStream.h"
#include "player/cvideodevice.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

CFrame::CFrame()
{
    // Runs once, from the first getInstance call, so libavformat's network setup precedes every
    // stream opened through this store.
    avformat_network_init();
}

CFrame* CFrame::getInstance()
{
    static CFrame* instance = new CFrame;
    return instance;
}

// The caller must hold m_mutex, which isn't recursive, so locking again here would deadlock. The
// pointer is good only while that lock is held, since deleteSignal may then destroy the device.
CVideoDevice* CFrame::findLocked(long long signalID) const
{
    const auto it = m_byId.find(signalID);
    return it == m_byId.end() ? nullptr : it->second;
}

// Lookup and insertion share one lock, so two callers adding the same id at once can't create two
// devices.
void CFrame::addSignal(long long signalID)
{
    if (signalID < 1) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    CIpcSignalSource* cameras = CIpcSignalSource::getInstance();
    // An existing input device is left as it is; deleting and adding the id gives it a new URL.
    if (CVideoDevice* device = findLocked(signalID)) {
        // Read and reset in one step, so a newer camera edit is never lost.
        if (cameras->takeIpcChangeInfo(signalID)) {
            device->openDevice(cameras->GetMainStreamURL(signalID), cameras->GetSubStreamURL(signalID));
        }
        return;
    }
    CSignalSource* inputs = CSignalSource::getInstance();
    std::string mainUrl = inputs->getStreamURL(signalID);
    std::string subUrl;
    // The input store is asked first, and an empty URL from it selects the camera path. A known
    // input that is offline gets no device.
    if (mainUrl.empty()) {
        // Not an input: a camera, which has no online state.
        mainUrl = cameras->GetMainStreamURL(signalID);
        subUrl = cameras->GetSubStreamURL(signalID);
    } else if (!inputs->getSignalIsOnline(signalID)) {
        return;
    }
    // Neither store has a URL. Nothing is registered, so a later addSignal for the id tries again.
    if (mainUrl.empty()) {
        return;
    }
    auto device = std::make_unique<CVideoDevice>(signalID);
    device->openDevice(mainUrl, subUrl);
    // The raw pointer goes into the map first, because the move on the next line empties device.
    m_byId.emplace(signalID, device.get());
    m_decoderList.push_back(std::move(device));
}

void CFrame::deleteSignal(long long signalID)
{
    if (signalID < 1) {
        return;
    }
    // Declared outside the locked block so that the device is destroyed after the mutex is
    // released.
    std::unique_ptr<CVideoDevice> device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_decoderList.begin(), m_decoderList.end(),
                               [signalID](const auto& d) { return d->getSignalID() == signalID; });
        if (it == m_decoderList.end()) {
            return;
        }
        // Moved out before the erase, which would otherwise destroy the device under the lock.
        device = std::move(*it);
        m_decoderList.erase(it);
        m_byId.erase(signalID);
    }
    // Dropping the device hands its stream to a closer thread.
}

void CFrame::SetUrlType(long long signalID, bool main)
{
    if (signalID < 1) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (CVideoDevice* device = findLocked(signalID)) {
        device->SetUrlType(main);
    }
}

bool CFrame::getImage(long long signalID, QImage* image)
{
    if (signalID < 1 || !image) {
        return false;
    }
    std::shared_ptr<CWebMediaStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (CVideoDevice* device = findLocked(signalID)) {
            stream = device->stream();
        }
    }
    // Fetched without the registry lock: other paints and the observers
    // never wait for a picture.
    SVideoStreamFormat format;
    // GetVideo reports success as 0; a missing stream gives false before any call.
    return stream && stream->GetVideo(image, format) == 0;
}

quint64 CFrame::frameSerial(long long signalID)
{
    if (signalID < 1) {
        return 0;
    }
    std::shared_ptr<CWebMediaStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (CVideoDevice* device = findLocked(signalID)) {
            stream = device->stream();
        }
    }
    return stream ? stream->frameSerial() : 0;
}

std::shared_ptr<CWebMediaStream> CFrame::stream(long long signalID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const CVideoDevice* device = signalID < 1 ? nullptr : findLocked(signalID);
    return device ? device->stream() : nullptr;
}

std::vector<long long> CFrame::getAllRenderSignal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<long long> ids;
    ids.reserve(m_decoderList.size());
    for (const auto& device : m_decoderList) {
        ids.push_back(device->getSignalID());
    }
    return ids;
}

std::string CFrame::GetSignalUrl(long long signalID) const
{
    if (signalID < 1) {
        return std::string();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const CVideoDevice* device = findLocked(signalID);
    return device ? device->GetUrl() : std::string();
}

std::string CFrame::GetWantedUrl(long long signalID, const std::string& mainUrl, const std::string& subUrl) const
{
    if (signalID < 1) {
        return std::string();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const CVideoDevice* device = findLocked(signalID);
    return device ? device->urlFor(mainUrl, subUrl) : std::string();
}

bool CFrame::closeAll(int timeoutMs)
{
    std::vector<std::unique_ptr<CVideoDevice>> devices;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the registry in one short step and leaves the devices to be destroyed
        // without the lock.
        devices.swap(m_decoderList);
        m_byId.clear();
    }
    // Must come before the wait, since dropping the devices is what sends their streams to be
    // closed.
    devices.clear();
    return CWebMediaStream::waitForClosedStreams(timeoutMs);
}
