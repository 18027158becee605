#pragma once
// One live stream: owns a decoder, reopens it at once when it breaks and
// then every reopen delay while reopening fails, and keeps the newest
// decoded frame. Pictures are made when a caller asks (GetVideo): the
// newest frame is converted and scaled once, straight to the caller's size;
// while callers keep asking, the decoding thread converts each new frame
// ahead at that size, off the painters' thread.

#include "player/WebMediaDecoder.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct AVFrame;
struct SwsContext;

struct SVideoStreamFormat
{
    int Width = 1920;
    int Height = 1080;
    float Fps = 30.0f;
};

enum EStreamInitStatus {
    ESIS_InitInvalid = -1,
    ESIS_Initing = 0,
    ESIS_InitFail = 1,
    ESIS_InitSuccess = 2,
};

class CWebMediaStream
{
public:
    // Starts opening url on a task of its own and returns at once.
    CWebMediaStream(const std::string& url, int timeCacheMs);
    // Waits for the stream's tasks; an open or read in progress is interrupted.
    // Never run it on the GUI or socket thread: see destroyLater.
    virtual ~CWebMediaStream();

    CWebMediaStream(const CWebMediaStream&) = delete;
    CWebMediaStream& operator=(const CWebMediaStream&) = delete;

    // A stream shared by its device and by readers in the middle of a paint.
    // Whoever lets go last, the stream is destroyed on a closer thread, so no
    // caller ever waits for a stream to close.
    static std::shared_ptr<CWebMediaStream> start(const std::string& url, int timeCacheMs);
    static void destroyLater(CWebMediaStream* stream);
    // Waits until every stream handed to a closer thread is destroyed, at
    // most timeoutMs; true when none is left. For the shutdown road and tests.
    static bool waitForClosedStreams(int timeoutMs);

    // 0 after replacing *image with the newest picture at image's size (the
    // source size for an empty image), in image's format when it is a 32-bit
    // RGBA or ARGB format, else 32-bit ARGB; format gets the source size and
    // frame rate. -1 when image is null or no picture exists yet; then
    // *image is left alone and format's size is 0.
    // Asking twice for the same frame at the same size returns a shared copy
    // of the same QImage (equal cacheKey), so painters can skip re-uploads.
    int GetVideo(QImage* image, SVideoStreamFormat& format);
    // Changes with every new frame, unique across streams (a replaced stream
    // never repeats its predecessor's number); 0 before the first frame.
    // Cheap: lets painters skip a repaint when nothing new came.
    uint64_t frameSerial();

    // Frames the decoder has decoded, across reopens (for the benchmark).
    uint64_t decodedFrames() const { return m_decoder.decodedFrames(); }
    const std::string& GetUrl() const { return m_url; }
    bool HasVideo() const { return m_decoder.HasVideo(); }
    bool HasAudio() const { return m_decoder.HasAudio(); }
    EStreamInitStatus initStatus() const { return m_initStatus.load(); }

    // Pause between failed reopens. Process-wide so that tests can shorten it.
    static void setReopenDelayMs(int delayMs);

private:
    void ThreadDecodeProc();
    void keepNewestFrame(AVFrame* frame);
    // On the decoding thread: converts the newest frame as GetVideo was last
    // asked, so that painters find it ready instead of converting on their
    // own thread.
    void prepareWanted();
    // With m_scaleMutex held: the newest frame at size (the source's when
    // empty) in imageFormat, from the cache when it holds that frame.
    int convertNewest(QSize size, QImage::Format imageFormat, SVideoStreamFormat* format, QImage* image);
    bool waitForEnd(int delayMs);

    std::atomic<EStreamInitStatus> m_initStatus{ESIS_InitInvalid};
    const std::string m_url;
    const int m_timeCache;
    std::atomic<bool> m_bEnd{false};
    std::mutex m_endMutex; // with m_endCondition: wakes the reopen pause at once
    std::condition_variable m_endCondition;
    std::thread m_thread; // opens, then keeps taking frames and reopening
    CWebMediaDecoder m_decoder;

    std::mutex m_mtxBitmap; // guards the four fields below
    AVFrame* m_pNewestFrame = nullptr;
    uint64_t m_frameSerial = 0;
    int64_t m_bitmapTs = 0; // milliseconds since the stream's start
    SVideoStreamFormat m_videoFormat;

    // Taken before m_mtxBitmap, never the other way round. Serialises
    // conversions, which run on the reader's thread.
    std::mutex m_scaleMutex;
    SwsContext* m_pVideoSwrctx = nullptr;
    QImage m_cachedImage;
    uint64_t m_cachedSerial = 0;
    QSize m_wantedSize; // as GetVideo was last asked
    QImage::Format m_wantedFormat = QImage::Format_Invalid;
    std::chrono::steady_clock::time_point m_wantedAt;
};
