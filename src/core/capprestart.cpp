/*
 * Starts a detached copy of the running program and quits this one, and builds and parses the
 * arguments and the environment variable through which one copy informs the next. Three
 * process-wide flags steer it: the road must be armed, the first restart latches, and a settings
 * notice once given is passed on. The steps of restart depend on their order, because the new copy
 * needs the saved configuration and the released guard. The flags carry no lock.
 */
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
    // Entries are descriptor numbers in decimal. "." and ".." hold no digits and are skipped, as
    // are 0 to 2, the standard streams.
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd <= STDERR_FILENO)
            continue;
        const int flags = ::fcntl(int(fd), F_GETFD);
        // F_SETFD replaces the whole flag set, so the flags read above are kept and one is added.
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(folder);
}

// The option is read from a command line anyone may write: a value longer
// than any ISO 8601 moment is not looked at.
constexpr int kMaxLinkLostValueChars = 40;

bool g_restarted = false;
bool g_armed = false;
bool g_settingsNoticeGiven = false;

bool startDetachedCopy(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The variable goes into a copy of the environment, so this process's own stays unchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(CAppRestart::predecessorPidVariable()),
                       QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

CAppRestart::Starter& starter()
{
    // Returned by reference so that setStarter and resetForTest can assign to it.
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

bool CAppRestart::restart(Reason reason, int loginStatus)
{
    if (!g_armed) {
        LOG_OUTPUT(3, "Restart requested before the client runs: ignored");
        return false;
    }
    if (g_restarted) {
        return false;
    }
    // Latched before the first step, so a request arriving during the steps ends at the check
    // above. It stays set when the start fails, so there is no second try.
    g_restarted = true;
    CConfig::getInstance()->saveConfig();
    CSingleInstance::getInstance()->release();
    markDescriptorsCloseOnExec();
    const bool started = starter()(QCoreApplication::applicationFilePath(), restartArguments(reason, loginStatus));
    if (!started) {
        LOG_OUTPUT(4, "The new copy of the client could not be started");
    }
    // Only asks the event loop to end and returns, so the caller still gets the result of the
    // start.
    QCoreApplication::quit();
    return started;
}

bool CAppRestart::hasRestarted()
{
    return g_restarted;
}

QStringList CAppRestart::restartArguments(Reason reason, int loginStatus)
{
    return restartArguments(QCoreApplication::arguments().mid(1), reason, QDateTime::currentDateTimeUtc(),
                            loginStatus);
}

// Drops the old reason and appends the new one. For example "--x" and an old "--link-lost-at="
// argument, with Reason::LoginRefused and status 5, give "--x", "--link-lost-at=" with `now`, and
// "--link-lost-login=5".
QStringList CAppRestart::restartArguments(const QStringList& ownArguments, Reason reason, const QDateTime& now,
                                          int loginStatus)
{
    QStringList arguments;
    // The notice may come from this copy's flag or from its arguments; collecting both in one
    // value adds the option once, however often it was given.
    bool noticeGiven = g_settingsNoticeGiven;
    for (const QString& argument : ownArguments) {
        if (argument == settingsNoticeOption())
            noticeGiven = true; // handed on, once, at the end
        else if (!argument.startsWith(linkLostOption()) && !argument.startsWith(refusedLoginOption()))
            arguments << argument;
    }
    if (noticeGiven)
        arguments << settingsNoticeOption();
    if (reason == Reason::LinkLost || reason == Reason::LoginRefused)
        arguments << linkLostOption() + now.toUTC().toString(Qt::ISODate);
    if (reason == Reason::LoginRefused)
        arguments << refusedLoginOption() + QString::number(loginStatus);
    return arguments;
}

QDateTime CAppRestart::linkLostAt(const QStringList& arguments)
{
    // The first readable moment wins; an overlong or malformed value is passed over and the search
    // goes on.
    for (const QString& argument : arguments) {
        if (!argument.startsWith(linkLostOption()))
            continue;
        const QString value = argument.mid(linkLostOption().size());
        if (value.size() > kMaxLinkLostValueChars)
            continue;
        const QDateTime at = QDateTime::fromString(value, Qt::ISODate);
        if (at.isValid())
            return at;
    }
    return {};
}

QString CAppRestart::linkLostOption()
{
    return QStringLiteral("--link-lost-at=");
}

std::optional<int> CAppRestart::refusedLoginStatus(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (!argument.startsWith(refusedLoginOption()))
            continue;
        const QString value = argument.mid(refusedLoginOption().size());
        bool valid = false;
        // An overlong value is never parsed, so `valid` stays false and it is skipped. Status 0 is
        // a real answer when it was written as such, which is why the result is an optional.
        const int status = value.size() <= kMaxLinkLostValueChars ? value.toInt(&valid) : 0;
        if (valid)
            return status;
    }
    return std::nullopt;
}

QString CAppRestart::refusedLoginOption()
{
    return QStringLiteral("--link-lost-login=");
}

qint64 CAppRestart::takePredecessorPid()
{
    bool valid = false;
    const qint64 pid = qEnvironmentVariable(predecessorPidVariable()).toLongLong(&valid);
    // Removed whatever its value was; an unset, non-numeric, zero or negative value then counts as
    // no predecessor.
    qunsetenv(predecessorPidVariable());
    return valid && pid > 0 ? pid : 0;
}

const char* CAppRestart::predecessorPidVariable()
{
    return "KORVANE_PREDECESSOR_PID";
}

void CAppRestart::markSettingsNoticeGiven()
{
    g_settingsNoticeGiven = true;
}

bool CAppRestart::isSettingsNoticeGiven()
{
    return g_settingsNoticeGiven;
}

bool CAppRestart::settingsNoticeIn(const QStringList& arguments)
{
    // Matches the whole argument, unlike the two reason options, which are prefixes followed by a
    // value.
    return arguments.contains(settingsNoticeOption());
}

QString CAppRestart::settingsNoticeOption()
{
    return QStringLiteral("--settings-notice-given");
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
    g_settingsNoticeGiven = false;
    starter() = startDetachedCopy;
}
