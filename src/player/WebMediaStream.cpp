#include "player/WebMediaStream.h"

#include "core/urlredaction.h"
#include "logger/clogger.h"
#include "player/cavlogrouter.h"
#include "player/previewthread.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace {

// A stream that cannot open waits this long before its next try, twice as
// long after each further failure, up to the longest pause.
std::atomic<int> g_reopenDelayMs{2000};
std::atomic<int> g_maxReopenDelayMs{30000};
std::atomic<int> g_idleAfterMs{3000};
// A size not asked for this long is no longer converted ahead: longer than a
// few render ticks, so a preview that stops asking (hidden, closed, resized)
// stops costing conversions soon after.
constexpr std::chrono::milliseconds kAskedRecently(500);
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

// The format a picture is made in: the caller's when it converts directly.
QImage::Format pictureFormat(QImage::Format asked)
{
    return pixelFormatOf(asked) == AV_PIX_FMT_NONE ? QImage::Format_ARGB32 : asked;
}

// frame as a new picture of size (the frame's own when empty) in format
// (one pictureFormat gives); null when the scaler or the picture cannot be made.
//
// A scaled picture of odd width is converted one column wider and shows all
// but that column (its lines keep the wider stride): swscale leaves its fast
// paths for an odd destination width, which made a 667 x 375 picture of a
// 1080p frame cost 2.5 ms instead of 0.6 ms. The content moves left by less
// than a pixel (at most one at the right edge, where the last pixel's worth of
// the source is cut), well within what the fast bilinear scaler itself blurs.
QImage convertFrame(SwsContext** scaler, const AVFrame* frame, QSize size, QImage::Format format)
{
    if (size.isEmpty()) {
        size = QSize(frame->width, frame->height);
    }
    const int convertedWidth = size.width() % 2 != 0 && size.width() != frame->width ? size.width() + 1 : size.width();
    *scaler = sws_getCachedContext(*scaler, frame->width, frame->height, AVPixelFormat(frame->format), convertedWidth,
                                   size.height(), pixelFormatOf(format), SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (!*scaler) {
        return QImage();
    }
    QImage picture;
    if (convertedWidth == size.width()) {
        picture = QImage(size, format);
    } else {
        // Every format converted into has 4 bytes a pixel.
        const qsizetype bytesPerLine = qsizetype(convertedWidth) * 4;
        auto* data = static_cast<uchar*>(std::malloc(size_t(bytesPerLine) * size_t(size.height())));
        if (data) {
            picture = QImage(data, size.width(), size.height(), bytesPerLine, format, [](void* p) { std::free(p); }, data);
            if (picture.isNull()) {
                std::free(data);
            }
        }
    }
    if (picture.isNull()) {
        return QImage();
    }
    uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    sws_scale(*scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    return picture;
}

int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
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

void CWebMediaStream::setIdleAfterMs(int idleMs)
{
    g_idleAfterMs.store(idleMs);
}

int CWebMediaStream::idleAfterMs()
{
    return g_idleAfterMs.load();
}

CWebMediaStream::CWebMediaStream(const std::string& url, int timeCacheMs, Start start)
    : m_url(url)
    , m_timeCache(timeCacheMs)
    , m_lastAskMs(std::numeric_limits<int64_t>::min() / 2)
    , m_delayMs(g_reopenDelayMs.load())
{
    m_initStatus.store(ESIS_Initing);
    if (start == Start::Now) {
        ask();
    }
}

CWebMediaStream::~CWebMediaStream()
{
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_bEnd.store(true);
    }
    m_endCondition.notify_all();
    m_decoder.requestAbort();
    std::thread thread;
    {
        // No ask starts a thread from here on (m_bEnd is set).
        std::lock_guard<std::mutex> lock(m_runMutex);
        thread = std::move(m_thread);
    }
    if (thread.joinable()) {
        thread.join();
    }
    m_decoder.UnInit();
    for (auto& scaler : m_scalers) {
        sws_freeContext(scaler.second);
    }
    av_frame_free(&m_pNewestFrame);
}

std::shared_ptr<CWebMediaStream> CWebMediaStream::start(const std::string& url, int timeCacheMs, Start start)
{
    return std::shared_ptr<CWebMediaStream>(new CWebMediaStream(url, timeCacheMs, start), &CWebMediaStream::destroyLater);
}

void CWebMediaStream::destroyLater(CWebMediaStream* stream)
{
    if (!stream) {
        return;
    }
    // Interrupt right away, so the closer's wait is short.
    stream->m_decoder.requestAbort();
    bool running = true;
    {
        std::lock_guard<std::mutex> lock(stream->m_runMutex);
        running = stream->m_threadAlive.load();
        stream->m_bEnd.store(true);
    }
    if (!running) {
        // An idle stream holds nothing that blocks (its thread has done its
        // last work): no closer thread for it.
        delete stream;
        return;
    }
    ClosingStreams& closing = closingStreams();
    {
        std::lock_guard<std::mutex> lock(closing.mutex);
        ++closing.pending;
    }
    std::thread([stream, &closing] {
        PreviewThread::enter("preview closer");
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

void CWebMediaStream::ask()
{
    m_lastAskMs.store(steadyMs());
    if (m_threadAlive.load()) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_runMutex);
    if (m_threadAlive.load() || m_bEnd.load() || m_decoder.abortRequested()) {
        return;
    }
    // A thread that ended for idleness has done its last work: only its
    // return is left, so the join is immediate.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_threadAlive.store(true);
    m_thread = std::thread(&CWebMediaStream::run, this);
}

bool CWebMediaStream::idle() const
{
    return steadyMs() - m_lastAskMs.load() > g_idleAfterMs.load();
}

void CWebMediaStream::run()
{
    PreviewThread::enter("preview stream");
    // FFmpeg and the decoder would describe every failed open again; the
    // lines of playOnce say once what changed.
    CAvLogRouter::TraceScope openMessagesAtTrace;
    for (;;) {
        while (playOnce()) {
        }
        if (m_bEnd.load() || m_decoder.abortRequested()) {
            break; // closing: the destructor joins this thread
        }
        goIdle();
        std::lock_guard<std::mutex> lock(m_runMutex);
        // Cleared before the last look at the asks: an ask that this look
        // misses sees the flag cleared and starts a new thread.
        m_threadAlive.store(false);
        if (idle() || m_bEnd.load()) {
            return;
        }
        m_threadAlive.store(true);
    }
    std::lock_guard<std::mutex> lock(m_runMutex);
    m_threadAlive.store(false);
}

bool CWebMediaStream::playOnce()
{
    // An abort (the stream is being handed to its closer) ends the waits below
    // for good: stop at once instead of spinning until the closer sets m_bEnd.
    if (m_bEnd.load() || m_decoder.abortRequested()) {
        return false;
    }
    if (m_openNeeded || m_decoder.IsErrorOccur()) {
        if (!m_openNeeded) {
            // Broken: reopen at once, and say so when it plays again.
            m_decoder.UnInit();
            m_openNeeded = true;
            m_failing = true;
        }
        if (idle()) {
            return false;
        }
        const bool opened = m_decoder.Init(m_url, m_timeCache) != 0;
        if (m_firstOpen) {
            m_initStatus.store(opened ? ESIS_InitSuccess : ESIS_InitFail);
            m_firstOpen = false;
        }
        if (!opened) {
            // Closed right away: a dead camera holds no socket or decoder
            // through the pause.
            m_decoder.UnInit();
            // One line when it starts failing; the attempts after it at trace.
            LOG_OUTPUT(m_failing ? 0 : 2, "%s---decoder IsErrorOccur with error code. %s; next try in %d ms",
                       redactUrl(m_url).c_str(), m_decoder.lastError().c_str(), m_delayMs);
            m_failing = true;
            if (waitForEnd(m_delayMs)) {
                return false;
            }
            m_delayMs = std::min(m_delayMs * 2, std::max(g_maxReopenDelayMs.load(), g_reopenDelayMs.load()));
            return true;
        }
        if (m_failing) {
            LOG_OUTPUT(2, "%s-----Init success.", redactUrl(m_url).c_str());
        }
        m_openNeeded = false;
        m_failing = false;
        m_delayMs = g_reopenDelayMs.load();
    }
    // Sleeps until a frame is decoded, the stream breaks or closes, or nobody
    // may have asked for long enough to stop.
    const int64_t idleMs = std::max(10, g_idleAfterMs.load());
    const int64_t untilIdleMs = m_lastAskMs.load() + idleMs - steadyMs();
    m_decoder.waitForFrameOrError(int(std::clamp<int64_t>(untilIdleMs, 10, idleMs) + 1));
    if (idle()) {
        return false;
    }
    // Only the newest frame is ever shown: older ones are dropped
    // unconverted. Before the cache fills only the first one comes out.
    AVFrame* newest = nullptr;
    while (AVFrame* frame = m_decoder.GetVideoFrame()) {
        av_frame_free(&newest);
        newest = frame;
    }
    if (newest) {
        keepNewestFrame(newest);
    }
    return true;
}

void CWebMediaStream::goIdle()
{
    // Nothing of an idle stream is kept: no session, no thread, no frame.
    m_decoder.UnInit();
    m_openNeeded = true;
    {
        std::lock_guard<std::mutex> lock(m_mtxBitmap);
        av_frame_free(&m_pNewestFrame);
    }
    {
        std::lock_guard<std::mutex> lock(m_picturesMutex);
        m_pictures.clear();
    }
    for (auto& scaler : m_scalers) {
        sws_freeContext(scaler.second);
    }
    m_scalers.clear();
}

void CWebMediaStream::keepNewestFrame(AVFrame* frame)
{
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtxBitmap);
        av_frame_free(&m_pNewestFrame);
        m_pNewestFrame = frame;
        serial = m_frameSerial = ++g_lastFrameSerial;
        m_bitmapTs = frame->pts;
    }
    // Only this thread replaces or frees the newest frame: it is read here
    // without the lock.
    convertAhead(frame, serial);
}

void CWebMediaStream::convertAhead(const AVFrame* frame, uint64_t serial)
{
    std::vector<SizeKey> wanted;
    {
        std::lock_guard<std::mutex> lock(m_picturesMutex);
        const auto now = std::chrono::steady_clock::now();
        m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(),
                                        [&](const ReadyPicture& p) { return now - p.askedAt > kAskedRecently; }),
                         m_pictures.end());
        for (const ReadyPicture& p : m_pictures) {
            wanted.push_back({{p.size.width(), p.size.height()}, int(p.format)});
        }
    }
    const SVideoStreamFormat source{frame->width, frame->height, float(m_decoder.GetFrameRate())};
    for (const SizeKey& key : wanted) {
        const QSize size(key.first.first, key.first.second);
        const QImage::Format format = QImage::Format(key.second);
        // One scaler per size: switching one between sizes would rebuild it
        // for every picture.
        QImage picture = convertFrame(&m_scalers[key], frame, size, format);
        if (picture.isNull()) {
            continue; // the previous picture stays
        }
        m_aheadConversions.fetch_add(1);
        std::lock_guard<std::mutex> lock(m_picturesMutex);
        for (ReadyPicture& p : m_pictures) {
            if (p.size == size && p.format == format && p.serial < serial) {
                p.image = std::move(picture);
                p.serial = serial;
                p.source = source;
                break;
            }
        }
    }
    for (auto it = m_scalers.begin(); it != m_scalers.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
            sws_freeContext(it->second);
            it = m_scalers.erase(it);
        } else {
            ++it;
        }
    }
    // Published once every picture of the frame is ready, so a painter that
    // sees a new serial finds its picture converted.
    m_readySerial.store(serial);
}

