#include "player/WebMediaDecoder.h"

#include "core/urlredaction.h"
#include "player/cavlogrouter.h"
#include "player/previewthread.h"
#include "logger/clogger.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <chrono>
#include <string>

namespace {

std::atomic<unsigned> g_readTimeoutMs{15000};
std::atomic<bool> g_allowLocalFiles{false};
std::atomic<int> g_decoderThreads{1};

// Every packet list waits on these before its consumer catches up.
constexpr size_t kMaxQueuedVideoPackets = 2;
constexpr size_t kMaxQueuedVideoFrames = 2;

int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

uint32_t tickMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The one place where option names depend on the library version: FFmpeg 5
// renamed the RTSP socket time-out and dropped the reference-counting switch,
// and an option a decoder does not know makes its open fail here.
void setInputOptions(AVDictionary** options)
{
#if LIBAVFORMAT_VERSION_MAJOR >= 59
    av_dict_set(options, "timeout", "2000000", 0); // microseconds
#else
    av_dict_set(options, "stimeout", "2000000", 0);
#endif
    av_dict_set(options, "rtsp_transport", "tcp", 0);
    av_dict_set(options, "reorder_queue_size", "0", 0);
    // Probing would otherwise read 20 frames (two thirds of a second) only
    // to estimate the frame rate, which H.264 and H.265 streams carry in
    // their parameter sets anyway: a preview that opens when it is shown
    // would show its first picture that much later.
    av_dict_set(options, "fpsprobesize", "0", 0);
}

void setDecoderOptions(AVDictionary** options)
{
    const int threads = CWebMediaDecoder::decoderThreads();
    av_dict_set(options, "threads", threads > 0 ? std::to_string(threads).c_str() : "auto", 0);
#if LIBAVCODEC_VERSION_MAJOR < 59
    av_dict_set(options, "refcounted_frames", "1", 0);
#endif
}

// The smallest probe FFmpeg takes: the probe ends after the first packet.
constexpr int64_t kQuickProbeBytes = 32;

// Every video stream of the input has a picture size: what the preview
// needs before it decodes. (Audio is never decoded.)
bool videoDescribed(const AVFormatContext* input)
{
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* codec = input->streams[i]->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO && (codec->width <= 0 || codec->height <= 0)) {
            return false;
        }
    }
    return true;
}

int decode_interrupt_cb(void* opaque)
{
    return static_cast<CWebMediaDecoder*>(opaque)->interruptCallback();
}

} // namespace

void CWebMediaDecoder::setReadTimeoutMs(unsigned timeoutMs)
{
    g_readTimeoutMs.store(timeoutMs);
}

unsigned CWebMediaDecoder::readTimeoutMs()
{
    return g_readTimeoutMs.load();
}

void CWebMediaDecoder::setDecoderThreads(int threads)
{
    g_decoderThreads.store(threads);
}

int CWebMediaDecoder::decoderThreads()
{
    return g_decoderThreads.load();
}

void CWebMediaDecoder::setAllowLocalFilesForTesting(bool allow)
{
    g_allowLocalFiles.store(allow);
}

const char* CWebMediaDecoder::protocolWhitelist()
{
    return g_allowLocalFiles.load() ? "rtsp,rtp,tcp,udp,file" : "rtsp,rtp,tcp,udp";
}

CWebMediaDecoder::~CWebMediaDecoder()
{
    requestAbort();
    UnInit();
}

