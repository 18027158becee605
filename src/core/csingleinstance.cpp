#include "csingleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <climits>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A handle that becomes readable when the process ends. Called directly: the
// C library's wrapper is missing from some releases' C++ declarations.
int pidfdOpen(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0U));
}

// The file name of the program a process runs, empty when it cannot be read
// (the process ended, or belongs to someone else).
QString runningProgram(qint64 pid)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0) {
        return {};
    }
    QByteArray path(target, int(length));
    const QByteArray deleted(" (deleted)"); // the program was replaced while it ran
    if (path.endsWith(deleted)) {
        path.chop(deleted.size());
    }
    return QFileInfo(QFile::decodeName(path)).fileName();
}

// Whether the process named in a lock file has ended, judged as QLockFile
// judges a stale lock: a process of this host that no longer runs, or whose
// pid now runs another program. A lock that cannot be read, or of another
// host, counts as held.
bool holderHasEnded(const QLockFile& lock, qint64* holderPid)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program) || pid <= 0) {
        return false;
    }
    *holderPid = pid;
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        return false;
    }
    const int pidFd = pidfdOpen(pid);
    if (pidFd < 0) {
        if (errno == ENOSYS) {
            return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        }
        return errno == ESRCH;
    }
    // Readable once the process has ended, also while it waits to be reaped.
    pollfd ended{pidFd, POLLIN, 0};
    const bool hasEnded = ::poll(&ended, 1, 0) > 0;
    ::close(pidFd);
    if (hasEnded) {
        return true;
    }
    const QString running = runningProgram(pid);
    return !program.isEmpty() && !running.isEmpty() && running != program;
}

// Returns when the process has ended or after timeoutMs.
void waitForEnd(qint64 pid, int timeoutMs)
{
    const int pidFd = pidfdOpen(pid);
    if (pidFd < 0) {
        return;
    }
    const QDeadlineTimer deadline(timeoutMs);
    pollfd ended{pidFd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&ended, 1, int(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    ::close(pidFd);
}

} // namespace

CSingleInstance::CSingleInstance() = default;
CSingleInstance::~CSingleInstance() = default;

CSingleInstance* CSingleInstance::getInstance()
{
    static CSingleInstance* const instance = new CSingleInstance();
    return instance;
}

bool CSingleInstance::tryAcquire(const QString& folder, const QString& key, qint64 predecessorPid)
{
    if (isHeld()) {
        return true;
    }
    switch (take(folder, key, predecessorPid)) {
    case ETake::Held:
        return true;
    case ETake::HeldByOther:
        return false;
    case ETake::Unusable:
        break;
    }
    // Asked only now: Qt creates the runtime folder when it is missing.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && take(runtime, key, predecessorPid) == ETake::HeldByOther) {
        return false;
    }
    // Neither folder takes the lock: run unguarded rather than refuse to
    // start as if another copy were running.
    return true;
}

CSingleInstance::ETake CSingleInstance::take(const QString& folder, const QString& key, qint64 predecessorPid)
{
    const QString path = QDir(folder).absoluteFilePath(key + QStringLiteral(".lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale: the default age limit would
    // let a second copy take the lock from a first one running for a while.
    lock->setStaleLockTime(0);
    bool waited = false;
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            qWarning("single-instance lock %s unusable (error %d)", qPrintable(path), static_cast<int>(lock->error()));
            return ETake::Unusable;
        }
        qint64 holderPid = 0;
        if (holderHasEnded(*lock, &holderPid)) {
            // QLockFile removes such a lock wherever the folder lets it, so in
            // a writable folder another start is removing it right now.
            if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
                return ETake::HeldByOther;
            }
            qWarning("single-instance lock %s of ended process %lld cannot be removed", qPrintable(path), holderPid);
            return ETake::Unusable;
        }
        if (waited || predecessorPid <= 0 || holderPid != predecessorPid) {
            return ETake::HeldByOther; // a live copy holds it
        }
        // The copy that restarted this one could not remove its lock and is
        // still quitting.
        waitForEnd(holderPid, kPredecessorEndWaitMs);
        waited = true;
    }
    // The lock file names this host and the process: its owner's only, like
    // the rest of the configuration folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_lock = std::move(lock);
    m_lockPath = path;
    return ETake::Held;
}

void CSingleInstance::release()
{
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_lockPath.clear();
}

bool CSingleInstance::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

QString CSingleInstance::lockPath() const
{
    return isHeld() ? m_lockPath : QString();
}