uint64_t CWebMediaStream::frameSerial()
{
    ask();
    return m_readySerial.load();
}

int CWebMediaStream::GetVideo(QImage* image, SVideoStreamFormat& format)
{
    if (!image) {
        return -1;
    }
    ask();
    const QSize size = image->size();
    const QImage::Format imageFormat = pictureFormat(image->format());
    const float fps = float(m_decoder.GetFrameRate());
    auto sameSize = [&](const ReadyPicture& p) { return p.size == size && p.format == imageFormat; };
    {
        std::lock_guard<std::mutex> lock(m_picturesMutex);
        const auto now = std::chrono::steady_clock::now();
        auto it = std::find_if(m_pictures.begin(), m_pictures.end(), sameSize);
        if (it != m_pictures.end()) {
            it->askedAt = now;
            if (!it->image.isNull()) {
                // Possibly a frame older than the newest while the stream's
                // thread converts that one: it is shown next tick.
                *image = it->image;
                format = it->source;
                format.Fps = fps;
                return 0;
            }
        } else {
            if (int(m_pictures.size()) >= kMaxReadySizes) {
                m_pictures.erase(std::min_element(m_pictures.begin(), m_pictures.end(),
                                                  [](const ReadyPicture& a, const ReadyPicture& b) {
                                                      return a.askedAt < b.askedAt;
                                                  }));
            }
            ReadyPicture asked;
            asked.size = size;
            asked.format = imageFormat;
            asked.askedAt = now;
            m_pictures.push_back(asked);
        }
    }

    // Nothing ready at this size yet: the first ask converts the newest frame
    // here, once; from the next frame on the stream's thread does.
    AVFrame* frame = nullptr;
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mtxBitmap);
        if (m_pNewestFrame) {
            // A reference, not a copy: the conversion runs without the lock.
            frame = av_frame_clone(m_pNewestFrame);
            serial = m_frameSerial;
        }
    }
    QImage picture;
    SwsContext* scaler = nullptr;
    if (frame) {
        picture = convertFrame(&scaler, frame, size, imageFormat);
        format = SVideoStreamFormat{frame->width, frame->height, fps};
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    if (picture.isNull()) {
        format.Width = 0;
        format.Height = 0;
        return -1;
    }
    m_askerConversions.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(m_picturesMutex);
        auto it = std::find_if(m_pictures.begin(), m_pictures.end(), sameSize);
        if (it != m_pictures.end() && it->serial < serial) {
            it->image = picture;
            it->serial = serial;
            it->source = format;
        }
    }
    *image = picture;
    return 0;
}
