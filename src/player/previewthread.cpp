#include "player/previewthread.h"

#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace PreviewThread {

void enter(const char* name)
{
    pthread_setname_np(pthread_self(), name);
    // Needs no privilege: only moves between the normal policies.
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    // On Linux the niceness belongs to each thread: PRIO_PROCESS with a thread
    // id changes that thread only. Relative to the main (GUI) thread's, whose
    // id is the process id.
    static const int baseNice = [] {
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
        return errno == 0 ? nice : 0;
    }();
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, baseNice + kNiceOffset);
}

} // namespace PreviewThread