int CWebMediaDecoder::Init(const std::string& url, int cacheTimeMs)
{
    if (url.empty()) {
        LOG_OUTPUT(3, "url is empty with waring code.\n");
        return kEmptyUrlResult;
    }
    CAvLogRouter::install();
    m_url = url;
    m_cacheTime = cacheTimeMs / 1000.0;
    // From here an UnInit (or the destructor) interrupts whatever blocks.
    setAndWake(m_bEnd, false);
    m_bTimedOut.store(false);
    m_bReadFrameBlock.store(false);

    AVDictionary* options = nullptr;
    auto fail = [&](std::string reason) {
        av_dict_free(&options);
        m_lastError = std::move(reason);
        m_bErrorOccur.store(true);
        return 0;
    };
    if (m_bAbort.load()) {
        return fail("closed");
    }

    m_openMs.store(-1);
    m_probeMs.store(-1);
    m_firstFrameMs.store(-1);
    const int64_t openStartMs = steadyMs();
    int64_t openedAtMs = openStartMs;
    // A short probe first: RTSP sources describe their streams in the
    // session description and the first packet's parameter sets, so the
    // usual probe (up to 5 MB or 5 s of the stream, and for H.264 decoding
    // the first pictures, which the decoder then decodes again) only delays
    // the first picture. A source that the short probe leaves without a
    // picture size is opened again and probed as usual (a probe cannot be
    // continued once it has ended).
    for (const bool quickProbe : {true, false}) {
        av_dict_free(&options);
        setInputOptions(&options);
        av_dict_set(&options, "protocol_whitelist", protocolWhitelist(), 0);
        m_pAVFormatContext = avformat_alloc_context();
        if (!m_pAVFormatContext) {
            return fail("out of memory");
        }
        // Installed before opening, so that closing never waits for a dead link.
        m_pAVFormatContext->interrupt_callback.callback = decode_interrupt_cb;
        m_pAVFormatContext->interrupt_callback.opaque = this;
        const int openResult = avformat_open_input(&m_pAVFormatContext, url.c_str(), nullptr, &options);
        if (openResult < 0) {
            // avformat_open_input frees the context on failure.
            LOG_OUTPUT(CAvLogRouter::scopedLevel(3), "avformat_open_input < 0: %s\n", redactUrl(url).c_str());
            char text[256] = {};
            av_strerror(openResult, text, sizeof(text));
            return fail(text);
        }
        const AVDictionaryEntry* left = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX);
        if (left && quickProbe) {
            // Sources that are not RTSP take none of the RTSP options: go on.
            LOG_OUTPUT(CAvLogRouter::scopedLevel(3), "%s:%s not set\n", left->key, left->value);
        }
        openedAtMs = steadyMs();
        m_openMs.store(int(openedAtMs - openStartMs));
        if (quickProbe) {
            m_pAVFormatContext->probesize = kQuickProbeBytes;
        }
        if (avformat_find_stream_info(m_pAVFormatContext, nullptr) < 0) {
            LOG_OUTPUT(CAvLogRouter::scopedLevel(3), "avformat_find_stream_info < 0.\n");
            return fail("no stream information");
        }
        if (!quickProbe || videoDescribed(m_pAVFormatContext)) {
            break;
        }
        avformat_close_input(&m_pAVFormatContext);
    }
    m_probedAtMs.store(steadyMs());
    m_probeMs.store(int(m_probedAtMs.load() - openedAtMs));

    m_nVideoStreamIndex = av_find_best_stream(m_pAVFormatContext, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_nAudioStreamIndex = av_find_best_stream(m_pAVFormatContext, AVMEDIA_TYPE_AUDIO, -1, m_nVideoStreamIndex, nullptr, 0);
    if (m_nVideoStreamIndex < 0 && m_nAudioStreamIndex < 0) {
        LOG_OUTPUT(CAvLogRouter::scopedLevel(4), "Video and Audio StreamIndex < 0.\n");
        return fail("no video or audio stream");
    }
    if (m_nVideoStreamIndex >= 0) {
        if (!OpenVideoStreamSoftWare()) {
            LOG_OUTPUT(CAvLogRouter::scopedLevel(4), "Open Video Stream SoftWare failed.\n");
            return fail("video decoder cannot open");
        }
        m_emDecodeType = EMS_DECODE_SOFTWARE;
        GetVideoSizeAndRate();
        if (m_width == 0 || m_height == 0) {
            m_emDecodeType = EMS_DECODE_FAILED;
        }
    }
    // Audio is never shown: a stream whose audio cannot be decoded still
    // previews its video.
    if (m_nAudioStreamIndex >= 0 && !OpenAudioStream()) {
        LOG_OUTPUT(CAvLogRouter::scopedLevel(3), "Open Audio Stream failed.\n");
        m_nAudioStreamIndex = -1;
    }

    av_dict_free(&options);
    m_lastError.clear();
    const bool hasVideo = m_pVideoCodecContext && m_width > 0 && m_height > 0;
    m_bHasVideo.store(hasVideo);
    m_bHasAudio.store(m_pAudioCodecContext != nullptr);
    m_bErrorOccur.store(false);
    m_bReadEOF.store(false);
    m_readFuture = std::async(std::launch::async, &CWebMediaDecoder::ReadProc, this);
    if (hasVideo) {
        m_bVideoDecodeEOF.store(false);
        m_videoDecodeFuture = std::async(std::launch::async, &CWebMediaDecoder::VideoDecodeProc, this);
    }
    return 1;
}

