#pragma once
// The frame store: at most one video device per signal or camera id. Widgets
// never touch streams; when they paint they ask getImage for the newest
// picture of their signal, at the size of the image they pass in. A device's
// stream decodes only while widgets ask for its picture or its serial (see
// CWebMediaStream): an open preview that no page shows costs nothing.

#include <QImage>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CVideoDevice;
class CWebMediaStream;

class CFrame
{
public:
    static CFrame* getInstance();

    // Ids below 1 are ignored by every operation.
    // Opens a device for the id with the stores' URLs unless one exists; an
    // existing camera device whose data changed is reopened on its new URLs.
    void addSignal(long long signalID);
    // Takes the id's device out; its stream closes on a closer thread.
    void deleteSignal(long long signalID);
    // Plays the id's main (true) or sub stream; the old one closes off-thread.
    void SetUrlType(long long signalID, bool main);
    // The newest picture scaled to *image's size; false, *image untouched,
    // without a device or a picture. Never converts under the store's lock.
    // Counts as showing the preview (it opens, or keeps, its stream).
    bool getImage(long long signalID, QImage* image);
    // Changes whenever the id's newest picture does; 0 without a device or
    // a picture. Painters compare it to skip repaints; a painter asks only
    // while it is shown, since asking counts as showing the preview.
    quint64 frameSerial(long long signalID);
    std::vector<long long> getAllRenderSignal() const;
    // The id's running stream, shared; null without a device. For the
    // benchmarks, which read its counters without asking for pictures.
    std::shared_ptr<CWebMediaStream> stream(long long signalID) const;
    // The URL the id's device plays; empty without a device.
    std::string GetSignalUrl(long long signalID) const;
    // The URL the id's device would choose now from these URLs (it keeps an
    // operator's choice of the main stream); empty without a device.
    std::string GetWantedUrl(long long signalID, const std::string& mainUrl, const std::string& subUrl) const;

    // Shutdown: closes every device and waits for their streams, at most
    // timeoutMs. True when every stream is closed.
    bool closeAll(int timeoutMs);

    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

private:
    CFrame();
    ~CFrame() = delete; // process-wide, never destroyed

    CVideoDevice* findLocked(long long signalID) const;

    std::vector<std::unique_ptr<CVideoDevice>> m_decoderList; // in order of creation
    // The same devices by id: painters look theirs up every tick, and an
    // installation may hold thousands.
    std::unordered_map<long long, CVideoDevice*> m_byId;
    mutable std::mutex m_mutex; // the registry and every device reached through it
};
