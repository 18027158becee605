#include "player/cvideodevice.h"

#include "player/WebMediaStream.h"

CVideoDevice::CVideoDevice(long long signalID)
    : _signalID(signalID)
{
}

// Dropping the stream hands it to a closer thread (CWebMediaStream::start).
CVideoDevice::~CVideoDevice() = default;

bool CVideoDevice::openDevice(std::string mainUrl, std::string subUrl)
{
    _fileMainUrl = std::move(mainUrl);
    _fileSubUrl = std::move(subUrl);
    play(urlFor(_fileMainUrl, _fileSubUrl));
    return true;
}

void CVideoDevice::writeToDeviceBuffer(unsigned char* data, int width, int height)
{
    // Pictures are fetched with getFrame, never pushed.
    (void)data;
    (void)width;
    (void)height;
}

void CVideoDevice::SetUrlType(bool main)
{
    _mainChosen = main;
    play(urlFor(_fileMainUrl, _fileSubUrl));
}

std::string CVideoDevice::urlFor(const std::string& mainUrl, const std::string& subUrl) const
{
    return _mainChosen || subUrl.empty() ? mainUrl : subUrl;
}

void CVideoDevice::play(const std::string& url)
{
    // The new stream replaces the old one before the old one closes, and the
    // old one closes on a closer thread: callers holding a lock never wait.
    // It opens when a widget first asks for its picture: a preview that no
    // page shows costs no decoding.
    _stream = CWebMediaStream::start(url, kCacheTimeMs, CWebMediaStream::Start::WhenAsked);
}

bool CVideoDevice::getFrame(QImage* image) const
{
    SVideoStreamFormat format;
    return _stream && _stream->GetVideo(image, format) == 0;
}

std::string CVideoDevice::GetUrl() const
{
    return _stream ? _stream->GetUrl() : std::string();
}