int CWebMediaDecoder::OpenVideoStreamSoftWare()
{
    AVStream* stream = m_pAVFormatContext->streams[m_nVideoStreamIndex];
    m_pVideoCodecContext = avcodec_alloc_context3(nullptr);
    if (!m_pVideoCodecContext) {
        LOG_OUTPUT(CAvLogRouter::scopedLevel(4), "m_pVideoCodecContext is empty.\n");
        return 0;
    }
    auto fail = [this](const char* message) {
        if (message) {
            LOG_OUTPUT(CAvLogRouter::scopedLevel(4), "%s", message);
        }
        avcodec_free_context(&m_pVideoCodecContext);
        return 0;
    };
    if (avcodec_parameters_to_context(m_pVideoCodecContext, stream->codecpar) < 0) {
        return fail("avcodec_parameters_to_context res < 0.\n");
    }
    const AVCodec* codec = avcodec_find_decoder(m_pVideoCodecContext->codec_id);
    if (!codec) {
        return fail("avcodec_find_decoder pCodec is empty.\n");
    }
    m_pVideoCodecContext->codec_id = codec->id;
    AVDictionary* options = nullptr;
    setDecoderOptions(&options);
    const int res = avcodec_open2(m_pVideoCodecContext, codec, &options);
    const bool leftOver = av_dict_count(options) > 0;
    av_dict_free(&options);
    if (res < 0) {
        return fail("avcodec_open2 pCodec res < 0.\n");
    }
    if (leftOver) {
        return fail(nullptr);
    }
    stream->discard = AVDISCARD_NONE;
    return 1;
}

int CWebMediaDecoder::OpenAudioStream()
{
    AVStream* stream = m_pAVFormatContext->streams[m_nAudioStreamIndex];
    m_pAudioCodecContext = avcodec_alloc_context3(nullptr);
    if (!m_pAudioCodecContext) {
        LOG_OUTPUT(CAvLogRouter::scopedLevel(4), "m_pAudioCodecContext is empty.\n");
        return 0;
    }
    auto fail = [this](const char* message) {
        LOG_OUTPUT(CAvLogRouter::scopedLevel(4), "%s", message);
        avcodec_free_context(&m_pAudioCodecContext);
        return 0;
    };
    if (avcodec_parameters_to_context(m_pAudioCodecContext, stream->codecpar) < 0) {
        return fail("avcodec_parameters_to_context res < 0.\n");
    }
    m_pAudioCodecContext->pkt_timebase = stream->time_base;
    if (m_pAudioCodecContext->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int channels = m_pAudioCodecContext->ch_layout.nb_channels;
        av_channel_layout_uninit(&m_pAudioCodecContext->ch_layout);
        av_channel_layout_default(&m_pAudioCodecContext->ch_layout, channels);
    }
    const AVCodec* codec = avcodec_find_decoder(m_pAudioCodecContext->codec_id);
    if (!codec) {
        return fail("avcodec_find_decoder pCodec is empty.\n");
    }
    m_pAudioCodecContext->codec_id = codec->id;
    AVDictionary* options = nullptr;
    setDecoderOptions(&options);
    const int res = avcodec_open2(m_pAudioCodecContext, codec, &options);
    const bool leftOver = av_dict_count(options) > 0;
    av_dict_free(&options);
    if (res < 0) {
        return fail("avcodec_open2 pCodec res < 0.\n");
    }
    if (leftOver) {
        return fail("av_dict_get is empty.\n");
    }
    stream->discard = AVDISCARD_DEFAULT;
    return 1;
}

void CWebMediaDecoder::GetVideoSizeAndRate()
{
    const AVStream* stream = m_pAVFormatContext->streams[m_nVideoStreamIndex];
    m_width = stream->codecpar->width;
    m_height = stream->codecpar->height;
    AVRational rate = stream->avg_frame_rate;
    if (rate.num == 0) {
        rate = stream->r_frame_rate;
    }
    m_frameTime.store(rate.num == 0 ? 0 : int64_t(rate.den) * 1000000 / rate.num);
}

