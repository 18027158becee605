#include "player/cavlogrouter.h"

#include "logger/clogger.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr int kTraceLevel = 0;
constexpr int kWarningLevel = 3;
constexpr int kErrorLevel = 4;
// A message longer than this is cut; a line never grows without bound.
constexpr size_t kMaxLineBytes = 1024;

std::atomic<uint64_t> g_decodeErrors{0};
thread_local int t_traceScopes = 0;
// FFmpeg writes a line in pieces; each thread keeps its unfinished one.
thread_local std::string t_pending;
thread_local int t_printPrefix = 1;
thread_local int t_pendingLevel = kTraceLevel;

// A message of a codec context: the decoder's, or that of the parser a
// stream keeps on a context without a codec, which FFmpeg files as an
// encoder's (the client has no encoders). Both report damaged or partial
// data, routine when joining a live stream mid-picture.
bool isDecoderMessage(void* avcl)
{
    if (!avcl) {
        return false;
    }
    const AVClass* cls = *static_cast<const AVClass* const*>(avcl);
    if (!cls) {
        return false;
    }
    const AVClassCategory category = cls->get_category ? cls->get_category(avcl) : cls->category;
    return category == AV_CLASS_CATEGORY_DECODER || category == AV_CLASS_CATEGORY_ENCODER;
}

int levelFor(int avLevel, bool decoder)
{
    if (t_traceScopes > 0 || decoder) {
        return kTraceLevel;
    }
    if (avLevel <= AV_LOG_FATAL) {
        return kErrorLevel;
    }
    if (avLevel <= AV_LOG_ERROR) {
        return kWarningLevel;
    }
    // Warnings (a late packet, a gap in the RTP sequence) are routine on a
    // live network stream.
    return kTraceLevel;
}

void routeMessage(void* avcl, int avLevel, const char* format, va_list args)
{
    if (avLevel > AV_LOG_WARNING || !format) {
        return;
    }
    const bool decoder = isDecoderMessage(avcl);
    if (decoder && avLevel <= AV_LOG_ERROR) {
        g_decodeErrors.fetch_add(1, std::memory_order_relaxed);
    }
    char piece[kMaxLineBytes];
    av_log_format_line2(avcl, avLevel, format, args, piece, sizeof(piece), &t_printPrefix);
    const int level = levelFor(avLevel, decoder);
    if (t_pending.empty() || level > t_pendingLevel) {
        t_pendingLevel = level;
    }
    t_pending.append(piece);
    if (t_pending.size() > kMaxLineBytes) {
        t_pending.resize(kMaxLineBytes);
        t_pending.push_back('\n');
    }
    if (t_pending.empty() || t_pending.back() != '\n') {
        return;
    }
    t_pending.pop_back();
    // FFmpeg's text is data, never the format.
    LOG_OUTPUT(t_pendingLevel, "[ffmpeg] %s", t_pending.c_str());
    t_pending.clear();
}

} // namespace

void CAvLogRouter::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(routeMessage);
    });
}

uint64_t CAvLogRouter::decodeErrorCount()
{
    return g_decodeErrors.load(std::memory_order_relaxed);
}

int CAvLogRouter::scopedLevel(int level)
{
    return t_traceScopes > 0 ? kTraceLevel : level;
}

CAvLogRouter::TraceScope::TraceScope()
{
    ++t_traceScopes;
}

CAvLogRouter::TraceScope::~TraceScope()
{
    --t_traceScopes;
}
