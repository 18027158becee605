#pragma once
// A stream player that pushes pictures through a CDecoderDevice callback
// (packed 24-bit RGB at the stream's size) instead of keeping them to be
// fetched. The preview pipeline does not use it.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

struct AVCodecContext;
struct AVCodecParameters;
struct AVFormatContext;
struct AVPacket;
struct SwsContext;
class CDecoderDevice;

class CDecoder
{
public:
    CDecoder() = default;
    // Stops and joins both threads, then closes everything.
    ~CDecoder();

    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;

    int openFile(const std::string& path) { return openURL(path); }
    // 1 when the input and its video decoder are open and the threads run; 0 otherwise.
    int openURL(const std::string& path);
    void setVideoDeviceCallBack(CDecoderDevice* callBack) { m_pCallBack.store(callBack); }
    int findDecoder(AVCodecParameters* parameters);

    void threadRead();
    void threadDecoder();

    static int interruptCallback(void* opaque);

    // The packet list never holds more than this many packets.
    static constexpr size_t kMaxQueuedPackets = 8;

private:
    void close();

    std::atomic<CDecoderDevice*> m_pCallBack{nullptr};
    AVFormatContext* m_pCtx = nullptr;
    AVCodecContext* m_codec = nullptr;
    int m_audioStream = -1;
    int m_videoStream = -1;
    int64_t m_totalMs = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_width = 0;
    int m_height = 0;
    std::deque<AVPacket*> m_packs;
    SwsContext* vctx = nullptr;
    std::mutex m_mutex; // guards m_packs
    std::atomic<bool> m_stop{false};
    std::thread m_readThread;
    std::thread m_decodeThread;
};
