#include "core/capprestart.h"

#include <QCoreApplication>
#include <QProcess>

#include "core/cconfig.h"
#include "core/csingleinstance.h"
#include "logger/clogger.h"

#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The new copy is to inherit nothing but the standard streams. What this
// program opens is close-on-exec already; libraries may open descriptors
// without it, and each restart would hand those on once more.
void markDescriptorsCloseOnExec()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd <= STDERR_FILENO)
            continue;
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(folder);
}

bool g_restarted = false;
bool g_armed = false;

bool startDetachedCopy(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

CAppRestart::Starter& starter()
{
    static CAppRestart::Starter s = startDetachedCopy;
    return s;
}

} // namespace

void CAppRestart::arm()
{
    g_armed = true;
}

bool CAppRestart::isArmed()
{
    return g_armed;
}

bool CAppRestart::restart()
{
    if (!g_armed) {
        LOG_OUTPUT(3, "Restart requested before the client runs: ignored");
        return false;
    }
    if (g_restarted) {
        return false;
    }
    g_restarted = true;
    CConfig::getInstance()->saveConfig();
    CSingleInstance::getInstance()->release();
    markDescriptorsCloseOnExec();
    const bool started = starter()(QCoreApplication::applicationFilePath(), restartArguments());
    if (!started) {
        LOG_OUTPUT(4, "The new copy of the client could not be started");
    }
    QCoreApplication::quit();
    return started;
}

bool CAppRestart::hasRestarted()
{
    return g_restarted;
}

QStringList CAppRestart::restartArguments()
{
    return QCoreApplication::arguments().mid(1);
}

void CAppRestart::setStarter(Starter s)
{
    starter() = std::move(s);
    g_armed = true;
}

void CAppRestart::resetForTest()
{
    g_restarted = false;
    g_armed = false;
    starter() = startDetachedCopy;
}
