#include "player/WebMediaStream.h"

#include "core/urlredaction.h"
#include "logger/clogger.h"
#include "player/cavlogrouter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>

namespace {

// A stream that cannot open waits this long before its next try, twice as
// long after each further failure, up to the longest pause.
std::atomic<int> g_reopenDelayMs{2000};
std::atomic<int> g_maxReopenDelayMs{30000};
// Frame numbers are unique across streams: see frameSerial.
std::atomic<uint64_t> g_lastFrameSerial{0};

// Streams handed to closer threads and not yet destroyed. Never destroyed
// itself, so a closer still running at exit finds it.
struct ClosingStreams
{
    std::mutex mutex;
    std::condition_variable allClosed;
    int pending = 0;
};

ClosingStreams& closingStreams()
{
    static ClosingStreams* closing = new ClosingStreams;
    return *closing;
}

// The FFmpeg pixel format whose bytes are those of a QImage format, for the
// 32-bit formats a picture is converted into directly.
AVPixelFormat pixelFormatOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return AV_PIX_FMT_RGBA;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // 0xAARRGGBB in native byte order.
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;
    default:
        return AV_PIX_FMT_NONE;
    }
}

} // namespace

void CWebMediaStream::setReopenDelayMs(int delayMs)
{
    g_reopenDelayMs.store(delayMs);
}

void CWebMediaStream::setMaxReopenDelayMs(int delayMs)
{
    g_maxReopenDelayMs.store(delayMs);
}

CWebMediaStream::CWebMediaStream(const std::string& url, int timeCacheMs)
    : m_url(url)
    , m_timeCache(timeCacheMs)
{
    m_initStatus.store(ESIS_Initing);
    m_thread = std::thread(&CWebMediaStream::ThreadDecodeProc, this);
}

CWebMediaStream::~CWebMediaStream()
{
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_bEnd.store(true);
    }
    m_endCondition.notify_all();
    m_decoder.requestAbort();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_decoder.UnInit();
    sws_freeContext(m_pVideoSwrctx);
    av_frame_free(&m_pNewestFrame);
}

std::shared_ptr<CWebMediaStream> CWebMediaStream::start(const std::string& url, int timeCacheMs)
{
    return std::shared_ptr<CWebMediaStream>(new CWebMediaStream(url, timeCacheMs), &CWebMediaStream::destroyLater);
}

void CWebMediaStream::destroyLater(CWebMediaStream* stream)
{
    if (!stream) {
        return;
    }
    // Interrupt right away, so the closer's wait is short.
    stream->m_decoder.requestAbort();
    ClosingStreams& closing = closingStreams();
    {
        std::lock_guard<std::mutex> lock(closing.mutex);
        ++closing.pending;
    }
    std::thread([stream, &closing] {
        delete stream;
        std::lock_guard<std::mutex> lock(closing.mutex);
        if (--closing.pending == 0) {
            closing.allClosed.notify_all();
        }
    }).detach();
}

bool CWebMediaStream::waitForClosedStreams(int timeoutMs)
{
    ClosingStreams& closing = closingStreams();
    std::unique_lock<std::mutex> lock(closing.mutex);
    return closing.allClosed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return closing.pending == 0; });
}

bool CWebMediaStream::waitForEnd(int delayMs)
{
    std::unique_lock<std::mutex> lock(m_endMutex);
    return m_endCondition.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_bEnd.load(); });
}

void CWebMediaStream::ThreadDecodeProc()
{
    // FFmpeg and the decoder would describe every failed open again; the
    // lines below say once what changed.
    CAvLogRouter::TraceScope openMessagesAtTrace;
    bool firstOpen = true;
    bool failing = false;
    int delayMs = g_reopenDelayMs.load();
    // An abort (the stream is being handed to its closer) ends the waits below
    // for good: stop at once instead of spinning until the closer sets m_bEnd.
    while (!m_bEnd.load() && !m_decoder.abortRequested()) {
        if (firstOpen || m_decoder.IsErrorOccur()) {
            // Broken: reopen at once; after a failed open, wait a growing pause.
            if (!firstOpen) {
                m_decoder.UnInit();
            }
            const bool opened = m_decoder.Init(m_url, m_timeCache) != 0;
            if (firstOpen) {
                m_initStatus.store(opened ? ESIS_InitSuccess : ESIS_InitFail);
            }
            if (!opened) {
                // Closed right away: a dead camera holds no socket or decoder
                // through the pause. The error flag stays set for the next pass.
                m_decoder.UnInit();
                LOG_OUTPUT(failing ? 0 : 2, "%s---decoder IsErrorOccur with error code. %s; next try in %d ms",
                           redactUrl(m_url).c_str(), m_decoder.lastError().c_str(), delayMs);
                failing = true;
                firstOpen = false;
                if (waitForEnd(delayMs)) {
                    break;
                }
                delayMs = std::min(delayMs * 2, std::max(g_maxReopenDelayMs.load(), g_reopenDelayMs.load()));
                continue;
            }
            if (!firstOpen) {
                LOG_OUTPUT(2, "%s-----Init success.", redactUrl(m_url).c_str());
            }
            firstOpen = false;
            failing = false;
            delayMs = g_reopenDelayMs.load();
        }
        // Sleeps until a frame is decoded, the stream breaks or it is closed.
        m_decoder.waitForFrameOrError();
        // Only the newest frame is ever shown: older ones are dropped
        // unconverted. Before the cache fills only the first one comes out.
        AVFrame* newest = nullptr;
        while (AVFrame* frame = m_decoder.GetVideoFrame()) {
            av_frame_free(&newest);
            newest = frame;
        }
        if (newest) {
            keepNewestFrame(newest);
            convertAhead();
        }
    }
}

