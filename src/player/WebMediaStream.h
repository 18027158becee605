#pragma once
// One live stream: owns a decoder, reopens it at once when it breaks and,
// while reopening fails, again after a pause that doubles with each failure
// up to a longest pause. It logs one line when it starts failing and one when
// it plays again, not one per attempt. It keeps the newest decoded frame
// only; pictures are made when a caller asks (GetVideo): the newest frame is
// converted and scaled once per size, straight to the caller's size. Its
// thread sleeps on the decoder's condition until a frame or an error comes.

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

    // First pause after a failed open (2 s), doubled after each further
    // failure up to the longest pause (30 s). Process-wide so that tests can
    // shorten them.
    static void setReopenDelayMs(int delayMs);
    static void setMaxReopenDelayMs(int delayMs);

private:
    void ThreadDecodeProc();
    void keepNewestFrame(AVFrame* frame);
    // Converts the newest frame for a caller who asked recently; never waits.
    void convertAhead();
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
    // conversions (on the asking thread, or ahead on the reader's) and
    // guards the fields below.
    std::mutex m_scaleMutex;
    SwsContext* m_pVideoSwrctx = nullptr;
    QImage m_cachedImage;
    uint64_t m_cachedSerial = 0;
    // What the last caller asked for, and when (steady clock): while
    // somebody keeps asking, each new frame is converted ahead at that size
    // on the reader's thread, so that the asking (GUI) thread finds it ready.
    QSize m_askedSize;
    QImage::Format m_askedFormat = QImage::Format_Invalid;
    std::chrono::steady_clock::time_point m_askedAt;
};