int CWebMediaDecoder::interruptCallback()
{
    if (m_bEnd.load() || m_bAbort.load() || m_bTimedOut.load()) {
        return 1;
    }
    // Opening and probing are bounded by the socket time-out; the count of
    // time without a packet starts with reading.
    if (m_bReadEOF.load()) {
        return 0;
    }
    const uint32_t now = tickMs();
    if (!m_bReadFrameBlock.load()) {
        m_startTime.store(now);
        m_bReadFrameBlock.store(true);
    }
    // Unsigned difference: the tick's wrap-around is harmless.
    if (now - m_startTime.load() >= g_readTimeoutMs.load()) {
        resetGetStream();
        // The read gives up, and every later wait of this session too,
        // until the owner reopens the stream.
        m_bTimedOut.store(true);
        return 1;
    }
    return 0;
}

void CWebMediaDecoder::resetGetStream()
{
    m_bReadFrameBlock.store(false);
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_bReadEOF.store(true);
    m_bErrorOccur.store(true);
    m_frameReady.notify_all();
}

void CWebMediaDecoder::setAndWake(std::atomic<bool>& flag, bool value)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        flag.store(value);
    }
    m_packetSpace.notify_all();
    m_decodeWork.notify_all();
    m_frameReady.notify_all();
}

void CWebMediaDecoder::setErrorOccur(bool error)
{
    setAndWake(m_bErrorOccur, error);
}

void CWebMediaDecoder::requestAbort()
{
    setAndWake(m_bAbort, true);
}

bool CWebMediaDecoder::IsVideoPacketsEnough() const
{
    if (m_bEnd.load() || !m_pVideoCodecContext) {
        return true;
    }
    if (m_pAVFormatContext->streams[m_nVideoStreamIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC) {
        return true;
    }
    return m_videoPacketList.size() > kMaxQueuedVideoPackets;
}

int CWebMediaDecoder::ReadProc()
{
    PreviewThread::enter("preview read");
    for (;;) {
        {
            // Audio packets are never queued (nothing consumes them), so the
            // video queue alone decides when reading pauses. After a read
            // error the task idles here until the owner closes the decoder.
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_packetSpace.wait(lock, [this] { return m_bEnd.load() || (!m_bReadEOF.load() && !IsVideoPacketsEnough()); });
            if (m_bEnd.load()) {
                break;
            }
        }
        AVPacket* packet = av_packet_alloc();
        if (!packet) {
            continue;
        }
        m_bReadFrameBlock.store(false);
        const int res = av_read_frame(m_pAVFormatContext, packet);
        m_bReadFrameBlock.store(false);
        if (res < 0) {
            char text[512] = {};
            av_strerror(res, text, sizeof(text));
            LOG_OUTPUT(0, "read frame error %s #######################################\n", text);
            av_packet_free(&packet);
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_bReadEOF.store(true);
            m_bErrorOccur.store(true);
            m_frameReady.notify_all();
            continue;
        }
        if (packet->stream_index != m_nVideoStreamIndex || !m_pVideoCodecContext) {
            av_packet_free(&packet);
            continue;
        }
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_videoPacketDuration += packet->duration;
        m_videoPacketList.push_back(packet);
        m_decodeWork.notify_one();
        // The cache has filled once reading would pause: from now on every
        // frame is handed out, not only the first.
        if (!m_bCacheVideoFinish.load() && IsVideoPacketsEnough()) {
            m_bCacheVideoFinish.store(true);
            m_frameReady.notify_all();
        }
    }
    return 0;
}

int CWebMediaDecoder::VideoDecodeProc()
{
    PreviewThread::enter("preview decode");
    // A packet the decoder refused with "try again": sent after the next receive.
    AVPacket* pending = nullptr;
    auto roomForFrame = [this] { return m_videoFrameList.size() <= kMaxQueuedVideoFrames; };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_decodeWork.wait(lock, [&] { return m_bEnd.load() || roomForFrame(); });
            if (m_bEnd.load()) {
                break;
            }
        }
        if (ReceiveVideoFrame()) {
            continue;
        }
        AVPacket* packet = pending;
        pending = nullptr;
        if (!packet) {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            // Also idles here once the decoder has ended, until the owner closes it.
            m_decodeWork.wait(lock, [&] {
                return m_bEnd.load() || (!m_bVideoDecodeEOF.load() && !m_videoPacketList.empty() && roomForFrame());
            });
            if (m_bEnd.load()) {
                break;
            }
            packet = m_videoPacketList.front();
            m_videoPacketList.pop_front();
            m_videoPacketDuration -= packet->duration;
            m_packetSpace.notify_one();
        }
        const int res = avcodec_send_packet(m_pVideoCodecContext, packet);
        if (res == AVERROR(EAGAIN)) {
            pending = packet;
            continue;
        }
        // Sent or refused: either way the packet is done with.
        av_packet_free(&packet);
    }
    av_packet_free(&pending);
    return 0;
}

