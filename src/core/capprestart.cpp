#include "core/capprestart.h"

#include <QCoreApplication>
#include <QProcess>

#include "core/cconfig.h"
#include "core/csingleinstance.h"
#include "logger/clogger.h"

namespace {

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
