#pragma once
// Opens one network stream, reads its packets on one task and decodes its
// video on another, keeping a short queue of decoded frames for its owner.
// It converts no pixels and paints nothing; it only decides when the stream
// counts as broken (read error, end of stream, or no packet for the read
// time-out) and raises the error flag. Reopening is the owner's job.
// The tasks and the owner never poll: each waits on a condition of the one
// queue lock until another has made room or work for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

enum EM_STREAM_DECODE_TYPE {
    EMS_DECODE_AUTO = 0,
    EMS_DECODE_SOFTWARE = 1, // the video decoder was opened in software
    EMS_DECODE_FAILED = 2,   // the decoder opened but the stream reports no size
};

class CWebMediaDecoder
{
public:
    // Result of Init for an empty URL: nonzero, so callers take it as opened
    // and never retry a stream that has nothing to open.
    static constexpr int kEmptyUrlResult = static_cast<int>(0x80070057);

    CWebMediaDecoder() = default;
    ~CWebMediaDecoder();

    CWebMediaDecoder(const CWebMediaDecoder&) = delete;
    CWebMediaDecoder& operator=(const CWebMediaDecoder&) = delete;

    // 1: opened and the tasks run; 0: failed, error flag set (what was opened
    // stays open until UnInit); kEmptyUrlResult for an empty URL. Blocks
    // while the input opens; an abort request ends the wait.
    int Init(const std::string& url, int cacheTimeMs);
    // Stops and joins the tasks, frees the queues, closes decoders and input.
    void UnInit();
    // Why the last Init failed, in a few words ("Connection refused"); empty
    // after a successful one. For the owner's log line; on Init's thread only.
    const std::string& lastError() const { return m_lastError; }

    // The next decoded video frame, owned by the caller (av_frame_free), or null.
    AVFrame* GetVideoFrame();
    // Blocks until GetVideoFrame has a frame to hand out, the error flag is
    // set, the decoder is closed or aborted, or timeoutMs has passed. For the
    // owner's task.
    void waitForFrameOrError(int timeoutMs);
    // Frames decoded since the decoder was made, across reopens.
    uint64_t decodedFrames() const { return m_decodedFrames.load(std::memory_order_relaxed); }
    // Where the last open's time went, in milliseconds (for the benchmark):
    // the input's open (connection and RTSP set-up), the stream probe, and
    // from the probe's end to the first decoded frame; -1 for a step not
    // reached (yet).
    struct OpenTimes
    {
        int openMs = -1;
        int probeMs = -1;
        int firstFrameMs = -1;
    };
    OpenTimes lastOpenTimes() const { return {m_openMs.load(), m_probeMs.load(), m_firstFrameMs.load()}; }

    bool IsErrorOccur() const { return m_bErrorOccur.load(); }
    void setErrorOccur(bool error);
    bool IsCacheFinish() const;
    // Safe on any thread (a stream's readers ask while its task reopens).
    bool HasVideo() const { return m_bHasVideo.load(); }
    bool HasAudio() const { return m_bHasAudio.load(); }
    double GetFrameRate() const;
    unsigned GetTimeout() const { return readTimeoutMs() / 1000; }
    int64_t GetDuration() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Makes every blocking FFmpeg call of this decoder (open, probe, read)
    // return at once, now and in every later Init, so that its owner can
    // close it without waiting on a dead link. There is no way back.
    void requestAbort();
    bool abortRequested() const { return m_bAbort.load(); }

    // Called by FFmpeg on the blocking thread; nonzero aborts the call.
    int interruptCallback();

    // Time without a packet after which a stream counts as broken. Process-wide
    // so that tests can shorten it for every decoder they cause to be made.
    static void setReadTimeoutMs(unsigned timeoutMs);
    static unsigned readTimeoutMs();

    // Threads of FFmpeg's video decoder per stream (0: one per core). One by
    // default: it decodes a 1080p stream several times faster than real time
    // and needs neither the picture buffers nor the CPU that frame threading
    // adds per thread. Process-wide so that the benchmark can compare.
    static void setDecoderThreads(int threads);
    static int decoderThreads();

    // Stream URLs come from the manager, so only network protocols are opened.
    // Tests that play local files allow "file" as well; nothing else calls it.
    static void setAllowLocalFilesForTesting(bool allow);
    // The protocols an input may use, for every player's open options.
    static const char* protocolWhitelist();

private:
    int OpenVideoStreamSoftWare();
    int OpenAudioStream();
    void GetVideoSizeAndRate();
    int ReadProc();
    int VideoDecodeProc();
    bool ReceiveVideoFrame();
    // These two with m_queueMutex held.
    bool IsVideoPacketsEnough() const;
    bool frameReadyLocked() const;
    void resetGetStream();
    void flushQueues();
    // Sets a flag that a wait below tests, under the queue lock, and wakes
    // every waiter: a wake-up never falls between a waiter's test and its wait.
    void setAndWake(std::atomic<bool>& flag, bool value);

    AVFormatContext* m_pAVFormatContext = nullptr;
    int m_nVideoStreamIndex = -1;
    int m_nAudioStreamIndex = -1;
    AVCodecContext* m_pVideoCodecContext = nullptr;
    AVCodecContext* m_pAudioCodecContext = nullptr;
    // Written by Init on the owner's task, read by pictures' readers too.
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int64_t> m_frameTime{0}; // microseconds per frame
    // Set by a successful Init, cleared by UnInit before anything is freed.
    std::atomic<bool> m_bHasVideo{false};
    std::atomic<bool> m_bHasAudio{false};
    std::deque<AVPacket*> m_videoPacketList;
    int64_t m_videoPacketDuration = 0; // in the stream's time base
    std::deque<AVFrame*> m_videoFrameList;
    EM_STREAM_DECODE_TYPE m_emDecodeType = EMS_DECODE_AUTO;
    std::atomic<bool> m_bEnd{false};
    std::atomic<bool> m_bAbort{false};
    std::atomic<bool> m_bReadEOF{true};
    std::atomic<bool> m_bVideoDecodeEOF{true};
    std::future<int> m_readFuture;
    std::future<int> m_videoDecodeFuture;
    std::atomic<bool> m_bErrorOccur{false};
    std::atomic<uint64_t> m_decodedFrames{0};
    std::atomic<int> m_openMs{-1};
    std::atomic<int> m_probeMs{-1};
    std::atomic<int> m_firstFrameMs{-1};
    std::atomic<int64_t> m_probedAtMs{0}; // steady clock, when the probe ended
    // One lock over both queues and the flags that the waits test.
    mutable std::mutex m_queueMutex;
    std::condition_variable m_packetSpace; // the read task waits for room
    std::condition_variable m_decodeWork;  // the decode task waits for a packet and room
    std::condition_variable m_frameReady;  // the owner waits for a frame or an error
    std::string m_url;
    std::string m_lastError;
    double m_cacheTime = 0.0; // seconds
    std::atomic<bool> m_bCacheVideoFinish{false};
    std::atomic<bool> m_bFirstFrameGet{false};
    std::atomic<uint32_t> m_startTime{0}; // millisecond tick
    std::atomic<bool> m_bReadFrameBlock{false};
    std::atomic<bool> m_bTimedOut{false}; // the read time-out fired in this session
};