bool CWebMediaDecoder::ReceiveVideoFrame()
{
    if (m_bVideoDecodeEOF.load()) {
        return false;
    }
    AVFrame* frame = av_frame_alloc();
    if (!frame) {
        return false;
    }
    const int res = avcodec_receive_frame(m_pVideoCodecContext, frame);
    if (res == AVERROR_EOF) {
        av_frame_free(&frame);
        m_bVideoDecodeEOF.store(true);
        return false;
    }
    if (res == AVERROR(EAGAIN)) {
        av_frame_free(&frame);
        return false;
    }
    if (res < 0) {
        LOG_OUTPUT(0, "Receive Video Frame error.\n");
        av_frame_free(&frame);
        return false;
    }
    const AVStream* stream = m_pAVFormatContext->streams[m_nVideoStreamIndex];
    if (frame->best_effort_timestamp == AV_NOPTS_VALUE) {
        frame->pts = 0;
    } else {
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        frame->pts = static_cast<int64_t>((frame->best_effort_timestamp - start) * av_q2d(stream->time_base) * 1000);
    }
    m_decodedFrames.fetch_add(1, std::memory_order_relaxed);
    if (m_firstFrameMs.load() < 0) {
        m_firstFrameMs.store(int(steadyMs() - m_probedAtMs.load()));
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_videoFrameList.push_back(frame);
    if (frameReadyLocked()) {
        m_frameReady.notify_all();
    }
    return true;
}

bool CWebMediaDecoder::frameReadyLocked() const
{
    // Before the cache fills only the very first frame is handed out, so a
    // stream shows a picture as soon as one is decoded.
    return !m_videoFrameList.empty() && (IsCacheFinish() || !m_bFirstFrameGet.load());
}

AVFrame* CWebMediaDecoder::GetVideoFrame()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!frameReadyLocked()) {
        return nullptr;
    }
    m_bFirstFrameGet.store(true);
    AVFrame* frame = m_videoFrameList.front();
    m_videoFrameList.pop_front();
    m_decodeWork.notify_one();
    return frame;
}

void CWebMediaDecoder::waitForFrameOrError(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_frameReady.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_bAbort.load() || m_bEnd.load() || m_bErrorOccur.load() || frameReadyLocked();
    });
}

bool CWebMediaDecoder::IsCacheFinish() const
{
    return m_pVideoCodecContext && m_bCacheVideoFinish.load();
}

double CWebMediaDecoder::GetFrameRate() const
{
    const int64_t frameTime = m_frameTime.load();
    return frameTime == 0 ? 0.0 : 1000000.0 / double(frameTime);
}

int64_t CWebMediaDecoder::GetDuration() const
{
    if (m_pAudioCodecContext && m_pAVFormatContext && m_pAVFormatContext->duration != AV_NOPTS_VALUE) {
        return m_pAVFormatContext->duration;
    }
    return 0;
}

void CWebMediaDecoder::flushQueues()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (AVPacket* packet : m_videoPacketList) {
        av_packet_free(&packet);
    }
    m_videoPacketList.clear();
    m_videoPacketDuration = 0;
    for (AVFrame* frame : m_videoFrameList) {
        av_frame_free(&frame);
    }
    m_videoFrameList.clear();
}

void CWebMediaDecoder::UnInit()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_bEnd.exchange(true)) {
            return;
        }
    }
    m_bHasVideo.store(false);
    m_bHasAudio.store(false);
    // Wakes both tasks wherever they wait; a blocked read returns through
    // the interrupt callback.
    m_packetSpace.notify_all();
    m_decodeWork.notify_all();
    m_frameReady.notify_all();
    if (!m_pAVFormatContext) {
        return;
    }
    if (m_readFuture.valid()) {
        m_readFuture.get();
    }
    if (m_videoDecodeFuture.valid()) {
        m_videoDecodeFuture.get();
    }
    flushQueues();
    avcodec_free_context(&m_pVideoCodecContext);
    avcodec_free_context(&m_pAudioCodecContext);
    avformat_close_input(&m_pAVFormatContext);
    m_nVideoStreamIndex = -1;
    m_nAudioStreamIndex = -1;
    m_width = 0;
    m_height = 0;
    m_bReadEOF.store(true);
    m_bVideoDecodeEOF.store(true);
}
