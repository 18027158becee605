// Preloaded into a child of tst_filesaver: makes the chosen calls fail with
// EIO for every file whose path starts with FAILING_SYNC_PREFIX, as a disk
// that loses writes does. FAILING_SYNC_CALLS names them: "sync" (fsync and
// fdatasync) and/or "close" (the descriptor is still released, as Linux
// does on a failed close). Everything else goes to the C library.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

using FdCall = int (*)(int);

FdCall next(const char* name)
{
    return reinterpret_cast<FdCall>(dlsym(RTLD_NEXT, name));
}

bool failsFor(const char* call, int fd)
{
    const char* calls = getenv("FAILING_SYNC_CALLS");
    const char* prefix = getenv("FAILING_SYNC_PREFIX");
    if (!calls || !prefix || !*prefix || !strstr(calls, call))
        return false;
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    return strncmp(target, prefix, strlen(prefix)) == 0;
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static const FdCall real = next("fsync");
    if (failsFor("sync", fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static const FdCall real = next("fdatasync");
    if (failsFor("sync", fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int close(int fd)
{
    static const FdCall real = next("close");
    const bool fail = failsFor("close", fd);
    const int result = real(fd);
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}
}
