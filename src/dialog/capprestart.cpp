/*
 * Replaces the running application with a new copy of itself: a process-wide flag admits one
 * restart, and the launch goes through a replaceable function.
 */
#include "capprestart.h"

#include <QCoreApplication>
#include <QProcess>

#include "core/cconfig.h"
#include "core/csingleinstance.h"

namespace {

bool g_restarted = false;

CAppRestart::Starter& starter()
{
    static CAppRestart::Starter s = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return s;
}

} // namespace

bool CAppRestart::restart()
{
    if (g_restarted) {
        return false;
    }
    g_restarted = true;
    CConfig::getInstance()->saveConfig();
    // Released before the launch, so the new process does not meet this one still holding the
    // instance.
    CSingleInstance::getInstance()->release();
    const bool started = starter()(QCoreApplication::applicationFilePath(), restartArguments());
    QCoreApplication::quit();
    return started;
}

bool CAppRestart::hasRestarted()
{
    return g_restarted;
}

QStringList CAppRestart::restartArguments()
{
    // Drops the program path: "app -x" passes on only "-x".
    return QCoreApplication::arguments().mid(1);
}

void CAppRestart::setStarter(Starter s)
{
    starter() = std::move(s);
}

void CAppRestart::resetForTest()
{
    g_restarted = false;
}
