/*
 * Plays one input on two threads: one reads packets and queues those of the video stream, the
 * other decodes them, converts each picture to packed RGB24 and hands it to the device set as
 * callback. openURL prepares the demuxer and codec before it starts either thread, and close joins
 * both before it frees what they use. The mutex guards the packet queue, while the atomic m_stop
 * ends both loops and interrupts blocking FFmpeg input calls.
 */
#include "player/cdecoder.h"

#include "logger/clogger.h"
#include "player/WebMediaDecoder.h"
#include "player/cdecoderdevice.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <vector>

namespace {
constexpr int kDecodeThreads = 8;
}

CDecoder::~CDecoder()
{
    // Joins the threads, since destroying a std::thread that is still joinable terminates the
    // process.
    close();
}

int CDecoder::interruptCallback(void* opaque)
{
    return static_cast<CDecoder*>(opaque)->m_stop.load() ? 1 : 0;
}

int CDecoder::openURL(const std::string& path)
{
    close();
    // close has just set the flag; left set, the interrupt callback would abort the open below.
    m_stop.store(false);
    m_pCtx = avformat_alloc_context();
    if (!m_pCtx) {
        return 0;
    }
    m_pCtx->interrupt_callback.callback = &CDecoder::interruptCallback;
    m_pCtx->interrupt_callback.opaque = this;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", CWebMediaDecoder::protocolWhitelist(), 0);
    const int opened = avformat_open_input(&m_pCtx, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    // On failure avformat_open_input has already freed the context and nulled m_pCtx, so nothing
    // is left to close.
    if (opened < 0) {
        return 0;
    }
    if (avformat_find_stream_info(m_pCtx, nullptr) < 0) {
        close();
        return 0;
    }
    // FFmpeg gives the duration in microseconds: 12500000 becomes 12500 ms. An unknown duration is
    // stored as 0.
    m_totalMs = m_pCtx->duration == AV_NOPTS_VALUE ? 0 : m_pCtx->duration / 1000;
    m_audioStream = av_find_best_stream(m_pCtx, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    m_videoStream = av_find_best_stream(m_pCtx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_audioStream >= 0) {
        const AVCodecParameters* audio = m_pCtx->streams[m_audioStream]->codecpar;
        m_sampleRate = audio->sample_rate;
        m_channels = audio->ch_layout.nb_channels;
    }
    // Nothing to show without a video stream.
    if (m_videoStream < 0) {
        close();
        return 0;
    }
    AVCodecParameters* video = m_pCtx->streams[m_videoStream]->codecpar;
    m_width = video->width;
    m_height = video->height;
    if (!findDecoder(video)) {
        close();
        return 0;
    }
    // Started last: the threads read the context, codec and stream index without a lock, so these
    // must stay unchanged until close has joined both.
    m_readThread = std::thread(&CDecoder::threadRead, this);
    m_decodeThread = std::thread(&CDecoder::threadDecoder, this);
    return 1;
}

// Returns 1 with m_codec open, or 0 with m_codec null.
int CDecoder::findDecoder(AVCodecParameters* parameters)
{
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        LOG_OUTPUT(3, "avcodec_find_decoder failed.");
        return 0;
    }
    m_codec = avcodec_alloc_context3(codec);
    if (!m_codec || avcodec_parameters_to_context(m_codec, parameters) < 0) {
        avcodec_free_context(&m_codec);
        return 0;
    }
    // Has to be set before avcodec_open2, which creates the codec's worker threads.
    m_codec->thread_count = kDecodeThreads;
    if (avcodec_open2(m_codec, codec, nullptr) < 0) {
        LOG_OUTPUT(3, "avcodec_open2 context failed.");
        avcodec_free_context(&m_codec);
        return 0;
    }
    return 1;
}

void CDecoder::threadRead()
{
    while (!m_stop.load()) {
        bool full;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Only this thread adds packets, so the queue cannot grow between this check and the
            // push below.
            full = m_packs.size() >= kMaxQueuedPackets;
        }
        // The decoder is behind: wait instead of buffering without bound.
        AVPacket* packet = full ? nullptr : av_packet_alloc();
        if (!packet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const int res = av_read_frame(m_pCtx, packet);
        if (res < 0) {
            av_packet_free(&packet);
            // End of stream or a broken input: this player does not reopen.
            if (res == AVERROR_EOF || (m_pCtx->pb && (avio_feof(m_pCtx->pb) || m_pCtx->pb->error))) {
                return;
            }
            // Other read errors are retried; after an interrupt the loop condition sees m_stop and
            // ends the thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (packet->stream_index == m_videoStream) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_packs.push_back(packet);
        } else {
            av_packet_free(&packet);
        }
    }
}

void CDecoder::threadDecoder()
{
    AVFrame* frame = av_frame_alloc();
    std::vector<uint8_t> buffer;
    while (frame && !m_stop.load()) {
        AVPacket* packet = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_packs.empty()) {
                packet = m_packs.front();
                m_packs.pop_front();
            }
        }
        if (!packet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        int res = avcodec_send_packet(m_codec, packet);
        av_packet_free(&packet);
        if (res < 0 && res != AVERROR(EAGAIN) && res != AVERROR_EOF) {
            continue;
        }
        // One packet may yield no picture or several; AVERROR(EAGAIN) means the codec needs more
        // input.
        while ((res = avcodec_receive_frame(m_codec, frame)) >= 0) {
            // Loaded once per picture, so the check and the call use the same pointer. Without a
            // device, pictures are decoded but not converted.
            CDecoderDevice* callBack = m_pCallBack.load();
            if (callBack) {
                // Reused while the picture's size and format stay the same, rebuilt when they
                // change mid-stream.
                vctx = sws_getCachedContext(vctx, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                            frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
                if (vctx) {
                    // Three bytes a pixel without row padding: 1920 x 1080 takes 6220800 bytes,
                    // 5760 a row. The next picture overwrites them.
                    buffer.resize(size_t(frame->width) * size_t(frame->height) * 3);
                    uint8_t* planes[4] = {buffer.data(), nullptr, nullptr, nullptr};
                    int strides[4] = {frame->width * 3, 0, 0, 0};
                    sws_scale(vctx, frame->data, frame->linesize, 0, frame->height, planes, strides);
                    callBack->writeToDeviceBuffer(buffer.data(), frame->width, frame->height);
                }
            }
            av_frame_unref(frame);
        }
        if (res != AVERROR(EAGAIN) && res != AVERROR_EOF) {
            break;
        }
    }
    av_frame_free(&frame);
}

// Also cleans up a half-finished open and may be repeated, as the frees accept null. Must not run
// on either thread, such as from the device's callback: a thread cannot join itself.
void CDecoder::close()
{
    m_stop.store(true);
    if (m_readThread.joinable()) {
        m_readThread.join();
    }
    if (m_decodeThread.joinable()) {
        m_decodeThread.join();
    }
    // Both threads have ended, so the queue needs no lock here.
    for (AVPacket* packet : m_packs) {
        av_packet_free(&packet);
    }
    m_packs.clear();
    sws_freeContext(vctx);
    vctx = nullptr;
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_pCtx);
    m_audioStream = -1;
    m_videoStream = -1;
}
