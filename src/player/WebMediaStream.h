#pragma once
// One live stream: owns a decoder, reopens it at once when it breaks and,
// while reopening fails, again after a pause that doubles with each failure
// up to a longest pause. It logs one line when it starts failing and one when
// it plays again, not one per attempt.
//
// It decodes only while somebody looks: asking for a picture or for the
// frame serial counts as looking. A stream nobody asked for within the idle
// time closes its decoder and its session and ends its thread (it holds no
// thread, socket or frame then); the next ask opens it again, and its first
// picture comes with the source's next key frame.
//
// Pictures are converted once per frame and size, on the stream's own thread:
// every size asked within the last half second (a few at most) is converted
// ahead as each frame comes, so an asking (GUI) thread only picks up a ready
// picture. Only the very first ask at a new size, which finds nothing ready,
// converts on the asking thread.

#include "player/WebMediaDecoder.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    enum class Start {
        Now,       // opens at once, as if asked
        WhenAsked, // opens at the first ask (a preview nobody shows yet)
    };

    CWebMediaStream(const std::string& url, int timeCacheMs, Start start = Start::Now);
    // Waits for the stream's thread; an open or read in progress is interrupted.
    // Never run it on the GUI or socket thread: see destroyLater.
    virtual ~CWebMediaStream();

    CWebMediaStream(const CWebMediaStream&) = delete;
    CWebMediaStream& operator=(const CWebMediaStream&) = delete;

    // A stream shared by its device and by readers in the middle of a paint.
    // Whoever lets go last, a stream that still runs is destroyed on a closer
    // thread, so no caller ever waits for a stream to close.
    static std::shared_ptr<CWebMediaStream> start(const std::string& url, int timeCacheMs, Start start = Start::Now);
    static void destroyLater(CWebMediaStream* stream);
    // Waits until every stream handed to a closer thread is destroyed, at
    // most timeoutMs; true when none is left. For the shutdown road and tests.
    static bool waitForClosedStreams(int timeoutMs);

    // 0 after replacing *image with the newest ready picture at image's size
    // (the source size for an empty image), in image's format when it is a
    // 32-bit RGBA or ARGB format, else 32-bit ARGB; format gets the source
    // size and frame rate. -1 when image is null or no picture exists yet;
    // then *image is left alone and format's size is 0. Counts as an ask.
    // Asking twice for the same frame at the same size returns a shared copy
    // of the same QImage (equal cacheKey), so painters can skip re-uploads.
    int GetVideo(QImage* image, SVideoStreamFormat& format);
    // Changes once every size asked recently is ready for a new frame; unique
    // across streams (a replaced stream never repeats its predecessor's
    // number); 0 before the first frame. Cheap, and counts as an ask: a
    // shown painter calls it every tick to learn whether to repaint.
    uint64_t frameSerial();

    // Frames the decoder has decoded, across reopens (for the benchmark).
    uint64_t decodedFrames() const { return m_decoder.decodedFrames(); }
    // Where the time of the last open went (for the benchmark).
    CWebMediaDecoder::OpenTimes lastOpenTimes() const { return m_decoder.lastOpenTimes(); }
    // The newest frame's serial, without counting as an ask (for the
    // benchmark, which must not keep an unshown stream open).
    uint64_t readySerial() const { return m_readySerial.load(); }
    // Conversions made on an asking thread, and ahead on the stream's own.
    uint64_t askerConversions() const { return m_askerConversions.load(); }
    uint64_t aheadConversions() const { return m_aheadConversions.load(); }
    // The stream's thread runs (opening, playing or waiting to reopen).
    bool isRunning() const { return m_threadAlive.load(); }
    const std::string& GetUrl() const { return m_url; }
    bool HasVideo() const { return m_decoder.HasVideo(); }
    bool HasAudio() const { return m_decoder.HasAudio(); }
    EStreamInitStatus initStatus() const { return m_initStatus.load(); }

    // First pause after a failed open (2 s), doubled after each further
    // failure up to the longest pause (30 s). Process-wide so that tests can
    // shorten them.
    static void setReopenDelayMs(int delayMs);
    static void setMaxReopenDelayMs(int delayMs);
    // Time without an ask after which a stream closes (3 s); process-wide so
    // that tests can shorten it.
    static void setIdleAfterMs(int idleMs);
    static int idleAfterMs();

    // Sizes kept ready at once; a further size replaces the one asked least
    // recently.
    static constexpr int kMaxReadySizes = 4;

private:
    // A size somebody asked for recently, and its newest ready picture.
    struct ReadyPicture
    {
        QSize size; // empty: the source's size
        QImage::Format format = QImage::Format_Invalid;
        std::chrono::steady_clock::time_point askedAt;
        QImage image;
        uint64_t serial = 0;
        SVideoStreamFormat source;
    };
    using SizeKey = std::pair<std::pair<int, int>, int>; // width, height, format

    void ask();
    void run();
    // One pass of the thread: opens or reopens when needed, then takes the
    // newest frame. False when the stream should stop (closed or idle).
    bool playOnce();
    bool idle() const;
    void goIdle();
    void keepNewestFrame(AVFrame* frame);
    // Converts frame, on this thread, at every size asked recently, then
    // publishes its serial.
    void convertAhead(const AVFrame* frame, uint64_t serial);
    bool waitForEnd(int delayMs);

    std::atomic<EStreamInitStatus> m_initStatus{ESIS_InitInvalid};
    const std::string m_url;
    const int m_timeCache;
    std::atomic<bool> m_bEnd{false};
    std::mutex m_endMutex; // with m_endCondition: wakes the reopen pause at once
    std::condition_variable m_endCondition;
    CWebMediaDecoder m_decoder;

    // Starting and ending the thread. An ask starts it when it does not run;
    // the thread, before it ends for idleness, clears m_threadAlive and then
    // looks at the last ask once more, so an ask is never missed.
    std::mutex m_runMutex;
    std::thread m_thread; // opens, then keeps taking frames and reopening
    std::atomic<bool> m_threadAlive{false};
    std::atomic<int64_t> m_lastAskMs; // steady clock

    // Only the running thread touches these.
    bool m_openNeeded = true;
    bool m_firstOpen = true;
    bool m_failing = false;
    int m_delayMs = 0;
    std::map<SizeKey, SwsContext*> m_scalers;

    std::mutex m_mtxBitmap; // guards the three fields below
    AVFrame* m_pNewestFrame = nullptr;
    uint64_t m_frameSerial = 0;
    int64_t m_bitmapTs = 0; // milliseconds since the stream's start

    // The serial of the newest frame whose pictures are ready.
    std::atomic<uint64_t> m_readySerial{0};

    // Held only to look up or store a picture, never while converting.
    std::mutex m_picturesMutex;
    std::vector<ReadyPicture> m_pictures;

    std::atomic<uint64_t> m_askerConversions{0};
    std::atomic<uint64_t> m_aheadConversions{0};
};
