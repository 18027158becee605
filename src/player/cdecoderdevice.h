#pragma once
// Where a player delivers its pictures through a callback. The preview
// pipeline keeps pictures to be fetched instead, so its device leaves the
// callback empty; the callback players write into it.

#include <string>

class CDecoderDevice
{
public:
    virtual ~CDecoderDevice() = default;
    // Starts playing: the sub URL when there is one, else the main URL.
    virtual bool openDevice(std::string mainUrl, std::string subUrl) = 0;
    // One picture of width x height pixels, packed as the player documents.
    virtual void writeToDeviceBuffer(unsigned char* data, int width, int height) = 0;
};
