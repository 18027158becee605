/*
 * Turns a fatal signal into a small text report on disk and then lets the process die of that same
 * signal. install does the work that may allocate while the process is still healthy: it stores
 * the UTC offset, makes backtrace load its unwinder and sets up the alternate stack, and only then
 * registers onCrash. When a signal arrives, onCrash gets its file name from dumpName, fills a
 * fixed buffer through put and putNumber, sends it out with writeAll and lets the backtrace
 * follow.
 */
#include "ccrashhandler.h"

#include <QDateTime>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Everything below the handler must be async-signal-safe: no allocation, no
// locks, no stdio. Time and numbers are formatted by hand; the local time
// offset is taken when the handlers are installed.

namespace {

// SIGABRT also covers abort() and with it an uncaught C++ exception. A signal added here needs its
// case in signalName, or the report shows the bare word "signal".
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxFrames = 64;
// Has to hold the buffers of onCrash and the frames of the unwinder, which run here when the
// normal stack is used up.
constexpr size_t kAltStackBytes = 256 * 1024;

// Seconds east of UTC, written by install and read by a handler that may run on another thread.
std::atomic<long> g_utcOffsetSec{0};

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

// Appends text at *pos within buf of size cap (always leaves room for 0).
void put(char* buf, size_t cap, size_t* pos, const char* text)
{
    while (*text != '\0' && *pos + 1 < cap) {
        buf[(*pos)++] = *text++;
    }
    buf[*pos] = '\0';
}

// Digits come out lowest first and are reversed at the end: 7 in base 10 with minDigits 2 gives
// '7', '0' and then "07". The do loop runs at least once, so 0 still prints a digit.
void putNumber(char* buf, size_t cap, size_t* pos, unsigned long long value, unsigned base, int minDigits)
{
    char digits[32];
    int n = 0;
    do {
        const unsigned d = static_cast<unsigned>(value % base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value != 0 && n < 32);
    while (n < minDigits && n < 32) {
        digits[n++] = '0';
    }
    char text[33];
    for (int i = 0; i < n; ++i) {
        text[i] = digits[n - 1 - i];
    }
    text[n] = '\0';
    put(buf, cap, pos, text);
}

// Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
void civilFromDays(long long z, int* y, unsigned* m, unsigned* d)
{
    // Counts from 0000-03-01, which puts the leap day at the end of a year. Day 0 becomes 719468:
    // era 4, doe 135080, yoe 369, doy 306, mp 10, hence day 1, month 1 and, as January belongs to
    // the next civil year, 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int>(yy + (*m <= 2 ? 1 : 0));
}

void dumpName(char* buf, size_t cap)
{
    const long long local = static_cast<long long>(time(nullptr)) + g_utcOffsetSec.load();
    long long days = local / 86400;
    long long secs = local % 86400;
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder: local -1
    // gives day 0 and second -1, corrected to day -1 and second 86399.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, &year, &month, &day);
    size_t pos = 0;
    put(buf, cap, &pos, "Dump_");
    putNumber(buf, cap, &pos, static_cast<unsigned long long>(year), 10, 4);
    put(buf, cap, &pos, "_");
    putNumber(buf, cap, &pos, month, 10, 2);
    put(buf, cap, &pos, "_");
    putNumber(buf, cap, &pos, day, 10, 2);
    put(buf, cap, &pos, "_");
    putNumber(buf, cap, &pos, static_cast<unsigned long long>(secs / 3600), 10, 2);
    put(buf, cap, &pos, "_");
    putNumber(buf, cap, &pos, static_cast<unsigned long long>((secs / 60) % 60), 10, 2);
    put(buf, cap, &pos, "_");
    putNumber(buf, cap, &pos, static_cast<unsigned long long>(secs % 60), 10, 2);
    put(buf, cap, &pos, ".dmp");
}

// Continues after a partial write and retries one that a signal interrupted. Any other failure
// drops the rest silently, as a handler has nobody to tell.
void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void onCrash(int sig, siginfo_t* info, void* /*context*/)
{
    const int savedErrno = errno;
    char name[64];
    dumpName(name, sizeof(name));
    // O_NOFOLLOW makes the open fail if the name is a symbolic link. Without a file the report is
    // skipped, but the signal is still raised again below.
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        fchmod(fd, 0600); // an older dump of the same second may have had another mode
        char text[512];
        size_t pos = 0;
        put(text, sizeof(text), &pos, "signal ");
        putNumber(text, sizeof(text), &pos, static_cast<unsigned long long>(sig), 10, 1);
        put(text, sizeof(text), &pos, " (");
        put(text, sizeof(text), &pos, signalName(sig));
        put(text, sizeof(text), &pos, ")\ncode ");
        // Goes through unsigned first, so a negative code prints as its 32-bit value: -6 appears
        // as 4294967290.
        putNumber(text, sizeof(text), &pos, static_cast<unsigned long long>(info ? static_cast<unsigned>(info->si_code) : 0u), 10, 1);
        // A signal sent by kill() or raise() carries no faulting address.
        const bool sent = info == nullptr || info->si_code <= 0;
        put(text, sizeof(text), &pos, "\nfault address 0x");
        putNumber(text, sizeof(text), &pos, sent ? 0u : reinterpret_cast<uintptr_t>(info->si_addr), 16, 16);
        if (sent && info != nullptr) {
            put(text, sizeof(text), &pos, "\nsent by process ");
            putNumber(text, sizeof(text), &pos, static_cast<unsigned long long>(info->si_pid), 10, 1);
        }
        put(text, sizeof(text), &pos, "\nprocess ");
        putNumber(text, sizeof(text), &pos, static_cast<unsigned long long>(getpid()), 10, 1);
        put(text, sizeof(text), &pos, "\nthread ");
        putNumber(text, sizeof(text), &pos, static_cast<unsigned long long>(syscall(SYS_gettid)), 10, 1);
        put(text, sizeof(text), &pos, "\nbacktrace:\n");
        // Written before the stack is walked, so these lines survive if a damaged stack makes
        // backtrace fault.
        writeAll(fd, text, pos);

        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        // Writes straight to the descriptor; backtrace_symbols would allocate its result.
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    errno = savedErrno;
    // End as the signal would: the default action takes over once this
    // handler returns (the signal stays blocked until then).
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void CCrashHandler::install()
{
    g_utcOffsetSec = QDateTime::currentDateTime().offsetFromUtc();

    // backtrace() loads its unwinder on first use, which allocates: do that
    // now rather than inside the handler.
    void* warmUp[2];
    backtrace(warmUp, 2);

    // Static, so a second call does not allocate again. The block is never freed, since a handler
    // may need it until the process ends. If malloc fails, handlers run on the normal stack.
    static char* altStack = nullptr;
    if (altStack == nullptr) {
        altStack = static_cast<char*>(std::malloc(kAltStackBytes));
        if (altStack != nullptr) {
            stack_t ss{};
            ss.ss_sp = altStack;
            ss.ss_size = kAltStackBytes;
            ss.ss_flags = 0;
            sigaltstack(&ss, nullptr);
        }
    }

    struct sigaction action{};
    action.sa_sigaction = onCrash;
    // SA_SIGINFO passes the siginfo_t that onCrash reads, SA_ONSTACK selects the alternate stack,
    // and SA_RESETHAND restores the default action on entry, so a repeat of the signal cannot run
    // onCrash again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        sigaction(sig, &action, nullptr);
    }
}
