#pragma once
// The preview of one signal or camera: the stream it plays and the URLs it
// chooses from (a camera's main and sub stream; an input has only a main one).

#include "player/cdecoderdevice.h"

#include <QImage>

#include <memory>
#include <string>

class CWebMediaStream;

class CVideoDevice : public CDecoderDevice
{
public:
    explicit CVideoDevice(long long signalID);
    ~CVideoDevice() override;

    // Stores both URLs and plays the one chosen (see urlFor); the old stream
    // is closed on a closer thread. Always true.
    bool openDevice(std::string mainUrl, std::string subUrl) override;
    void writeToDeviceBuffer(unsigned char* data, int width, int height) override;

    // Plays the main stream when main is true, else the sub stream (the main
    // one for a device without a sub stream). The old stream closes off-thread.
    void SetUrlType(bool main);

    // The URL this device would play for the given URLs: it keeps the
    // operator's choice of the main stream, else prefers the sub stream.
    std::string urlFor(const std::string& mainUrl, const std::string& subUrl) const;

    // The running stream, shared: callers may use it without any lock held.
    std::shared_ptr<CWebMediaStream> stream() const { return _stream; }
    bool getFrame(QImage* image) const;
    std::string GetUrl() const;
    long long getSignalID() const { return _signalID; }

    static constexpr int kCacheTimeMs = 100;

private:
    void play(const std::string& url);

    std::shared_ptr<CWebMediaStream> _stream;
    std::string _fileMainUrl;
    std::string _fileSubUrl;
    const long long _signalID;
    bool _mainChosen = false; // the operator asked for the main stream
};
