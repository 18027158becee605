// Counts the frames a process decodes, for benchmarks that run the real
// client: loaded with LD_PRELOAD, it stands in front of FFmpeg's
// avcodec_receive_frame and adds one to a counter for every frame handed
// out. The counter is the first 8 bytes (native uint64) of the file named by
// KORVANE_FRAMECOUNT_FILE, mapped shared, so a script reads it at any moment
// (od -An -t u8 -N8 FILE) without stopping the process. Without the variable
// it only passes the calls on.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

struct AVCodecContext;
struct AVFrame;

namespace {

using ReceiveFrame = int (*)(AVCodecContext*, AVFrame*);

ReceiveFrame g_next = nullptr;
std::atomic<uint64_t>* g_counter = nullptr;
std::once_flag g_once;

void setUp()
{
    g_next = reinterpret_cast<ReceiveFrame>(dlsym(RTLD_NEXT, "avcodec_receive_frame"));
    const char* path = std::getenv("KORVANE_FRAMECOUNT_FILE");
    if (!path || !*path)
        return;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (ftruncate(fd, sizeof(uint64_t)) == 0) {
        void* mapped = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
            g_counter = static_cast<std::atomic<uint64_t>*>(mapped);
    }
    close(fd);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int avcodec_receive_frame(AVCodecContext* context, AVFrame* frame)
{
    std::call_once(g_once, setUp);
    if (!g_next)
        return -1;
    const int result = g_next(context, frame);
    if (result == 0 && g_counter)
        g_counter->fetch_add(1, std::memory_order_relaxed);
    return result;
}