void CWebMediaStream::keepNewestFrame(AVFrame* frame)
{
    std::lock_guard<std::mutex> lock(m_mtxBitmap);
    av_frame_free(&m_pNewestFrame);
    m_pNewestFrame = frame;
    m_frameSerial = ++g_lastFrameSerial;
    m_bitmapTs = frame->pts;
    m_videoFormat.Width = frame->width;
    m_videoFormat.Height = frame->height;
}

uint64_t CWebMediaStream::frameSerial()
{
    std::lock_guard<std::mutex> lock(m_mtxBitmap);
    return m_frameSerial;
}

int CWebMediaStream::GetVideo(QImage* image, SVideoStreamFormat& format)
{
    if (!image) {
        return -1;
    }
    // Frames are converted once per frame and size, for a caller who asks:
    // here, or ahead on the reader's thread while the caller keeps asking.
    // Frames that nobody asks for are never converted.
    std::lock_guard<std::mutex> scaleLock(m_scaleMutex);
    m_askedSize = image->size();
    m_askedFormat = image->format();
    m_askedAt = std::chrono::steady_clock::now();
    return convertNewest(image->size(), image->format(), &format, image);
}

void CWebMediaStream::convertAhead()
{
    // Longer than a few render ticks: a preview that stops asking (hidden,
    // closed) stops costing conversions soon after.
    constexpr std::chrono::milliseconds kAskedRecentlyMs(500);
    std::unique_lock<std::mutex> scaleLock(m_scaleMutex, std::try_to_lock);
    if (!scaleLock.owns_lock()) {
        return; // a caller is converting right now
    }
    if (m_askedFormat == QImage::Format_Invalid || std::chrono::steady_clock::now() - m_askedAt > kAskedRecentlyMs) {
        return;
    }
    SVideoStreamFormat format;
    QImage picture; // the cache keeps it
    convertNewest(m_askedSize, m_askedFormat, &format, &picture);
}

int CWebMediaStream::convertNewest(QSize size, QImage::Format imageFormat, SVideoStreamFormat* format, QImage* image)
{
    // The picture's format: the caller's when it converts directly, else ARGB32.
    AVPixelFormat pixelFormat = pixelFormatOf(imageFormat);
    if (pixelFormat == AV_PIX_FMT_NONE) {
        imageFormat = QImage::Format_ARGB32;
        pixelFormat = pixelFormatOf(imageFormat);
    }

    AVFrame* frame = nullptr;
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtxBitmap);
        if (!m_pNewestFrame) {
            format->Width = 0;
            format->Height = 0;
            return -1;
        }
        m_videoFormat.Fps = static_cast<float>(m_decoder.GetFrameRate());
        *format = m_videoFormat;
        serial = m_frameSerial;
        if (size.isEmpty()) {
            size = QSize(m_pNewestFrame->width, m_pNewestFrame->height);
        }
        const bool cached = serial == m_cachedSerial && m_cachedImage.size() == size && m_cachedImage.format() == imageFormat;
        if (!cached) {
            // A reference, not a copy: the conversion runs without the lock.
            frame = av_frame_clone(m_pNewestFrame);
            if (!frame) {
                return -1;
            }
        }
    }
    if (!frame) {
        *image = m_cachedImage;
        return 0;
    }

    m_pVideoSwrctx = sws_getCachedContext(m_pVideoSwrctx, frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
                                          size.height(), pixelFormat, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    QImage picture(size, imageFormat);
    if (!m_pVideoSwrctx || picture.isNull()) {
        av_frame_free(&frame);
        return -1;
    }
    uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(m_pVideoSwrctx, frame->data, frame->linesize, 0, frame->height, planes, strides);
    av_frame_free(&frame);
    m_cachedImage = picture;
    m_cachedSerial = serial;
    *image = picture;
    return 0;
}
